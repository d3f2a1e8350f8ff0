/*
 * Tests the CTParvane main window from outside: what its menus, tool bar and status bar hold at
 * the start, and how it reacts to commands, table status words, stored settings and dialogs. Tests
 * build their own window on the stack and mostly reach commands through the helpers below, which
 * match the integer kept in QAction::data(), because texts such as "Row" occur in several menus.
 * Data flows from a _data slot through QFETCH into the slot of the same name. Two things outlive a
 * window and are shared: the settings file, which init() deletes, and the process-wide MessageBox
 * hooks. A test that sets a hook has to put the earlier state back, since its lambda may refer to
 * locals.
 */
#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/settings.h"
#include "colour/doccolorviewer.h"
#include "document/undo/undobutton.h"
#include "geometry/autoshapes/picker.h"
#include "pictures/pixmap.h"
#include "serverfolder.h"
#include "text/editing/wordprocessor.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every action of the window that carries the id; exactly one is expected.
QList<QAction *> actionsWithId(const QWidget &window, int id)
{
    QList<QAction *> found;
    // The search is recursive, so it reaches items of nested submenus as well as actions owned
    // directly by the window or a tool bar.
    const QList<QAction *> all = window.findChildren<QAction *>();
    for (QAction *action : all) {
        bool ok = false;
        // An action without data converts to 0 with ok false, so ok keeps separators and untagged
        // actions from matching an id of 0. The conversion stands left of && because it has to run
        // before ok is read.
        if (action->data().toInt(&ok) == id && ok)
            found.append(action);
    }
    return found;
}

// A menu's items in order: the text, "-" for a separator, the title after ">" for a submenu.
QStringList layoutOf(const QMenu *menu)
{
    QStringList items;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        // Ampersands are kept in the result, so a changed mnemonic counts as a changed layout. The
        // Format menu, for instance, ends in "&Block", ">&Layout".
        if (action->isSeparator())
            items << QStringLiteral("-");
        else if (action->menu())
            items << QLatin1Char('>') + action->menu()->title();
        else
            items << action->text();
    }
    return items;
}

// The menu at a path of titles from the menu bar, "F&ormat/&Layout"; titles repeat elsewhere.
const QMenu *menuAt(const QMainWindow &window, const QString &path)
{
    // Goes down one level per title: "F&ormat/&Layout" is first looked up among the menu bar's
    // actions, then among those of the Format menu. The result is null as soon as one title has no
    // submenu, so callers must check it.
    const QMenu *menu = nullptr;
    QList<QAction *> actions = window.menuBar()->actions();
    for (const QString &title : path.split(QLatin1Char('/'))) {
        // Cleared for each level, otherwise a title that is not found would leave the parent menu
        // in place and return it as the match.
        menu = nullptr;
        for (const QAction *action : std::as_const(actions)) {
            if (action->menu() && action->menu()->title() == title)
                menu = action->menu();
        }
        if (!menu)
            return nullptr;
        // The next title is searched among this menu's own items, which keeps "&Table/&Insert"
        // apart from the top-level "&Insert".
        actions = menu->actions();
    }
    return menu;
}

// Highlights a menu item as the mouse does: its menu opened from the menu bar, through the
// menus above it, then the item made current, which also sends the item's status tip.
void highlight(QMainWindow &window, QAction *action)
{
    // Collects the menus from the outermost to the innermost by following object parents, so an
    // item of Layout gives Format, then Layout. The action must have a QMenu as its parent; with
    // an empty list the calls to first() and last() below would be invalid.
    QList<QMenu *> menus;
    for (QObject *o = action->parent(); qobject_cast<QMenu *>(o); o = o->parent())
        menus.prepend(static_cast<QMenu *>(o));
    window.show();
    window.menuBar()->setActiveAction(menus.first()->menuAction());
    // Starts at 1 because the menu bar has already opened the first menu. For an item directly in
    // a top-level menu the loop does nothing.
    for (qsizetype i = 1; i < menus.size(); ++i)
        menus.at(i - 1)->setActiveAction(menus.at(i)->menuAction());
    // A disabled item cannot be highlighted: the item as the opened menu enables it when the
    // document, selection or table it needs is there.
    action->setEnabled(true);
    menus.last()->setActiveAction(action);
}

// Builds the path from object ownership, in the form menuAt() takes: action 22010 gives
// "F&ormat/&Layout". Ancestors that are not menus, such as the window, are passed over and add
// nothing.
QString pathOf(const QAction *action)
{
    QStringList path;
    for (const QObject *o = action->parent(); o; o = o->parent()) {
        if (const auto *menu = qobject_cast<const QMenu *>(o))
            path.prepend(menu->title());
    }
    return path.join(QLatin1Char('/'));
}

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase() first and
// cleanupTestCase() last. It calls init() before every test and again before every data row, so no
// row sees the settings file of the one before.
class tst_Parvane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void menuBarOrder();
    void menuLayout_data();
    void menuLayout();
    void menuItems_data();
    void menuItems();
    void statusHelp_data();
    void statusHelp();
    void statusStartsReady();
    void viewCheckFollowsCommand();
    void submenuItemReachesTopLevel_data();
    void submenuItemReachesTopLevel();
    void fileToolBar_data();
    void fileToolBar();
    void tableMenuCellsAtPosition4();
    void tableStatus_data();
    void tableStatus();
    void tableCommandsWithoutTable();
    void colorViewerInStatusBar();
    void applyShowAll();
    void exitClosesTheWindow();
    void undoHost();
    void countsRunningInstances();
    void settingsGeometryIsApplied_data();
    void settingsGeometryIsApplied();
    void preferencesAndAbout_data();
    void preferencesAndAbout();
    void autoShapePickersRememberThePick_data();
    void autoShapePickersRememberThePick();
    void imageLibraryChoosesAFile();

