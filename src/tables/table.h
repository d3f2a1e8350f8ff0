#ifndef PARVANE_TABLE_H
#define PARVANE_TABLE_H

#include "document/blocks/textblock.h"
#include "tables/cell.h"
#include "tables/cellrange.h"

#include <QList>
#include <QPointer>
#include <QRect>

#include <utility>
#include <vector>

class CTTableManager;
class CTTableUndoSubFrame;
struct TableArguments;
class QCursor;

// Cells of whole rows (one list of a row's cells per row) or of whole columns (one list per
// row, holding that row's cells of the columns).
using CellGrid = QList<QList<CTCell *>>;

// The measures of a part that undo and redo put back after replaying a change of its rows or
// columns: sizing again from the whole-unit sizes, or fitting to the window again, would not
// give them.
struct PartMeasures
{
    QList<int> columnWidths;
    QList<float> xScale;
    QList<float> yScale;
};

// One part of a table: a text block holding a grid of at most 100 x 100 cells, each a child
// block. Cells of one column share their left and RealWidth, cells of one row their top and
// RealHeight; a merged area keeps all its cells, showing only the top-left one stretched over
// the area.
class CTTable : public CTTextBlock, public CellKeeper
{
    Q_OBJECT
public:
    static constexpr int maxRows = 100;
    static constexpr int maxColumns = 100;

    enum UpdateFlag : unsigned {
        Repaint = 0x001,
        Reselect = 0x002,
        Rescale = 0x004,
        RangeCheck = 0x008,
        RecordUndo = 0x010,
        NewUndoFrame = 0x020,
        SizeSignal = 0x080,
        StatusSignal = 0x100,
    };

    // Status words published to the main window.
    static constexpr int StatusActive = 0x3C7038;
    static constexpr int StatusUnselected = 0x1C7038;
    static constexpr int StatusSelected = 0x1FF3FE;
    static constexpr int StatusSelectedCut = 0x1C73FE;

    // For the reader: no grid.
    CTTable(CTTextBlock *host, unsigned flags);
    CTTable(CTTextBlock *host, const QRect &rect, int rows, int columns, int rowHeight,
            int columnWidth, bool fixedHeights, bool fitWidth, int space, unsigned flags);
    CTTable(CTTextBlock *host, const QRect &rect, int rows, int columns, int rowHeight,
            int columnWidth, unsigned flags);
    // A further part of the same table: same columns, spacing, column scales and lasting update
    // flags (not those a scope holds off), no rows.
    explicit CTTable(CTTable *other);
    ~CTTable() override;

    bool create(CTTextBlock *host, const QRect &rect, int rows, int columns, int rowHeight,
                int columnWidth, bool fixedHeights, bool fitWidth, int space);

    // Clears bits of the update flags for a scope and puts back what they were. The table keeps
    // what the outermost scope will put back, so that a part made meanwhile takes lasting flags.
    class FlagsOff
    {
    public:
        FlagsOff(CTTable *table, unsigned mask)
            : m_table(table),
              m_saved(table->autoUpdateFlags() & mask),
              m_mask(mask),
              m_newlyHeld(mask & ~table->m_heldOff)
        {
            table->m_heldOff |= m_newlyHeld;
            table->m_heldSaved |= m_saved & m_newlyHeld;
            table->setAutoUpdateFlag(mask, false);
        }
        ~FlagsOff()
        {
            m_table->setAutoUpdateFlag(m_mask, false);
            m_table->setAutoUpdateFlag(m_saved, true);
            m_table->m_heldOff &= ~m_newlyHeld;
            m_table->m_heldSaved &= ~m_newlyHeld;
        }
        FlagsOff(const FlagsOff &) = delete;
        FlagsOff &operator=(const FlagsOff &) = delete;

    private:
        CTTable *m_table;
        unsigned m_saved;
        unsigned m_mask;
        unsigned m_newlyHeld;
    };

