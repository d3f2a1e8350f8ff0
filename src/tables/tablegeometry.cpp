// Row heights, column widths and spacing of a table part: fitting by the scales, explicit sizes,
// border moves, and rows following the text of their cells.
#include "tables/table.h"
#include "tables/tableundosubframe.h"

#include <cmath>

namespace {

// Toward zero; a share beyond any stored size is held there, so that sums stay inside int.
int truncated(float value)
{
    // A NaN fails both comparisons below and would reach the conversion to int, which is undefined
    // for it, so it becomes 0 first.
    if (std::isnan(value))
        return 0;
    // The bound is tested in float before converting, because turning a float beyond the range of
    // int into an int is undefined as well.
    if (value >= float(CTCell::maxStoredSize))
        return CTCell::maxStoredSize;
    if (value <= -float(CTCell::maxStoredSize))
        return -CTCell::maxStoredSize;
    return int(value);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Primitives

int CTTable::setRowHeights(const QList<int> &values, int first, int count, bool shiftFollowing)
{
    // Sums how much the rows grew or shrank and returns it. Three rows of 20 given {30} from the
    // first one return 10, and with shiftFollowing the other two move down by 10.
    int total = 0;
    for (int i = 0; i < count && i < values.size(); ++i) {
        const int r = first + i;
        // Rows set before the range ran out stay set; the total covers them alone.
        if (r < 0 || r >= m_rows)
            break;
        // Must be read before the cells are resized, since rowHeight() would then give the new
        // height and the change would come out as 0.
        const int change = values[i] - rowHeight(r);
        for (int c = 0; c < m_columns; ++c)
            slotAt(r, c)->setCellSize(-1, values[i], true);
        // A count of 0 means all rows from r + 1 on. They move by the change and keep their own
        // heights.
        if (shiftFollowing && change != 0 && r + 1 < m_rows)
            shiftRows(change, r + 1, 0);
        // Merged areas crossing the row take their size from its rows, so they are refreshed once
        // the row has its height and the rows below have moved.
        refreshRowMerges(r, false);
        total += change;
    }
    return total;
}

// Works like setRowHeights() across the other axis: the return value is the summed change, and the
// columns to the right move by it when shiftFollowing is set.
int CTTable::setColumnWidths(const QList<int> &values, int first, int count, bool shiftFollowing)
{
    int total = 0;
    for (int i = 0; i < count && i < values.size(); ++i) {
        const int c = first + i;
        if (c < 0 || c >= m_columns)
            break;
        const int change = values[i] - columnWidth(c);
        for (int r = 0; r < m_rows; ++r)
            slotAt(r, c)->setCellSize(values[i], -1, true);
        if (shiftFollowing && change != 0 && c + 1 < m_columns)
            shiftColumns(change, c + 1, 0);
        refreshColumnMerges(c, false);
        total += change;
    }
    return total;
}

// Takes one value per row and gives it to each cell of that row. It records no undo and lays out
// no text, so callers that need either do it themselves. A count of 0 stands for the rest of the
// table.
bool CTTable::setRowsHeightBehaviour(const QList<int> &values, int first, int count)
{
    if (count == 0)
        count = m_rows - first;
    if (!validRowRange(first, first + count) || values.size() < count)
        return false;
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < m_columns; ++c)
            slotAt(first + i, c)->setHeightBehavior(values[i]);
    }
    return true;
}

// Returns the values flat, row after row, so the cell at column c of the i-th row read is at i *
// m_columns + c. putCellsHeightBehaviour() unpacks the same order: with 3 columns, index 4 is the
// second row's second cell.
QList<int> CTTable::cellsHeightBehaviour(int first, int count) const
{
    QList<int> values;
    for (int r = first; r < first + count && r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c)
            values << slotAt(r, c)->heightBehavior();
    }
    return values;
}

// Expects one value per cell in the order of cellsHeightBehaviour(). The operation is recorded
// before anything changes, and a bad range or a short list is refused before recording.
bool CTTable::setCellsHeightBehaviour(const QList<int> &values, int first, int count)
{
    if (!validRowRange(first, first + count) || values.size() < count * m_columns)
        return false;
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::HeightBehaviours,
               {SizesArgs {values.mid(0, count * m_columns), first, count, false, {}}});
    putCellsHeightBehaviour(values, first, count);
    // A row now at least some height may be shorter than its text, which an exact height
    // had cut: it takes what the text needs now, not at the cell's next layout.
    growRowsToText(first, count);
    return true;
}