private:
    // The path init() deletes, settingsGeometryIsApplied() prepares a folder for, and
    // preferencesAndAbout() looks at. It has to name the same file that Settings::writeSettings()
    // writes, or those tests check the wrong place.
    QString settingsFile() const { return m_server.home() + "/Brevoxa/Parvane/etc/parvane.ini"; }

    // Has to be set up before the first window is built, and its home() is the root of the
    // settings path.
    ServerFolder m_server;
    // One "caption|text" entry for each message box that reaches the default hook. It must still
    // be empty at the end, so an unexpected box fails cleanupTestCase() and not the test that
    // raised it; the entry tells which box it was.
    QStringList m_messages;
};

void tst_Parvane::initTestCase()
{
    // A failure here makes Qt Test skip all the tests, so none of them runs without the server
    // folder.
    QVERIFY(m_server.setUp());
    // The returned number picks a button by position. With "OK" and "Cancel", as in undoHost(), 0
    // is OK and 1 is Cancel, so an unexpected question is accepted and recorded.
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_messages.append(request.caption + QLatin1Char('|') + request.text);
        return 0;
    });
}

// Each window starts from the defaults, whatever the window before it wrote.
void tst_Parvane::init() { QFile::remove(settingsFile()); }

void tst_Parvane::cleanupTestCase()
{
    QVERIFY(m_server.stopServer());
    // The hook captures this, so it is removed while the test object still exists.
    MessageBox::setMessageHook({});
    QCOMPARE(m_messages, QStringList());
}

void tst_Parvane::menuBarOrder()
{
    CTParvane window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Parvane"));
    // The default size, seen because init() has removed any stored geometry. geometry() leaves out
    // the window frame.
    QCOMPARE(window.geometry().size(), QSize(500, 500));
    QStringList titles;
    const QList<QAction *> actions = window.menuBar()->actions();
    // layoutOf() takes a QMenu, so the bar's actions are turned into text here. The titles appear
    // without the ">" that layoutOf() would put before a submenu.
    for (const QAction *action : actions)
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(titles,
             QStringList({"&File", "&Edit", "&View", "F&ormat", "&Insert", "&Table", "Too&ls", "-",
                          "&Help"}));
}

// Each row names a menu by its menuAt() path and lists its whole contents, so an item added, lost,
// renamed or moved fails the row. A new menu item needs an entry here and a row in
// menuItems_data().
void tst_Parvane::menuLayout_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("File") << "&File"
                          << QStringList({"&New...", "&Open...", "-", "&Save", "Save &as...",
                                          "&Close", "-", "Page Set&up...", "&Print...", "-",
                                          "Pre&ferences...", "-", "E&xit"});
    // "&Object" is a plain item in this menu, while in the Insert menu it is a submenu and is
    // listed as ">&Object".
    QTest::newRow("Edit") << "&Edit"
                          << QStringList({"&Undo", "R&edo", "-", "Cu&t", "&Copy", "&Paste",
                                          "&Select All", "&Delete", "-", "&Find...", "&Replace...",
                                          "-", "&Object"});
    QTest::newRow("View") << "&View"
                          << QStringList({"&Rulers", "&Grid", "-", "Stan&dardbar", "&Mainbar",
                                          "&Objectbar", "&Statusbar", "-", "Show &All"});
    QTest::newRow("Format") << "F&ormat"
                            << QStringList({"&Font...", "&Paragraph...", "-", "&Tabs...",
                                            "&Drop Cap...", "&Margins...", "-", "&Block",
                                            ">&Layout"});
    QTest::newRow("Layout") << "F&ormat/&Layout"
                            << QStringList({"&Aligment...", "&Send Behind", "&Bring Front",
                                            "Level Ba&ckward", "Level Fo&rward"});
    // "&Page... " keeps its trailing blank.
    QTest::newRow("Insert") << "&Insert"
                            << QStringList({"&Page... ", "&Section...", "-", ">&Object"});
    QTest::newRow("Insert Object")
            << "&Insert/&Object" << QStringList({"&Chart", "&Image", "Art&Text", "Ca&lendar"});
    QTest::newRow("Table") << "&Table"
                           << QStringList({">&Insert", ">&Add", ">&Delete", "-", "&Cells",
                                           "&Auto Fit", "-", "&Merge", "&Split", "-",
                                           "&Properties..."});
    QTest::newRow("Table Insert") << "&Table/&Insert" << QStringList({"Table...", "Row", "Column"});
    QTest::newRow("Table Add") << "&Table/&Add" << QStringList({"Row", "Column"});
    QTest::newRow("Table Delete") << "&Table/&Delete" << QStringList({"Table", "Row", "Column"});
    QTest::newRow("Tools") << "Too&ls"
                           << QStringList({">&Color Palettes", "&Pattern Editor...",
                                           "&Gradient Editor...", "G&rid...", "Guide&lines..."});
    QTest::newRow("Color Palettes")
            << "Too&ls/&Color Palettes"
            << QStringList({"&Palette Editor...", "&Open Palette File...", "&Default Palette"});
    QTest::newRow("Help") << "&Help" << QStringList({"Contents", "Brevoxa HomePage", "About..."});
}

