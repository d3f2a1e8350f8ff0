/*
 * Holds one table operation as a pair of stored calls, one that reverses it and one that repeats
 * it, and plays them back on the table. recordChange builds the pair from the operation's
 * arguments and the table's state at that moment, so the order matters: rows, sizes or merged
 * areas about to vanish are read before the change, added cells after it. Undo and redo work on a
 * copy of the stored call, find the part that now holds the rows, shift the row numbers to it,
 * replay, and then restore measures. The record also owns cells kept for it and a table part left
 * outside the document.
 */
#include "tables/tableundosubframe.h"

#include "document/undo/undostack.h"
#include "tables/tablemanager.h"

#include <optional>

CTTableUndoSubFrame::CTTableUndoSubFrame(bool newFrame, const char *name)
    : CTUndoSubFrame(newFrame, name)
{ }

CTTableUndoSubFrame::~CTTableUndoSubFrame()
{
    // The list is emptied before the loop, so a forgetCell call arriving while a cell is deleted
    // finds nothing to erase and cannot disturb the iteration.
    for (CTCell *cell : std::exchange(m_keptCells, {})) {
        // The cell's link to this record is cut first, as the record is already being destroyed.
        cell->setKeeper(nullptr);
        delete cell;
    }
    // A part this record took out of the document goes with it; one in the document stays.
    CTTable *table = m_undoTable ? m_undoTable.data() : m_redoTable.data();
    // Either direction counts: a deleted table has DeleteTable as its redo, an inserted one as its
    // undo, and both can leave the part detached when the record dies.
    const bool deletes = m_undo.kind == TableOp::DeleteTable || m_redo.kind == TableOp::DeleteTable;
    if (deletes && table) {
        // A part can still name a parent block after it was taken out, so the test is whether the
        // block lists it among its children.
        CTTextBlock *host = table->parentBlock();
        if (!host || host->childIndex(table) < 0)
            delete table;
    }
}

// Gives the label for a kind. Dragging a border shares its label with resizing, and kinds without
// a case here, such as HeightBehaviours or the unjoin kinds, get an empty string.
const char *CTTableUndoSubFrame::undoName(int kind)
{
    switch (kind) {
    case TableOp::None:
        return "None";
    case TableOp::InsertTable:
        return "Insert Table";
    case TableOp::InsertRows:
        return "Insert Rows";
    case TableOp::InsertColumns:
        return "Insert Columns";
    case TableOp::AddRows:
        return "Add Rows";
    case TableOp::AddColumns:
        return "Add Columns";
    case TableOp::DeleteTable:
        return "Delete Table";
    case TableOp::DeleteRows:
        return "Delete Rows";
    case TableOp::DeleteColumns:
        return "Delete Columns";
    case TableOp::ResizeRows:
    case TableOp::MoveRowBorder:
        return "Resize Rows";
    case TableOp::ResizeColumns:
    case TableOp::MoveColumnBorder:
        return "Resize Columns";
    case TableOp::SetCells:
        return "Set Cells";
    case TableOp::SetWidth:
        return "Set Width";
    case TableOp::SetHeight:
        return "Set Height";
    case TableOp::SetSpace:
        return "Set Space";
    case TableOp::SetProperties:
        return "Set Properties";
    case TableOp::MergeCells:
        return "Merge Cells";
    case TableOp::UnmergeCells:
        return "UnMerge Cells";
    case TableOp::SplitCells:
        return "Split Cells";
    case TableOp::Borders:
        return "Borders";
    case TableOp::Shading:
        return "Shading";
    case TableOp::AutoFit:
        return "AutoFit";
    case TableOp::JoinRows:
        return "Join Rows";
    case TableOp::JoinColumns:
        return "Join Columns";
    default:
        return "";
    }
}

