/*
 * Drives the main window's View, Insert, Format and Tools commands through menu actions or slots
 * and checks widgets, document contents, undo frames and keyboard focus. Before a test runs,
 * init() opens a window with a two-page document, and answerDialogs() puts in a hook that stands
 * in for running dialogs. Tests set m_answer and m_typedCount before they issue a command; the
 * hook reads them, appends to m_dialogs and returns a result, so no dialog waits for a user. Tests
 * that need another kind or number of pages replace the document and take their pages from the new
 * one.
 */
#include "../document/documentfixture.h"
#include "app/dialogexec.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "colour/fills/gradientdlg.h"
#include "colour/fills/patterndlg.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undohost.h"
#include "document/undo/undostack.h"
#include "mainwindowfixture.h"
#include "text/editing/carette.h"
#include "text/editing/wordprocessor.h"
#include "text/model/textcontainer.h"
#include "tools/select.h"
#include "views/documentview.h"
#include "views/navigation/insertpagesdlg.h"
#include "views/ruler/ruler.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

namespace {

// A null action counts as unchecked, so true means both that the item exists and that it is
// checked.
bool isChecked(const QMenu *menu, int id)
{
    const QAction *action = findMenuAction(menu, id);
    return action && action->isChecked();
}

// What a dialog showed: its caption, and for the insert-pages dialog its two fields.
struct SeenDialog
{
    QString caption;
    // Stays empty, like count, for a dialog that is not a CTInsertPagesDlg.
    QString after;
    QString count;
    // Compared by address after the dialog has been answered; null means the dialog had no parent.
    QWidget *parent = nullptr;
};

} // namespace

// The View, Insert, Format and Tools commands of the main window.
class tst_MenuCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void barToggles_data();
    void barToggles();
    void floatingObjectBarHidesItsWindow();
    void rulers();
    void showAll();
    void insertPage_data();
    void insertPage();
    void typingAfterPagesChange_data();
    void typingAfterPagesChange();
    void insertSection_data();
    void insertSection();
    void formatBlock();
    void paintingOrder_data();
    void paintingOrder();
    void alignmentAsksForTheSelection();
    void patternAndGradientEditors();
    void keysReturnToTheTextAfterMenus_data();
    void keysReturnToTheTextAfterMenus();

private:
    // Puts the picture on m_page, so it suits tests that keep the document made by init().
    CTObjectBlock *pictureBlock(QPoint at) { return MainWindowFixture::pictureBlock(m_page, at); }
    CTSelect *selectWithTool(const QList<CTBlock *> &blocks)
    {
        return m_fixture.selectWithTool(blocks);
    }
    CTSelect *selectTool() const { return m_fixture.selectTool(); }
    // Every dialog is recorded and answered with m_answer.
    void answerDialogs();

    MainWindowFixture m_fixture;
    // Borrowed from the fixture and set anew by init() before each test function and data row.
    CTParvane *m_window = nullptr;
    // Page 1 of the document init() made. A test that calls newDocument() again does not update it
    // and must go through document->page().
    CTPage *m_page = nullptr;
    // In the order shown; init() empties it, so sizes count the dialogs of one test row.
    QList<SeenDialog> m_dialogs;
    // What the dialog hook answers; an insert-pages dialog gets the fields typed first.
    int m_answer = QDialog::Rejected;
    // Empty means that the count the dialog proposes is left as it is.
    QString m_typedCount;
};

// Qt Test runs no test function when this fails, so the tests can rely on the fixture being set
// up.
void tst_MenuCommands::initTestCase() { QVERIFY(m_fixture.setUp()); }

void tst_MenuCommands::cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }

void tst_MenuCommands::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    // Kind 1 is the text document of the data tables below, here with two pages.
    QVERIFY(m_fixture.newDocument(1, 2));
    m_page = m_window->document()->page(1);
    m_dialogs.clear();
    // Rejection is the default, so a test that wants a command carried out has to set Accepted
    // before it calls the command.
    m_answer = QDialog::Rejected;
    m_typedCount.clear();
    answerDialogs();
}

