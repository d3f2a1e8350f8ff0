#ifndef PARVANE_CHARTDATATEXTS_H
#define PARVANE_CHARTDATATEXTS_H

#include <QList>
#include <QStringList>

// A chart's values as the data grid shows them: rows x columns of cell texts.
class ChartDataTexts
{
public:
    ChartDataTexts(int rows, int columns);

    // Commits the open cell editor; the texts are then final.
    void editorOk() { m_committed = true; }
    bool isCommitted() const { return m_committed; }
    int numRows() const { return int(m_cells.size()); }
    int numCols() const { return m_columns; }
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    // Whether the chart the texts are for can draw negative values; the editor refuses them
    // when it cannot.
    bool takesNegatives() const { return m_takesNegatives; }
    void setTakesNegatives(bool takes) { m_takesNegatives = takes; }

private:
    int m_columns;
    QList<QStringList> m_cells;
    bool m_committed = false;
    bool m_takesNegatives = true;
};

#endif
