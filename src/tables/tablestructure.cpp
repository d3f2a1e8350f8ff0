// Rows and columns added, inserted, deleted, joined and moved between parts; cells merged,
// unmerged and split.
#include "tables/table.h"
#include "tables/tableundosubframe.h"

namespace {

// A row or column of the given size split into n with spacing between them: the parts left of
// the remainder are one smaller than those to its right.
QList<int> splitSizes(int size, int n, int space)
{
    // Neighbours are laid out space - 1 apart, so n parts lose n - 1 such gaps. Size 101 in 3 with
    // space 3 leaves 97: the parts are 32, 32 and 33, and with two gaps of 2 they fill 101 again.
    const int g = size - (n - 1) * (space - 1);
    const int base = g / n;
    QList<int> sizes(n, base);
    for (int i = n - (g - n * base); i < n; ++i)
        sizes[i] = base + 1;
    return sizes;
}

// Given cells must be complete: outer lists of inner cells each, none null.
bool fits(const CellGrid *cells, int outer, int inner)
{
    // No grid is a valid request: the caller then copies existing cells instead.
    if (!cells)
        return true;
    if (cells->size() != outer)
        return false;
    for (const QList<CTCell *> &line : *cells) {
        if (line.size() != inner || line.contains(nullptr))
            return false;
    }
    return true;
}

// The side joined or a boundary, as another cell's side is.
void joinSide(CTCell *cell, int side, bool joined)
{
    if (joined)
        cell->clearSide(side);
    else
        cell->setSide(side);
}

} // namespace

CellGrid CTTable::copyRowCells(int first, int count) const
{
    // Despite the name, the grid holds the table's own cell pointers, not new cells. A bad range
    // gives an empty grid.
    CellGrid cells;
    if (!validRowRange(first, first + count))
        return cells;
    for (int r = first; r < first + count; ++r) {
        QList<CTCell *> row;
        for (int c = 0; c < m_columns; ++c)
            row << slotAt(r, c);
        cells << row;
    }
    return cells;
}

CellGrid CTTable::copyColumnCells(int first, int count) const
{
    // The grid stays row first, the shape that adding and inserting columns expect: two columns of
    // a three-row table give three lists of two.
    CellGrid cells;
    if (!validColumnRange(first, first + count))
        return cells;
    for (int r = 0; r < m_rows; ++r) {
        QList<CTCell *> row;
        for (int c = first; c < first + count; ++c)
            row << slotAt(r, c);
        cells << row;
    }
    return cells;
}

// ---------------------------------------------------------------------------------------------
// Wrapper steps

void CTTable::sizeByRows(bool signal)
{
    setSize(width(), fullHeight());
    if (signal && testAutoUpdateFlag(SizeSignal))
        emit sizeChanged();
}

void CTTable::sizeByColumns() { setWidth(fullWidth()); }

void CTTable::rescaleRows()
{
    // The workers insert 0 as the scale of a new row or column; with Rescale off those zeros are
    // still there afterwards.
    if (testAutoUpdateFlag(Rescale))
        recomputeRowScales(true);
}

void CTTable::rescaleColumns()
{
    if (testAutoUpdateFlag(Rescale))
        recomputeColumnScales(true);
}

// ---------------------------------------------------------------------------------------------
// Public operations

bool CTTable::addRows(int count, const CellGrid *cells)
{
    if (count < 1 || m_rows + count > maxRows || !fits(cells, count, m_columns))
        return false;
    // Without given cells the new rows copy the last one: a part without one has nothing to copy.
    if (!cells && (m_rows == 0 || m_columns == 0))
        return false;
    // Taken before the first change, because these are the sizes an undo returns to.
    const PartMeasures before = measures();
    takeHighlightOff();
    appendRows(count, cells);
    // Recorded while the new rows are still this part's last: the resize below may flow them on
    // to the next part, and the redo must give back the cells that were added.
    CTTableUndoSubFrame *rec = testAutoUpdateFlag(RecordUndo)
            ? record(TableOp::AddRows, {CountArgs {count, {}}})
            : nullptr;
    // Given cells are skipped here: they bring their own layout, while copies must first give up
    // the height taken over from their model.
    if (!cells)
        followCopiedText(m_rows - count, count);
    sizeByRows(true);
    rescaleRows();
    const CTCellRange added(m_rows - count, 0, m_rows, m_columns);
    select(added);
    repaintRange(added);
    // The redo measures are read after resizing and rescaling, so they hold the final sizes and
    // not those at the time of recording.
    if (rec) {
        rec->setUndoMeasures(before);
        rec->setRedoMeasures(measures());
    }
    return true;
}

bool CTTable::addColumns(int count, const CellGrid *cells)
{
    // Unlike addRows, a count of 0 passes. A table without rows may also gain columns without
    // cells, since there is nothing to copy.
    if (count < 0 || m_columns + count > maxColumns || !fits(cells, m_rows, count))
        return false;
    if (count > 0 && !cells && m_columns == 0 && m_rows > 0)
        return false;
    const PartMeasures before = measures();
    takeHighlightOff();
    appendColumns(count, cells);
    sizeByColumns();
    rescaleColumns();
    select(CTCellRange(0, m_columns - count, m_rows, m_columns));
    // Automatic fitting may change columns outside the new range, so it takes the place of the
    // limited repaint.
    if (m_autoFit == 0)
        repaintRange(CTCellRange(0, m_columns - count, m_rows, m_columns));
    else
        applyAutoFit();
    // Recorded after the fitting, so the redo measures include its result.
    if (testAutoUpdateFlag(RecordUndo)) {
        if (CTTableUndoSubFrame *rec = record(TableOp::AddColumns, {CountArgs {count, {}}})) {
            rec->setUndoMeasures(before);
            rec->setRedoMeasures(measures());
        }
    }
    return true;
}