void tst_MenuCommands::answerDialogs()
{
    // The lambda captures this and reads m_answer and m_typedCount when a dialog comes up, so they
    // may change after the hook is installed. Both return statements must yield int, since the
    // return type is deduced.
    const auto hook = [this](QDialog *dialog) {
        SeenDialog seen {dialog->windowTitle(), {}, {}, dialog->parentWidget()};
        if (auto *pages = qobject_cast<CTInsertPagesDlg *>(dialog)) {
            // Both fields are read before the count is typed. With m_typedCount "2" and a proposal
            // of "1", seen.count is "1" while the dialog goes on with "2".
            seen.after = pages->afterField()->text();
            seen.count = pages->countField()->text();
            if (!m_typedCount.isEmpty())
                pages->countField()->setText(m_typedCount);
            // done() ends the dialog with the chosen answer, and result() is read back afterwards,
            // so the caller gets the code the dialog itself holds.
            pages->done(m_answer);
            m_dialogs.append(seen);
            return pages->result();
        }
        // Other dialogs are just recorded: done() is not called on them, and the caller sees
        // m_answer as the result.
        m_dialogs.append(seen);
        return m_answer;
    };
    // The same hook goes to both places, so a dialog run through either one lands in m_dialogs.
    MessageBox::setDialogHook(hook);
    setDialogExec(hook);
}

void tst_MenuCommands::cleanup()
{
    // The window closes while the setDialogExec() hook is still in place, so a dialog run through
    // it during closing is still answered.
    m_fixture.closeWindow();
    setDialogExec({});
}

void tst_MenuCommands::barToggles_data()
{
    QTest::addColumn<int>("id");
    // The message announced when the bar is switched; once the command is done the status bar
    // reads "Ready." for all rows.
    QTest::addColumn<QString>("status");
    QTest::newRow("Standardbar") << 12010 << "Toggle toolbar...";
    QTest::newRow("Statusbar") << 12020 << "Toggle statusbar...";
    QTest::newRow("Mainbar") << 12060 << "Toggle mainbar...";
    QTest::newRow("Objectbar") << 12030 << "Toggle objectbar...";
}

// Twice through the menu: hidden, then shown again, the check following each time.
void tst_MenuCommands::barToggles()
{
    QFETCH(int, id);
    QFETCH(QString, status);
    CTDockBar *objectBar = m_window->getObjectBar(false, false);
    m_window->updateObjectBar();
    // Maps the command id to the widget it shows or hides. Any id other than the first three falls
    // through to the object bar, so a new row needs a branch of its own. The casts give the
    // branches one common pointer type.
    const QWidget *bar = id == 12010 ? static_cast<QWidget *>(m_window->fileToolBar())
            : id == 12020            ? static_cast<QWidget *>(m_window->statusBar())
            : id == 12060            ? static_cast<QWidget *>(m_window->mainBar()->toolBar())
                                     : static_cast<QWidget *>(objectBar->toolBar());
    QVERIFY(bar && bar->isVisible());
    QAction *item = findMenuAction(m_window->viewMenu(), id);
    QStringList messages;
    connect(m_window->statusBar(), &QStatusBar::messageChanged, this,
            [&messages](const QString &text) { messages << text; });

    item->trigger();
    // isHidden() asks about the bar itself; !isVisible() would also hold if just a parent were not
    // shown.
    QVERIFY(bar->isHidden());
    QVERIFY(!item->isChecked());
    // One trigger can change the message more than once, so first() looks at the start of the
    // first toggle and last() at the end of the second.
    QCOMPARE(messages.first(), status);
    item->trigger();
    QVERIFY(bar->isVisible());
    QVERIFY(item->isChecked());
    QCOMPARE(messages.last(), QStringLiteral("Ready."));
}

void tst_MenuCommands::floatingObjectBarHidesItsWindow()
{
    CTDockBar *objectBar = m_window->getObjectBar(false, false);
    m_window->updateObjectBar();
    // Once undocked, contentWidget() is what the command shows and hides, while toolBar() stays
    // hidden through both toggles.
    objectBar->MakeDock(false);
    QWidget *floating = objectBar->contentWidget();
    QVERIFY(floating->isVisible());
    QVERIFY(objectBar->toolBar()->isHidden());
    m_window->slotViewObjectBar();
    QVERIFY(floating->isHidden());
    QVERIFY(objectBar->toolBar()->isHidden());
    QVERIFY(!isChecked(m_window->viewMenu(), 12030));
    m_window->slotViewObjectBar();
    QVERIFY(floating->isVisible());
    QVERIFY(objectBar->toolBar()->isHidden()); // the docked bar stays out of the way
    QVERIFY(isChecked(m_window->viewMenu(), 12030));
}

