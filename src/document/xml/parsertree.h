#ifndef PARVANE_PARSERTREE_H
#define PARVANE_PARSERTREE_H

#include "document/xml/xmlelement.h"

#include <memory>
#include <optional>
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

    CTXmlElement *element() const { return m_element.get(); }
    const CTParserTreeItemList *children() const { return m_children ? &*m_children : nullptr; }
    CTParserTreeItem *parent() const { return m_parent; }

    const CTXmlAttributeList *attributes() const { return m_element->attributes(); }
    int attributeCount() const { return m_element->attributeCount(); }
    CTXmlAttribute *attribute(int i) const { return m_element->attribute(i); }
    CTXmlAttribute *attribute(const QString &name) const { return m_element->attribute(name); }
    bool addAttribute(std::unique_ptr<CTXmlAttribute> attribute)
    {
        return m_element->addAttribute(std::move(attribute));
    }

private:
    friend class CTParserTree;
    CTParserTreeItem *appendChild(std::unique_ptr<CTXmlElement> element);
    CTParserTreeItem *childAt(int i) const;

    std::unique_ptr<CTXmlElement> m_element;
    std::optional<CTParserTreeItemList> m_children; // held in place: one allocation less
    CTParserTreeItem *m_parent;
    int m_index = 0; // position in the parent's children; items are only ever appended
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
    CTXmlAttribute *attribute(int i) const;
    int currentAttributeCount() const;

    // One less than the items inserted: the last index of a progress range.
    int itemCount() const { return m_itemCount - 1; }
    int depth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }

private:
    template<typename Match>
    CTParserTreeItem *walkTo(Match matches, bool fromTop);
    CTParserTreeItem *setCurrent(CTParserTreeItem *item);
    int levelCount() const;

    std::unique_ptr<CTParserTreeItem> m_root;
    CTParserTreeItem *m_current = nullptr;
    CTParserTreeItem *m_parent = nullptr;
    int m_itemCount = 0;
    int m_depth = 0;
};

#endif