// Builds the record for one operation, or returns null when there is no current undo stack. A kind
// without a case still yields a record, with both calls left as default constructed. The arguments
// must hold the alternative that the kind's case reads, since std::get throws on a mismatch.
CTTableUndoSubFrame *CTTableUndoSubFrame::recordChange(CTTable *t, int kind,
                                                       const TableArguments &arguments)
{
    if (!CTUndoStack::current())
        return nullptr;
    TableCall undo;
    TableCall redo;
    const auto &a = arguments.value;
    switch (kind) {
    case TableOp::InsertTable:
        undo.kind = TableOp::DeleteTable;
        redo.kind = TableOp::InsertTable;
        break;
    case TableOp::DeleteTable:
        undo.kind = TableOp::InsertTable;
        redo.kind = TableOp::DeleteTable;
        break;
    // Must run once the new rows or columns are in place: the cells for the redo are read from the
    // very indices that were inserted.
    case TableOp::InsertRows:
    case TableOp::InsertColumns: {
        const IndexArgs &x = std::get<IndexArgs>(a);
        const bool rows = kind == TableOp::InsertRows;
        undo = {rows ? TableOp::DeleteRows : TableOp::DeleteColumns,
                {IndexArgs {x.index, x.count, {}}}};
        redo = {kind,
                {IndexArgs {x.index, x.count,
                            rows ? t->copyRowCells(x.index, x.count)
                                 : t->copyColumnCells(x.index, x.count)}}};
        break;
    }
    // Also recorded after the change, as the added rows are found by counting back from the end.
    // With 5 rows after adding 2, the undo deletes 2 rows from index 3.
    case TableOp::AddRows: {
        const int count = std::get<CountArgs>(a).count;
        undo = {TableOp::DeleteRows, {IndexArgs {t->rows() - count, count, {}}}};
        redo = {kind, {CountArgs {count, t->copyRowCells(t->rows() - count, count)}}};
        break;
    }
    case TableOp::AddColumns: {
        const int count = std::get<CountArgs>(a).count;
        undo = {TableOp::DeleteColumns, {IndexArgs {t->columns() - count, count, {}}}};
        redo = {kind, {CountArgs {count, t->copyColumnCells(t->columns() - count, count)}}};
        break;
    }
    // Must run while the rows or columns still exist, because their cells are copied here for the
    // undo to insert again.
    case TableOp::DeleteRows:
    case TableOp::DeleteColumns: {
        const IndexArgs &x = std::get<IndexArgs>(a);
        const bool rows = kind == TableOp::DeleteRows;
        undo = {rows ? TableOp::InsertRows : TableOp::InsertColumns,
                {IndexArgs {x.index, x.count,
                            rows ? t->copyRowCells(x.index, x.count)
                                 : t->copyColumnCells(x.index, x.count)}}};
        redo = {kind, {IndexArgs {x.index, x.count, {}}}};
        break;
    }
    case TableOp::ResizeRows:
    case TableOp::ResizeColumns: {
        const SizesArgs &x = std::get<SizesArgs>(a);
        // Read before the resize: these are the sizes the undo returns to. With first 2 and count
        // 3 they are those of indices 2, 3 and 4.
        QList<int> current;
        for (int i = x.first; i < x.first + x.count; ++i)
            current << (kind == TableOp::ResizeRows ? t->rowHeight(i) : t->columnWidth(i));
        // When the resize also changes the cells' height behaviours, the undo carries the old ones
        // and passes false for setBehaviour, so that perform puts them back instead of having the
        // resize set new ones.
        if (kind == TableOp::ResizeRows && x.setBehaviour)
            undo = {kind,
                    {SizesArgs {current, x.first, x.count, false,
                                t->cellsHeightBehaviour(x.first, x.count)}}};
        else
            undo = {kind, {SizesArgs {current, x.first, x.count, x.setBehaviour, {}}}};
        redo = {kind, {x}};
        break;
    }
    // Here the sizes field carries the behaviours themselves, and perform hands that field to
    // setCellsHeightBehaviour. The separate behaviours field stays empty.
    case TableOp::HeightBehaviours: {
        const SizesArgs &x = std::get<SizesArgs>(a);
        undo = {kind,
                {SizesArgs {
                        t->cellsHeightBehaviour(x.first, x.count), x.first, x.count, false, {}}}};
        redo = {kind, {x}};
        break;
    }
    // A border move is reversed by the opposite distance: a delta of 40 is undone with -40. The
    // border touches the row at the index and the one after it, hence behaviours for 2 rows.
    case TableOp::MoveRowBorder:
    case TableOp::MoveColumnBorder: {
        const BorderArgs &x = std::get<BorderArgs>(a);
        if (kind == TableOp::MoveRowBorder && x.setBehaviour)
            undo = {kind,
                    {BorderArgs {-x.delta, x.index, false, t->cellsHeightBehaviour(x.index, 2)}}};
        else
            undo = {kind, {BorderArgs {-x.delta, x.index, x.setBehaviour, {}}}};
        redo = {kind, {x}};
        break;
    }
    case TableOp::SetWidth: {
        const FitArgs &x = std::get<FitArgs>(a);
        undo = {kind, {FitArgs {t->columnsWidth(x.first, x.end, true, true), x.first, x.end}}};
        redo = {kind, {x}};
        break;
    }
    case TableOp::SetHeight: {
        // Fitting back to the old height shares it by the fitted rows' scales, rounded anew, and
        // makes every row exact: the undo gives back each row's height and its cells' behaviours.
        const FitArgs &x = std::get<FitArgs>(a);
        // The end is exclusive: first 1 and end 4 cover rows 1, 2 and 3, so count is 3.
        const int count = x.end - x.first;
        QList<int> heights;
        for (int r = x.first; r < x.end; ++r)
            heights << t->rowHeight(r);
        undo = {TableOp::ResizeRows,
                {SizesArgs {heights, x.first, count, false,
                            t->cellsHeightBehaviour(x.first, count)}}};
        redo = {kind, {x}};
        break;
    }
    case TableOp::SetSpace:
        undo = {kind, {SpaceArgs {t->space()}}};
        redo = {kind, {std::get<SpaceArgs>(a)}};
        break;
    case TableOp::MergeCells:
    case TableOp::UnmergeCells: {
        const CTCellRange range = std::get<RangeArgs>(a).range;
        // The areas already merged within the range, read before the change. Undoing a merge needs
        // them to bring back smaller merged areas that it swallowed, and undoing an unmerge needs
        // them to merge the same areas again.
        QList<CTCellRange> areas;
        t->collectMergedAreas(range, &areas);
        undo = {kind == TableOp::MergeCells ? TableOp::UnmergeCells : TableOp::RemergeCells,
                {RangeArgs {range, areas}}};
        redo = {kind, {RangeArgs {range, {}}}};
        break;
    }
    // Joining folds the count rows after the index into the row at the index. With index 2 and
    // count 3, the cells of rows 3, 4 and 5 are copied, and row 2 gives its own size, which the
    // join may change. The zeros passed for the redo, and for a column's behaviour, are not read
    // by perform.
    case TableOp::JoinRows:
    case TableOp::JoinColumns: {
        const JoinArgs &x = std::get<JoinArgs>(a);
        if (kind == TableOp::JoinRows)
            undo = {TableOp::UnjoinRows,
                    {JoinArgs {x.index, x.count, t->rowHeight(x.index),
                               t->rowHeightBehaviour(x.index),
                               t->copyRowCells(x.index + 1, x.count)}}};
        else
            undo = {TableOp::UnjoinColumns,
                    {JoinArgs {x.index, x.count, t->columnWidth(x.index), 0,
                               t->copyColumnCells(x.index + 1, x.count)}}};
        redo = {kind, {JoinArgs {x.index, x.count, 0, 0, {}}}};
        break;
    }
    default:
        break;
    }
    auto *record
            = new CTTableUndoSubFrame(t->testAutoUpdateFlag(CTTable::NewUndoFrame), undoName(kind));
    record->setUndoCall(t, std::move(undo));
    record->setRedoCall(t, std::move(redo));
    // The flags in force now are kept, since a replay happens later, when the table's own may
    // differ.
    record->m_fitHeld = t->m_fitHeld;
    record->m_rangeChecked = t->testAutoUpdateFlag(CTTable::RangeCheck);
    // The structure changes rescale the part, and one fitted to the window fits its columns
    // again: the undo gives back the measures it had. Those recorded after their change get
    // them from the operation, which also tells each what it left for the redo. Sizes set
    // and given back rescale the part from rounded sizes, not to the shares it had: the undo
    // gives those back too.
    if (kind == TableOp::DeleteRows || kind == TableOp::DeleteColumns || kind == TableOp::JoinRows
        || kind == TableOp::JoinColumns || kind == TableOp::SetCells || kind == TableOp::ResizeRows
        || kind == TableOp::ResizeColumns || kind == TableOp::MoveRowBorder
        || kind == TableOp::MoveColumnBorder || kind == TableOp::HeightBehaviours)
        record->setUndoMeasures(t->measures());
    return record;
}

