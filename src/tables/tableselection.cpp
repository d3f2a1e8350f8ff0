/*
 * Turns pointer moves and clicks over a table into cell, row and column selections and into border
 * resizing. While no drag is under way, hover decides from the pointer's place which mode a press
 * would start and stores it in m_selection; mousePress acts on that mode, mouseMove extends the
 * selection or the resize line, and mouseRelease ends it. The press state steers this: 1 after a
 * press, 2 while dragging, 3 after a finished selection, 0 otherwise. A resize drag only draws a
 * line; on release internalResize is emitted with the border and the distance.
 */
#include "document/viewhost.h"
#include "tables/table.h"

#include <QBitmap>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

// The cell, row and column a selection drag reached last, and the resize lines drawn last.
int CTTable::s_lastDragRow = -1;
int CTTable::s_lastDragColumn = -1;
// Here -1 means that no line is on the screen.
int CTTable::s_lastResizeY = -1;
int CTTable::s_lastResizeX = -1;

namespace {

// A broad black arrow outlined in white on a transparent ground, pointing right; the row pointer.
// '#' black, '.' white, ' ' transparent.
const char *const selectionArrowRows[16] = {
        "                ", "                ", "         .      ", "         ..     ",
        "         .#.    ", "  ........##.   ", "  .#########.   ", "  .##########.  ",
        "  .##########.  ", "  .#########.   ", "  ........##.   ", "         .#.    ",
        "         ..     ", "         .      ", "                ", "                ",
};

// The arrow turned to point down when down is set.
QCursor selectionArrow(bool down)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const char c = selectionArrowRows[y][x];
            if (c == ' ')
                continue;
            const QColor color = c == '#' ? Qt::black : Qt::white;
            // A quarter turn to the right takes (x, y) to (15 - y, x): the tip at (13, 7) lands at
            // (8, 13), near the bottom edge.
            if (down)
                image.setPixelColor(15 - y, x, color);
            else
                image.setPixelColor(x, y, color);
        }
    }
    // No hot spot is given, so Qt puts it in the middle of the pixmap.
    return QCursor(QPixmap::fromImage(image));
}

} // namespace

QCursor CTTable::rowArrowCursor() { return selectionArrow(false); }

QCursor CTTable::columnArrowCursor() { return selectionArrow(true); }

// ---------------------------------------------------------------------------------------------
// Where the pointer is

bool CTTable::cellAt(const QPoint &point, int *row, int *column) const
{
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            // Cells covered by a merge are hidden, so a point in a merged area gives the slot of
            // its shown cell. On a miss, row and column keep the caller's values.
            const CTCell *x = slotAt(r, c);
            if (x && x->isVisible() && x->boundingRect().contains(point)) {
                *row = r;
                *column = c;
                return true;
            }
        }
    }
    return false;
}

int CTTable::rowAt(const QPoint &point) const
{
    for (int r = 0; r < m_rows; ++r) {
        const CTCell *x = slotAt(r, 0);
        const CTCell *next = r + 1 < m_rows ? slotAt(r + 1, 0) : nullptr;
        // Both limits are exclusive and the last row has no lower one. With tops at 10, 30 and 50,
        // y = 40 gives row 1, y = 200 gives row 2, and y = 30 gives -1, which a row drag ignores.
        if (x && x->top() < point.y() && (!next || point.y() < next->top()))
            return r;
    }
    return -1;
}

int CTTable::columnAt(const QPoint &point) const
{
    for (int c = 0; c < m_columns; ++c) {
        // A table without rows has no cell to read a left edge from, so the result is -1.
        const CTCell *x = m_rows > 0 ? slotAt(0, c) : nullptr;
        const CTCell *next = m_rows > 0 && c + 1 < m_columns ? slotAt(0, c + 1) : nullptr;
        if (x && x->left() < point.x() && (!next || point.x() < next->left()))
            return c;
    }
    return -1;
}

