/*
 * Builds the element tree and moves a cursor over it. The cursor is a pair: m_parent, whose
 * children form the level, and m_current, the item on that level or null. Inserting appends to
 * m_parent's children and makes the new item current, so a builder calls down to nest and up to
 * return. Items own their children through unique_ptr, whether they come from the heap or the
 * arena; a flag in each decides how it is deleted.
 */
#include "document/xml/parsertree.h"

CTParserTreeItem::CTParserTreeItem(std::unique_ptr<CTXmlElement> element, CTParserTreeItem *parent)
    : m_element(std::move(element)), m_parent(parent)
{ }

// The arena form of operator new hides the global one inside the class, so the plain form has to
// be declared as well.
void *CTParserTreeItem::operator new(std::size_t size) { return ::operator new(size); }

void CTParserTreeItem::operator delete(void *memory) { ::operator delete(memory); }

void *CTParserTreeItem::operator new(std::size_t size, CTArena &arena)
{
    return arena.allocate(size, alignof(CTParserTreeItem));
}

void CTParserTreeItem::operator delete(CTParserTreeItem *item, std::destroying_delete_t)
{
    // Read before the destructor ends the item's life. A destroying delete must run the destructor
    // itself, which lets one unique_ptr type hold both kinds of item.
    const bool inArena = item->m_inArena;
    item->~CTParserTreeItem();
    if (!inArena)
        ::operator delete(item);
}

CTParserTreeItem *CTParserTreeItem::appendChild(std::unique_ptr<CTXmlElement> element,
                                                CTArena *arena)
{
    if (!m_children) {
        m_children = std::make_unique<CTParserTreeItemList>();
        m_children->reserve(4); // an element with children mostly has several
    }
    CTParserTreeItem *item = arena ? new (*arena) CTParserTreeItem(std::move(element), this)
                                   : new CTParserTreeItem(std::move(element), this);
    item->m_inArena = arena != nullptr;
    // The size before appending is the new item's position: the third child gets 2. next, prev and
    // walkTo reach siblings through it without a search.
    item->m_index = int(m_children->size());
    m_children->emplace_back(item);
    return item;
}

// Gives null for any index outside the list, -1 included, so the cursor moves need no range checks
// of their own.
CTParserTreeItem *CTParserTreeItem::childAt(int i) const
{
    if (!m_children || i < 0 || size_t(i) >= m_children->size())
        return nullptr;
    return (*m_children)[size_t(i)].get();
}

CTParserTree::CTParserTree() { clear(); }

// Releases the subtree without recursion: a file may nest elements deeper than the stack allows.
CTParserTreeItem::~CTParserTreeItem()
{
    if (!m_children)
        return;
    CTParserTreeItemList pending = std::move(*m_children);
    while (!pending.empty()) {
        std::unique_ptr<CTParserTreeItem> item = std::move(pending.back());
        pending.pop_back();
        // The grandchildren join pending before their parent dies, so the parent's own destructor
        // finds no list and returns at once.
        if (item->m_children) {
            for (auto &child : *item->m_children)
                pending.push_back(std::move(child));
            // The list now holds only null pointers; left in place, the item's destructor would
            // take them for children and dereference them.
            item->m_children.reset();
        }
    }
}

CTParserTree::~CTParserTree() { releaseAll(); }

// The items first: they may hold shared attributes and live in the arena.
void CTParserTree::releaseAll()
{
    m_root.reset();
    m_sharedAttributes.clear();
    m_arena.clear();
}

// Invalidates every item pointer handed out before. The cursor starts on the root's level with no
// current item, and the root is not counted.
void CTParserTree::clear()
{
    releaseAll();
    auto rootElement = std::make_unique<CTXmlElement>();
    rootElement->setName(QStringLiteral("ROOT"));
    m_root = std::make_unique<CTParserTreeItem>(std::move(rootElement), nullptr);
    m_parent = m_root.get();
    m_current = nullptr;
    m_itemCount = 0;
}

// Appends after the last item of the level, wherever the current item stands. Without a down in
// between, the next insert makes a sibling.
CTParserTreeItem *CTParserTree::insert(std::unique_ptr<CTXmlElement> element)
{
    // After "up" from a top-level item the cursor has no level to append to.
    if (!element || !m_parent)
        return nullptr;
    ++m_itemCount;
    return setCurrent(m_parent->appendChild(std::move(element), nullptr));
}

CTParserTreeItem *CTParserTree::insertNew(std::unique_ptr<CTXmlElement> element)
{
    if (!m_parent)
        return nullptr;
    ++m_itemCount;
    return setCurrent(m_parent->appendChild(std::move(element), &m_arena));
}

