#include "document/undo/undostack.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "tables/tablemanagerundosubframe.h"

#include <algorithm>

// Every operation over all parts keeps their columns alike. The part's own record joins the frame
// the manager's record opened: its bit 0x020 is off for the call.

namespace {

constexpr unsigned ownFrameBit = CTTable::NewUndoFrame;

} // namespace

const char *CTTableManager::undoName(int kind)
{
    static const char *const names[] = {
            "",
            "Insert Table",
            "Delete Table",
            "Add Rows",
            "Add Columns",
            "Insert Rows",
            "Insert Columns",
            "Delete Rows",
            "Delete Columns",
            "Merge Cells",
            "UnMerge Cells",
            "Split Cells",
            "Cells Properties",
            "Table Properties",
            "Resize Rows",
            "Resize Columns",
            "Resize Rows",
            "Resize Columns",
    };
    return kind >= 1 && kind < int(std::size(names)) ? names[kind] : "";
}

void CTTableManager::recordUndo(int kind)
{
    if (!CTUndoStack::current())
        return;
    using Action = CTTableManagerUndoSubFrame::Action;
    Action undo = CTTableManagerUndoSubFrame::Nothing;
    Action redo = CTTableManagerUndoSubFrame::Nothing;
    if (kind == 1) {
        undo = CTTableManagerUndoSubFrame::Delete;
        redo = CTTableManagerUndoSubFrame::Restore;
    } else if (kind == 2) {
        undo = CTTableManagerUndoSubFrame::Restore;
        redo = CTTableManagerUndoSubFrame::Delete;
    } else if (holdsFlow(kind)) {
        // Undone last and redone first: it holds the flow on the way forward and lets it go on
        // the way back, where the operation's closing record held it.
        undo = CTTableManagerUndoSubFrame::ReleaseFlow;
        redo = CTTableManagerUndoSubFrame::HoldFlow;
    }
    // Its frame owns it.
    new CTTableManagerUndoSubFrame(testFlags(NewUndoFrame), undoName(kind), this, undo, redo);
}

void CTTableManager::holdFlow()
{
    if (m_flowHeld)
        return;
    m_flowHeld = true;
    m_relayoutBeforeHold = testFlags(RelayoutOnResize);
    setFlags(RelayoutOnResize, false);
}

void CTTableManager::releaseFlow()
{
    if (!m_flowHeld)
        return;
    m_flowHeld = false;
    setFlags(RelayoutOnResize, m_relayoutBeforeHold);
    if (m_relayoutBeforeHold && m_layoutDirty)
        relayout();
}

QList<PartMeasures> CTTableManager::partMeasures() const
{
    QList<PartMeasures> measures;
    for (const CTTable *p : m_parts)
        measures << p->measures();
    return measures;
}

void CTTableManager::restorePartMeasures(const QList<PartMeasures> &measures)
{
    // The flow may have made parts or dropped some since: a part gives what it holds past its
    // measures to the next, made anew when there is none, and takes what it lacks from the
    // parts after it in turn. Parts past the measured ones are left empty, for the flow to drop.
    const int measured = int(measures.size());
    if (measured == 0 || m_parts.isEmpty())
        return;
    for (int i = 0; i < measured && part(i); ++i) {
        CTTable *p = part(i);
        const int want = int(measures.at(i).yScale.size());
        if (p->rows() > want && i + 1 < measured)
            moveRows(p, want, p->rows() - want, part(i + 1), 0);
        for (int k = i + 1; p->rows() < want && k < partCount(); ++k) {
            CTTable *next = part(k);
            const int take = std::min(want - p->rows(), next->rows());
            if (take > 0)
                moveRows(next, 0, take, p, p->rows());
        }
    }
    for (int i = 0; i < measured && part(i); ++i)
        part(i)->restoreMeasures(measures.at(i));
}

CTTable *CTTableManager::partOfRow(int tableRow, int *row) const
{
    for (CTTable *p : m_parts) {
        if (tableRow < p->rows()) {
            if (row)
                *row = tableRow;
            return tableRow >= 0 ? p : nullptr;
        }
        tableRow -= p->rows();
    }
    return nullptr;
}

int CTTableManager::rowsBefore(const CTTable *part) const
{
    int rows = 0;
    for (const CTTable *p : m_parts) {
        if (p == part)
            break;
        rows += p->rows();
    }
    return rows;
}

