/*
 * Holds a grid of initially empty texts whose size is fixed at construction; reads outside it give
 * a null string and writes outside it are dropped.
 */
#include "charts/chartdatatexts.h"

#include <algorithm>

ChartDataTexts::ChartDataTexts(int rows, int columns) : m_columns(std::max(columns, 0))
{
    // With zero or negative rows no row is added, yet numCols() still reports the columns.
    for (int r = 0; r < rows; ++r)
        m_cells.append(QStringList(QList<QString>(m_columns)));
}

QString ChartDataTexts::cellText(int row, int column) const
{
    if (row < 0 || row >= numRows() || column < 0 || column >= m_columns)
        return QString();
    return m_cells[row][column];
}

void ChartDataTexts::setCellText(int row, int column, const QString &text)
{
    if (row >= 0 && row < numRows() && column >= 0 && column < m_columns)
        m_cells[row][column] = text;
}