    // Accessors.
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    int space() const { return m_space; }
    int autoFit() const { return m_autoFit; }
    int status() const { return m_status; }
    unsigned autoUpdateFlags() const { return m_autoUpdateFlags; }
    const QList<float> &xScale() const { return m_xScale; }
    const QList<float> &yScale() const { return m_yScale; }
    PartMeasures measures() const;
    // Puts back measures an undo record kept; a list of another length than the grid's is left
    // out.
    void restoreMeasures(const PartMeasures &measures);
    const CTCellRange &selection() const { return m_selection; }
    CTCellRange &selection() { return m_selection; }
    int leftOffset() const { return m_leftOffset; }
    int topOffset() const { return m_topOffset; }
    CTTableManager *manager() const { return m_manager; }
    void setAutoFit(int width);
    void setAutoUpdateFlag(unsigned mask, bool on);
    bool testAutoUpdateFlag(unsigned mask) const { return (m_autoUpdateFlags & mask) != 0; }
    void setLeftOffset(int offset) { m_leftOffset = offset; }
    void setTopOffset(int offset) { m_topOffset = offset; }
    void setManager(CTTableManager *manager) { m_manager = manager; }
    void applyAutoFit();
    CTTextBlock *hostBlock() const { return parentBlock(); }
    void setHostBlock(CTTextBlock *host);
    int width() const;
    int height() const;
    void setWidth(int width);
    void setHeight(int height);
    const QRect &dirty() const { return m_dirty; }
    static CTTable *activeTable() { return s_activeTable; }

    // Cells and measures.
    CTCell *cell(int row, int column) const;
    void setCell(int row, int column, CTCell *cell);
    bool findCell(const CTCell *cell, int *row, int *column) const;
    int rowHeight(int row) const;
    int columnWidth(int column) const;
    int rowTop(int row) const;
    int columnLeft(int column) const;
    int rowsHeight(int first, int end, bool withSpacing, bool sharedLines) const;
    int columnsWidth(int first, int end, bool withSpacing, bool sharedLines) const;
    int fullHeight() const { return rowsHeight(-1, -1, true, true); }
    int fullWidth() const { return columnsWidth(-1, -1, true, true); }
    int rowHeightBehaviour(int row) const;
    bool validRowRange(int first, int end) const
    {
        return 0 <= first && first < end && end <= m_rows;
    }
    bool validColumnRange(int first, int end) const
    {
        return 0 <= first && first < end && end <= m_columns;
    }
    bool clipRange(CTCellRange &range) const;
    CTCellRange mergedArea(int row, int column) const;
    CTCellRange expandToMergedAreas(const CTCellRange &range) const;
    int collectMergedAreas(const CTCellRange &range, QList<CTCellRange> *areas) const;
    QRect cellsRect(const CTCellRange &range) const;
    int rowBands() const;

    void detach();
    void moveTo(int x, int y) override;

    // The cell selection and border drags; points in table coordinates.
    bool cellAt(const QPoint &point, int *row, int *column) const;
    int rowAt(const QPoint &point) const;
    int columnAt(const QPoint &point) const;
    // The side of a cell under the point: 1 top, 2 right, 3 bottom, 0 left, -1 none.
    int borderAt(const QPoint &point, int *row, int *column) const;
    static bool isOnSegment(const QPoint &point, const QPoint &end1, const QPoint &end2);
    // Draws the dashed line of a border drag, erasing the one drawn before; (-1, -1) only erases.
    void drawResizeLine(SelectionMode mode, const QPoint &point);
    static QCursor rowArrowCursor();
    static QCursor columnArrowCursor();
    void repaint(int left, int top, int right, int bottom);
    void repaintDirty();
    void setSelected(const CTCellRange &range, bool on);
    // Takes the highlight off every cell of the part, in the selection or not.
    void unselectAllCells();

