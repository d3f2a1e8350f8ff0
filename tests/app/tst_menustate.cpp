/*
 * Checks that the main window's menus show the right items enabled and checked for the current
 * document, selection, view and clipboard. Each test puts the window into a state while the menu
 * is closed, pops the menu up, reads its items by number and hides it again. That order matters:
 * the items are set on opening, and most of those left disabled come back on closing, so a state
 * read from a closed menu says little about the document. One fixture serves the whole run, while
 * the window and a two-page text document are made anew for every test and data row.
 */
#include "../document/documentfixture.h"
#include "app/clipboardclient.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "arttext/arttext.h"
#include "calendar/mastercalendar.h"
#include "charts/chartobject.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/gridsettings.h"
#include "document/page.h"
#include "document/undo/undohost.h"
#include "mainwindowfixture.h"
#include "tools/select.h"
#include "views/documentview.h"
#include "views/navigation/doclayout.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

#include <csignal>

namespace {

// Opens the menu as the menu bar does and closes it again, or leaves it open.
void openMenu(QMenu *menu) { menu->popup(QPoint(0, 0)); }

// Qt's popup() returns at once instead of waiting for a choice as exec() does, so a test can read
// the open menu and then hide it here.
void closeMenu(QMenu *menu) { menu->hide(); }

// An id that no action carries reads as disabled. A check for a disabled item therefore passes for
// an absent one too, and only a check for an enabled item shows that the id exists.
bool isEnabled(const QMenu *menu, int id)
{
    const QAction *action = findMenuAction(menu, id);
    return action && action->isEnabled();
}

// Like isEnabled(), this gives false for an id that is not in the menu, so "not checked" also
// covers "not there".
bool isChecked(const QMenu *menu, int id)
{
    const QAction *action = findMenuAction(menu, id);
    return action && action->isChecked();
}

} // namespace

// Each menu sets its items from the document, the view, the tools and the clipboard when it
// opens, and enables them again when it closes.
class tst_MenuState : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name: initTestCase() and cleanupTestCase() frame the whole run,
    // init() and cleanup() frame every test and every data row, and a slot ending in _data
    // supplies the rows for the test it is named after. Renaming one of a pair breaks the link.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void fileMenuFollowsTheDocument();
    void withoutDocument_data();
    void withoutDocument();
    void editObjectItem_data();
    void editObjectItem();
    void editItemsFollowTheSelection();
    void pasteFollowsTheClipboard_data();
    void pasteFollowsTheClipboard();
    void pasteWaitsForAStoppedServerWithoutStalling();
    void closedEditMenuLeavesUndoToTheStack();
    void shortcutOfAReEnabledItemChecksAgain();
    void viewMenuChecks();
    void formatMenu();
    void insertMenuByDocumentKind_data();
    void insertMenuByDocumentKind();
    void insertTableNeedsAPlainTextBlock_data();
    void insertTableNeedsAPlainTextBlock();
    void closedTableMenuGivesBackOnlyInsertTable();

private:
    // Draws on whatever page m_page holds at the moment of the call, so a test that replaces the
    // document has to set m_page again first. The position is the same for every call: two
    // pictures from one test start at the same point.
    CTObjectBlock *pictureBlock() { return MainWindowFixture::pictureBlock(m_page, {100, 100}); }
    CTSelect *selectWithTool(const QList<CTBlock *> &blocks)
    {
        return m_fixture.selectWithTool(blocks);
    }

    // Shared by all tests: set up once before the first and torn down after the last.
    MainWindowFixture m_fixture;
    // Valid from init() to cleanup() of the same test; the next test gets another window.
    CTParvane *m_window = nullptr;
    // Page 1 of the document made in init(). It belongs to that document and must not be used once
    // the document is closed or replaced.
    CTPage *m_page = nullptr;
    // Titles of the dialogs caught by the hook from init(), in the order they came.
    QStringList m_dialogs;
};

void tst_MenuState::initTestCase() { QVERIFY(m_fixture.setUp()); }

void tst_MenuState::cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }

