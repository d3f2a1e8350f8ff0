#ifndef PARVANE_GRIDCONTROL_H
#define PARVANE_GRIDCONTROL_H

#include <QList>
#include <QStringList>

// The data grid of the chart wizard: rows x columns of cell texts.
class CTGridControl
{
public:
    CTGridControl(int rows, int columns);

    // Commits the open cell editor; the texts are then final.
    void editorOk() { m_committed = true; }
    bool isCommitted() const { return m_committed; }
    int numRows() const { return int(m_cells.size()); }
    int numCols() const { return m_columns; }
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);

private:
    int m_columns;
    QList<QStringList> m_cells;
    bool m_committed = false;
};

#endif