    // Structure edits.
    CellGrid copyRowCells(int first, int count) const;
    CellGrid copyColumnCells(int first, int count) const;
    bool addRows(int count, const CellGrid *cells = nullptr);
    bool addColumns(int count, const CellGrid *cells = nullptr);
    bool insertRows(int index, int count, const CellGrid *cells = nullptr);
    bool insertColumns(int index, int count, const CellGrid *cells = nullptr);
    bool deleteRows(int first, int count);
    bool deleteColumns(int first, int count);
    bool mergeCells(const CTCellRange &range);
    bool unmergeCells(const CTCellRange &range, const QList<CTCellRange> &areas);
    bool remergeCells(const CTCellRange &range, const QList<CTCellRange> &areas);
    bool splitCells(const CTCellRange &range, int rows, int columns);
    // The columns another part of the table split into `columns`, each row's cells kept whole:
    // every part of a table keeps the same columns.
    bool splitColumnsAlong(int left, int right, int columns);
    bool joinRows(int row, int count);
    bool joinColumns(int column, int count);
    bool unjoinRows(int row, int count, int height, int behaviour, const CellGrid &cells);
    bool unjoinColumns(int column, int count, int width, const CellGrid &cells);
    bool takeRows(int first, int count, CellGrid *out);
    bool putRows(int index, int count, const CellGrid &cells);

    // Geometry.
    bool fitRowsToHeight(int height, int first, int end);
    bool fitColumnsToWidth(int width, int first, int end);
    bool setSpace(int space);
    bool resizeRows(QList<int> &heights, int first, int count, bool setBehaviour);
    bool resizeColumns(QList<int> &widths, int first, int count);
    bool moveRowBorder(int delta, int row, bool setBehaviour);
    bool moveColumnBorder(int delta, int column);
    bool setProperties(int width, int height, int space, const CTCellRange &range);
    bool setCellSizes(QList<int> *widths, QList<int> *heights, const QList<int> *behaviours,
                      const CTCellRange &range);
    bool setColumnWidthsKeepingWidth(const QList<int> &widths, int first, int count,
                                     bool shiftFollowing);
    bool setRowsHeightBehaviour(const QList<int> &values, int first, int count);
    // Height behaviours of the cells of rows first .. first + count - 1, row by row; the
    // setter records its change, so that undo gives back what each cell had.
    QList<int> cellsHeightBehaviour(int first, int count) const;
    bool setCellsHeightBehaviour(const QList<int> &values, int first, int count);
    // Every cell of a row gets the row's value; count 0 means to the last row.
    bool setRowsHeightBehaviourRecorded(const QList<int> &values, int first, int count);
    int rowFreeSpace(int row, int column) const;
    // The least height a row may shrink to with the text of its areas: its cells' At Least
    // height, never below the smallest row.
    int rowLeastHeight(int row) const;
    void recomputeRowScales(bool newArray);
    void recomputeColumnScales(bool newArray);
    static int clampRowHeights(QList<int> &values, bool raise);
    static int clampColumnWidths(QList<int> &values, bool raise);

    // The part's height down to the last band that ends inside its frame: all of it but in
    // the chain's last frame, which keeps the bands no frame had room for, and in a frame
    // whose first band no frame had room for, which shows it cut at the frame's bottom.
    int shownHeight() const;

    // CTBlock.
    void paint(QPainter *painter) override;
    void paint(QPainter *painter, const QRect &clip) override;
    void drawChildren(QPainter *painter) override;
    void drawChildren(QPainter *painter, const QRect &clip) override;
    void writeXml(CTXmlWriter &writer, bool flag) override;
    void readXml(CTOpen *reader, bool takeId) override;
    using CTTextBlock::repaint;
    bool canRotate() const override { return false; }
    bool canSkew() const override { return false; }
    bool isSelectable() const override { return false; }
    bool setSize(int w, int h) override { return CTTextBlock::setSize(w, h); }
    // The cells lie inside the part: its own area is theirs.
    QRect repaintArea() const override { return CTBlock::repaintArea(); }
    void activate() override;
    void deactivate() override;
    void mouseMove(QMouseEvent *event, int x, int y) override;
    void mousePress(QMouseEvent *event, int x, int y) override;
    void mouseRelease(QMouseEvent *event, int x, int y) override;