// Each call makes a new attribute. The vector holds pointers, so the address returned stays valid
// while it grows.
const CTXmlAttribute *CTParserTree::sharedAttribute(const QString &name, const QString &value)
{
    m_sharedAttributes.push_back(std::make_unique<CTXmlAttribute>(name, value));
    return m_sharedAttributes.back().get();
}

// The item itself keeps its place, and m_itemCount is not lowered.
void CTParserTree::releaseChildren(CTParserTreeItem *item)
{
    if (!item || !item->m_children)
        return;
    // Each item lets go of its own subtree without recursion.
    std::unique_ptr<CTParserTreeItemList> gone = std::move(item->m_children);
}

// Succeeds on an item without children too: the current item is then null, but m_parent is set, so
// insert can add the first child.
bool CTParserTree::down()
{
    if (!m_current)
        return false;
    m_parent = m_current;
    m_current = m_parent->childAt(0);
    ++m_depth;
    return true;
}

bool CTParserTree::up()
{
    if (!m_parent)
        return false;
    // From the top level this makes the root current with no level around it, and a further up
    // returns false.
    m_current = m_parent;
    m_parent = m_parent->parent();
    --m_depth;
    return true;
}

CTParserTreeItem *CTParserTree::setCurrent(CTParserTreeItem *item)
{
    m_current = item;
    return item;
}

int CTParserTree::levelCount() const
{
    const CTParserTreeItemList *level = m_parent ? m_parent->children() : nullptr;
    return level ? int(level->size()) : 0;
}

CTParserTreeItem *CTParserTree::first() { return itemAt(0); }

CTParserTreeItem *CTParserTree::last() { return itemAt(levelCount() - 1); }

// Past the last item the current item becomes null and stays so on further calls; first or itemAt
// picks the level up again.
CTParserTreeItem *CTParserTree::next()
{
    return setCurrent(m_current ? itemAt(m_current->m_index + 1) : nullptr);
}

CTParserTreeItem *CTParserTree::prev()
{
    return setCurrent(m_current ? itemAt(m_current->m_index - 1) : nullptr);
}

CTParserTreeItem *CTParserTree::itemAt(int i)
{
    return setCurrent(m_parent ? m_parent->childAt(i) : nullptr);
}

// Unlike itemAt, a bad index leaves the cursor where it was.
bool CTParserTree::child(int i)
{
    CTParserTreeItem *item = m_parent ? m_parent->childAt(i) : nullptr;
    if (!item)
        return false;
    m_current = item;
    return true;
}

CTParserTreeItem *CTParserTree::toTop()
{
    while (up()) { }
    down();
    return m_current;
}

// Pre-order from the current item: the item, its children, its following siblings, then the
// following siblings of each ancestor. The root itself is never matched.
template<typename Match>
CTParserTreeItem *CTParserTree::walkTo(Match matches, bool fromTop)
{
    // Otherwise the search begins with the current item itself, so repeating a successful find
    // gives the same item until the cursor is moved.
    if (fromTop)
        toTop();
    // The walk uses its own pointer; without a match the cursor stays where the search began.
    CTParserTreeItem *item = m_current;
    while (item) {
        if (item != m_root.get() && matches(*item->element())) {
            m_parent = item->parent();
            return setCurrent(item);
        }
        if (CTParserTreeItem *firstChild = item->childAt(0)) {
            item = firstChild;
            continue;
        }
        // Climbs until an ancestor has a following sibling. For A holding B and C, followed by D,
        // the walk goes A, B, C, then up to A and on to D.
        while (item != m_root.get()) {
            CTParserTreeItem *sibling = item->parent()->childAt(item->m_index + 1);
            if (sibling) {
                item = sibling;
                break;
            }
            item = item->parent();
        }
        if (item == m_root.get())
            break;
    }
    return nullptr;
}

CTParserTreeItem *CTParserTree::find(const QString &name, bool fromTop)
{
    return walkTo([&](const CTXmlElement &e) { return e.name() == name; }, fromTop);
}

CTParserTreeItem *CTParserTree::findElement(const CTXmlElement *element, bool fromTop)
{
    if (!element)
        return nullptr;
    return walkTo([&](const CTXmlElement &e) { return e == *element; }, fromTop);
}

const CTXmlAttribute *CTParserTree::attribute(int i) const
{
    return m_current ? m_current->attribute(i) : nullptr;
}

// -1 means no current item or an element without an attribute list; 0 means an empty list.
int CTParserTree::currentAttributeCount() const
{
    return m_current ? m_current->attributeCount() : -1;
}
