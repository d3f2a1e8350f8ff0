/*
 * Holds an element's name or text lines and its attributes. An attribute list either owns its
 * array and attributes, with m_capacity above 0, or borrows both, with m_capacity 0. The parser's
 * shared attributes are borrowed through setSharedAttributes, and the first addition or
 * reservation turns them into copies the list owns. Apart from the list, m_hasAttributes tells an
 * empty list from none.
 */
#include "document/xml/xmlelement.h"

#include "document/xml/arena.h"

#include <algorithm>
#include <utility>

CTXmlAttributeList::~CTXmlAttributeList() { release(); }

// The source is left empty, so its destructor deletes nothing.
CTXmlAttributeList::CTXmlAttributeList(CTXmlAttributeList &&other) noexcept
    : m_items(std::exchange(other.m_items, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0))
{ }

CTXmlAttributeList &CTXmlAttributeList::operator=(CTXmlAttributeList &&other) noexcept
{
    // Without this test, assigning a list to itself would delete its attributes first.
    if (this != &other) {
        release();
        m_items = std::exchange(other.m_items, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

void CTXmlAttributeList::release()
{
    if (m_capacity > 0) {
        std::for_each(begin(), end(), [](const CTXmlAttribute *a) { delete a; });
        delete[] m_items;
    }
    m_items = nullptr;
    m_size = 0;
    m_capacity = 0;
}

// The capacity must be at least m_size, since all present items are carried over.
void CTXmlAttributeList::grow(std::size_t capacity)
{
    auto *items = new const CTXmlAttribute *[capacity];
    // Borrowed attributes are copied, because from here on release deletes what the list holds;
    // their old array is left to its owner.
    if (isShared()) {
        for (std::uint32_t i = 0; i < m_size; ++i)
            items[i] = new CTXmlAttribute(*m_items[i]);
    } else {
        std::copy(begin(), end(), items);
        delete[] m_items;
    }
    m_items = items;
    m_capacity = std::uint32_t(capacity);
}

void CTXmlAttributeList::reserve(std::size_t count)
{
    // A borrowed list of 10 asked to reserve 3 still needs room for its 10.
    if (count > m_capacity)
        grow(std::max<std::size_t>(count, m_size));
}

void CTXmlAttributeList::push_back(std::unique_ptr<CTXmlAttribute> attribute)
{
    // Room goes 4, 8, 16; a borrowed list of 3 gets room for 6.
    if (m_size >= m_capacity) // a shared list has no room of its own
        grow(std::max<std::size_t>(4, std::size_t(m_size) * 2));
    // Ownership passes only after grow, so the attribute is not lost if that throws.
    m_items[m_size++] = attribute.release();
}

void CTXmlElement::operator delete(CTXmlElement *element, std::destroying_delete_t)
{
    const bool inArena = element->m_inArena;
    element->~CTXmlElement();
    if (!inArena)
        ::operator delete(element);
}

void *CTXmlElement::operator new(std::size_t size) { return ::operator new(size); }

void CTXmlElement::operator delete(void *memory) { ::operator delete(memory); }

void *CTXmlElement::operator new(std::size_t size, CTArena &arena)
{
    return arena.allocate(size, alignof(CTXmlElement));
}

std::unique_ptr<CTXmlElement> CTXmlElement::inArena(CTArena &arena)
{
    auto *element = new (arena) CTXmlElement;
    // Set before the unique_ptr takes over, whose delete goes by this flag. The arena must outlive
    // the element.
    element->m_inArena = true;
    return std::unique_ptr<CTXmlElement>(element);
}

void CTXmlElement::setSharedAttributes(const CTXmlAttribute **attributes, std::uint32_t count)
{
    // Also sets m_capacity to 0, which marks the new array as borrowed. That array and its
    // attributes must last as long as the list uses them.
    m_attributes.release();
    m_attributes.m_items = attributes;
    m_attributes.m_size = count;
    m_hasAttributes = true;
}

void CTXmlElement::setName(const QString &name)
{
    m_kind = Named;
    m_name = name;
}

void CTXmlElement::setText(std::unique_ptr<QStringList> lines)
{
    m_kind = Text;
    m_text = std::move(lines);
}

// Does nothing unless setText came first; setText may pass null, as the list is made with the
// first line.
void CTXmlElement::addText(const QString &line)
{
    if (m_kind != Text)
        return;
    if (!m_text)
        m_text = std::make_unique<QStringList>();
    m_text->append(line);
}

bool CTXmlElement::addAttribute(std::unique_ptr<CTXmlAttribute> attribute)
{
    if (!attribute)
        return false;
    m_hasAttributes = true;
    m_attributes.push_back(std::move(attribute));
    return true;
}

void CTXmlElement::reserveAttributes(int count)
{
    if (count <= 0)
        return;
    // From here attributeCount gives 0 instead of -1, even if nothing is added.
    m_hasAttributes = true;
    m_attributes.reserve(size_t(count));
}

// Takes over the contents of the given list; null removes the attributes, so the count becomes -1.
void CTXmlElement::setAttributes(std::unique_ptr<CTXmlAttributeList> attributes)
{
    m_hasAttributes = attributes != nullptr;
    if (attributes)
        m_attributes = std::move(*attributes);
    else
        m_attributes.release();
}

int CTXmlElement::attributeCount() const { return m_hasAttributes ? int(m_attributes.size()) : -1; }

const CTXmlAttribute *CTXmlElement::attribute(int i) const
{
    if (!m_hasAttributes || i < 0 || size_t(i) >= m_attributes.size())
        return nullptr;
    return m_attributes[size_t(i)];
}

// With duplicate names the first one added wins.
const CTXmlAttribute *CTXmlElement::attribute(const QString &name) const
{
    if (!m_hasAttributes)
        return nullptr;
    for (const CTXmlAttribute *a : m_attributes) {
        if (a->name() == name)
            return a;
    }
    return nullptr;
}