void CTTableManager::takeBackRows(CTTable *part, int end)
{
    const int at = partIndex(part);
    if (at < 0)
        return;
    // The parts emptied on the way must outlive the moves: no layout runs until they are done.
    const bool relayout = testFlags(RelayoutOnResize);
    setFlags(RelayoutOnResize, false);
    for (int k = at + 1; part->rows() < end && k < partCount(); ++k) {
        CTTable *next = m_parts[k];
        const int take = std::min(end - part->rows(), next->rows());
        if (take > 0 && !moveRows(next, 0, take, part, part->rows()))
            break;
    }
    setFlags(RelayoutOnResize, relayout);
}

bool CTTableManager::holdsFlow(int kind)
{
    return kind == 4 || kind == 6 || kind == 8 || kind == 11 || kind == 13 || kind == 15
            || kind == 17;
}

void CTTableManager::recordFlowRelease(int kind)
{
    if (testFlags(RecordUndo) && CTUndoStack::current()) {
        new CTTableManagerUndoSubFrame(false, undoName(kind), this,
                                       CTTableManagerUndoSubFrame::HoldFlow,
                                       CTTableManagerUndoSubFrame::ReleaseFlow);
    }
}

template<typename Op>
bool CTTableManager::forEachPart(int kind, CTTable *given, Op op)
{
    // The table flows once every part has its new columns: rows a part outgrows cannot move on
    // into a part whose columns are not yet changed, and would stay where they no longer fit.
    const bool heldBefore = m_flowHeld;
    holdFlow();
    bool ok = true;
    for (CTTable *p : QList<CTTable *>(m_parts)) {
        const unsigned bits = p == given ? ownFrameBit : ownFrameBit | CTTable::Reselect;
        CTTable::FlagsOff off(p, bits);
        if (!op(p)) {
            ok = false;
            break;
        }
    }
    recordFlowRelease(kind);
    if (!heldBefore)
        releaseFlow();
    return ok;
}

bool CTTableManager::addRows(CTTable *, int count)
{
    // A count the last part cannot take adds nothing, and an action that changes nothing
    // records no undo step.
    if (m_parts.isEmpty() || count < 1 || m_parts.last()->rows() + count > CTTable::maxRows)
        return false;
    // Each copy lays its text out as it is placed, which resizes its row: the flow that starts
    // must not move rows on before the part holds every copy.
    CTTableFlowHold hold(this);
    if (testFlags(RecordUndo))
        recordUndo(3);
    CTTable *last = m_parts.last();
    activateBlock(last);
    CTTable::FlagsOff off(last, ownFrameBit);
    return last->addRows(count);
}

bool CTTableManager::addColumns(CTTable *part, int count)
{
    if (m_parts.isEmpty() || count < 1 || columnCount() + count > CTTable::maxColumns)
        return false;
    if (testFlags(RecordUndo))
        recordUndo(4);
    activateBlock(part);
    return forEachPart(4, part, [count](CTTable *p) { return p->addColumns(count); });
}

bool CTTableManager::insertRows(CTTable *part, int first, int count)
{
    if (!part)
        return false;
    CTTableFlowHold hold(this); // as for added rows
    if (testFlags(RecordUndo))
        recordUndo(5);
    activateBlock(part);
    CTTable::FlagsOff off(part, ownFrameBit);
    return part->insertRows(first, count);
}

bool CTTableManager::insertColumns(CTTable *part, int first, int count)
{
    if (m_parts.isEmpty())
        return false;
    if (testFlags(RecordUndo))
        recordUndo(6);
    activateBlock(part);
    return forEachPart(6, part,
                       [first, count](CTTable *p) { return p->insertColumns(first, count); });
}

bool CTTableManager::deleteRows(CTTable *part, int first, int count)
{
    if (!part)
        return false;
    if (first == 0 && count == part->rows()) {
        deleteTable();
        return true;
    }
    if (testFlags(RecordUndo))
        recordUndo(7);
    {
        CTTable::FlagsOff off(part, ownFrameBit);
        if (!part->deleteRows(first, count))
            return false;
    }
    CTCellRange range(0, 0, 0, part->columns());
    normalizeRange(part, range);
    return true;
}

bool CTTableManager::deleteColumns(CTTable *part, int first, int count)
{
    if (!part || m_parts.isEmpty())
        return false;
    if (first == 0 && count == m_parts.first()->columns()) {
        deleteTable();
        return true;
    }
    if (testFlags(RecordUndo))
        recordUndo(8);
    if (!forEachPart(8, part,
                     [first, count](CTTable *p) { return p->deleteColumns(first, count); }))
        return false;
    CTCellRange range(0, 0, part->rows(), 0);
    normalizeRange(part, range);
    return true;
}

