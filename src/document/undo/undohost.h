#ifndef PARVANE_UNDOHOST_H
#define PARVANE_UNDOHOST_H

class CTUndoButton;
class QAction;
class QMenu;
class QString;
class QToolBar;
class QWidget;

// Menu ids of the Edit menu's undo items; the actions carry them in QAction::data().
namespace MenuId {
constexpr int EditUndo = 11010;
constexpr int EditRedo = 11020;
} // namespace MenuId

// What the undo code takes from the main window. The main window implements it and makes itself
// the current host; without a host the undo stack only keeps its frames (no menu, no buttons).
class UndoHost
{
public:
    virtual ~UndoHost() = default;

    // The Edit menu holding the actions MenuId::EditUndo and MenuId::EditRedo.
    virtual QMenu *editMenu() const = 0;
    // The file tool bar that holds the undo and redo buttons.
    virtual QToolBar *fileToolBar() const = 0;
    virtual CTUndoButton *undoButton() const = 0;
    virtual CTUndoButton *redoButton() const = 0;
    // 4 select tool, 5 node selection, 6 zoom, 20 plus the outline kind while drawing.
    virtual int toolMode() const = 0;
    // The undo level of the settings (0 to 99).
    virtual int undoLevel() const = 0;
    // The parent of popups and message boxes.
    virtual QWidget *mainWidget() const = 0;
    // Shows a warning with OK and Cancel; true for OK.
    virtual bool confirm(QWidget *parent, const QString &title, const QString &text) = 0;

    static UndoHost *current();
    static void setCurrent(UndoHost *host);
};

// The action with the given id in the menu or one of its submenus; null when there is none.
QAction *findMenuAction(const QMenu *menu, int id);

#endif