void tst_Parvane::menuLayout()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    CTParvane window;
    const QMenu *found = menuAt(window, menu);
    // layoutOf() dereferences the menu, so a path that leads nowhere has to stop the test here.
    QVERIFY(found);
    QCOMPARE(layoutOf(found), items);
}

// One row for each command id, giving the state the item has in a new window built from default
// settings.
void tst_Parvane::menuItems_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("accel");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");

    const QKeySequence none;
    // Most items are enabled and cannot be checked, so a row states the flags only where it
    // differs. The id is also the row's tag, which lets one command be run alone, as in
    // menuItems:13100.
    auto row = [](int id, const char *path, const char *text, const QKeySequence &accel,
                  bool enabled = true, bool checkable = false, bool checked = false) {
        QTest::addRow("%d", id) << id << QString::fromLatin1(path) << QString::fromLatin1(text)
                                << accel << enabled << checkable << checked;
    };
    row(10020, "&File", "&New...", QKeySequence(Qt::CTRL | Qt::Key_N));
    row(10030, "&File", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O));
    row(10050, "&File", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    row(10060, "&File", "Save &as...", none);
    row(10070, "&File", "&Close", QKeySequence(Qt::CTRL | Qt::Key_W));
    // Rows follow the order of the menu and not the numbers, which is why 10090 stands before
    // 10080.
    row(10090, "&File", "Page Set&up...", none);
    row(10080, "&File", "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P));
    row(10110, "&File", "Pre&ferences...", none);
    row(10100, "&File", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Undo and Redo start disabled, because a new window has nothing to undo. undoHost() checks
    // the same for the two tool bar buttons.
    row(11010, "&Edit", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), false);
    row(11020, "&Edit", "R&edo", QKeySequence(Qt::CTRL | Qt::Key_Y), false);
    row(11040, "&Edit", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
    row(11030, "&Edit", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    row(11050, "&Edit", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    row(11070, "&Edit", "&Select All", QKeySequence(Qt::CTRL | Qt::Key_A));
    row(11060, "&Edit", "&Delete", none);
    row(11080, "&Edit", "&Find...", QKeySequence(Qt::CTRL | Qt::Key_F));
    row(11090, "&Edit", "&Replace...", QKeySequence(Qt::CTRL | Qt::Key_H));
    row(11100, "&Edit", "&Object", none, false);
    row(12050, "&View", "&Rulers", none, true, true, false);
    row(12040, "&View", "&Grid", none, true, true, false);
    // Standardbar and Statusbar are the two View items that start checked; the other five start
    // unchecked.
    row(12010, "&View", "Stan&dardbar", none, true, true, true);
    row(12060, "&View", "&Mainbar", none, true, true, false);
    row(12030, "&View", "&Objectbar", none, true, true, false);
    row(12020, "&View", "&Statusbar", none, true, true, true);
    row(12070, "&View", "Show &All", none, true, true, false);
    row(15040, "F&ormat", "&Font...", none);
    row(15010, "F&ormat", "&Paragraph...", none);
    row(15020, "F&ormat", "&Tabs...", none);
    row(15030, "F&ormat", "&Drop Cap...", none);
    row(15050, "F&ormat", "&Margins...", none);
    row(15060, "F&ormat", "&Block", none, false);
    row(22010, "F&ormat/&Layout", "&Aligment...", none);
    row(22020, "F&ormat/&Layout", "&Send Behind", none);
    row(22030, "F&ormat/&Layout", "&Bring Front", none);
    row(22040, "F&ormat/&Layout", "Level Ba&ckward", none);
    row(22050, "F&ormat/&Layout", "Level Fo&rward", none);
    row(14050, "&Insert", "&Page... ", none);
    row(14060, "&Insert", "&Section...", none);
    row(14020, "&Insert/&Object", "&Chart", none);
    row(14010, "&Insert/&Object", "&Image", none);
    row(14040, "&Insert/&Object", "Art&Text", none);
    row(14030, "&Insert/&Object", "Ca&lendar", none);
    // Before any table part is active only Insert Table is enabled.
    row(13010, "&Table/&Insert", "Table...", QKeySequence(Qt::CTRL | Qt::Key_T));
    row(13020, "&Table/&Insert", "Row", none, false);
    row(13030, "&Table/&Insert", "Column", none, false);
    row(13040, "&Table/&Add", "Row", none, false);
    row(13050, "&Table/&Add", "Column", none, false);
    row(13060, "&Table/&Delete", "Table", none, false);
    row(13070, "&Table/&Delete", "Row", none, false);
    row(13080, "&Table/&Delete", "Column", none, false);
    row(13090, "&Table", "&Cells", none, false);
    // The one table command that can be checked. It starts both disabled and unchecked.
    row(13100, "&Table", "&Auto Fit", none, false, true, false);
    row(13110, "&Table", "&Merge", none, false);
    row(13120, "&Table", "&Split", none, false);
    row(13150, "&Table", "&Properties...", none, false);
    row(19010, "Too&ls/&Color Palettes", "&Palette Editor...", QKeySequence(Qt::CTRL | Qt::Key_E));
    // Open Palette File adds Alt to the keys of File Open. If both had Ctrl+O, Qt would treat the
    // shortcut as ambiguous and trigger neither.
    row(19030, "Too&ls/&Color Palettes", "&Open Palette File...",
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    row(19020, "Too&ls/&Color Palettes", "&Default Palette", QKeySequence(Qt::CTRL | Qt::Key_D));
    row(20010, "Too&ls", "&Pattern Editor...", none);
    row(20020, "Too&ls", "&Gradient Editor...", none);
    row(20030, "Too&ls", "G&rid...", none);
    row(20040, "Too&ls", "Guide&lines...", none);
    row(21010, "&Help", "Contents", none);
    row(21020, "&Help", "Brevoxa HomePage", none);
    row(21030, "&Help", "About...", none);
}

void tst_Parvane::menuItems()
{
    QFETCH(int, id);
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QKeySequence, accel);
    QFETCH(bool, enabled);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);

    CTParvane window;
    const QList<QAction *> found = actionsWithId(window, id);
    // Guards the first() below and also proves the id unique in the whole window, so a tool bar
    // action must not carry the id of a menu item.
    QCOMPARE(found.size(), 1);
    const QAction *action = found.first();
    QCOMPARE(pathOf(action), path);
    QCOMPARE(action->text(), text);
    // For rows that pass none, an empty key sequence is expected, so a shortcut given to such an
    // item by mistake fails too.
    QCOMPARE(action->shortcut(), accel);
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(action->isCheckable(), checkable);
    QCOMPARE(action->isChecked(), checked);
}

// Texts are compared exactly, including a final full stop or dots: 13010 ends in "document." and
// 10060 in "as...". Rows are in order of id.
void tst_Parvane::statusHelp_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text"); // empty: the previous message stays

    auto row = [](int id, const char *text) {
        QTest::addRow("%d", id) << id << QString::fromLatin1(text);
    };
    row(10020, "Creates a new document");
    row(10030, "Opens an existing document");
    row(10050, "Saves the actual document");
    row(10060, "Saves the actual document as...");
    row(10070, "Closes the actual document");
    row(10080, "Prints out the actual document");
    row(10090, "Sets options for the active document");
    row(10100, "Quits the application");
    // The empty text stands for a command without help, and the test then expects the earlier
    // message to be left alone.
    row(10110, "");
    row(11010, "");
    row(11020, "");
    row(11030, "Copies the selected section to the clipboard");
    row(11040, "Cuts the selected section and puts it to the clipboard");
    row(11050, "Pastes the clipboard contents to actual position");
    row(11060, "Deletes the selected section");
    row(11070, "Selects the whole document contents");
    row(11080, "Searches for the specified text");
    row(11090, "Searches for and replaces the specified text");
    row(11100, "");
    row(12010, "Enables/disables the Standard toolbar");
    row(12020, "Enables/disables the statusbar");
    row(12030, "Enables/disables the objectbar");
    row(12040, "Enables/disables the grid");
    row(12050, "Enables/disables rulers");
    row(12060, "Enables/disables main bar");
    row(12070, "");
    row(13010, "Inserts a table into the document.");
    row(13100, "Automatically adjusts the table width and height");
    row(13110, "Combines the number of cells you selected into a single cell");
    row(13150, "Sets various options to the table");
    row(14010, "Inserts an image into the selected image block");
    row(14020, "Inserts a chart into the selected image block");
    row(14030, "Inserts a calendar into the selected image block");
    row(14040, "Inserts an artistic text into the selected image block");
    row(14050, "Inserts pages into the actual document");
    row(14060, "Inserts sections into the actual document");
    row(15010, "Changes the properties of the current paragraph");
    row(15020, "Sets tabs to indent paragraph text");
    row(15030, "Enlarges the initial letter and inserts into the body of text");
    row(15040, "Changes the format of characters you select");
    row(15050, "");
    row(15060, "");
    row(19010, "");
    row(20010, "");
    row(20020, "");
    row(20030, "Opens dialog box, providing properties for grid");
    row(20040, "");
    row(21010, "Opens help of the program");
    row(21020, "");
    row(21030, "Shows an about box");
    row(22010, "");
}

void tst_Parvane::statusHelp()
{
    QFETCH(int, id);
    QFETCH(QString, text);

    CTParvane window;
    const QString previous = QStringLiteral("previous");
    // A known message is put in first, so that leaving the bar alone can be told from clearing it.
    // For 10110 the bar must still read "previous" after the highlight.
    window.statusBar()->showMessage(previous);
    // Highlight the item the way a user does, when it exists; a submenu's item must reach the
    // status bar through its top-level menu.
    const QList<QAction *> found = actionsWithId(window, id);
    // An id that no action carries has nothing to highlight, so its help is asked for directly
    // through statusCallback().
    if (found.isEmpty())
        window.statusCallback(id);
    else
        highlight(window, found.first());
    QCOMPARE(window.statusBar()->currentMessage(), text.isEmpty() ? previous : text);
}

void tst_Parvane::statusStartsReady()
{
    CTParvane window;
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready."));
    // The slot replaces "Ready." at once, without the event loop having to run.
    window.slotStatusHelpMsg(QStringLiteral("Pasting..."));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Pasting..."));
}

// The old menus only showed checks; the View commands set them. A click alone must not flip one.
void tst_Parvane::viewCheckFollowsCommand()
{
    CTParvane window;
    const QList<QAction *> rulers = actionsWithId(window, 12050);
    QCOMPARE(rulers.size(), 1);
    // Qt itself flips a checkable action before it emits triggered. Rulers starts unchecked, so
    // the check has to be off again by the time trigger() returns.
    rulers.first()->trigger();
    QVERIFY(!rulers.first()->isChecked());
}

// Commands are dispatched from the top-level menus only, so a submenu item must arrive there.
void tst_Parvane::submenuItemReachesTopLevel_data()
{
    // Each row takes one item that lies in a submenu, together with the title of the menu bar
    // entry above it.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("topLevel");
    QTest::newRow("Layout") << 22030 << "F&ormat";
    QTest::newRow("Insert Object") << 14030 << "&Insert";
    QTest::newRow("Color Palettes") << 19030 << "Too&ls";
}

void tst_Parvane::submenuItemReachesTopLevel()
{
    QFETCH(int, id);
    QFETCH(QString, topLevel);
    CTParvane window;
    QMenu *menu = nullptr;
    const QList<QAction *> titles = window.menuBar()->actions();
    for (QAction *title : titles) {
        if (title->menu() && title->text() == topLevel)
            menu = title->menu();
    }
    QVERIFY(menu);
    // QMenu passes triggered on to the menus above it, so the spy listens on the top-level menu
    // while the action belongs to the submenu.
    QSignalSpy triggered(menu, &QMenu::triggered);
    const QList<QAction *> found = actionsWithId(window, id);
    QCOMPARE(found.size(), 1);
    // The command may open a dialog: it is cancelled at once.
    MessageBox::setDialogHook([](QDialog *) { return int(QDialog::Rejected); });
    found.first()->trigger();
    // An empty function removes the hook. This comes before the checks, so that a failed one
    // cannot leave later tests with every dialog rejected.
    MessageBox::setDialogHook({});
    // Exactly one signal: none would lose the command, and two would carry it out twice.
    QCOMPARE(triggered.size(), 1);
    // The argument must be the item that was triggered and not the entry that opens its submenu,
    // since the id is read from it.
    QCOMPARE(triggered.first().first().value<QAction *>(), found.first());
}

void tst_Parvane::fileToolBar_data()
{
    // The index is the position in the tool bar's list of actions; undoHost() checks the complete
    // order.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("whatsThis");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("New") << 0 << "New File"
                         << "Click this button to create a new file.\n\nYou can also select the "
                            "New command from the File menu."
                         << true;
    QTest::newRow("Open") << 1 << "Open File"
                          << "Click this button to open a new file.\n\nYou can also select the "
                             "Open command from the File menu."
                          << true;
    // The Save button starts disabled while the Save item of the File menu (10050) starts enabled,
    // so the two do not share one enabled state.
    QTest::newRow("Save") << 2 << "Save File"
                          << "Click this button to save the file you are editing. You will be "
                             "prompted for a file name.\n\nYou can also select the Save command "
                             "from the File menu."
                          << false;
}

void tst_Parvane::fileToolBar()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    QFETCH(QString, whatsThis);
    QFETCH(bool, enabled);

    CTParvane window;
    QToolBar *bar = window.fileToolBar();
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QStringLiteral("file operations"));
    QCOMPARE(window.toolBarArea(bar), Qt::TopToolBarArea);
    // Neither the bar nor its buttons take the keyboard focus, so a click leaves it where it was.
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    // For a plain action the bar makes its own QToolButton, and widgetForAction() returns that.
    // The result is null for another kind of widget, hence the check that follows.
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(bar->actions().at(index)));
    QVERIFY(button);
    QCOMPARE(button->text(), label);
    QCOMPARE(button->toolTip(), label);
    QCOMPARE(button->whatsThis(), whatsThis);
    QCOMPARE(button->isEnabled(), enabled);
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
}

