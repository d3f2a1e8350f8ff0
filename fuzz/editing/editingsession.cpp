/*
 * Plays a user's session on one main window, driven by the bytes of an input. The constructor
 * builds a private data folder, a clipboard server, the window and hooks that answer messages and
 * dialogs; newDocument() starts an input, and each perform() reads bytes, sends the matching keys,
 * mouse events or commands, and returns an Action saying what was done and holding what a check
 * needs. A command's dialogs are answered through withDialogs(), which then puts the cancelling
 * hook back. m_tableCells bounds the table cells asked for over an input. The order of reads and
 * the case numbers define what an input means.
 */
#include "editingsession.h"

#include "bytereader.h"
#include "documentchecker.h"

#include "../common/textblocks.h"

#include "app/clipboardclient.h"
#include "app/dialogexec.h"
#include "app/dialogs/newfiledlg.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/spinbox.h"
#include "arttext/arttext.h"
#include "calendar/mastercalendar.h"
#include "charts/chartobject.h"
#include "charts/chartwizardresult.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/editorhost.h"
#include "document/page.h"
#include "document/paths.h"
#include "document/section.h"
#include "document/undo/undostack.h"
#include "pictures/pixmap.h"
#include "tables/dialogs/cellsdlg.h"
#include "tables/dialogs/countdlg.h"
#include "tables/dialogs/insertdlg.h"
#include "tables/dialogs/propertiesdlg.h"
#include "tables/dialogs/rowsdlg.h"
#include "tables/dialogs/splitdlg.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/dialogs/dropcapsdlg.h"
#include "text/dialogs/findreplacedlg.h"
#include "text/dialogs/marginsdlg.h"
#include "text/dialogs/paragraphdlg.h"
#include "text/dialogs/tabdlg.h"
#include "text/editing/carette.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"
#include "tools/select.h"
#include "tools/trackers/tracker.h"
#include "views/documentview.h"
#include "views/navigation/doclayout.h"
#include "views/navigation/insertpagesdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <memory>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The value of toolMode() while the select tool is on. slotControlSel() toggles that tool, so
// callers compare with this first; an unconditional call would switch it off as often as on.
constexpr int selectToolMode = 4;

// Writes the number as text into the box's line edit instead of calling setValue(), so any range
// check is left to the box and its dialog. A null box is ignored.
void typeInto(CTSpinBox *box, int value)
{
    if (box)
        box->editor()->setText(QString::number(value));
}

// Wraps the index to the list, so 5 in a list of three picks entry 2, and leaves an empty list
// alone. activated() is emitted by hand because setCurrentIndex() does not send it and a dialog
// may listen to nothing else.
void choose(QComboBox *combo, int index)
{
    if (!combo || combo->count() == 0)
        return;
    index %= combo->count();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Wraps an answer for one dialog class into the general hook. A dialog of another class, such as
// one opened on top, is rejected without calling fill, so the answers in this file never see a
// null or foreign dialog.
template<typename Dialog>
std::function<int(QDialog *)> answer(std::function<int(Dialog *)> fill)
{
    return [fill](QDialog *dialog) {
        auto *d = qobject_cast<Dialog *>(dialog);
        return d ? fill(d) : int(QDialog::Rejected);
    };
}

// Every auto-shape family, with one of its kinds.
constexpr std::array<int, 20> autoShapes
        = {1000, 1008, 1010, 1014, 1100, 1104, 1106, 1110, 1200, 1300,
           1400, 1503, 1700, 1750, 1800, 1900, 2005, 2100, 2200, 2305};

QString kindName(int kind)
{
    switch (kind) {
    case 1:
        return QStringLiteral("text document");
    case 2:
        return QStringLiteral("book");
    default:
        return QStringLiteral("newspaper");
    }
}

// The clipboard server, started here with its output on /dev/null: one that inherited the
// fuzzer's would hold a pipe of the caller open long after the run. The main window finds it
// running and starts none of its own.
void startClipboardServer(const QString &program, const QString &folder)
{
    // The server reports to its starter with these; the main window has not asked.
    std::signal(SIGUSR1, SIG_IGN);
    // Both are ignored before the fork, since the default action of these signals ends the process
    // and the server may send them as soon as it runs.
    std::signal(SIGUSR2, SIG_IGN);
    // Both strings are encoded before the fork, so the child has only system calls left to make,
    // and they stay alive for the pointers handed to execv().
    const QByteArray path = QFile::encodeName(program);
    const QByteArray argument = QFile::encodeName(folder);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        char *arguments[] = {const_cast<char *>(path.constData()),
                             const_cast<char *>(argument.constData()), nullptr};
        execv(arguments[0], arguments);
        // Reached only if execv() failed. _exit() ends the child without running the parent's exit
        // handlers or flushing its buffers a second time.
        _exit(127);
    }
    // Waits for the key file, at most 500 times 10 ms, about 5 seconds; a failed fork (-1) skips
    // the wait. The function does not report which way it ended: the constructor finds out from
    // clipboardClient(). The file name is joined on without a separator, so folder must end in a
    // slash.
    for (int i = 0; child > 0 && i < 500; ++i) {
        if (QFile::exists(folder + QStringLiteral("BXNamespc.srv")))
            return;
        usleep(10000);
    }
}

QString pointText(QPoint p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); }

} // namespace

// The order matters: the paths are set before anything asks for a folder, the server runs before
// the window looks for it, and the hooks stand before the window can ask a question.
EditingSession::EditingSession()
{
    // Leaves m_window null when the temporary folder could not be made. document() allows for
    // that; view() and the actions do not, and need a window.
    if (!m_root.isValid())
        return;
    const QString data = m_root.filePath(QStringLiteral("share"));
    QDir().mkpath(data + QStringLiteral("/bin"));
    QDir().mkpath(m_root.filePath(QStringLiteral("vartmp")));
    QDir().mkpath(m_root.filePath(QStringLiteral("home")));
    QFile::link(QStringLiteral(PARVANE_SOURCE_DATA "/Parvane"), data + QStringLiteral("/Parvane"));
    QFile::link(QStringLiteral(PASTEHUB_PROGRAM), data + QStringLiteral("/bin/pastehub"));
    Paths::setDataRoot(data);
    // The clipboard folder and run folder below it: nothing another instance shares.
    Paths::setVarTmp(m_root.filePath(QStringLiteral("vartmp")));
    Paths::setHome(m_root.filePath(QStringLiteral("home")));
    m_file = m_root.filePath(QStringLiteral("saved.pvd"));
    startClipboardServer(Paths::pastehubProgram(), Paths::clipboardFolder());

    // Every question is answered No; a dialog with no answer of the action is cancelled.
    answerMessages(0);
    MessageBox::setDialogHook([](QDialog *) { return int(QDialog::Rejected); });
    // The editors a block opens run through the same hook.
    setDialogExec([](QDialog *dialog) { return MessageBox::exec(dialog); });
    // Art text is drawn from a font of the data root.
    QDir().mkpath(Paths::sharedFontsFolder());
    QFile::link(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                Paths::sharedFontsFolder() + QStringLiteral("DejaVuSans.ttf"));
    // Eight processes starting at once on a loaded machine can keep a server from answering
    // in time; the window then stops half built, as the program does before it quits. That is
    // no finding of an input: the window is made again, and a server that never comes is told.
    m_window = std::make_unique<CTParvane>();
    // Up to 19 more attempts, each half a second after the last plus the wait in
    // startClipboardServer. The old window is destroyed first, so two never exist together.
    for (int tries = 1; !CTParvane::clipboardClient() && tries < 20; ++tries) {
        m_window.reset();
        usleep(500000);
        startClipboardServer(Paths::pastehubProgram(), Paths::clipboardFolder());
        m_window = std::make_unique<CTParvane>();
    }
    if (!CTParvane::clipboardClient())
        qFatal("fuzz_editing: the clipboard server in %s did not start",
               qPrintable(Paths::clipboardFolder()));
    CTParvane::setInstance(m_window.get());
    m_window->resize(800, 600);
    m_window->show();
    // Lets the window handle being shown while it may still draw; updates are switched off right
    // after.
    QCoreApplication::processEvents();
    // The window draws once at the end of an input (paintAllPages); between actions the
    // session draws the pages that changed, at a sixteenth of the pixels.
    m_window->setUpdatesEnabled(false);
}

EditingSession::~EditingSession()
{
    // Appends a line for each entry, the key and its two numbers set apart by tabs. Because it
    // appends, several sessions can share the file, and a reader must add up lines with the same
    // key.
    const QString countsFile = qEnvironmentVariable("PARVANE_FUZZ_COUNTS");
    QFile counts(countsFile);
    if (!countsFile.isEmpty() && !m_counts.isEmpty()
        && counts.open(QIODevice::Append | QIODevice::Text)) {
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
            counts.write(QStringLiteral("%1\t%2\t%3\n")
                                 .arg(it.key())
                                 .arg(it.value().first)
                                 .arg(it.value().second)
                                 .toUtf8());
        }
    }
    // The window goes first, while the hooks can still answer what it asks on closing and the
    // server is still there for its clipboard client. The hook set by answerMessages holds this
    // session's pointer, so it must be cleared before the session is gone.
    m_window.reset();
    CTParvane::setInstance(nullptr);
    MessageBox::setMessageHook({});
    MessageBox::setDialogHook({});
    stopServer();
}

// Bit i of the mask answers message i, starting over after eight: mask 5 says Yes, No, Yes, then
// No five times, and the ninth message is answered like the first. The count restarts with each
// call.
void EditingSession::answerMessages(unsigned yesMask)
{
    m_yesMask = yesMask;
    m_answered = 0;
    MessageBox::setMessageHook([this](const MessageBox::Request &) {
        const bool yes = (m_yesMask >> (m_answered++ % 8)) & 1;
        ++m_messages;
        // The hook returns the number of a button, and here 0 is Yes and 1 is No. m_messages,
        // raised above, is what perform() compares to learn whether a message was shown.
        return yes ? 0 : 1;
    });
}

void EditingSession::stopServer()
{
    // The server would end by itself once its key file is gone; it is not kept waiting.
    QFile key(Paths::clipboardFolder() + QStringLiteral("BXNamespc.srv"));
    if (key.open(QIODevice::ReadOnly)) {
        // The key file holds the server's process number. toInt() gives 0 for any other text, and
        // the test below keeps that from kill(), where 0 would signal the whole process group.
        const int pid = key.readAll().trimmed().toInt();
        if (pid > 0)
            kill(pid, SIGTERM);
    }
}

CTDocument *EditingSession::document() const { return m_window ? m_window->document() : nullptr; }

CTDocumentView *EditingSession::view() const { return m_window->documentView(); }