bool CTTable::insertRows(int index, int count, const CellGrid *cells)
{
    // insertRowsAt needs an existing row at index to push down and to copy, so a place after the
    // last row is passed to addRows.
    if (index == m_rows)
        return addRows(count, cells);
    if (index < 0 || index >= m_rows || count < 1 || m_rows + count > maxRows
        || !fits(cells, count, m_columns))
        return false;
    const PartMeasures before = measures();
    takeHighlightOff();
    insertRowsAt(index, count, cells, true);
    if (!cells)
        followCopiedText(index, count);
    sizeByRows(true);
    rescaleRows();
    select(CTCellRange(index, 0, index + count, m_columns));
    // The repaint runs to the last row because everything below the insertion has moved.
    repaintRange(CTCellRange(index, 0, m_rows, m_columns));
    if (testAutoUpdateFlag(RecordUndo)) {
        if (CTTableUndoSubFrame *rec
            = record(TableOp::InsertRows, {IndexArgs {index, count, {}}})) {
            rec->setUndoMeasures(before);
            rec->setRedoMeasures(measures());
        }
    }
    return true;
}

bool CTTable::insertColumns(int index, int count, const CellGrid *cells)
{
    // As with rows, the worker needs a column at index; a place after the last one means
    // appending.
    if (index == m_columns)
        return addColumns(count, cells);
    if (index < 0 || index >= m_columns || count < 1 || m_columns + count > maxColumns
        || !fits(cells, m_rows, count))
        return false;
    const PartMeasures before = measures();
    takeHighlightOff();
    insertColumnsAt(index, count, cells, true);
    sizeByColumns();
    rescaleColumns();
    select(CTCellRange(0, index, m_rows, index + count));
    if (m_autoFit == 0)
        repaintRange(CTCellRange(0, index, m_rows, m_columns));
    else
        applyAutoFit();
    if (testAutoUpdateFlag(RecordUndo)) {
        if (CTTableUndoSubFrame *rec
            = record(TableOp::InsertColumns, {IndexArgs {index, count, {}}})) {
            rec->setUndoMeasures(before);
            rec->setRedoMeasures(measures());
        }
    }
    return true;
}

bool CTTable::deleteRows(int first, int count)
{
    if (!validRowRange(first, first + count))
        return false;
    EditedCellScope edited(this);
    takeHighlightOff();
    CTTableUndoSubFrame *rec = nullptr;
    // Recorded while the rows are still in the grid, unlike addRows, which must add them first.
    if (testAutoUpdateFlag(RecordUndo))
        rec = record(TableOp::DeleteRows, {IndexArgs {first, count, {}}});
    TakerScope taker(rec);
    // The area is collected before the removal, while the old row count still covers the strip the
    // table is about to give up. The painting waits until the remaining rows have moved.
    if (testAutoUpdateFlag(Repaint))
        collect(CTCellRange(first, 0, m_rows, m_columns));
    removeRowsAt(first, count, true);
    sizeByRows(true);
    rescaleRows();
    if (testAutoUpdateFlag(Repaint))
        repaintDirty();
    if (rec)
        rec->setRedoMeasures(measures());
    return true;
}

bool CTTable::deleteColumns(int first, int count)
{
    if (!validColumnRange(first, first + count))
        return false;
    EditedCellScope edited(this);
    takeHighlightOff();
    CTTableUndoSubFrame *rec = nullptr;
    if (testAutoUpdateFlag(RecordUndo))
        rec = record(TableOp::DeleteColumns, {IndexArgs {first, count, {}}});
    // Set up before removeColumnsAt runs, because that is where the cells are let go.
    TakerScope taker(rec);
    if (testAutoUpdateFlag(Repaint))
        collect(CTCellRange(0, first, m_rows, m_columns));
    removeColumnsAt(first, count, true);
    sizeByColumns();
    rescaleColumns();
    // Fitting replaces the repaint of the collected area.
    if (m_autoFit != 0)
        applyAutoFit();
    else if (testAutoUpdateFlag(Repaint))
        repaintDirty();
    if (rec)
        rec->setRedoMeasures(measures());
    return true;
}

bool CTTable::mergeCells(const CTCellRange &range)
{
    if (!validRowRange(range.topRow(), range.bottomRow())
        || !validColumnRange(range.leftColumn(), range.rightColumn()))
        return false;
    // The record comes before the sides and sizes change, so it can still see the areas that the
    // merge swallows.
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::MergeCells, {RangeArgs {range, {}}});
    // Stretching the anchor must not ask this part for new row heights.
    const bool heightSignals = CTCell::heightSignals();
    CTCell::setHeightSignals(false);
    takeHighlightOff();
    // The sides go first, since mergedArea finds an area through them; the outer sides of the
    // range stay as they are.
    joinInnerRowSides(range);
    joinInnerColumnSides(range);
    // The whole range is hidden and then its top left cell shown, which also works when another
    // cell was the shown one before. A range of a single cell just has its size and visibility
    // refreshed.
    for (int r = range.topRow(); r < range.bottomRow(); ++r) {
        for (int c = range.leftColumn(); c < range.rightColumn(); ++c)
            slotAt(r, c)->hide();
    }
    CTCell *anchor = slotAt(range.topRow(), range.leftColumn());
    anchor->show();
    stretchAnchor(range);
    select(range);
    // The earlier setting goes back, so a merge called with height signals off leaves them off and
    // skips the rewrap below.
    CTCell::setHeightSignals(heightSignals);
    // The covered cells' text no longer holds the rows open: the anchor's own text decides, as
    // it does when the file is read again.
    if (heightSignals)
        anchor->rewrap(0, 0);
    return true;
}

