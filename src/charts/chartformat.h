#ifndef PARVANE_CHARTFORMAT_H
#define PARVANE_CHARTFORMAT_H

#include <QColor>
#include <QFont>
#include <QPen>

// How a chart draws its axes, ticks and texts.
struct CTChartFormat
{
    int majorCount = 5;
    int minorCount = 0;
    int majorTickType = 0;
    int minorTickType = 0;
    bool showTickLabels = true;
    QPen pen {QColor(0, 0, 0), 0};
    QColor textColor {0, 0, 0};
    bool valuesOnLeft = true;
    int axisLocation = 0;
    QFont font {QStringLiteral("helvetica"), 10};
};

#endif
