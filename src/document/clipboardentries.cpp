#include "document/clipboardentries.h"

namespace {
QStringList &entries()
{
    static QStringList list;
    return list;
}
} // namespace

void addClipboardEntry(const QString &kind, const QString &payload)
{
    entries().append(kind + QLatin1Char(',') + payload);
}

const QStringList &clipboardEntries() { return entries(); }

void clearClipboardEntries() { entries().clear(); }
