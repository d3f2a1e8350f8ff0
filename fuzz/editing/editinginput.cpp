// The session's actions that drive input as a user does: keys to whatever widget holds the focus
// after the tool bar's boxes, clicks into the blocks of a chain, letters outside ASCII, word
// steps, pastes of odd text, a long paragraph, printing through the print dialog's printer,
// blocks moved onto another page, pages made shorter and table borders dragged with Ctrl.
#include "editingsession.h"

#include "bytereader.h"
#include "documentchecker.h"

#include "app/dialogs/pagesetup.h"
#include "app/parvane.h"
#include "app/widgets/spinbox.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "tables/cell.h"
#include "tables/cellrange.h"
#include "tables/dialogs/cellsdlg.h"
#include "tables/dialogs/insertdlg.h"
#include "tables/dialogs/rowsdlg.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/editing/wordprocessor.h"
#include "text/model/textcontainer.h"
#include "tools/select.h"
#include "views/documentview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace {

// Both events are delivered with sendEvent, so the widget has handled the press before the release
// is built, and both have been handled when this returns. The events live on the stack, which
// suits sendEvent because it takes no ownership of them; postEvent would need them on the heap.
void sendKey(QWidget *to, int code, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QCoreApplication::sendEvent(to, &release);
}

// The key of a character as a keyboard sends it, its text the character itself.
int keyOf(QChar c)
{
    // Qt numbers its letter keys by the capitals, so a small letter is moved over by its distance
    // from 'a': 'c' gives Qt::Key_A + 2. Shift plays no part here, because the event's text
    // carries the real character.
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return Qt::Key_A + (c.unicode() - 'a');
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return Qt::Key_0 + (c.unicode() - '0');
    if (c == QLatin1Char('.'))
        return Qt::Key_Period;
    if (c == QLatin1Char('-'))
        return Qt::Key_Minus;
    // For the space and the capitals of Latin-1 Qt's key codes equal the character codes, so these
    // pass through unchanged. A character from 0x100 on has no such code and gets Key_unknown; its
    // text in the event is then all that tells the widget what was typed.
    return c.unicode() < 0x100 ? int(c.unicode()) : Qt::Key_unknown;
}

// Clicks the widget's centre, so a box of 40 by 20 gets the click at (20, 10). The position is
// given both in the widget's own coordinates and on the screen, as a real mouse event has it.
void clickWidget(QWidget *widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The last button argument is the state after the event: the left button is down once
        // pressed, and no button is down once released. A release that still reported the button
        // as held would look like a second button going up.
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

QString visible(const QString &text)
{
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() < 32 || (c.unicode() >= 0x7f && c.unicode() < 0xa0) || c.unicode() > 0xff)
            shown += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace

// The widget that would receive a real key press now. With no focus widget in the application the
// key goes to the document view, so a typed letter still has a receiver.
QWidget *EditingSession::focusTarget() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus : static_cast<QWidget *>(view());
}

EditingSession::Action EditingSession::typeToFocus(QChar c, const QString &words)
{
    Action action(words, Kind::Text, c);
    // Whether a caret is shown, and which widget has the focus, must be noted before the key is
    // sent: the key may hide the caret or move the focus, and the action has to describe the state
    // the key met.
    action.caretShown = caretIsShown();
    QWidget *to = focusTarget();
    action.words
            += QStringLiteral(" (to the %1)").arg(QLatin1String(to->metaObject()->className()));
    sendKey(to, keyOf(c), Qt::NoModifier, QString(c));
    return action;
}

