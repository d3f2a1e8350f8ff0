#ifndef PARVANE_TEXTENTRY_H
#define PARVANE_TEXTENTRY_H

#include <QString>

// Text on its way from the user into a document: typed or pasted into a text, or written into a
// field whose text the document keeps (a replacement, a tab's fill character, art text, a page
// or layout name). A document holds only ISO 8859-1, so every such text follows one rule.
namespace TextEntry {

// The status bar's word when characters were left out.
extern const QString leftOutMessage;

// The text without the characters beyond ISO 8859-1; when there were any, the main window's
// status bar says so.
QString admitted(const QString &entered);

} // namespace TextEntry

#endif
