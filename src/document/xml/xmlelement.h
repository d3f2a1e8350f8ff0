#ifndef PARVANE_XMLELEMENT_H
#define PARVANE_XMLELEMENT_H

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <new>

class CTArena;

// One attribute of a tag: its name and its value text, without the enclosing quotes.
class CTXmlAttribute
{
public:
    CTXmlAttribute() = default;
    CTXmlAttribute(const QString &name, const QString &value) : m_name(name), m_value(value) { }

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString value() const { return m_value; }
    void setValue(const QString &value) { m_value = value; }

private:
    QString m_name;
    QString m_value;
};

// Attributes in the order they were added, which is the order they are written and read.
// A list either owns its attributes, or (in a parsed tree) shares them: the same name and value
// on many tags is then one attribute, held by the tree, and so is the list's storage.
class CTXmlAttributeList
{
public:
    using const_iterator = const CTXmlAttribute *const *;

    CTXmlAttributeList() = default;
    ~CTXmlAttributeList();
    CTXmlAttributeList(const CTXmlAttributeList &) = delete;
    CTXmlAttributeList &operator=(const CTXmlAttributeList &) = delete;
    CTXmlAttributeList(CTXmlAttributeList &&other) noexcept;
    CTXmlAttributeList &operator=(CTXmlAttributeList &&other) noexcept;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const CTXmlAttribute *operator[](std::size_t i) const { return m_items[i]; }
    const_iterator begin() const { return m_items; }
    const_iterator end() const { return m_items + m_size; }

    // The list takes the attribute over; shared attributes are first copied into its own.
    void push_back(std::unique_ptr<CTXmlAttribute> attribute);
    void reserve(std::size_t count);

private:
    friend class CTXmlElement;
    bool isShared() const { return m_size > 0 && m_capacity == 0; }
    void release();
    void grow(std::size_t capacity);

    const CTXmlAttribute **m_items = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 0; // 0 with items: shared, held by the tree
};

// The content of one tree node: a named element with its attributes, or a text element with its
// lines. It owns its name, its attributes (unless a parsed tree shares them) and its lines.
class CTXmlElement
{
public:
    enum Kind { Text = 0, Named = 1 };

    CTXmlElement() = default;
    CTXmlElement(const CTXmlElement &) = delete;
    CTXmlElement &operator=(const CTXmlElement &) = delete;
    static void *operator new(std::size_t size);
    static void operator delete(void *memory); // only when a constructor throws
    // An element that a parsed tree made in its own storage is destroyed there, not freed.
    static void *operator new(std::size_t size, CTArena &arena);
    void operator delete(CTXmlElement *element, std::destroying_delete_t);

    void setKind(int kind) { m_kind = kind; }
    int kind() const { return m_kind; }

    // Makes this a named element. A null string means "no name".
    void setName(const QString &name);
    QString name() const { return m_name; }

    // Makes this a text element holding these lines.
    void setText(std::unique_ptr<QStringList> lines);
    const QStringList *text() const { return m_text.get(); }
    void addText(const QString &line);

    bool addAttribute(std::unique_ptr<CTXmlAttribute> attribute);
    // Room for that many attributes, so that adding them one by one does not reallocate.
    void reserveAttributes(int count);
    const CTXmlAttributeList *attributes() const
    {
        return m_hasAttributes ? &m_attributes : nullptr;
    }
    void setAttributes(std::unique_ptr<CTXmlAttributeList> attributes);
    int attributeCount() const;
    const CTXmlAttribute *attribute(int i) const;
    const CTXmlAttribute *attribute(const QString &name) const;

    // Identity, not equality of contents: used to find the node that holds a given element.
    // Two elements that hold nothing at all (no name, lines or attributes) of one kind also
    // count as the same.
    friend bool operator==(const CTXmlElement &a, const CTXmlElement &b)
    {
        return &a == &b
                || (a.m_kind == b.m_kind && a.m_name.isNull() && b.m_name.isNull() && !a.m_text
                    && !b.m_text && !a.m_hasAttributes && !b.m_hasAttributes);
    }

private:
    friend class CTParserTree;
    friend class CTXmlParser;
    // An element in a parsed tree's storage, whose attributes are set once, shared.
    static std::unique_ptr<CTXmlElement> inArena(CTArena &arena);
    void setSharedAttributes(const CTXmlAttribute **attributes, std::uint32_t count);

    int m_kind = Text;
    bool m_inArena = false;
    bool m_hasAttributes = false;
    CTXmlAttributeList m_attributes;
    QString m_name; // null: no name
    std::unique_ptr<QStringList> m_text;
};

#endif
