#ifndef PARVANE_CHARTWIZARD_H
#define PARVANE_CHARTWIZARD_H

#include "charts/chartdatatexts.h"
#include "charts/chartformat.h"

#include <QDialog>

// The "Diagram Wizard ": the data, type and formatting of a new chart. Its pages come with the
// charts; until then it holds what they would fill in. Callers run it through execDialog().
class CTChartWizard : public QDialog
{
    Q_OBJECT
public:
    CTChartWizard(QWidget *parent, const char *name);

    ChartDataTexts &grid() { return m_grid; }

    int type = 1;
    int subtype = 1;
    ChartFormat format;

private:
    ChartDataTexts m_grid;
};

#endif