// Finishes what an action left behind. The deferred deletions are sent explicitly because
// processEvents() does not carry them out, and a dialog closed with deleteLater() would otherwise
// live on into the next action.
void EditingSession::settle()
{
    MessageBox::setDialogHook([](QDialog *) { return int(QDialog::Rejected); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString EditingSession::newDocument(int kind, int pages)
{
    // The dialog remembers choices from one use to the next; they are reset so that an input does
    // not depend on the one before it.
    CTNewFileDlg::resetRemembered();
    m_tableCells = 0;
    // Every input starts with the same clipboard, an empty list held, whatever the input before
    // it copied: a finding replays alone as it failed among others.
    QGuiApplication::clipboard()->clear();
    if (CTClipboardClient *client = CTParvane::clipboardClient()) {
        char empty[] = "0#";
        client->putEntries(empty, 2);
    }
    // The signatures are keyed by page address. A page of the new document may get the address of
    // an old one and would then be taken as already painted.
    m_painted.clear();
    withDialogs([this] { m_window->slotFileNew(); },
                answer<CTNewFileDlg>([kind, pages](CTNewFileDlg *d) {
                    // kind counts from 1, as in kindName(), and the dialog's types from 0.
                    d->slotSetDocType(kind - 1);
                    // The page count box is recognised by its place in the dialog alone, so moving
                    // it there needs the same change here; otherwise the dialog keeps its own
                    // number of pages.
                    for (CTSpinBox *box : d->findChildren<CTSpinBox *>()) {
                        if (box->geometry().topLeft() == QPoint(110, 260))
                            box->setValue(pages);
                    }
                    d->slotOnOK();
                    return d->result();
                }));
    // Set here and after each open, because every document comes with an undo stack of its own.
    if (CTDocument *doc = document())
        doc->undoStack()->setUndoLevel(99, nullptr);
    return QStringLiteral("File > New: a %1 of %2 pages").arg(kindName(kind)).arg(pages);
}

// The answer serves every dialog opened while command runs, not just the first. Calls do not nest:
// what is put back at the end is the cancelling hook and not the one before, so an inner call
// would take the outer answer away.
void EditingSession::withDialogs(const std::function<void()> &command,
                                 const std::function<int(QDialog *)> &answer)
{
    MessageBox::setDialogHook(answer);
    command();
    MessageBox::setDialogHook([](QDialog *) { return int(QDialog::Rejected); });
}

// Also moves the view, so it must run before the event is built and the result holds only until
// the next scroll. At zoom 1 the point (400, 90) scrolls to (250, 0) and comes back as (150, 90).
// contentsToViewport() reads the real scroll position, so a view that stops short at its end still
// gives the right point.
QPoint EditingSession::toViewport(QPoint documentPoint)
{
    CTDocumentView *v = view();
    const double zoom = v->zoom();
    const QPoint contents(int(documentPoint.x() * zoom), int(documentPoint.y() * zoom));
    // Scrolled so that the point is well inside the viewport, as a user would.
    v->setContentsPos(std::max(0, contents.x() - 150), std::max(0, contents.y() - 150));
    return v->contentsToViewport(contents);
}

// Sends the event straight to the viewport and returns when it has been handled. By then the
// document may be closed, which is why click() and drag() test view() between events.
void EditingSession::mouse(int type, QPoint documentPoint, Qt::KeyboardModifiers modifiers)
{
    QWidget *viewport = view()->viewport();
    const QPoint at = toViewport(documentPoint);
    const auto eventType = QEvent::Type(type);
    // Follows Qt's convention: a move names no button as its cause but has the left one held, and
    // a release names the left one and has none held any more.
    const Qt::MouseButton button = eventType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons
            = eventType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(eventType, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, buttons,
                      modifiers);
    QCoreApplication::sendEvent(viewport, &event);
}

// Returns what was chosen as words, or an empty string if no menu was open when the timer fired.
// choose gets the open menu and gives the item to take, or null.
QString EditingSession::rightClickMenu(QPoint documentPoint,
                                       const std::function<QAction *(QMenu *)> &choose)
{
    QWidget *viewport = view()->viewport();
    const QPoint at = toViewport(documentPoint);
    // The menu runs a loop of its own and is answered from there; a menu that never opened
    // leaves the answer to no later one.
    struct Answer
    {
        bool pending = true;
        QString words;
    };
    // Shared, because the timer can fire after this function has returned when the press opened no
    // menu. It then finds pending false and leaves alone a menu some later action opens.
    auto answer = std::make_shared<Answer>();
    // Set before the press is sent: the press does not return while the menu's own loop runs, and
    // it is that loop which fires the timer.
    QTimer::singleShot(0, [answer, choose] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!answer->pending || !menu)
            return;
        QAction *item = choose(menu);
        // The menu is closed before the item is triggered, so that a dialog the command opens is
        // not met by a popup that still holds the input.
        menu->close();
        if (!item) {
            answer->words = QStringLiteral("(no such item in the menu)");
            return;
        }
        // An item of a submenu gets that menu's title in front, as in "Color > Current Guideline";
        // an item of the menu itself stands alone.
        const auto *owner = qobject_cast<QMenu *>(item->parent());
        answer->words
                = (owner && owner != menu ? owner->title() + QStringLiteral(" > ") : QString())
                + item->text();
        // A disabled item is reported and not triggered, as a click on it would do nothing.
        if (!item->isEnabled()) {
            answer->words += QStringLiteral(" (greyed)");
            return;
        }
        item->trigger();
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    answer->pending = false;
    return answer->words;
}

// The press alone may close the document, so the release is sent only if there is still a view to
// get it.
void EditingSession::click(QPoint documentPoint, Qt::KeyboardModifiers modifiers)
{
    mouse(QEvent::MouseButtonPress, documentPoint, modifiers);
    if (view())
        mouse(QEvent::MouseButtonRelease, documentPoint, modifiers);
}

// Goes by the middle, so a drag from (0, 0) to (100, 40) also passes (50, 20) and the tools see a
// movement before the end point. Each event scrolls the view anew, and the drag stops as soon as a
// handler has taken the view away.
void EditingSession::drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
{
    mouse(QEvent::MouseButtonPress, from, modifiers);
    if (!view())
        return;
    mouse(QEvent::MouseMove, (from + to) / 2, modifiers);
    if (!view())
        return;
    mouse(QEvent::MouseMove, to, modifiers);
    if (view())
        mouse(QEvent::MouseButtonRelease, to, modifiers);
}

// Keys go to the view itself and do not depend on which widget has the focus. The key press may
// end the view, so the release is sent only after another look.
void EditingSession::key(int code, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QCoreApplication::sendEvent(view(), &press);
    if (!view())
        return;
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QCoreApplication::sendEvent(view(), &release);
}

// Pages are numbered from 1. Without pages it returns null and reads nothing from the input.
CTPage *EditingSession::pageAt(ByteReader &in)
{
    CTDocument *doc = document();
    const int count = doc->pageCount();
    return count > 0 ? doc->page(uint(1 + in.below(count))) : nullptr;
}

// Takes one byte for each axis and needs a page that is not null. On a page 600 wide, byte 0 gives
// x = -20, 128 gives 321 - 20 = 301, and 255 gives 620, which is 20 past the right edge.
QPoint EditingSession::pointOn(CTPage *page, ByteReader &in)
{
    const QRect r = page->rect();
    // A little beyond the page too: the desktop around it takes blocks as well.
    const int x = int(qint64(in.byte()) * (r.width() + 40) / 255) - 20;
    const int y = int(qint64(in.byte()) * (r.height() + 40) / 255) - 20;
    return r.topLeft() + QPoint(x, y);
}

// The byte is read even when there is no block, so that what follows in the input keeps its
// meaning. A single byte reaches the first 256 blocks at most.
CTBlock *EditingSession::blockAt(ByteReader &in)
{
    const QList<CTBlock *> blocks = document()->userBlocks();
    const int n = in.byte();
    return blocks.isEmpty() ? nullptr : blocks.at(n % blocks.size());
}

// Looks through the pages' own lists and not userBlocks(), so it can also return a page's own text
// block, which has no index there. blockName() has a wording for that case.
CTTextBlock *EditingSession::textBlockAt(ByteReader &in)
{
    QList<CTTextBlock *> texts;
    for (int p = 1; p <= document()->pageCount(); ++p) {
        for (CTBlock *b : document()->page(uint(p))->blocks()) {
            if (b->isTextBlock())
                texts.append(static_cast<CTTextBlock *>(b));
        }
    }
    const int n = in.byte();
    return texts.isEmpty() ? nullptr : texts.at(n % texts.size());
}

// Null whenever the select tool is off. With it on, the view's agent is still checked by a cast,
// so callers need one null test for both cases.
CTSelect *EditingSession::selectTool() const
{
    return m_window->toolMode() == selectToolMode ? dynamic_cast<CTSelect *>(view()->getAgent())
                                                  : nullptr;
}

// Makes the block the whole selection, dropping what was selected before, and switches the select
// tool on if needed. False means the block is null or not selectable, or the tool did not come up;
// the commands that follow would then act on something else, so callers stop.
bool EditingSession::selectBlock(CTBlock *block)
{
    if (!block || !block->isSelectable())
        return false;
    if (m_window->toolMode() != selectToolMode)
        m_window->slotControlSel();
    CTSelect *select = selectTool();
    if (!select)
        return false;
    select->setSelection({block}, true);
    return true;
}

// Asks for all of it: a caret that stands in a block, its cursor object blinking, and the select
// tool off. Any one missing means a typed key need not land in text.
bool EditingSession::caretIsShown() const
{
    const CTWordProcessor *wp = CTWordProcessor::of(document());
    return wp && wp->caret().block && wp->carette() && wp->carette()->isBlinking()
            && m_window->toolMode() != selectToolMode;
}

// Whether the caret is shown is noted before the key is sent, since the key itself can change it.
EditingSession::Action EditingSession::typeCharacter(int code, QChar c, const QString &words)
{
    Action action(words, Kind::Text, c);
    action.caretShown = caretIsShown();
    key(code, Qt::NoModifier, QString(c));
    return action;
}

// Records where the caret and the selection stood before the key, for a check that compares with
// the state after it. The anchor is handed over only with a selection. Without a word processor
// the key is still sent and keyCheck is left unset, so nothing is compared.
EditingSession::Action EditingSession::checkedKey(int code, Qt::KeyboardModifiers modifiers,
                                                  const QString &text, const QString &words,
                                                  Kind kind, Action::KeyCheck check)
{
    Action action(words, kind);
    if (CTWordProcessor *wp = CTWordProcessor::of(document())) {
        const CTTextPosition anchor = wp->anchor();
        action.keyStart
                = DocumentChecker::keyStart(wp->caret(), wp->hasSelection() ? &anchor : nullptr);
        action.keyCheck = check;
    }
    key(code, modifiers, text);
    return action;
}

// The index among the user blocks, or for a text block that is not one of them the number of its
// page, with 0 when it has no page.
QString EditingSession::blockName(CTTextBlock *block) const
{
    const int index = document()->userBlocks().indexOf(block);
    if (index >= 0)
        return QStringLiteral("block %1").arg(index);
    return QStringLiteral("the text block of page %1")
            .arg(block->page() ? block->page()->documentIndex() : 0);
}

EditingSession::Action EditingSession::deletingKey(int code, const QString &text,
                                                   const QString &words, Kind kind,
                                                   DocumentChecker::Deletion deletion)
{
    // checkedKey has already sent the key here; the deletion is a note for the later check and has
    // no effect on the key.
    Action action = checkedKey(code, Qt::NoModifier, text, words, kind, Action::KeyCheck::Deletes);
    action.deletion = deletion;
    return action;
}

// Clicks 2 units inside the top left corner with the select tool off, then checks where the caret
// went. The text containers are compared and not the blocks, because the caret may land in another
// block of the same chain. False also covers a click that something lying on top took.
bool EditingSession::placeCaretIn(CTTextBlock *block)
{
    if (!block || !block->textContainer())
        return false;
    if (m_window->toolMode() == selectToolMode)
        m_window->slotControlSel();
    click(block->documentRect().topLeft() + QPoint(2, 2));
    const CTWordProcessor *wp = CTWordProcessor::of(document());
    return wp && wp->caret().block && wp->caret().block->textContainer() == block->textContainer();
}

// A table in several parts goes into the list twice and is drawn twice as often: with A in one
// part and B in three the list is A, B, B, and a byte of 4 picks entry 1, B. The byte is read even
// with no table. *head is written only when a table is returned.
CTTableManager *EditingSession::tableAt(ByteReader &in, CTTextBlock **head)
{
    QList<std::pair<CTTextBlock *, CTTableManager *>> tables;
    for (const auto &table : DocumentChecker::anchoredTables(*document())) {
        tables.append(table);
        if (table.second->partCount() > 1)
            tables.append(table);
    }
    const int n = in.byte();
    if (tables.isEmpty())
        return nullptr;
    const auto &[chainHead, manager] = tables.at(n % tables.size());
    *head = chainHead;
    return manager;
}

EditingSession::Action EditingSession::perform(ByteReader &in)
{
    // The hooks count every message they answer, so a changed count tells that the action made the
    // program say something.
    const int messages = m_messages;
    Action action = performOne(in);
    action.announced = m_messages != messages;
    return action;
}

EditingSession::Action EditingSession::performOne(ByteReader &in)
{
    // Twice the sixteen kinds of action, so that the inputs written for those read as before
    // where the first byte is below 16; three of the second sixteen are further kinds. The
    // bytes from 224 on pick later kinds: below them a byte picks what it always picked.
    const int first = in.byte();
    // Bytes 224 to 255 go to laterAction as 0 to 31. Below that the remainder by 32 decides: 61
    // gives 29, insertAndTypeAction, and 45 gives 13, pageAction.
    if (first >= 224)
        return laterAction(in, first - 224);
    const int kind = first % 32;
    switch (kind) {
    case 29:
        return insertAndTypeAction(in);
    case 30:
        return overlappingPasteAction(in);
    case 31:
        return treePageAction(in);
    default:
        break;
    }
    // 16 to 28 fold back onto 0 to 12, so these kinds have two numbers each. Typing has two cases
    // of its own besides, which makes it the most frequent kind.
    switch (kind % 16) {
    case 0:
        return caretAction(in);
    case 1:
    case 2:
        return typingAction(in);
    case 3:
        return editAction(in);
    case 4:
        return characterAction(in);
    case 5:
        return paragraphAction(in);
    case 6:
        return dropCapAction(in);
    case 7:
        return insertTableAction(in);
    case 8:
        return tableAction(in);
    case 9:
        return drawAction(in);
    case 10:
        return transformAction(in);
    case 11:
        return orderAction(in);
    case 12:
        return linkAction(in);
    case 13:
        return pageAction(in);
    case 14:
        return blockClipboardAction(in);
    default:
        // Kind 15 is shared: one more flag from the input decides between undo and save.
        return in.flag() ? undoAction(in) : saveAction(in);
    }
}

// Number 0 is a click; 1 to 10 pick a key from the table below, where 7 means keys[6], Ctrl+Home.
// Shift extends the selection in either case.
EditingSession::Action EditingSession::caretAction(ByteReader &in)
{
    const int which = in.below(11);
    const bool shift = in.flag();
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const QString withShift = shift ? QStringLiteral("Shift+") : QString();
    if (which == 0) {
        CTPage *page = pageAt(in);
        const QPoint p = pointOn(page, in);
        if (m_window->toolMode() == selectToolMode)
            m_window->slotControlSel(); // the select tool off: a click edits text
        // pointOn may lie up to 20 units off the page, so this can also click the desktop beside
        // it.
        click(p, mods);
        return {QStringLiteral("%1click at %2 of page %3")
                        .arg(withShift, pointText(p - page->rect().topLeft()))
                        .arg(page->documentIndex()),
                Kind::Look};
    }
    struct Key
    {
        int code;
        bool control;
        const char *name;
    };
    static const Key keys[] = {
            {Qt::Key_Home, false, "Home"},     {Qt::Key_End, false, "End"},
            {Qt::Key_Up, false, "Up"},         {Qt::Key_Down, false, "Down"},
            {Qt::Key_PageUp, false, "PageUp"}, {Qt::Key_PageDown, false, "PageDown"},
            {Qt::Key_Home, true, "Ctrl+Home"}, {Qt::Key_End, true, "Ctrl+End"},
            {Qt::Key_Left, false, "Left"},     {Qt::Key_Right, false, "Right"},
    };
    const Key &k = keys[which - 1];
    // With the select tool on, the arrows nudge the selected blocks instead of the caret.
    const bool nudges = m_window->toolMode() == selectToolMode;
    const Qt::KeyboardModifiers withControl
            = mods | (k.control ? Qt::ControlModifier : Qt::NoModifier);
    // Plain Home and End, shifted or not, are sent with a record of the caret, so that a check can
    // tell whether it stayed on its line. With Control they go to the ends of the text, and with
    // the select tool on there is no caret to follow.
    if (!nudges && !k.control && (k.code == Qt::Key_Home || k.code == Qt::Key_End))
        return checkedKey(k.code, withControl, QString(), withShift + QLatin1String(k.name),
                          Kind::Look, Action::KeyCheck::LineEnds);
    // nudges was read before the key was sent and gives the kind after it: moved blocks change the
    // layout, a moved caret changes only what is seen.
    key(k.code, withControl);
    if (nudges)
        return {withShift + QLatin1String(k.name) + QStringLiteral(" (select tool on)"),
                Kind::Layout};
    return {withShift + QLatin1String(k.name), Kind::Look};
}

// The ranges set how often each key comes: of 40 numbers, 26 are letters, two each are Space,
// Return and Delete, three are BackSpace, and the single number left over types a digit, which
// reads one more number.
EditingSession::Action EditingSession::typingAction(ByteReader &in)
{
    const int which = in.below(40);
    if (which < 26) {
        const QChar c(QLatin1Char(char('a' + which)));
        // Qt numbers the letter keys in a row from Key_A, so which gives both the key and the
        // character: 2 is Key_C and 'c'.
        return typeCharacter(Qt::Key_A + which, c, QStringLiteral("type '%1'").arg(c));
    }
    switch (which) {
    case 26:
    case 27:
        return typeCharacter(Qt::Key_Space, QLatin1Char(' '), QStringLiteral("type a space"));
    case 28:
    case 29:
        // Return and Tab are sent without typeCharacter, as they put in no single character that a
        // check could look for at the caret.
        key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        return {QStringLiteral("Return"), Kind::Text};
    case 30:
        key(Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
        return {QStringLiteral("Shift+Return"), Kind::Text};
    case 31:
        key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        return {QStringLiteral("Tab"), Kind::Text};
    case 32:
    case 33:
    case 34:
        return deletingKey(Qt::Key_Backspace, QStringLiteral("\b"), QStringLiteral("BackSpace"),
                           Kind::Text, DocumentChecker::Deletion::Backward);
    case 35:
    case 36:
        return deletingKey(Qt::Key_Delete, QString(QChar(0x7f)), QStringLiteral("Delete"),
                           Kind::Text, DocumentChecker::Deletion::Forward);
    case 37:
        return deletingKey(Qt::Key_F1, QString(), QStringLiteral("F1"), Kind::Structure,
                           DocumentChecker::Deletion::ToLineEnd);
    case 38:
        return deletingKey(Qt::Key_F2, QString(), QStringLiteral("F2"), Kind::Structure,
                           DocumentChecker::Deletion::ToLineStart);
    default: {
        const QChar c(QLatin1Char(char('0' + in.below(10))));
        return typeCharacter(Qt::Key_0 + (c.unicode() - '0'), c,
                             QStringLiteral("type '%1'").arg(c));
    }
    }
}

EditingSession::Action EditingSession::editAction(ByteReader &in)
{
    switch (in.below(5)) {
    case 0:
        m_window->slotEditSelectAll();
        return {QStringLiteral("Edit > Select All"), Kind::Look};
    case 1:
        m_window->slotEditCut();
        return {QStringLiteral("Edit > Cut"), Kind::Structure};
    case 2:
        m_window->slotEditCopy();
        return {QStringLiteral("Edit > Copy"), Kind::Look};
    case 3:
        m_window->slotEditPaste();
        return {QStringLiteral("Edit > Paste"), Kind::Structure};
    default: {
        static const char *const finds[] = {"a", "e", " ", "ab", "^p", "x", "^t", "b"};
        static const char *const replaces[] = {"", "e", "zz", " ", "^p", "q", "abc", "^t"};
        const QString find = QLatin1String(finds[in.below(8)]);
        const QString replace = QLatin1String(replaces[in.below(8)]);
        // Runs the whole dialog. Empty text is a possible replacement and deletes what is found.
        replaceAll(find, replace);
        return {QStringLiteral("Edit > Replace: Replace All \"%1\" by \"%2\"").arg(find, replace),
                Kind::Structure};
    }
    }
}

void EditingSession::replaceAll(const QString &find, const QString &replace)
{
    // The replacing is done by the button inside the dialog. The Rejected at the end only closes
    // it and undoes nothing.
    withDialogs([this] { m_window->slotEditReplace(); },
                answer<CTFindReplaceDlg>([find, replace](CTFindReplaceDlg *d) {
                    const QList<QComboBox *> finds
                            = d->findChildren<QComboBox *>(QStringLiteral("ComboFind"));
                    // Two lists have the name ComboFind, and the second is the Replace page's, as
                    // fillReplacePage also has it. A dialog with fewer is left as it is.
                    if (finds.size() > 1)
                        finds.at(1)->setEditText(find);
                    if (auto *r = d->findChild<QComboBox *>(QStringLiteral("ComboReplace")))
                        r->setEditText(replace);
                    for (QPushButton *button : d->findChildren<QPushButton *>()) {
                        if (button->text() == QStringLiteral("Replace All")) {
                            button->click();
                            break;
                        }
                    }
                    return int(QDialog::Rejected);
                }));
}

EditingSession::Action EditingSession::characterAction(ByteReader &in)
{
    switch (in.below(8)) {
    case 0:
        m_window->slotBold();
        return {QStringLiteral("Bold"), Kind::Format};
    case 1:
        m_window->slotItalic();
        return {QStringLiteral("Italic"), Kind::Format};
    case 2:
        m_window->slotUnderline();
        return {QStringLiteral("Underline"), Kind::Format};
    case 3:
        // The flag is read only in this case. The words name both commands, so they do not tell
        // which of the two was given.
        if (in.flag())
            m_window->slotSubscript();
        else
            m_window->slotSuperscript();
        return {QStringLiteral("Subscript or Superscript"), Kind::Format};
    case 4: {
        static const char *const families[]
                = {"Nimbus Roman", "Nimbus Sans", "DejaVu Sans", "Courier"};
        const QString family = QLatin1String(families[in.below(4)]);
        m_window->setFont(family);
        return {QStringLiteral("font \"%1\" on the text bar").arg(family), Kind::Format};
    }
    case 5: {
        static const int sizes[] = {6, 8, 11, 14, 24, 48, 72, 127};
        const int size = sizes[in.below(8)];
        m_window->setFontSize(QString::number(size));
        return {QStringLiteral("font size %1 on the text bar").arg(size), Kind::Format};
    }
    default: {
        // Numbers 6 and 7 both come here. Without a word processor the colour is drawn from the
        // input and then not used.
        const QColor colour(in.byte(), in.byte(), in.byte());
        if (CTWordProcessor *wp = CTWordProcessor::of(document()))
            wp->slotDocColorChanged(0, colour);
        return {QStringLiteral("text colour %1 from the palette").arg(colour.name()), Kind::Format};
    }
    }
}

EditingSession::Action EditingSession::paragraphAction(ByteReader &in)
{
    switch (in.below(6)) {
    case 0: {
        const int a = in.below(4);
        // Pointers to the window's slots, in the order of names below; a picks both, so the two
        // lists must be changed together.
        void (CTParvane::*aligns[])() = {&CTParvane::slotAlignLeft, &CTParvane::slotAlignRight,
                                         &CTParvane::slotAlignCenter, &CTParvane::slotAlignJustify};
        (m_window.get()->*aligns[a])();
        static const char *const names[] = {"left", "right", "centre", "justify"};
        return {QStringLiteral("align %1").arg(QLatin1String(names[a])), Kind::Format};
    }
    case 1:
    case 2: {
        // All the values are read before the dialog opens and copied into the answer. How many
        // bytes are used thus does not depend on whether the dialog appears.
        const int align = in.below(4);
        const int spaceKind = in.below(6);
        const int space = in.between(0, 60);
        const int firstKind = in.below(3);
        const int first = in.between(0, 80);
        const bool keep = in.flag();
        const int start = in.between(1, 5);
        withDialogs([this] { m_window->slotFormatParagraph(); },
                    answer<CTParagraphDlg>([=](CTParagraphDlg *d) {
                        choose(d->alignmentBox(), align);
                        // Each list is set before the number that belongs to it, because choosing
                        // an entry runs the dialog's handler, and what it does to the number
                        // should come before the typed value.
                        choose(d->lineSpaceBox(), spaceKind);
                        typeInto(d->lineSpaceValueBox(), space);
                        choose(d->firstLineBox(), firstKind);
                        typeInto(d->firstLineValueBox(), first);
                        // The box is ticked before the button for some lines is clicked, and the
                        // same number goes into both fields: 3 asks for three lines at the start
                        // and three at the end.
                        if (keep) {
                            d->keepLinesBox()->setChecked(true);
                            d->keepSomeLinesButton()->click();
                            typeInto(d->startBox(), start);
                            typeInto(d->endBox(), start);
                        }
                        d->slotOKButton();
                        // The OK slot may turn the values down, so the answer is the dialog's own
                        // result.
                        return d->result();
                    }));
        return {QStringLiteral("Format > Paragraph: alignment %1, line spacing %2 value %3, "
                               "first line %4 value %5%6")
                        .arg(align)
                        .arg(spaceKind)
                        .arg(space)
                        .arg(firstKind)
                        .arg(first)
                        .arg(keep ? QStringLiteral(", keep %1 lines").arg(start) : QString()),
                Kind::Format};
    }
    case 3: {
        const int top = in.between(0, 40);
        const int left = in.between(0, 90);
        const int right = in.between(0, 90);
        const int bottom = in.between(0, 40);
        withDialogs([this] { m_window->slotFormatMargins(); },
                    answer<CTMarginsDlg>([=](CTMarginsDlg *d) {
                        typeInto(d->topBox(), top);
                        typeInto(d->leftBox(), left);
                        typeInto(d->rightBox(), right);
                        typeInto(d->bottomBox(), bottom);
                        d->slotOKButton();
                        return d->result();
                    }));
        return {QStringLiteral("Format > Margins: top %1 left %2 right %3 bottom %4")
                        .arg(top)
                        .arg(left)
                        .arg(right)
                        .arg(bottom),
                Kind::Format};
    }
    default: {
        const int position = in.between(0, 400);
        const int alignment = in.below(4);
        const int leader = in.below(4);
        withDialogs([this] { m_window->slotFormatTabs(); }, answer<CTTabDlg>([=](CTTabDlg *d) {
                        d->positionField()->setText(QString::number(position));
                        choose(d->alignmentBox(), alignment);
                        if (QRadioButton *b = d->leaderButton(leader))
                            b->click();
                        // Leader 3 is the one with a character of its own to fill in, and a star
                        // is typed for it.
                        if (leader == 3)
                            d->fillField()->setText(QStringLiteral("*"));
                        // Set comes before OK, as a user would enter the stop and then leave the
                        // dialog.
                        d->slotSetButton();
                        d->slotOKButton();
                        return d->result();
                    }));
        return {QStringLiteral("Format > Tabs: a stop at %1, alignment %2, leader %3")
                        .arg(position)
                        .arg(alignment)
                        .arg(leader),
                Kind::Format};
    }
    }
}

EditingSession::Action EditingSession::dropCapAction(ByteReader &in)
{
    // Line counts go up to 99, far past what a page holds, to bring large caps to the layout as
    // well. The characters stay between 1 and 4.
    const int position = in.below(3);
    const int lines = in.between(1, 99);
    const int characters = in.between(1, 4);
    withDialogs([this] { m_window->slotFormatDropCaps(); },
                answer<CTDropCapsDlg>([=](CTDropCapsDlg *d) {
                    // The button is clicked before the numbers are typed, so its handler has run
                    // by the time they go in.
                    d->positionButton(position)->click();
                    typeInto(d->lineCountBox(), lines);
                    typeInto(d->characterCountBox(), characters);
                    d->slotOKButton();
                    return d->result();
                }));
    static const char *const names[] = {"None", "Dropped", "Inside"};
    return {QStringLiteral("Format > Drop Cap: %1, %2 lines, %3 characters")
                    .arg(QLatin1String(names[position]))
                    .arg(lines)
                    .arg(characters),
            Kind::Format};
}

EditingSession::Action EditingSession::insertTableAction(ByteReader &in)
{
    const int columns = in.between(1, 12);
    const int rows = in.between(1, 60);
    const bool fit = in.flag();
    // Thousands of cells reach no code a few hundred do not, and every check after would take
    // seconds over them: a busy machine took such a session for a hang.
    if (m_tableCells + rows * columns > maxTableCells)
        return {QStringLiteral("(no table of %1 columns, %2 rows: the session has its cells)")
                        .arg(columns)
                        .arg(rows),
                Kind::Look};
    // Counted when the command is given, whether or not a table comes of it, so the sum is an
    // upper bound on what was asked for. The largest table, 12 by 60, takes 720 cells of the
    // limit.
    m_tableCells += rows * columns;
    withDialogs([this] { m_window->slotInsertTable(); }, answer<CTInsertDlg>([=](CTInsertDlg *d) {
                    typeInto(d->columnsBox(), columns);
                    typeInto(d->rowsBox(), rows);
                    typeInto(d->columnWidthBox(), 0);
                    if (fit)
                        d->columnsBehaviourButton(1)->click();
                    // Accepted is returned without running an OK slot, unlike the answers to the
                    // Format dialogs above; the same holds for the other table dialogs.
                    return int(QDialog::Accepted);
                }));
    return {QStringLiteral("Table > Insert Table: %1 columns, %2 rows%3")
                    .arg(columns)
                    .arg(rows)
                    .arg(fit ? QStringLiteral(", fit to the window") : QString()),
            Kind::Structure};
}

EditingSession::Action EditingSession::tableAction(ByteReader &in)
{
    const int which = in.below(10);
    const int count = in.between(1, 4);
    // Null when no table is active. The commands below are sent even so, as a user could call
    // them, and only the selecting of cells needs the pointer.
    CTTable *table = CTTable::activeTable();
    switch (which) {
    case 0:
        withDialogs([this] { m_window->slotAddRow(); }, answer<CTCountDlg>([count](CTCountDlg *d) {
                        typeInto(d->countBox(), count);
                        return int(QDialog::Accepted);
                    }));
        return {QStringLiteral("Table > Add Row: %1").arg(count), Kind::Structure};
    case 1:
        withDialogs([this] { m_window->slotAddColumn(); },
                    answer<CTCountDlg>([count](CTCountDlg *d) {
                        typeInto(d->countBox(), count);
                        return int(QDialog::Accepted);
                    }));
        return {QStringLiteral("Table > Add Column: %1").arg(count), Kind::Structure};
    case 2:
        m_window->slotDeleteRow();
        return {QStringLiteral("Table > Delete Row"), Kind::Structure};
    case 3:
        m_window->slotDeleteColumn();
        return {QStringLiteral("Table > Delete Column"), Kind::Structure};
    case 4:
    case 5: {
        // The cells dragged over, from the caret's cell.
        const int rows = in.between(0, 3);
        const int columns = in.between(0, 3);
        if (table) {
            // now refers to the table's own selection, so top and left are copied out before
            // setArea() overwrites it.
            const CTCellRange &now = table->selection();
            const int top = now.topRow();
            const int left = now.leftColumn();
            table->selection().setArea(top, left, std::min(top + rows, table->rows() - 1),
                                       std::min(left + columns, table->columns() - 1));
            table->setSelected(table->selection(), true);
        }
        if (which == 4) {
            m_window->slotMerge();
            return {QStringLiteral("select %1 more rows and %2 more columns of cells, "
                                   "Table > Merge")
                            .arg(rows)
                            .arg(columns),
                    Kind::Structure};
        }
        const int splitRows = in.between(1, 4);
        const int splitColumns = in.between(1, 4);
        withDialogs([this] { m_window->slotSplit(); }, answer<CTSplitDlg>([=](CTSplitDlg *d) {
                        typeInto(d->rowsBox(), splitRows);
                        typeInto(d->columnsBox(), splitColumns);
                        return int(QDialog::Accepted);
                    }));
        return {QStringLiteral("select %1 more rows and %2 more columns of cells, Table > Split "
                               "into %3 x %4")
                        .arg(rows)
                        .arg(columns)
                        .arg(splitRows)
                        .arg(splitColumns),
                Kind::Structure};
    }
    case 6: {
        const int spacing = in.between(0, 12);
        withDialogs([this] { m_window->slotProperties(); },
                    answer<CTPropertiesDlg>([spacing](CTPropertiesDlg *d) {
                        // A spacing of 0 unticks the box and is typed as well; any other number
                        // ticks it first.
                        d->allowSpacingBox()->setChecked(spacing > 0);
                        typeInto(d->spacingBox(), spacing);
                        return int(QDialog::Accepted);
                    }));
        return {QStringLiteral("Table > Properties: spacing %1").arg(spacing), Kind::Structure};
    }
    case 7:
        m_window->slotDeleteTable();
        return {QStringLiteral("Table > Delete Table"), Kind::Structure};
    case 8:
        withDialogs([this] { m_window->slotInsertRow(); },
                    answer<CTCountDlg>([count](CTCountDlg *d) {
                        typeInto(d->countBox(), count);
                        return int(QDialog::Accepted);
                    }));
        return {QStringLiteral("Table > Insert Row: %1").arg(count), Kind::Structure};
    default:
        withDialogs([this] { m_window->slotInsertColumn(); },
                    answer<CTCountDlg>([count](CTCountDlg *d) {
                        typeInto(d->countBox(), count);
                        return int(QDialog::Accepted);
                    }));
        return {QStringLiteral("Table > Insert Column: %1").arg(count), Kind::Structure};
    }
}

// Choosing the draw command sets what the next drag on the page will make, so the command must
// come before drag(). The two points are independent and may lie in any direction from each other,
// or coincide.
EditingSession::Action EditingSession::drawAction(ByteReader &in)
{
    const bool object = in.flag();
    const int pick = in.below(int(autoShapes.size()) + 4);
    // Of the 24 numbers, 0 to 3 are kinds as they stand and the rest index the table: 4 is
    // autoShapes[0], 1000, and 23 is autoShapes[19], 2305.
    const int kind = pick < 4 ? pick : autoShapes[size_t(pick - 4)];
    CTPage *page = pageAt(in);
    const QPoint from = pointOn(page, in);
    const QPoint to = pointOn(page, in);
    if (object)
        m_window->slotDrawImageBlock(kind);
    else
        m_window->slotDrawTextBlock(kind);
    drag(from, to);
    return {QStringLiteral("draw %1 block of kind %2 on page %3 from %4 to %5")
                    .arg(object ? QStringLiteral("an object") : QStringLiteral("a text"))
                    .arg(kind)
                    .arg(page->documentIndex())
                    .arg(pointText(from - page->rect().topLeft()),
                         pointText(to - page->rect().topLeft())),
            Kind::Structure};
}

EditingSession::Action EditingSession::transformAction(ByteReader &in)
{
    CTBlock *block = blockAt(in);
    const int which = in.below(7);
    // The byte is read as signed, so 200 becomes -56 and a drag can go either way, from -128 to
    // 127 units.
    const int dx = int(qint8(in.byte()));
    const int dy = int(qint8(in.byte()));
    const int handle = in.below(8);
    if (!selectBlock(block))
        return {QStringLiteral("(no block to select)"), Kind::Look};
    CTSelect *select = selectTool();
    const QString name = QStringLiteral("select block %1 with the select tool, ")
                                 .arg(document()->userBlocks().indexOf(block));
    if (!select || !select->tracker())
        return {name + QStringLiteral("(no frame)"), Kind::Look};
    // slotChangeSelect() switches between the two modes, so it is called only when the tool is in
    // the wrong one. Moving and resizing need MoveResize, rotating and skewing need RotateSkew,
    // and the flips take either.
    if (which <= 2 && select->mode() != CTSelect::MoveResize)
        select->slotChangeSelect();
    if (which >= 3 && which <= 4 && select->mode() != CTSelect::RotateSkew)
        select->slotChangeSelect();
    // Asked again because changing the mode can leave the tool with another frame, or with none.
    if (!select->tracker())
        return {name + QStringLiteral("(no frame)"), Kind::Look};
    const CTPrlgramm frame = select->tracker()->frame();
    // 8 pixels on the screen turned into document units: at zoom 2 this is 4. The handle points
    // worked out from it then lie where the view shows the handles.
    const double margin = 8.0 / view()->zoom();
    const QPolygon handles = frame.handlePoints(margin);
    switch (which) {
    case 0: {
        // The middle is taken in the frame's own coordinates and mapped to the page, so the drag
        // starts inside the block even when it is rotated.
        const QPoint inside
                = frame.mapToPage(QPoint(int(frame.width() / 2), int(frame.height() / 2)));
        drag(inside, inside + QPoint(dx, dy));
        return {name + QStringLiteral("drag it by (%1, %2)").arg(dx).arg(dy), Kind::Layout};
    }
    case 1:
    case 2: {
        if (handle >= handles.size())
            return {name + QStringLiteral("(no handle)"), Kind::Look};
        // Three times as far: past the opposite handle as often as not.
        const QPoint at = handles.at(handle);
        drag(at, at + QPoint(dx, dy) * (which == 2 ? 3 : 1));
        return {name
                        + QStringLiteral("drag its handle %1 by (%2, %3)")
                                  .arg(handle)
                                  .arg(dx * (which == 2 ? 3 : 1))
                                  .arg(dy * (which == 2 ? 3 : 1)),
                Kind::Layout};
    }
    case 3: {
        // Uses the signed byte again, so the angle runs from -128 to 127 degrees.
        const int degrees = dx;
        select->slotSetRotate(degrees);
        return {name + QStringLiteral("rotate to %1 degrees on the select bar").arg(degrees),
                Kind::Layout};
    }
    case 4: {
        // In the rotate and skew mode the edge handles skew.
        if (handle >= handles.size())
            return {name + QStringLiteral("(no handle)"), Kind::Look};
        const QPoint at = handles.at(handle);
        drag(at, at + QPoint(dx, dy));
        return {name
                        + QStringLiteral("rotate or skew by handle %1 by (%2, %3)")
                                  .arg(handle)
                                  .arg(dx)
                                  .arg(dy),
                Kind::Layout};
    }
    case 5:
        select->slotFlipHor();
        return {name + QStringLiteral("flip horizontally"), Kind::Layout};
    default:
        select->slotFlipVer();
        return {name + QStringLiteral("flip vertically"), Kind::Layout};
    }
}

EditingSession::Action EditingSession::orderAction(ByteReader &in)
{
    CTBlock *block = blockAt(in);
    const int which = in.below(5);
    if (which == 4) {
        if (!selectBlock(block))
            return {QStringLiteral("(no block to delete)"), Kind::Look};
        // Taken before the delete, since afterwards the block may be gone and its place in the
        // list with it.
        const int index = document()->userBlocks().indexOf(block);
        m_window->slotEditDelete();
        return {QStringLiteral("select block %1, Edit > Delete").arg(index), Kind::Structure};
    }
    if (!selectBlock(block))
        return {QStringLiteral("(no block to order)"), Kind::Look};
    const int index = document()->userBlocks().indexOf(block);
    // The slots and the names below share the index which, here 0 to 3; 4 has returned above as
    // the delete.
    void (CTParvane::*orders[])() = {&CTParvane::slotLayoutBehind, &CTParvane::slotLayoutFront,
                                     &CTParvane::slotLayoutBackward, &CTParvane::slotLayoutForward};
    static const char *const names[]
            = {"Send Behind", "Bring Front", "Send Backward", "Bring Forward"};
    (m_window.get()->*orders[which])();
    return {QStringLiteral("select block %1, %2").arg(index).arg(QLatin1String(names[which])),
            Kind::Layout};
}

EditingSession::Action EditingSession::linkAction(ByteReader &in)
{
    // Both blocks are drawn before anything is tested. They can be one and the same, and can
    // belong to one chain already, so odd links are tried too.
    CTTextBlock *source = textBlockAt(in);
    CTTextBlock *target = textBlockAt(in);
    const int which = in.below(3);
    if (!source || !target)
        return {QStringLiteral("(no text block to link)"), Kind::Look};
    const QList<CTBlock *> blocks = document()->userBlocks();
    // -1 for a text block that is not among the user blocks, such as a page's own; the words then
    // say block -1.
    const int s = blocks.indexOf(source);
    const int t = blocks.indexOf(target);
    if (which == 2) {
        if (!source->prevLinked(false) && !source->nextLinked(false))
            return {QStringLiteral("(block %1 is not linked)").arg(s), Kind::Look};
        source->slotUnlink();
        return {QStringLiteral("Unlink ... on block %1").arg(s), Kind::Layout};
    }
    // The link command waits for a click on the other block, and that click must be one of the
    // text tool, so the select tool is switched off first.
    if (m_window->toolMode() == selectToolMode)
        m_window->slotControlSel();
    if (which == 0)
        source->slotLinkAfter();
    else
        source->slotLinkBefore();
    const QRect r = target->documentRect();
    click(r.center());
    Action action(QStringLiteral("Link... > ...%1 on block %2, click block %3")
                          .arg(which == 0 ? QStringLiteral("after") : QStringLiteral("before"))
                          .arg(s)
                          .arg(t),
                  Kind::Layout);
    // Set for every link tried, whether or not the target took it, so a check must still look at
    // what the chain became.
    action.linked = true;
    return action;
}

EditingSession::Action EditingSession::pageAction(ByteReader &in)
{
    CTDocument *doc = document();
    // Inserting is drawn two times out of three, so that a session gains pages more often than it
    // loses them.
    const bool insert = in.below(3) != 0;
    const int after = in.between(0, doc->pageCount());
    const int count = in.between(1, 3);
    if (insert) {
        insertPages(false, after, count);
        return {QStringLiteral("Insert > Page: %1 after page %2").arg(count).arg(after),
                Kind::Layout};
    }
    // after can be 0, which means before the first page when inserting; there is no page 0 to
    // delete, so it is raised to 1.
    CTPage *page = doc->page(uint(std::max(after, 1)));
    // A document with one page is left alone, and without a layout tree there is nothing to give
    // the command to.
    if (!page || !CTDocLayout::getDocLayout() || doc->pageCount() < 2)
        return {QStringLiteral("(no page to delete)"), Kind::Look};
    // Read before the removal, which may delete the page.
    const int number = page->documentIndex();
    removePages(page, count);
    return {QStringLiteral("in the layout tree, Delete on page %1: %2 pages")
                    .arg(number)
                    .arg(count),
            Kind::Structure};
}

// The tree's delete works on what is selected in it, so the page is selected first. The dialog
// asks how many pages to remove; without a tree nothing happens.
void EditingSession::removePages(CTPage *page, int count)
{
    CTDocLayout *tree = CTDocLayout::getDocLayout();
    if (!tree)
        return;
    tree->selectBlock(page);
    withDialogs([tree] { tree->slotDelete(); }, answer<CTInsertPagesDlg>([=](CTInsertPagesDlg *d) {
                    d->countField()->setText(QString::number(count));
                    d->done(QDialog::Accepted);
                    return d->result();
                }));
}

EditingSession::Action EditingSession::blockClipboardAction(ByteReader &in)
{
    CTBlock *block = blockAt(in);
    const int which = in.below(3);
    CTPage *page = pageAt(in);
    if (which == 2) {
        // A paste with a page chosen in the tree is tried apart from one in the view. Without a
        // tree the paste goes ahead with whatever is selected.
        CTDocLayout *tree = CTDocLayout::getDocLayout();
        if (tree && page)
            tree->selectBlock(page);
        m_window->slotEditPaste();
        return {QStringLiteral("in the layout tree, select page %1, Edit > Paste")
                        .arg(page ? page->documentIndex() : 0),
                Kind::Structure};
    }
    if (!selectBlock(block))
        return {QStringLiteral("(no block to copy)"), Kind::Look};
    // The index is noted while the block is surely still there; the cut below takes it out of the
    // list.
    const int index = document()->userBlocks().indexOf(block);
    if (which == 0) {
        m_window->slotEditCopy();
        return {QStringLiteral("select block %1, Edit > Copy").arg(index), Kind::Look};
    }
    m_window->slotEditCut();
    return {QStringLiteral("select block %1, Edit > Cut").arg(index), Kind::Structure};
}

EditingSession::Action EditingSession::undoAction(ByteReader &in)
{
    CTUndoStack *stack = document()->undoStack();
    const bool redo = in.flag();
    const int steps = in.between(1, 4);
    // With 10 frames of which 7 are done, 7 can be undone and 3 redone, so a redo of 4 steps
    // becomes one of 3. When nothing is left the action is a mere look.
    const int available = redo ? stack->frameCount() - stack->doneCount() : stack->doneCount();
    const int n = std::min(steps, available);
    if (n <= 0)
        return {redo ? QStringLiteral("(nothing to redo)") : QStringLiteral("(nothing to undo)"),
                Kind::Look};
    // One step from the Edit menu, several from the list beside the button.
    if (redo)
        stack->redo(n - 1);
    else
        stack->undo(n - 1);
    return {QStringLiteral("%1 %2 steps")
                    .arg(redo ? QStringLiteral("Redo") : QStringLiteral("Undo"))
                    .arg(n),
            Kind::Replay};
}

EditingSession::Action EditingSession::saveAction(ByteReader &in)
{
    const bool reopen = in.flag();
    if (!reopen) {
        save();
        return {QStringLiteral("File > Save As"), Kind::Saved};
    }
    saveAndReopen();
    return {QStringLiteral("File > Save As, File > Open of that file"), Kind::Saved};
}

// Writes to the same file each time. The first fault found in a saved file is kept and later ones
// do not replace it, so m_fileFault tells what went wrong first. A save that fails returns false
// without reading the file.
bool EditingSession::save()
{
    if (!m_window->saveDocument(m_file))
        return false;
    QFile file(m_file);
    if (m_fileFault.isEmpty() && file.open(QIODevice::ReadOnly))
        m_fileFault = DocumentChecker::wellFormedFault(file.readAll());
    return true;
}

bool EditingSession::saveAndReopen()
{
    if (!save())
        return false;
    const bool opened = m_window->openDocument(m_file);
    // The opened document has a fresh stack, which needs its limit set again. This runs even if
    // the open failed, as the earlier document may still be there.
    if (CTDocument *doc = document())
        doc->undoStack()->setUndoLevel(99, nullptr);
    return opened;
}

void EditingSession::paintPage(CTPage *page)
{
    // At a quarter of the size: every block and line is still drawn, for a sixteenth of the
    // pixels.
    static QImage image(240, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A document point p lands at a quarter of p minus the page's corner plus 50, so the page
    // begins 12.5 pixels in. The image covers 960 by 1280 units with that margin, and what lies
    // beyond is clipped.
    painter.scale(0.25, 0.25);
    painter.translate(-page->rect().topLeft() + QPoint(50, 50));
    page->paint(page->rect().adjusted(-50, -50, 50, 50), &painter);
}

QList<CTPage *> EditingSession::paintAllPages()
{
    // With updates off repaint() would draw nothing, so they are on for this one call. The pages
    // are then painted one by one too, including those the window does not show.
    m_window->setUpdatesEnabled(true);
    m_window->repaint();
    m_window->setUpdatesEnabled(false);
    CTDocument *doc = document();
    QList<CTPage *> pages;
    for (int n = 1; n <= doc->pageCount(); ++n) {
        if (CTPage *page = doc->page(uint(n))) {
            paintPage(page);
            pages.append(page);
        }
    }
    return pages;
}

namespace {

// What the layout put on a page, which the saved lines do not tell: per text block its state,
// its share of the text and where each of its lines goes, and the text of its chain.
void addLayout(const QList<CTBlock *> &blocks, QHash<const void *, size_t> &textHashes,
               QByteArray *signature)
{
    QList<CTTextBlock *> texts;
    collectTextBlocks(blocks, &texts);
    for (CTTextBlock *b : texts) {
        // The numbers are stored as raw bytes and compared only with others made in the same
        // process, so neither byte order nor the seed of the hash matters.
        QList<int> numbers = {b->wrapState(), b->flowState().charCount, b->textHeight()};
        for (const CTTextLine &line : std::as_const(b->lines()))
            numbers << line.start << line.width << line.x << line.y;
        if (const CTTextContainer *container = b->textContainer()) {
            // A chain's text is hashed once and kept for its other blocks, on this page or later
            // ones, since textHashes lives through the whole pass over the document.
            auto it = textHashes.find(container);
            if (it == textHashes.end())
                it = textHashes.insert(container, qHash(container->plainText()));
            numbers << int(it.value());
        }
        signature->append(reinterpret_cast<const char *>(numbers.constData()),
                          numbers.size() * qsizetype(sizeof(int)));
    }
}

} // namespace

QList<CTPage *> EditingSession::paintChangedPages(const QByteArray &savedBytes)
{
    CTDocument *doc = document();
    // Each page's saved lines: from its start tag to the next page's.
    QList<QByteArray> saved;
    // A line starting with the page tag opens a new entry, and lines before the first such tag are
    // dropped. This counts on the pages being saved in document order and on each tag starting its
    // line; what follows the last page is added to that page.
    for (const QByteArray &line : savedBytes.split('\n')) {
        if (line.trimmed().startsWith("<Page "))
            saved.append(QByteArray());
        if (!saved.isEmpty())
            saved.last() += line;
    }
    QHash<const void *, size_t> textHashes;
    QHash<CTPage *, QByteArray> painted;
    QList<CTPage *> changed;
    for (int n = 1; n <= doc->pageCount(); ++n) {
        CTPage *page = doc->page(uint(n));
        if (!page)
            continue;
        // value() gives an empty array when fewer pages were saved than the document has; the
        // layout added next still tells such a page's changes.
        QByteArray signature = saved.value(n - 1);
        addLayout(page->blocks(), textHashes, &signature);
        // A page not seen before has an empty entry to compare with, so it is painted the first
        // time unless its signature is empty as well.
        if (m_painted.value(page) != signature) {
            paintPage(page);
            changed.append(page);
        }
        painted.insert(page, signature);
    }
    // The whole table is replaced, not updated, so removed pages drop out and cannot stand in for
    // a new page at the same address.
    m_painted = painted;
    return changed;
}

void EditingSession::insertPages(bool sections, int after, int count)
{
    // Sections and pages are inserted through the same dialog class, so one answer serves both.
    // done() closes the dialog with its result set, and the numbers are left for the command to
    // read from the fields.
    withDialogs(
            [this, sections] {
                if (sections)
                    m_window->slotInsertSection();
                else
                    m_window->slotInsertPage();
            },
            answer<CTInsertPagesDlg>([=](CTInsertPagesDlg *d) {
                d->afterField()->setText(QString::number(after));
                d->countField()->setText(QString::number(count));
                d->done(QDialog::Accepted);
                return d->result();
            }));
}

EditingSession::Action EditingSession::insertAndTypeAction(ByteReader &in)
{
    CTDocument *doc = document();
    const bool sections = in.flag();
    // 0 inserts before the first section or page, and the upper end appends after the last.
    const int after = in.between(0, sections ? doc->sectionCount() : doc->pageCount());
    const int count = in.between(1, 2);
    const QChar c(QLatin1Char(char('a' + in.below(26))));
    insertPages(sections, after, count);
    // A key the user presses comes after what the insertion left for the event loop.
    settle();
    // What the key did is told apart from the pages the insertion added.
    const QByteArray beforeKey = DocumentChecker::savedBytes(*document());
    Action action = typeCharacter(
            Qt::Key_A + (c.unicode() - 'a'), c,
            QStringLiteral("Insert > %1: %2 after %3, type '%4'")
                    .arg(sections ? QStringLiteral("Section") : QStringLiteral("Page"))
                    .arg(count)
                    .arg(after)
                    .arg(c));
    action.bytesBeforeKey = beforeKey;
    return action;
}

namespace {

// The blocks of the list that are not in the earlier one, in its order.
QList<CTBlock *> added(const QList<CTBlock *> &now, const QList<CTBlock *> &before)
{
    QList<CTBlock *> blocks;
    for (CTBlock *b : now) {
        if (!before.contains(b))
            blocks.append(b);
    }
    return blocks;
}

} // namespace

EditingSession::Action EditingSession::overlappingPasteAction(ByteReader &in)
{
    CTBlock *first = blockAt(in);
    const int more = in.between(1, 3);
    CTPage *page = first ? first->page() : nullptr;
    // The first block must lie directly in its page's list, because the loop below walks that list
    // to collect the others in order.
    if (!page || !first->isSelectable() || !page->blocks().contains(first))
        return {QStringLiteral("(no blocks to copy)"), Kind::Look};
    // The blocks over or under the first, in stacking order.
    QList<CTBlock *> chosen;
    // The leading fixedBlockCount() blocks are skipped, so what belongs to the page itself is not
    // copied. The first block is taken whatever the count, and the others only while the list is
    // short enough and they overlap it.
    for (CTBlock *b : page->blocks().mid(page->fixedBlockCount())) {
        if (b == first
            || (chosen.size() <= more && b->isSelectable()
                && b->documentRect().intersects(first->documentRect())))
            chosen.append(b);
    }
    if (m_window->toolMode() != selectToolMode)
        m_window->slotControlSel();
    CTSelect *select = selectTool();
    if (!select)
        return {QStringLiteral("(no select tool)"), Kind::Look};
    select->setSelection(chosen, true);
    // Serves twice: it gives the indexes for the words, and it is the list from before the paste
    // that added() compares with.
    const QList<CTBlock *> blocks = document()->userBlocks();
    QStringList indexes;
    for (CTBlock *b : chosen)
        indexes << QString::number(blocks.indexOf(b));
    Action action(QStringLiteral("select blocks %1 with the select tool, Edit > Copy, Edit > Paste")
                          .arg(indexes.join(QStringLiteral(", "))),
                  Kind::Structure);
    // Taken before the copy, so a check can set the pasted blocks against the originals as they
    // were. The pasted ones are found by comparison, as the paste does not name them.
    action.copied = DocumentChecker::printsOf(chosen);
    m_window->slotEditCopy();
    m_window->slotEditPaste();
    if (document())
        action.pasted = DocumentChecker::printsOf(added(document()->userBlocks(), blocks));
    action.words += QStringLiteral(" (%1 blocks pasted)").arg(action.pasted.size());
    return action;
}

EditingSession::Action EditingSession::treePageAction(ByteReader &in)
{
    CTDocument *doc = document();
    CTPage *page = pageAt(in);
    const bool remove = in.flag();
    const int count = in.between(1, 2);
    CTDocLayout *tree = CTDocLayout::getDocLayout();
    // The page's item: under the document's item, the section's, the page's.
    QTreeWidgetItem *item = nullptr;
    QTreeWidgetItem *docItem = tree ? tree->topLevelItem(0) : nullptr;
    // The tree mirrors the document: child s of the top item is section s and its child p is page
    // p of that section. If the tree is behind the document no item is found, and the action ends.
    for (qsizetype s = 0; docItem && page && s < doc->sections().size(); ++s) {
        const qsizetype p = doc->sections().at(s)->pages().indexOf(page);
        if (p >= 0 && docItem->child(int(s)))
            item = docItem->child(int(s))->child(int(p));
    }
    if (!item)
        return {QStringLiteral("(no page item in the layout tree)"), Kind::Look};
    const int number = page->documentIndex();
    // Chosen as a click does: the selection handling scrolls the view to the page.
    tree->scrollToItem(item);
    tree->setCurrentItem(item);
    // setCurrentItem() does not send itemClicked(), so it is emitted for the handler that answers
    // a real click.
    emit tree->itemClicked(item, 0);
    const QString spread = doc->docType() == 2
            ? QStringLiteral(" (the %1 page of its spread)")
                      .arg(number % 2 == 0 ? QStringLiteral("left") : QStringLiteral("right"))
            : QString();
    const QList<CTBlock *> blocks = doc->userBlocks();
    // The pages are kept as bare addresses. After the command some may be deleted, so they are
    // compared with the remaining ones and never used.
    QList<CTPage *> pages;
    for (int n = 1; n <= doc->pageCount(); ++n)
        pages.append(doc->page(uint(n)));
    Action action(QString(), Kind::Structure);
    action.chosenPage = number;
    if (remove) {
        withDialogs([tree] { tree->slotDelete(); },
                    answer<CTInsertPagesDlg>([=](CTInsertPagesDlg *d) {
                        d->countField()->setText(QString::number(count));
                        d->done(QDialog::Accepted);
                        return d->result();
                    }));
        action.words = QStringLiteral("in the layout tree, click page %1%2, Delete: %3 pages")
                               .arg(number)
                               .arg(spread)
                               .arg(count);
    } else {
        m_window->slotEditPaste();
        action.words = QStringLiteral("in the layout tree, click page %1%2, Edit > Paste")
                               .arg(number)
                               .arg(spread);
    }
    if (CTDocument *now = document()) {
        QList<CTPage *> left;
        for (int n = 1; n <= now->pageCount(); ++n)
            left.append(now->page(uint(n)));
        // Counts the earlier pages that are no longer in the document, and notes whether the
        // chosen one is among them. A document closed meanwhile skips this, and the counts stay as
        // they were.
        for (CTPage *p : std::as_const(pages)) {
            if (!left.contains(p)) {
                ++action.pagesRemoved;
                action.chosenRemoved = action.chosenRemoved || p == page;
            }
        }
        // One page number for each new block, in the order of the list, with 0 for a block that
        // has no page.
        for (CTBlock *b : added(now->userBlocks(), blocks))
            action.newBlockPages.append(b->page() ? b->page()->documentIndex() : 0);
    }
    return action;
}

// File > Open of a copy of a file of the document reader's corpus; where it opens, the session
// goes on editing it.
EditingSession::Action EditingSession::openCorpusDocumentAction(ByteReader &in)
{
    QDir corpus(QStringLiteral(PARVANE_DOCUMENT_CORPUS));
    // Sorted by name, so a number picks the same file in each run. Adding or removing a file
    // shifts what stored inputs open.
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    if (names.isEmpty())
        return {QStringLiteral("(no document corpus)"), Kind::Look};
    const QString name = names.at(in.below(int(names.size())));
    const QString copy = m_root.filePath(QStringLiteral("corpus.pvd"));
    // QFile::copy() does not overwrite, so the copy of an earlier action has to go first. The
    // session edits the copy, and the corpus stays as it is.
    QFile::remove(copy);
    if (!QFile::copy(corpus.filePath(name), copy))
        return {QStringLiteral("(the corpus file %1 could not be copied)").arg(name), Kind::Look};
    const QString words = QStringLiteral("File > Open of %1 of the document corpus").arg(name);
    if (!m_window->openDocument(copy))
        return {words + QStringLiteral(" (not opened)"), Kind::Look};
    if (CTDocument *doc = document())
        doc->undoStack()->setUndoLevel(99, nullptr);
    return {words, Kind::Opened};
}

// File > Save As, the file's line ends changed as tools that settle them do, File > Open of it:
// the document opens as it was saved.
EditingSession::Action EditingSession::settledLineEndsAction(ByteReader &in)
{
    const int how = in.below(4);
    static const char *const tools[]
            = {"carriage returns before line feeds taken out", "every line feed made CR LF",
               "paragraph ends written raw, then line ends settled",
               "paragraph ends written raw, CR LF, settled again"};
    const QString words = QStringLiteral("File > Save As, %1, File > Open of that file")
                                  .arg(QLatin1String(tools[how]));
    if (!save())
        return {words + QStringLiteral(" (not saved)"), Kind::Saved};
    QFile file(m_file);
    if (!file.open(QIODevice::ReadWrite))
        return {words + QStringLiteral(" (not read)"), Kind::Saved};
    // Take "a&#13;" and a line feed. Way 2 makes it a CR LF and then a LF, so the CR is lost; way
    // 3 makes CR LF, then CR CR LF, then CR LF, so the CR is kept. Ways 0 and 1 leave the
    // reference alone and change only the line ends.
    QByteArray bytes = file.readAll();
    // Files written before paragraph ends were references held them raw.
    if (how >= 2)
        bytes.replace("&#13;", "\r");
    if (how == 1 || how == 3)
        bytes.replace("\n", "\r\n");
    if (how != 1)
        bytes.replace("\r\n", "\n");
    // The file is cut to nothing and the position set back, as it stands at the end after
    // readAll() and writing from there would leave a gap of zero bytes at the start.
    file.resize(0);
    file.seek(0);
    file.write(bytes);
    // Closed before the open below, so that the written bytes are in the file when the program
    // reads it.
    file.close();
    m_window->openDocument(m_file);
    if (CTDocument *doc = document())
        doc->undoStack()->setUndoLevel(99, nullptr);
    return {words, Kind::Saved};
}

// The kinds added last, picked by the byte after the two that lead to them.
EditingSession::Action EditingSession::newestAction(ByteReader &in)
{
    // Eight kinds from one byte, with all the values above 7 folding back. Taking one of these
    // numbers for something else changes what stored inputs do.
    switch (in.byte() % 8) {
    case 0:
        return findDirectionsAction(in);
    case 1:
        return openCorpusDocumentAction(in);
    case 2:
        return settledLineEndsAction(in);
    case 3:
        return mergeSplitAction(in);
    case 4:
        return rowBehaviourAction(in);
    case 5:
        return objectAction(in);
    case 6:
        return objectMenuAction(in);
    default:
        return objectBarAction(in);
    }
}

EditingSession::Action EditingSession::laterAction(ByteReader &in, int kind)
{
    // The byte before last followed by one of the last two picks a kind of its own; any other
    // sequence picks what it always picked.
    if (kind == 30 && in.peek() >= 254)
        return in.byte() == 254 ? replaceCodesAction(in) : newestAction(in);
    if (kind == 29 && in.peek() == 254) {
        // Only peeked at until now; it is taken out so that the action starts with the byte after
        // it. The bytes 253 254 come here, 254 254 lead to replaceCodesAction and 254 255 to
        // newestAction, while 254 10 falls through to kind 30 % 5 = 0 with the 10 still to be
        // read.
        in.byte();
        return userInputAction(in);
    }
    switch (kind % 5) {
    case 0:
        return textAboveTableAction(in);
    case 1:
        return cellHeightsAction(in);
    case 2:
        return tableTextPasteAction(in);
    case 3:
        return keyAtTextEndAction(in);
    default:
        return leadingTabDropCapAction(in);
    }
}

namespace {

// Where the table's paragraph starts in its chain's text.
int anchorOffset(const CTTextBlock *head, const CTTableManager *table)
{
    // Adds up the text of the paragraphs before the table's own. The result is 0 both when the
    // table comes first and when it is not in this chain, so callers treat 0 as nothing to select.
    int offset = 0;
    for (const Paragraph *p : head->textContainer()->paragraphs()) {
        if (p->tableManager() == table)
            return offset;
        offset += int(p->text().size());
    }
    return 0;
}

// Answers Format > Drop Cap's dialog.
std::function<int(QDialog *)> dropCapAnswer(int position, int lines)
{
    // Unlike dropCapAction it leaves the number of characters as the dialog shows it. Position and
    // lines are copied into the answer, which may be called after this function has returned.
    return answer<CTDropCapsDlg>([=](CTDropCapsDlg *d) {
        d->positionButton(position)->click();
        typeInto(d->lineCountBox(), lines);
        d->slotOKButton();
        return d->result();
    });
}

const char *const dropCapNames[] = {"None", "Dropped", "Inside"};

} // namespace

// The text before a table, formatted so that the table moves down or up through its chain's
// blocks: parts are made or dropped as it goes.
EditingSession::Action EditingSession::textAboveTableAction(ByteReader &in)
{
    CTTextBlock *head = nullptr;
    CTTableManager *table = tableAt(in, &head);
    const int which = in.below(10);
    const int lines = in.between(1, 12);
    // The table is tested first, as head is set only along with it.
    if (!table || !placeCaretIn(head))
        return {QStringLiteral("(no table in text)"), Kind::Look};
    CTWordProcessor *wp = CTWordProcessor::of(document());
    // Brings the caret to the start of the chain, where the offset that anchorOffset returns
    // begins. With a count of 0 nothing is selected, and the formatting then applies at the caret.
    key(Qt::Key_Home, Qt::ControlModifier);
    const int count = anchorOffset(head, table);
    if (count > 0) {
        const CTTextPosition start = wp->caret();
        wp->selectRange(&start, count);
    }
    const QString words = QStringLiteral("click %1 with the text tool, Ctrl+Home, select "
                                         "the %2 characters before the table (of %3 parts), ")
                                  .arg(blockName(head))
                                  .arg(count)
                                  .arg(table->partCount());
    static const int sizes[] = {24, 48, 72, 127, 6};
    // 0 to 4 choose a size, 5 and 6 a font, and 7 to 9 a drop cap. Large text pushes the table
    // down the chain, and 6 lets it come back up.
    if (which < 5) {
        m_window->setFontSize(QString::number(sizes[which]));
        return {words + QStringLiteral("font size %1 on the text bar").arg(sizes[which]),
                Kind::Format};
    }
    if (which < 7) {
        static const char *const families[] = {"Nimbus Roman", "Courier"};
        const QString family = QLatin1String(families[which - 5]);
        m_window->setFont(family);
        return {words + QStringLiteral("font \"%1\" on the text bar").arg(family), Kind::Format};
    }
    withDialogs([this] { m_window->slotFormatDropCaps(); }, dropCapAnswer(1, lines));
    if (which == 9)
        return {words + QStringLiteral("Format > Drop Cap: Dropped, %1 lines").arg(lines),
                Kind::Format};
    // Lets what the first drop cap left for the event loop run before the second dialog takes it
    // off again. 9 has returned above with the cap in place, so only 7 and 8 get here.
    settle();
    withDialogs([this] { m_window->slotFormatDropCaps(); }, dropCapAnswer(0, lines));
    return {words
                    + QStringLiteral("Format > Drop Cap: Dropped, %1 lines, then Format > Drop "
                                     "Cap: None")
                              .arg(lines),
            Kind::Format};
}

// Table > Cells... on rows of a part of a table, up to heights past a page's.
EditingSession::Action EditingSession::cellHeightsAction(ByteReader &in)
{
    CTTextBlock *head = nullptr;
    CTTableManager *table = tableAt(in, &head);
    const int partIndex = in.byte();
    const int range = in.below(3);
    const int row = in.byte();
    static const int heights[] = {20, 40, 150, 400, 700, 900, 999, 1000};
    const int height = heights[in.below(8)];
    const bool exact = in.flag();
    if (!table || table->partCount() == 0)
        return {QStringLiteral("(no table in text)"), Kind::Look};
    // The row count and the first cell are tested below before any remainder by rows(), since a
    // part may be there without rows.
    const int index = partIndex % table->partCount();
    CTTable *part = table->part(index);
    if (!part || part->rows() == 0 || part->columns() == 0 || !part->cell(0, 0))
        return {QStringLiteral("(no rows in part %1)").arg(index), Kind::Look};
    // The whole part, from a row to its end, or one row.
    const int first = range == 0 ? 0 : row % part->rows();
    // end is one past the last row. With 5 rows and a row byte of 12, first is 2: range 1 gives
    // rows 2 to 4, range 2 row 2 alone, and range 0 starts from 0 whatever the byte says.
    const int end = range == 2 ? first + 1 : part->rows();
    CTCell *cell = part->cell(first, 0);
    if (m_window->toolMode() == selectToolMode)
        m_window->slotControlSel();
    if (cell)
        click(cell->documentRect().center());
    // The click may have met another block on top. The Cells command works on the active table, so
    // going on would change some other one.
    if (CTTable::activeTable() != part)
        return {QStringLiteral("(part %1 of the table took no click)").arg(index), Kind::Look};
    part->selection().setArea(first, 0, end, part->columns());
    part->setSelected(part->selection(), true);
    withDialogs([this] { m_window->slotCells(); }, answer<CTCellsDlg>([=](CTCellsDlg *d) {
                    CTRowsDlg *rows = d->rowsPage();
                    // Clicked and not just set, so that the dialog's handler runs as well; the
                    // test keeps a box that is already ticked from being unticked.
                    if (!rows->specifyHeightBox()->isChecked())
                        rows->specifyHeightBox()->click();
                    typeInto(rows->heightBox(), height);
                    choose(rows->behaviourBox(), exact ? 0 : 1);
                    return int(QDialog::Accepted);
                }));
    return {QStringLiteral("click a cell of row %1 of part %2 (of %3) of a table, select rows %1 "
                           "to %4, Table > Cells...: Specify Height %5, %6")
                    .arg(first)
                    .arg(index)
                    .arg(table->partCount())
                    .arg(end - 1)
                    .arg(height)
                    .arg(exact ? QStringLiteral("Exact") : QStringLiteral("At Least")),
            Kind::Structure};
}

// Activates the part with a click, then sets the range, whose ends are exclusive. The order
// matters because the click makes a selection of its own. False means another table or none became
// active, and the range was not set.
bool EditingSession::selectCells(CTTable *part, const CTCellRange &range)
{
    // The corner may be covered by a merged area, and the cell to click is then the one at that
    // area's own top left.
    const CTCellRange area = part->mergedArea(range.topRow(), range.leftColumn());
    CTCell *cell = part->cell(area.topRow(), area.leftColumn());
    if (m_window->toolMode() == selectToolMode)
        m_window->slotControlSel();
    if (cell)
        click(cell->documentRect().center());
    if (CTTable::activeTable() != part)
        return false;
    part->selection().setArea(range.topRow(), range.leftColumn(), range.bottomRow(),
                              range.rightColumn());
    part->setSelected(part->selection(), true);
    return true;
}

// Table > Merge or Table > Split over whole rows, whole columns, or the cells along one side of
// a merged area. Merge is answered Merge when it asks before dropping text.
EditingSession::Action EditingSession::mergeSplitAction(ByteReader &in)
{
    CTTextBlock *head = nullptr;
    CTTableManager *table = tableAt(in, &head);
    const int partIndex = in.byte();
    const int shape = in.below(3);
    const int at = in.byte();
    const int more = in.below(4);
    const bool split = in.flag();
    const int rowsPick = in.below(4);
    const int columnsPick = in.below(4);
    if (!table || table->partCount() == 0)
        return {QStringLiteral("(no table in text)"), Kind::Look};
    const int index = partIndex % table->partCount();
    CTTable *part = table->part(index);
    if (!part || part->rows() == 0 || part->columns() == 0 || !part->cell(0, 0))
        return {QStringLiteral("(no rows in part %1)").arg(index), Kind::Look};
    CTCellRange range;
    QString where;
    if (shape == 0) {
        const int top = at % part->rows();
        // Ranges here end one past the last row and column. With 5 rows, at 13 and more 1, top is
        // 3 and the end min(5, 5) = 5, which is rows 3 and 4.
        range = CTCellRange(top, 0, std::min(top + 1 + more, part->rows()), part->columns());
        where = QStringLiteral("rows %1 to %2").arg(top).arg(range.bottomRow() - 1);
    } else if (shape == 1) {
        const int left = at % part->columns();
        range = CTCellRange(0, left, part->rows(), std::min(left + 1 + more, part->columns()));
        where = QStringLiteral("columns %1 to %2").arg(left).arg(range.rightColumn() - 1);
    } else {
        QList<CTCellRange> areas;
        part->collectMergedAreas(CTCellRange(0, 0, part->rows(), part->columns()), &areas);
        if (areas.isEmpty())
            return {QStringLiteral("(no merged area in part %1)").arg(index), Kind::Look};
        const CTCellRange a = areas.at(at % areas.size());
        static const char *const sides[] = {"left of", "above", "right of", "below"};
        // In this shape more does not count rows but picks the side of the merged area: a strip
        // one column or one row wide directly beside it, and as long as that side.
        switch (more) {
        case 0:
            range = CTCellRange(a.topRow(), a.leftColumn() - 1, a.bottomRow(), a.leftColumn());
            break;
        case 1:
            range = CTCellRange(a.topRow() - 1, a.leftColumn(), a.topRow(), a.rightColumn());
            break;
        case 2:
            range = CTCellRange(a.topRow(), a.rightColumn(), a.bottomRow(), a.rightColumn() + 1);
            break;
        default:
            range = CTCellRange(a.bottomRow(), a.leftColumn(), a.bottomRow() + 1, a.rightColumn());
            break;
        }
        // An area at the edge has no neighbour there: with leftColumn() 0 the strip would start at
        // column -1. Such ranges are refused before any cell is asked for.
        if (!part->validRowRange(range.topRow(), range.bottomRow())
            || !part->validColumnRange(range.leftColumn(), range.rightColumn()))
            return {QStringLiteral("(no cells %1 the merged area)").arg(QLatin1String(sides[more])),
                    Kind::Look};
        // The strip may cut through other merged areas, so it is widened until it holds them
        // whole; it can then be broader than one row or column.
        range = part->expandToMergedAreas(range);
        where = QStringLiteral("the cells %1 the merged area %2,%3 to %4,%5 (rows %6 to %7, "
                               "columns %8 to %9)")
                        .arg(QLatin1String(sides[more]))
                        .arg(a.topRow())
                        .arg(a.leftColumn())
                        .arg(a.bottomRow() - 1)
                        .arg(a.rightColumn() - 1)
                        .arg(range.topRow())
                        .arg(range.bottomRow() - 1)
                        .arg(range.leftColumn())
                        .arg(range.rightColumn() - 1);
    }
    // Split into the range's rows (columns) times 1, 2 or 3, or half of them.
    const auto count
            = [](int n, int pick) { return pick < 3 ? n * (pick + 1) : std::max(1, n / 2); };
    // For 3 rows the picks 0 to 2 give 3, 6 and 9, and pick 3 gives 3 / 2 = 1. A count never falls
    // below 1.
    const int rows = count(range.rowCount(), rowsPick);
    const int columns = count(range.columnCount(), columnsPick);
    if (split) {
        int tableRows = 0;
        for (int i = 0; i < table->partCount(); ++i)
            tableRows += table->part(i)->rows();
        // New rows run across this part, new columns through the rows of all the parts. Splitting
        // 2 by 1 into 4 by 2, in a part of 4 columns and a table of 10 rows, adds 2 * 4 + 1 * 10 =
        // 18. Fewer rows or columns count as 0 and give nothing back.
        const int added = std::max(0, rows - range.rowCount()) * part->columns()
                + std::max(0, columns - range.columnCount()) * tableRows;
        if (m_tableCells + added > maxTableCells)
            return {QStringLiteral("(no split into %1 x %2: the session has its cells)")
                            .arg(rows)
                            .arg(columns),
                    Kind::Look};
        m_tableCells += added;
    }
    if (!selectCells(part, range))
        return {QStringLiteral("(part %1 of the table took no click)").arg(index), Kind::Look};
    const QString words = QStringLiteral("click a cell of part %1 (of %2) of a table, select %3, ")
                                  .arg(index)
                                  .arg(table->partCount())
                                  .arg(where);
    if (!split) {
        // For this one command a question is answered with button 0, which is Merge. The hook set
        // after it answers 1, the No that answerMessages(0) stands for. Both raise m_messages, so
        // perform() still sees that something was announced.
        MessageBox::setMessageHook([this](const MessageBox::Request &) {
            ++m_messages;
            return 0;
        });
        m_window->slotMerge();
        MessageBox::setMessageHook([this](const MessageBox::Request &) {
            ++m_messages;
            return 1;
        });
        return {words + QStringLiteral("Table > Merge (Merge if asked)"), Kind::Structure};
    }
    withDialogs([this] { m_window->slotSplit(); }, answer<CTSplitDlg>([=](CTSplitDlg *d) {
                    typeInto(d->rowsBox(), rows);
                    typeInto(d->columnsBox(), columns);
                    return int(QDialog::Accepted);
                }));
    return {words + QStringLiteral("Table > Split into %1 rows, %2 columns").arg(rows).arg(columns),
            Kind::Structure};
}

// Table > Cells... on rows of a part: Specify Height typed and left, with Row Behavior Exact,
// At Least, as the page shows it, or At Least with its own value typed.
EditingSession::Action EditingSession::rowBehaviourAction(ByteReader &in)
{
    CTTextBlock *head = nullptr;
    CTTableManager *table = tableAt(in, &head);
    const int partIndex = in.byte();
    const int row = in.byte();
    // All the numbers are read before the table is tested, so an input uses as many bytes here
    // with a table as without one. height and value are drawn from the same list, 0 included.
    const int more = in.below(3);
    static const int heights[] = {0, 20, 30, 40, 60, 150, 400, 999};
    const int height = heights[in.below(8)];
    const int behaviour = in.below(4);
    const int value = heights[in.below(8)];
    if (!table || table->partCount() == 0)
        return {QStringLiteral("(no table in text)"), Kind::Look};
    const int index = partIndex % table->partCount();
    CTTable *part = table->part(index);
    if (!part || part->rows() == 0 || part->columns() == 0 || !part->cell(0, 0))
        return {QStringLiteral("(no rows in part %1)").arg(index), Kind::Look};
    const int first = row % part->rows();
    const CTCellRange range(first, 0, std::min(first + 1 + more, part->rows()), part->columns());
    if (!selectCells(part, range))
        return {QStringLiteral("(part %1 of the table took no click)").arg(index), Kind::Look};
    withDialogs([this] { m_window->slotCells(); }, answer<CTCellsDlg>([=](CTCellsDlg *d) {
                    CTRowsDlg *rows = d->rowsPage();
                    if (!rows->specifyHeightBox()->isChecked())
                        rows->specifyHeightBox()->click();
                    // The height goes in first, then the focus leaves the field, and only then is
                    // the behaviour set, so the later steps meet the height as the dialog has
                    // corrected it.
                    typeInto(rows->heightBox(), height);
                    // Tab out of the field: a height below the least height takes it down.
                    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                    QCoreApplication::sendEvent(rows->heightBox()->editor(), &out);
                    // 0 and 1 choose an entry, 2 leaves the list as the page shows it, and 3 types
                    // a value, provided the box for it can be used.
                    if (behaviour < 2)
                        choose(rows->behaviourBox(), behaviour);
                    if (behaviour == 3 && rows->behaviourValueBox()->isEnabled())
                        typeInto(rows->behaviourValueBox(), value);
                    return int(QDialog::Accepted);
                }));
    static const char *const behaviours[]
            = {"Exact", "At Least", "Row Behavior as shown", "Row Behavior value"};
    return {QStringLiteral("click a cell of row %1 of part %2 (of %3) of a table, select rows %1 "
                           "to %4, Table > Cells...: Specify Height %5, %6%7")
                    .arg(first)
                    .arg(index)
                    .arg(table->partCount())
                    .arg(range.bottomRow() - 1)
                    .arg(height)
                    .arg(QLatin1String(behaviours[behaviour]))
                    .arg(behaviour == 3 ? QStringLiteral(" %1").arg(value) : QString()),
            Kind::Structure};
}

// All the text of a chain holding a table copied and pasted at its end or into another block.
EditingSession::Action EditingSession::tableTextPasteAction(ByteReader &in)
{
    CTTextBlock *head = nullptr;
    CTTableManager *table = tableAt(in, &head);
    const bool elsewhere = in.flag();
    CTTextBlock *target = textBlockAt(in);
    if (!table)
        return {QStringLiteral("(no table in text)"), Kind::Look};
    // A paste doubles the chain's tables: the session's cells are counted as Insert Table's.
    int cells = 0;
    // Counts the cells of all the tables in this chain and not just the one drawn, since Select
    // All copies them all.
    for (const auto &[chain, manager] : DocumentChecker::anchoredTables(*document())) {
        if (chain == head)
            cells += int(DocumentChecker::cellTexts(*manager).size());
    }
    if (m_tableCells + cells > maxTableCells)
        return {QStringLiteral("(no paste of %1 cells: the session has its cells)").arg(cells),
                Kind::Look};
    // The cells are added to the sum only after the caret is in place, so an action that ends here
    // costs nothing of the limit.
    if (!placeCaretIn(head))
        return {QStringLiteral("(no table in text)"), Kind::Look};
    m_tableCells += cells;
    Action action(QStringLiteral("click %1 with the text tool, Edit > Select All, Edit > "
                                 "Copy (a table of %2 parts), ")
                          .arg(blockName(head))
                          .arg(table->partCount()),
                  Kind::Structure);
    m_window->slotEditSelectAll();
    // The cells' texts are recorded before the copy, to be compared later with the tables the
    // paste makes.
    for (const auto &[chain, manager] : DocumentChecker::anchoredTables(*document())) {
        if (chain == head)
            action.copiedTables.append(DocumentChecker::cellTexts(*manager));
    }
    m_window->slotEditCopy();
    // When no other block was asked for, or the target took no caret, the paste goes to the end of
    // the text. The key also drops the selection, which the paste would otherwise replace.
    if (elsewhere && target && target != head && placeCaretIn(target)) {
        action.words += QStringLiteral("click %1 with the text tool, ").arg(blockName(target));
    } else {
        key(Qt::Key_End, Qt::ControlModifier);
        action.words += QStringLiteral("Ctrl+End, ");
    }
    // Taken after the caret has moved and right before the paste, so the difference between this
    // list and the tables afterwards is the paste's work alone.
    for (const auto &[chain, manager] : DocumentChecker::anchoredTables(*document()))
        action.tablesBefore.append(DocumentChecker::cellTexts(*manager));
    action.pastedTables = true;
    m_window->slotEditPaste();
    const qsizetype made = document()
            ? DocumentChecker::anchoredTables(*document()).size() - action.tablesBefore.size()
            : 0;
    action.words += QStringLiteral("Edit > Paste (%1 tables made)").arg(made);
    return action;
}

// A key at the end of a chain's text, which the chain may have no room to show.
EditingSession::Action EditingSession::keyAtTextEndAction(ByteReader &in)
{
    const int n = in.byte();
    const int back = in.below(4);
    const int which = in.below(6);
    QList<CTTextBlock *> heads;
    QList<CTTextBlock *> overflowing;
    for (int p = 1; p <= document()->pageCount(); ++p) {
        for (CTBlock *b : document()->page(uint(p))->blocks()) {
            auto *text = b->isTextBlock() ? static_cast<CTTextBlock *>(b) : nullptr;
            // Only the first block of each chain is kept, so a long chain counts once and Ctrl+End
            // from it reaches the end of the whole text.
            if (!text || !text->textContainer() || text->prevLinked(false))
                continue;
            heads.append(text);
            if (DocumentChecker::overflows(text))
                overflowing.append(text);
        }
    }
    // Mostly a chain whose text runs on past its last block, when there is one.
    const QList<CTTextBlock *> &from = overflowing.isEmpty() || n >= 192 ? heads : overflowing;
    // A byte below 192 chooses among the overflowing chains if there are any; 192 and above, or
    // none overflowing, choose among them all. With an empty list head is null, which placeCaretIn
    // refuses.
    CTTextBlock *head = from.isEmpty() ? nullptr : from.at(n % from.size());
    if (!placeCaretIn(head))
        return {QStringLiteral("(no text block)"), Kind::Look};
    key(Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < back; ++i)
        key(Qt::Key_Left);
    QString words = QStringLiteral("click %1 with the text tool%2, Ctrl+End, Left %3 times, ")
                            .arg(blockName(head))
                            .arg(DocumentChecker::overflows(head)
                                         ? QStringLiteral(" (its chain's text runs on past it)")
                                         : QString())
                            .arg(back);
    struct Key
    {
        int code;
        Qt::KeyboardModifiers modifiers;
        const char *name;
    };
    static const Key keys[] = {
            {Qt::Key_F1, Qt::NoModifier, "F1"},
            {Qt::Key_F2, Qt::NoModifier, "F2"},
            {Qt::Key_Home, Qt::NoModifier, "Home"},
            {Qt::Key_End, Qt::NoModifier, "End"},
            {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
            {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
    };
    const Key &k = keys[which];
    // F1 and F2 delete to the end and the start of the line and are checked as deletions; the
    // other four only move the caret or the selection and are checked against the ends of the
    // line.
    if (which < 2) {
        return deletingKey(k.code, QString(), words + QLatin1String(k.name), Kind::Structure,
                           which == 0 ? DocumentChecker::Deletion::ToLineEnd
                                      : DocumentChecker::Deletion::ToLineStart);
    }
    return checkedKey(k.code, k.modifiers, QString(), words + QLatin1String(k.name), Kind::Look,
                      Action::KeyCheck::LineEnds);
}

// A drop cap of any line count from none on the caret's paragraph, which may first get a
// leading tab; then that tab, or what leads the paragraph, deleted.
EditingSession::Action EditingSession::leadingTabDropCapAction(ByteReader &in)
{
    CTTextBlock *block = textBlockAt(in);
    const bool tab = in.flag();
    const int position = in.below(3);
    // Few lines mostly: up to four, else up to 99.
    const int n = in.byte();
    // 0 to 159 give 0 to 4 lines, so 158 gives 3. From 160 on the remainder by 100 is taken: 163
    // gives 63 and 255 gives 55. A count of 0 goes into the dialog as well.
    const int lines = n < 160 ? n % 5 : n % 100;
    const int after = in.below(4);
    QString words;
    // A caret that is already shown stays in its paragraph, and the block drawn above is not used;
    // it was read all the same, to keep the bytes in step.
    if (!caretIsShown()) {
        if (!placeCaretIn(block))
            return {QStringLiteral("(no text block)"), Kind::Look};
        words = QStringLiteral("click %1 with the text tool, ").arg(blockName(block));
    }
    key(Qt::Key_Home);
    words += QStringLiteral("Home, ");
    if (tab) {
        // The caret goes back to the front after the tab, so that the dialog opens with it before
        // the leading character.
        key(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        key(Qt::Key_Home);
        words += QStringLiteral("Tab, Home, ");
    }
    withDialogs([this] { m_window->slotFormatDropCaps(); }, dropCapAnswer(position, lines));
    words += QStringLiteral("Format > Drop Cap: %1, %2 lines")
                     .arg(QLatin1String(dropCapNames[position]))
                     .arg(lines);
    // 1 and 2 delete the paragraph's first character from either side of it. 3 presses BackSpace
    // where the dialog left the caret, and 0 deletes nothing.
    switch (after) {
    case 1:
        key(Qt::Key_Home);
        return deletingKey(Qt::Key_Delete, QString(QChar(0x7f)),
                           words + QStringLiteral(", Home, Delete"), Kind::Structure,
                           DocumentChecker::Deletion::Forward);
    case 2:
        key(Qt::Key_Home);
        key(Qt::Key_Right);
        return deletingKey(Qt::Key_Backspace, QStringLiteral("\b"),
                           words + QStringLiteral(", Home, Right, BackSpace"), Kind::Structure,
                           DocumentChecker::Deletion::Backward);
    case 3:
        return deletingKey(Qt::Key_Backspace, QStringLiteral("\b"),
                           words + QStringLiteral(", BackSpace"), Kind::Structure,
                           DocumentChecker::Deletion::Backward);
    default:
        return {words, Kind::Structure};
    }
}

namespace {

// Fills Find What and Replace With of the dialog's Replace page, and the scope.
void fillReplacePage(CTFindReplaceDlg *d, const QString &find, const QString &replace,
                     bool linkedBlocks)
{
    const QList<QComboBox *> finds = d->findChildren<QComboBox *>(QStringLiteral("ComboFind"));
    if (finds.size() > 1)
        finds.at(1)->setEditText(find);
    if (auto *r = d->findChild<QComboBox *>(QStringLiteral("ComboReplace")))
        r->setEditText(replace);
    // The scope is found by its label, and any button with that label is clicked. The dialog keeps
    // its own scope if there is none.
    for (QRadioButton *radio : d->findChildren<QRadioButton *>()) {
        if (radio->text()
            == (linkedBlocks ? QStringLiteral("Linked Blocks") : QStringLiteral("Whole Document")))
            radio->click();
    }
}

void press(CTFindReplaceDlg *d, const QString &text)
{
    // The first button with exactly this text is clicked and the search ends, so a second one of
    // the same name is not pressed too. Without a match nothing is pressed.
    for (QPushButton *button : d->findChildren<QPushButton *>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
}

// What a search selected, when it is not the search text (case aside); empty when it is, or
// when nothing is selected.
QString selectionFault(CTWordProcessor *wp, const QByteArray &search)
{
    // No selection, or one of no length, means that nothing was found, which is no fault.
    if (!wp || !wp->hasSelection() || wp->caret() == wp->anchor() || !wp->caret().block)
        return QString();
    const CTTextContainer *text = wp->caret().block->textContainer();
    // A drop cap letter stands outside the runs the offsets count.
    for (const Paragraph *p : text->paragraphs()) {
        if (p->hasDropCap())
            return QString();
    }
    // The offsets count through the whole chain, so they are applied to the paragraphs' text
    // joined in order. The search may select either way: anchor 7 and caret 4 give 3 bytes from 4.
    const int a = wp->anchor().textOffset();
    const int c = wp->caret().textOffset();
    QByteArray selected;
    for (const Paragraph *p : text->paragraphs())
        selected += p->text();
    selected = selected.mid(std::min(a, c), std::abs(c - a));
    if (selected.toLower() == search.toLower() || selected.contains(char(31)))
        return QString();
    // Percent encoding keeps control characters, such as a tab, readable in the report.
    return QStringLiteral("the search for \"%1\" selected \"%2\"")
            .arg(QString::fromLatin1(search.toPercentEncoding()),
                 QString::fromLatin1(selected.toPercentEncoding()));
}

} // namespace

// Replace All with the dialog's codes for a paragraph end, a tab and a line break, in text
// holding a table or over the whole document.
EditingSession::Action EditingSession::replaceCodesAction(ByteReader &in)
{
    CTTextBlock *head = nullptr;
    CTTableManager *table = tableAt(in, &head);
    static const char *const finds[] = {"^r", "^t", "^n", "^r", "e", " "};
    static const char *const replaces[] = {" ", "", "^r", "^t", "^n", "x", "^r^r", "ab"};
    const QString find = QLatin1String(finds[in.below(6)]);
    const QString replace = QLatin1String(replaces[in.below(8)]);
    const bool linkedBlocks = in.flag();
    if (!table || !placeCaretIn(head))
        return {QStringLiteral("(no table in text)"), Kind::Look};
    // The answer refers to the local variables, which holds because withDialogs runs it before it
    // returns. Rejected only closes the dialog; the replacing has been done by the button.
    withDialogs([this] { m_window->slotEditReplace(); },
                answer<CTFindReplaceDlg>([&](CTFindReplaceDlg *d) {
                    fillReplacePage(d, find, replace, linkedBlocks);
                    press(d, QStringLiteral("Replace All"));
                    return int(QDialog::Rejected);
                }));
    return {QStringLiteral("click %1 with the text tool (a table of %2 parts in its text), Edit > "
                           "Replace: %3, Replace All \"%4\" by \"%5\"")
                    .arg(blockName(head))
                    .arg(table ? table->partCount() : 0)
                    .arg(linkedBlocks ? QStringLiteral("Linked Blocks")
                                      : QStringLiteral("Whole Document"))
                    .arg(find, replace),
            Kind::Structure};
}

// Find Next and Replace in one dialog, the direction changed between them, the questions at the
// end of the text answered Yes or No.
EditingSession::Action EditingSession::findDirectionsAction(ByteReader &in)
{
    const bool inTable = in.flag();
    CTTextBlock *head = nullptr;
    // Without a table, or when none was asked for, a text block is drawn instead. If a table was
    // asked for and none is there, tableAt has already used a byte, and this one reads the next.
    if (!inTable || !tableAt(in, &head))
        head = textBlockAt(in);
    const int start = in.below(3);
    static const char *const finds[] = {"a", "e", "^r", "ab", " ", "^t", "t", "^n"};
    static const char *const replaces[] = {"x", "", "^r", "zz", "E", "^t"};
    const QString find = QLatin1String(finds[in.below(8)]);
    const QString replace = QLatin1String(replaces[in.below(6)]);
    const bool linkedBlocks = in.flag();
    const unsigned yesMask = in.byte();
    const int count = in.between(1, 12);
    // The presses are read ahead, so how many bytes are used does not depend on the dialog
    // opening. 0 to 2 set the direction, 3 to 5 press Find Next, and 6 and 7 Replace.
    QList<int> presses;
    for (int i = 0; i < count; ++i)
        presses.append(in.below(8));
    if (!placeCaretIn(head))
        return {QStringLiteral("(no text block)"), Kind::Look};
    static const int keys[] = {0, Qt::Key_Home, Qt::Key_End};
    static const char *const keyNames[] = {"", ", Ctrl+Home", ", Ctrl+End"};
    if (start > 0)
        key(keys[start], Qt::ControlModifier);
    Action action(QStringLiteral("click %1 with the text tool%2, Edit > Replace: %3, \"%4\" by "
                                 "\"%5\", Yes to the messages of mask %6:")
                          .arg(blockName(head), QLatin1String(keyNames[start]),
                               linkedBlocks ? QStringLiteral("Linked Blocks")
                                            : QStringLiteral("Whole Document"),
                               find, replace)
                          .arg(yesMask),
                  Kind::Structure);
    // The search text with its codes turned into the characters they stand for, which is what the
    // selection has to be compared with.
    const QByteArray search = CTFindReplaceDlg::unescaped(find);
    answerMessages(yesMask);
    withDialogs(
            [this] { m_window->slotEditReplace(); },
            answer<CTFindReplaceDlg>([&](CTFindReplaceDlg *d) {
                fillReplacePage(d, find, replace, linkedBlocks);
                static const char *const directions[] = {"All", "Up", "Down"};
                for (int p : std::as_const(presses)) {
                    if (p < 3) {
                        // The direction lists are known by their three entries with Up as the
                        // second. Every such list is set, so it does not matter which page the
                        // button pressed next belongs to.
                        for (QComboBox *combo : d->findChildren<QComboBox *>()) {
                            if (combo->count() == 3 && combo->itemText(1) == QLatin1String("Up"))
                                choose(combo, p);
                        }
                        action.words += QStringLiteral(" %1,").arg(QLatin1String(directions[p]));
                        continue;
                    }
                    const bool replacing = p >= 6;
                    press(d, replacing ? QStringLiteral("Replace") : QStringLiteral("Find Next"));
                    action.words += replacing ? QStringLiteral(" Replace,")
                                              : QStringLiteral(" Find Next,");
                    // Checked after each press, while the selection is what that press left. Only
                    // the first fault is kept, since the ones after it may follow from it.
                    const QString fault = selectionFault(CTWordProcessor::of(document()), search);
                    if (!fault.isEmpty() && action.findFault.isEmpty())
                        action.findFault = fault;
                }
                return int(QDialog::Rejected);
            }));
    // Puts the No answers back, or the mask would go on answering the questions of later actions.
    answerMessages(0);
    // Takes off the comma after the last press; there is at least one press, so the text ends in a
    // comma and not in the colon.
    action.words.chop(1);
    return action;
}

// The insert dialogs and wizards of object blocks, accepted as they open: a chart of the
// wizard's first data, a calendar as its wizard leaves it, a word of art text.
namespace {

// Takes the place of the current editor host for as long as it lives and puts the earlier one back
// when it ends. It must therefore be a local object, and several must end in the reverse of the
// order they were made.
class AcceptingEditors : public EditorHost
{
public:
    AcceptingEditors() : m_previous(EditorHost::current()) { setCurrent(this); }
    ~AcceptingEditors() override { setCurrent(m_previous); }

    bool newChart(CTObjectBlock *block, std::unique_ptr<CTChartObject> &chart) override
    {
        // Built from a default result, as if the wizard had been finished untouched. False tells
        // the block that no chart came of it.
        chart = CTChartObject::fromWizard(block, ChartWizardResult());
        return chart != nullptr;
    }
    bool runCalendarWizard(CTMaster_Calendar *calendar) override
    {
        calendar->settings.Init = false;
        return true;
    }
    bool newArtText(CTObjectBlock *block, std::unique_ptr<CTArtText> &art) override
    {
        art = std::make_unique<CTArtText>(block);
        art->fontName = QStringLiteral("DejaVu Sans");
        art->fontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        art->text = QStringLiteral("Art");
        return true;
    }

private:
    EditorHost *m_previous;
};

const char *const objectNames[] = {"Chart", "Image", "ArtText", "Calendar"};

} // namespace

EditingSession::Action EditingSession::objectMenuAction(ByteReader &in)
{
    QList<CTObjectBlock *> objects;
    for (CTBlock *block : document()->userBlocks())
        if (auto *object = qobject_cast<CTObjectBlock *>(block))
            objects.append(object);
    // Both numbers are read before the empty list is tested, so the bytes that follow keep their
    // place.
    const int n = in.byte();
    const int which = in.below(5);
    if (objects.isEmpty())
        return {QStringLiteral("(no object block)"), Kind::Look};
    CTObjectBlock *block = objects.at(n % objects.size());
    const QString name
            = QStringLiteral("object block %1: ").arg(document()->userBlocks().indexOf(block));
    if (which == 4) {
        // As the block's menu offers it.
        QMenu menu;
        block->fillContextMenu(&menu);
        for (QAction *item : menu.actions()) {
            if (item->text().startsWith(QLatin1String("Remove ")) && item->isEnabled()) {
                const QString words = name + item->text();
                item->trigger();
                return {words, Kind::Structure};
            }
        }
        return {name + QStringLiteral("(nothing to remove)"), Kind::Look};
    }
    // Stands in for the dialogs until the function returns, so the insert slots below are answered
    // at once.
    AcceptingEditors editors;
    switch (which) {
    case 0:
        block->slotInsertChart();
        break;
    case 1: {
        // The picture the library dialog would hand over.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        // Null when no picture could be made from the image; the block is then left as it was.
        if (CTPixmap *picture = CTPixmap::createFromImage(image)) {
            block->insertImage(picture, false);
            block->repaint();
        }
        break;
    }
    case 2:
        block->slotInsertArtText();
        break;
    default:
        block->slotInsertCalendar();
        break;
    }
    return {name + QStringLiteral("Insert %1").arg(QLatin1String(objectNames[which])),
            Kind::Structure};
}

EditingSession::Action EditingSession::objectBarAction(ByteReader &in)
{
    CTBlock *block = blockAt(in);
    const int which = in.below(5);
    // Anywhere in the range, its ends and middle as often as not.
    const int place = in.byte();
    const int fine = in.byte();
    if (!selectBlock(block))
        return {QStringLiteral("(no block to select)"), Kind::Look};
    // The fields are told apart by their left edge in the bar, at height 0, in the order of
    // fieldNames. A field moved in the bar is no longer found, and the action then only looks.
    static const int fieldPlaces[] = {15, 100, 205, 310, 415};
    static const char *const fieldNames[] = {"X", "Y", "width", "height", "rotate"};
    CTSpinBox *field = nullptr;
    if (CTDockBar *bar = m_window->objectBar()) {
        for (CTSpinBox *f : bar->contentWidget()->findChildren<CTSpinBox *>())
            if (f->geometry().topLeft() == QPoint(fieldPlaces[which], 0))
                field = f;
    }
    const QString name = QStringLiteral("select block %1 with the select tool, ")
                                 .arg(document()->userBlocks().indexOf(block));
    if (!field || !field->isEnabled())
        return {name + QStringLiteral("(no %1 field)").arg(QLatin1String(fieldNames[which])),
                Kind::Look};
    const double low = field->minValue();
    const double high = field->maxValue();
    double value;
    // A multiple of 8 gives the low end, other multiples of 4 the high end, and remainder 1 the
    // middle. The rest spread both bytes over the range: between 0 and 360, place 130 and fine 0
    // give 33280 / 65535 of it, about 182.8.
    switch (place % 4) {
    case 0:
        value = place % 8 == 0 ? low : high;
        break;
    case 1:
        value = (low + high) / 2;
        break;
    default:
        value = low + (high - low) * ((place << 8) | fine) / 65535.0;
        break;
    }
    const QString text = QString::number(value, 'f', 2);
    // The text is set in the field's own editor, and Return, sent to the same editor, makes the
    // field take it. Two decimals are written, so the value is rounded to hundredths.
    field->editor()->setFocus();
    field->editor()->setText(text);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(field->editor(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(field->editor(), &release);
    return {name
                    + QStringLiteral("type %1 into the Object Bar's %2 field, Return")
                              .arg(text, QLatin1String(fieldNames[which])),
            Kind::Layout};
}

// The areas, in document units, where a change is most likely to have left something standing:
// around the caret's block and the selected ones, with 5 units to spare, and one band of the view.
// sample must not be negative and should go up by one with each action.
QList<QRect> EditingSession::editedAreas(int sample) const
{
    QList<QRect> areas;
    CTDocumentView *v = view();
    if (!v)
        return areas;
    if (const CTWordProcessor *wp = CTWordProcessor::of(document()); wp && wp->caret().block)
        areas.append(wp->caret().block->documentBorderRect(5, 5));
    if (const CTSelect *select = selectTool()) {
        for (CTBlock *block : select->selectedBlocks())
            areas.append(block->documentBorderRect(5, 5));
    }
    // A band of the viewport, another one each action: a picture left standing anywhere the
    // view shows is met within a few actions, before the whole viewport is drawn again.
    constexpr int bands = 8;
    const QRect viewport = v->viewport()->rect();
    // Rounded up so that eight bands cover the whole height: 500 pixels give 63 each, 504 in all,
    // and the last band reaches a little past the edge.
    const int height = (viewport.height() + bands - 1) / bands;
    const QRect band(0, (sample % bands) * height, viewport.width(), height);
    areas.append(QRect(v->documentPoint(band.topLeft()), v->documentPoint(band.bottomRight())));
    return areas;
}

// Compares what the view shows with the same areas drawn again and returns a description of the
// difference, or an empty string. An empty list of areas means the whole viewport. A view that is
// not visible has nothing to compare.
QString EditingSession::stalePictureFault(const QList<QRect> &documentAreas)
{
    CTDocumentView *v = view();
    if (!v || !v->isVisible())
        return {};
    QWidget *viewport = v->viewport();
    // repaint() does nothing while updates are off, so they are on from here until both pictures
    // are made.
    m_window->setUpdatesEnabled(true);
    // What the view was told to repaint is drawn first: that is what the user sees.
    viewport->repaint();
    // Into the picture kept from the last check: a new one of the viewport's size each action
    // was mapped and unmapped by the sanitizer's allocator, a tenth of the session's time.
    const QImage &buffer = v->backBuffer();
    // The first picture has to be a copy of its own, because buffer refers to the view's buffer
    // and the second repaint draws over it. Bytes are copied straight across only when size and
    // format agree; otherwise a new picture is made.
    if (m_shown.size() != buffer.size() || m_shown.format() != buffer.format())
        m_shown = buffer.copy();
    else
        std::memcpy(m_shown.bits(), buffer.constBits(), size_t(buffer.sizeInBytes()));
    const QImage &shown = m_shown;
    if (documentAreas.isEmpty()) {
        v->slotRepaintViewport();
    } else {
        for (const QRect &area : documentAreas)
            v->repaintContents(area);
    }
    viewport->repaint();
    const QImage &fresh = v->backBuffer();
    m_window->setUpdatesEnabled(false);
    // Pictures of different sizes cannot be set against each other, so that gives no verdict and
    // not a fault.
    if (shown.size() != fresh.size() || shown == fresh)
        return {};
    // PARVANE_FUZZ_PICTURES=<folder> keeps both pictures for a look.
    const QString folder = qEnvironmentVariable("PARVANE_FUZZ_PICTURES");
    if (!folder.isEmpty()) {
        shown.save(folder + QStringLiteral("/shown.png"));
        fresh.save(folder + QStringLiteral("/fresh.png"));
    }
    // The box around the differing pixels and their number are judged together: 20 pixels in one
    // row pass as a line's end, while 20 spread over two rows and two columns are reported.
    QRect differs;
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        // Reads the pixels as 32-bit values, which relies on the view's buffer having such a
        // format; shown has the same one through the copy above.
        const auto *a = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(fresh.constScanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            if (a[x] != b[x]) {
                differs |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    }
    // A line cut by the edge of a repainted area may have its end or join drawn a pixel
    // differently from the line drawn whole; what was left standing covers more than a few
    // pixels of one row or column.
    if (count <= 32 && (differs.width() == 1 || differs.height() == 1))
        return {};
    const QPoint from = v->documentPoint(differs.topLeft());
    const QPoint to = v->documentPoint(differs.bottomRight());
    return QStringLiteral("the view shows a stale picture: from %1,%2 to %3,%4 (document units) "
                          "it differs from the document drawn afresh")
            .arg(from.x())
            .arg(from.y())
            .arg(to.x())
            .arg(to.y());
}