// Closing a menu finds the Table menu by the Cells item at this position.
void tst_Parvane::tableMenuCellsAtPosition4()
{
    CTParvane window;
    const QList<QAction *> actions = window.tableMenu()->actions();
    // at() must not be called beyond the end of the list, so the length is checked first.
    QVERIFY(actions.size() > 4);
    // Separators count as positions: Insert, Add and Delete are 0 to 2, the separator is 3 and
    // Cells is 4. An item put in above Cells would break the lookup.
    QCOMPARE(actions.at(4)->data().toInt(), 13090);
}

// Each row gives a status word and the complete list of ids it enables. Items not in the list must
// end up disabled.
void tst_Parvane::tableStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<int>>("enabled"); // of the items the status word sets

    QTest::newRow("none") << 0 << QList<int>();
    // Of 0x3C7038, the part 0x7000 enables Properties (13150) and 0xC0000 is shading and borders,
    // which enable nothing, as the rows below show. The remaining bits, 0x38 and 0x300000, must
    // account for 13040, 13050, 13060 and 13100.
    QTest::newRow("entering a table")
            << 0x3C7038 << QList<int>({13040, 13050, 13060, 13100, 13150});
    // The word is 0xC6, four bits for four items: rows and columns to insert and to delete.
    QTest::newRow("rows and columns")
            << (0x2 | 0x4 | 0x40 | 0x80) << QList<int>({13020, 13030, 13070, 13080});
    QTest::newRow("merge and split") << (0x8000 | 0x20000) << QList<int>({13110, 13120});
    // Cells and Properties need all of their bits.
    QTest::newRow("cells half") << 0x100 << QList<int>();
    // 0x100 alone enables nothing, while 0x300 enables Cells. A test for any bit, in place of all
    // of them, would pass this row but fail the one above.
    QTest::newRow("cells") << (0x100 | 0x200) << QList<int>({13090});
    // 0x3000 lacks the 0x4000 that completes 0x7000, so Properties stays disabled.
    QTest::newRow("properties two of three") << (0x1000 | 0x2000) << QList<int>();
    QTest::newRow("properties") << (0x1000 | 0x2000 | 0x4000) << QList<int>({13150});
    // Shading and borders have no item.
    QTest::newRow("shading and borders") << (0x40000 | 0x80000) << QList<int>();
}

