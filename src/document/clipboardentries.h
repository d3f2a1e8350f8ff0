#ifndef PARVANE_CLIPBOARDENTRIES_H
#define PARVANE_CLIPBOARDENTRIES_H

#include <QString>
#include <QStringList>

// Blocks and the text editor add their entries (the kind, "," and the payload) to the list of
// the one Cut or Copy in progress. The clipboard writer of the shell owns that list and makes it
// current for its lifetime; without a current list an entry goes nowhere.
void addClipboardEntry(const QString &kind, const QString &payload);
void setClipboardEntryList(QStringList *list);
QStringList *clipboardEntryList();

#endif