void tst_MenuCommands::rulers()
{
    CTDocumentView *view = m_window->documentView();
    QVERIFY(view->getHorizontalRuler()->isVisible());
    // One command switches both rulers, so the horizontal and the vertical one are checked after
    // each call.
    m_window->slotViewRulers();
    QVERIFY(view->getHorizontalRuler()->isHidden());
    QVERIFY(view->getVerticalRuler()->isHidden());
    QVERIFY(!isChecked(m_window->viewMenu(), 12050));
    m_window->slotViewRulers();
    QVERIFY(view->getHorizontalRuler()->isVisible());
    QVERIFY(view->getVerticalRuler()->isVisible());
    QVERIFY(isChecked(m_window->viewMenu(), 12050));

    // Without a view there is nothing to show; the item loses its check.
    m_window->slotFileClose();
    QVERIFY(!m_window->documentView());
    m_window->slotViewRulers();
    // The item was checked while the document was open, so this shows that the check really went
    // away.
    QVERIFY(!isChecked(m_window->viewMenu(), 12050));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Ready."));
}

// Show All shows the select tool's anchor; a tool made later starts from the same flag.
void tst_MenuCommands::showAll()
{
    CTSelect *select = selectWithTool({pictureBlock(QPoint(100, 100))});
    QVERIFY(select);
    QVERIFY(!select->showsAnchor());
    m_window->slotViewShowAll();
    QVERIFY(m_window->showAll());
    QVERIFY(select->showsAnchor());
    QVERIFY(isChecked(m_window->viewMenu(), 12070));
    // The first call switches the select tool off and the second makes a new one. The old pointer
    // must not be used after this, so the checks below ask selectTool() again.
    m_window->slotControlSel();
    m_window->slotControlSel();
    QVERIFY(selectTool()->showsAnchor());
    m_window->slotViewShowAll();
    QVERIFY(!m_window->showAll());
    QVERIFY(!selectTool()->showsAnchor());

    m_window->slotFileClose();
    m_window->slotViewShowAll(); // needs a document
    QVERIFY(!m_window->showAll());
}

void tst_MenuCommands::insertPage_data()
{
    QTest::addColumn<int>("kind");
    // The count the dialog offers by itself: two pages for a book, one for the other kinds. The
    // cancelled row uses a book too, so its 0 differs from what accepting would add.
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("added");
    QTest::newRow("text document") << 1 << "1" << int(QDialog::Accepted) << 1;
    QTest::newRow("book") << 2 << "2" << int(QDialog::Accepted) << 2;
    QTest::newRow("newspaper") << 3 << "1" << int(QDialog::Accepted) << 1;
    QTest::newRow("cancelled") << 2 << "2" << int(QDialog::Rejected) << 0;
}

void tst_MenuCommands::insertPage()
{
    QFETCH(int, kind);
    QFETCH(QString, proposed);
    QFETCH(int, answer);
    QFETCH(int, added);
    // Replaces the document from init(); the document and page pointers are therefore fetched
    // afterwards.
    QVERIFY(m_fixture.newDocument(kind, 3));
    CTDocument *document = m_window->document();
    answerDialogs();
    const CTPage *first = document->page(1);
    m_answer = answer;
    m_window->slotInsertPage();
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs.first().caption, QStringLiteral("Insert Pages"));
    QCOMPARE(m_dialogs.first().after, QStringLiteral("1"));
    QCOMPARE(m_dialogs.first().count, proposed);
    QCOMPARE(m_dialogs.first().parent, nullptr);
    // An accepted book gives 3 + 2 = 5 pages, a cancelled one stays at 3.
    QCOMPARE(document->pageCount(), 3 + added);
    // Compares addresses, so a new page put in front of the old first page would fail here.
    QCOMPARE(document->page(1), first); // inserted after the first page
}