void tst_Parvane::tableStatus()
{
    QFETCH(int, status);
    QFETCH(QList<int>, enabled);
    CTParvane window;
    QAction *insertTable = findMenuAction(window.tableMenu(), 13010);
    QVERIFY(insertTable);
    // The status word leaves Insert Table as it finds it.
    insertTable->setEnabled(false);
    // A word with all the bits set first turns every item on, so the second call has to switch
    // items off as well as on. A handler that only enables would pass without this step.
    window.slotTableStatusChanged(0x7FFFFFFF);
    window.slotTableStatusChanged(status);
    QVERIFY(!insertTable->isEnabled());
    // The twelve ids the status word controls. 13010 is left out, since it was checked just above.
    for (const int id :
         {13020, 13030, 13040, 13050, 13060, 13070, 13080, 13090, 13100, 13110, 13120, 13150}) {
        const QAction *action = findMenuAction(window.tableMenu(), id);
        QVERIFY(action);
        // Compares both ways, so an item wrongly enabled fails as well as one wrongly disabled.
        // The message is the id, because the loop hides which item failed.
        QVERIFY2(action->isEnabled() == enabled.contains(id), qPrintable(QString::number(id)));
    }
}

// Without a table every command finds nothing to act on. Auto Fit's check follows the table,
// not the click.
void tst_Parvane::tableCommandsWithoutTable()
{
    CTParvane window;
    // trigger() does nothing on a disabled action, so the items are enabled first. 0x3FFFFF covers
    // all the bits used in tableStatus_data(), the highest being 0x200000.
    window.slotTableStatusChanged(0x3FFFFF);
    // The ids are ten apart, and the null check passes over numbers without an item. A message box
    // raised by one of the commands would be recorded in m_messages and fail the run at its end.
    for (int id = 13010; id <= 13150; id += 10) {
        if (QAction *action = findMenuAction(window.tableMenu(), id))
            action->trigger();
    }
    // The trigger flipped this check, and with no table it has to be off again.
    QVERIFY(!findMenuAction(window.tableMenu(), 13100)->isChecked());
}