bool CTTable::isOnSegment(const QPoint &p, const QPoint &a, const QPoint &b)
{
    // The ends are left out, so a corner point lies on neither of the sides that meet there.
    const auto between
            = [](int v, int e1, int e2) { return (e1 < v && v < e2) || (e2 < v && v < e1); };
    if (a.x() == b.x()) {
        if (a.y() == b.y())
            return false;
        return between(p.y(), a.y(), b.y()) && std::abs(p.x() - a.x()) <= 1;
    }
    // The sides borderAt passes are upright or level, so here the slope is 0 and the line is
    // a.y(). From (10, 20) to (50, 20), the point (30, 21) hits and (30, 22) misses.
    const long long slope = (b.y() - a.y()) / (b.x() - a.x());
    const long long onLine = slope * p.x() + a.y() - slope * a.x();
    return between(p.x(), a.x(), b.x()) && std::llabs(p.y() - onLine) <= 1;
}

int CTTable::borderAt(const QPoint &point, int *row, int *column) const
{
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            const CTCell *x = slotAt(r, c);
            if (!x)
                continue;
            // The corners use the slot's own size, not the stretched size of a merged area; the
            // sides inside such an area are skipped below because they are joined.
            const QPoint p1(x->left(), x->top());
            const QPoint p2(p1.x() + x->realWidth(), p1.y());
            const QPoint p3(p2.x(), p1.y() + x->realHeight());
            const QPoint p4(p1.x(), p3.y());
            // The codes are 0 left, 1 top, 2 right and 3 bottom; hover and borderBefore depend on
            // them.
            int code = -1;
            if (!x->isJoined(CTCell::Top) && isOnSegment(point, p1, p2))
                code = 1;
            else if (!x->isJoined(CTCell::Right) && isOnSegment(point, p2, p3))
                code = 2;
            else if (!x->isJoined(CTCell::Bottom) && isOnSegment(point, p3, p4))
                code = 3;
            else if (!x->isJoined(CTCell::Left) && isOnSegment(point, p4, p1))
                code = 0;
            // The first cell in row order wins where the sides of two neighbours both lie within
            // reach of the point.
            if (code >= 0) {
                *row = r;
                *column = c;
                return code;
            }
        }
    }
    return -1;
}

// A left side is the right side of the column before, a top side the bottom of the row above.
int CTTable::borderBefore(const QPoint &point, int *row, int *column) const
{
    *row = -2;
    *column = -2;
    // On a miss both stay -2, which keeps a miss apart from the -1 that marks the table's outer
    // left or top edge.
    const int code = borderAt(point, row, column);
    // The left side of cell (2, 3) becomes (2, 2), the same border as the right side of column 2;
    // the left side of column 0 becomes column -1.
    if (code == 0)
        --*column;
    else if (code == 1)
        --*row;
    return code;
}

// ---------------------------------------------------------------------------------------------
// Feedback