bool CTTableManager::mergeCells(CTTable *part, CTCellRange range)
{
    if (!part)
        return false;
    // A range that takes part of a merged area would join its cells into a shape that is no
    // rectangle: drawn apart from what a file keeps, which reads back as another table. The
    // item is off for such a selection; the command keeps to it.
    if (!part->expandToMergedAreas(range).sameArea(range))
        return false;
    if (testFlags(RecordUndo))
        recordUndo(9);
    {
        CTTable::FlagsOff off(part, ownFrameBit);
        if (!part->mergeCells(range))
            return false;
    }
    normalizeRange(part, range);
    selectOnly(part, range);
    m_layoutDirty = true;
    return true;
}

bool CTTableManager::unmergeCells(CTTable *part, const CTCellRange &range,
                                  const QList<CTCellRange> &areas)
{
    if (!part)
        return false;
    if (testFlags(RecordUndo))
        recordUndo(10);
    CTTable::FlagsOff off(part, ownFrameBit);
    return part->unmergeCells(range, areas);
}

bool CTTableManager::splitCells(CTTable *part, CTCellRange range, int rows, int columns)
{
    if (!part)
        return false;
    const auto divides = [](int a, int b) { return a > 0 && b > 0 && (a % b == 0 || b % a == 0); };
    if (!divides(range.rowCount(), rows) || !divides(range.columnCount(), columns))
        return false;
    // Columns split in one part are split in the others too, or the parts' columns no longer
    // match and rows can no longer flow between them. The table flows once all are changed.
    const bool heldBefore = m_flowHeld;
    holdFlow();
    if (testFlags(RecordUndo))
        recordUndo(11);
    bool ok = false;
    {
        CTTable::FlagsOff off(part, ownFrameBit);
        ok = part->splitCells(range, rows, columns);
    }
    if (ok && columns > range.columnCount()) {
        for (CTTable *p : QList<CTTable *>(m_parts)) {
            if (p == part)
                continue;
            CTTable::FlagsOff off(p, ownFrameBit | CTTable::Reselect);
            p->splitColumnsAlong(range.leftColumn(), range.rightColumn(), columns);
        }
    }
    recordFlowRelease(11);
    if (!heldBefore)
        releaseFlow();
    if (!ok)
        return false;
    normalizeRange(part, range);
    return true;
}

bool CTTableManager::setCellsProperties(CTTable *part, const QList<int> *widths,
                                        const QList<int> *heights, const QList<int> *behaviours,
                                        const CTCellRange &range)
{
    if (!part)
        return false;
    CTTableFlowHold hold(this);
    if (testFlags(RecordUndo))
        recordUndo(12);
    // The column record below joins this frame too.
    const bool ownFrame = testFlags(NewUndoFrame);
    setFlags(NewUndoFrame, false);
    bool ok = true;
    {
        CTTable::FlagsOff off(part, ownFrameBit);
        if (heights) {
            QList<int> values = *heights;
            ok &= part->resizeRows(values, range.topRow(), range.rowCount(), false);
        }
        if (behaviours) {
            ok &= part->setRowsHeightBehaviourRecorded(*behaviours, range.topRow(),
                                                       range.rowCount());
        }
        if (widths)
            ok &= resizeColumns(part, *widths, range.leftColumn(), range.columnCount());
    }
    setFlags(NewUndoFrame, ownFrame);
    return ok;
}

bool CTTableManager::setTableProperties(CTTable *part, int width, int height, int space,
                                        const CTCellRange &range)
{
    if (!part)
        return false;
    if (testFlags(RecordUndo))
        recordUndo(13);
    // The table flows once every part has its new sizes: flowing after the first would move
    // its rows into parts not yet changed, which would then measure and fit them anew. Undo and
    // redo replay the parts' records one by one, so they hold the flow the same way.
    holdFlow();
    bool ok = true;
    for (CTTable *p : QList<CTTable *>(m_parts)) {
        CTTable::FlagsOff off(p, ownFrameBit);
        ok &= p->setProperties(width, height, space, range);
    }
    recordFlowRelease(13);
    releaseFlow();
    return ok;
}

bool CTTableManager::resizeRows(CTTable *part, const QList<int> &heights, int first, int count,
                                bool setBehaviour)
{
    if (!part)
        return false;
    CTTableFlowHold hold(this);
    if (testFlags(RecordUndo))
        recordUndo(14);
    CTTable::FlagsOff off(part, ownFrameBit);
    QList<int> values = heights; // the part raises what is too small
    return part->resizeRows(values, first, count, setBehaviour);
}