void tst_Parvane::colorViewerInStatusBar()
{
    CTParvane window;
    CTDocColorViewer *viewer = window.colorViewer();
    QVERIFY(viewer);
    // As a child of the status bar the viewer is placed in it and destroyed with it, so the test
    // must not delete it.
    QCOMPARE(viewer->parentWidget(), window.statusBar());
    QCOMPARE(viewer->currentSwatch(), 0);
}

// The word processor hides the formatting symbols unless the window shows all.
void tst_Parvane::applyShowAll()
{
    CTParvane window;
    QVERIFY(!window.showAll());
    window.applyShowAll(); // no word processor: nothing to tell
    CTWordProcessor processor;
    // Starts from the opposite value, so that the final check proves applyShowAll() changed it:
    // show all is false, hence hide becomes true. The processor is not handed to the window, which
    // has to find it by itself.
    processor.setHideStatus(false);
    window.applyShowAll();
    QVERIFY(processor.hideStatus());
}

void tst_Parvane::exitClosesTheWindow()
{
    CTParvane window;
    window.show();
    // Waits until the window is really on the screen, otherwise the later check that it is not
    // visible would prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QAction *> exit = actionsWithId(window, 10100);
    QCOMPARE(exit.size(), 1);
    exit.first()->trigger();
    // There is no wait after the trigger, so the window has to close within the command itself.
    QVERIFY(!window.isVisible());
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Ready."));
}