void tst_MenuCommands::typingAfterPagesChange_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("filled"); // the last page the text reaches; 0 past the last page
    QTest::addColumn<bool>("insert"); // Insert > Page after page 1, else page 1 deleted
    // The first number is the page count at the start. Here two pages are filled up to page 2,
    // then a page goes in between them.
    QTest::newRow("page inserted in the middle of the text") << 2 << 2 << true;
    QTest::newRow("page inserted when the text ran past the last page") << 1 << 0 << true;
    // The text reaches page 2 of 3, so the caret stands there when page 1 is taken away.
    QTest::newRow("page deleted before the caret's page") << 3 << 2 << false;
}

// The caret stands at the end of a text that runs over the pages; a page inserted or deleted
// moves that text into another block. The caret stays in the text, is drawn where the text now
// lies, and what is typed goes there and is laid out.
void tst_MenuCommands::typingAfterPagesChange()
{
    QFETCH(int, pages);
    QFETCH(int, filled);
    QFETCH(bool, insert);
    QVERIFY(m_fixture.newDocument(1, pages));
    CTDocument *document = m_window->document();
    answerDialogs();
    auto *first = qobject_cast<CTTextBlock *>(document->page(1)->block(1));
    QVERIFY(first);
    CTTextContainer *text = first->textContainer();
    CTDocumentView *view = m_window->documentView();
    // The click puts the caret into the first block, which the keys below depend on. The point 20
    // right and 10 down from the block's corner is in document units, so it is multiplied by the
    // zoom before it is converted to viewport coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->contentsToViewport((first->documentRect().topLeft() + QPoint(20, 10))
                                               * view->zoom()));
    CTWordProcessor *wp = CTWordProcessor::of(document);
    QCOMPARE(wp->caret().block, first);
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines.append(QStringLiteral("A line of the text that fills the pages"));
    // Tells whether the text is long enough for the row: past the last page when filled is 0,
    // otherwise with at least one line laid out on page filled.
    const auto reached = [&] {
        if (filled == 0)
            return text->overflows();
        auto *last = qobject_cast<CTTextBlock *>(document->page(filled)->block(1));
        return !last->lines().isEmpty();
    };
    // Each paste adds ten lines, the added newline ending the tenth. Pasting stops as soon as the
    // target is reached, so the text runs barely past it; the limit of 40 pastes turns a layout
    // that never gets there into a failure instead of an endless loop.
    for (int i = 0; i < 40 && !reached(); ++i)
        wp->pastePlainText(lines.join(u'\n') + u'\n');
    QVERIFY(reached());
    // The last paste ended with a newline, so END stands alone in the last paragraph and marks the
    // place where the caret must remain.
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view, QStringLiteral("END"));

    if (insert) {
        // m_typedCount is empty, so the proposed single page is inserted.
        m_answer = QDialog::Accepted;
        m_window->slotInsertPage();
        QCOMPARE(document->pageCount(), pages + 1);
    } else {
        QCOMPARE(document->removePages(1, 1), 1u);
    }
    // Lets queued events run before the layout and the caret are looked at.
    QCoreApplication::processEvents();
    // The whole text is laid out, and the caret is drawn at its end.
    QVERIFY(!text->overflows());
    const CTCarette *caret = wp->carette();
    QVERIFY(caret->isVisible());
    QVERIFY(caret->block());
    // The caret may now stand in a different block from before; what must stay the same is the
    // text container the block shows.
    QCOMPARE(caret->block()->textContainer(), text);
    QVERIFY(!caret->block()->lines().isEmpty());
    // The caret's position is relative to its block. Adding the block's corner gives a document
    // position that can be compared even if the block changes.
    const QPoint drawnAt = caret->block()->documentRect().topLeft() + caret->position();
    // Left and Right bring the caret back to the same character by way of a fresh move. A caret
    // left drawn at an outdated place would differ from the result.
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(caret->block()->documentRect().topLeft() + caret->position(), drawnAt);

    QTest::keyClicks(view, QStringLiteral("TYPED"));
    // The \r is the end mark of the last paragraph, so the typed letters directly follow END at
    // the very end of the text.
    QVERIFY(text->plainText().endsWith(QStringLiteral("ENDTYPED\r")));
    QVERIFY(!text->overflows());
    // Backspace removes the D of TYPED and # takes its place, which turns ENDTYPED into ENDTYPE#.
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClicks(view, QStringLiteral("#"));
    QVERIFY(text->plainText().endsWith(QStringLiteral("ENDTYPE#\r")));
    QVERIFY(!text->overflows());
    QCOMPARE(text->laidOutLength(), text->length());
    // The drawn caret and the word processor's own caret must agree on the block.
    QCOMPARE(wp->carette()->block(), wp->caret().block);
}

