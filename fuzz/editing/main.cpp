// Decodes the input into a sequence of up to 60 user actions on one document in a main window,
// performs each through the window's commands, keys and tools, and checks after each that
// undo and redo bring back what the user saw, that a save and reopen changes nothing (also where
// the file's line ends were settled as tools do in between), that no
// formatting, layout or typing loses text, that a typed character lands at the caret, that every
// chain's layout is whole and no table part reaches past its block, that links and pastes keep
// the order of blocks and text, that table parts flow through their chains' blocks in order and
// draw each row once, that a key that deletes takes out only text at the caret or selected, that
// a key to a line's end keeps the caret in its paragraph, that pasted tables hold what was
// copied, that the pages an action changed paint, that where an action may have left a picture
// standing the view shows what drawing the document afresh shows (every tenth action and at the
// end the whole viewport, and every page prints as the view shows it without its marks), that a
// key typed to the widget holding the focus reaches the text, that a print through the print
// dialog holds the pages, copies and orientation asked for, that every saved file is well-formed
// to another parser, and that the modified flag follows the changes: every action that records
// an undo step, and every undo and redo, leaves the document modified. A failed check prints
// the steps in words and aborts. PARVANE_FUZZ_EXPLAIN=1 prints the steps of every input;
// PARVANE_FUZZ_SLOW_MS makes a slow action a finding.
#include "bytereader.h"
#include "documentchecker.h"
#include "editingsession.h"
#include "undohistory.h"

#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "text/editing/wordprocessor.h"
#include "text/model/textposition.h"

#include <QApplication>
#include <QOpenGLContext>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int maxActions = 60;
// Every page printed and the whole viewport drawn afresh after this many actions: those
// pictures cost as much as the rest of the actions' checks between them.
constexpr int wholeCheckEvery = 10;

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) { }

// The application stays to the end of the process: destroyed among the exit handlers it would
// run its clean-up after parts of the toolkit are gone. The session goes before, with its window
// and server.
EditingSession &session()
{
    static int argc = 1;
    static char name[] = "fuzz_editing";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *application = new QApplication(argc, argv);
        qInstallMessageHandler(dropMessage);
        // The toolkit makes the store of current contexts when a window is first destroyed (a
        // popup menu's) and destroys it at exit before what was made earlier; the session's
        // windows ask it as they go, so it is made first.
        QOpenGLContext::currentContext();
        return application;
    }();
    Q_UNUSED(app);
    static EditingSession session;
    return session;
}

bool explaining() { return qEnvironmentVariableIntValue("PARVANE_FUZZ_EXPLAIN") != 0; }

// PARVANE_FUZZ_SLOW_MS=<n> makes an action that takes longer a finding; 0 (unset) judges none.
// The time is the processor time of this thread: other work on a busy machine does not count.
int slowActionLimit() { return qEnvironmentVariableIntValue("PARVANE_FUZZ_SLOW_MS"); }

