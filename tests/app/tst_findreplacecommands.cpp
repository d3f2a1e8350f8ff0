/*
 * Opens the Find and Replace dialog through the main window's Edit menu or its shortcut and works
 * it from inside. onDialog() sets a hook that gets the dialog in place of a modal run, so
 * triggering a menu action returns after the hook is done and the checks follow directly. Boxes go
 * to m_boxes through a second hook, set in init(). Two tests clear one of these hooks to get a
 * real window, and there a timer has to be armed before the blocking call. Results are read from
 * the text, the undo stack and the screen.
 */
#include "../document/documentfixture.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/undo/undostack.h"
#include "mainwindowfixture.h"
#include "text/dialogs/findreplacedlg.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"
#include "views/documentview.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>

// Edit > Find and Edit > Replace of the main window, with the dialog they open.
class tst_FindReplaceCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup() { m_fixture.closeWindow(); }
    void openOnTheirPage_data();
    void openOnTheirPage();
    void nothingWithoutTextEditing();
    void replaceAllIsOneUndoStep_data();
    void replaceAllIsOneUndoStep();
    void replaceAllInOneParagraph_data();
    void replaceAllInOneParagraph();
    void shortcutsWorkAfterTheDialog();
    void replacedCountLeavesTheFieldsInSight_data();
    void replacedCountLeavesTheFieldsInSight();
    void findNextKeepsTheMatchClearOfTheDialog_data();
    void findNextKeepsTheMatchClearOfTheDialog();

private:
    CTTextBlock *editedBlock() const
    {
        // The cast holds only while the active block is a text block. Null passes through, as
        // after setActiveBlock(nullptr).
        return static_cast<CTTextBlock *>(m_window->documentView()->getActiveBlock());
    }
    void type(const QString &text);
    // The dialog the command opens goes to the function, which may work it.
    void onDialog(std::function<void(CTFindReplaceDlg *)> work);

    MainWindowFixture m_fixture;
    CTParvane *m_window = nullptr;
    QStringList m_boxes;
};

void tst_FindReplaceCommands::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    QVERIFY(m_fixture.newDocument(1, 2));
    // A new document is typed into on its first page.
    QVERIFY(editedBlock());
    m_boxes.clear();
    // Answers each box with 0 without showing it, so Replace All does not wait for someone to
    // close its report.
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_boxes.append(request.caption + QLatin1Char('|') + request.text);
        return 0;
    });
}

void tst_FindReplaceCommands::type(const QString &text)
{
    // The keys go straight to the word processor, so typing needs neither focus nor an active
    // window. It takes one code unit at a time, which suits the plain text used here.
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        CTWordProcessor::of(m_window->document())->blockKeyPress(&key, editedBlock());
    }
}

void tst_FindReplaceCommands::onDialog(std::function<void(CTFindReplaceDlg *)> work)
{
    // The hook stays set after this returns, while the functions passed in often hold references
    // to a test's locals. A test therefore sets its own hook, or clears it, before it opens the
    // dialog.
    MessageBox::setDialogHook([work](QDialog *dialog) {
        work(qobject_cast<CTFindReplaceDlg *>(dialog));
        return int(QDialog::Rejected);
    });
}

void tst_FindReplaceCommands::openOnTheirPage_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("status");

    QTest::newRow("find") << 11080 << "Find"
                          << "Searching text...";
    QTest::newRow("replace") << 11090 << "Replace"
                             << "Replacing text...";
}

void tst_FindReplaceCommands::openOnTheirPage()
{
    QFETCH(int, id);
    QFETCH(QString, page);
    QFETCH(QString, status);

    QStringList seen;
    // The status text is there only while the dialog is open, so it is collected in here;
    // afterwards the bar has to read "Ready." again.
    onDialog([&](CTFindReplaceDlg *dialog) {
        QVERIFY(dialog);
        seen << dialog->windowTitle() << dialog->objectName() << dialog->currentPage()
             << m_window->statusBar()->currentMessage();
        QCOMPARE(dialog->parentWidget(), m_window);
        QVERIFY(dialog->isModal());
    });
    findMenuAction(m_window->editMenu(), id)->trigger();
    QCOMPARE(seen, (QStringList {"Find and Replace", "Find and Replace", page, status}));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Ready."));
}

void tst_FindReplaceCommands::nothingWithoutTextEditing()
{
    // With no active block there is no text to search, so neither command may open the dialog; the
    // hook would count it.
    m_window->documentView()->setActiveBlock(nullptr);
    int dialogs = 0;
    onDialog([&](CTFindReplaceDlg *) { ++dialogs; });
    findMenuAction(m_window->editMenu(), 11080)->trigger();
    findMenuAction(m_window->editMenu(), 11090)->trigger();
    QCOMPARE(dialogs, 0);
}