void tst_MenuCommands::insertSection_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("text document") << 1;
    QTest::newRow("book") << 2;
    QTest::newRow("newspaper") << 3;
}

void tst_MenuCommands::insertSection()
{
    QFETCH(int, kind);
    QVERIFY(m_fixture.newDocument(kind, 2));
    CTDocument *document = m_window->document();
    answerDialogs();
    m_answer = QDialog::Accepted;
    m_typedCount = QStringLiteral("2");
    m_window->slotInsertSection();
    // Books and newspapers get no sections: the command shows no dialog and the single section
    // stays.
    if (kind != 1) {
        QCOMPARE(m_dialogs.size(), 0);
        QCOMPARE(document->sectionCount(), 1);
        return;
    }
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs.first().caption, QStringLiteral("Insert Sections"));
    QCOMPARE(m_dialogs.first().after, QStringLiteral("1"));
    QCOMPARE(m_dialogs.first().count, QStringLiteral("1"));
    // One section plus the two typed makes three, although the dialog had proposed one.
    QCOMPARE(document->sectionCount(), 3);
    // A single call takes back both inserted sections.
    document->undoStack()->undo(0);
    QCOMPARE(document->sectionCount(), 1);
}

void tst_MenuCommands::formatBlock()
{
    CTDocumentView *view = m_window->documentView();
    // A page's default block is no block of its own to frame.
    view->setActiveBlock(m_page->block(1));
    // The command works on the view's active block, so that is set before each call.
    m_window->slotFormatBlock();
    QCOMPARE(m_window->toolMode(), 100);

    CTTextBlock *block = drawTextBlock(m_page, QRect(100, 200, 120, 60));
    view->setActiveBlock(block);
    m_window->slotFormatBlock();
    // Mode 4 goes with the select tool, which the next line finds; in the refused case above the
    // mode was 100.
    QCOMPARE(m_window->toolMode(), 4);
    QVERIFY(selectTool());
    QCOMPARE(selectTool()->selectedBlocks(), QList<CTBlock *> {block});

    // With the select tool already on, the block is selected in it, not the tool switched off.
    CTTextBlock *other = drawTextBlock(m_page, QRect(300, 200, 120, 60));
    view->setActiveBlock(other);
    // Checked while the select tool is still on from the step before, so the command below starts
    // with the new block active and the old one selected.
    QCOMPARE(m_window->activeBlock(), other);
    m_window->slotFormatBlock();
    QCOMPARE(m_window->toolMode(), 4);
    QCOMPARE(selectTool()->selectedBlocks(), QList<CTBlock *> {other});
}

void tst_MenuCommands::paintingOrder_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("selected"); // index of the one selected block, -1 for two
    // Listed from back to front by original index: {2, 0, 1} means that the third picture now lies
    // beneath the other two.
    QTest::addColumn<QList<int>>("order"); // the three blocks after the command
    QTest::addColumn<QString>("frame");
    QTest::newRow("send behind") << 22020 << 2 << QList<int> {2, 0, 1} << "Send Back";
    QTest::newRow("bring front") << 22030 << 0 << QList<int> {1, 2, 0} << "Bring Forward";
    QTest::newRow("level backward") << 22040 << 2 << QList<int> {0, 2, 1} << "Level Back";
    QTest::newRow("level forward") << 22050 << 0 << QList<int> {1, 0, 2} << "Level Forward";
    // With two blocks selected the command does nothing: the order stays and the empty frame name
    // stands for no undo frame.
    QTest::newRow("two selected") << 22020 << -1 << QList<int> {0, 1, 2} << QString();
}