// The plain write, without undo or layout. growRowsToText() relies on that to put back the values
// it replaced for a moment.
void CTTable::putCellsHeightBehaviour(const QList<int> &values, int first, int count)
{
    for (int i = 0; i < count * m_columns && i < values.size(); ++i) {
        const int r = first + i / m_columns;
        if (r >= m_rows)
            break;
        slotAt(r, i % m_columns)->setHeightBehavior(values[i]);
    }
}

// Raises the least heights to the present heights, lays the text out, then restores them. A cell
// with a least height of 10 that is now 30 high is laid out with 30: text needing 40 can grow the
// row, while text needing 15 does not shrink it now.
void CTTable::growRowsToText(int first, int count)
{
    // The height just given stays while the text needs no more: a row's least height is where
    // it may shrink to later, as its text shrinks, not at once.
    const QList<int> least = cellsHeightBehaviour(first, count);
    // A value of 0 marks an exact height and is left alone, so that such a cell does not start to
    // follow its text during the layout.
    for (int i = 0; i < least.size(); ++i) {
        CTCell *cell = slotAt(first + i / m_columns, i % m_columns);
        if (least[i] != 0)
            cell->setHeightBehavior(std::max(least[i], cell->height()));
    }
    layOutRowsText(first, count);
    // The saved values go back only after the layout; restored earlier, they would let the rows
    // shrink at once.
    putCellsHeightBehaviour(least, first, count);
}

// Spreads one value per row over the row's cells and hands them to setCellsHeightBehaviour(),
// which records the change and grows the rows. With 2 columns, {5, 8} becomes {5, 5, 8, 8}.
bool CTTable::setRowsHeightBehaviourRecorded(const QList<int> &values, int first, int count)
{
    if (count == 0)
        count = m_rows - first;
    if (!validRowRange(first, first + count) || values.size() < count)
        return false;
    QList<int> perCell;
    for (int i = 0; i < count; ++i)
        perCell << QList<int>(m_columns, values[i]);
    return setCellsHeightBehaviour(perCell, first, count);
}

// Moves cells without touching their sizes; a negative dy moves them up. A count of 0 means all
// rows from first to the end, and an invalid range moves nothing.
void CTTable::shiftRows(int dy, int first, int count)
{
    if (count == 0)
        count = m_rows - first;
    if (!validRowRange(first, first + count))
        return;
    for (int r = first; r < first + count; ++r) {
        for (int c = 0; c < m_columns; ++c)
            slotAt(r, c)->moveBy(0, dy);
    }
}

void CTTable::shiftColumns(int dx, int first, int count)
{
    if (count == 0)
        count = m_columns - first;
    if (!validColumnRange(first, first + count))
        return;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = first; c < first + count; ++c)
            slotAt(r, c)->moveBy(dx, 0);
    }
}

void CTTable::recomputeRowScales(bool)
{
    // Summed in 64 bits, as many rows near the largest stored size could overflow an int.
    long long sum = 0;
    for (int r = 0; r < m_rows; ++r)
        sum += rowHeight(r);
    QList<float> scale(m_rows, 0.0f);
    if (sum > 0) {
        for (int r = 0; r < m_rows; ++r)
            scale[r] = float(rowHeight(r)) / float(sum);
    }
    m_yScale = scale;
}

// The same shares for the columns, kept in m_xScale and used by fitColumnsToWidth() and
// setColumnWidthsKeepingWidth().
void CTTable::recomputeColumnScales(bool)
{
    long long sum = 0;
    for (int c = 0; c < m_columns; ++c)
        sum += columnWidth(c);
    QList<float> scale(m_columns, 0.0f);
    if (sum > 0) {
        for (int c = 0; c < m_columns; ++c)
            scale[c] = float(columnWidth(c)) / float(sum);
    }
    m_xScale = scale;
}

