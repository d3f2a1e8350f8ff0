#ifndef PARVANE_PARVANE_H
#define PARVANE_PARVANE_H

#include "app/filestamp.h"
#include "app/folders.h"
#include "app/fontfileentry.h"
#include "app/settings.h"
#include "document/undo/undohost.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class BlockEditors;
class CTArtTextToolBar;
class CTChartToolBar;
class ImageLibraryHost;
class CTBlock;
class CTClipboardClient;
class CTClipboardReader;
class CTDockBar;
class CTDockToolButton;
class CTDocColorViewer;
class CTDocument;
class CTDocumentView;
class CTObjectBlock;
class CTPage;
class CTSelect;
class CTTextBlock;
class CTParvaneView;
class QAction;
class QButtonGroup;
class QComboBox;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

// The program's one main window: menus, the file tool bar, the status bar and the commands
// behind them. Lives for the whole run and is reached through instance().
class CTParvane : public QMainWindow, public UndoHost
{
    Q_OBJECT
public:
    // One item of a menu table; a null text is a separator.
    struct MenuEntry
    {
        enum Flag { Plain = 0, Disabled = 1, Checkable = 2, Checked = 4 };
        const char *text;
        int id;
        QKeyCombination accel;
        void (CTParvane::*command)();
        int flags;
    };

    CTParvane();
    ~CTParvane() override;
    using QMainWindow::setFont;

    // The process-wide main window; null before main() stores it and after it is gone.
    static CTParvane *instance();
    static void setInstance(CTParvane *window);
    // The process-wide clipboard client, owned by the main window; null when it could not be
    // made ready (the window is then incomplete and the program ends).
    static CTClipboardClient *clipboardClient();

    // Running processes of that exact name, zombies left out.
    static int countRunningInstances(const QString &name);

    // UndoHost
    QMenu *editMenu() const override { return m_editMenu; }
    QToolBar *fileToolBar() const override { return m_fileToolBar; }
    CTUndoButton *undoButton() const override { return m_undoButton; }
    CTUndoButton *redoButton() const override { return m_redoButton; }
    int toolMode() const override { return m_toolMode; }
    int undoLevel() const override { return m_settings.undoLevel(); }
    QWidget *mainWidget() const override;
    bool confirm(QWidget *parent, const QString &title, const QString &text) override;

    QMenu *fileMenu() const { return m_fileMenu; }
    QMenu *viewMenu() const { return m_viewMenu; }
    QMenu *helpMenu() const { return m_helpMenu; }
    QMenu *insertMenu() const { return m_insertMenu; }
    QMenu *tableMenu() const { return m_tableMenu; }
    QMenu *toolsMenu() const { return m_toolsMenu; }
    QMenu *colorPalettesMenu() const { return m_colorPalettesMenu; }
    QMenu *layoutMenu() const { return m_layoutMenu; }
    QMenu *formatMenu() const { return m_formatMenu; }
    QToolButton *saveButton() const { return m_saveButton; }
    bool showAll() const { return m_showAll; }
    int measurementUnit() const { return m_unit; }
    QString userFolder() const { return m_folders.userFolder(); }
    QString tempFolder() const { return m_folders.tempFolderPath(); }
    const Settings &settings() const { return m_settings; }
    CTDocColorViewer *colorViewer() const { return m_colorViewer; }
    CTDocument *document() const { return m_document.get(); }
    CTDocumentView *documentView() const { return m_view; }
    CTParvaneView *parvaneView() const;
    // The file the document was read from or last saved to; empty for a new document.
    QString fileName() const { return m_fileName; }
    CTDockBar *mainBar() const { return m_mainBar; }
    // The Mainbar's buttons, in the bar's order: Select, Node Select, Text Block, Object
    // Block, Zoom; null while there is no Mainbar.
    QList<CTDockToolButton *> mainBarButtons() const;

    // The save prompt: false when the user cancelled and the caller must stop. A document
    // that is still modified after Yes (the save failed or was cancelled) also stops it.
    bool saveIfModified();
    // Reads a document file in place of the current one, or tells the user why it cannot and
    // keeps the current one; writes the document to a file, telling the user on failure.
    bool openDocument(const QString &fileName);
    bool saveDocument(const QString &fileName);
    // The document could not be saved at path for the reason given (a read-only file, a folder
    // that cannot be written): offers Save As and answers whether the document was saved under
    // another name.
    bool offerSaveAs(const QString &path, const QString &reason);
    // Save As: asks for a name and saves there; true only when a file was written.
    bool saveUnderNewName();

