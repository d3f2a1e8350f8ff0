/*
 * Builds the main window, runs its menu commands and keeps its place on the screen. Constant
 * tables describe the menus; addEntries() turns them into actions that carry an id and files their
 * commands in m_commands, where slotMenuCommand() finds them again by that id. The same id leads a
 * highlighted item to its status bar text. The constructor needs a ready clipboard client before
 * anything else, then registers the window and its helpers with static hosts. The stored geometry
 * is fitted to a screen before the window shows, fitted again once its frame is known, and saved
 * on closing.
 */
#include "app/parvane.h"

#include "app/blockeditors.h"
#include "app/clipboardclient.h"
#include "app/dialogs/aboutdlg.h"
#include "app/helplauncher.h"
#include "app/messagebox.h"
#include "app/parvaneview.h"
#include "app/processtable.h"
#include "app/screenfitter.h"
#include "app/widgets/dockbar.h"
#include "arttext/arttexttoolbar.h"
#include "arttext/truetype/ttftables.h"
#include "charts/charttoolbar.h"
#include "colour/doccolorviewer.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/paths.h"
#include "document/undo/undobutton.h"
#include "document/undo/undostack.h"
#include "geometry/autoshapes/picker.h"
#include "pictures/library/imagelibraryhost.h"
#include "text/layout/wrapper.h"
#include "views/documentview.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>

#include <algorithm>

namespace {

// Set through setInstance(), not by the constructor. The destructor clears it only while it still
// names the window being destroyed.
CTParvane *s_instance = nullptr;
// A plain pointer to what m_clipboard owns, for callers that have no window at hand. It is cleared
// before the client is destroyed.
CTClipboardClient *s_clipboard = nullptr;

// In milliseconds: a message shown with it disappears after two seconds. slotFileQuit() passes no
// timeout, so its text stays until the next message.
constexpr int statusTimeout = 2000;
constexpr int pastePollMillis = 10; // the server answers within a few milliseconds when it runs

using E = CTParvane::MenuEntry;

// Items whose subsystems are not built yet have no handler: they do nothing.
// clang-format off
constexpr E fileEntries[] = {
    {"&New...", 10020, Qt::CTRL | Qt::Key_N, &CTParvane::slotFileNew, E::Plain},
    {"&Open...", 10030, Qt::CTRL | Qt::Key_O, &CTParvane::slotFileOpen, E::Plain},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"&Save", 10050, Qt::CTRL | Qt::Key_S, &CTParvane::slotFileSave, E::Plain},
    {"Save &as...", 10060, {}, &CTParvane::slotFileSaveAs, E::Plain},
    {"&Close", 10070, Qt::CTRL | Qt::Key_W, &CTParvane::slotFileClose, E::Plain},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"Page Set&up...", 10090, {}, &CTParvane::slotPageSetup, E::Plain},
    {"&Print...", 10080, Qt::CTRL | Qt::Key_P, &CTParvane::slotFilePrint, E::Plain},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"Pre&ferences...", 10110, {}, &CTParvane::slotFilePreferences, E::Plain},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"E&xit", 10100, Qt::CTRL | Qt::Key_Q, &CTParvane::slotFileQuit, E::Plain},
};

// Undo and Redo get no command here: the document's undo stack connects them.
constexpr E editEntries[] = {
    {"&Undo", 11010, Qt::CTRL | Qt::Key_Z, nullptr, E::Disabled},
    {"R&edo", 11020, Qt::CTRL | Qt::Key_Y, nullptr, E::Disabled},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"Cu&t", 11040, Qt::CTRL | Qt::Key_X, &CTParvane::slotEditCut, E::Plain},
    {"&Copy", 11030, Qt::CTRL | Qt::Key_C, &CTParvane::slotEditCopy, E::Plain},
    {"&Paste", 11050, Qt::CTRL | Qt::Key_V, &CTParvane::slotEditPaste, E::Plain},
    {"&Select All", 11070, Qt::CTRL | Qt::Key_A, &CTParvane::slotEditSelectAll, E::Plain},
    {"&Delete", 11060, {}, &CTParvane::slotEditDelete, E::Plain},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"&Find...", 11080, Qt::CTRL | Qt::Key_F, &CTParvane::slotEditFind, E::Plain},
    {"&Replace...", 11090, Qt::CTRL | Qt::Key_H, &CTParvane::slotEditReplace, E::Plain},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"&Object", 11100, {}, &CTParvane::slotEditObject, E::Disabled},
};