// Returns the total by which the values fall below the minimum, so 0 means that all are
// acceptable. Two values that are each 3 too small give 6. With raise set, the caller's list
// itself is corrected.
int CTTable::clampRowHeights(QList<int> &values, bool raise)
{
    int shortfall = 0;
    for (int &v : values) {
        if (v < CTCell::minHeight) {
            shortfall += CTCell::minHeight - v;
            if (raise)
                v = CTCell::minHeight;
        }
    }
    return shortfall;
}

int CTTable::clampColumnWidths(QList<int> &values, bool raise)
{
    int shortfall = 0;
    for (int &v : values) {
        if (v < CTCell::minWidth) {
            shortfall += CTCell::minWidth - v;
            if (raise)
                v = CTCell::minWidth;
        }
    }
    return shortfall;
}

// Adds the shares of rows first up to but not including end. If they give nothing, the scales are
// rebuilt from the present heights and summed again, so a call can change m_yScale. The result may
// still be 0, and callers must check before dividing by it.
float CTTable::rowScaleSum(int first, int end)
{
    auto sum = [&] {
        // value() gives 0 for an index beyond the list, so a scale list shorter than the table is
        // tolerated here.
        float s = 0;
        for (int r = first; r < end; ++r)
            s += m_yScale.value(r);
        return s;
    };
    float s = sum();
    // Written as a negation so that a NaN sum also leads to a rebuild.
    if (!(s > 0)) {
        recomputeRowScales(false);
        s = sum();
    }
    return s;
}

float CTTable::columnScaleSum(int first, int end)
{
    auto sum = [&] {
        float s = 0;
        for (int c = first; c < end; ++c)
            s += m_xScale.value(c);
        return s;
    };
    float s = sum();
    if (!(s > 0)) {
        recomputeColumnScales(false);
        s = sum();
    }
    return s;
}

// Tells how much the row could shrink for the sake of the area at the given column, which is left
// out because its own total height is to stay the same. The answer is the smallest free height
// among the other areas crossing the row, and it is never more than the row has above the minimum
// height.
int CTTable::rowFreeSpace(int row, int column) const
{
    if (row < 0 || row >= m_rows)
        return -1;
    const CTCellRange skipped = mergedArea(row, column);
    int result = -1;
    int c = 0;
    while (c < m_columns) {
        const CTCellRange m = mergedArea(row, c);
        if (!m.sameArea(skipped)) {
            const int free = slotAt(m.topRow(), m.leftColumn())->freeHeight();
            if (result == -1 || free < result)
                result = free;
        }
        // Steps past the whole merged area so that it is looked at once; c + 1 guarantees
        // progress.
        c = std::max(m.rightColumn(), c + 1);
    }
    // If no other area crosses the row, result is still -1 and the answer is negative, which
    // callers read as no room.
    return std::min(result, rowHeight(row) - CTCell::minHeight);
}

// The largest least height among the row's own slots, but at least minHeight. Exact cells count as
// 0 and so do not raise it.
int CTTable::rowLeastHeight(int row) const
{
    int least = CTCell::minHeight;
    for (int c = 0; c < m_columns; ++c)
        least = std::max(least, slotAt(row, c)->heightBehavior());
    return least;
}

// ---------------------------------------------------------------------------------------------
// Fitting

