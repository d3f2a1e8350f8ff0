#include "text/editing/textentry.h"

#include "document/undo/undohost.h"
#include "text/model/paragraph.h"

#include <QCoreApplication>
#include <QStatusTipEvent>
#include <QWidget>

namespace TextEntry {

const QString leftOutMessage = QStringLiteral(
        "Characters outside ISO 8859-1 were left out: a document holds only ISO 8859-1");

QString admitted(const QString &entered)
{
    if (!TextChar::beyondLatin1(entered))
        return entered;
    QString kept = entered;
    kept.removeIf([](QChar c) { return c.unicode() > 0xff; });
    // Told as a status tip, which the main window shows on its status bar and keeps until the
    // next message: the user learns of it before saving.
    if (UndoHost *host = UndoHost::current()) {
        if (QWidget *window = host->mainWidget()) {
            QStatusTipEvent tip(leftOutMessage);
            QCoreApplication::sendEvent(window, &tip);
        }
    }
    return kept;
}

} // namespace TextEntry