// Checked sets only the state a menu starts with. Later clicks do not change a check by
// themselves: slotMenuCommand() takes the click's change back and leaves the check to the command.
constexpr E viewEntries[] = {
    {"&Rulers", 12050, {}, &CTParvane::slotViewRulers, E::Checkable},
    {"&Grid", 12040, {}, &CTParvane::slotViewGrid, E::Checkable},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"Stan&dardbar", 12010, {}, &CTParvane::slotViewStandartToolBar, E::Checkable | E::Checked},
    {"&Mainbar", 12060, {}, &CTParvane::slotViewMainDockBar, E::Checkable},
    {"&Objectbar", 12030, {}, &CTParvane::slotViewObjectBar, E::Checkable},
    {"&Statusbar", 12020, {}, &CTParvane::slotViewStatusBar, E::Checkable | E::Checked},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"Show &All", 12070, {}, &CTParvane::slotViewShowAll, E::Checkable},
};

constexpr E layoutEntries[] = {
    {"&Aligment...", 22010, {}, &CTParvane::slotLayoutAligment, E::Plain},
    {"&Send Behind", 22020, {}, &CTParvane::slotLayoutBehind, E::Plain},
    {"&Bring Front", 22030, {}, &CTParvane::slotLayoutFront, E::Plain},
    {"Level Ba&ckward", 22040, {}, &CTParvane::slotLayoutBackward, E::Plain},
    {"Level Fo&rward", 22050, {}, &CTParvane::slotLayoutForward, E::Plain},
};

constexpr E formatEntries[] = {
    {"&Font...", 15040, {}, &CTParvane::slotFormatFont, E::Plain},
    {"&Paragraph...", 15010, {}, &CTParvane::slotFormatParagraph, E::Plain},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"&Tabs...", 15020, {}, &CTParvane::slotFormatTabs, E::Plain},
    {"&Drop Cap...", 15030, {}, &CTParvane::slotFormatDropCaps, E::Plain},
    {"&Margins...", 15050, {}, &CTParvane::slotFormatMargins, E::Plain},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"&Block", 15060, {}, &CTParvane::slotFormatBlock, E::Disabled},
};

// Ends with a separator because initMenuBar() puts the Object submenu right after these entries.
constexpr E insertEntries[] = {
    {"&Page... ", 14050, {}, &CTParvane::slotInsertPage, E::Plain},
    {"&Section...", 14060, {}, &CTParvane::slotInsertSection, E::Plain},
    {nullptr, 0, {}, nullptr, E::Plain},
};

// Each runs slotInsertObject(int) with its own id.
constexpr E insertObjectEntries[] = {
    {"&Chart", 14020, {}, nullptr, E::Plain},
    {"&Image", 14010, {}, nullptr, E::Plain},
    {"Art&Text", 14040, {}, nullptr, E::Plain},
    {"Ca&lendar", 14030, {}, nullptr, E::Plain},
};

constexpr E tableInsertEntries[] = {
    {"Table...", 13010, Qt::CTRL | Qt::Key_T, &CTParvane::slotInsertTable, E::Plain},
    {"Row", 13020, {}, &CTParvane::slotInsertRow, E::Plain},
    {"Column", 13030, {}, &CTParvane::slotInsertColumn, E::Plain},
};

constexpr E tableAddEntries[] = {
    {"Row", 13040, {}, &CTParvane::slotAddRow, E::Plain},
    {"Column", 13050, {}, &CTParvane::slotAddColumn, E::Plain},
};

constexpr E tableDeleteEntries[] = {
    {"Table", 13060, {}, &CTParvane::slotDeleteTable, E::Plain},
    {"Row", 13070, {}, &CTParvane::slotDeleteRow, E::Plain},
    {"Column", 13080, {}, &CTParvane::slotDeleteColumn, E::Plain},
};

// Follows the Insert, Add and Delete submenus; Cells must stay at position 4 of the menu,
// where closing the menu looks for it.
constexpr E tableEntries[] = {
    {nullptr, 0, {}, nullptr, E::Plain},
    {"&Cells", 13090, {}, &CTParvane::slotCells, E::Plain},
    {"&Auto Fit", 13100, {}, &CTParvane::slotAutoFit, E::Checkable},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"&Merge", 13110, {}, &CTParvane::slotMerge, E::Plain},
    {"&Split", 13120, {}, &CTParvane::slotSplit, E::Plain},
    {nullptr, 0, {}, nullptr, E::Plain},
    {"&Properties...", 13150, {}, &CTParvane::slotProperties, E::Plain},
};

constexpr E colorPalettesEntries[] = {
    {"&Palette Editor...", 19010, Qt::CTRL | Qt::Key_E, &CTParvane::slotPalette, E::Plain},
    {"&Open Palette File...", 19030, Qt::CTRL | Qt::ALT | Qt::Key_O,
     &CTParvane::slotOpenPaletteFile, E::Plain},
    {"&Default Palette", 19020, Qt::CTRL | Qt::Key_D, &CTParvane::slotDefaultPal, E::Plain},
};

