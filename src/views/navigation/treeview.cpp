/*
 * Adds in-place renaming, a popup menu with entries enabled per item, and a drag gesture reported
 * by signals to a tree widget. A press records the items involved; the release compares them and
 * hands a click to slotMouseButtonClicked, which opens the editor or the menu. openEditor and
 * slotCloseEdit bracket an edit, with m_editing set in between to block a second one. Scrolling
 * keeps the content offsets current that place the editor. Items are cast to CTListViewItem
 * without a check, so the tree must hold no other kind.
 */
#include "views/navigation/treeview.h"

#include "text/editing/textentryvalidator.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

namespace {

// One function shared by all tree views; while it is empty, runPopup falls back to the menu's own
// exec.
CTTreeView::PopupExec &popupExec()
{
    static CTTreeView::PopupExec exec;
    return exec;
}

// A sheet with a folded corner, black on white, 15 x 16 with the hot spot at its centre.
QCursor makeDragCursor()
{
    QPixmap picture(15, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(
            QPolygon({QPoint(1, 0), QPoint(9, 0), QPoint(13, 4), QPoint(13, 15), QPoint(1, 15)}));
    p.drawLine(9, 0, 9, 4);
    p.drawLine(9, 4, 13, 4);
    for (int y = 6; y <= 12; y += 3)
        p.drawLine(4, y, 10, y);
    // The painter must let go of the pixmap before the cursor is made from it.
    p.end();
    return QCursor(picture, 7, 8);
}

} // namespace

// ---- CTListViewItem

CTListViewItem::CTListViewItem(QTreeWidget *view) : QTreeWidgetItem(view) { }
CTListViewItem::CTListViewItem(QTreeWidgetItem *parent) : QTreeWidgetItem(parent) { }
CTListViewItem::CTListViewItem(QTreeWidget *view, QTreeWidgetItem *after)
    : QTreeWidgetItem(view, after)
{ }
CTListViewItem::CTListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after)
    : QTreeWidgetItem(parent, after)
{ }
CTListViewItem::CTListViewItem(QTreeWidget *view, const QStringList &texts)
    : QTreeWidgetItem(view, texts)
{ }
CTListViewItem::CTListViewItem(QTreeWidgetItem *parent, const QStringList &texts)
    : QTreeWidgetItem(parent, texts)
{ }
// QTreeWidgetItem has no constructor taking both a preceding item and texts, so the columns are
// filled one by one.
CTListViewItem::CTListViewItem(QTreeWidget *view, QTreeWidgetItem *after, const QStringList &texts)
    : QTreeWidgetItem(view, after)
{
    for (int i = 0; i < texts.size(); ++i)
        setText(i, texts[i]);
}
CTListViewItem::CTListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after,
                               const QStringList &texts)
    : QTreeWidgetItem(parent, after)
{
    for (int i = 0; i < texts.size(); ++i)
        setText(i, texts[i]);
}

// ---- CTLineEdit

CTLineEdit::CTLineEdit(QWidget *parent, const char *name) : QLineEdit(parent)
{
    if (name)
        setObjectName(QLatin1StringView(name));
}

CTLineEdit::CTLineEdit(const QString &contents, QWidget *parent, const char *name)
    : QLineEdit(contents, parent)
{
    if (name)
        setObjectName(QLatin1StringView(name));
}

bool CTLineEdit::event(QEvent *event)
{
    // Tab would otherwise move the focus before keyPressEvent sees it.
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        emit signalClose();
        return true;
    }
    return QLineEdit::event(event);
}

