/*
 * Runs the popup from which several actions are undone or redone at once. Mouse events arriving at
 * the list or its viewport are first mapped to list coordinates, then choose a row, replay up to
 * it or close the list. Keys move the current row and adjust the selection to match. Both ways end
 * in the current CTUndoStack, which also tells the list whether it is the undo or the redo one.
 * The current row decides how much is replayed; the selection only shows it.
 */
#include "document/undo/undolistbox.h"

#include "document/undo/undobutton.h"
#include "document/undo/undostack.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {
// Added to the widest row: room for the frame and a vertical scroll bar.
constexpr int widthMargin = 30;
} // namespace

CTUndoListBox::CTUndoListBox(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QListWidget(parent)
{
    setWindowFlags(flags);
    if (name)
        setObjectName(QString::fromLatin1(name));
    setSelectionMode(QAbstractItemView::MultiSelection);
}

CTUndoListBox::~CTUndoListBox() = default;

void CTUndoListBox::openList()
{
    // The size hint can be negative when there is nothing to measure, hence the floor of 0.
    setMinimumWidth(std::max(sizeHintForColumn(0), 0) + widthMargin);
    if (count() > 0)
        chooseRow(0);
    show();
}

void CTUndoListBox::closeList()
{
    clearSelection();
    if (CTUndoStack *stack = CTUndoStack::current()) {
        for (CTUndoButton *button : {stack->undoButton(), stack->redoButton()}) {
            if (!button)
                continue;
            button->setDown(false);
            // The popup may have taken the mouse before the button got a leave event of its own,
            // so one is sent to it.
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(button, &leave);
        }
    }
    // The button sets a width of 100 before each opening; an old minimum would overrule it and
    // keep a list of shorter names as wide as the last one.
    setMinimumWidth(0);
    hide();
}

bool CTUndoListBox::event(QEvent *event)
{
    // As a popup the list gets the mouse also outside itself; the scroll area would drop those.
    return dispatchMouse(event, QPoint(0, 0)) || QListWidget::event(event);
}

bool CTUndoListBox::viewportEvent(QEvent *event)
{
    return dispatchMouse(event, viewport()->pos()) || QListWidget::viewportEvent(event);
}

// Returns true for the four mouse events, which keeps the base class from applying its own
// selection rules to them. With the viewport at (1, 1), a viewport event at (10, 20) is handled as
// (11, 21).
bool CTUndoListBox::dispatchMouse(QEvent *event, QPoint offset)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    const auto *original = static_cast<QMouseEvent *>(event);
    QMouseEvent mapped(original->type(), original->position() + offset, original->scenePosition(),
                       original->globalPosition(), original->button(), original->buttons(),
                       original->modifiers(), original->pointingDevice());
    // A double click takes the press branch, so the second of two quick presses chooses a row too.
    if (event->type() == QEvent::MouseButtonRelease)
        mouseReleaseEvent(&mapped);
    else if (event->type() == QEvent::MouseMove)
        mouseMoveEvent(&mapped);
    else
        mousePressEvent(&mapped);
    event->accept();
    return true;
}

void CTUndoListBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (!rect().contains(pos)) {
        closeList();
        return;
    }
    // Inside the list but off the viewport, as on the frame or a scroll bar, a press changes
    // nothing.
    if (!insideFrame(pos))
        return;
    const int row = rowAtHeight(pos.y());
    if (row >= 0)
        chooseRow(row);
}

void CTUndoListBox::mouseMoveEvent(QMouseEvent *event)
{
    // Only the height counts, so the pointer may stray sideways. Rows scrolled out of view still
    // have a rectangle: with rows 20 high and a viewport 100 high, a viewport height of 130 finds
    // row 6 of an unscrolled list, and scrolling then brings it into view.
    const int row = rowAtHeight(event->position().toPoint().y());
    if (row < 0)
        return;
    chooseRow(row);
    scrollToItem(item(row));
}

void CTUndoListBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (rect().contains(pos)) {
        if (insideFrame(pos)) {
            // Replaying comes first, while the current row is still the one chosen.
            replay(currentRow());
            closeList();
        }
        return;
    }
    // Letting go of the held button without moving onto the list keeps the list open.
    if (CTUndoStack *stack = CTUndoStack::current()) {
        CTUndoButton *button = nullptr;
        if (this == stack->undoList())
            button = stack->undoButton();
        else if (this == stack->redoList())
            button = stack->redoButton();
        // The button sits directly above the list, so in list coordinates a button 24 high covers
        // y from -24 to -1.
        if (button && pos.x() >= 0 && pos.x() <= button->width() && pos.y() >= -button->height()
            && pos.y() <= -1)
            return;
    }
    closeList();
}