constexpr E toolsEntries[] = {
    {"&Pattern Editor...", 20010, {}, &CTParvane::slotPattern, E::Plain},
    {"&Gradient Editor...", 20020, {}, &CTParvane::slotGradient, E::Plain},
    {"G&rid...", 20030, {}, &CTParvane::slotGridOptions, E::Plain},
    {"Guide&lines...", 20040, {}, &CTParvane::slotGuideLines, E::Plain},
};

constexpr E helpEntries[] = {
    {"Contents", 21010, {}, &CTParvane::slotHelpContents, E::Plain},
    {"Brevoxa HomePage", 21020, {}, &CTParvane::slotHomePage, E::Plain},
    {"About...", 21030, {}, &CTParvane::slotHelpAbout, E::Plain},
};

struct StatusHelp
{
    int id;
    const char *text;
};

// statusHelp() searches this from the top and takes the first match, so the order is free but an
// id belongs here once. An item may go without a text: 13020 has none, and highlighting it leaves
// the status bar as it is.
constexpr StatusHelp statusHelpTexts[] = {
    {10020, "Creates a new document"},
    {10030, "Opens an existing document"},
    {10050, "Saves the actual document"},
    {10060, "Saves the actual document as..."},
    {10070, "Closes the actual document"},
    {10080, "Prints out the actual document"},
    {10090, "Sets options for the active document"},
    {10100, "Quits the application"},
    {11030, "Copies the selected section to the clipboard"},
    {11040, "Cuts the selected section and puts it to the clipboard"},
    {11050, "Pastes the clipboard contents to actual position"},
    {11060, "Deletes the selected section"},
    {11070, "Selects the whole document contents"},
    {11080, "Searches for the specified text"},
    {11090, "Searches for and replaces the specified text"},
    {12010, "Enables/disables the Standard toolbar"},
    {12020, "Enables/disables the statusbar"},
    {12030, "Enables/disables the objectbar"},
    {12040, "Enables/disables the grid"},
    {12050, "Enables/disables rulers"},
    {12060, "Enables/disables main bar"},
    {13010, "Inserts a table into the document."},
    {13100, "Automatically adjusts the table width and height"},
    {13110, "Combines the number of cells you selected into a single cell"},
    {13150, "Sets various options to the table"},
    {14010, "Inserts an image into the selected image block"},
    {14020, "Inserts a chart into the selected image block"},
    {14030, "Inserts a calendar into the selected image block"},
    {14040, "Inserts an artistic text into the selected image block"},
    {14050, "Inserts pages into the actual document"},
    {14060, "Inserts sections into the actual document"},
    {15010, "Changes the properties of the current paragraph"},
    {15020, "Sets tabs to indent paragraph text"},
    {15030, "Enlarges the initial letter and inserts into the body of text"},
    {15040, "Changes the format of characters you select"},
    {20030, "Opens dialog box, providing properties for grid"},
    {21010, "Opens help of the program"},
    {21030, "Shows an about box"},
};
// clang-format on

// A window placed where no screen shows it would stay unseen, and be stored so again at exit:
// it is moved (and if need be made smaller) into the screen it overlaps most, else the first,
// with the window manager's frame round it, so that its frame, menus and status bar all show.
// x and y place the frame, width and height the inside, as pos() and size() give them.
QRect fitOnScreen(const QRect &wanted, const QMargins &frame)
{
    // A wanted size of 500 by 500 with a frame of 5 pixels left, right and below and 30 above
    // makes an outer size of 510 by 535. The top left corner stays, since it already is the
    // frame's.
    const QRect outer(wanted.topLeft(), wanted.size().grownBy(frame));
    const QList<QScreen *> screens = QGuiApplication::screens();
    QRect best;
    qint64 bestArea = -1;
    for (const QScreen *screen : screens) {
        const QRect area = screen->availableGeometry();
        // One screen has to hold the whole frame. A window that straddles two screens is contained
        // in neither, so it ends up on the one that shows the larger part of it.
        if (area.contains(outer))
            return wanted;
        const QRect common = area.intersected(outer);
        // Widened before multiplying, so that the product is not formed in int. Rectangles that do
        // not meet give an empty intersection and an area of 0, which still beats the starting
        // value of -1 for the first screen and for no later one.
        const qint64 overlap = qint64(common.width()) * common.height();
        // The first screen is the primary one: it wins when none overlaps.
        if (overlap > bestArea) {
            best = area;
            bestArea = overlap;
        }
    }
    // Empty when the toolkit reports no screen; the wanted place is then kept as it is.
    return best.isEmpty() ? wanted : ScreenFitter::fitInto(wanted, frame, best);
}

int actionId(const QAction *action)
{
    // Separators and the title items of submenus carry no number. They give 0, which no entry of
    // the tables uses for a command, so callers can take 0 as "no item".
    bool ok = false;
    const int id = action->data().toInt(&ok);
    return ok ? id : 0;
}

} // namespace