void tst_FindReplaceCommands::replaceAllIsOneUndoStep_data()
{
    QTest::addColumn<bool>("unlinked");
    QTest::newRow("in the pages' chain") << false;
    // The first page's block taken out of the chain first: redoing the unlink must give it back
    // the text the Replace All was recorded in.
    QTest::newRow("in a block unlinked from the chain") << true;
}

void tst_FindReplaceCommands::replaceAllIsOneUndoStep()
{
    QFETCH(bool, unlinked);
    CTUndoStack *stack = m_window->document()->undoStack();
    const int done = stack->doneCount();
    CTTextBlock *block = editedBlock();
    if (unlinked) {
        block->slotUnlink();
        CTDocumentView *view = m_window->documentView();
        // A point 20 right and 10 down from the block's corner, in document units, scaled by the
        // zoom and then turned into viewport coordinates; the click there has to make the block
        // the edited one.
        const QPoint inBlock = view->contentsToViewport(
                (block->documentRect().topLeft() + QPoint(20, 10)) * view->zoom());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, inBlock);
        QCOMPARE(editedBlock(), block);
    }
    type(QStringLiteral("banana"));
    CTTextContainer *text = editedBlock()->textContainer();
    QCOMPARE(text->plainText(), QStringLiteral("banana\r"));
    // Taken after the typing, so that mid(frames) below leaves just what Replace All recorded.
    const int frames = stack->frameCount();
    onDialog([](CTFindReplaceDlg *dialog) {
        QVERIFY(dialog);
        // The second combo box of this name belongs to the Replace page; the Find Next test uses
        // the first.
        dialog->findChildren<QComboBox *>(QStringLiteral("ComboFind")).at(1)->setEditText("a");
        dialog->findChild<QComboBox *>(QStringLiteral("ComboReplace"))->setEditText("bb");
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Replace All"))
                button->click();
        }
    });
    findMenuAction(m_window->editMenu(), 11090)->trigger();
    QCOMPARE(m_boxes, QStringList {"Find and Replace |3 times replaced"});
    // b + bb + n + bb + n + bb: three matches of one letter become two each, so six characters
    // grow to nine and the caret belongs at 9. Undo must bring it back to 6, the end of "banana".
    QCOMPARE(text->plainText(), QStringLiteral("bbbnbbnbb\r"));
    const CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    QCOMPARE(wp->caret().textOffset(), 9);
    QCOMPARE(frameNames(stack).mid(frames), QStringList {"Replace All"});
    stack->slotUndo();
    QCOMPARE(text->plainText(), QStringLiteral("banana\r"));
    QCOMPARE(wp->caret().textOffset(), 6);
    stack->slotRedo();
    QCOMPARE(text->plainText(), QStringLiteral("bbbnbbnbb\r"));
    // Everything undone and redone: the replacement comes back with the typing it replaced in.
    const int steps = stack->doneCount() - done;
    // In the unlinked row this goes back past the unlink itself, so the redo has to unlink the
    // block again before the typing and the replacement can apply to it.
    for (int i = 0; i < steps; ++i)
        stack->slotUndo();
    for (int i = 0; i < steps; ++i)
        stack->slotRedo();
    // Asks the block for its text again instead of using the pointer from before, because the
    // unlink was undone and redone and the block could now hold another container.
    QCOMPARE(block->textContainer()->plainText(), QStringLiteral("bbbnbbnbb\r"));
}

void tst_FindReplaceCommands::replaceAllInOneParagraph_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("times");
    // 4002 / 4 gives 1000 matches with two letters left over, so 1000 "b" and "aa" remain.
    QTest::newRow("many matches, shorter")
            << QString(4002, QLatin1Char('a')) << QStringLiteral("aaaa") << QStringLiteral("b")
            << QString(1000, QLatin1Char('b')) + "aa" << 1000;
    // 9000 characters before and 12000 after: the one row long enough for the second-page check
    // below.
    QTest::newRow("over two pages")
            << QStringLiteral("ab ").repeated(3000) << QStringLiteral("b") << QStringLiteral("cd")
            << QStringLiteral("acd ").repeated(3000) << 3000;
    // "xab" matches as well, since the search is not bound to whole words; the blank in "c d" cuts
    // one word into two.
    QTest::newRow("words, longer")
            << QStringLiteral("ab ab  ab\tab, xab") << QStringLiteral("ab") << QStringLiteral("c d")
            << QStringLiteral("c d c d  c d\tc d, xc d") << 5;
    QTest::newRow("blanks taken out") << QStringLiteral("a b c\rd e") << QStringLiteral(" ")
                                      << QStringLiteral("") << QStringLiteral("abc\rde") << 3;
    QTest::newRow("a whole word taken out") << QStringLiteral("x yy x yy") << QStringLiteral("yy")
                                            << QString() << QStringLiteral("x  x ") << 2;
}