void CTLineEdit::keyPressEvent(QKeyEvent *event)
{
    // The closing keys are not passed on, so QLineEdit emits no returnPressed for them.
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit signalClose();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

// The visible editor holds the mouse grab, so presses outside it arrive here too. Such a press
// ends the edit and goes no further. Position and frame are both compared in the parent's
// coordinates.
void CTLineEdit::mousePressEvent(QMouseEvent *event)
{
    const QPoint inParent = mapToParent(event->position().toPoint());
    if (!frameGeometry().contains(inParent)) {
        emit signalClose();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CTLineEdit::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    grabMouse();
    grabKeyboard();
}

// Undoes the grabs of showEvent. Hiding the editor is therefore enough to give mouse and keyboard
// back, and whatever ends an edit has to hide it.
void CTLineEdit::hideEvent(QHideEvent *event)
{
    releaseMouse();
    releaseKeyboard();
    QLineEdit::hideEvent(event);
}

// ---- CTTreeView

CTTreeView::CTTreeView(QWidget *parent, QStyle *style, bool rootDecorated, bool popupEnabled,
                       bool renameEnabled, int editWidth, bool renameOnClick, const char *name)
    : QTreeWidget(parent),
      m_rootDecorated(rootDecorated),
      m_editWidth(editWidth),
      m_dragCursor(makeDragCursor())
{
    if (name)
        setObjectName(QLatin1StringView(name));
    setSortingEnabled(false);
    setRootIsDecorated(rootDecorated);
    if (style)
        setTreeStyle(style);
    setPopupEnabled(popupEnabled);
    setRenameEnabled(renameEnabled, renameOnClick);
    // The tree's own item dragging stays off: the gesture here only reports itself.
    QAbstractItemView::setDragEnabled(false);
}

CTTreeView::~CTTreeView()
{
    // The editor may hold the grabs; let them go before it is deleted.
    if (m_lineEdit)
        m_lineEdit->hide();
}

// A widget's style does not pass to its children, so the scroll bars get it separately. Qt does
// not take ownership: the style must outlive the tree.
void CTTreeView::setTreeStyle(QStyle *style)
{
    setStyle(style);
    horizontalScrollBar()->setStyle(style);
    verticalScrollBar()->setStyle(style);
}

void CTTreeView::setRenameEnabled(bool enabled, bool onClick)
{
    if (enabled && !m_lineEdit) {
        // The editor is a child of the tree, not of the viewport, so its geometry is in the tree's
        // coordinates.
        m_lineEdit = std::make_unique<CTLineEdit>(QString(), this);
        m_lineEdit->hide();
        TextEntryValidator::install(m_lineEdit.get());
        connect(m_lineEdit.get(), &CTLineEdit::signalClose, this, &CTTreeView::slotCloseEdit);
    } else if (!enabled && m_lineEdit) {
        // Disconnected first, so that nothing the editor emits while it goes away can reach
        // slotCloseEdit.
        disconnect(m_lineEdit.get(), nullptr, this, nullptr);
        m_lineEdit->hide();
        m_lineEdit.reset();
        m_editing = false;
        m_editItem = nullptr;
    }
    m_renameEnabled = enabled;
    m_renameOnClick = onClick;
}

void CTTreeView::setPopupEnabled(bool enabled)
{
    // The menu has no parent and belongs to this pointer alone. Enabling twice keeps the same
    // menu; disabling deletes it, and pointers to it become invalid.
    if (enabled && !m_popup)
        m_popup = std::make_unique<QMenu>();
    else if (!enabled)
        m_popup.reset();
    m_popupEnabled = enabled;
}

void CTTreeView::setDragEnabled(bool enabled)
{
    // Outside single selection the call is ignored and the earlier setting stays.
    if (selectionMode() == QAbstractItemView::SingleSelection)
        m_dragEnabled = enabled;
}

void CTTreeView::setPopupExec(PopupExec exec) { popupExec() = std::move(exec); }

void CTTreeView::runPopup(QMenu *menu, const QPoint &globalPos)
{
    if (!menu)
        return;
    if (popupExec())
        popupExec()(menu, globalPos);
    else
        menu->exec(globalPos);
}

QList<QTreeWidgetItem *> CTTreeView::selectedItems()
{
    m_selectedList.clear();
    // In single selection the list stays empty; callers use the current item there.
    if (selectionMode() != QAbstractItemView::SingleSelection) {
        for (QTreeWidgetItemIterator it(this, QTreeWidgetItemIterator::Selected); *it; ++it)
            m_selectedList.append(*it);
    }
    return m_selectedList;
}

void CTTreeView::deselectItems(const QList<QTreeWidgetItem *> &items)
{
    for (QTreeWidgetItem *item : items)
        if (item)
            item->setSelected(false);
}

// ---- rename

void CTTreeView::openEditor(QTreeWidgetItem *item)
{
    int depth = 0;
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++depth;
    const QIcon icon = item->icon(0);
    // A view without an icon size of its own counts the icon as 16 pixels wide.
    const int pixmapWidth = icon.isNull() ? 0 : iconSize().width() > 0 ? iconSize().width() : 16;
    // Left edge of the text in content coordinates. With a decorated root, an item two levels deep
    // with a 16 pixel icon starts at 19 * 2 + 16 + 28 = 82; without an icon, at 66.
    if (!icon.isNull())
        m_editX = m_rootDecorated ? 19 * depth + pixmapWidth + 28 : pixmapWidth + 4;
    else
        m_editX = m_rootDecorated ? 19 * depth + 28 : 4;
    const QRect r = visualItemRect(item);
    // The item's rectangle is relative to the viewport: the viewport's offset converts it to the
    // tree, and the content offset added here is taken off again in setGeometry.
    m_editY = r.top() + m_contentsY + viewport()->y();
    m_editH = r.height();
    m_editW = m_editWidth;

    const int visible = viewport()->width();
    // Scrolls right by what the editor lacks: with 200 visible, width 150 and left edge 82 at
    // offset 0, that is 32. The scroll bar limits the value, and scrollContentsBy updates
    // m_contentsX before the lines below read it.
    if (visible < m_editWidth + m_editX - m_contentsX)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value()
                                        + (m_editWidth + m_editX - m_contentsX - visible));
    // Gives up while the item is still untouched when the editor would start five or more of its
    // widths beyond the right edge.
    if (m_editX - m_contentsX - 5 * m_editWidth >= viewport()->width())
        return;

    m_editing = true;
    m_textBeforeEdit = item->text(0);
    // Blanks the name so that it does not show around the editor; the text must be saved first.
    // QTreeWidget emits itemChanged for this and again when the edit closes.
    item->setText(0, QString());
    item->setSelected(false);
    m_lineEdit->setGeometry(m_editX - m_contentsX, m_editY - m_contentsY, m_editW, m_editH);
    m_lineEdit->setText(m_textBeforeEdit);
    m_lineEdit->selectAll();
    m_lineEdit->setFocus();
    m_lineEdit->show();
    clearSelection();
    m_editItem = item;
}

void CTTreeView::startRename(QTreeWidgetItem *item)
{
    if (!m_renameEnabled || !m_lineEdit || !item || m_editing)
        return;
    // With a decorated root, top-level items and children of a collapsed parent are refused. A
    // rename by click does not pass through this test.
    if (m_rootDecorated && (!item->parent() || !item->parent()->isExpanded()))
        return;
    // Must come before openEditor, which reads the item's position on screen.
    scrollToItem(item);
    setCurrentItem(item);
    item->setSelected(true);
    openEditor(item);
}

void CTTreeView::closeEdit() { slotCloseEdit(); }

void CTTreeView::slotCloseEdit()
{
    // A repeated close finds m_editing false and does nothing, so one edit is reported once.
    if (!m_renameEnabled || !m_editing || !m_lineEdit)
        return;
    QTreeWidgetItem *item = m_editItem;
    // The editor's text is taken as it stands, even when empty.
    if (item)
        item->setText(0, m_lineEdit->text());
    m_lineEdit->hide();
    if (item)
        item->setSelected(true);
    m_editing = false;
    setFocus();
    // Emitted last, with m_editing already false, so a receiver may start the next rename at once.
    if (item)
        emit signalEndRenamed(static_cast<CTListViewItem *>(item));
}

void CTTreeView::slotContentsMoving(int x, int y)
{
    m_contentsX = x;
    m_contentsY = y;
}

void CTTreeView::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    // Read after the base class has scrolled, so the stored offsets match what is on screen.
    slotContentsMoving(horizontalScrollBar()->value(), verticalOffset());
}