CTParvane *CTParvane::instance() { return s_instance; }

void CTParvane::setInstance(CTParvane *window) { s_instance = window; }

CTClipboardClient *CTParvane::clipboardClient() { return s_clipboard; }

CTParvane::CTParvane() : QMainWindow(nullptr, Qt::Window), m_folders(this)
{
    m_clipboard = std::make_unique<CTClipboardClient>();
    // Without a ready client the window stays an empty shell: no menus, no view, no settings read,
    // and clipboardClient() is not set. The destructor has to cope with this state too, so members
    // made further down may be null there.
    if (!m_clipboard->ready) {
        m_clipboard.reset();
        return;
    }
    // Published before the other parts are built, so that any of them can reach the client through
    // clipboardClient() from its own constructor on.
    s_clipboard = m_clipboard.get();
    withdrawStaleRegistrations();

    setWindowTitle(QStringLiteral("Parvane"));
    setMinimumSize(100, 100);
    // Holds only until readSettings() below finds a stored geometry; on a first start the window
    // keeps this place and size.
    setGeometry(0, 0, 500, 500);
    initStatusBar();
    initMenuBar();
    initFileToolBar();
    createCentralWidget();
    Folders::sweepStaleTempFolders();
    m_folders.createUserFolders();
    readSettings();
    loadFontList();
    // The hosts get plain pointers, to the window here and to helpers below that the window's
    // unique_ptr members own. A helper that is replaced has to be registered anew, or its host
    // would keep the old address.
    UndoHost::setCurrent(this);
    m_blockEditors = std::make_unique<BlockEditors>(this);
    EditorHost::setCurrent(m_blockEditors.get());
    m_chartToolBar = std::make_unique<CTChartToolBar>();
    ChartToolBarHost::setCurrent(m_chartToolBar.get());
    m_artTextToolBar = std::make_unique<CTArtTextToolBar>();
    ArtTextHost::setCurrent(m_artTextToolBar.get());
    // The text layout is there before the first document asks for it.
    CTWrapper::instance();
    m_imageLibrary = std::make_unique<ImageLibraryHost>();
    PictureLibraryHost::setCurrent(m_imageLibrary.get());
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CTParvane::slotClrClp);
    // dataChanged reports only changes made after the connection, so what the clipboard held
    // before the program started needs this separate step.
    catchUpWithSystemClipboard();
}

CTParvane::~CTParvane()
{
    // Widgets deleted below move the focus; past this body the window is no CTParvane to ask.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // Only this window's own registration is withdrawn; a host set since then by someone else
    // stays.
    if (UndoHost::current() == this) {
        UndoHost::setCurrent(nullptr);
    }
    // After the early return in the constructor m_imageLibrary is null; the test then holds only
    // if no library is registered, and setting null changes nothing.
    if (PictureLibraryHost::current() == m_imageLibrary.get())
        PictureLibraryHost::setCurrent(nullptr);
    // The editors were made with this window, so they go while it and its view are still whole.
    m_blockEditors.reset();
    // The view goes before the document and the client; menus and bars go with the window.
    delete takeCentralWidget();
    m_view = nullptr;
    // The order counts from here: the document goes first, then the static pointer is cleared, and
    // only then is the client deleted, so that clipboardClient() never returns a deleted object.
    m_document.reset();
    s_clipboard = nullptr;
    m_clipboard.reset();
    delete m_objectBar;
    delete m_mainBar;
    m_paletteBars.clear();
    if (s_instance == this)
        s_instance = nullptr;
}

int CTParvane::countRunningInstances(const QString &name)
{
    return int(ProcessTable().find(name.toLatin1()).size());
}

void CTParvane::withdrawStaleRegistrations()
{
    // Sends one Unregister for each registered client beyond the number of running processes. With
    // one process and three clients, i takes the values 1 and 2 and two messages go out; with at
    // least as many processes as clients, none does.
    const int instances = countRunningInstances(QStringLiteral("parvane"));
    const int clients = m_clipboard->clientCount();
    for (int i = instances; i < clients; ++i)
        m_clipboard->sendMessage(ClipboardWire::Unregister, m_clipboard->serverQueue(),
                                 m_clipboard->ownQueue(), nullptr, 0, 0);
}

QWidget *CTParvane::mainWidget() const { return const_cast<CTParvane *>(this); }

bool CTParvane::confirm(QWidget *parent, const QString &title, const QString &text)
{
    MessageBox::Request request;
    request.icon = MessageBox::Icon::Warning;
    request.parent = parent;
    request.caption = title;
    request.text = text;
    request.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    // Esc or closing the box counts as Cancel. Only a press on OK gives index 0 and so true.
    request.escapeButton = 1;
    return MessageBox::ask(request) == 0;
}