void CTUndoListBox::keyPressEvent(QKeyEvent *event)
{
    const int c = currentRow();
    const int last = count() - 1;
    switch (event->key()) {
    case Qt::Key_Space:
        if (c >= 0)
            item(c)->setSelected(!item(c)->isSelected());
        [[fallthrough]];
    case Qt::Key_Up:
        // From row 3 the current row becomes 2 and row 3 is deselected, leaving rows 0 to 2.
        if (c > 0) {
            moveCurrent(c - 1);
            setRowsSelected(c, c, false);
        }
        break;
    case Qt::Key_Down:
        if (c < last) {
            moveCurrent(c + 1);
            setRowsSelected(c + 1, c + 1, true);
        }
        break;
    case Qt::Key_Home:
        if (c > 0) {
            moveCurrent(0);
            setRowsSelected(1, c, false);
        }
        break;
    case Qt::Key_End:
        if (c < last) {
            moveCurrent(last);
            setRowsSelected(0, last, true);
        }
        break;
    case Qt::Key_PageUp:
        if (c > 0) {
            // With c = 7 and 5 rows to a page, row 2 becomes current and rows 3 to 7 are
            // deselected.
            const int row = std::max(c - pageRows(), 0);
            moveCurrent(row);
            setRowsSelected(row + 1, c, false);
        }
        break;
    case Qt::Key_PageDown:
        if (c < last) {
            // With c = 2, 5 rows to a page and last = 9, row 7 becomes current and rows 3 to 7 are
            // selected.
            const int row = std::min(c + pageRows(), last);
            moveCurrent(row);
            setRowsSelected(c + 1, row, true);
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no current row c is -1: nothing is replayed, but the list still closes.
        replay(c);
        closeList();
        break;
    case Qt::Key_Escape:
        closeList();
        break;
    default:
        break;
    }
}

bool CTUndoListBox::insideFrame(QPoint pos) const { return viewport()->geometry().contains(pos); }

// Takes y in list coordinates and gives -1 when no row lies at that height, as below the last one.
int CTUndoListBox::rowAtHeight(int y) const
{
    const int viewportY = y - viewport()->y();
    for (int row = 0; row < count(); ++row) {
        const QRect rect = visualItemRect(item(row));
        if (viewportY >= rect.top() && viewportY <= rect.bottom())
            return row;
    }
    return -1;
}

void CTUndoListBox::chooseRow(int row)
{
    // NoUpdate moves the current row without touching the selection, which the next call replaces
    // with rows 0 to row.
    setCurrentRow(row, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(model()->index(0, 0), model()->index(row, 0)),
                             QItemSelectionModel::ClearAndSelect);
}

void CTUndoListBox::setRowsSelected(int first, int last, bool selected)
{
    if (first > last)
        return;
    selectionModel()->select(QItemSelection(model()->index(first, 0), model()->index(last, 0)),
                             selected ? QItemSelectionModel::Select
                                      : QItemSelectionModel::Deselect);
}

// Leaves the selection alone; the key handler adjusts it afterwards.
void CTUndoListBox::moveCurrent(int row)
{
    setCurrentRow(row, QItemSelectionModel::NoUpdate);
    scrollToItem(item(row));
}

// Counts whole rows: a viewport 95 high with rows of 20 gives 4. The result is at least 1, so that
// the page keys always have a step to take.
int CTUndoListBox::pageRows() const
{
    const int rowHeight = count() > 0 ? visualItemRect(item(0)).height() : 0;
    if (rowHeight <= 0)
        return 1;
    return std::max(viewport()->height() / rowHeight, 1);
}

// The row is passed on as it is: row 0 stands for one action, just as a click on the button passes
// 0, and row 2 for three.
void CTUndoListBox::replay(int row)
{
    CTUndoStack *stack = CTUndoStack::current();
    if (!stack || row < 0)
        return;
    if (this == stack->undoList())
        stack->undo(row);
    else if (this == stack->redoList())
        stack->redo(row);
}
