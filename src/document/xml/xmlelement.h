#ifndef PARVANE_XMLELEMENT_H
#define PARVANE_XMLELEMENT_H

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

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
using CTXmlAttributeList = std::vector<std::unique_ptr<CTXmlAttribute>>;

// The content of one tree node: a named element with its attributes, or a text element with its
// lines. It owns its name, its attributes and its lines.
class CTXmlElement
{
public:
    enum Kind { Text = 0, Named = 1 };

    CTXmlElement() = default;
    CTXmlElement(const CTXmlElement &) = delete;
    CTXmlElement &operator=(const CTXmlElement &) = delete;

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
    const CTXmlAttributeList *attributes() const { return m_attributes ? &*m_attributes : nullptr; }
    void setAttributes(std::unique_ptr<CTXmlAttributeList> attributes);
    int attributeCount() const;
    CTXmlAttribute *attribute(int i) const;
    CTXmlAttribute *attribute(const QString &name) const;

    // Identity, not equality of contents: used to find the node that holds a given element.
    // Two elements that hold nothing at all (no name, lines or attributes) of one kind also
    // count as the same.
    friend bool operator==(const CTXmlElement &a, const CTXmlElement &b)
    {
        return &a == &b
                || (a.m_kind == b.m_kind && a.m_name.isNull() && b.m_name.isNull() && !a.m_text
                    && !b.m_text && !a.m_attributes && !b.m_attributes);
    }

private:
    int m_kind = Text;
    std::optional<CTXmlAttributeList> m_attributes; // held in place: one allocation less a tag
    QString m_name; // null: no name
    std::unique_ptr<QStringList> m_text;
};

#endif
