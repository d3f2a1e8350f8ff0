#include "document/itemlist.h"

#include "document/docobject.h"

#include <algorithm>

namespace {
CTItemList *currentList = nullptr;
}

CTItemList::CTItemList() = default;

CTItemList::~CTItemList()
{
    m_items.clear();
    // Objects created after the document has gone must find no registry, not a dead one.
    if (currentList == this)
        currentList = nullptr;
}

CTItemList *CTItemList::current() { return currentList; }

void CTItemList::setCurrent(CTItemList *list) { currentList = list; }

unsigned int CTItemList::registerObject(CTDocObject *object)
{
    if (m_items.contains(object))
        return object->id();
    // Continuing above the last entry keeps identifiers read from a file (sorted) unique.
    const unsigned int id = m_items.isEmpty() ? 1 : m_items.last()->id() + 1;
    object->setId(id);
    m_items.append(object);
    return id;
}

void CTItemList::idChanged(CTDocObject *, unsigned int) { }

CTDocObject *CTItemList::find(unsigned int id) const
{
    const auto it = std::find_if(m_items.cbegin(), m_items.cend(),
                                 [id](const CTDocObject *o) { return o->id() == id; });
    return it == m_items.cend() ? nullptr : *it;
}

unsigned int CTItemList::idOf(const CTDocObject *object) const
{
    return m_items.contains(object) ? object->id() : 0;
}

bool CTItemList::removeId(unsigned int id)
{
    CTDocObject *object = find(id);
    return object && remove(object);
}

bool CTItemList::remove(CTDocObject *object) { return m_items.removeOne(object); }

void CTItemList::slotSortList()
{
    // Stable: of two objects read with the same identifier, the first registered stays first.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const CTDocObject *a, const CTDocObject *b) { return a->id() < b->id(); });
}