bool CTTable::unmergeCells(const CTCellRange &range, const QList<CTCellRange> &areas)
{
    if (!validRowRange(range.topRow(), range.bottomRow())
        || !validColumnRange(range.leftColumn(), range.rightColumn()))
        return false;
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::UnmergeCells, {RangeArgs {range, {}}});
    takeHighlightOff();
    separateInnerRowSides(range);
    separateInnerColumnSides(range);
    for (int r = range.topRow(); r < range.bottomRow(); ++r) {
        for (int c = range.leftColumn(); c < range.rightColumn(); ++c) {
            CTCell *x = slotAt(r, c);
            // The former anchor still has the size of the merged area; here it returns to its own
            // row height and column width.
            x->setCellSize(x->realWidth(), x->realHeight(), true);
            x->show();
        }
    }
    {
        // The areas merged again belong to the step already recorded, and the selection is made
        // once, at the end. An empty list leaves the range as single cells.
        FlagsOff off(this, RecordUndo | Reselect);
        for (const CTCellRange &area : areas)
            mergeCells(area);
    }
    select(range);
    return true;
}

bool CTTable::remergeCells(const CTCellRange &range, const QList<CTCellRange> &areas)
{
    // The range serves just for the final selection; mergeCells checks the areas one by one.
    takeHighlightOff();
    {
        FlagsOff off(this, Reselect);
        for (const CTCellRange &area : areas)
            mergeCells(area);
    }
    select(range);
    return true;
}

bool CTTable::splitCells(const CTCellRange &input, int a, int b)
{
    // A copy, because splitting rows and columns widens the range to take in the new ones.
    CTCellRange range = input;
    if (!validRowRange(range.topRow(), range.bottomRow())
        || !validColumnRange(range.leftColumn(), range.rightColumn()))
        return false;
    // Counts below 1 divide nothing.
    if (a < 1 || b < 1)
        return false;
    // One count must divide the other. Two rows can become four, by splitting, or one, by merging,
    // but two rows cannot become three and are refused.
    const int w = range.rowCount();
    const int v = range.columnCount();
    if ((w % a != 0 && a % w != 0) || (v % b != 0 && b % v != 0))
        return false;
    // At most 99 rows and 99 columns after a split.
    if (m_rows - w + a > maxRows - 1 || m_columns - v + b > maxColumns - 1)
        return false;
    if (testAutoUpdateFlag(RecordUndo))
        record(TableOp::SplitCells, {});
    // RecordUndo is not among the flags turned off, so the inserts, resizes and merges below can
    // still record their own steps after the argument-free SplitCells record.
    const unsigned saved = m_autoUpdateFlags;
    setAutoUpdateFlag(Repaint | Reselect | NewUndoFrame | SizeSignal, false);
    {
        FitHeld held(this);
        // Rows are added when more are wanted than the range has; a smaller count is met by the
        // block merges further down.
        if (a % w == 0 && a != w) {
            splitRowsOf(range, a);
            rescaleRows();
        }
        if (b % v == 0 && b != v) {
            splitColumnsOf(range, b);
            rescaleColumns();
        }
    }

    // After this the range holds single cells, so earlier merges cannot cut across the new blocks.
    unmergeCells(range, {});
    // Splitting has made a range with too few rows exactly a rows high, giving blocks of 1. Four
    // rows asked to become two give blocks of 2, merged from rows 0 to 1 and 2 to 3 of the range.
    const int blockRows = range.rowCount() / a;
    const int blockColumns = range.columnCount() / b;
    for (int i = 0; i < a; ++i) {
        for (int j = 0; j < b; ++j) {
            const int top = range.topRow() + i * blockRows;
            const int left = range.leftColumn() + j * blockColumns;
            mergeCells(CTCellRange(top, left, top + blockRows, left + blockColumns));
        }
    }
    // A split row's text may have grown it to the least height already, while the row keeps
    // the share of the split as the height it may shrink to: it is fitted all the same.
    const auto leastBelowMinimum = [this](const CTCellRange &m) {
        for (int r = m.topRow(); r < m.bottomRow(); ++r) {
            const int least = rowHeightBehaviour(r);
            if (least > 0 && least < CTCell::minHeight)
                return true;
        }
        return false;
    };
    for (int r = range.topRow(); r < range.bottomRow(); ++r) {
        for (int c = range.leftColumn(); c < range.rightColumn(); ++c) {
            // The least size applies to the merged area as a whole, so low rows that together are
            // high enough need no fitting, unless a row's stored height is too small.
            const CTCellRange m = mergedArea(r, c);
            if (rowsHeight(m.topRow(), m.bottomRow(), true, true) < CTCell::minHeight
                || leastBelowMinimum(m))
                fitRowsToHeight(CTCell::minHeight, m.topRow(), m.bottomRow());
            if (columnsWidth(m.leftColumn(), m.rightColumn(), true, true) < CTCell::minWidth)
                fitColumnsToWidth(CTCell::minWidth, m.leftColumn(), m.rightColumn());
        }
    }
    // Selecting and repainting need their flags back first. The mask lets through those flags that
    // were on at the start.
    setAutoUpdateFlag(saved & (Reselect | Repaint), true);
    select(range);
    repaintRange(range);
    // SizeSignal must be on again before sizeByRows, which otherwise would not announce the new
    // height.
    setAutoUpdateFlag(saved & (NewUndoFrame | SizeSignal), true);
    sizeByRows(true);
    return true;
}