void CTTable::drawResizeLine(SelectionMode mode, const QPoint &point)
{
    std::unique_ptr<QPainter> painter = createPainter();
    const bool horizontal = mode == ResizeRow || mode == MoveRowBorder;
    int &last = horizontal ? s_lastResizeY : s_lastResizeX;
    const QRect box = boundingRect();
    const auto draw = [&](int at) {
        if (!painter)
            return;
        if (horizontal)
            painter->drawLine(box.left(), at, box.right(), at);
        else
            painter->drawLine(at, box.top(), at, box.bottom());
    };
    if (painter) {
        // Under this raster operation, drawing the same line twice gives back the pixels beneath
        // it, so the old line is erased by drawing it again.
        ViewHost::current()->setRasterOp(painter.get(), RasterOp::NotXor);
        painter->setPen(QPen(Qt::black, 0, Qt::DashLine));
    }
    if (last != -1)
        draw(last);
    last = -1;
    // The point (-1, -1) asks for erasing alone; mouseRelease uses it to end a drag.
    if (point == QPoint(-1, -1))
        return;
    last = horizontal ? point.y() + box.top() : point.x() + box.left();
    draw(last);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CTTable::startSelecting(int row, int column)
{
    CTCell::setTextEditing(false);
    emit setCursor(QCursor(Qt::ArrowCursor));
    takeHighlightOff();
    m_selection.setMode(SelectNone);
    // State 1 makes the next mouseMove count as a drag instead of a hover.
    m_selection.setPressState(1);
    m_selection.setAnchor(row, column);
    m_selection.setCurrent(row, column);
    // This needs both corners in place, since it widens the range they span.
    growSelection();
    setSelected(m_selection, true);
}

void CTTable::growSelection()
{
    // The widened range is complete before the first edge is written, so no setter changes what
    // the expansion reads. Merged areas the selection cuts through are taken in whole.
    const CTCellRange grown = expandToMergedAreas(m_selection);
    m_selection.setTopRow(grown.topRow());
    m_selection.setLeftColumn(grown.leftColumn());
    m_selection.setBottomRow(grown.bottomRow());
    m_selection.setRightColumn(grown.rightColumn());
}

void CTTable::reselectQuietly(int row, int column, bool grow)
{
    // The flag is put back to what it was, not simply turned on, as the caller may have had it
    // off.
    const bool status = testAutoUpdateFlag(StatusSignal);
    setAutoUpdateFlag(StatusSignal, false);
    takeHighlightOff();
    m_selection.setCurrent(row, column);
    // Row and column drags pass false: their range already runs across the whole table.
    if (grow)
        growSelection();
    setSelected(m_selection, true);
    setAutoUpdateFlag(StatusSignal, status);
}

void CTTable::hover(const QPoint &point)
{
    int row = -2;
    int column = -2;
    const int code = borderBefore(point, &row, &column);
    const SelectionMode mode = m_selection.mode();
    // The outer edges are tested before the resize cases, because they too carry a border code and
    // would otherwise start a resize.
    if (code >= 0 && column == -1) {
        if (mode != SelectRows)
            emit restoreCursor();
        // The anchor is stored while hovering; a later press on the edge relies on it for the row
        // where the selection begins.
        m_selection.setAnchor(row, 0);
        m_selection.setMode(SelectRows);
        emit setCursor(rowArrowCursor());
    } else if (code >= 0 && row == -1) {
        if (mode != SelectColumns)
            emit restoreCursor();
        m_selection.setAnchor(0, column);
        m_selection.setMode(SelectColumns);
        emit setCursor(columnArrowCursor());
    } else if (code == 0 || code == 2) {
        m_selection.setMode(ResizeColumn);
        // Clears a 3 left behind by an earlier selection.
        m_selection.setPressState(0);
        emit setCursor(QCursor(Qt::SizeHorCursor));
    } else if (code == 1 || code == 3) {
        m_selection.setMode(ResizeRow);
        m_selection.setPressState(0);
        emit setCursor(QCursor(Qt::SizeVerCursor));
    } else if (mode >= SelectRows) {
        // The pointer has left the borders, so a row, column or resize mode must not survive to
        // the next press. The test depends on the enum placing those modes from SelectRows upward.
        m_selection.setMode(SelectNone);
        emit restoreCursor();
    } else {
        int r = 0;
        int c = 0;
        const CTCell *x = cellAt(point, &r, &c) ? slotAt(r, c) : nullptr;
        // The cell's lower left corner starts a cell selection without Shift. With left 100 and
        // bottom 50 the square covers x 100 to 109 and y 40 to 49.
        if (x && QRect(x->left(), x->boundingRect().bottom() - 10, 10, 10).contains(point)) {
            m_selection.setMode(SelectCells);
            emit setCursor(QCursor(Qt::ArrowCursor));
        } else if (mode == SelectCells) {
            m_selection.setMode(SelectNone);
            emit restoreCursor();
        }
    }
}

void CTTable::mouseMove(QMouseEvent *, int x, int y)
{
    const QPoint point(x, y);
    const int state = m_selection.pressState();
    if (state != 1 && state != 2) {
        hover(point);
        return;
    }
    m_selection.setPressState(2);
    switch (m_selection.mode()) {
    case SelectNone:
    case SelectCells: {
        int r = 0;
        int c = 0;
        // Staying inside the cell reached last changes nothing, which avoids a new highlight for
        // every pixel moved.
        if (!cellAt(point, &r, &c) || (r == s_lastDragRow && c == s_lastDragColumn))
            return;
        s_lastDragRow = r;
        s_lastDragColumn = c;
        reselectQuietly(r, c, true);
        break;
    }
    case SelectRows: {
        const int r = rowAt(point);
        if (r == -1 || r == s_lastDragRow)
            return;
        s_lastDragRow = r;
        // With the anchor in column 0, a current cell in the last column makes the range cover
        // whole rows.
        reselectQuietly(r, m_columns - 1, false);
        break;
    }
    case SelectColumns: {
        const int c = columnAt(point);
        if (c == -1 || c == s_lastDragColumn)
            return;
        s_lastDragColumn = c;
        reselectQuietly(m_rows - 1, c, false);
        break;
    }
    default:
        // The resize and border moving modes arrive here; the table keeps its sizes during the
        // drag.
        drawResizeLine(m_selection.mode(), point);
        break;
    }
}

void CTTable::mousePress(QMouseEvent *event, int x, int y)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    const QPoint point(x, y);
    const Qt::KeyboardModifiers modifiers = ViewHost::current()->mouseState(event).modifiers;
    const SelectionMode mode = m_selection.mode();
    // Forgetting the last place lets the first move of this drag through, even in the cell where
    // an earlier drag ended.
    s_lastDragRow = -1;
    s_lastDragColumn = -1;
    // 1.
    if (((modifiers & Qt::ShiftModifier) || mode == SelectCells)
        && (mode == SelectNone || mode == SelectCells)) {
        // A plain press inside a cell does not come this way: SelectNone needs Shift, while
        // SelectCells is enough by itself.
        int r = 0;
        int c = 0;
        if (cellAt(point, &r, &c))
            startSelecting(r, c);
        return;
    }
    // 2.
    if (mode == SelectRows || mode == SelectColumns) {
        CTCell::setTextEditing(false);
        takeHighlightOff();
        m_selection.setPressState(1);
        if (mode == SelectRows)
            m_selection.setCurrent(-1, m_columns - 1);
        else
            m_selection.setCurrent(m_rows - 1, -1);
        setSelected(m_selection, true);
        return;
    }
    // 3.
    setSelected(m_selection, false);
    m_selection.reset();
    // The mode hover chose is put back after the reset, as the resize case below still needs it.
    m_selection.setMode(mode);
    m_selection.setPressState(0);
    if (mode == ResizeRow || mode == ResizeColumn) {
        CTCell::setTextEditing(false);
        // Control turns a resize into moving the border; mouseRelease passes the changed mode on.
        if (modifiers & Qt::ControlModifier)
            m_selection.setMode(mode == ResizeRow ? MoveRowBorder : MoveColumnBorder);
        m_selection.setPressState(1);
        m_selection.setPressPoint(point);
    }
}

