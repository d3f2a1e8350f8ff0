#include "app/clipboardreader.h"

#include <algorithm>

CTClipboardReader::CTClipboardReader(QString text)
{
    const qsizetype first = text.indexOf(QLatin1Char('#'));
    m_count = (first < 0 ? text : text.left(first)).toInt();
    if (first >= 0)
        text.remove(0, first + 1);
    else
        return;
    qsizetype p = 0;
    while (p < text.size()) {
        const qsizetype h = text.indexOf(QLatin1Char('#'), p);
        if (h < 0)
            break;
        // A length that is no number or negative counts as 0, so every step moves on.
        const qsizetype n = std::max(0, text.mid(p, h - p).toInt());
        m_entries.append(text.mid(h + 1, n));
        const qsizetype next = h + 1 + n;
        if (next <= p)
            break;
        p = next;
    }
}

QString CTClipboardReader::entryKind(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    const QString &entry = m_entries.at(index);
    const qsizetype comma = entry.indexOf(QLatin1Char(','));
    return comma < 0 ? entry : entry.left(comma);
}

QString CTClipboardReader::entryPayload(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    const QString &entry = m_entries.at(index);
    const qsizetype comma = entry.indexOf(QLatin1Char(','));
    return comma < 0 ? entry : entry.mid(comma + 1);
}