    // CellKeeper: cells removed while nothing recorded the removal.
    void keepCell(CTCell *cell) override;
    void forgetCell(CTCell *cell) override;

public slots:
    void slotEndWrap() { }
    void slotIncreaseHeightTo(CTCell *cell, int height);
    void slotDecreaseHeightTo(CTCell *cell, int height);

signals:
    void statusChanged(int status);
    void sizeChanged();
    void internalResize(CTTable *table, SelectionMode mode, int row, int column,
                        const QPoint &delta);
    void setCursor(const QCursor &cursor);
    void restoreCursor();

private:
    friend class CTTableUndoSubFrame;

    // While it lives, cells taken out of a grid go to this keeper.
    class TakerScope
    {
    public:
        explicit TakerScope(CellKeeper *keeper) : m_previous(s_taker)
        {
            if (keeper)
                s_taker = keeper;
        }
        ~TakerScope() { s_taker = m_previous; }
        TakerScope(const TakerScope &) = delete;
        TakerScope &operator=(const TakerScope &) = delete;

    private:
        CellKeeper *m_previous;
    };

    // Holds the fit to the window off for a scope: a split sizes the columns it makes itself,
    // and the steps it records replay under the same hold.
    class FitHeld
    {
    public:
        explicit FitHeld(CTTable *table)
            : m_table(table),
              m_saved(std::exchange(table->m_autoFit, 0)),
              m_wasHeld(std::exchange(table->m_fitHeld, true))
        { }
        ~FitHeld()
        {
            m_table->m_autoFit = m_saved;
            m_table->m_fitHeld = m_wasHeld;
        }
        FitHeld(const FitHeld &) = delete;
        FitHeld &operator=(const FitHeld &) = delete;

    private:
        CTTable *m_table;
        int m_saved;
        bool m_wasHeld;
    };

    // Notes the place of the cell being edited when it is one of this part's; at its end, when
    // the edit took that cell out of the grid, the cell now at that place (or nearest it) takes
    // the caret, so that what is typed lands where the caret is drawn.
    class EditedCellScope
    {
    public:
        explicit EditedCellScope(CTTable *table);
        ~EditedCellScope();
        EditedCellScope(const EditedCellScope &) = delete;
        EditedCellScope &operator=(const EditedCellScope &) = delete;

    private:
        CTTable *m_table;
        QPointer<CTCell> m_cell;
        int m_row = -1;
        int m_column = -1;
    };

    CTCell *&slot(int row, int column) { return m_grid[size_t(row) * maxColumns + size_t(column)]; }
    CTCell *slotAt(int row, int column) const
    {
        return m_grid[size_t(row) * maxColumns + size_t(column)];
    }
    bool inGrid(int row, int column) const
    {
        return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
    }
    void initPart();
    // Every cell at its grid place with its own size, from the sizes alone; merged areas
    // stretched again. What a file says of the cells' outlines is not trusted.
    void placeCells();
    // The cursor requests reach the view through the view host.
    void connectToView();
    void setPartBorder();
    void setStatus(int status);
    void collect(const QRect &rect);
    void collect(const CTCellRange &range) { collect(cellsRect(range)); }
    // Under 0x001: the range's cells join the dirty area, which is repainted.
    void repaintRange(const CTCellRange &range);
    // A cell of a band that ends inside the part's first `shown` units, or one above cutEnd.
    static bool isShownCell(const CTBlock *child, int shown, int cutEnd);
    // Where the cells of a first band cut at the frame's bottom end; 0 when it is not cut.
    int cutBandEnd(int shown) const;
    template<typename Paint>
    void paintShownRows(QPainter *painter, Paint paint);
    void takeHighlightOff();
    void select(const CTCellRange &range);
    int borderBefore(const QPoint &point, int *row, int *column) const;
    void hover(const QPoint &point);
    void startSelecting(int row, int column);
    // The selection grown to hold whole merged areas.
    void growSelection();
    // The selection dragged on to the cell, without a status notice.
    void reselectQuietly(int row, int column, bool grow);
    void sizeByRows(bool signal);
    // After the rows grew or shrank with a cell's text: the part's new height, scales, repaint
    // from the row on and the size notice.
    void followTextHeight(int row);
    void sizeByColumns();
    void rescaleRows();
    void rescaleColumns();
    // A cell (back) into this part's grid.
    void adopt(CTCell *cell);
    // A cell out of the grid and the child list; the current taker keeps it.
    void release(CTCell *cell);
    CellKeeper *currentTaker();
    CTTableUndoSubFrame *record(int kind, const TableArguments &arguments);