// Runs before every test and data row. When a check in here fails, Qt Test skips the test function
// itself, so the tests can rely on the window, the document and the empty selection.
void tst_MenuState::init()
{
    // The clipboard outlives a single test: text or a picture left by a paste test could otherwise
    // enable Paste in a later one.
    QGuiApplication::clipboard()->clear();
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    // The first number is the kind of document, 1 being a text document, and the second its pages.
    // The paste tests need the second page to select it in the tree.
    QVERIFY(m_fixture.newDocument(1, 2));
    m_page = m_window->document()->page(1);
    // A new document is typed into on its first page; these tests start from no active block.
    m_window->documentView()->setActiveBlock(nullptr);
    CTDocLayout::getDocLayout()->setCurrentItem(nullptr);
    QVERIFY(!m_window->activeBlock());
    QVERIFY(CTDocLayout::getDocLayout()->getSelectedObjects().isEmpty());
    m_dialogs.clear();
    // Answers each dialog as rejected without showing it, so no test stands waiting for a user,
    // and keeps the title so that a test can tell which dialog was asked for.
    MessageBox::setDialogHook([this](QDialog *dialog) {
        m_dialogs.append(dialog->windowTitle());
        return int(QDialog::Rejected);
    });
}

void tst_MenuState::cleanup() { m_fixture.closeWindow(); }

void tst_MenuState::fileMenuFollowsTheDocument()
{
    QMenu *file = m_window->fileMenu();
    openMenu(file);
    QVERIFY(!isEnabled(file, 10050));
    for (const int id : {10060, 10070, 10090, 10080, 10020, 10030, 10110, 10100})
        QVERIFY2(isEnabled(file, id), qPrintable(QString::number(id)));
    closeMenu(file);

    // Changed while the menu is closed, so the new state can only show through the next opening.
    m_window->document()->setModified(true);
    openMenu(file);
    QVERIFY(isEnabled(file, 10050));
    closeMenu(file);

    m_window->document()->setModified(false); // no save prompt
    QVERIFY(m_fixture.newDocument(1, 1));
    // The last close left 10050 enabled, so finding it disabled here proves that opening the menu
    // works its state out afresh.
    openMenu(file);
    QVERIFY(!isEnabled(file, 10050));
    closeMenu(file);
    // Closed, the menu hands its shortcut back to the command, which finds nothing to save.
    QVERIFY(isEnabled(file, 10050));
}

// Each row lists the items that need a document and those that work without one. An empty second
// list means that nothing is checked as staying enabled.
void tst_MenuState::withoutDocument_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QList<int>>("disabled");
    QTest::addColumn<QList<int>>("enabled");
    QTest::newRow("File") << "File" << QList<int> {10050, 10060, 10070, 10090, 10080}
                          << QList<int> {10020, 10030, 10110, 10100};
    QTest::newRow("View") << "View" << QList<int> {12040, 12050, 12060, 12070, 12030}
                          << QList<int> {12010, 12020};
    QTest::newRow("Insert") << "Insert" << QList<int> {14050, 14060, 14010, 14020, 14030, 14040}
                            << QList<int> {};
    QTest::newRow("Tools") << "Tools" << QList<int> {20030, 20040} << QList<int> {20010, 20020};
    QTest::newRow("Edit") << "Edit" << QList<int> {11040, 11030, 11060, 11050, 11080, 11090, 11070}
                          << QList<int> {};
}

void tst_MenuState::withoutDocument()
{
    QFETCH(QString, menu);
    QFETCH(QList<int>, disabled);
    QFETCH(QList<int>, enabled);
    // Closes the document from init() but keeps the window. From here on m_page must not be used.
    m_window->slotFileClose();
    QVERIFY(!m_window->document());
    // A name that matches none of the first four opens the Edit menu, so a misspelt row would test
    // that one.
    QMenu *opened = menu == "File" ? m_window->fileMenu()
            : menu == "View"       ? m_window->viewMenu()
            : menu == "Insert"     ? m_window->insertMenu()
            : menu == "Tools"      ? m_window->toolsMenu()
                                   : m_window->editMenu();
    openMenu(opened);
    for (const int id : disabled)
        QVERIFY2(!isEnabled(opened, id), qPrintable(QString::number(id)));
    for (const int id : enabled)
        QVERIFY2(isEnabled(opened, id), qPrintable(QString::number(id)));
    closeMenu(opened);
}

