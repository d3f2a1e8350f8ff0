#ifndef PARVANE_TREEVIEW_H
#define PARVANE_TREEVIEW_H

#include <QCursor>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <memory>

class QMenu;
class QStyle;

// An item of a CTTreeView with its own switches for the tree's popup, drop and rename.
class CTListViewItem : public QTreeWidgetItem
{
public:
    explicit CTListViewItem(QTreeWidget *view);
    explicit CTListViewItem(QTreeWidgetItem *parent);
    CTListViewItem(QTreeWidget *view, QTreeWidgetItem *after);
    CTListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after);
    CTListViewItem(QTreeWidget *view, const QStringList &texts);
    CTListViewItem(QTreeWidgetItem *parent, const QStringList &texts);
    CTListViewItem(QTreeWidget *view, QTreeWidgetItem *after, const QStringList &texts);
    CTListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, const QStringList &texts);

    // Bit i enables the popup entry with id i; 0: no popup for this item.
    void setMenuMask(int mask) { m_menuMask = mask; }
    int menuMask() const { return m_menuMask; }
    void setDropEnabled(bool on) { m_dropEnabled = on; }
    bool dropEnabled() const { return m_dropEnabled; }
    void setDragEnabled(bool on) { m_dragEnabled = on; }
    bool dragEnabled() const { return m_dragEnabled; }
    void setRenameEnabled(bool on) { m_renameEnabled = on; }
    bool renameEnabled() const { return m_renameEnabled; }

private:
    int m_menuMask = 0;
    bool m_dropEnabled = false;
    bool m_dragEnabled = false;
    bool m_renameEnabled = true;
};

// The in-place editor of a tree: Tab, Return, Enter or a click outside it close it.
class CTLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CTLineEdit(QWidget *parent = nullptr, const char *name = nullptr);
    CTLineEdit(const QString &contents, QWidget *parent, const char *name = nullptr);

signals:
    void signalClose();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

// The program's tree widget: in-place rename by a second click, a popup whose entries each item
// enables, a drag-and-drop gesture inside the tree reported as two signals, and multiple
// selections.
class CTTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    CTTreeView(QWidget *parent, QStyle *style, bool rootDecorated, bool popupEnabled,
               bool renameEnabled, int editWidth, bool renameOnClick, const char *name);
    ~CTTreeView() override;

    virtual void setTreeStyle(QStyle *style);
    virtual void startRename(QTreeWidgetItem *item);
    virtual void closeEdit();
    // Every selected item in tree order; empty in single selection mode.
    virtual QList<QTreeWidgetItem *> selectedItems();
    virtual void deselectItems(const QList<QTreeWidgetItem *> &items);

    void setRenameEnabled(bool enabled, bool onClick);
    void setPopupEnabled(bool enabled);
    // Ignored while the tree allows multiple selections.
    void setDragEnabled(bool enabled);

    QTreeWidgetItem *editItem() const { return m_editItem; }
    QTreeWidgetItem *dropItem() const { return m_dropItem; }
    QTreeWidgetItem *dragItem() const { return m_dragItem; }
    bool dragEnabled() const { return m_dragEnabled; }
    QMenu *popupMenu() const { return m_popup.get(); }
    CTLineEdit *lineEdit() const { return m_lineEdit.get(); }
    bool renameEnabled() const { return m_renameEnabled; }
    bool isEditing() const { return m_editing; }
    QTreeWidgetItem *popupItem() const { return m_popupItem; }

    // Popups open through this; tests replace it so that nothing blocks.
    using PopupExec = std::function<void(QMenu *, const QPoint &)>;
    static void setPopupExec(PopupExec exec);
    static void runPopup(QMenu *menu, const QPoint &globalPos);

public slots:
    void slotMouseButtonClicked(int button, QTreeWidgetItem *item, const QPoint &globalPos,
                                int column);
    void slotContentsMoving(int x, int y);
    void slotCloseEdit();

signals:
    void signalDragEvent();
    void signalDropEvent();
    void signalEndRenamed(CTListViewItem *item);

protected:
    // The items are about to be deleted: remembered ones are let go.
    void forgetItems();
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void openEditor(QTreeWidgetItem *item);
    bool insideFrame(const QPoint &viewportPos) const;

    std::unique_ptr<CTLineEdit> m_lineEdit;
    std::unique_ptr<QMenu> m_popup;
    bool m_renameEnabled = false;
    bool m_renameOnClick = false;
    bool m_popupEnabled = false;
    bool m_rootDecorated = false;
    bool m_dragEnabled = false;
    int m_editWidth = 0;
    bool m_editing = false;
    QTreeWidgetItem *m_editItem = nullptr;
    QTreeWidgetItem *m_clickedItem = nullptr;
    QTreeWidgetItem *m_pressedItem = nullptr;
    QTreeWidgetItem *m_popupItem = nullptr;
    QTreeWidgetItem *m_pressItemUnderPointer = nullptr;
    int m_editX = 0;
    int m_editY = 0;
    int m_editW = 0;
    int m_editH = 0;
    int m_contentsX = 0;
    int m_contentsY = 0;
    QString m_textBeforeEdit;
    QList<QTreeWidgetItem *> m_selectedList;
    bool m_dragPending = false;
    bool m_firstMove = true;
    QTreeWidgetItem *m_dragItem = nullptr;
    QTreeWidgetItem *m_dropItem = nullptr;
    QCursor m_dragCursor;
};

#endif