void CTParvane::readSettings()
{
    // The settings are read in either case, because the call comes first in the condition. Only
    // the geometry is passed over, when nothing could be read or when the window is already on
    // screen and must not jump.
    if (m_settings.readSettings() != Settings::ReadResult::Read || isVisible())
        return;
    // x and y place the frame, width and height the inside, as pos() and size() give them.
    const QRect geometry = fitOnScreen(m_settings.geometry(), ScreenFitter::frameOf(this));
    move(geometry.topLeft());
    resize(geometry.size());
    // The window manager's frame is known only once the window is shown.
    m_fitOnceFramed = true;
}

void CTParvane::fitOnceFramed()
{
    // Called on each show, move and resize of the window, and does its work once. As long as the
    // frame is still unknown it leaves the flag set and waits for the next such event.
    if (!m_fitOnceFramed || !isVisible())
        return;
    const QMargins frame = ScreenFitter::frameOf(this);
    if (frame.isNull())
        return;
    // Cleared before the window is moved: move() and resize() can bring about events that lead
    // back into this method.
    m_fitOnceFramed = false;
    const QRect now(pos(), size());
    const QRect fitted = fitOnScreen(now, frame);
    if (fitted == now)
        return;
    move(fitted.topLeft());
    resize(fitted.size());
}

// pos() includes the frame, and move() in readSettings() expects the same. With geometry() the
// window would wander: under a title bar 30 pixels high, a window at y 100 would be stored as 130
// and come back 30 pixels lower on each start.
void CTParvane::rememberGeometry() { m_settings.setGeometry(QRect(pos(), size())); }

void CTParvane::writeSettings()
{
    rememberGeometry();
    m_settings.writeSettings();
}

QString CTParvane::statusHelp(int id)
{
    for (const StatusHelp &help : statusHelpTexts) {
        if (help.id == id)
            return QString::fromLatin1(help.text);
    }
    return QString();
}

void CTParvane::initStatusBar()
{
    statusBar()->showMessage(QStringLiteral("Ready."), statusTimeout);
    m_colorViewer = new CTDocColorViewer(statusBar());
}

QMenu *CTParvane::newMenu(const char *title, QWidget *parent)
{
    auto *menu = new QMenu(QString::fromLatin1(title), parent);
    // Every menu, submenus too: a submenu's highlight does not reliably reach its parent.
    connect(menu, &QMenu::hovered, this, [this](QAction *action) {
        // The title item of a submenu has id 0 and leaves the message shown last in place.
        if (const int id = actionId(action))
            statusCallback(id);
    });
    return menu;
}

// A null text makes a separator and the rest of that entry is ignored. For the others the id is
// the link between the item, its command in m_commands and its status text, so an id must be
// unique over all the tables: a second entry with the same id would replace the first one's
// command.
void CTParvane::addEntries(QMenu *menu, std::span<const MenuEntry> entries)
{
    for (const MenuEntry &entry : entries) {
        if (!entry.text) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QString::fromLatin1(entry.text));
        action->setData(entry.id);
        // A table entry with {} holds the default combination, which stands for an unknown key.
        // Setting it would give the item a meaningless shortcut.
        if (entry.accel != QKeyCombination())
            action->setShortcut(QKeySequence(entry.accel));
        action->setEnabled(!(entry.flags & MenuEntry::Disabled));
        action->setCheckable(entry.flags & MenuEntry::Checkable);
        action->setChecked(entry.flags & MenuEntry::Checked);
        // Items without a command get no place in the map, and a lookup of their id gives null.
        // Undo, Redo and the four kinds of object rely on this.
        if (entry.command)
            m_commands.insert(entry.id, entry.command);
    }
}

// Meant for the menus of the bar only. The triggered signal of a submenu's item reaches its parent
// menu as well, so connecting the submenu too would run the command twice.
void CTParvane::connectTopLevel(QMenu *menu)
{
    connect(menu, &QMenu::triggered, this, &CTParvane::slotMenuCommand);
}

void CTParvane::returnFocusFromMenuBar()
{
    // Menus opened one after another by their Alt keys can leave the bar holding the focus with
    // no item active, where no key does anything.
    QMenuBar *bar = menuBar();
    // Steps in only when the bar really is stuck: it has the focus, no item is highlighted and no
    // menu is open. In any other case the user is still at work in the menus, or the focus is
    // already elsewhere.
    if (QApplication::focusWidget() != bar || bar->activeAction()
        || QApplication::activePopupWidget())
        return;
    QWidget *back = m_focusBeforeMenuBar.data();
    // The remembered widget may have been deleted, hidden or disabled by the command that ran
    // meanwhile. The view takes its place, and with no view either, the bar just gives up the
    // focus.
    if (!back || !back->isVisible() || !back->isEnabled())
        back = m_view;
    if (back)
        back->setFocus(Qt::MenuBarFocusReason);
    else
        bar->clearFocus();
}