void CTTable::mouseRelease(QMouseEvent *event, int x, int y)
{
    if (!event || event->button() != Qt::LeftButton)
        return;
    const QPoint point(x, y);
    const SelectionMode mode = m_selection.mode();
    const int state = m_selection.pressState();
    if ((mode == SelectNone || mode == SelectCells) && (state == 1 || state == 2)) {
        m_selection.setPressState(3);
        CTCell::setTextEditing(true);
        emit restoreCursor();
        int r = 0;
        int c = 0;
        // Letting go outside the cells drops the selection just made.
        if (!cellAt(point, &r, &c))
            setSelected(m_selection, false);
    } else if ((mode == SelectRows || mode == SelectColumns) && (state == 1 || state == 2)) {
        m_selection.setPressState(3);
        CTCell::setTextEditing(true);
        m_selection.setMode(SelectNone);
        emit restoreCursor();
    } else if (mode >= ResizeRow) {
        CTCell::setTextEditing(true);
        // The mode picks which remembered line is erased, so this must use the one the drag was
        // drawn with.
        drawResizeLine(mode, QPoint(-1, -1));
        const QPoint delta = m_selection.offsetFromPress(point);
        int row = -2;
        int column = -2;
        // The border is looked up again from where the button went down, since the pointer may now
        // be far away from it.
        borderBefore(m_selection.pressPoint(), &row, &column);
        // The selection is idle again before the signal goes out, so whoever handles it does not
        // find a drag in progress.
        m_selection.setMode(SelectNone);
        m_selection.setPressState(0);
        emit internalResize(this, mode, row, column, delta);
        emit restoreCursor();
    }
}