bool CTTable::splitColumnsAlong(int left, int right, int b)
{
    // The count b must be a true multiple of the columns present: two columns can become four or
    // six, not two or three. The test for v comes before the modulo, which would divide by zero.
    const int v = right - left;
    if (!validColumnRange(left, right) || v < 1 || b <= v || b % v != 0
        || m_columns - v + b > maxColumns - 1)
        return false;
    const unsigned saved = m_autoUpdateFlags;
    setAutoUpdateFlag(Repaint | Reselect | NewUndoFrame | SizeSignal, false);
    {
        FitHeld held(this);
        CTCellRange range(0, left, 0, right); // no row inside: every row's cells are merged
        // With no row inside the range, splitColumnsOf merges the pieces back in the rows where it
        // can, so the grid gains columns while the cells there still look whole.
        splitColumnsOf(range, b);
        rescaleColumns();
    }
    // Put back before sizeByRows, so the size signal goes out if it was on.
    setAutoUpdateFlag(saved & (Repaint | Reselect | NewUndoFrame | SizeSignal), true);
    sizeByRows(true);
    return true;
}

// New cells of the row's format go below it, each joined to the cell above: every cell of the
// row spans them, and stays the shown cell of its area, its text with it.
CellGrid CTTable::copiesBelowRow(int row, int count)
{
    CellGrid cells;
    for (int i = 0; i < count; ++i) {
        QList<CTCell *> line;
        for (int c = 0; c < m_columns; ++c) {
            const CTCell *model = slotAt(row, c);
            // Sides and format come from the model, but it may be a stretched anchor or a hidden
            // cell. The size is therefore set back to one slot and the copy is shown.
            auto *x = new CTCell(*model);
            x->setCellSize(x->realWidth(), x->realHeight(), false);
            x->show();
            x->clearSide(CTCell::Top);
            // Copies are joined to one another, and the last takes over the model's lower side.
            // With two copies of a closed cell, the first is open below and the second closed. The
            // model's own lower side is opened when the grid is inserted.
            joinSide(x, CTCell::Bottom, i + 1 < count || model->isJoined(CTCell::Bottom));
            line << x;
        }
        cells << line;
    }
    return cells;
}

CellGrid CTTable::copiesRightOfColumn(int column, int count)
{
    CellGrid cells;
    for (int r = 0; r < m_rows; ++r) {
        const CTCell *model = slotAt(r, column);
        // One list per table row, so the grid passes the shape check in insertColumns.
        QList<CTCell *> line;
        for (int j = 0; j < count; ++j) {
            auto *x = new CTCell(*model);
            x->setCellSize(x->realWidth(), x->realHeight(), false);
            x->show();
            x->clearSide(CTCell::Left);
            // The last copy ends as the model did, so a merged area reaching further right stays
            // unbroken.
            joinSide(x, CTCell::Right, j + 1 < count || model->isJoined(CTCell::Right));
            line << x;
        }
        cells << line;
    }
    return cells;
}

bool CTTable::splitRowsOf(CTCellRange &range, int a)
{
    const int w = range.rowCount();
    if (a % w != 0)
        return false;
    // Two rows split into six give n = 3: each old row is replaced by itself and two copies.
    const int n = a / w;
    int r = range.topRow();
    for (int k = 0; k < w; ++k) {
        // The height is read before the insertion, while the row still has its full size.
        QList<int> heights = splitSizes(rowHeight(r), n, m_space);
        {
            FlagsOff off(this, RangeCheck);
            const CellGrid copies = copiesBelowRow(r, n - 1);
            insertRows(r + 1, n - 1, &copies);
            // The old row and its copies share the former height, so what lies below ends up where
            // it was, apart from any growth to fit text.
            resizeRows(heights, r, n, true);
        }
        for (int c = 0; c < m_columns; ++c) {
            if (c >= range.leftColumn() && c < range.rightColumn())
                continue;
            // Outside the range the cells should look unsplit. An area that starts in this row and
            // is no taller than the split is merged over its pieces; a longer one already took in
            // the copies through their joined sides.
            const CTCellRange m = mergedArea(r, c);
            if (m.topRow() >= r && m.rowCount() <= n)
                mergeCells(CTCellRange(m.topRow(), m.leftColumn(), r + n, m.rightColumn()));
        }
        // Steps over the pieces just made to the next old row.
        r += n;
    }
    // The caller goes on with the widened range: rows 1 to 2 split into four become rows 1 to 4,
    // with a bottom of 5.
    range.setBottomRow(range.topRow() + a);
    return true;
}

bool CTTable::splitColumnsOf(CTCellRange &range, int b)
{
    const int v = range.columnCount();
    if (b % v != 0)
        return false;
    const int n = b / v;
    int c = range.leftColumn();
    for (int k = 0; k < v; ++k) {
        // Read before the insertion, for the same reason as the heights in splitRowsOf.
        QList<int> widths = splitSizes(columnWidth(c), n, m_space);
        {
            FlagsOff off(this, RangeCheck);
            const CellGrid copies = copiesRightOfColumn(c, n - 1);
            insertColumns(c + 1, n - 1, &copies);
            // The pieces together take up the old column's width, gaps included.
            resizeColumns(widths, c, n);
        }
        for (int r = 0; r < m_rows; ++r) {
            if (r >= range.topRow() && r < range.bottomRow())
                continue;
            // Rows outside the range keep whole cells, by the same test as in splitRowsOf but
            // along the columns.
            const CTCellRange m = mergedArea(r, c);
            if (m.leftColumn() >= c && m.columnCount() <= n)
                mergeCells(CTCellRange(m.topRow(), m.leftColumn(), m.bottomRow(), c + n));
        }
        c += n;
    }
    // Later steps of splitCells work on this wider range.
    range.setRightColumn(range.leftColumn() + b);
    return true;
}