void CTParvane::initMenuBar()
{
    m_fileMenu = newMenu("&File", this);
    addEntries(m_fileMenu, fileEntries);

    m_editMenu = newMenu("&Edit", this);
    addEntries(m_editMenu, editEntries);

    m_viewMenu = newMenu("&View", this);
    addEntries(m_viewMenu, viewEntries);

    // Submenus are children of their menu, so that their items reach the menu's signals.
    m_formatMenu = newMenu("F&ormat", this);
    m_layoutMenu = newMenu("&Layout", m_formatMenu);
    addEntries(m_layoutMenu, layoutEntries);
    // Added before the submenu, so Layout ends up as the last item of the Format menu. In the
    // Tools menu below it is the other way round, and Color Palettes comes first.
    addEntries(m_formatMenu, formatEntries);
    m_formatMenu->addMenu(m_layoutMenu);

    m_insertMenu = newMenu("&Insert", this);
    addEntries(m_insertMenu, insertEntries);
    QMenu *objectMenu = newMenu("&Object", m_insertMenu);
    addEntries(objectMenu, insertObjectEntries);
    m_insertMenu->addMenu(objectMenu);

    initTableMenu();

    m_toolsMenu = newMenu("Too&ls", this);
    m_colorPalettesMenu = newMenu("&Color Palettes", m_toolsMenu);
    addEntries(m_colorPalettesMenu, colorPalettesEntries);
    m_toolsMenu->addMenu(m_colorPalettesMenu);
    addEntries(m_toolsMenu, toolsEntries);

    m_helpMenu = newMenu("&Help", this);
    addEntries(m_helpMenu, helpEntries);

    QMenuBar *bar = menuBar();
    bar->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Remembers the widget that loses the focus to the bar, and only if it belongs to this
        // window. When the focus comes from nowhere or from another window, the earlier value is
        // kept for returnFocusFromMenuBar().
        if (now == menuBar() && old && old != now && old->window() == this)
            m_focusBeforeMenuBar = old;
    });
    // The Layout and Color Palettes submenus are left out, since their items arrive through Format
    // and Tools. A new top-level menu needs all three steps: without connectTopLevel() its items
    // would do nothing.
    for (QMenu *menu : {m_fileMenu, m_editMenu, m_viewMenu, m_formatMenu, m_insertMenu, m_tableMenu,
                        m_toolsMenu}) {
        bar->addMenu(menu);
        connectTopLevel(menu);
        menu->installEventFilter(this);
    }
    connect(m_fileMenu, &QMenu::aboutToShow, this, &CTParvane::updateFileMenu);
    connect(m_editMenu, &QMenu::aboutToShow, this, &CTParvane::updateEditMenu);
    // Only prepared here, not started. It is a repeating timer, so once started it calls
    // pollPasteState() every 10 milliseconds until something stops it.
    m_pasteQuery = new QTimer(this);
    m_pasteQuery->setInterval(pastePollMillis);
    connect(m_pasteQuery, &QTimer::timeout, this, &CTParvane::pollPasteState);
    connect(m_viewMenu, &QMenu::aboutToShow, this, &CTParvane::updateViewMenu);
    connect(m_formatMenu, &QMenu::aboutToShow, this, &CTParvane::updateFormatMenu);
    connect(m_insertMenu, &QMenu::aboutToShow, this, &CTParvane::updateInsertMenu);
    connect(m_tableMenu, &QMenu::aboutToShow, this, &CTParvane::updateTableMenu);
    connect(m_toolsMenu, &QMenu::aboutToShow, this, &CTParvane::updateToolsMenu);
    // Help comes after the loop so that it stands last, behind the separator. It has no update
    // step before it opens, as the others do.
    bar->addSeparator();
    bar->addMenu(m_helpMenu);
    connectTopLevel(m_helpMenu);
}