void tst_Parvane::undoHost()
{
    {
        CTParvane gone;
    }
    // A destroyed window must withdraw as undo host, or current() would keep pointing at freed
    // memory. The block above ends the first window's life before this is read.
    QCOMPARE(UndoHost::current(), nullptr);
    CTParvane window;
    QCOMPARE(UndoHost::current(), &window);
    // 100 is the mode with no drawing going on; autoShapePickersRememberThePick() expects it again
    // when drawing ends.
    QCOMPARE(window.toolMode(), 100);
    // The default level. settingsGeometryIsApplied() stores 7 to show that a saved value replaces
    // it.
    QCOMPARE(window.undoLevel(), 10);
    QCOMPARE(findMenuAction(window.editMenu(), 11010)->text(), QStringLiteral("&Undo"));
    QToolBar *bar = window.fileToolBar();
    QCOMPARE(window.undoButton()->parentWidget(), bar);
    QCOMPARE(window.undoButton()->text(), QStringLiteral("Undo"));
    QCOMPARE(window.undoButton()->whatsThis(), QStringLiteral("Undo previous operations"));
    QCOMPARE(window.redoButton()->text(), QStringLiteral("Redo"));
    QCOMPARE(window.redoButton()->whatsThis(), QStringLiteral("Redo previously undone operations"));
    QVERIFY(!window.undoButton()->isEnabled());
    QVERIFY(!window.redoButton()->isEnabled());
    // New, Open, Save, separator, Undo, Redo, What's This.
    const QList<QAction *> actions = bar->actions();
    // Seven entries with the separator counted, which puts Undo at 4 and Redo at 5. The positions
    // 0 to 2 are the ones fileToolBar_data() relies on.
    QCOMPARE(actions.size(), 7);
    QCOMPARE(bar->widgetForAction(actions.at(4)), window.undoButton());
    QCOMPARE(bar->widgetForAction(actions.at(5)), window.redoButton());
    QCOMPARE(bar->widgetForAction(actions.at(6))->focusPolicy(), Qt::NoFocus);

    MessageBox::Request asked;
    // This hook refers to the local variable asked, so it has to be replaced before the function
    // returns.
    MessageBox::setMessageHook([&asked](const MessageBox::Request &request) {
        asked = request;
        return 1;
    });
    // The hook answers 1, which is the position of "Cancel", so confirm() must return false.
    QVERIFY(!window.confirm(&window, QStringLiteral("Warning"), QStringLiteral("Lose it?")));
    // Puts back the recording hook of initTestCase(). The two lambdas must stay alike, or boxes
    // raised in later tests are no longer noted the same way.
    MessageBox::setMessageHook([this](const MessageBox::Request &request) {
        m_messages.append(request.caption + QLatin1Char('|') + request.text);
        return 0;
    });
    QCOMPARE(asked.caption, QStringLiteral("Warning"));
    QCOMPARE(asked.text, QStringLiteral("Lose it?"));
    QCOMPARE(asked.buttons, QStringList({"OK", "Cancel"}));
}

// The own process counts; a zombie does not.
void tst_Parvane::countsRunningInstances()
{
    const QString name = QStringLiteral("tst_parvane");
    const int before = CTParvane::countRunningInstances(name);
    // At least one and not exactly one, because another run of the same test may be going on. The
    // later checks compare with this number for that reason.
    QVERIFY(before >= 1);
    // One letter short of the real name: a comparison by prefix or substring would count this
    // process and fail.
    QCOMPARE(CTParvane::countRunningInstances(QStringLiteral("tst_parvan")), 0);

    // The forked child has the same process name as this test, so it serves as a second instance.
    // It does nothing but sleep in pause() until it is killed.
    const pid_t child = fork();
    if (child == 0) {
        pause();
        // Should pause() return, _exit() ends the child without running the exit handlers and
        // destructors it has inherited from the parent.
        _exit(0);
    }
    QVERIFY(child > 0);
    QCOMPARE(CTParvane::countRunningInstances(name), before + 1);

    kill(child, SIGKILL);
    // Waits until the child is a zombie, and leaves it one.
    siginfo_t info = {};
    // WNOWAIT reports the exit but does not collect the child. Without it the process entry would
    // be gone and the zombie case would go untested.
    QCOMPARE(waitid(P_PID, child, &info, WEXITED | WNOWAIT), 0);
    QCOMPARE(CTParvane::countRunningInstances(name), before);
    // Now collects the child, so that no zombie is left for the rest of the run.
    waitpid(child, nullptr, 0);
}

// The window always starts where the screen shows it; one that fits stays where it was.
void tst_Parvane::settingsGeometryIsApplied_data()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is left + width - 1, so 1 is added to get the edge. On a screen 1024 wide
    // starting at 0, right is 1024 and a window 300 wide is moved to x = 724, where it just
    // touches the edge.
    const int right = screen.right() + 1;
    const int bottom = screen.bottom() + 1;
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("shown");
    QTest::newRow("on the screen") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
    QTest::newRow("past the lower right corner") << QRect(right + 1200, bottom + 900, 300, 200)
                                                 << QRect(right - 300, bottom - 200, 300, 200);
    // Only the direction that is off the screen is corrected: x goes from -31072 to 0, while y
    // stays at 20.
    QTest::newRow("far to the left") << QRect(-31072, 20, 300, 200) << QRect(0, 20, 300, 200);
    QTest::newRow("half across the right edge")
            << QRect(right - 100, 20, 300, 200) << QRect(right - 300, 20, 300, 200);
    // A window that is too large is cut to the available size and placed at its top left corner.
    QTest::newRow("larger than the screen")
            << QRect(-50, -50, screen.width() + 400, screen.height() + 300)
            << QRect(screen.topLeft(), screen.size());
}