// One byte picks the entry and the rest of the reader goes to the chosen method. With eleven
// entries a byte of 25 gives 25 % 11 = 3, the long paragraph. Adding, removing or reordering
// entries therefore changes which action a given input performs.
EditingSession::Action EditingSession::userInputAction(ByteReader &in)
{
    using Perform = Action (EditingSession::*)(ByteReader &);
    struct Entry
    {
        const char *name;
        Perform perform;
    };
    static const Entry kinds[] = {
            {"tool bar box, then a key", &EditingSession::toolBarBoxAction},
            {"accented letters, word steps, Delete", &EditingSession::accentWordStepsAction},
            {"paste of control characters", &EditingSession::oddPasteAction},
            {"long paragraph, Replace All", &EditingSession::longParagraphAction},
            {"click into a chain's block, type or paste", &EditingSession::chainClickAction},
            {"print through the print dialog", &EditingSession::printDialogAction},
            {"block onto the neighbouring page", &EditingSession::blockToNeighbourPageAction},
            {"Page Setup, shorter pages", &EditingSession::shorterPagesAction},
            {"Insert or Delete Page under a tall row", &EditingSession::tallRowPagesAction},
            {"Ctrl+drag of a table border", &EditingSession::controlDragBorderAction},
            {"spin box typed past its range", &EditingSession::spinDigitsAction},
    };
    const Entry &kind = kinds[in.byte() % std::size(kinds)];
    // The action runs before it is counted, since only its finished words tell whether it found
    // something to act on. An early return in the methods below must keep to that wording for the
    // count to come out right.
    Action action = (this->*kind.perform)(in);
    // Skipped where it found nothing to act on: its words are in brackets.
    count(QLatin1String(kind.name), !action.words.contains(QLatin1String("(no ")));
    return action;
}

void EditingSession::count(const QString &kind, bool done)
{
    // The binding is by reference, so the two increments reach the entry in m_counts and not a
    // copy. A kind seen for the first time gets its entry here, and a skipped action still counts
    // as tried.
    auto &[tried, performed] = m_counts[kind];
    ++tried;
    performed += done ? 1 : 0;
}

