#ifndef PARVANE_CLIPBOARDENTRIES_H
#define PARVANE_CLIPBOARDENTRIES_H

#include <QString>
#include <QStringList>

// The entries the next Copy or Cut sends to the shared clipboard, each the kind, "," and the
// payload. Blocks append to it when they copy themselves; the shell sends and clears it.
void addClipboardEntry(const QString &kind, const QString &payload);
const QStringList &clipboardEntries();
void clearClipboardEntries();

#endif