void CTParvane::initFileToolBar()
{
    m_fileToolBar = new QToolBar(QStringLiteral("file operations"), this);
    m_fileToolBar->setObjectName(QStringLiteral("file operations"));
    // No button of this bar takes the focus, so a click on one leaves the keyboard with the widget
    // the user was working in.
    m_fileToolBar->setFocusPolicy(Qt::NoFocus);
    addToolBar(Qt::TopToolBarArea, m_fileToolBar);

    auto addButton
            = [this](QStyle::StandardPixmap picture, const char *label, const char *whatsThis) {
                  auto *button = new QToolButton(m_fileToolBar);
                  button->setIcon(style()->standardIcon(picture));
                  button->setText(QString::fromLatin1(label));
                  // The label doubles as the tool tip, because the button shows just its icon by
                  // default.
                  button->setToolTip(button->text());
                  button->setWhatsThis(QString::fromLatin1(whatsThis));
                  button->setFocusPolicy(Qt::NoFocus);
                  m_fileToolBar->addWidget(button);
                  return button;
              };
    QToolButton *newButton = addButton(QStyle::SP_FileIcon, "New File",
                                       "Click this button to create a new file.\n\n"
                                       "You can also select the New command from the File menu.");
    connect(newButton, &QToolButton::clicked, this, &CTParvane::slotFileNew);
    QToolButton *openButton = addButton(QStyle::SP_DialogOpenButton, "Open File",
                                        "Click this button to open a new file.\n\n"
                                        "You can also select the Open command from the File menu.");
    connect(openButton, &QToolButton::clicked, this, &CTParvane::slotFileOpen);
    m_saveButton = addButton(QStyle::SP_DialogSaveButton, "Save File",
                             "Click this button to save the file you are editing. You will be "
                             "prompted for a file name.\n\n"
                             "You can also select the Save command from the File menu.");
    // Disabled, since there is no document yet when the window is built.
    m_saveButton->setEnabled(false);
    connect(m_saveButton, &QToolButton::clicked, this, &CTParvane::slotFileSave);
    m_fileToolBar->addSeparator();

    // The document's undo stack connects and enables them.
    m_undoButton = new CTUndoButton(style()->standardIcon(QStyle::SP_ArrowBack), "Undo", nullptr,
                                    nullptr, nullptr, m_fileToolBar, nullptr);
    m_undoButton->setWhatsThis(QStringLiteral("Undo previous operations"));
    m_redoButton = new CTUndoButton(style()->standardIcon(QStyle::SP_ArrowForward), "Redo", nullptr,
                                    nullptr, nullptr, m_fileToolBar, nullptr);
    m_redoButton->setWhatsThis(QStringLiteral("Redo previously undone operations"));
    // Both start disabled: with no document there is no undo stack to run them.
    for (CTUndoButton *button : {m_undoButton, m_redoButton}) {
        button->setEnabled(false);
        button->setFocusPolicy(Qt::NoFocus);
    }

    QAction *whatsThis = QWhatsThis::createAction(m_fileToolBar);
    m_fileToolBar->addAction(whatsThis);
    // The tool bar makes the button for an action itself, so it has to be fetched from there to be
    // kept from taking the focus like the others.
    if (QWidget *button = m_fileToolBar->widgetForAction(whatsThis))
        button->setFocusPolicy(Qt::NoFocus);
}

void CTParvane::createCentralWidget()
{
    // The layout tree beside a grey placeholder until a document is shown.
    setCentralWidget(new CTParvaneView(this));
}

void CTParvane::slotMenuCommand(QAction *action)
{
    // A check follows what the item's command did, not the click.
    if (action->isCheckable())
        action->setChecked(!action->isChecked());
    const int id = actionId(action);
    // Gives null for an id that is not in the map. Of those ids only 14010, 14020, 14030 and 14040
    // pass the test below and go to slotInsertObject(). Undo, with 11010, falls through, because
    // the document's undo stack runs it.
    const auto command = m_commands.value(id);
    if (command)
        (this->*command)();
    else if (id >= 14010 && id <= 14040 && id % 10 == 0)
        slotInsertObject(id);
}

QMenu *CTParvane::autoShapePicker(bool forObjectBlocks)
{
    // There is one picker for each kind of block. It is made on first use, kept by the button's
    // record and handed out as a plain pointer that the caller must not delete. The lambda holds
    // its own copy of forObjectBlocks, as it runs long after this call has returned.
    DrawingButton &button = forObjectBlocks ? m_objectBlockButton : m_textBlockButton;
    if (!button.picker) {
        button.picker = createAutoShapeMenu(this, [this, forObjectBlocks](int typeId) {
            if (forObjectBlocks)
                slotDrawImageBlock(typeId);
            else
                slotDrawTextBlock(typeId);
        });
    }
    return button.picker.get();
}

int CTParvane::lastOutlineKind(bool forObjectBlocks) const
{
    return (forObjectBlocks ? m_objectBlockButton : m_textBlockButton).lastKind;
}

QImage CTParvane::drawingButtonIcon(bool forObjectBlocks) const
{
    return (forObjectBlocks ? m_objectBlockButton : m_textBlockButton).icon;
}

void CTParvane::slotInsertObject(int id)
{
    // Null unless exactly one object block is selected, going by the name's promise; the command
    // then does nothing.
    CTObjectBlock *block = singleSelectedObjectBlock();
    if (!block)
        return;
    switch (id) {
    case 14010:
        block->slotInsertImage();
        break;
    case 14020:
        block->slotInsertChart();
        break;
    case 14030:
        block->slotInsertCalendar();
        break;
    case 14040:
        block->slotInsertArtText();
        break;
    default:
        break;
    }
}

void CTParvane::statusCallback(int id)
{
    const QString text = statusHelp(id);
    if (!text.isEmpty())
        statusBar()->showMessage(text, statusTimeout);
}

