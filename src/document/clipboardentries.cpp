/*
 * Collects clipboard entries through one static pointer to a borrowed list; setting another list
 * replaces it, without nesting.
 */
#include "document/clipboardentries.h"

namespace {
QStringList *s_entries = nullptr;
}

void addClipboardEntry(const QString &kind, const QString &payload)
{
    if (s_entries)
        s_entries->append(kind + QLatin1Char(',') + payload);
}

void setClipboardEntryList(QStringList *list) { s_entries = list; }

QStringList *clipboardEntryList() { return s_entries; }