void tst_MenuState::editObjectItem_data()
{
    // Values from 0 up are kinds held by an object block; the negative ones pick the two cases
    // that no single kind describes.
    QTest::addColumn<int>("held"); // -1 a text block, -2 two picture blocks
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("text block") << -1 << "Text" << true;
    QTest::newRow("empty object block") << int(CTObjectBlock::Nothing) << "Object" << false;
    QTest::newRow("picture") << int(CTObjectBlock::Picture) << "&Image" << false;
    QTest::newRow("chart") << int(CTObjectBlock::Chart) << "C&hart" << true;
    QTest::newRow("calendar") << int(CTObjectBlock::Calendar) << "Ca&lendar" << true;
    QTest::newRow("art text") << int(CTObjectBlock::ArtText) << "&Arttext" << true;
    QTest::newRow("two blocks") << -2 << "Object" << false;
}

void tst_MenuState::editObjectItem()
{
    QFETCH(int, held);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QList<CTBlock *> selection;
    if (held == -1) {
        selection << drawTextBlock(m_page, QRect(100, 100, 120, 60));
    } else if (held == -2) {
        selection << pictureBlock() << pictureBlock();
    } else {
        // The block starts out holding a picture, so the picture row leaves it alone and the other
        // rows replace what it holds.
        CTObjectBlock *block = pictureBlock();
        QVERIFY(block);
        if (held == CTObjectBlock::Nothing)
            block->clear(false);
        else if (held == CTObjectBlock::Chart)
            block->insertChart(new CTChartObject(block), false);
        else if (held == CTObjectBlock::Calendar)
            block->insertCalendar(new CTMaster_Calendar(block), false);
        else if (held == CTObjectBlock::ArtText)
            block->insertArtText(new CTArtText(block), false);
        // Makes sure the block really changed its content before the menu is judged by it.
        QCOMPARE(block->heldKind(), held);
        selection << block;
    }
    QVERIFY(selectWithTool(selection));
    QMenu *edit = m_window->editMenu();
    openMenu(edit);
    const QAction *object = findMenuAction(edit, 11100);
    // Compared with the ampersand in it, so moving the shortcut letter, say from "C&hart" to
    // "&Chart", fails the row.
    QCOMPARE(object->text(), text);
    QCOMPARE(object->isEnabled(), enabled);
    closeMenu(edit);
}

// Goes through three states in turn: no block at all, a picture block first unselected and then
// selected, and a text block being typed into. The later steps build on the blocks drawn before
// them.
void tst_MenuState::editItemsFollowTheSelection()
{
    QMenu *edit = m_window->editMenu();
    const QList<int> blockItems {11040, 11030, 11060};

    // The select tool with nothing selected and no block to select on the pages.
    QVERIFY(selectWithTool({}));
    openMenu(edit);
    for (const int id : blockItems)
        QVERIFY(!isEnabled(edit, id));
    QVERIFY(!isEnabled(edit, 11070));
    QVERIFY(!isEnabled(edit, 11080));
    QVERIFY(!isEnabled(edit, 11090));
    QCOMPARE(findMenuAction(edit, 11100)->text(), QStringLiteral("Object"));
    closeMenu(edit);

    CTObjectBlock *block = pictureBlock();
    openMenu(edit);
    QVERIFY(isEnabled(edit, 11070)); // now there is a block to select
    closeMenu(edit);
    selectWithTool({block});
    openMenu(edit);
    for (const int id : blockItems)
        QVERIFY(isEnabled(edit, id));
    closeMenu(edit);

    // Typing into a text block: Find, Replace and Select All are about its text.
    m_window->slotControlSel();
    CTTextBlock *text = drawTextBlock(m_page, QRect(100, 200, 120, 60));
    m_window->documentView()->setActiveBlock(text);
    // The checks below only mean something once the window takes this block as the one typed into.
    QCOMPARE(m_window->activeTextBlock(), text);
    openMenu(edit);
    QVERIFY(isEnabled(edit, 11080));
    QVERIFY(isEnabled(edit, 11090));
    QVERIFY(isEnabled(edit, 11070));
    for (const int id : blockItems)
        QVERIFY(!isEnabled(edit, id)); // no text is selected
    closeMenu(edit);
}