qint64 threadMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class Run
{
public:
    explicit Run(EditingSession &session) : m_session(session) { }

    void step(const QString &words)
    {
        m_steps << words;
        if (explaining())
            std::fprintf(stderr, "%2lld. %s\n", qint64(m_steps.size()), qPrintable(words));
    }

    [[noreturn]] void fail(const QString &what)
    {
        if (!explaining()) {
            for (qsizetype i = 0; i < m_steps.size(); ++i)
                std::fprintf(stderr, "%2lld. %s\n", qint64(i + 1), qPrintable(m_steps.at(i)));
        }
        std::fprintf(stderr, "FAILED after step %lld: %s\n", qint64(m_steps.size()),
                     qPrintable(what));
        EditingSession::stopServer();
        std::abort();
    }

    void check(const QString &fault)
    {
        if (!fault.isEmpty())
            fail(fault);
    }

    CTDocument &document() { return *m_session.document(); }

    // The checks that follow every action.
    // The checks that follow every action; answers the document as it is now.
    DocumentChecker::View afterAction(const EditingSession::Action &action,
                                      const DocumentChecker::View &before, bool wasModified,
                                      CTDocument *documentBefore, bool recorded)
    {
        CTDocument &doc = document();
        DocumentChecker::View now = DocumentChecker::viewOf(doc);
        if (action.kind == EditingSession::Kind::Opened) {
            m_history.reset(doc, now);
        } else if (&doc != documentBefore) {
            // Saved and opened again: the user sees what was saved.
            check(DocumentChecker::compareReread(before, now));
            m_history.reset(doc, now);
        } else if (action.kind == EditingSession::Kind::Replay) {
            check(m_history.checkReplay(doc, now));
        } else if (action.kind == EditingSession::Kind::Saved) {
            m_history.followAction(doc, now);
        } else {
            check(m_history.followAction(doc, now));
        }
        switch (action.kind) {
        case EditingSession::Kind::Format:
            check(DocumentChecker::sameCharacters(before, now));
            break;
        case EditingSession::Kind::Layout:
            check(DocumentChecker::sameCharacters(before, now));
            check(DocumentChecker::sameTables(before, now, DocumentChecker::TableOrder::Any));
            break;
        case EditingSession::Kind::Text: {
            const CTWordProcessor *wp = CTWordProcessor::of(&doc);
            // Only what the key changed: an action may change the document before its key.
            const QByteArray &beforeKey
                    = action.bytesBeforeKey.isNull() ? before.bytes : action.bytesBeforeKey;
            check(DocumentChecker::typingFault(wp ? wp->caret() : CTTextPosition(), action.typed,
                                               now.bytes != beforeKey, action.caretShown,
                                               action.announced));
            check(DocumentChecker::unlaidTextFault(doc));
            break;
        }
        default:
            break;
        }
        const CTWordProcessor *processor = CTWordProcessor::of(&doc);
        if (action.keyCheck == EditingSession::Action::KeyCheck::Deletes)
            check(DocumentChecker::deletingKeyFault(action.keyStart, action.deletion));
        if (action.keyCheck == EditingSession::Action::KeyCheck::LineEnds) {
            check(DocumentChecker::lineKeyFault(action.keyStart,
                                                processor ? processor->caret() : CTTextPosition()));
        }
        // What the layout makes of a change: judged only where the document changed.
        if (now.bytes != before.bytes) {
            if (action.kind != EditingSession::Kind::Text)
                check(DocumentChecker::unlaidTextFault(doc));
            check(DocumentChecker::tableFlowFault(doc));
            check(DocumentChecker::hiddenDropCapFault(doc));
        }
        if (action.pastedTables) {
            QList<QStringList> after;
            for (const auto &[head, table] : DocumentChecker::anchoredTables(doc))
                after.append(DocumentChecker::cellTexts(*table));
            check(DocumentChecker::pastedTablesFault(action.tablesBefore, action.copiedTables,
                                                     after));
        }
        check(action.findFault);
        if (action.linked)
            check(DocumentChecker::linkOrderFault(before, doc));
        check(DocumentChecker::pastedOrderFault(action.copied, action.pasted));
        check(DocumentChecker::treeChoiceFault(action.chosenPage, action.newBlockPages,
                                               action.pagesRemoved, action.chosenRemoved));
        check(DocumentChecker::layoutFault(doc));
        check(DocumentChecker::tableOverflowFault(doc));
        // What did not change draws as before; the view draws the selection itself. The pages
        // the action changed are drawn, and where it may have left a picture standing the view
        // is drawn afresh; every so many actions, and at the end, every page is printed against
        // the view and the whole viewport drawn afresh.
        m_session.paintChangedPages(now.bytes);
        if (++m_actions % wholeCheckEvery == 0)
            checkWholePictures();
        else
            check(m_session.stalePictureFault(m_session.editedAreas(m_actions)));
        check(m_session.takeFileFault());
        check(DocumentChecker::modifiedFault(before, now, wasModified, doc.isModified(),
                                             action.kind == EditingSession::Kind::Saved
                                                     || action.kind == EditingSession::Kind::Opened,
                                             action.kind == EditingSession::Kind::Look));
        if (&doc == documentBefore) {
            check(DocumentChecker::recordedFault(recorded, doc.isModified(),
                                                 action.kind == EditingSession::Kind::Saved));
        }
        return now;
    }

    void checkWholePictures()
    {
        for (CTPage *page : m_session.paintAllPages())
            check(DocumentChecker::printedPageFault(*m_session.view(), *page));
        check(m_session.stalePictureFault());
    }

    // Undo every done frame, then redo them all; then save and open again. The last check saw
    // the document as last.
    void atEnd(const DocumentChecker::View &last)
    {
        // Whatever picture the last actions left standing.
        check(m_session.stalePictureFault());
        CTDocument *doc = &document();
        CTUndoStack *stack = doc->undoStack();
        const int done = stack->doneCount();
        // What is saved: nothing happens between the last look and the save.
        DocumentChecker::View before = last;
        if (done > 0) {
            step(QStringLiteral("(at the end) Undo %1 steps").arg(done));
            stack->undo(done - 1);
            m_session.settle();
            check(m_history.checkReplay(*doc, DocumentChecker::viewOf(*doc)));
            step(QStringLiteral("(at the end) Redo %1 steps").arg(done));
            stack->redo(done - 1);
            m_session.settle();
            const DocumentChecker::View redone = DocumentChecker::viewOf(*doc);
            check(m_history.checkReplay(*doc, redone));
            check(DocumentChecker::compare(last, redone));
            before = redone;
        }
        step(QStringLiteral("(at the end) File > Save As, File > Open of that file"));
        if (!m_session.saveAndReopen())
            fail(QStringLiteral("the document could not be saved and opened again"));
        m_session.settle();
        check(DocumentChecker::compareReread(before, DocumentChecker::viewOf(document())));
        check(m_session.takeFileFault());
        checkWholePictures();
    }

    void start(const DocumentChecker::View &now) { m_history.reset(document(), now); }

private:
    EditingSession &m_session;
    UndoHistory m_history;
    QStringList m_steps;
    int m_actions = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EditingSession &session = ::session();
    if (!session.isReady())
        return 0;
    ByteReader in(data, size);
    Run run(session);
    session.settle();
    const int first = in.byte();
    run.step(session.newDocument(1 + first % 3, 1 + (first / 3) % 4));
    session.settle();
    if (!session.document())
        run.fail(QStringLiteral("File > New made no document"));
    if (session.document()->isModified())
        run.fail(QStringLiteral("a new document is marked modified"));
    // What the last check saw: nothing happens between one action's check and the next action.
    DocumentChecker::View before = DocumentChecker::viewOf(*session.document());
    run.start(before);
    for (int i = 0; i < maxActions && !in.atEnd(); ++i) {
        CTDocument *doc = session.document();
        const bool wasModified = doc->isModified();
        const int records = doc->undoStack()->recordCount();
        const int done = doc->undoStack()->doneCount();
        const qint64 started = threadMilliseconds();
        const EditingSession::Action action = session.perform(in);
        run.step(action.words);
        session.settle();
        const qint64 took = threadMilliseconds() - started;
        if (slowActionLimit() > 0 && took > slowActionLimit()) {
            run.fail(QStringLiteral("the action took %1 ms of processor time, more than %2 ms")
                             .arg(took)
                             .arg(slowActionLimit()));
        }
        if (!session.document())
            run.fail(QStringLiteral("the document is gone"));
        // Undo and redo record nothing, but change the document as much as a record does.
        const bool recorded = session.document() == doc
                && (doc->undoStack()->recordCount() != records
                    || doc->undoStack()->doneCount() != done);
        before = run.afterAction(action, before, wasModified, doc, recorded);
    }
    run.atEnd(before);
    return 0;
}