    // Workers.
    void appendRows(int count, const CellGrid *cells);
    void appendColumns(int count, const CellGrid *cells);
    void insertRowsAt(int index, int count, const CellGrid *cells, bool shiftFollowing);
    void insertColumnsAt(int index, int count, const CellGrid *cells, bool shiftFollowing);
    void followCopiedText(int first, int count);
    // Cells for count rows below the row (columns right of the column), each a copy of the
    // row's (column's) cell joined to it.
    CellGrid copiesBelowRow(int row, int count);
    CellGrid copiesRightOfColumn(int column, int count);
    // Lays out the text of the cells of the rows again; rows that follow their text grow or
    // shrink to it.
    void layOutRowsText(int first, int count);
    // The same, but rows that follow their text only grow: none shrinks below its height.
    void growRowsToText(int first, int count);
    // Height behaviours of the rows' cells, row by row, without a record or a layout.
    void putCellsHeightBehaviour(const QList<int> &values, int first, int count);
    void removeRowsAt(int first, int count, bool shiftFollowing);
    void removeColumnsAt(int first, int count, bool shiftFollowing);
    void refreshRowMerges(int row, bool remerge);
    void refreshColumnMerges(int column, bool remerge);
    bool splitRowsOf(CTCellRange &range, int rows);
    bool splitColumnsOf(CTCellRange &range, int columns);
    void joinInnerRowSides(const CTCellRange &range);
    void joinInnerColumnSides(const CTCellRange &range);
    void separateInnerRowSides(const CTCellRange &range);
    void separateInnerColumnSides(const CTCellRange &range);
    void setInnerSides(const CTCellRange &range, bool betweenRows, bool joined);
    void refreshMerges(int index, bool alongRow, bool remerge);
    // The area's anchor drawn over the whole area; its stored size stays its own.
    void stretchAnchor(const CTCellRange &area);

    // Geometry primitives.
    int setRowHeights(const QList<int> &values, int first, int count, bool shiftFollowing);
    int setColumnWidths(const QList<int> &values, int first, int count, bool shiftFollowing);
    void shiftRows(int dy, int first, int count);
    void shiftColumns(int dx, int first, int count);
    // Sum of the scales over [first, end); when it is not positive the scales are first taken
    // from the actual sizes. 0 or less: nothing to divide by.
    float rowScaleSum(int first, int end);
    float columnScaleSum(int first, int end);

    CTTableManager *m_manager = nullptr;
    std::vector<CTCell *> m_grid;
    unsigned m_autoUpdateFlags = 0;
    unsigned m_heldOff = 0; // bits a FlagsOff scope holds cleared
    unsigned m_heldSaved = 0; // what those bits were before the outermost scope
    int m_status = 0;
    int m_rows = 0;
    int m_columns = 0;
    int m_space = 0;
    int m_autoFit = 0;
    bool m_fitHeld = false; // a FitHeld scope holds m_autoFit at 0
    int m_leftOffset = 5;
    int m_topOffset = 0;
    QList<float> m_xScale;
    QList<float> m_yScale;
    CTCellRange m_selection;
    QRect m_dirty;
    // Cells this part took out of its grid while no undo record did; freed with the part.
    std::vector<CTCell *> m_looseCells;

    static CTTable *s_activeTable;
    static int s_lastDragRow;
    static int s_lastDragColumn;
    static int s_lastResizeY;
    static int s_lastResizeX;
    // The undo record whose change or replay is under way: it keeps the cells taken out.
    static CellKeeper *s_taker;
};

#endif