bool CTTable::fitRowsToHeight(int height, int first, int end)
{
    // A bound of -1 means the table's edge, and the spacing outside that edge is taken off the
    // height. With both at -1, a height of 100 and a spacing of 2 leave 96 for the rows and the
    // gaps between them.
    if (first == -1) {
        first = 0;
        height -= m_space;
    }
    if (end == -1) {
        end = m_rows;
        height -= m_space;
    }
    if (!validRowRange(first, end))
        return false;
    // Scales missing from a file read as 0: nothing to share the height by.
    const float s = rowScaleSum(first, end);
    if (!(s > 0))
        return false;
    // Recorded with the bounds and height already resolved, so applying these arguments again does
    // not take off the outer spacing twice.
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::SetHeight, {FitArgs {height, first, end}});
    const int before = rowsHeight(first, end, true, true);
    const int n = end - first;
    const int wanted = height - (n - 1) * (m_space - 1);
    // Neighbouring rows lie m_space - 1 apart, as setSpace() places them. Three rows in a height
    // of 100 with a spacing of 2 have 98 to share.
    int sum = 0;
    for (int r = first; r < end; ++r) {
        // Dividing by s makes the shares of a partial range add up to the whole of wanted. Rows
        // raised to the minimum can push the sum above wanted; rest is then negative and the rows
        // stay taller than asked.
        const int h = std::max(truncated(m_yScale[r] * float(wanted) / s), int(CTCell::minHeight));
        setRowHeights({h}, r, 1, true);
        setRowsHeightBehaviour({h}, r, 1);
        sum += h;
    }
    // What truncation left goes one unit at a time to the rows from the last one up.
    const int rest = wanted - sum;
    if (rest > 0) {
        // With 100 to share among three equal rows, each gets 33 and the last one takes the
        // remaining unit. The division by n also covers a rest larger than the number of rows.
        for (int k = 0; k < n; ++k) {
            const int r = end - 1 - k;
            const int add = rest / n + (k < rest % n ? 1 : 0);
            if (add == 0)
                continue;
            const int h = rowHeight(r) + add;
            setRowHeights({h}, r, 1, true);
            setRowsHeightBehaviour({h}, r, 1);
        }
    }
    // Every fitted row is now at least its share, which may be less than its text needs: the
    // text grows it now, not at the cell's next layout (a reopened file lays every cell out).
    layOutRowsText(first, n);
    // Fitting part of the rows changes their proportion to the others, so the shares must be
    // rebuilt. A fit of the whole table used the shares as they are and leaves them alone here.
    if (first > 0 || end < m_rows)
        rescaleRows();
    sizeByRows(true);
    if (testAutoUpdateFlag(Repaint)) {
        // Rows below the fitted ones have moved too, so the area runs to the table's end. It is
        // lengthened by what the rows shrank, to cover the strip they have left.
        QRect area = cellsRect(CTCellRange(first, 0, m_rows, m_columns));
        const int shrink = before - rowsHeight(first, end, true, true);
        if (shrink > 0)
            area.setBottom(area.bottom() + shrink);
        collect(area);
        repaintDirty();
    }
    return true;
}

// Shares a width as fitRowsToHeight() shares a height, with the same meaning of -1 and the same
// treatment of the rest, but without height behaviours or a text layout of its own.
bool CTTable::fitColumnsToWidth(int width, int first, int end)
{
    if (first == -1) {
        first = 0;
        width -= m_space;
    }
    if (end == -1) {
        end = m_columns;
        width -= m_space;
    }
    if (!validColumnRange(first, end))
        return false;
    const float s = columnScaleSum(first, end);
    if (!(s > 0))
        return false;
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::SetWidth, {FitArgs {width, first, end}});
    const int before = columnsWidth(first, end, true, true);
    const int n = end - first;
    const int wanted = width - (n - 1) * (m_space - 1);
    int sum = 0;
    for (int c = first; c < end; ++c) {
        const int w = std::max(truncated(m_xScale[c] * float(wanted) / s), int(CTCell::minWidth));
        setColumnWidths({w}, c, 1, true);
        sum += w;
    }
    // Negative when the minimum width raised some columns; nothing is then taken back from the
    // others.
    const int rest = wanted - sum;
    if (rest > 0) {
        for (int k = 0; k < n; ++k) {
            const int c = end - 1 - k;
            const int add = rest / n + (k < rest % n ? 1 : 0);
            if (add != 0)
                setColumnWidths({columnWidth(c) + add}, c, 1, true);
        }
    }
    if (first > 0 || end < m_columns)
        rescaleColumns();
    sizeByColumns();
    if (testAutoUpdateFlag(Repaint)) {
        QRect area = cellsRect(CTCellRange(0, first, m_rows, m_columns));
        const int shrink = before - columnsWidth(first, end, true, true);
        if (shrink > 0)
            area.setRight(area.right() + shrink);
        collect(area);
        repaintDirty();
    }
    return true;
}