bool CTTable::joinRows(int row, int count)
{
    if (count < 1 || !validRowRange(row, row + count + 1))
        return false;
    EditedCellScope edited(this);
    CTTableUndoSubFrame *rec = nullptr;
    if (testAutoUpdateFlag(RecordUndo))
        rec = record(TableOp::JoinRows, {JoinArgs {row, count, 0, 0, {}}});
    TakerScope taker(rec);
    // The count is the number of rows taken in below, so count + 1 rows are measured, with the
    // gaps between them, before one of them changes.
    const int s = rowsHeight(row, row + count + 1, true, true);
    setRowHeights({s}, row, 1, false);
    // A row with a height of its own to keep gets the joined height for that as well.
    if (rowHeightBehaviour(row) != 0)
        setRowsHeightBehaviour({s}, row, 1);
    // The enlarged row fills the place of the removed ones, so the rows that follow are not
    // shifted.
    removeRowsAt(row + 1, count, false);
    rescaleRows();
    if (rec)
        rec->setRedoMeasures(measures());
    return true;
}

bool CTTable::joinColumns(int column, int count)
{
    if (count < 1 || !validColumnRange(column, column + count + 1))
        return false;
    EditedCellScope edited(this);
    CTTableUndoSubFrame *rec = nullptr;
    if (testAutoUpdateFlag(RecordUndo))
        rec = record(TableOp::JoinColumns, {JoinArgs {column, count, 0, 0, {}}});
    TakerScope taker(rec);
    // The sum is taken while the columns to be removed are still in the grid.
    const int s = columnsWidth(column, column + count + 1, true, true);
    setColumnWidths({s}, column, 1, false);
    // Removed without a shift, because the widened column already reaches to where the next one
    // starts.
    removeColumnsAt(column + 1, count, false);
    rescaleColumns();
    if (rec)
        rec->setRedoMeasures(measures());
    return true;
}

bool CTTable::unjoinRows(int row, int count, int height, int behaviour, const CellGrid &cells)
{
    if (count < 1 || row < 0 || row >= m_rows || m_rows + count > maxRows
        || !fits(&cells, count, m_columns))
        return false;
    // Reverses joinRows: the row shrinks to its former height first, which frees the space for the
    // rows put back below it.
    setRowHeights({height}, row, 1, false);
    for (int c = 0; c < m_columns; ++c)
        slotAt(row, c)->setHeightBehavior(behaviour);
    // insertRowsAt needs a row below the new ones; after the last row they are appended. Otherwise
    // no shift is asked for, as the join had moved nothing.
    if (row == m_rows - 1)
        appendRows(count, &cells);
    else
        insertRowsAt(row + 1, count, &cells, false);
    rescaleRows();
    return true;
}

bool CTTable::unjoinColumns(int column, int count, int width, const CellGrid &cells)
{
    if (count < 1 || column < 0 || column >= m_columns || m_columns + count > maxColumns
        || !fits(&cells, m_rows, count))
        return false;
    // The narrower width must be in place before the cells return, since they are positioned from
    // the edge of this column or the next.
    setColumnWidths({width}, column, 1, false);
    // As for rows, the last column has no follower to insert before.
    if (column == m_columns - 1)
        appendColumns(count, &cells);
    else
        insertColumnsAt(column + 1, count, &cells, false);
    rescaleColumns();
    return true;
}

bool CTTable::takeRows(int first, int count, CellGrid *out)
{
    if (!validRowRange(first, first + count))
        return false;
    *out = copyRowCells(first, count);
    // The height is needed for the shift later, so it is measured before the slots change.
    const int span = rowsHeight(first, first + count, true, true);
    for (int c = 0; c < m_columns; ++c) {
        // Rows below move up in the grid: taking rows 1 and 2 out of five puts rows 3 and 4 in
        // their slots and empties the last two. The cells are not released; the caller receives
        // them through out, and putRows can adopt them.
        for (int r = first; r + count < m_rows; ++r)
            slot(r, c) = slotAt(r + count, c);
        for (int r = m_rows - count; r < m_rows; ++r)
            slot(r, c) = nullptr;
    }
    m_rows -= count;
    m_yScale.remove(first, count);
    // The distance includes one gap: a row 20 high with a space of 3 occupies 22 up to the next
    // top. Taking the last rows leaves nothing to shift.
    if (first < m_rows)
        shiftRows(-(span + m_space - 1), first, 0);
    rescaleRows();
    sizeByRows(true);
    return true;
}

