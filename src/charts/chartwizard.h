#ifndef PARVANE_CHARTWIZARD_H
#define PARVANE_CHARTWIZARD_H

#include "charts/chartformat.h"

#include <QDialog>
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

// The "Diagram Wizard ": the data, type and formatting of a new chart. Its pages come with the
// charts; until then it holds what they would fill in. Callers run it through execDialog().
class CTChartWizard : public QDialog
{
    Q_OBJECT
public:
    CTChartWizard(QWidget *parent, const char *name);

    CTGridControl &grid() { return m_grid; }

    int type = 1;
    int subtype = 1;
    CTChartFormat format;

private:
    CTGridControl m_grid;
};

#endif
