#ifndef PARVANE_CHARTFORMAT_H
#define PARVANE_CHARTFORMAT_H

#include <QColor>
#include <QFont>
#include <QPen>

// How a chart draws its value axis, grid lines, tick marks and value labels.
struct ChartFormat
{
    // Major divisions of the value axis (2 to 100) and minor ones within each (0 to half).
    int majorCount = 4;
    int minorCount = 2;
    // 0 none, 1 cross, 2 outside, 3 inside.
    int majorTickType = 1;
    int minorTickType = 1;
    bool showTickLabels = true;
    bool valuesOnLeft = true;
    // Which vertical edge of the axis box carries the value axis, 0 to 3.
    int axisLocation = 0;
    QPen pen {QColor(182, 182, 182), 0, Qt::SolidLine};
    QFont font {defaultFont()};
    QColor textColor {0, 0, 0};

    static QFont defaultFont()
    {
        QFont f(QStringLiteral("times"));
        f.setPointSize(14);
        f.setWeight(QFont::Bold); // the old weight 75
        f.setItalic(false);
        return f;
    }

    friend bool operator==(const ChartFormat &, const ChartFormat &) = default;
};

#endif