bool CTTable::setSpace(int space)
{
    if (space < 0)
        return false;
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::SetSpace, {SpaceArgs {space}});
    const CTCellRange all(0, 0, m_rows, m_columns);
    // The old place is collected before the cells move and the new one at the end. With auto fit
    // on, applyAutoFit() takes over after the move instead.
    if (testAutoUpdateFlag(Repaint) && m_autoFit == 0)
        collect(all);
    m_space = space;
    // Positions are built up from the top left. With a spacing of 2 and cells 10 wide, x runs 2,
    // 13, 24; with a spacing of 0, neighbours overlap by one unit and share their border line.
    int y = space;
    for (int r = 0; r < m_rows; ++r) {
        int x = space;
        for (int c = 0; c < m_columns; ++c) {
            CTCell *cell = slotAt(r, c);
            cell->moveCellTo(x, y);
            x += space + cell->realWidth() - 1;
        }
        y += space + rowHeight(r) - 1;
    }
    // Anchors are stretched by the sizes alone, so once after placing is enough.
    for (int c = 0; c < m_columns; ++c)
        refreshColumnMerges(c, false);
    for (int r = 0; r < m_rows; ++r)
        refreshRowMerges(r, false);
    setWidth(fullWidth());
    setHeight(fullHeight());
    if (m_autoFit != 0) {
        applyAutoFit();
    } else if (testAutoUpdateFlag(Repaint)) {
        collect(all);
        repaintDirty();
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Explicit sizes and border moves

bool CTTable::resizeRows(QList<int> &heights, int first, int count, bool setBehaviour)
{
    if (count == 0)
        count = m_rows - first;
    if (!validRowRange(first, first + count) || heights.size() < count)
        return false;
    // Heights below the minimum are refused, but the caller's list has by then been raised to
    // acceptable values, so it can be shown or passed again.
    if (testAutoUpdateFlag(RangeCheck) && clampRowHeights(heights, true) > 0)
        return false;
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::ResizeRows,
               {SizesArgs {heights.mid(0, count), first, count, setBehaviour, {}}});
    // Taken before the rows change, to know below how far the old table reached when repainting.
    const int before = fullHeight();
    setRowHeights(heights, first, count, true);
    if (setBehaviour)
        setRowsHeightBehaviour(heights.mid(0, count), first, count);
    // The cells' lines were broken for the old heights. Rows given their height alone keep
    // it, cutting their text anew: a height behaviour set next decides how they follow it.
    if (setBehaviour) {
        growRowsToText(first, count);
    } else {
        // The switch belongs to the class and so affects cells of other tables too. Its former
        // state is put back rather than simply turned on, as a caller may have turned it off
        // already.
        const bool heightSignals = CTCell::heightSignals();
        CTCell::setHeightSignals(false);
        layOutRowsText(first, count);
        CTCell::setHeightSignals(heightSignals);
    }
    sizeByRows(true);
    rescaleRows();
    if (testAutoUpdateFlag(Repaint)) {
        QRect area = cellsRect(CTCellRange(first, 0, m_rows, m_columns));
        const int shrink = before - fullHeight();
        if (shrink > 0)
            area.setBottom(area.bottom() + shrink);
        collect(area);
        repaintDirty();
    }
    return true;
}

// The widths are checked and raised in the caller's list as in resizeRows(). Row heights are not
// set here directly.
bool CTTable::resizeColumns(QList<int> &widths, int first, int count)
{
    if (count == 0)
        count = m_columns - first;
    if (!validColumnRange(first, first + count) || widths.size() < count)
        return false;
    if (testAutoUpdateFlag(RangeCheck) && clampColumnWidths(widths, true) > 0)
        return false;
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::ResizeColumns, {SizesArgs {widths.mid(0, count), first, count, false, {}}});
    const int before = fullWidth();
    // A table kept fitted to its frame keeps its widths.
    if (m_autoFit == 0)
        setColumnWidths(widths, first, count, true);
    sizeByColumns();
    rescaleColumns();
    if (testAutoUpdateFlag(Repaint)) {
        QRect area = cellsRect(CTCellRange(0, first, m_rows, m_columns));
        const int shrink = before - fullWidth();
        if (shrink > 0)
            area.setRight(area.right() + shrink);
        collect(area);
        repaintDirty();
    }
    return true;
}

