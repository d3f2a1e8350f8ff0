#ifndef PARVANE_CELLRANGE_H
#define PARVANE_CELLRANGE_H

#include <QPoint>

// What a press at the pointer's place in a table part would do.
enum SelectionMode {
    SelectNone = 0,
    SelectCells = 1,
    SelectRows = 2,
    SelectColumns = 3,
    ResizeRow = 4,
    ResizeColumn = 5,
    MoveRowBorder = 6,
    MoveColumnBorder = 7
};

// A rectangle of cells of a table part, ends exclusive, with the mouse state of the part's cell
// selection. A reset range has -1 in its six cell fields.
class CTCellRange
{
public:
    CTCellRange() = default;
    CTCellRange(int top, int left, int bottom, int right)
        : m_topRow(top), m_leftColumn(left), m_bottomRow(bottom), m_rightColumn(right)
    { }

    // Also mode 0 and press state 3.
    void setArea(int top, int left, int bottom, int right);
    // Grows to the bounding range of both; true when it grew.
    bool unite(const CTCellRange &other);
    void setAnchor(int row, int column);
    // The range spanned by the anchor and this cell; -1 keeps the anchor's row or column.
    void setCurrent(int row, int column);
    void setPressPoint(const QPoint &point) { m_pressPoint = point; }
    QPoint offsetFromPress(const QPoint &point) const { return point - m_pressPoint; }
    void normalize();
    bool isEmpty() const { return !(m_leftColumn < m_rightColumn && m_topRow < m_bottomRow); }
    void reset();

    int topRow() const { return m_topRow; }
    int leftColumn() const { return m_leftColumn; }
    int bottomRow() const { return m_bottomRow; }
    int rightColumn() const { return m_rightColumn; }
    int rowCount() const { return m_bottomRow - m_topRow; }
    int columnCount() const { return m_rightColumn - m_leftColumn; }
    void setTopRow(int row) { m_topRow = row; }
    void setLeftColumn(int column) { m_leftColumn = column; }
    void setBottomRow(int row) { m_bottomRow = row; }
    void setRightColumn(int column) { m_rightColumn = column; }
    int anchorRow() const { return m_anchorRow; }
    int anchorColumn() const { return m_anchorColumn; }
    QPoint pressPoint() const { return m_pressPoint; }
    SelectionMode mode() const { return m_mode; }
    void setMode(SelectionMode mode) { m_mode = mode; }
    int pressState() const { return m_pressState; }
    void setPressState(int state) { m_pressState = state; }

    // The four bounds alike.
    bool sameArea(const CTCellRange &other) const
    {
        return m_topRow == other.m_topRow && m_leftColumn == other.m_leftColumn
                && m_bottomRow == other.m_bottomRow && m_rightColumn == other.m_rightColumn;
    }

private:
    int m_topRow = -1;
    int m_leftColumn = -1;
    int m_bottomRow = -1;
    int m_rightColumn = -1;
    int m_anchorRow = -1;
    int m_anchorColumn = -1;
    QPoint m_pressPoint;
    SelectionMode m_mode = SelectNone;
    int m_pressState = 0; // 0 idle, 1 pressed, 2 dragging, 3 released
};

#endif
