#ifndef PARVANE_PARSERTREE_H
#define PARVANE_PARSERTREE_H

#include "document/xml/arena.h"
#include "document/xml/xmlelement.h"

#include <memory>
#include <new>
#include <vector>

class CTParserTreeItem;
using CTParserTreeItemList = std::vector<std::unique_ptr<CTParserTreeItem>>;

// One node of the element tree. It owns its element and its children.
class CTParserTreeItem
{
public:
    CTParserTreeItem(std::unique_ptr<CTXmlElement> element, CTParserTreeItem *parent);
    ~CTParserTreeItem();
    CTParserTreeItem(const CTParserTreeItem &) = delete;
    CTParserTreeItem &operator=(const CTParserTreeItem &) = delete;
    static void *operator new(std::size_t size);
    static void operator delete(void *memory); // only when a constructor throws
    // An item that a parsed tree made in its own storage is destroyed there, not freed.
    static void *operator new(std::size_t size, CTArena &arena);
    void operator delete(CTParserTreeItem *item, std::destroying_delete_t);

    CTXmlElement *element() const { return m_element.get(); }
    const CTParserTreeItemList *children() const { return m_children.get(); }
    CTParserTreeItem *parent() const { return m_parent; }

    const CTXmlAttributeList *attributes() const { return m_element->attributes(); }
    int attributeCount() const { return m_element->attributeCount(); }
    const CTXmlAttribute *attribute(int i) const { return m_element->attribute(i); }
    const CTXmlAttribute *attribute(const QString &name) const
    {
        return m_element->attribute(name);
    }
    bool addAttribute(std::unique_ptr<CTXmlAttribute> attribute)
    {
        return m_element->addAttribute(std::move(attribute));
    }

private:
    friend class CTParserTree;
    // The new item is taken from the arena when one is given.
    CTParserTreeItem *appendChild(std::unique_ptr<CTXmlElement> element, CTArena *arena);
    CTParserTreeItem *childAt(int i) const;

    std::unique_ptr<CTXmlElement> m_element;
    std::unique_ptr<CTParserTreeItemList> m_children; // most items have none
    CTParserTreeItem *m_parent;
    int m_index = 0; // position in the parent's children; items are only ever appended
    bool m_inArena = false;
};

// The element tree under a root item named "ROOT", with a cursor: the current item and the item
// whose children form the current level. Every move that returns an item makes it current.
class CTParserTree
{
public:
    CTParserTree();
    ~CTParserTree();
    CTParserTree(const CTParserTree &) = delete;
    CTParserTree &operator=(const CTParserTree &) = delete;

    void clear();
    CTParserTreeItem *insert(std::unique_ptr<CTXmlElement> element);

    bool down();
    bool up();
    CTParserTreeItem *first();
    CTParserTreeItem *last();
    CTParserTreeItem *next();
    CTParserTreeItem *prev();
    CTParserTreeItem *itemAt(int i);
    bool child(int i);
    CTParserTreeItem *toTop();
    // Lets go of the item's children and all below them; the cursor must not be among them.
    void releaseChildren(CTParserTreeItem *item);
    CTParserTreeItem *find(const QString &name, bool fromTop);
    CTParserTreeItem *findElement(const CTXmlElement *element, bool fromTop);

    CTParserTreeItem *current() const { return m_current; }
    CTXmlElement *currentElement() const { return m_current ? m_current->element() : nullptr; }
    CTParserTreeItem *parent() const { return m_parent; }
    const CTXmlAttribute *attribute(int i) const;
    int currentAttributeCount() const;

    // One less than the items inserted: the last index of a progress range.
    int itemCount() const { return m_itemCount - 1; }
    int depth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }

private:
    friend class CTXmlParser;
    // What the parser builds: elements, items and attribute lists in the tree's own storage,
    // and attributes that many elements share. They last until the tree is cleared.
    std::unique_ptr<CTXmlElement> newElement() { return CTXmlElement::inArena(m_arena); }
    // insert for an element from newElement.
    CTParserTreeItem *insertNew(std::unique_ptr<CTXmlElement> element);
    const CTXmlAttribute **attributeArray(std::size_t count)
    {
        return m_arena.array<const CTXmlAttribute *>(count);
    }
    const CTXmlAttribute *sharedAttribute(const QString &name, const QString &value);
    void releaseAll();

    template<typename Match>
    CTParserTreeItem *walkTo(Match matches, bool fromTop);
    CTParserTreeItem *setCurrent(CTParserTreeItem *item);
    int levelCount() const;

    CTArena m_arena;
    std::vector<std::unique_ptr<CTXmlAttribute>> m_sharedAttributes;
    std::unique_ptr<CTParserTreeItem> m_root;
    CTParserTreeItem *m_current = nullptr;
    CTParserTreeItem *m_parent = nullptr;
    int m_itemCount = 0;
    int m_depth = 0;
};

#endif
