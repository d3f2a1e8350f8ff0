#ifndef PARVANE_TABLEUNDOSUBFRAME_H
#define PARVANE_TABLEUNDOSUBFRAME_H

#include "document/undo/undosubframe.h"
#include "tables/cell.h"
#include "tables/table.h"

#include <QList>
#include <QPointer>

#include <variant>
#include <vector>

// Operation kinds of table parts: they name the undo records and make up the status words.
namespace TableOp {
enum : int {
    None = 0,
    InsertTable = 0x1,
    InsertRows = 0x2,
    InsertColumns = 0x4,
    AddRows = 0x8,
    AddColumns = 0x10,
    DeleteTable = 0x20,
    DeleteRows = 0x40,
    DeleteColumns = 0x80,
    ResizeRows = 0x100,
    ResizeColumns = 0x200,
    SetCells = 0x300,
    MoveRowBorder = 0x400,
    MoveColumnBorder = 0x800,
    SetWidth = 0x1000,
    SetHeight = 0x2000,
    SetSpace = 0x4000,
    SetProperties = 0x7000,
    MergeCells = 0x8000,
    UnmergeCells = 0x10000,
    SplitCells = 0x20000,
    Borders = 0x40000,
    Shading = 0x80000,
    AutoFit = 0x100000,
    JoinRows = 0x400000,
    UnjoinRows = 0x800000,
    JoinColumns = 0x1000000,
    UnjoinColumns = 0x2000000,
    RemergeCells = 0x4000000,
    HeightBehaviours = 0x8000000,
};
}

// The arguments of one table operation call, one alternative per signature.
struct RangeArgs // merge, unmerge, remerge
{
    CTCellRange range;
    QList<CTCellRange> areas;
};
struct CountArgs // add rows or columns
{
    int count = 0;
    CellGrid cells;
};
struct IndexArgs // insert rows or columns (with cells), delete (without)
{
    int index = 0;
    int count = 0;
    CellGrid cells;
};
struct SizesArgs // explicit row heights or column widths; height behaviours, one per cell
{
    QList<int> sizes;
    int first = 0;
    int count = 0;
    bool setBehaviour = false;
    // The undo of heights that set the rows' behaviours: what each cell had before, given
    // back first, so that an exact row does not follow its text while it gets its height back.
    // The old heights are no behaviour to give back.
    QList<int> behaviours;
};
struct BorderArgs // a border between two rows or columns moved
{
    int delta = 0;
    int index = 0;
    bool setBehaviour = false;
    QList<int> behaviours; // as in SizesArgs, of the two rows
};
struct FitArgs // rows or columns fitted to a height or width
{
    int size = 0;
    int first = 0;
    int end = 0;
};
struct SpaceArgs
{
    int space = 0;
};
struct JoinArgs // join, and its undo with the size, behaviour and cells taken out
{
    int index = 0;
    int count = 0;
    int size = 0;
    int behaviour = 0;
    CellGrid cells;
};

struct TableArguments
{
    std::variant<std::monostate, RangeArgs, CountArgs, IndexArgs, SizesArgs, BorderArgs, FitArgs,
                 SpaceArgs, JoinArgs>
            value;
};

// One call of a table operation on a part.
struct TableCall
{
    int kind = TableOp::None;
    TableArguments arguments;
};

// One recorded table operation: the call that reverts it and the call that repeats it. Cells
// that one of its calls took out of the grid belong to the record until a call puts them back;
// a "Delete Table" half deletes its part with the record when the part is out of the document.
class CTTableUndoSubFrame : public CTUndoSubFrame, public CellKeeper
{
public:
    CTTableUndoSubFrame(bool newFrame, const char *name);
    ~CTTableUndoSubFrame() override;

    // Records the operation of this kind on the part with its own arguments; null when there
    // is no undo stack to take the record.
    static CTTableUndoSubFrame *recordChange(CTTable *table, int kind,
                                             const TableArguments &arguments);
    static const char *undoName(int kind);
    static void perform(CTTable *table, const TableCall &call);

    void setUndoCall(CTTable *table, TableCall call);
    void setRedoCall(CTTable *table, TableCall call);
    // The measures the part had before the operation, put back after the undo call, and those
    // it had after, put back after the redo call.
    void setUndoMeasures(const PartMeasures &measures) { m_undoMeasures = measures; }
    void setRedoMeasures(const PartMeasures &measures) { m_redoMeasures = measures; }
    const TableCall &undoCall() const { return m_undo; }
    const TableCall &redoCall() const { return m_redo; }

    void undo() override;
    void redo() override;

    // The record keeps this cell until a call puts it back into a grid.
    void keepCell(CTCell *cell) override;
    void forgetCell(CTCell *cell) override;

private:
    // The part a call is made on: the part named while it lives and begins at the recorded
    // rows. The layout drops a part that lost its frame and makes a new one when the frame
    // comes back; by then the table is as it was when the call was recorded, so the part that
    // begins at the same row, else the one at the same place in the table, stands in.
    CTTable *partFor(const QPointer<CTTable> &table, int index, int rowBase,
                     const TableCall &call) const;
    // A call on rows names them as the part held them: they may have flowed on to later parts
    // since, or the part may be gone. The call goes to the part that holds its first row now,
    // which takes back the rows after it; the call's rows are counted there.
    CTTable *partForRows(CTTable *table, int rowBase, TableCall &call) const;
    void replay(CTTable *table, const TableCall &call);
    // Deletes the part's rows, taking back first those that flowed on to the next parts.
    static void deleteRows(CTTable *table, int index, int count);

    QPointer<CTTable> m_undoTable;
    TableCall m_undo;
    QPointer<CTTable> m_redoTable;
    TableCall m_redo;
    QPointer<CTTableManager> m_manager;
    int m_undoPart = -1; // the parts' indexes in the table when recorded
    int m_redoPart = -1;
    int m_undoRowBase = -1; // rows of the whole table before the part's first when recorded
    int m_redoRowBase = -1;
    std::vector<CTCell *> m_keptCells;
    PartMeasures m_undoMeasures;
    PartMeasures m_redoMeasures;
    bool m_fitHeld = false; // recorded while the part's fit to the window was held off
    bool m_rangeChecked = true; // recorded with the part's range checks on
};

#endif