bool CTTableManager::resizeColumns(CTTable *part, const QList<int> &widths, int first, int count)
{
    if (m_parts.isEmpty())
        return false;
    if (testFlags(RecordUndo))
        recordUndo(15);
    return forEachPart(15, part, [&](CTTable *p) {
        QList<int> values = widths;
        return p->resizeColumns(values, first, count);
    });
}

bool CTTableManager::moveRowBorder(CTTable *part, int delta, int row, bool setBehaviour)
{
    if (!part)
        return false;
    CTTableFlowHold hold(this);
    if (testFlags(RecordUndo))
        recordUndo(16);
    CTTable::FlagsOff off(part, ownFrameBit);
    return part->moveRowBorder(delta, row, setBehaviour);
}

bool CTTableManager::moveColumnBorder(CTTable *part, int delta, int column)
{
    if (m_parts.isEmpty())
        return false;
    if (testFlags(RecordUndo))
        recordUndo(17);
    return forEachPart(17, part,
                       [delta, column](CTTable *p) { return p->moveColumnBorder(delta, column); });
}

void CTTableManager::setAutoFit(bool on)
{
    int width = 0;
    if (on) {
        CTTextBlock *frame = firstFrame();
        if (!frame && !m_parts.isEmpty())
            frame = m_parts.first()->hostBlock();
        if (frame) {
            const QRect box = frame->boundingRect();
            width = box.right() - box.left() + 1 - 2 * m_rowLayout.xOffset;
        }
    }
    for (CTTable *p : std::as_const(m_parts))
        p->setAutoFit(width);
}

// ---------------------------------------------------------------------------------------------
// Rows and columns left without a border of their own

void CTTableManager::normalizeRange(CTTable *part, CTCellRange &range)
{
    if (!part)
        return;
    for (int i = range.topRow(); i < range.bottomRow();) {
        if (removeJoinedRow(part, i))
            range.setBottomRow(range.bottomRow() - 1);
        else
            ++i;
    }
    for (int i = range.leftColumn(); i < range.rightColumn();) {
        if (removeJoinedColumn(part, i))
            range.setRightColumn(range.rightColumn() - 1);
        else
            ++i;
    }
}

void CTTableManager::selectOnly(CTTable *part, const CTCellRange &range)
{
    if (!part->testAutoUpdateFlag(CTTable::Reselect) || part->selection().sameArea(range))
        return;
    CTCellRange old = part->selection();
    part->clipRange(old);
    part->setSelected(old, false);
    part->selection().setArea(range.topRow(), range.leftColumn(), range.bottomRow(),
                              range.rightColumn());
    part->setSelected(range, true);
}

bool CTTableManager::removeJoinedRow(CTTable *part, int row)
{
    if (row < 0 || row >= part->rows() - 1)
        return false;
    for (int c = 0; c < part->columns(); ++c) {
        const CTCell *cell = part->cell(row, c);
        if (!cell || !cell->isJoined(CTCell::Bottom))
            return false;
    }
    CTTable::FlagsOff off(part, CTTable::Repaint | ownFrameBit);
    return part->joinRows(row, 1);
}

bool CTTableManager::removeJoinedColumn(CTTable *part, int column)
{
    const QList<CTTable *> parts = m_parts.contains(part) ? m_parts : QList<CTTable *> {part};
    for (const CTTable *p : parts) {
        if (column < 0 || column >= p->columns() - 1)
            return false;
        for (int r = 0; r < p->rows(); ++r) {
            const CTCell *cell = p->cell(r, column);
            if (!cell || !cell->isJoined(CTCell::Right))
                return false;
        }
    }
    bool ok = true;
    for (CTTable *p : parts) {
        CTTable::FlagsOff off(p, CTTable::Repaint | ownFrameBit);
        ok &= p->joinColumns(column, 1);
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Dragged borders

void CTTableManager::slotInternalResize(CTTable *part, SelectionMode mode, int row, int column,
                                        const QPoint &delta)
{
    if (!part)
        return;
    switch (mode) {
    case ResizeRow: {
        const int height = std::max(part->rowsHeight(row, row + 1, true, true) + delta.y(),
                                    int(CTCell::minHeight));
        resizeRows(part, {height}, row, 1, true);
        break;
    }
    case ResizeColumn: {
        const int width = std::max(part->columnsWidth(column, column + 1, true, true) + delta.x(),
                                   int(CTCell::minWidth));
        resizeColumns(part, {width}, column, 1);
        break;
    }
    case MoveRowBorder:
        moveRowBorder(part, delta.y(), row, true);
        break;
    case MoveColumnBorder:
        moveColumnBorder(part, delta.x(), column);
        break;
    default:
        break;
    }
}