// Moves the border between row and row + 1, so the last row is refused. What one row gains the
// other loses: 20 and 30 moved by 5 become 25 and 25, and the rows below stay in place unless the
// text then needs more.
bool CTTable::moveRowBorder(int delta, int row, bool setBehaviour)
{
    if (row < 0 || row >= m_rows - 1)
        return false;
    const int a = rowHeight(row);
    const int b = rowHeight(row + 1);
    // The move is cut short rather than refused. If the minimum were 10, moving the border of a
    // row of 20 by -15 would become -10. The record below holds this limited delta.
    if (a + delta < CTCell::minHeight)
        delta = CTCell::minHeight - a;
    if (b - delta < CTCell::minHeight)
        delta = b - CTCell::minHeight;
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::MoveRowBorder, {BorderArgs {delta, row, setBehaviour, {}}});
    // Following rows are not shifted here, as the pair keeps its total height; just the row below
    // the border moves, by delta, before it takes its new height.
    setRowHeights({a + delta}, row, 1, false);
    shiftRows(delta, row + 1, 1);
    setRowHeights({b - delta}, row + 1, 1, false);
    if (setBehaviour)
        setRowsHeightBehaviour({a + delta, b - delta}, row, 2);
    // The smaller row may now cut its text, so both are laid out and can grow. The scales are
    // rebuilt after that, from the final heights.
    growRowsToText(row, 2);
    rescaleRows();
    repaintRange(CTCellRange(row, 0, row + 2, m_columns));
    return true;
}

// The column counterpart of moveRowBorder(): the pair keeps its total width, so the columns to the
// right do not move.
bool CTTable::moveColumnBorder(int delta, int column)
{
    if (column < 0 || column >= m_columns - 1)
        return false;
    const int a = columnWidth(column);
    const int b = columnWidth(column + 1);
    if (a + delta < CTCell::minWidth)
        delta = CTCell::minWidth - a;
    if (b - delta < CTCell::minWidth)
        delta = b - CTCell::minWidth;
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::MoveColumnBorder, {BorderArgs {delta, column, false, {}}});
    setColumnWidths({a + delta}, column, 1, false);
    shiftColumns(delta, column + 1, 1);
    setColumnWidths({b - delta}, column + 1, 1, false);
    rescaleColumns();
    repaintRange(CTCellRange(0, column, m_rows, column + 2));
    return true;
}

bool CTTable::setProperties(int width, int height, int space, const CTCellRange &range)
{
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::SetProperties, {});
    // While this object lives, the calls below record into the frame opened above instead of
    // starting their own, so that one undo covers spacing, width and height together.
    FlagsOff joinFrame(this, NewUndoFrame);
    // Both sizes are read before the spacing changes them, so passing back the present width or
    // height asks for no fit.
    const int currentWidth = columnsWidth(range.leftColumn(), range.rightColumn(), true, true);
    const int currentHeight = rowsHeight(range.topRow(), range.bottomRow(), true, true);
    if (space != m_space)
        setSpace(space);
    if (width != currentWidth)
        fitColumnsToWidth(width, range.leftColumn(), range.rightColumn());
    if (height != currentHeight)
        fitRowsToHeight(height, range.topRow(), range.bottomRow());
    return true;
}

bool CTTable::setCellSizes(QList<int> *widths, QList<int> *heights, const QList<int> *behaviours,
                           const CTCellRange &range)
{
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::SetCells, {});
    FlagsOff joinFrame(this, NewUndoFrame);
    // A null list leaves that property alone. The heights come first and without behaviours, so
    // the text is merely cut to them; the behaviours set next decide whether the rows grow.
    if (heights)
        resizeRows(*heights, range.topRow(), range.rowCount(), false);
    if (behaviours) {
        const int first = range.topRow();
        // An empty row count stands for all rows from first on, the meaning that 0 has in
        // resizeRows() too.
        const int count = range.rowCount() > 0 ? range.rowCount() : m_rows - first;
        setRowsHeightBehaviourRecorded(behaviours->mid(0, count), first,
                                       std::min<int>(count, behaviours->size()));
    }
    if (widths)
        resizeColumns(*widths, range.leftColumn(), range.columnCount());
    return true;
}