void CTTreeView::slotMouseButtonClicked(int button, QTreeWidgetItem *item, const QPoint &globalPos,
                                        int)
{
    if (button == Qt::LeftButton) {
        if (!m_renameEnabled || !m_renameOnClick || !m_lineEdit
            || selectionMode() != QAbstractItemView::SingleSelection || m_editing)
            return;
        m_clickedItem = item;
        // The pressed item is the one that was current before the press. A first click on an item
        // only selects it; a second click on it opens the editor.
        if (!item || item != m_pressedItem || !static_cast<CTListViewItem *>(item)->renameEnabled())
            return;
        openEditor(item);
    } else if (button == Qt::RightButton) {
        if (!m_popupEnabled || !m_popup)
            return;
        m_popupItem = item;
        const int mask = item ? static_cast<CTListViewItem *>(item)->menuMask() : 0;
        // An item with an empty mask gets no menu at all, rather than one with every entry
        // disabled.
        if (!item || mask == 0)
            return;
        const QList<QAction *> actions = m_popup->actions();
        for (QAction *action : actions) {
            const int id = action->data().toInt();
            // An action's data is its bit number in the mask: mask 5 enables ids 0 and 2. An
            // action without data reads as id 0. The limit of 31 keeps the shift within a positive
            // int.
            action->setEnabled(id >= 0 && id < 31 && (mask & (1 << id)));
        }
        runPopup(m_popup.get(), globalPos);
    }
}

