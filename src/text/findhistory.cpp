/*
 * New texts are prepended, so cutting a list's tail drops the oldest entries and index 0 stays the
 * latest.
 */
#include "text/findhistory.h"

void CTFindHistory::keepNewest(int count)
{
    // A negative count empties both lists.
    const qsizetype keep = std::max(count, 0);
    if (m_findTexts.size() > keep)
        m_findTexts.resize(keep);
    if (m_replaceTexts.size() > keep)
        m_replaceTexts.resize(keep);
}

std::optional<QString> CTFindHistory::at(const QStringList &list, int index)
{
    if (index < 0 || index >= list.size())
        return std::nullopt;
    return list.at(index);
}