// The font or size box of the text bar: its list opened by the arrow and closed by Escape or a
// choice, or a size typed into it and taken with Return; then a letter to whatever holds the
// focus.
EditingSession::Action EditingSession::toolBarBoxAction(ByteReader &in)
{
    // The input is read up front, before any early return, so the same choices are drawn from the
    // reader whether or not a caret or a box turns up later.
    CTTextBlock *block = textBlockAt(in);
    const bool sizeBox = in.flag();
    const int how = in.below(6);
    const int item = in.byte();
    const QChar c(QLatin1Char(char('a' + in.below(26))));
    QString words;
    // A caret that is already shown is kept, and the box then acts at that place or on its
    // selection. The chosen block matters, and is named in the words, only when no caret is shown.
    if (!caretIsShown()) {
        if (!placeCaretIn(block))
            return {QStringLiteral("(no text block)"), Kind::Look};
        words = QStringLiteral("click %1 with the text tool, ").arg(blockName(block));
    }
    QComboBox *box = nullptr;
    // The boxes are told apart by their size alone: 40 by 20 is the size box, 120 by 20 the font
    // box. If the text bar lays them out differently, this loop finds nothing and the action
    // reports no box. Should several match, the last one wins.
    for (QComboBox *combo : m_window->findChildren<QComboBox *>()) {
        if (combo->isEditable() && combo->isVisible() && combo->width() == (sizeBox ? 40 : 120)
            && combo->height() == 20)
            box = combo;
    }
    const QString name = sizeBox ? QStringLiteral("size box") : QStringLiteral("font box");
    // An empty box is turned away too, because the choice below takes a remainder by its count,
    // which must not be zero.
    if (!box || box->count() == 0)
        return {words + QStringLiteral("(no %1 on the text bar)").arg(name), Kind::Look};
    static const char *const typed[] = {"30.5", "-5", "100", ""};
    // The six values of how split into 0 for Escape, 1 for a choice from the list, and 2 to 5 for
    // the four typed texts, which is why typed is indexed with how - 2.
    if (how < 2) {
        box->showPopup();
        QAbstractItemView *list = box->view();
        if (how == 0) {
            sendKey(list, Qt::Key_Escape, Qt::NoModifier, QString());
            words += QStringLiteral("open the %1's list by its arrow, Escape, ").arg(name);
        } else {
            const int index = item % box->count();
            list->setCurrentIndex(box->model()->index(index, 0));
            // Setting the current index only highlights the entry. Return sent to the list itself,
            // not to the box, is what takes the highlighted entry and closes the list as a user's
            // choice does.
            sendKey(list, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            words += QStringLiteral("open the %1's list by its arrow, choose \"%2\", ")
                             .arg(name, box->itemText(index));
        }
        // A list that the key did not close is closed here, so that the letter typed at the end
        // does not meet an open popup.
        if (box->view()->isVisible())
            box->hidePopup();
    } else if (sizeBox) {
        const QString text = QLatin1String(typed[how - 2]);
        clickWidget(box->lineEdit());
        // A click focuses the box as the window's own; where the platform left the focus, it
        // is put there as the click would.
        if (!box->lineEdit()->hasFocus())
            box->lineEdit()->setFocus(Qt::MouseFocusReason);
        box->lineEdit()->selectAll();
        // The receiver is looked up once, after the click, and gets every key of the text and the
        // Return, even if one of these keys moves the focus.
        QWidget *into = focusTarget();
        // With a text to type, the first character replaces the selection. The empty text sends no
        // character, so Delete has to take the old size out before Return.
        if (text.isEmpty())
            sendKey(into, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
        for (const QChar t : text)
            sendKey(into, keyOf(t), Qt::NoModifier, QString(t));
        sendKey(into, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        words += QStringLiteral("click into the size box, select its text, type \"%1\", Return, ")
                         .arg(text);
    } else {
        return {words + QStringLiteral("(nothing typed into the font box)"), Kind::Look};
    }
    // What the box changed has to be in the document before the bytes are taken. The difference
    // between bytesBeforeKey and the document after the letter is then the letter's own doing, not
    // the new font's or size's.
    settle();
    const QByteArray beforeKey = DocumentChecker::savedBytes(*document());
    Action action = typeToFocus(c, words + QStringLiteral("type '%1'").arg(c));
    action.bytesBeforeKey = beforeKey;
    return action;
}

// Letters of Latin-1 typed, word steps over them with Ctrl+Shift+arrows, and Delete.
EditingSession::Action EditingSession::accentWordStepsAction(ByteReader &in)
{
    CTTextBlock *block = textBlockAt(in);
    const int count = in.between(1, 8);
    // The space is there so that the typed text can fall into several words; without it the word
    // steps below would meet no boundary inside the new text. The other letters are mostly ones
    // outside ASCII, where a word test made for a to z would see an end of word.
    static const char16_t letters[]
            = {u'\u00e4', u'\u00df', u'\u00e9', u'\u00ef', u'\u00fc', u'a', u' ', u'\u00c4'};
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(letters[in.below(8)]);
    const bool left = in.flag();
    const int steps = in.between(1, 3);
    QString words;
    if (!caretIsShown()) {
        if (!placeCaretIn(block))
            return {QStringLiteral("(no text block)"), Kind::Look};
        words = QStringLiteral("click %1 with the text tool, ").arg(blockName(block));
    }
    for (const QChar c : text)
        key(keyOf(c), Qt::NoModifier, QString(c));
    const int code = left ? Qt::Key_Left : Qt::Key_Right;
    // Shift keeps the selection's start in place, so several steps add up to one selection. To the
    // left it grows back over the letters just typed; to the right it runs into whatever text
    // follows them.
    for (int i = 0; i < steps; ++i)
        key(code, Qt::ControlModifier | Qt::ShiftModifier);
    words += QStringLiteral("type \"%1\", Ctrl+Shift+%2 %3 times, Delete")
                     .arg(text, left ? QStringLiteral("Left") : QStringLiteral("Right"))
                     .arg(steps);
    // Forward covers both cases: with a selection Delete takes that out, and without one, as after
    // steps to the right at the end of the text, it may only take text from the caret on.
    return deletingKey(Qt::Key_Delete, QString(QChar(0x7f)), words, Kind::Text,
                       DocumentChecker::Deletion::Forward);
}

// Text from another program pasted: control characters, letters past Latin-1, line ends of
// every kind.
EditingSession::Action EditingSession::oddPasteAction(ByteReader &in)
{
    CTTextBlock *block = textBlockAt(in);
    const int count = in.between(1, 12);
    static const char16_t pieces[] = {
            u'\u0001', u'\u0007', u'\u0008', u'\u000b', u'\u000c', u'\u001f', u'\u007f', u'\u0085',
            u'\u20ac', u'\u4e2d', u'\u2028', u'\r',     u'\n',     u'\t',     u'x',      u'\u00e9'};
    QString text;
    // Each piece is drawn on its own and may repeat, so a carriage return followed by a line feed
    // can arise as well as either of them alone.
    for (int i = 0; i < count; ++i)
        text += QChar(pieces[in.below(16)]);
    const bool byKey = in.flag();
    if (!placeCaretIn(block))
        return {QStringLiteral("(no text block)"), Kind::Look};
    QGuiApplication::clipboard()->setText(text);
    settle();
    // Two ways to the same paste: the shortcut passes through the key handling of the program, the
    // menu's slot is called directly.
    if (byKey)
        key(Qt::Key_V, Qt::ControlModifier);
    else
        m_window->slotEditPaste();
    return {QStringLiteral("another program copies \"%1\", click %2 with the text tool, %3")
                    .arg(visible(text), blockName(block),
                         byKey ? QStringLiteral("Ctrl+V") : QStringLiteral("Edit > Paste")),
            Kind::Structure};
}

// One paragraph of up to 100,000 characters pasted, then Replace All over its many matches.
EditingSession::Action EditingSession::longParagraphAction(ByteReader &in)
{
    CTTextBlock *block = textBlockAt(in);
    static const int lengths[] = {2000, 10000, 40000, 100000};
    const int length = lengths[in.below(4)];
    // Each run of the pattern "ab a " holds "ab" and "b a" once and "a" twice, so 2000 characters
    // give 400, 400 and 800 matches; "x" finds nothing in the pasted text.
    static const char *const finds[] = {"ab", "a", "b a", "x"};
    // Some replacements contain what is looked for, so a pass that searched its own insertions
    // again would never end. They also change the length: "a" by "ab ab" in 40000 characters has
    // 16000 matches of 4 characters more each, which makes 104000.
    static const char *const replaces[] = {"", "abc", "z", "ab ab"};
    const QString find = QLatin1String(finds[in.below(4)]);
    const QString replace = QLatin1String(replaces[in.below(4)]);
    if (!placeCaretIn(block))
        return {QStringLiteral("(no text block)"), Kind::Look};
    const QString pattern = QStringLiteral("ab a ");
    QString text;
    text.reserve(length);
    // The loop may run past the length by part of a pattern, and truncate cuts that off. The
    // present lengths are multiples of the pattern's five characters, so nothing is cut; another
    // length would end in the middle of a pattern.
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    QGuiApplication::clipboard()->setText(text);
    settle();
    m_window->slotEditPaste();
    settle();
    replaceAll(find, replace);
    return {QStringLiteral("click %1 with the text tool, paste a paragraph of %2 characters "
                           "(\"ab a \" over and over), Edit > Replace: Replace All \"%3\" by "
                           "\"%4\"")
                    .arg(blockName(block))
                    .arg(length)
                    .arg(find, replace),
            Kind::Structure};
}

// A click into the first, a middle or the last block of a chain of several, then a letter typed
// or text pasted.
EditingSession::Action EditingSession::chainClickAction(ByteReader &in)
{
    const int n = in.byte();
    const int which = in.below(3);
    const bool paste = in.flag();
    const QChar c(QLatin1Char(char('a' + in.below(26))));
    QList<QList<CTTextBlock *>> chains;
    for (int p = 1; p <= document()->pageCount(); ++p) {
        for (CTBlock *b : document()->page(uint(p))->blocks()) {
            // Only the head of a chain passes: a text block with a container, nothing before it
            // and something after it. Each chain is thus collected once, and a text block standing
            // alone is left out. The cast is made only after isTextBlock() has confirmed the kind.
            auto *text = b->isTextBlock() ? static_cast<CTTextBlock *>(b) : nullptr;
            if (!text || !text->textContainer() || text->prevLinked(false)
                || !text->nextLinked(false))
                continue;
            QList<CTTextBlock *> chain;
            // The contains() test ends the walk if the links ever lead back to a block already
            // collected; following nextLinked() alone would then append without end.
            for (CTTextBlock *t = text; t && !chain.contains(t); t = t->nextLinked(false))
                chain.append(t);
            chains.append(chain);
        }
    }
    if (chains.isEmpty())
        return {QStringLiteral("(no chain of several blocks)"), Kind::Look};
    const QList<CTTextBlock *> &chain = chains.at(n % chains.size());
    // The middle is the size halved and rounded down: block 1 of three, block 2 of five. In a
    // chain of two it is block 1, the same as the last.
    const qsizetype index = which == 0 ? 0 : which == 1 ? chain.size() / 2 : chain.size() - 1;
    CTTextBlock *block = chain.at(index);
    static const char *const places[] = {"first", "middle", "last"};
    const bool empty = block->textContainer()->plainText().trimmed().isEmpty();
    if (m_window->toolMode() == 4)
        m_window->slotControlSel();
    // Into the block's middle: a click there puts the caret into its chain.
    click(block->documentRect().center());
    const QString words = QStringLiteral("click into the middle of the %1 block (%2) of a chain of "
                                         "%3%4, ")
                                  .arg(QLatin1String(places[which]), blockName(block))
                                  .arg(chain.size())
                                  .arg(empty ? QStringLiteral(" holding no text") : QString());
    if (paste) {
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        settle();
        m_window->slotEditPaste();
        return {words + QStringLiteral("Edit > Paste of \"pasted\""), Kind::Structure};
    }
    return typeToFocus(c, words + QStringLiteral("type '%1'").arg(c));
}

// File > Print through the print dialog's printer into a file: a range of pages, copies, the
// order reversed or not, either orientation. The file holds the pages asked for.
EditingSession::Action EditingSession::printDialogAction(ByteReader &in)
{
    const int pages = document()->pageCount();
    // A from of 0 stands for all pages; to is then 0 as well, with no second number read.
    // Otherwise to starts at from, so the range never runs backwards.
    const int from = in.between(0, pages);
    const int to = from == 0 ? 0 : in.between(from, pages);
    const int copies = in.between(1, 3);
    const bool reverse = in.flag();
    const bool landscape = in.flag();
    const QString file = m_root.filePath(QStringLiteral("printed.pdf"));
    // A file left by an earlier print would be read below as the result of this one, even if this
    // print wrote nothing.
    QFile::remove(file);
    Action action(
            QStringLiteral("File > Print into a file: pages %1, %2 copies%3, %4")
                    .arg(from == 0 ? QStringLiteral("all")
                                   : QStringLiteral("%1 to %2").arg(from).arg(to))
                    .arg(copies)
                    .arg(reverse ? QStringLiteral(", last page first") : QString())
                    .arg(landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")),
            Kind::Look);
    bool accepted = false;
    // The count of messages before the print is kept to tell, when no file appears, whether the
    // program said something about it in the meantime.
    const int messages = m_messages;
    withDialogs([this] { m_window->slotFilePrint(); },
                [&](QDialog *dialog) {
                    auto *d = qobject_cast<QPrintDialog *>(dialog);
                    if (!d)
                        return int(QDialog::Rejected);
                    // The settings go straight into the dialog's printer and not through its
                    // controls, so the program gets them from the printer once the dialog is
                    // accepted.
                    QPrinter *printer = d->printer();
                    printer->setOutputFormat(QPrinter::PdfFormat);
                    printer->setOutputFileName(file);
                    if (from > 0) {
                        printer->setPrintRange(QPrinter::PageRange);
                        printer->setFromTo(from, to);
                    }
                    printer->setCopyCount(copies);
                    printer->setPageOrder(reverse ? QPrinter::LastPageFirst
                                                  : QPrinter::FirstPageFirst);
                    printer->setPageOrientation(landscape ? QPageLayout::Landscape
                                                          : QPageLayout::Portrait);
                    accepted = true;
                    return int(QDialog::Accepted);
                });
    QFile printed(file);
    if (!accepted || !printed.open(QIODevice::ReadOnly)) {
        // A missing file is a fault only if the print dialog was accepted and no message came. If
        // that dialog never showed, accepted is still false and nothing is held against the
        // program.
        action.findFault = accepted && m_messages == messages
                ? QStringLiteral("the print into a file made no file and said nothing")
                : QString();
        return action;
    }
    const QByteArray bytes = printed.readAll();
    // Pages 2 to 4 in 3 copies make (4 - 2 + 1) * 3 = 9 sheets. The page order does not enter,
    // since it changes the sequence and not the number.
    const int wanted = (from == 0 ? pages : to - from + 1) * copies;
    action.findFault = DocumentChecker::printedFileFault(bytes, wanted, landscape);
    return action;
}

// A block dragged with the select tool so that it lies over the next or the previous page: a
// newspaper's pages stand side by side, a book's spread faces.
EditingSession::Action EditingSession::blockToNeighbourPageAction(ByteReader &in)
{
    CTBlock *block = blockAt(in);
    const bool next = in.flag();
    const int share = in.between(1, 4);
    // The order of the tests matters: selectBlock() acts on the document's view and is reached
    // only with a block that lies on a page.
    if (!block || !block->page() || !selectBlock(block))
        return {QStringLiteral("(no block to select)"), Kind::Look};
    CTDocument *doc = document();
    const int number = block->page()->documentIndex();
    // On the first or the last page the number asked for lies outside the document, for example 0
    // for the page before page 1. The null test on target further down handles a page that is not
    // there.
    CTPage *target = doc->page(uint(next ? number + 1 : number - 1));
    const QString name = QStringLiteral("select block %1 with the select tool, ")
                                 .arg(doc->userBlocks().indexOf(block));
    CTSelect *select = selectTool();
    if (!target || !select || !select->tracker())
        return {name + QStringLiteral("(no page beside it)"), Kind::Look};
    // Where the other page lies against this one, so far across that a share of the block
    // lies over it.
    const QRect here = block->page()->rect();
    const QRect there = target->rect();
    const QRect r = block->documentRect();
    // Dragging by the whole offset would put the block at the same place on the other page, and
    // share takes quarters of it. For a page 820 units to the right and a share of 3 the shift is
    // 820 * 3 / 4 = 615; for a page to the left it is negative. The vertical offset counts only
    // where the pages stand exactly one above the other.
    const QPoint offset = there.topLeft() - here.topLeft();
    const QPoint shift = offset.x() != 0 ? QPoint(offset.x() * share / 4, 0)
                                         : QPoint(0, offset.y() * share / 4);
    const QPoint inside = r.center();
    drag(inside, inside + shift);
    return {name
                    + QStringLiteral("drag it by (%1, %2) towards page %3, %4 of the way")
                              .arg(shift.x())
                              .arg(shift.y())
                              .arg(target->documentIndex())
                              .arg(QStringLiteral("%1/4").arg(share)),
            Kind::Layout};
}

// File > Page Setup: a page height smaller, under blocks that reach lower.
EditingSession::Action EditingSession::shorterPagesAction(ByteReader &in)
{
    const int share = in.between(1, 4);
    const int applyTo = in.below(3);
    QString words = QStringLiteral("File > Page Setup: %1/5 of the height").arg(share);
    // The function for the dialog adds to words by reference, so they name just those boxes that
    // were there to be set.
    withDialogs([this] { m_window->slotPageSetup(); },
                [&](QDialog *dialog) {
                    auto *d = qobject_cast<CTPageSetup *>(dialog);
                    if (!d)
                        return int(QDialog::Rejected);
                    if (QComboBox *apply = d->applyToBox(); apply && apply->count() > 0) {
                        apply->setCurrentIndex(applyTo % apply->count());
                        // setCurrentIndex() does not emit activated(), which Qt keeps for a user's
                        // choice. It is emitted by hand here and for the format below, so that
                        // slots connected to it run as they would after a click.
                        emit apply->activated(applyTo % apply->count());
                        words += QStringLiteral(", apply to \"%1\"").arg(apply->currentText());
                    }
                    if (QComboBox *format = d->formatBox(); format && format->count() > 0) {
                        // The last format is the user's own size.
                        format->setCurrentIndex(format->count() - 1);
                        emit format->activated(format->count() - 1);
                    }
                    if (CTSpinBox *box = d->heightBox()) {
                        // The share is taken of the height the box shows after the choices above,
                        // and never goes below what the box accepts: 1000 with a share of 2 gives
                        // 400, but 500 if that is the box's minimum.
                        const double height = std::max(box->minValue(), box->value() * share / 5);
                        words += QStringLiteral(" (%1)").arg(height);
                        // Setting the text of a line edit does not count as finished editing. The
                        // Return sent after it does, and lets the box take the number before OK
                        // reads it.
                        box->editor()->setText(QString::number(height));
                        sendKey(box->editor(), Qt::Key_Return, Qt::NoModifier,
                                QStringLiteral("\r"));
                    }
                    d->slotOnOK();
                    return d->result();
                });
    return {words, Kind::Layout};
}

// A table row made taller than a page, then Insert > Page or Delete Page under the table.
EditingSession::Action EditingSession::tallRowPagesAction(ByteReader &in)
{
    CTTextBlock *head = nullptr;
    CTTableManager *table = tableAt(in, &head);
    const int row = in.byte();
    const bool remove = in.flag();
    const int count = in.between(1, 2);
    // head is filled in by tableAt() and is looked at only after the table has proved to be there.
    if (!table || table->partCount() == 0 || !head->page())
        return {QStringLiteral("(no table in text)"), Kind::Look};
    CTTable *part = table->part(0);
    if (!part || part->rows() == 0 || !part->cell(row % part->rows(), 0))
        return {QStringLiteral("(no rows in the table)"), Kind::Look};
    const int r = row % part->rows();
    const int pageHeight = head->page()->height();
    // The range's ends are exclusive, so this is the whole of row r and nothing else. In a part of
    // 3 rows a byte of 7 gives r = 1 and the rows from 1 up to but not including 2.
    if (!selectCells(part, CTCellRange(r, 0, r + 1, part->columns())))
        return {QStringLiteral("(the table took no click)"), Kind::Look};
    withDialogs([this] { m_window->slotCells(); },
                [&](QDialog *dialog) {
                    auto *d = qobject_cast<CTCellsDlg *>(dialog);
                    if (!d)
                        return int(QDialog::Rejected);
                    CTRowsDlg *rows = d->rowsPage();
                    // click() is used so that the box sends the signals of a user's click, and
                    // only while it is unticked, since a click on a ticked box would switch the
                    // height off again.
                    if (!rows->specifyHeightBox()->isChecked())
                        rows->specifyHeightBox()->click();
                    // Fifty units more than the page is high, so that no page of this height can
                    // hold the row whole.
                    rows->heightBox()->editor()->setText(QString::number(pageHeight + 50));
                    return int(QDialog::Accepted);
                });
    settle();
    const int at = head->page()->documentIndex();
    QString words = QStringLiteral("click a cell of row %1 of a table in %2, Table > Cells...: "
                                   "Specify Height %3, ")
                            .arg(r)
                            .arg(blockName(head))
                            .arg(pageHeight + 50);
    if (remove) {
        const int pagesBefore = document()->pageCount();
        // The page after the table's is taken, or the last page if the table is on it: with the
        // table on page 3 of 3 this is min(4, 3) = 3, the table's own page. The row has been
        // changed by now, so even the return without a page to delete is reported as Structure.
        CTPage *page = document()->page(uint(std::min(at + 1, pagesBefore)));
        if (pagesBefore < 2 || !page)
            return {words + QStringLiteral("(no page to delete)"), Kind::Structure};
        // The number is read before the removal, after which the page may no longer exist to be
        // asked.
        const int number = page->documentIndex();
        removePages(page, count);
        return {words
                        + QStringLiteral("in the layout tree, Delete on page %1: %2 pages")
                                  .arg(number)
                                  .arg(count),
                Kind::Structure};
    }
    insertPages(false, at, count);
    return {words + QStringLiteral("Insert > Page: %1 after page %2").arg(count).arg(at),
            Kind::Structure};
}

// A row's or a column's border dragged with Ctrl held: the border alone moves.
EditingSession::Action EditingSession::controlDragBorderAction(ByteReader &in)
{
    CTTextBlock *head = nullptr;
    CTTableManager *table = tableAt(in, &head);
    const int partIndex = in.byte();
    const int at = in.byte();
    const bool column = in.flag();
    // The byte is read as signed and halved, which gives moves from -64 to 63: a byte of 200 is
    // -56 and moves the border by -28. Bytes 0, 1 and 255 give 0, so that press and release fall
    // on the same point.
    const int by = int(qint8(in.byte())) / 2;
    if (!table || table->partCount() == 0)
        return {QStringLiteral("(no table in text)"), Kind::Look};
    const int index = partIndex % table->partCount();
    CTTable *part = table->part(index);
    // Two rows and two columns are the least that leave an inner border each way, and they keep
    // the remainders below from dividing by zero.
    if (!part || part->rows() < 2 || part->columns() < 2)
        return {QStringLiteral("(part %1 has one row or column)").arg(index), Kind::Look};
    // The remainder leaves out the last row and column, whose far border is the table's edge. With
    // 4 rows a byte of 11 gives 11 % 3 = 2, the border between rows 2 and 3.
    const int r = at % (part->rows() - 1);
    const int c = at % (part->columns() - 1);
    CTCell *cell = part->cell(r, c);
    if (!cell)
        return {QStringLiteral("(no cell %1,%2 in part %3)").arg(r).arg(c).arg(index), Kind::Look};
    if (m_window->toolMode() == 4)
        m_window->slotControlSel();
    const QRect box = cell->documentRect();
    // QRect's right() and bottom() are the last units inside the rectangle, so one is added to
    // reach the border: a cell from 100 with a width of 50 has right() at 149, and the drag starts
    // at 150.
    const QPoint from = column ? QPoint(box.right() + 1, box.center().y())
                               : QPoint(box.center().x(), box.bottom() + 1);
    const QPoint to = from + (column ? QPoint(by, 0) : QPoint(0, by));
    drag(from, to, Qt::ControlModifier);
    return {QStringLiteral("Ctrl+drag the border %1 %2 of part %3 (of %4) of a table by %5")
                    .arg(column ? QStringLiteral("right of column") : QStringLiteral("below row"))
                    .arg(column ? c : r)
                    .arg(index)
                    .arg(table->partCount())
                    .arg(by),
            Kind::Structure};
}

// A count typed digit by digit into a spin box of Insert Table past its range, then OK; then a
// letter to whatever holds the focus.
EditingSession::Action EditingSession::spinDigitsAction(ByteReader &in)
{
    static const char *const typed[] = {"999", "0", "12345", "-3", "1.5", "60"};
    const QString text = QLatin1String(typed[in.below(6)]);
    const bool rows = in.flag();
    const QChar c(QLatin1Char(char('a' + in.below(26))));
    // What is left of the session's allowance of table cells. Each table made here is added to
    // m_tableCells, so later actions see less room.
    const int room = maxTableCells - m_tableCells;
    int made = 0;
    withDialogs([this] { m_window->slotInsertTable(); },
                [&](QDialog *dialog) {
                    auto *d = qobject_cast<CTInsertDlg *>(dialog);
                    if (!d)
                        return int(QDialog::Rejected);
                    CTSpinBox *box = rows ? d->rowsBox() : d->columnsBox();
                    QLineEdit *editor = box->editor();
                    editor->setFocus();
                    editor->selectAll();
                    for (const QChar t : text)
                        sendKey(editor, keyOf(t), Qt::NoModifier, QString(t));
                    // Tab leaves the editor, which ends the editing. The two values are read only
                    // after it, when the box has dealt with a text such as "12345" or "-3".
                    sendKey(editor, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
                    // The rows or columns the box kept, within the cells the session may make.
                    made = int(d->rowsBox()->value()) * int(d->columnsBox()->value());
                    // A table too large for the room left is cancelled and counted as no cells: 60
                    // rows by 10 columns are 600, too many if 500 are left.
                    if (made > room) {
                        made = 0;
                        return int(QDialog::Rejected);
                    }
                    return int(QDialog::Accepted);
                });
    m_tableCells += made;
    // The new table has to be in the bytes taken next, so that a difference found after the letter
    // comes from the letter and not from the table.
    settle();
    const QByteArray beforeKey = DocumentChecker::savedBytes(*document());
    Action action = typeToFocus(
            c,
            QStringLiteral("Table > Insert Table: type \"%1\" into the %2 "
                           "box key by key, Tab, OK; type '%3'")
                    .arg(text, rows ? QStringLiteral("rows") : QStringLiteral("columns"))
                    .arg(c));
    action.bytesBeforeKey = beforeKey;
    return action;
}
