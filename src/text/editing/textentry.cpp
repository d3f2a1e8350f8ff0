#include "text/editing/textentry.h"

#include "document/undo/undohost.h"
#include "text/model/paragraph.h"

#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QWidget>

namespace TextEntry {

const QString leftOutMessage = QStringLiteral(
        "Characters outside ISO 8859-1 were left out: a document holds only ISO 8859-1");
const QString controlsLeftOutMessage = QStringLiteral(
        "Control characters were left out: a document holds only text, tabs and line ends");

namespace {

// Told as a status tip, which the main window shows on its status bar and keeps until the next
// message: the user learns of it before saving.
void tell(const QString &message)
{
    if (UndoHost *host = UndoHost::current()) {
        if (QWidget *window = host->mainWidget()) {
            QStatusTipEvent tip(message);
            QCoreApplication::sendEvent(window, &tip);
        }
    }
}

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    if (u == TextChar::tab || u == TextChar::lineBreak || u == TextChar::paragraphEnd)
        return false;
    return u < 0x20 || (u >= 0x7f && u <= 0x9f);
}

} // namespace

QString admitted(const QString &entered)
{
    if (!TextChar::beyondLatin1(entered))
        return entered;
    QString kept = entered;
    kept.removeIf([](QChar c) { return c.unicode() > 0xff; });
    tell(leftOutMessage);
    return kept;
}

bool leftOutOfPaste(QChar c) { return c.unicode() > 0xff || isControl(c); }

QString admittedPaste(const QString &pasted)
{
    QString kept = pasted;
    kept.removeIf(isControl);
    const bool controls = kept.size() != pasted.size();
    // Either is told; characters beyond ISO 8859-1 by the same words as when typed.
    if (TextChar::beyondLatin1(kept))
        return admitted(kept);
    if (controls)
        tell(controlsLeftOutMessage);
    return kept;
}

} // namespace TextEntry