    // The Object Bar, made on first use; with both flags it is emptied and its widgets
    // deleted (with clear alone they are kept). updateObjectBar lays it out after filling.
    CTDockBar *getObjectBar(bool clear, bool deleteWidgets);
    void updateObjectBar();
    CTDockBar *objectBar() const { return m_objectBar; }
    // A new docked bar showing the palette file; null (after telling the user) when there is
    // nothing to show. A missing file lets the user pick another one.
    CTDockBar *loadPaletteBar(const QString &path);
    // The palette bars opened so far, oldest first.
    std::vector<CTDockBar *> paletteBars() const;
    // No tool: tool mode 100, the view out of its mode.
    void resetDrawingTools();

    // The TrueType fonts of the shared fonts folder, listed once at start; returns their count.
    int loadFontList();
    // The family name read from a file of the shared fonts folder; empty when it has none.
    static QString fontFamilyName(const QString &fileName);
    const QList<CTFontFileEntry> &fontTable() const { return m_fontTable; }
    int fontCount() const { return int(m_fontTable.size()); }

    // Shows or hides the formatting symbols of the text as the show-all flag says.
    void applyShowAll();

    // The status-bar help text of a menu item; empty for an item without one.
    static QString statusHelp(int id);

    // The auto-shape picker of the text-block (false) or object-block (true) drawing button,
    // made at first use; a pick runs slotDrawTextBlock(int) or slotDrawImageBlock(int).
    QMenu *autoShapePicker(bool forObjectBlocks);
    // The outline kind (0 to 4) and picture the drawing button shows; a null picture for the
    // built-in outlines.
    int lastOutlineKind(bool forObjectBlocks) const;
    QImage drawingButtonIcon(bool forObjectBlocks) const;
    // What the user works with: the view's active block (and when it is a text block), and,
    // while the select tool is on, its single selected block, whether any is selected, and the
    // single selected block when it is an object block.
    CTBlock *activeBlock() const;
    CTTextBlock *activeTextBlock() const;
    CTBlock *singleSelectedBlock() const;
    bool hasSelectedBlocks() const;
    CTObjectBlock *singleSelectedObjectBlock() const;

signals:
    void signalClipDataChanged();

public slots:
    void slotFileNew();
    void slotFileOpen();
    void slotFileSave();
    void slotFileSaveAs();
    void slotFileClose();
    void slotFilePrint();
    void slotPageSetup();
    void slotFileQuit();
    void slotFilePreferences();
    void slotHelpContents();
    void slotHomePage();
    void slotHelpAbout();
    void statusCallback(int id);
    void slotStatusHelpMsg(const QString &text);
    // The system clipboard changed, here or in another program.
    void slotClrClp();
    // kind: an outline kind 0 to 4 or an auto-shape type id (1000 or more).
    void slotDrawTextBlock(int kind);
    void slotDrawImageBlock(int kind);
    // The Mainbar's buttons; the drawing buttons start the outline drawn last.
    void slotDrawTextBlock();
    void slotDrawImageBlock();
    void slotControlSel();
    void slotNodeSel();
    void slotZoom();
    // Insert > Object: 14010 image, 14020 chart, 14030 calendar, 14040 art text.
    void slotInsertObject(int id);
    void slotNewBlock(CTBlock *block);
    void slotEndDraw();
    void slotUndoRedoFinished(int toolMode);
    void slotDocumentChanged(int code);
    void slotProgressStarted(int total);
    void slotSetProgress();
    void slotEditCut();
    void slotEditCopy();
    void slotEditPaste();
    void slotEditDelete();
    void slotEditSelectAll();
    void slotEditFind();
    void slotEditReplace();
    void slotEditObject();
    void slotViewGrid();
    void slotGridOptions();
    void slotGuideLines();
    void slotViewRulers();
    void slotViewStandartToolBar();
    void slotViewMainDockBar();
    void slotViewObjectBar();
    void slotViewStatusBar();
    void slotViewShowAll();
    void slotInsertPage();
    void slotInsertSection();
    void slotFormatBlock();
    // A dialog on a copy of the caret paragraph's style, applied to the caret paragraph or,
    // by the values the user set, to the selected paragraphs.
    void slotFormatParagraph();
    void slotFormatTabs();
    void slotFormatDropCaps();
    void slotFormatMargins();
    void slotLayoutAligment();
    void slotLayoutBehind();
    void slotLayoutFront();
    void slotLayoutBackward();
    void slotLayoutForward();
    void slotPattern();
    void slotGradient();
    // Color Palettes: the palette editor, and a palette bar of the shared default palette or
    // of a palette file the user picks.
    void slotPalette();
    void slotDefaultPal();
    void slotOpenPaletteFile();

