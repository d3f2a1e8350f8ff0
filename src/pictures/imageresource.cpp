/*
 * Keeps the picture entries of a document in insertion order, finds them by linear search and
 * publishes one list through a plain global pointer. remove() frees just the entry, while clear(),
 * which the destructor also runs, deletes the pictures too.
 */
#include "pictures/imageresource.h"

#include "pictures/pixmap.h"

#include <algorithm>

namespace {

CTImageResourceList *currentList = nullptr;

template<typename Match>
CTImageResource *findFirst(const CTImageResourceList::Entries &entries, Match match)
{
    const auto it = std::find_if(entries.cbegin(), entries.cend(),
                                 [&](const auto &e) { return match(*e); });
    return it == entries.cend() ? nullptr : it->get();
}

} // namespace

CTImageResourceList::CTImageResourceList() = default;

CTImageResourceList::~CTImageResourceList()
{
    // Runs before currentList is reset, so a picture being deleted can still reach this list
    // through current().
    clear();
    if (currentList == this)
        currentList = nullptr;
}

CTImageResourceList *CTImageResourceList::current() { return currentList; }

void CTImageResourceList::setCurrent(CTImageResourceList *list) { currentList = list; }

CTImageResource *CTImageResourceList::append(std::unique_ptr<CTImageResource> entry)
{
    m_entries.push_back(std::move(entry));
    // The vector holds pointers, so this address stays valid when later appends make it grow.
    return m_entries.back().get();
}

CTImageResource *CTImageResourceList::findAlias(const QString &alias) const
{
    return findFirst(m_entries, [&](const CTImageResource &e) { return e.alias == alias; });
}

CTImageResource *CTImageResourceList::findSource(const QString &sourcePath) const
{
    return findFirst(m_entries,
                     [&](const CTImageResource &e) { return e.sourcePath == sourcePath; });
}

void CTImageResourceList::remove(const CTImageResource *entry)
{
    // Matches by address, not content; an entry that isn't listed is ignored.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const auto &e) { return e.get() == entry; });
    if (it != m_entries.end())
        m_entries.erase(it);
}

void CTImageResourceList::clear()
{
    // Taken out first: a picture being deleted must not find itself still listed.
    Entries entries = std::move(m_entries);
    m_entries.clear();
    // The entries themselves go when the local vector leaves scope, after every picture; deleting
    // a null pixmap does nothing.
    for (const auto &entry : entries)
        delete entry->pixmap;
}