void tst_Parvane::settingsGeometryIsApplied()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, shown);
    Settings settings;
    settings.setGeometry(stored);
    settings.setUndoLevel(7);
    // init() removes only the file, and its folder may not exist yet. mkpath() also succeeds when
    // the folder is already there.
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QVERIFY(settings.writeSettings());
    CTParvane window;
    // Compared before the window is shown, while there is no frame yet to shift or shrink it.
    QCOMPARE(QRect(window.pos(), window.size()), shown);
    QCOMPARE(window.undoLevel(), 7);
    // Shown, with the frame round it: title, menus and status bar all on the screen.
    window.show();
    // The size of the frame is known only once the window system has shown the window, so
    // frameGeometry() must not be read earlier.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    // Without a frame both rectangles are equal, and the check below would pass without testing
    // anything.
    QVERIFY2(window.frameGeometry() != window.geometry(), "the test wants a framed window");
    // The frame has to fit as well. In the row larger than the screen the window already fills the
    // available area, so it must give up room for its title bar and borders when shown.
    QVERIFY2(screen.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
}

// Both run their dialog through the message-box layer.
void tst_Parvane::preferencesAndAbout_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addColumn<bool>("writesSettings");
    QTest::newRow("Preferences") << 10110 << "Preferences" << true;
    QTest::newRow("About") << 21030 << "About Parvane" << false;
}

void tst_Parvane::preferencesAndAbout()
{
    QFETCH(int, id);
    QFETCH(QString, dialogTitle);
    QFETCH(bool, writesSettings);
    CTParvane window;
    QString shown;
    // Accepts any dialog at once and notes its title. If the command opens no dialog, shown stays
    // empty and the comparison below fails.
    MessageBox::setDialogHook([&shown](QDialog *dialog) {
        shown = dialog->windowTitle();
        return int(QDialog::Accepted);
    });
    const QList<QAction *> found = actionsWithId(window, id);
    QCOMPARE(found.size(), 1);
    found.first()->trigger();
    MessageBox::setDialogHook({});
    QCOMPARE(shown, dialogTitle);
    // init() deleted the file before this row, so its presence means this window wrote it.
    // Accepting Preferences must do so; opening a window and accepting About must not.
    QCOMPARE(QFileInfo::exists(settingsFile()), writesSettings);
}

void tst_Parvane::autoShapePickersRememberThePick_data()
{
    QTest::addColumn<bool>("forObjectBlocks");
    QTest::addColumn<int>("modeBase");
    // The tool mode is the base plus the outline kind. Kind 4, the automatic shape, gives 24 for
    // text blocks and 34 for object blocks.
    QTest::newRow("text block") << false << 20;
    QTest::newRow("object block") << true << 30;
}

void tst_Parvane::autoShapePickersRememberThePick()
{
    QFETCH(bool, forObjectBlocks);
    QFETCH(int, modeBase);
    CTParvane window;
    QMenu *picker = window.autoShapePicker(forObjectBlocks);
    // A second call returns the same menu, so the window keeps one picker for each kind of block
    // and does not build a new one.
    QCOMPARE(window.autoShapePicker(forObjectBlocks), picker);
    // Takes the second shape of the first group. Its type must lie above 1000, the value put back
    // at the end, so that the pick is a real change.
    QAction *item = picker->actions().first()->menu()->actions().at(1);
    const int type = item->data().toInt();
    QVERIFY(type > 1000);
    item->trigger();
    QCOMPARE(window.lastOutlineKind(forObjectBlocks), 4);
    QCOMPARE(window.toolMode(), modeBase + 4);
    QCOMPARE(window.drawingButtonIcon(forObjectBlocks), autoShapeIcon(type));
    // This is a free function and not a member of the window: the last shape is also remembered
    // outside it.
    QCOMPARE(lastAutoShapeIcon(forObjectBlocks), autoShapeIcon(type));
    // The other button keeps its own choice.
    QCOMPARE(window.lastOutlineKind(!forObjectBlocks), 0);

    // Choosing the outline being drawn again ends the drawing.
    if (forObjectBlocks)
        window.slotDrawImageBlock(4);
    else
        window.slotDrawTextBlock(4);
    // The mode goes from 24 or 34 back to 100, because the slot was called with the kind already
    // being drawn.
    QCOMPARE(window.toolMode(), 100);
    // The remembered shape outlives the window, so it is reset here for the next row and later
    // tests.
    setLastAutoShapeType(forObjectBlocks, 1000);
}

// Insert Image runs the image library while the window lives; nothing is chosen without it.
void tst_Parvane::imageLibraryChoosesAFile()
{
    QStringList asked;
    MessageBox::setDialogHook([&asked](QDialog *dialog) {
        asked << dialog->windowTitle();
        return int(QDialog::Rejected);
    });
    {
        CTParvane window;
        // The function is static and takes no window, so it depends on what the living window has
        // set up. Null is the answer here because the dialog was rejected.
        QCOMPARE(CTPixmap::insertFromLibrary(), nullptr);
        QCOMPARE(asked, QStringList({"Image Library"}));
    }
    QCOMPARE(CTPixmap::insertFromLibrary(), nullptr);
    // Both calls return null, so only this count tells them apart: with the window gone, no second
    // dialog may open.
    QCOMPARE(asked.size(), 1);
    // The hook refers to the local list asked and must be gone before the function returns.
    MessageBox::setDialogHook({});
}

// Creates the QApplication that the widgets need before any slot runs. The .moc file is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_Parvane)
#include "tst_parvane.moc"
