/*
 * Stores the page entries and keeps their numbers and names in step with their order. Unless names
 * are kept, an insertion or removal renames the whole list through renumber; with kept names only
 * the new entries are named. Insertion counts positions from 0, removal from 1, and refused
 * arguments leave the list unchanged.
 */
#include "views/navigation/pagelist.h"

void CTPageList::init(int count, const QString &before, const QString &after, bool keepNames)
{
    m_before = before;
    m_after = after;
    m_keepNames = keepNames;
    m_entries.assign(size_t(qMax(count, 0)), CTPageEntry());
    for (int i = 0; i < size(); ++i)
        name(i, i + 1);
}

bool CTPageList::insert(int after, int count)
{
    if (after > size() || after < 0 || count < 0)
        return false;
    const int oldCount = size();
    m_entries.insert(m_entries.begin() + after, size_t(count), CTPageEntry());
    if (!m_keepNames) {
        renumber(m_before, m_after);
        return true;
    }
    // Kept names stay as they are, so new pages number on from the old count: two pages inserted
    // at 3 among five are named 6 and 7.
    for (int i = 0; i < count; ++i)
        name(after + i, oldCount + 1 + i);
    return true;
}

bool CTPageList::remove(int first, int count)
{
    if (first > size() || first < 1 || count < 1)
        return false;
    // With five entries, first 4 and count 10 give end 5, so indexes 3 and 4 go.
    const int end = qMin(size(), first - 1 + count);
    m_entries.erase(m_entries.begin() + (first - 1), m_entries.begin() + end);
    if (!m_keepNames)
        renumber(m_before, m_after);
    return true;
}

void CTPageList::renumber(const QString &before, const QString &after)
{
    m_before = before;
    m_after = after;
    for (int i = 0; i < size(); ++i)
        name(i, i + 1);
}

const CTPageEntry &CTPageList::at(int index) const
{
    static const CTPageEntry empty;
    return valid(index) ? m_entries[size_t(index)] : empty;
}

bool CTPageList::toggle(int index)
{
    if (!valid(index))
        return false;
    m_entries[size_t(index)].selected = !m_entries[size_t(index)].selected;
    return true;
}

void CTPageList::setSelected(int index, bool selected)
{
    if (valid(index))
        m_entries[size_t(index)].selected = selected;
}

void CTPageList::setName(int index, const QString &name)
{
    if (valid(index))
        m_entries[size_t(index)].name = name;
}

void CTPageList::name(int index, int number)
{
    CTPageEntry &entry = m_entries[size_t(index)];
    entry.number = number;
    entry.name = m_before + QString::number(number) + m_after;
}