// Text needs a block being typed into, a picture needs a page selected in the tree. The second row
// has the tree selection but no text block and stays disabled, so a selected page does not help
// text.
void tst_MenuState::pasteFollowsTheClipboard_data()
{
    QTest::addColumn<bool>("picture"); // else text on the system clipboard
    QTest::addColumn<bool>("textBlock");
    QTest::addColumn<bool>("treeSelection");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("text into a text block") << false << true << false << true;
    QTest::newRow("text without a text block") << false << false << true << false;
    QTest::newRow("picture onto the tree's page") << true << false << true << true;
    QTest::newRow("picture without a tree selection") << true << false << false << false;
}

void tst_MenuState::pasteFollowsTheClipboard()
{
    QFETCH(bool, picture);
    QFETCH(bool, textBlock);
    QFETCH(bool, treeSelection);
    QFETCH(bool, enabled);
    if (picture)
        QGuiApplication::clipboard()->setImage(MainWindowFixture::testImage());
    else
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    m_window->slotClrClp();
    if (textBlock)
        m_window->documentView()->setActiveBlock(drawTextBlock(m_page, QRect(100, 200, 120, 60)));
    if (treeSelection)
        CTDocLayout::getDocLayout()->selectBlock(m_window->document()->page(2));
    QMenu *edit = m_window->editMenu();
    openMenu(edit);
    QCOMPARE(isEnabled(edit, 11050), enabled);
    closeMenu(edit);
}

// A server that does not answer at once (busy, or stopped as here) must not hold the menu,
// and with it every repaint of the window, until it answers or the wait runs out: the menu
// opens with what the system clipboard offers and Paste follows the server once it answers.
void tst_MenuState::pasteWaitsForAStoppedServerWithoutStalling()
{
    CTClipboardClient *client = CTParvane::clipboardClient();
    QVERIFY(client);
    const QByteArray blocks("1#13#ObjectBlock,x");
    // Has to happen while the server still runs, as a stopped process takes nothing in.
    QVERIFY(client->putEntries(blocks.constData(), int(blocks.size())));
    CTDocLayout::getDocLayout()->selectBlock(m_window->document()->page(2));
    const pid_t server = m_fixture.server().serverPid();
    QVERIFY(server > 0);
    // SIGSTOP suspends the process without ending it: its connections stay open, but no request is
    // answered until SIGCONT.
    QCOMPARE(kill(server, SIGSTOP), 0);
    QMenu *edit = m_window->editMenu();
    openMenu(edit);
    // Both results are only noted here and checked after SIGCONT. A failing QVERIFY returns from
    // the test at once, which would leave the server stopped for the cleanup and the tests that
    // follow.
    const bool readyWhileStopped = client->ready;
    const bool pasteWhileStopped = isEnabled(edit, 11050);
    kill(server, SIGCONT);
    QVERIFY(readyWhileStopped);
    QVERIFY(!pasteWhileStopped); // nothing on the system clipboard
    // The menu is still open. QTRY_VERIFY keeps the event loop running while it waits, so the late
    // answer can arrive and change the item.
    QTRY_VERIFY(isEnabled(edit, 11050));
    QVERIFY(client->ready);
    closeMenu(edit);
}

// Undo and Redo keep what the undo stack gave them; everything else comes back.
void tst_MenuState::closedEditMenuLeavesUndoToTheStack()
{
    QMenu *edit = m_window->editMenu();
    // Read before the menu is opened in this test: the new document has nothing to undo or redo,
    // so both start out disabled.
    QVERIFY(!isEnabled(edit, 11010));
    QVERIFY(!isEnabled(edit, 11020));
    openMenu(edit);
    QVERIFY(!isEnabled(edit, 11080));
    QVERIFY(!isEnabled(edit, 11100));
    closeMenu(edit);
    const QList<QAction *> items = edit->actions();
    // Relies on Undo and Redo being the first two actions, at index 0 and 1. Separators count as
    // actions too and are enabled by default, so they pass with the rest; an item put in front of
    // Undo would shift the limit of 2.
    for (qsizetype i = 0; i < items.size(); ++i)
        QVERIFY2(items.at(i)->isEnabled() == (i >= 2), qPrintable(items.at(i)->text()));
}