// ---- events

void CTTreeView::forgetItems()
{
    // These pointers own nothing and would dangle once their items are deleted, so they are
    // cleared together. slotCloseEdit accepts a null item and then just hides the editor.
    m_editItem = m_clickedItem = m_pressedItem = m_popupItem = nullptr;
    m_pressItemUnderPointer = m_dragItem = m_dropItem = nullptr;
    m_dragPending = false;
    m_selectedList.clear();
}

void CTTreeView::keyPressEvent(QKeyEvent *event)
{
    // Up and Down are swallowed during an edit, since the tree would move its current item away
    // from the one being renamed.
    if (m_editing && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        if (m_lineEdit)
            m_lineEdit->setFocus();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool CTTreeView::insideFrame(const QPoint &viewportPos) const
{
    // Tested against the whole tree, so the header and scroll bars count as inside.
    return rect().contains(viewport()->mapToParent(viewportPos));
}

void CTTreeView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    m_pressItemUnderPointer = itemAt(pos);
    if (event->button() == Qt::LeftButton) {
        if (m_dragEnabled) {
            if (selectionMode() == QAbstractItemView::SingleSelection) {
                m_dragItem = currentItem();
                m_dragPending = m_dragItem != nullptr;
            } else {
                m_dragPending = false;
            }
            m_firstMove = true;
        }
        if (m_renameEnabled && !m_editing) {
            // Read before the base class handles the press, because that makes the item under the
            // pointer current.
            m_pressedItem = currentItem();
            if (m_pressedItem)
                scrollToItem(m_pressedItem);
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void CTTreeView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragEnabled && m_dragPending) {
        // The drag is announced on the first move only. Clearing the flag also tells the release
        // that the pointer has moved, so a plain click never counts as a drop.
        if (m_firstMove) {
            emit signalDragEvent();
            m_firstMove = false;
        }
        viewport()->setCursor(insideFrame(event->position().toPoint()) ? m_dragCursor
                                                                       : QCursor(Qt::ArrowCursor));
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CTTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_dragEnabled && event->button() == Qt::LeftButton && m_dragPending) {
        m_dragPending = false;
        viewport()->setCursor(Qt::ArrowCursor);
        m_dropItem = currentItem();
        auto *drop = static_cast<CTListViewItem *>(m_dropItem);
        // A drop needs an item that accepts it, a release inside the tree and at least one move
        // since the press.
        if (drop && drop->dropEnabled() && insideFrame(pos) && !m_firstMove)
            emit signalDropEvent();
        m_firstMove = true;
    }
    QTreeWidget::mouseReleaseEvent(event);
    QTreeWidgetItem *item = itemAt(pos);
    // Press and release must hit the same item to count as a click. Two hits on empty space also
    // match and pass a null item with column -1.
    if (item == m_pressItemUnderPointer)
        slotMouseButtonClicked(int(event->button()), item, event->globalPosition().toPoint(),
                               item ? columnAt(pos.x()) : -1);
}