// Stores the call with the part's position at this moment: its index among the manager's parts and
// the number of rows before it. Both are -1 when the table has no manager or is not one of its
// parts, which switches off the lookup by rows. The manager field is shared with setRedoCall, so
// the later of the two calls decides it.
void CTTableUndoSubFrame::setUndoCall(CTTable *table, TableCall call)
{
    m_undoTable = table;
    m_undo = std::move(call);
    m_manager = table ? table->manager() : nullptr;
    m_undoPart = m_manager ? m_manager->partIndex(table) : -1;
    m_undoRowBase = m_undoPart >= 0 ? m_manager->rowsBefore(table) : -1;
}

// The redo keeps its own part index and row base, because the two calls may be set at different
// times and even on different parts.
void CTTableUndoSubFrame::setRedoCall(CTTable *table, TableCall call)
{
    m_redoTable = table;
    m_redo = std::move(call);
    m_manager = table ? table->manager() : nullptr;
    m_redoPart = m_manager ? m_manager->partIndex(table) : -1;
    m_redoRowBase = m_redoPart >= 0 ? m_manager->rowsBefore(table) : -1;
}

// Finds the part a stored call should act on now. It tries the recorded part if it still begins at
// the recorded row, then the part that begins there today, then the recorded part wherever it is,
// and last, if that one is gone, the part at the recorded index. The result can be null.
CTTable *CTTableUndoSubFrame::partFor(const QPointer<CTTable> &table, int index, int rowBase,
                                      const TableCall &call) const
{
    // Inserting or deleting the table concerns that very part, never another.
    if (call.kind == TableOp::InsertTable || call.kind == TableOp::DeleteTable || !m_manager)
        return table;
    // Being alive is not enough: a part that now begins at another row would apply the stored row
    // indices to the wrong rows.
    if (table && m_manager->partIndex(table) >= 0 && m_manager->rowsBefore(table) == rowBase)
        return table;
    // A part made anew in place of a dropped one takes the place at the end, and the parts that
    // lived on now begin at the rows of the ones before them: the part beginning where the
    // recorded one began holds its rows. Calling the living part would change another's rows
    // twice and leave these unchanged.
    if (rowBase >= 0) {
        int row = 0;
        // Row 0 means that the part starts exactly at the base. With a base of 10, a part starting
        // at row 10 is taken, while one starting at row 8 gives row 2 and is passed over.
        if (CTTable *holder = m_manager->partOfRow(rowBase, &row); holder && row == 0)
            return holder;
    }
    return table ? table.data() : m_manager->part(index);
}