// Gives the columns of a run their widths and lets the others take up the difference by their
// scales. The list is indexed by table column, not from the start of the run. A run covering the
// whole table is refused, since no column would be left to adjust. Nothing is recorded here.
bool CTTable::setColumnWidthsKeepingWidth(const QList<int> &widths, int first, int count,
                                          bool shiftFollowing)
{
    if ((first == 0 && count == m_columns) || !validColumnRange(first, first + count)
        || widths.size() < first + count)
        return false;
    auto runScale = [&] {
        float t = 0;
        for (int c = first; c < first + count; ++c)
            t += m_xScale.value(c);
        return t;
    };
    float t = runScale();
    // 1 - t is the share of the columns outside the run and is divided by below. If stale scales
    // leave none, they are rebuilt once before giving up.
    if (!(1.0f - t > 0)) {
        recomputeColumnScales(false);
        t = runScale();
        if (!(1.0f - t > 0))
            return false;
    }
    int total = 0;
    for (int c = 0; c < m_columns; ++c)
        total += columnWidth(c);
    int given = 0;
    for (int c = first; c < first + count; ++c)
        given += widths[c];
    // All widths are worked out before one is set, so a refusal leaves the columns untouched. For
    // widths 100, 100 and 200 with the first set to 160, 240 remain: the others get 240 * 0.25 /
    // 0.75 = 80 and 240 * 0.5 / 0.75 = 160.
    QList<int> result(m_columns);
    for (int c = 0; c < m_columns; ++c) {
        const bool inRun = c >= first && c < first + count;
        result[c] = inRun ? widths[c]
                          : truncated(m_xScale.value(c) * float(total - given) / (1.0f - t));
        if (result[c] < CTCell::minWidth)
            return false;
    }
    for (int c = 0; c < m_columns; ++c)
        setColumnWidths({result[c]}, c, 1, shiftFollowing);
    int lost = total;
    for (int v : std::as_const(result))
        lost -= v;
    // Units lost to truncation go to the columns from the last one up, so a column of the run may
    // also end a little wider than given.
    for (int k = 0; lost > 0 && k < m_columns; ++k) {
        const int c = m_columns - 1 - k;
        const int add = lost / m_columns + (k < lost % m_columns ? 1 : 0);
        if (add != 0)
            setColumnWidths({columnWidth(c) + add}, c, 1, shiftFollowing);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Rows following their text

void CTTable::slotIncreaseHeightTo(CTCell *cell, int h)
{
    // Grows the last row of the asking cell's area, first with room taken from taller areas beside
    // it, then by making the table taller.
    int row = 0;
    int column = 0;
    if (!findCell(cell, &row, &column))
        return;
    int need = h - cell->height();
    const CTCellRange area = mergedArea(row, column);
    const int r = area.bottomRow() - 1;
    int end = area.bottomRow();
    // end becomes the row after the lowest one reached by an area crossing row r. If that is r +
    // 1, no neighbour reaches further and there is no room to borrow.
    for (int c = 0; c < m_columns; ++c)
        end = std::max(end, mergedArea(r, c).bottomRow());

    // First from the free room of taller areas beside the row: their last rows give way.
    if (end > r + 1) {
        while (need > 0) {
            int bestColumn = -1;
            int bestEnd = 0;
            for (int c = 0; c < m_columns; ++c) {
                const int e = mergedArea(r, c).bottomRow() - 1;
                // Of the taller areas, the one ending nearest below r is used first, provided that
                // the other cells of its last row can spare some height.
                if (e > r && rowFreeSpace(e, c) > 0 && (bestColumn < 0 || e < bestEnd)) {
                    bestColumn = c;
                    bestEnd = e;
                }
            }
            if (bestColumn < 0)
                break;
            const int t = std::min(rowFreeSpace(bestEnd, bestColumn), need);
            // Row r gains t, the rows down to bestEnd move by t, and bestEnd loses t, so its lower
            // edge and everything below stay put. The taller area keeps its total height.
            setRowHeights({rowHeight(r) + t}, r, 1, false);
            shiftRows(t, r + 1, bestEnd - r);
            setRowHeights({rowHeight(bestEnd) - t}, bestEnd, 1, false);
            need -= t;
            // Candidates are taken from the nearest end outward, so after the furthest one there
            // is nothing more to ask.
            if (bestEnd == end - 1)
                break;
        }
    }
    if (need > 0) {
        int height = h;
        // h is the height of the whole area, so the rows above r and the gap before it come off.
        // For h = 50, a spacing of 2 and 20 for the upper rows, row r gets 50 - 20 - 1 = 29.
        if (area.topRow() < r)
            height = h - rowsHeight(area.topRow(), r, true, true) - m_space + 1;
        setRowHeights({height}, r, 1, true);
    }
    followTextHeight(r);
}

// Shared last step of both slots: the table takes its new full height, the scales are rebuilt if
// allowed, and the rows from the changed one down are repainted.
void CTTable::followTextHeight(int row)
{
    // Kept to emit sizeChanged() for a real change alone; height moved between rows leaves the
    // table's size as it was.
    const int before = height();
    setSize(width(), fullHeight());
    if (testAutoUpdateFlag(Rescale))
        recomputeRowScales(false);
    repaintRange(CTCellRange(row, 0, m_rows, m_columns));
    // The manager must learn of it now: the rows below may no longer fit the frame, or more
    // may fit.
    if (height() != before && testAutoUpdateFlag(SizeSignal))
        emit sizeChanged();
}

void CTTable::slotDecreaseHeightTo(CTCell *cell, int h)
{
    int row = 0;
    int column = 0;
    if (!findCell(cell, &row, &column))
        return;
    // Collected while the rows still have their old places, so the strip freed at the bottom is
    // repainted too.
    if (testAutoUpdateFlag(Repaint))
        collect(CTCellRange(row, 0, m_rows, m_columns));
    // g is how much the cell wants to give up. The row can shrink by no more than its tightest
    // neighbour allows, which the loop below finds as e.
    int g = cell->height() - h;
    const CTCellRange area = mergedArea(row, column);
    const int r = area.bottomRow() - 1;

    // The asking cell has measured its own text: its layout asks down to where the text ended,
    // an undo down to the height it had with this same text, which may be less.
    // A cell ending on the row with an exact height holds the row: a taller area's text ending
    // early leaves it as set.
    bool exact = false;
    int e = -1;
    for (int c = 0; c < m_columns;) {
        const CTCellRange m = mergedArea(r, c);
        const CTCell *slot = slotAt(m.topRow(), m.leftColumn());
        // For the asking cell the larger of its free height and g counts, so it does not limit its
        // own request.
        const int free = slot == cell ? std::max(slot->freeHeight(), g) : slot->freeHeight();
        if (free >= 0 && (e < 0 || free < e))
            e = free;
        exact |= slot != cell && free >= 0 && slot->heightBehavior() == 0;
        c = std::max(m.rightColumn(), c + 1);
    }
    if (exact) {
        followTextHeight(r);
        return;
    }
    // If no free height was found, e is still -1 and counts as no room.
    e = std::max(e, 0);
    if (e > 0) {
        // A cell of 50 asking for 30 has g = 20. If a neighbour can spare just 12, the height is
        // 30 + 8 = 38, which is 50 less 12.
        int height = e < g ? h + (g - e) : h;
        if (area.topRow() < r)
            height -= rowsHeight(area.topRow(), r, true, true) + m_space - 1;
        // An area's anchor knows its own row's least height only: the last row keeps its own.
        const int least = rowLeastHeight(r);
        if (height < least) {
            e += least - height;
            height = least;
        }
        setRowHeights({height}, r, 1, true);
    }
    g -= e;
    if (g > 0) {
        // The row may still give room to a taller area beside it, which keeps its height.
        int chosen = -1;
        int chosenEnd = 0;
        for (int c = 0; c < m_columns; ++c) {
            const CTCellRange m = mergedArea(r, c);
            const int last = m.bottomRow() - 1;
            if (last > r && rowFreeSpace(r, c) > 0) {
                chosen = c;
                chosenEnd = last;
                // An area with no free height of its own is preferred, as its text fills it, and
                // ends the search. Otherwise the last suitable column found is used.
                if (slotAt(m.topRow(), m.leftColumn())->freeHeight() < 1)
                    break;
            }
        }
        if (chosen >= 0) {
            const int t = std::min(rowFreeSpace(r, chosen), g);
            if (t > 0) {
                // The reverse of the borrowing in slotIncreaseHeightTo(): row r loses t, the rows
                // between move up, and the taller area's last row gains t, so its lower edge stays
                // where it was.
                setRowHeights({rowHeight(r) - t}, r, 1, false);
                shiftRows(-t, r + 1, chosenEnd - r);
                setRowHeights({rowHeight(chosenEnd) + t}, chosenEnd, 1, false);
            }
        }
    }
    followTextHeight(r);
}
