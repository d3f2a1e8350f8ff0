/*
 * Keeps a rectangle of cells whose bottom and right bounds lie one past the last cell. A selection
 * fixes its anchor with setAnchor first, since setCurrent then derives all four bounds from that
 * anchor. The other methods work on the bounds directly, and only reset clears the anchor as well.
 */
#include "tables/cellrange.h"

#include <algorithm>
#include <utility>

void CTCellRange::setArea(int top, int left, int bottom, int right)
{
    m_topRow = top;
    m_leftColumn = left;
    m_bottomRow = bottom;
    m_rightColumn = right;
    m_mode = SelectNone;
    m_pressState = 3;
}

bool CTCellRange::unite(const CTCellRange &other)
{
    // Both ranges need real bounds: the -1 of a reset range would win each min and become the top
    // row and left column.
    const int top = std::min(m_topRow, other.m_topRow);
    const int left = std::min(m_leftColumn, other.m_leftColumn);
    const int bottom = std::max(m_bottomRow, other.m_bottomRow);
    const int right = std::max(m_rightColumn, other.m_rightColumn);
    const bool grew = top != m_topRow || left != m_leftColumn || bottom != m_bottomRow
            || right != m_rightColumn;
    m_topRow = top;
    m_leftColumn = left;
    m_bottomRow = bottom;
    m_rightColumn = right;
    return grew;
}

void CTCellRange::setAnchor(int row, int column)
{
    m_anchorRow = row;
    m_anchorColumn = column;
}

void CTCellRange::setCurrent(int row, int column)
{
    if (row == -1)
        row = m_anchorRow;
    if (column == -1)
        column = m_anchorColumn;
    // With the anchor in row 4, a current row of 2 gives top 2 and bottom 5, so both end rows are
    // inside.
    m_topRow = std::min(row, m_anchorRow);
    m_bottomRow = std::max(row, m_anchorRow) + 1;
    m_leftColumn = std::min(column, m_anchorColumn);
    m_rightColumn = std::max(column, m_anchorColumn) + 1;
}

void CTCellRange::normalize()
{
    if (m_topRow > m_bottomRow)
        std::swap(m_topRow, m_bottomRow);
    if (m_leftColumn > m_rightColumn)
        std::swap(m_leftColumn, m_rightColumn);
}

void CTCellRange::reset()
{
    m_topRow = m_leftColumn = m_bottomRow = m_rightColumn = -1;
    m_anchorRow = m_anchorColumn = -1;
}
