#ifndef PARVANE_CHARTWIZARDRESULT_H
#define PARVANE_CHARTWIZARDRESULT_H

#include "charts/chartdatatexts.h"
#include "charts/chartformat.h"

// What the chart wizard hands back: the chart's data as the grid's texts, its type and format.
struct ChartWizardResult
{
    int type = 1;
    int subtype = 1;
    ChartFormat format;
    ChartDataTexts grid {1, 1};
};

#endif