// Redirects calls that change existing rows to the part now holding the first of them, since rows
// may have flowed between parts. It rewrites the row indices in the call it is given, so callers
// pass a copy. Other calls, such as column changes, inserts and joins, come back with their table
// and indices unchanged.
CTTable *CTTableUndoSubFrame::partForRows(CTTable *table, int rowBase, TableCall &call) const
{
    // The pointers set below point into this call's own arguments, so writing through them
    // renumbers the call in place.
    auto &a = call.arguments.value;
    int *first = nullptr;
    int *end = nullptr;
    int count = 0;
    if (SizesArgs *x = std::get_if<SizesArgs>(&a);
        x && (call.kind == TableOp::ResizeRows || call.kind == TableOp::HeightBehaviours)) {
        first = &x->first;
        count = x->count;
    } else if (BorderArgs *x = std::get_if<BorderArgs>(&a);
               x && call.kind == TableOp::MoveRowBorder) {
        first = &x->index;
        count = 2;
    } else if (FitArgs *x = std::get_if<FitArgs>(&a); x && call.kind == TableOp::SetHeight) {
        first = &x->first;
        end = &x->end;
        count = x->end - x->first;
    } else if (IndexArgs *x = std::get_if<IndexArgs>(&a); x && call.kind == TableOp::DeleteRows) {
        first = &x->index;
        count = x->count;
    }
    // With no row range, an empty one, or no known base, there is nothing to translate.
    if (!first || *first < 0 || count <= 0 || !m_manager || rowBase < 0)
        return table;
    int row = 0;
    // Stored indices count from the recorded part's first row, so adding the base gives the row
    // across all parts. With base 10, first 3 and count 2 the target is row 13. If its holder
    // begins at row 12, row becomes 1.
    CTTable *holder = m_manager->partOfRow(rowBase + *first, &row);
    if (!holder)
        return table;
    // The range may run past the holder's end, so the rows up to its end are fetched first. In the
    // example the holder is asked for 3 rows, and the call then covers its rows 1 and 2.
    m_manager->takeBackRows(holder, row + count);
    *first = row;
    // SetHeight alone stores an exclusive end instead of a count, and it must move together with
    // first.
    if (end)
        *end = row + count;
    return holder;
}