bool CTTable::putRows(int index, int count, const CellGrid &cells)
{
    if (index < 0 || index > m_rows || count < 1 || m_rows + count > maxRows
        || !fits(&cells, count, m_columns))
        return false;
    // The first new top is the margin in an empty part, one gap below the last row at the end, or
    // the top of the row being pushed down.
    int y;
    if (m_rows == 0)
        y = m_space;
    else if (index == m_rows)
        y = slotAt(m_rows - 1, 0)->top() + rowHeight(m_rows - 1) + m_space - 1;
    else
        y = slotAt(index, 0)->top();
    // Moves from the last row upward, so that no slot is overwritten before its cell has been
    // copied on.
    for (int c = 0; c < m_columns; ++c) {
        for (int r = m_rows - 1; r >= index; --r)
            slot(r + count, c) = slotAt(r, c);
    }
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < m_columns; ++c) {
            CTCell *x = cells[i][c];
            adopt(x);
            // Just the top is set; the cells keep the left edge they came with.
            x->moveCellTo(x->left(), y);
            slot(index + i, c) = x;
        }
        y += m_space + cells[i][0]->realHeight() - 1;
    }
    // Decided before m_rows grows, as afterwards an index at the old end would look like one
    // inside the part.
    const bool follow = index < m_rows;
    m_rows += count;
    m_yScale.insert(index, count, 0.0f);
    // The row count and the slots are already up to date here, so the height can be measured from
    // the new rows in place.
    if (follow)
        shiftRows(rowsHeight(index, index + count, true, true) + m_space - 1, index + count, 0);
    rescaleRows();
    sizeByRows(true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Workers

void CTTable::appendRows(int count, const CellGrid *cells)
{
    const int last = m_rows - 1;
    int y = m_space;
    // Cells start space - 1 after the row above ends: top 40, height 20 and space 3 give 62.
    if (m_rows > 0 && m_columns > 0)
        y = slotAt(last, 0)->top() + rowHeight(last) + m_space - 1;
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < m_columns; ++c) {
            CTCell *x;
            if (cells) {
                x = (*cells)[i][c];
                adopt(x);
                // Given cells keep their sides; the row above agrees with them.
                if (i == 0 && m_rows > 0)
                    joinSide(slotAt(last, c), CTCell::Bottom, x->isJoined(CTCell::Top));
            } else {
                // Copying needs an existing last row; addRows refuses the request when there is
                // none.
                const CTCell *model = slotAt(last, c);
                x = new CTCell(*model);
                // The model may be stretched over a merged area, and the copy stands for one slot.
                x->setCellSize(x->realWidth(), x->realHeight(), false);
                // The new row starts cells of its own, even where the model belongs to an area
                // from above.
                x->setSide(CTCell::Top);
                x->show();
                x->moveCellTo(model->left(), y);
            }
            if (cells)
                x->moveCellTo(x->left(), y);
            slot(m_rows + i, c) = x;
        }
        // The cell in column 0 supplies the height for the whole row.
        y += m_space + slotAt(m_rows + i, 0)->realHeight() - 1;
    }
    m_yScale.insert(m_rows, count, 0.0f);
    m_rows += count;
    // This must follow the raised row count, because refreshMerges ignores an index beyond it.
    // Given cells may be joined to the row above, whose area then has to stretch over them.
    for (int r = m_rows - 1; r >= m_rows - count; --r)
        refreshRowMerges(r, true);
}

void CTTable::appendColumns(int count, const CellGrid *cells)
{
    const int last = m_columns - 1;
    int x = m_space;
    if (m_rows > 0 && m_columns > 0)
        x = slotAt(0, last)->left() + columnWidth(last) + m_space - 1;
    for (int j = 0; j < count; ++j) {
        for (int r = 0; r < m_rows; ++r) {
            CTCell *cell;
            if (cells) {
                cell = (*cells)[r][j];
                adopt(cell);
                // The last old column takes its right side from the given cells, so the two sides
                // of the shared border agree.
                if (j == 0 && m_columns > 0)
                    joinSide(slotAt(r, last), CTCell::Right, cell->isJoined(CTCell::Left));
                // Given back by a redo, the cell kept the top its row had when it was taken
                // out; rows above may have grown or shrunk with their text since.
                cell->moveCellTo(x, m_columns > 0 ? slotAt(r, last)->top() : cell->top());
            } else {
                const CTCell *model = slotAt(r, last);
                cell = new CTCell(*model);
                cell->setCellSize(cell->realWidth(), cell->realHeight(), false);
                // A copied column begins cells of its own instead of widening an area on its left.
                cell->setSide(CTCell::Left);
                cell->show();
                cell->moveCellTo(x, model->top());
            }
            slot(r, m_columns + j) = cell;
        }
        // Without rows there is no cell to measure; just the column count and the scales grow.
        if (m_rows > 0)
            x += m_space + slotAt(0, m_columns + j)->realWidth() - 1;
    }
    m_xScale.insert(m_columns, count, 0.0f);
    m_columns += count;
    // Done once the columns count as part of the table, so areas reaching into them can be
    // stretched.
    for (int c = m_columns - 1; c >= m_columns - count; --c)
        refreshColumnMerges(c, true);
}