// Closed, the Edit menu has Find enabled again; its shortcut then reaches the command, which
// looks for a text block itself.
void tst_MenuState::shortcutOfAReEnabledItemChecksAgain()
{
    // Qt matches shortcuts against the active window, so the key press below would do nothing
    // before the window is active.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QMenu *edit = m_window->editMenu();
    openMenu(edit);
    QVERIFY(!isEnabled(edit, 11080));
    closeMenu(edit);
    QVERIFY(isEnabled(edit, 11080));
    QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(m_dialogs, QStringList());

    m_window->documentView()->setActiveBlock(drawTextBlock(m_page, QRect(100, 200, 120, 60)));
    // The same key now opens exactly one dialog. That also shows that the first press, which left
    // the list empty, was turned down by the command and not simply lost.
    QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(m_dialogs, QStringList {"Find and Replace"});
}

void tst_MenuState::viewMenuChecks()
{
    QMenu *view = m_window->viewMenu();
    // Grid on and rulers off, then the reverse further down: with opposite values, two items that
    // had swapped their states would be noticed.
    m_window->document()->gridSettings()->display = true;
    m_window->documentView()->hideRulers();
    openMenu(view);
    for (const int id : {12040, 12050, 12060, 12070})
        QVERIFY(isEnabled(view, id));
    // Compared with the window instead of a fixed value, as the item is enabled exactly when there
    // is an object bar.
    QCOMPARE(isEnabled(view, 12030), m_window->objectBar() != nullptr);
    QVERIFY(isChecked(view, 12040));
    QVERIFY(!isChecked(view, 12050));
    QCOMPARE(isChecked(view, 12060), CTParvane::isDockBarShown(m_window->mainBar()));
    QVERIFY(!isChecked(view, 12070));
    closeMenu(view);

    m_window->document()->gridSettings()->display = false;
    m_window->documentView()->showRulers();
    m_window->slotViewShowAll();
    openMenu(view);
    QVERIFY(!isChecked(view, 12040));
    QVERIFY(isChecked(view, 12050));
    QVERIFY(isChecked(view, 12070));
    closeMenu(view);
}

void tst_MenuState::formatMenu()
{
    QMenu *format = m_window->formatMenu();
    const QList<int> textItems {15010, 15020, 15030, 15040, 15050};
    const QList<int> orderItems {22020, 22030, 22040, 22050};

    // A page's default block is typed into, but never selected as a block.
    CTBlock *defaultBlock = m_page->block(1);
    // Active but not selected: the text items are enabled for it, while 15060 stays disabled until
    // a drawn text block is active.
    m_window->documentView()->setActiveBlock(defaultBlock);
    QCOMPARE(m_window->activeBlock(), defaultBlock);
    openMenu(format);
    for (const int id : textItems)
        QVERIFY(isEnabled(format, id));
    QVERIFY(!isEnabled(format, 15060));
    closeMenu(format);

    m_window->documentView()->setActiveBlock(drawTextBlock(m_page, QRect(100, 200, 120, 60)));
    openMenu(format);
    QVERIFY(isEnabled(format, 15060));
    QVERIFY(!isEnabled(format, 22010));
    closeMenu(format);

    CTObjectBlock *a = pictureBlock();
    CTObjectBlock *b = pictureBlock();
    // With two blocks selected 22010 is enabled and the order items are not; with one block,
    // below, the order items are enabled.
    selectWithTool({a, b});
    openMenu(format);
    for (const int id : textItems)
        QVERIFY(!isEnabled(format, id));
    QVERIFY(isEnabled(format, 22010));
    for (const int id : orderItems)
        QVERIFY(!isEnabled(format, id));
    closeMenu(format);

    selectWithTool({a});
    openMenu(format);
    for (const int id : orderItems)
        QVERIFY(isEnabled(format, id));
    closeMenu(format);
}

void tst_MenuState::insertMenuByDocumentKind_data()
{
    // The kind goes straight to newDocument(); the name is the exact phrase looked for in the help
    // page, article included.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("text document") << 1 << "a text document";
    QTest::newRow("book") << 2 << "a book";
    QTest::newRow("newspaper") << 3 << "a newspaper";
}