void CTTableUndoSubFrame::undo()
{
    // The part must outlive the call and its measures: the layout its size change starts may
    // empty it and drop it.
    CTTableFlowHold hold(m_manager);
    // A copy, because partForRows renumbers it: the stored call must keep its recorded indices for
    // the next undo, when the rows may lie elsewhere again.
    TableCall call = m_undo;
    CTTable *table = partForRows(partFor(m_undoTable, m_undoPart, m_undoRowBase, m_undo),
                                 m_undoRowBase, call);
    replay(table, call);
    // Measures come after the replay, which may itself rescale the part and would overwrite them.
    if (table)
        table->restoreMeasures(m_undoMeasures);
}

void CTTableUndoSubFrame::redo()
{
    // Needed for the same reason as in undo: the part is used again after the replay.
    CTTableFlowHold hold(m_manager);
    TableCall call = m_redo;
    CTTable *table = partForRows(partFor(m_redoTable, m_redoPart, m_redoRowBase, m_redo),
                                 m_redoRowBase, call);
    replay(table, call);
    if (table)
        table->restoreMeasures(m_redoMeasures);
}

// Runs a call on the table under scoped settings that end on return. Undo recording is off, so
// that the replayed operation does not record itself as a new step. Range checking is off only if
// it was off when the step was recorded.
void CTTableUndoSubFrame::replay(CTTable *table, const TableCall &call)
{
    if (!table)
        return;
    // A split sizes its new rows and columns below the least sizes before it raises them: the
    // replay must not refuse what the step did.
    CTTable::FlagsOff off(table,
                          CTTable::RecordUndo | CTTable::Repaint
                                  | (m_rangeChecked ? 0u : unsigned(CTTable::RangeCheck)));
    CTTable::TakerScope taker(this);
    // A step of a split replays as it was done: fitting the columns again would undo its widths.
    std::optional<CTTable::FitHeld> held;
    // The guard sits in an optional declared outside the condition, so that it lasts through
    // perform rather than ending with the if.
    if (m_fitHeld)
        held.emplace(table);
    perform(table, call);
}