void CTTable::insertRowsAt(int index, int count, const CellGrid *cells, bool shiftFollowing)
{
    // Given cells start at the computed row top, copies at the place the old row has now. The
    // shift at the end is measured from the old place and so covers the difference too.
    const int oldTop = slotAt(index, 0)->top();
    const int yStart = cells ? rowTop(index) : oldTop;
    int yEnd = yStart;
    for (int c = 0; c < m_columns; ++c) {
        // Works upward from the last row, so that each slot is read before it is written over.
        for (int r = m_rows - 1; r >= index; --r)
            slot(r + count, c) = slotAt(r, c);
        // The cell that stood at index, now below the gap: it is the model for copies and the
        // lower neighbour of given cells.
        CTCell *p = slotAt(index + count, c);
        int y = yStart;
        for (int j = 0; j < count; ++j) {
            CTCell *x;
            if (cells) {
                x = (*cells)[j][c];
                adopt(x);
                // A cell put back keeps the size it left with; its column may have another
                // width since.
                if (x->realWidth() != p->realWidth())
                    x->setCellSize(p->realWidth(), x->realHeight(), true);
            } else {
                x = new CTCell(*p);
                x->setCellSize(x->realWidth(), x->realHeight(), false);
                x->show();
            }
            x->moveCellTo(p->left(), y);
            // An area that crosses the insertion point stays in one piece, as the copies are open
            // towards the cell below.
            if (!cells && p->isJoined(CTCell::Top))
                x->clearSide(CTCell::Bottom);
            slot(index + j, c) = x;
            y += m_space + x->realHeight() - 1;
        }
        if (cells) {
            // Given cells keep the sides they had in the grid; their neighbours agree with them,
            // so that a cell below them starting an area of its own stays apart.
            if (index > 0)
                joinSide(slotAt(index - 1, c), CTCell::Bottom,
                         slotAt(index, c)->isJoined(CTCell::Top));
            joinSide(p, CTCell::Top, slotAt(index + count - 1, c)->isJoined(CTCell::Bottom));
        } else if (p->isJoined(CTCell::Bottom)) {
            // Opens the top of a cell that is joined downward, so that the new cells above are
            // joined to its area.
            p->clearSide(CTCell::Top);
        }
        yEnd = y;
    }
    m_yScale.insert(index, count, 0.0f);
    m_rows += count;
    // One copied row of height 20 with a space of 3 ends 22 below the old top, so the rows after
    // it move down by 22.
    if (shiftFollowing && yEnd != oldTop)
        shiftRows(yEnd - oldTop, index + count, 0);
    for (int r = index; r < index + count; ++r)
        refreshRowMerges(r, true);
}

// A copy was laid out before it had a place in the grid, so its row kept the height of the row
// it copies, which text of its own may not need: laid out in place, the row follows the copy's
// empty text as it will at its next layout (a reopened file lays every cell out).
void CTTable::followCopiedText(int first, int count)
{
    // Rewrapping may change row heights one after another; the caller follows with a single
    // sizeByRows, which sends the signal once.
    FlagsOff off(this, SizeSignal);
    layOutRowsText(first, count);
}

void CTTable::layOutRowsText(int first, int count)
{
    for (int r = first; r < first + count; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            CTCell *x = slotAt(r, c);
            // Cells joined to the left or above are covered by another cell of their area, whose
            // text sets the height.
            if (!x->isJoined(CTCell::Left) && !x->isJoined(CTCell::Top))
                x->rewrap(0, 0);
        }
    }
}

void CTTable::insertColumnsAt(int index, int count, const CellGrid *cells, bool shiftFollowing)
{
    // Without rows there is no cell to ask, so the left edge is computed.
    const int oldLeft = m_rows > 0 ? slotAt(0, index)->left() : columnLeft(index);
    const int xStart = cells ? columnLeft(index) : oldLeft;
    int xEnd = xStart;
    for (int r = 0; r < m_rows; ++r) {
        // Runs from the right, so no cell is overwritten before it has moved.
        for (int c = m_columns - 1; c >= index; --c)
            slot(r, c + count) = slotAt(r, c);
        // The cell pushed right serves as model for copies and gives the top, and the row height
        // for given cells.
        CTCell *p = slotAt(r, index + count);
        int x = xStart;
        for (int j = 0; j < count; ++j) {
            CTCell *cell;
            if (cells) {
                cell = (*cells)[r][j];
                adopt(cell);
                // Its row may have another height since it left, as an undone split's rows
                // below the least height, which the undo could not give back.
                if (cell->realHeight() != p->realHeight())
                    cell->setCellSize(cell->realWidth(), p->realHeight(), true);
            } else {
                cell = new CTCell(*p);
                cell->setCellSize(cell->realWidth(), cell->realHeight(), false);
                cell->show();
            }
            cell->moveCellTo(x, p->top());
            // Keeps an area whole when the new columns fall inside it.
            if (!cells && p->isJoined(CTCell::Left))
                cell->clearSide(CTCell::Right);
            slot(r, index + j) = cell;
            x += m_space + cell->realWidth() - 1;
        }
        if (cells) {
            // The given cells decide and their neighbours on both sides follow, so that no border
            // is open on one side and closed on the other.
            if (index > 0)
                joinSide(slotAt(r, index - 1), CTCell::Right,
                         slotAt(r, index)->isJoined(CTCell::Left));
            joinSide(p, CTCell::Left, slotAt(r, index + count - 1)->isJoined(CTCell::Right));
        } else if (p->isJoined(CTCell::Right)) {
            // The new cells on the left become joined to the area that begins here.
            p->clearSide(CTCell::Left);
        }
        xEnd = x;
    }
    m_xScale.insert(index, count, 0.0f);
    m_columns += count;
    // Without rows both values are equal and nothing is shifted.
    if (shiftFollowing && xEnd != oldLeft)
        shiftColumns(xEnd - oldLeft, index + count, 0);
    for (int c = index; c < index + count; ++c)
        refreshColumnMerges(c, true);
}