bool CTParvane::event(QEvent *event)
{
    // A highlighted menu item sends its empty status tip after statusCallback() has shown the
    // item's help; taken as it is, it would clear the help again at once.
    if (event->type() == QEvent::StatusTip
        && static_cast<QStatusTipEvent *>(event)->tip().isEmpty())
        return true;
    // The base class goes first, so that the window has dealt with its own move or resize before
    // fitOnceFramed() may cause another.
    const bool handled = QMainWindow::event(event);
    const QEvent::Type type = event->type();
    // The window manager may add its frame only after the first Show, and a Move or Resize then
    // follows. Watching all three catches the moment the margins become known.
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)
        fitOnceFramed();
    return handled;
}

void CTParvane::slotStatusHelpMsg(const QString &text)
{
    statusBar()->showMessage(text, statusTimeout);
}

void CTParvane::slotFileQuit()
{
    statusBar()->showMessage(QStringLiteral("Exiting application..."));
    QApplication::closeAllWindows();
    // Reached after the windows have been asked to close. It matters when one refused, for
    // instance because the user cancelled the question about saving: the window stays, and the
    // message without a timeout has to be replaced.
    statusBar()->showMessage(QStringLiteral("Ready."));
}

void CTParvane::closeEvent(QCloseEvent *event)
{
    // False means that the user did not let the document go. Ignoring the event keeps the window
    // open, and nothing is cleaned up or written yet.
    if (!saveIfModified()) {
        event->ignore();
        return;
    }
    m_folders.tempFolder(false);
    if (m_objectBar)
        getObjectBar(true, true);
    event->accept();
    // accept() only marks the event and the window is hidden after this method returns, so pos()
    // and size() still give the place the user left it in.
    writeSettings();
}

void CTParvane::slotFilePreferences()
{
    // The file written after the dialog holds the window's present geometry.
    rememberGeometry();
    // Stays empty while no document is open, and editPreferences() then has no stack to apply a
    // level to.
    std::function<int(int)> applyUndoLevel;
    if (m_document) {
        // The open document follows at once; its stack asks before frames would go.
        applyUndoLevel = [this](int level) {
            // The document is looked up again because this runs later, from within the dialog. The
            // value returned is what the stack answers, or the asked level when there is no
            // document any more.
            return m_document ? m_document->undoStack()->setUndoLevel(level, nullptr) : level;
        };
    }
    m_settings.editPreferences(this, applyUndoLevel);
}

void CTParvane::slotHelpContents() { showHelpPage(QString()); }

void CTParvane::slotHomePage() { openHomePage(m_settings.defaultBrowser()); }

void CTParvane::slotHelpAbout() { showAboutBox(); }

int CTParvane::loadFontList()
{
    // Subfolders and special files are no fonts; opening a pipe would block.
    const QFileInfoList entries
            = QDir(Paths::sharedFontsFolder())
                      .entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Emptied first, so that a second call rebuilds the table rather than doubling it. The entries
    // follow the file names, sorted without regard to case.
    m_fontTable.clear();
    for (const QFileInfo &entry : entries) {
        // A file that is no readable font gets no entry rather than a nameless one.
        const QString family = fontFamilyName(entry.fileName());
        // Folder and file name are joined without a separator, here and in fontFamilyName(), so
        // the folder's path has to end with one.
        if (!family.isEmpty())
            m_fontTable.append({Paths::sharedFontsFolder() + entry.fileName(), family});
    }
    return fontCount();
}

QString CTParvane::fontFamilyName(const QString &fileName)
{
    QFile file(Paths::sharedFontsFolder() + fileName);
    // A file that cannot be opened gives an empty name, the same answer loadFontList() skips for a
    // file without a readable family.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // The span only looks into bytes and copies nothing, so the array has to outlive the call. An
    // empty file gives a span of length 0.
    return ttfFamilyName(std::span(reinterpret_cast<const uchar *>(bytes.constData()),
                                   std::size_t(bytes.size())));
}

void CTParvane::initTableMenu()
{
    m_tableMenu = newMenu("&Table", this);
    const auto addSubmenu = [this](const char *title, std::span<const MenuEntry> entries) {
        // Children of the Table menu, so that their items reach its signals.
        QMenu *submenu = newMenu(title, m_tableMenu);
        addEntries(submenu, entries);
        m_tableMenu->addMenu(submenu);
    };
    // The three submenus take positions 0 to 2 and the separator that opens tableEntries takes 3,
    // which puts Cells at 4. Another submenu here, or a change of order between these calls and
    // the entries, would move it.
    addSubmenu("&Insert", tableInsertEntries);
    addSubmenu("&Add", tableAddEntries);
    addSubmenu("&Delete", tableDeleteEntries);
    addEntries(m_tableMenu, tableEntries);
    slotTableStatusChanged(0);
}