void tst_MenuState::insertMenuByDocumentKind()
{
    QFETCH(int, kind);
    QVERIFY(m_fixture.newDocument(kind, 2));
    // The page from init() went with the document replaced above, and pictureBlock() further down
    // draws on m_page.
    m_page = m_window->document()->page(1);
    QMenu *insert = m_window->insertMenu();
    const QList<int> objectItems {14010, 14020, 14030, 14040};
    openMenu(insert);
    QVERIFY(isEnabled(insert, 14050));
    QCOMPARE(isEnabled(insert, 14060), kind == 1);
    for (const int id : objectItems)
        QVERIFY(!isEnabled(insert, id));
    closeMenu(insert);
    // The help page on sections says where the command is grey, as the menu does.
    QFile help(QStringLiteral(PARVANE_SOURCE_DIR
                              "/data/Parvane/docs/en/Getting_Started/insert_section.html"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString page = QString::fromLatin1(help.readAll());
    // The raw HTML is searched, hence "&gt;". Rewording the sentence or breaking its line inside
    // this phrase gives -1 and fails the next check.
    const qsizetype grey = page.indexOf(QStringLiteral("Insert &gt; Section is grey in "));
    QVERIFY(grey >= 0);
    // Takes the text from the phrase up to the next colon, so the kinds have to be named before
    // that colon. A book or a newspaper must appear there and a text document must not, matching
    // the state of 14060 above.
    const QString greyIn = page.mid(grey, page.indexOf(QLatin1Char(':'), grey) - grey);
    QFETCH(QString, name);
    QCOMPARE(greyIn.contains(name), kind != 1);

    selectWithTool({pictureBlock()});
    openMenu(insert);
    for (const int id : objectItems)
        QVERIFY(isEnabled(insert, id));
    closeMenu(insert);
}

// Only the first row meets both conditions; each of the others breaks just one, so a failure tells
// which condition was missed.
void tst_MenuState::insertTableNeedsAPlainTextBlock_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("reached"); // by the text of its chain
    QTest::addColumn<bool>("enabled");
    QTest::newRow("rectangle") << 0 << true << true;
    QTest::newRow("rotated") << 30 << true << false;
    QTest::newRow("no text reaches it") << 0 << false << false;
}

void tst_MenuState::insertTableNeedsAPlainTextBlock()
{
    QFETCH(int, rotation);
    QFETCH(bool, reached);
    QFETCH(bool, enabled);
    CTTextBlock *block = drawTextBlock(m_page, QRect(100, 200, 120, 60));
    if (rotation)
        block->rotate(block->documentRect().center(), rotation);
    if (!reached)
        block->setWrapState(-2, 1);
    // The block gets its rotation and wrap state before this, as the menu judges it when it opens.
    m_window->documentView()->setActiveBlock(block);
    QMenu *table = m_window->tableMenu();
    openMenu(table);
    QCOMPARE(isEnabled(table, 13010), enabled);
    closeMenu(table);

    // The page's default block carries the text of the page.
    m_window->documentView()->setActiveBlock(m_page->block(1));
    openMenu(table);
    QVERIFY(isEnabled(table, 13010));
    closeMenu(table);
}

// Unlike the Edit menu, where everything after Undo and Redo comes back, closing this menu enables
// 13010 alone and leaves the listed items disabled. No block is active here, so 13010 starts out
// disabled in the open menu.
void tst_MenuState::closedTableMenuGivesBackOnlyInsertTable()
{
    QMenu *table = m_window->tableMenu();
    m_window->slotTableStatusChanged(0);
    openMenu(table);
    QVERIFY(!isEnabled(table, 13010));
    closeMenu(table);
    QVERIFY(isEnabled(table, 13010));
    for (const int id :
         {13020, 13030, 13040, 13050, 13060, 13070, 13080, 13090, 13100, 13110, 13120, 13150})
        QVERIFY2(!isEnabled(table, id), qPrintable(QString::number(id)));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc file has to be
// included after it, or its meta-object code would be missing at link time.
QTEST_MAIN(tst_MenuState)
#include "tst_menustate.moc"