void CTTable::removeRowsAt(int first, int count, bool shiftFollowing)
{
    // Measured first, since the cells that supply the heights are about to go.
    const int h = rowsHeight(first, first + count, true, true);
    const int end = first + count;
    for (int c = 0; c < m_columns; ++c) {
        for (int r = first; r < end; ++r) {
            CTCell *x = slotAt(r, c);
            // A boundary on a removed cell passes to the neighbour that closes the gap. Deleting
            // the middle row of a three-row area passes on none and leaves an area of two;
            // deleting its first row closes the top of the second, which becomes the new anchor.
            if (!x->isJoined(CTCell::Top) && end < m_rows)
                slotAt(end, c)->setSide(CTCell::Top);
            if (!x->isJoined(CTCell::Bottom) && first > 0)
                slotAt(first - 1, c)->setSide(CTCell::Bottom);
            // Let go after its sides have been read, and before its slot is reused.
            release(x);
        }
        for (int r = first; r + count < m_rows; ++r)
            slot(r, c) = slotAt(r + count, c);
        // The freed slots at the end must not keep pointers that were moved up or released.
        for (int r = m_rows - count; r < m_rows; ++r)
            slot(r, c) = nullptr;
    }
    m_rows -= count;
    m_yScale.remove(first, count);
    if (shiftFollowing && first < m_rows)
        shiftRows(-(h + m_space - 1), first, 0);
    // The rows on either side of the gap may have lost part of an area or its shown cell; merging
    // again shows and stretches the right one. At the table's edges one index lies outside and is
    // ignored.
    refreshRowMerges(first - 1, true);
    refreshRowMerges(first, true);
}

void CTTable::removeColumnsAt(int first, int count, bool shiftFollowing)
{
    // Needed for the shift after the columns have left the grid.
    const int w = columnsWidth(first, first + count, true, true);
    const int end = first + count;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = first; c < end; ++c) {
            CTCell *x = slotAt(r, c);
            // As in removeRowsAt, a boundary moves to the neighbour, while an area that runs
            // through the removed columns stays joined.
            if (!x->isJoined(CTCell::Left) && end < m_columns)
                slotAt(r, end)->setSide(CTCell::Left);
            if (!x->isJoined(CTCell::Right) && first > 0)
                slotAt(r, first - 1)->setSide(CTCell::Right);
            release(x);
        }
        for (int c = first; c + count < m_columns; ++c)
            slot(r, c) = slotAt(r, c + count);
        for (int c = m_columns - count; c < m_columns; ++c)
            slot(r, c) = nullptr;
    }
    m_columns -= count;
    m_xScale.remove(first, count);
    // Besides the width, one gap disappears, hence space - 1 more.
    if (shiftFollowing && first < m_columns)
        shiftColumns(-(w + m_space - 1), first, 0);
    // Repairs the areas that touched the removed columns, from both sides.
    refreshColumnMerges(first - 1, true);
    refreshColumnMerges(first, true);
}

void CTTable::refreshRowMerges(int row, bool remerge) { refreshMerges(row, true, remerge); }

void CTTable::refreshColumnMerges(int column, bool remerge)
{
    refreshMerges(column, false, remerge);
}

void CTTable::refreshMerges(int index, bool alongRow, bool remerge)
{
    // Callers may pass -1 or an index just past the end, so they need no tests at the edges of the
    // table.
    if (index < 0 || index >= (alongRow ? m_rows : m_columns))
        return;
    // Repairing areas is part of a larger operation, which does its own recording, selecting and
    // painting.
    FlagsOff off(this, Repaint | Reselect | RecordUndo | NewUndoFrame);
    const int count = alongRow ? m_columns : m_rows;
    int i = 0;
    while (i < count) {
        const CTCellRange m = alongRow ? mergedArea(index, i) : mergedArea(i, index);
        // Remembered for a later repaintDirty, as painting is off here.
        collect(m);
        // A full merge also sets sides and visibility; without it, an area of more than one cell
        // just has its anchor resized.
        if (remerge)
            mergeCells(m);
        else if (m.rowCount() * m.columnCount() > 1)
            stretchAnchor(m);
        // Jumps past the area just handled: one covering columns 1 to 3 continues at 4. Taking at
        // least i + 1 guarantees that the loop ends.
        i = std::max(alongRow ? m.rightColumn() : m.bottomRow(), i + 1);
    }
}

void CTTable::stretchAnchor(const CTCellRange &area)
{
    // The anchor covers the rows and columns of its area with the gaps between them. Its real size
    // must survive this, because unmergeCells returns the cell to it.
    slotAt(area.topRow(), area.leftColumn())
            ->setCellSize(columnsWidth(area.leftColumn(), area.rightColumn(), true, true),
                          rowsHeight(area.topRow(), area.bottomRow(), true, true), false);
}

void CTTable::joinInnerRowSides(const CTCellRange &range) { setInnerSides(range, true, true); }

void CTTable::joinInnerColumnSides(const CTCellRange &range) { setInnerSides(range, false, true); }

void CTTable::separateInnerRowSides(const CTCellRange &range) { setInnerSides(range, true, false); }

void CTTable::separateInnerColumnSides(const CTCellRange &range)
{
    setInnerSides(range, false, false);
}

void CTTable::setInnerSides(const CTCellRange &range, bool betweenRows, bool joined)
{
    auto apply = [joined](CTCell *cell, int side) {
        if (joined)
            cell->clearSide(side);
        else
            cell->setSide(side);
    };
    for (int r = range.topRow(); r < range.bottomRow(); ++r) {
        for (int c = range.leftColumn(); c < range.rightColumn(); ++c) {
            // Both cells at a shared border are changed together, so their sides agree. The last
            // row has no partner in the range, which leaves the outer border alone; in a range of
            // one row this pass does nothing.
            if (betweenRows && r + 1 < range.bottomRow()) {
                apply(slotAt(r, c), CTCell::Bottom);
                apply(slotAt(r + 1, c), CTCell::Top);
            } else if (!betweenRows && c + 1 < range.rightColumn()) {
                // The same pairing for columns: in a range over columns 2 to 4, the borders 2|3
                // and 3|4 change, and the right side of column 4 is left as it was.
                apply(slotAt(r, c), CTCell::Right);
                apply(slotAt(r, c + 1), CTCell::Left);
            }
        }
    }
}