void tst_MenuCommands::paintingOrder()
{
    QFETCH(int, id);
    QFETCH(int, selected);
    QFETCH(QList<int>, order);
    QFETCH(QString, frame);
    const QList<CTBlock *> blocks {pictureBlock(QPoint(100, 100)), pictureBlock(QPoint(110, 110)),
                                   pictureBlock(QPoint(120, 120))};
    selectWithTool(selected < 0 ? blocks.mid(0, 2) : QList<CTBlock *> {blocks.at(selected)});
    // Taken after the pictures are made and selected, so that undo frames from the preparation are
    // not counted as the command's.
    const QStringList framesBefore = frameNames(m_window->document()->undoStack());
    findMenuAction(m_window->formatMenu(), id)->trigger();
    QList<CTBlock *> expected;
    for (const int i : order)
        expected << blocks.at(i);
    // The page's own block comes before the pictures in the list, so the last three entries are
    // compared. Sending a picture to the back thus puts it beneath the other pictures but still
    // above the page's block.
    QCOMPARE(m_page->blocks().mid(m_page->blockCount() - 3), expected);
    const QStringList frames = frameNames(m_window->document()->undoStack());
    QCOMPARE(frames.mid(framesBefore.size()),
             frame.isEmpty() ? QStringList() : QStringList {frame});
}

void tst_MenuCommands::alignmentAsksForTheSelection()
{
    m_window->slotLayoutAligment(); // no select tool: no dialog
    QCOMPARE(m_dialogs.size(), 0);
    // Two blocks are selected, and the count of 1 below comes from the second call alone.
    selectWithTool({pictureBlock(QPoint(100, 100)), pictureBlock(QPoint(200, 150))});
    m_window->slotLayoutAligment();
    QCOMPARE(m_dialogs.size(), 1);
}

// The editors need no document and belong to the main window.
void tst_MenuCommands::patternAndGradientEditors()
{
    // Leaves the window without a document, so both menu items must work with the window alone.
    m_window->slotFileClose();
    findMenuAction(m_window->toolsMenu(), 20010)->trigger();
    findMenuAction(m_window->toolsMenu(), 20020)->trigger();
    QCOMPARE(m_dialogs.size(), 2);
    QCOMPARE(m_dialogs.at(0).caption, QStringLiteral("Pattern Editor"));
    QCOMPARE(m_dialogs.at(0).parent, m_window);
    QCOMPARE(m_dialogs.at(1).caption, QStringLiteral("Gradient Editor"));
    QCOMPARE(m_dialogs.at(1).parent, m_window);
}

void tst_MenuCommands::keysReturnToTheTextAfterMenus_data()
{
    // The keys are separated by blanks and sent one by one. After an Esc has closed the popup, the
    // next Esc goes to whichever widget has the focus.
    QTest::addColumn<QString>("keys");
    // A letter opens its menu with Alt; "Esc" closes what is open.
    QTest::newRow("one menu") << "E Esc Esc";
    QTest::newRow("two menus") << "O Esc E Esc Esc";
    QTest::newRow("three menus") << "O Esc E Esc V Esc Esc";
}

// Whatever opened and closed the menus, the keys that follow go to the document again.
void tst_MenuCommands::keysReturnToTheTextAfterMenus()
{
    QFETCH(QString, keys);
    // Focus checks mean something only in an active window, so a platform that cannot activate one
    // skips the test instead of failing it.
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window))
        QSKIP("the platform does not activate windows");
    CTDocumentView *view = m_window->documentView();
    view->setFocus();
    QCOMPARE(QApplication::focusWidget(), view);

    for (const QString &key : keys.split(' ')) {
        // QTest sends a key straight to the widget it is given. An open popup receives the keys in
        // real use without being the focus widget, so it is asked for first.
        QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                            : QApplication::focusWidget();
        QVERIFY(target);
        if (key == "Esc")
            QTest::keyClick(target, Qt::Key_Escape);
        else
            QTest::keyClick(target, key.at(0).toLower().toLatin1(), Qt::AltModifier);
        // Lets a menu finish opening or closing before the next key's target is chosen.
        QCoreApplication::processEvents();
    }
    QVERIFY(!QApplication::activePopupWidget());
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), view);
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(tst_MenuCommands)
#include "tst_menucommands.moc"