// Turns a stored call into the matching table operation. Arguments are read with get_if, so a call
// whose arguments do not fit its kind does nothing, as does a kind without a case.
void CTTableUndoSubFrame::perform(CTTable *t, const TableCall &call)
{
    const auto &a = call.arguments.value;
    // An empty grid becomes a null pointer, which tells the table that no cells are supplied.
    // Otherwise the pointer leads into the call, which must outlive the operation.
    auto cellsOf = [](const CellGrid &cells) { return cells.isEmpty() ? nullptr : &cells; };
    switch (call.kind) {
    case TableOp::InsertTable:
        // Putting a table back relies on the part still knowing its block after being detached;
        // without one nothing is inserted.
        if (CTTextBlock *host = t->parentBlock())
            host->addChild(t);
        break;
    case TableOp::DeleteTable:
        t->detach();
        break;
    case TableOp::InsertRows:
    case TableOp::InsertColumns:
    case TableOp::DeleteRows:
    case TableOp::DeleteColumns:
        if (const IndexArgs *x = std::get_if<IndexArgs>(&a)) {
            if (call.kind == TableOp::InsertRows)
                t->insertRows(x->index, x->count, cellsOf(x->cells));
            else if (call.kind == TableOp::InsertColumns)
                t->insertColumns(x->index, x->count, cellsOf(x->cells));
            else if (call.kind == TableOp::DeleteRows)
                deleteRows(t, x->index, x->count);
            else
                t->deleteColumns(x->index, x->count);
        }
        break;
    case TableOp::AddRows:
    case TableOp::AddColumns:
        if (const CountArgs *x = std::get_if<CountArgs>(&a)) {
            if (call.kind == TableOp::AddRows)
                t->addRows(x->count, cellsOf(x->cells));
            else
                t->addColumns(x->count, cellsOf(x->cells));
        }
        break;
    case TableOp::ResizeRows:
    case TableOp::ResizeColumns:
        if (const SizesArgs *x = std::get_if<SizesArgs>(&a)) {
            QList<int> sizes = x->sizes; // the operation may raise entries
            // As with a border move, the old behaviours go in before the sizes. recordChange
            // stores them only together with a false setBehaviour, so the resize below is not
            // asked to replace them.
            if (call.kind == TableOp::ResizeRows && !x->behaviours.isEmpty())
                t->putCellsHeightBehaviour(x->behaviours, x->first, x->count);
            if (call.kind == TableOp::ResizeRows)
                t->resizeRows(sizes, x->first, x->count, x->setBehaviour);
            else
                t->resizeColumns(sizes, x->first, x->count);
        }
        break;
    case TableOp::HeightBehaviours:
        if (const SizesArgs *x = std::get_if<SizesArgs>(&a))
            t->setCellsHeightBehaviour(x->sizes, x->first, x->count);
        break;
    case TableOp::MoveRowBorder:
    case TableOp::MoveColumnBorder:
        if (const BorderArgs *x = std::get_if<BorderArgs>(&a)) {
            // Given back before the move, which lays the rows' text out: with the dragged
            // rows' behaviours they would follow it to the heights of the drag.
            if (call.kind == TableOp::MoveRowBorder && !x->behaviours.isEmpty())
                t->putCellsHeightBehaviour(x->behaviours, x->index, 2);
            if (call.kind == TableOp::MoveRowBorder)
                t->moveRowBorder(x->delta, x->index, x->setBehaviour);
            else
                t->moveColumnBorder(x->delta, x->index);
        }
        break;
    case TableOp::SetWidth:
    case TableOp::SetHeight:
        if (const FitArgs *x = std::get_if<FitArgs>(&a)) {
            if (call.kind == TableOp::SetWidth)
                t->fitColumnsToWidth(x->size, x->first, x->end);
            else
                t->fitRowsToHeight(x->size, x->first, x->end);
        }
        break;
    case TableOp::SetSpace:
        if (const SpaceArgs *x = std::get_if<SpaceArgs>(&a))
            t->setSpace(x->space);
        break;
    case TableOp::MergeCells:
    case TableOp::UnmergeCells:
    case TableOp::RemergeCells:
        // The areas are filled for the undo of a merge or unmerge, and empty when an unmerge is
        // redone.
        if (const RangeArgs *x = std::get_if<RangeArgs>(&a)) {
            if (call.kind == TableOp::MergeCells)
                t->mergeCells(x->range);
            else if (call.kind == TableOp::UnmergeCells)
                t->unmergeCells(x->range, x->areas);
            else
                t->remergeCells(x->range, x->areas);
        }
        break;
    case TableOp::JoinRows:
    case TableOp::JoinColumns:
    case TableOp::UnjoinRows:
    case TableOp::UnjoinColumns:
        // Splitting joined rows again needs what the join lost: the first row's own height and
        // behaviour, and the cells of the rows after it. Columns have no behaviour to pass.
        if (const JoinArgs *x = std::get_if<JoinArgs>(&a)) {
            if (call.kind == TableOp::JoinRows)
                t->joinRows(x->index, x->count);
            else if (call.kind == TableOp::JoinColumns)
                t->joinColumns(x->index, x->count);
            else if (call.kind == TableOp::UnjoinRows)
                t->unjoinRows(x->index, x->count, x->size, x->behaviour, x->cells);
            else
                t->unjoinColumns(x->index, x->count, x->size, x->cells);
        }
        break;
    default:
        break;
    }
}

// Deletes rows that may partly lie in later parts by now. With index 3 and count 2, the part is
// asked to hold 5 rows before rows 3 and 4 go.
void CTTableUndoSubFrame::deleteRows(CTTable *t, int index, int count)
{
    // Rows this part took have flowed on to the parts after it since: they come back first.
    // A part emptied on the way must outlive the moves: no layout runs until the rows are gone.
    if (CTTableManager *manager = t->manager())
        manager->takeBackRows(t, index + count);
    t->deleteRows(index, count);
}

// Hands the cell over to this record, which deletes it on destruction unless forgetCell is called
// first.
void CTTableUndoSubFrame::keepCell(CTCell *cell) { m_keptCells.push_back(cell); }

// Gives up ownership without deleting the cell or clearing its keeper. It must be called before
// anyone else deletes a kept cell, or the destructor would delete it again. A cell not in the list
// is ignored.
void CTTableUndoSubFrame::forgetCell(CTCell *cell) { std::erase(m_keptCells, cell); }
