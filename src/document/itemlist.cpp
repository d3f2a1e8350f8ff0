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
    m_entries.clear();
    m_byId.clear();
    // Objects created after the document has gone must find no registry, not a dead one.
    if (currentList == this)
        currentList = nullptr;
}

CTItemList *CTItemList::current() { return currentList; }

void CTItemList::setCurrent(CTItemList *list) { currentList = list; }

unsigned int CTItemList::registerObject(CTDocObject *object)
{
    if (m_entries.contains(object))
        return object->id();
    // Continuing above the last entry keeps identifiers read from a file (sorted) unique.
    const unsigned int id = m_items.isEmpty() ? 1 : m_items.last()->id() + 1;
    object->setId(id);
    m_items.append(object);
    file(object, m_items.size() - 1, id);
    return id;
}

void CTItemList::file(CTDocObject *object, qsizetype slot, unsigned int id)
{
    m_entries.insert(object, {slot, id});
    QList<CTDocObject *> &same = m_byId[id];
    // Kept in list order, so that the first one is the one find() answers.
    const auto at = std::upper_bound(
            same.begin(), same.end(), slot,
            [this](qsizetype s, const CTDocObject *o) { return s < m_entries.value(o).slot; });
    same.insert(at, object);
}

void CTItemList::unfile(const CTDocObject *object, unsigned int id)
{
    auto it = m_byId.find(id);
    if (it == m_byId.end())
        return;
    it->removeOne(object);
    if (it->isEmpty())
        m_byId.erase(it);
}

void CTItemList::idChanged(CTDocObject *object, unsigned int id)
{
    const auto it = m_entries.constFind(object);
    if (it == m_entries.cend() || it->id == id)
        return;
    const qsizetype slot = it->slot;
    unfile(object, it->id);
    file(object, slot, id);
}

CTDocObject *CTItemList::find(unsigned int id) const
{
    const auto it = m_byId.constFind(id);
    return it == m_byId.cend() ? nullptr : it->first();
}

unsigned int CTItemList::idOf(const CTDocObject *object) const
{
    return m_entries.contains(object) ? object->id() : 0;
}

bool CTItemList::removeId(unsigned int id)
{
    CTDocObject *object = find(id);
    return object && remove(object);
}

bool CTItemList::remove(CTDocObject *object)
{
    const auto it = m_entries.constFind(object);
    if (it == m_entries.cend())
        return false;
    m_items[it->slot] = nullptr;
    unfile(object, it->id);
    m_entries.erase(it);
    ++m_gaps;
    // The last entry is always a live one: registering continues above it.
    while (!m_items.isEmpty() && !m_items.last()) {
        m_items.removeLast();
        --m_gaps;
    }
    if (m_gaps > 64 && m_gaps > m_items.size() / 2)
        compact();
    return true;
}

void CTItemList::compact() const
{
    if (m_gaps == 0)
        return;
    m_items.removeAll(nullptr);
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_entries[m_items.at(i)].slot = i;
    m_gaps = 0;
}

const QList<CTDocObject *> &CTItemList::items() const
{
    compact();
    return m_items;
}

void CTItemList::slotSortList()
{
    compact();
    // Stable: of two objects read with the same identifier, the first registered stays first.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const CTDocObject *a, const CTDocObject *b) { return a->id() < b->id(); });
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_entries[m_items.at(i)].slot = i;
}