    // Menu state: each sets its menu's items from the document, view, tools and clipboard
    // just before the menu opens.
    void updateFileMenu();
    void updateEditMenu();
    void updateViewMenu();
    void updateFormatMenu();
    void updateInsertMenu();
    void updateTableMenu();
    void updateToolsMenu();

    // Fills (true) or empties the Object Bar with the text editing tools.
    void initEditorToolBar(bool fill);
    // A vertical bar has no room for the combos: the "Change Font" button stands in for them.
    void setNewOrientation(Qt::Orientation orientation);
    // Shows the alignment (0 left, 1 right, 2 center, 3 justify; any other none) on the bar.
    void slotAlignCainged(int alignment);
    void slotAlignLeft();
    void slotAlignRight();
    void slotAlignCenter();
    void slotAlignJustify();
    void slotBold();
    void slotItalic();
    void slotUnderline();
    void slotSubscript();
    void slotSuperscript();
    void slotHideStatus();
    void setFont(const QString &family);
    void setFontSize(const QString &size);
    void slotChangeFont();
    void slotFormatFont();

    // Table commands. They act on the active table part.
    void initTableToolBar(bool fill);
    void slotInsertColumn();
    void slotInsertRow();
    void slotInsertTable();
    void slotAddColumn();
    void slotAddRow();
    void slotDeleteColumn();
    void slotDeleteRow();
    void slotDeleteTable();
    void slotMerge();
    void slotSplit();
    void slotCells();
    void slotAutoFit();
    void slotBorders();
    void slotShading();
    void slotProperties();
    // Enables the Table menu's items by the active table part's status word.
    void slotTableStatusChanged(int status);

    // A closed menu's items are enabled again, so that their shortcuts reach the commands,
    // which check their own preconditions; the Table menu gets back Insert Table alone.
    static void reEnableItems(QMenu *menu);
    // Docked, its tool bar shows; floating, its content widget does.
    static bool isDockBarShown(const CTDockBar *bar);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void slotMenuCommand(QAction *action);

private:
    void initStatusBar();
    void initMenuBar();
    // Keys go back where they went before the menu bar took them, once no menu is in use.
    void returnFocusFromMenuBar();
    // Paste follows the shared clipboard's answer, polled while the Edit menu is open.
    void pollPasteState();
    bool pasteEnabledFor(int kind) const;
    void initTableMenu();
    void initFileToolBar();
    void createCentralWidget();
    // Registrations left at the server by instances that no longer run.
    void withdrawStaleRegistrations();
    void readSettings();
    // Fits a window placed from the settings onto its screen again once the window manager's
    // frame round it is known; once only, so that the user may place it as he likes after.
    void fitOnceFramed();
    void rememberGeometry();
    void writeSettings();
    // Deletes the document and the temporary folder; false when there was none. The view
    // stays: each caller decides whether it goes.
    bool closeDocument();
    // A new empty document, made current and connected, in a fresh temporary folder.
    void createDocument();
    // A view of the document kind, in the central widget, when none is shown; a tree width
    // of 0 or more goes back to the layout tree beside a new view.
    void showDocument(int treeWidth = -1);
    // Returns the layout tree's width before the view went.
    int deleteView();
    // Whether the path names the file the document was read from or last saved to.
    bool isOwnFile(const QString &path) const;
    // Asks before a save replaces what another program saved: true to replace it.
    bool replaceChangedFile(const QString &path);
    // A name that begins with a dot makes a hidden file, which the Open dialog does not list:
    // 0 to save it all the same, 1 to choose another name, 2 to cancel.
    int askHiddenName(const QString &path);
    void deleteDockBars();
    // The active text block when a table may be inserted into it: a rectangle at angle 0 that
    // text reaches, neither a cell nor a table part; else null.
    CTTextBlock *tableInsertionBlock() const;
    // The select tool while the tool mode is 4, else null.
    CTSelect *activeSelectTool() const;
    // False, after telling the user that the action cannot be done, when the server is gone.
    bool clipboardServerRuns(const char *action);
    void copyOrCut(bool cut);
    // At start: tells the server of another program's copy made while no instance ran.
    void catchUpWithSystemClipboard();
    void pasteBlocks(const CTClipboardReader &reader, CTPage *target);
    void pastePicture(const QImage &image, CTPage *target);
    void findOrReplace(bool replace);
    // "Ready." in place of the command's progress text, unless something else was shown since.
    void showReadyAfter(const QString &progress);
    // The check of a View item: View > Grid, the bars, the rulers, Show All.
    void setViewChecked(int id, bool on);
    // Shows or hides a dock bar the way isDockBarShown() reads it; false without a bar.
    bool toggleDockBar(CTDockBar *bar);
    // One of the painting order commands on the single selected block.
    void reorderSelectedBlock(void (CTBlock::*order)(int));

