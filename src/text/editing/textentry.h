#ifndef PARVANE_TEXTENTRY_H
#define PARVANE_TEXTENTRY_H

#include <QString>

// Text on its way from the user into a document: typed or pasted into a text, or written into a
// field whose text the document keeps (a replacement, a tab's fill character, art text, a page
// or layout name). A document holds only ISO 8859-1, so every such text follows one rule.
namespace TextEntry {

// The status bar's words when characters were left out.
extern const QString leftOutMessage;
extern const QString controlsLeftOutMessage;

// The text without the characters beyond ISO 8859-1; when there were any, the main window's
// status bar says so.
QString admitted(const QString &entered);

// Whether a pasted character is left out: one beyond ISO 8859-1, or a control character that
// no key types (C0 but tab, line feed and carriage return; DEL; C1, where another program's
// Windows-1252 quotes arrive).
bool leftOutOfPaste(QChar c);
// Pasted text without the characters left out, told on the status bar as admitted() tells.
QString admittedPaste(const QString &pasted);

} // namespace TextEntry

#endif