// Replace All through the dialog's button in one paragraph of many matches: the text as each
// replacement would leave it, words and runs as typing would cut them, and Undo and Redo give
// back each state exactly.
void tst_FindReplaceCommands::replaceAllInOneParagraph()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(QString, result);
    QFETCH(int, times);
    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    QVERIFY(wp->pastePlainText(text));
    CTTextContainer *container = editedBlock()->textContainer();
    // Writes each run and word with its measures as a line of text, so that two states compare in
    // one QCOMPARE and a failure shows where they differ. plainText() alone would miss the same
    // letters cut or measured differently.
    const auto shape = [container] {
        QStringList parts;
        for (const Paragraph *p : container->paragraphs()) {
            for (const Titbit *run : p->titbits())
                parts << QStringLiteral("run %1 %2 %3")
                                 .arg(run->count)
                                 .arg(run->width)
                                 .arg(QString::fromLatin1(run->text));
            for (const Word *w : p->words())
                parts << QStringLiteral("word %1 %2 %3 %4 %5 %6")
                                 .arg(w->count)
                                 .arg(w->width)
                                 .arg(w->space)
                                 .arg(w->kind)
                                 .arg(w->ascent)
                                 .arg(w->descent);
        }
        return parts;
    };
    const QStringList before = shape();
    onDialog([&](CTFindReplaceDlg *dialog) {
        QVERIFY(dialog);
        dialog->findChildren<QComboBox *>(QStringLiteral("ComboFind")).at(1)->setEditText(find);
        dialog->findChild<QComboBox *>(QStringLiteral("ComboReplace"))->setEditText(replace);
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Replace All"))
                button->click();
        }
    });
    findMenuAction(m_window->editMenu(), 11090)->trigger();
    QCOMPARE(m_boxes,
             QStringList {QStringLiteral("Find and Replace |%1 times replaced").arg(times)});
    QCOMPARE(container->plainText(), result + QLatin1Char('\r'));
    const QStringList replaced = shape();
    CTUndoStack *stack = m_window->document()->undoStack();
    stack->slotUndo();
    QCOMPARE(container->plainText(), text + QLatin1Char('\r'));
    QCOMPARE(shape(), before);
    stack->slotRedo();
    QCOMPARE(shape(), replaced);
    QVERIFY(editedBlock()->lines().size() > 0);
    // Just the row with 9000 characters gets in here; its text must reach the second page's block,
    // which has to have lines again after the redo.
    if (text.size() > 6000)
        QVERIFY(defaultBlocks(*m_window->document()).at(1)->lines().size() > 0);
    // The same text pasted anew is cut and measured the same.
    wp->selectAll();
    QVERIFY(wp->pastePlainText(result));
    QCOMPARE(shape(), replaced);
}

// The dialog, run for real from its shortcut and closed: on a display without a window manager
// nothing makes the main window active again, and its shortcuts would stay dead.
void tst_FindReplaceCommands::shortcutsWorkAfterTheDialog()
{
    // Without a hook the dialog runs its own event loop, which is the case this test needs.
    MessageBox::setDialogHook({});
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    type(QStringLiteral("abc"));
    CTTextContainer *text = editedBlock()->textContainer();
    QString shown;
    // Queued before the key is sent, because keyClick() does not return until the dialog is
    // closed; the timer fires inside the dialog's loop and closes it. If no dialog is up, shown
    // stays empty and the comparison fails.
    QTimer::singleShot(0, [&shown] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = dialog->windowTitle();
        dialog->reject();
    });
    QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(shown, QStringLiteral("Find and Replace"));

    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Ctrl+Z has to reach the main window again. One press takes "abc" back whole, so typing in a
    // row is one undo step.
    QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->plainText(), QStringLiteral("\r"));
}

void tst_FindReplaceCommands::replacedCountLeavesTheFieldsInSight_data()
{
    QTest::addColumn<QPoint>("place"); // of the dialog, in hundredths of the screen

    QTest::newRow("left: the box goes right of it") << QPoint(5, 30);
    QTest::newRow("right: the box goes left of it") << QPoint(60, 30);
    QTest::newRow("middle") << QPoint(35, 30);
}

