#ifndef PARVANE_AXISLABELS_H
#define PARVANE_AXISLABELS_H

#include <QStringList>

// The value labels of a chart's axis, one for each of the count + 1 values from min by step,
// each followed by a blank. They are written in fixed notation with two decimals or none; where
// that would run to a string of digits no one reads, or give neighbouring labels the same text,
// in the fewest significant digits that place each label within a hundredth of a step. A value
// that is nothing beside the step is 0, and no label reads "-0".
QStringList axisLabels(double min, double step, int count, bool twoDecimals);
// The same for an axis whose values add up past the largest double.
QStringList axisLabels(long double min, long double step, int count, bool twoDecimals);

#endif