    QMenu *newMenu(const char *title, QWidget *parent);
    void addEntries(QMenu *menu, std::span<const MenuEntry> entries);
    // Top-level menus only: a submenu's triggered also reaches its parents.
    void connectTopLevel(QMenu *menu);

    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QMenu *m_insertMenu = nullptr;
    QMenu *m_tableMenu = nullptr;
    QMenu *m_toolsMenu = nullptr;
    QMenu *m_colorPalettesMenu = nullptr;
    QMenu *m_layoutMenu = nullptr;
    QMenu *m_formatMenu = nullptr;
    QToolBar *m_fileToolBar = nullptr;
    QToolButton *m_saveButton = nullptr;
    CTUndoButton *m_undoButton = nullptr;
    CTUndoButton *m_redoButton = nullptr;
    CTDocColorViewer *m_colorViewer = nullptr;
    std::unique_ptr<CTClipboardClient> m_clipboard;
    std::unique_ptr<CTDocument> m_document;
    CTDocumentView *m_view = nullptr; // owned by the central widget's splitter
    QPointer<QWidget> m_focusBeforeMenuBar;
    QTimer *m_pasteQuery = nullptr;
    QDeadlineTimer m_pasteDeadline;
    QString m_fileName;
    // The file as this window last read or wrote it: a save over another's save asks first.
    FileStamp m_fileStamp;
    // Where the file dialogs start: the folder of the last file opened or saved.
    QString m_lastFolder;
    // Names this process and its current document on the pictures it puts on the clipboard.
    QByteArray m_documentMark;
    int m_documentCount = 0;
    std::unique_ptr<BlockEditors> m_blockEditors;
    std::unique_ptr<CTChartToolBar> m_chartToolBar;
    std::unique_ptr<CTArtTextToolBar> m_artTextToolBar;
    std::unique_ptr<ImageLibraryHost> m_imageLibrary;
    CTDockBar *m_mainBar = nullptr;
    CTDockBar *m_objectBar = nullptr;
    std::vector<std::unique_ptr<CTDockBar>> m_paletteBars;
    CTBlock *m_newBlock = nullptr;
    int m_objectBarWidth = -1;
    int m_objectBarHeight = -1;

    // What a drawing button starts: the outline kind, its picture, the picker menu and the
    // outline popup that holds it.
    struct DrawingButton
    {
        int lastKind = 0;
        QImage icon;
        std::unique_ptr<QMenu> picker;
        std::unique_ptr<QMenu> outlines;
        CTDockToolButton *button = nullptr; // a child of the Mainbar
    };
    void drawBlock(bool forObjectBlocks, int kind);
    void initMainBar();
    QMenu *outlinePopup(bool forObjectBlocks);
    // No tool, no mode, every Mainbar button released.
    void releaseTools();
    // Presses the Select button and puts a new select tool into the view.
    void installSelectTool();
    void setButtonsDown(CTDockToolButton *down);
    CTDockToolButton *m_selectButton = nullptr;
    CTDockToolButton *m_nodeSelectButton = nullptr;
    CTDockToolButton *m_zoomButton = nullptr;

    DrawingButton m_textBlockButton;
    DrawingButton m_objectBlockButton;

    // The text tool bar's widgets, children of the Object Bar, and the alignment set.
    struct TextBar
    {
        QPointer<QComboBox> fontCombo;
        QPointer<QComboBox> sizeCombo;
        QPointer<CTDockToolButton> changeFontButton;
        QPointer<CTDockToolButton> alignLeft;
        QPointer<CTDockToolButton> alignRight;
        QPointer<CTDockToolButton> alignCenter;
        QPointer<CTDockToolButton> justify;
        QPointer<CTDockToolButton> bold;
        QPointer<CTDockToolButton> italic;
        QPointer<CTDockToolButton> underline;
        QPointer<CTDockToolButton> subscript;
        QPointer<CTDockToolButton> superscript;
        QPointer<CTDockToolButton> hideShow;
        QPointer<QButtonGroup> alignmentSet; // a child of the main window
        // What the bar was last arranged for.
        Qt::Orientation orientation = Qt::Horizontal;
    };
    CTDockToolButton *addTextBarButton(int id, const char *label, const char *slot,
                                       const char *help);
    TextBar m_textBar;

    // Menu id -> the command it runs.
    QHash<int, void (CTParvane::*)()> m_commands;

    int m_toolMode = 100;
    bool m_showAll = false;
    Settings m_settings;
    bool m_fitOnceFramed = false;
    Folders m_folders;
    QList<CTFontFileEntry> m_fontTable;
    // Inch; handed to every new document, never changed.
    int m_unit = 2;
};

#endif