// The box that reports Replace All, a real one: without a window manager it would stand over the
// middle of the dialog, hiding the fields it reports on.
void tst_FindReplaceCommands::replacedCountLeavesTheFieldsInSight()
{
    QFETCH(QPoint, place);
    MessageBox::setMessageHook({});
    type(QStringLiteral("banana"));
    const QRect screen = m_window->screen()->availableGeometry();
    QRect dialogFrame;
    QRect boxFrame;
    QString report;
    onDialog([&](CTFindReplaceDlg *dialog) {
        dialog->show();
        dialog->move(screen.topLeft()
                     + QPoint(screen.width() * place.x() / 100, screen.height() * place.y() / 100));
        dialogFrame = dialog->frameGeometry();
        dialog->findChildren<QComboBox *>(QStringLiteral("ComboFind")).at(1)->setEditText("a");
        dialog->findChild<QComboBox *>(QStringLiteral("ComboReplace"))->setEditText("o");
        // The click below blocks until the box is closed, so the timer is set first; it runs in
        // the box's loop, takes text and frame while the box is still up, then closes it.
        QTimer::singleShot(0, dialog, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            report = box->text();
            boxFrame = box->frameGeometry();
            box->done(0);
        });
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Replace All"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        dialog->hide();
    });
    findMenuAction(m_window->editMenu(), 11090)->trigger();
    // Checked first: had no box appeared, boxFrame would be an empty rectangle that tells nothing.
    QCOMPARE(report, QStringLiteral("3 times replaced"));
    QVERIFY2(!boxFrame.intersects(dialogFrame) && screen.contains(boxFrame),
             qPrintable(QStringLiteral("box %1,%2 %3x%4 over the dialog %5,%6 %7x%8")
                                .arg(boxFrame.x())
                                .arg(boxFrame.y())
                                .arg(boxFrame.width())
                                .arg(boxFrame.height())
                                .arg(dialogFrame.x())
                                .arg(dialogFrame.y())
                                .arg(dialogFrame.width())
                                .arg(dialogFrame.height())));
}

void tst_FindReplaceCommands::findNextKeepsTheMatchClearOfTheDialog_data()
{
    QTest::addColumn<int>("dialogTop");
    QTest::addColumn<bool>("above");

    // The dialog's top, in hundredths of the view's height.
    QTest::newRow("over the middle: the match goes above") << 40 << true;
    QTest::newRow("near the top: the match goes below") << 5 << false;
}

// A match far down the text is scrolled into the view, and never under the dialog.
void tst_FindReplaceCommands::findNextKeepsTheMatchClearOfTheDialog()
{
    QFETCH(int, dialogTop);
    QFETCH(bool, above);

    CTWordProcessor *wp = CTWordProcessor::of(m_window->document());
    QString text;
    // Sixty lines, 0 to 59, keep the match well below the start; the caret goes back there so that
    // the search runs forward to it and has to scroll.
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    QVERIFY(wp->pastePlainText(text + QStringLiteral("needle")));
    wp->moveTextStart();
    CTDocumentView *view = m_window->documentView();
    QWidget *viewport = view->viewport();
    QRect area;
    onDialog([&](CTFindReplaceDlg *dialog) {
        dialog->show();
        // With a view 500 high, 40 puts the dialog's top at 200 and leaves space above, while 5
        // puts it at 25, where the match has to go below.
        dialog->move(viewport->mapToGlobal(QPoint(20, viewport->height() * dialogTop / 100)));
        // Kept in the viewport's coordinates and with the window frame, to compare with pixels of
        // the grabbed image.
        area = QRect(viewport->mapFromGlobal(dialog->frameGeometry().topLeft()),
                     dialog->frameGeometry().size());
        dialog->findChildren<QComboBox *>(QStringLiteral("ComboFind"))
                .at(0)
                ->setEditText(QStringLiteral("needle"));
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == QStringLiteral("Find Next"))
                b->click();
        }
        dialog->hide();
    });
    findMenuAction(m_window->editMenu(), 11080)->trigger();
    QVERIFY(wp->hasSelection());

    // The selected word, painted in the selection's blue.
    const QImage shown = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Grows to the smallest rectangle around all pixels of pure blue. The image comes from the
    // viewport alone, so a dialog on top would not show in it and the overlap is checked by
    // coordinates. RGB32 makes the pixels opaque, as qRgb() values are.
    QRect selected;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == qRgb(0, 0, 255))
                selected |= QRect(x, y, 1, 1);
    QVERIFY(!selected.isEmpty());
    QVERIFY2(!selected.intersects(area),
             qPrintable(QStringLiteral("match %1,%2 under the dialog at %3..%4")
                                .arg(selected.top())
                                .arg(selected.bottom())
                                .arg(area.top())
                                .arg(area.bottom())));
    // The two do not overlap at this point, so whether the match's last row lies over the dialog's
    // top tells above from below.
    QCOMPARE(selected.bottom() < area.top(), above);
}

QTEST_MAIN(tst_FindReplaceCommands)
#include "tst_findreplacecommands.moc"
