// Decodes the input into a sequence of up to 60 user actions on one document in a main window,
// performs each through the window's commands, keys and tools, and checks after each that
// undo and redo bring back what the user saw, that a save and reopen changes nothing, that no
// formatting, layout or typing loses text, that every chain's layout is whole, that every page
// paints and that the modified flag follows the changes. A failed check prints the steps in
// words and aborts. PARVANE_FUZZ_EXPLAIN=1 prints the steps of every input.
#include "bytereader.h"
#include "documentchecker.h"
#include "editingsession.h"
#include "undohistory.h"

#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/undo/undostack.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int maxActions = 60;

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
        return application;
    }();
    Q_UNUSED(app);
    static EditingSession session;
    return session;
}

bool explaining() { return qEnvironmentVariableIntValue("PARVANE_FUZZ_EXPLAIN") != 0; }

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
                                      CTDocument *documentBefore)
    {
        CTDocument &doc = document();
        DocumentChecker::View now = DocumentChecker::viewOf(doc);
        if (&doc != documentBefore) {
            // Saved and opened again: the user sees what was saved.
            check(DocumentChecker::compareReread(before, now));
            m_history.reset(doc);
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
            check(DocumentChecker::sameTables(before, now));
            break;
        case EditingSession::Kind::Text:
            if (!action.typed.isNull() && now.bytes != before.bytes)
                check(typedCharacterIsThere(action.typed));
            break;
        default:
            break;
        }
        check(DocumentChecker::layoutFault(doc));
        // What did not change draws as before; the view draws the selection itself.
        if (now.bytes != before.bytes)
            m_session.paintAllPages();
        check(DocumentChecker::modifiedFault(before, now, wasModified, doc.isModified(),
                                             action.kind == EditingSession::Kind::Saved,
                                             action.kind == EditingSession::Kind::Look));
        return now;
    }

    QString typedCharacterIsThere(QChar typed)
    {
        CTWordProcessor *wp = CTWordProcessor::of(&document());
        if (!wp || !wp->caret().block || !wp->caret().block->textContainer())
            return QString();
        // The text as the user reads it: a drop cap's letters stand before their paragraph's
        // runs, and a caret past the drop cap stands after them.
        const CTTextPosition &caret = wp->caret();
        QString text;
        int at = -1;
        for (const Paragraph *p : caret.block->textContainer()->paragraphs()) {
            const QString cap = p->hasDropCap() ? QString::fromLatin1(p->dropCapText()) : QString();
            if (p == caret.paragraph) {
                // The paragraph offset counts a drop cap passed as one place.
                const bool pastCap = !cap.isEmpty() && !caret.beforeDropCap;
                const int inRuns = caret.paragraphOffset() - (pastCap ? 1 : 0);
                at = int(text.size()) + (pastCap ? int(cap.size()) : 0) + inRuns - 1;
            }
            text += cap + QString::fromLatin1(p->text());
        }
        if (at < 0 || at >= text.size() || text.at(at) != typed) {
            return QStringLiteral("typed '%1' is not before the caret at %2 of \"%3\"")
                    .arg(typed)
                    .arg(at + 1)
                    .arg(text.left(120));
        }
        return QString();
    }

    // Undo every done frame, then redo them all; then save and open again.
    void atEnd()
    {
        CTDocument *doc = &document();
        CTUndoStack *stack = doc->undoStack();
        const DocumentChecker::View last = DocumentChecker::viewOf(*doc);
        const int done = stack->doneCount();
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
        }
        step(QStringLiteral("(at the end) File > Save As, File > Open of that file"));
        const DocumentChecker::View before = DocumentChecker::viewOf(*doc);
        if (!m_session.saveAndReopen())
            fail(QStringLiteral("the document could not be saved and opened again"));
        m_session.settle();
        check(DocumentChecker::compareReread(before, DocumentChecker::viewOf(document())));
        m_session.paintAllPages();
    }

    void start() { m_history.reset(document()); }

private:
    EditingSession &m_session;
    UndoHistory m_history;
    QStringList m_steps;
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
    run.start();
    // What the last check saw: nothing happens between one action's check and the next action.
    DocumentChecker::View before = DocumentChecker::viewOf(*session.document());
    for (int i = 0; i < maxActions && !in.atEnd(); ++i) {
        CTDocument *doc = session.document();
        const bool wasModified = doc->isModified();
        const EditingSession::Action action = session.perform(in);
        run.step(action.words);
        session.settle();
        if (!session.document())
            run.fail(QStringLiteral("the document is gone"));
        before = run.afterAction(action, before, wasModified, doc);
    }
    run.atEnd();
    return 0;
}
