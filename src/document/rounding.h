#ifndef PARVANE_ROUNDING_H
#define PARVANE_ROUNDING_H

#include <climits>
#include <cmath>

// The program's one rounding rule: half away from zero (0.5 is added to a positive value and
// subtracted from any other, then the value is truncated). Values beyond the int range saturate
// and NaN gives 0, so a wild length typed or read never turns into undefined behaviour.
inline int roundHalfAwayFromZero(double value)
{
    if (std::isnan(value))
        return 0;
    const double shifted = value > 0 ? value + 0.5 : value - 0.5;
    if (shifted >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (shifted <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(shifted);
}

// Truncation toward zero with the same saturation, for coordinates computed in floating point.
inline int truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

#endif
