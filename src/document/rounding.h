#ifndef PARVANE_ROUNDING_H
#define PARVANE_ROUNDING_H

// The one rounding rule of the program: half away from zero (2.5 -> 3, -2.5 -> -3).
inline int roundHalfAwayFromZero(double v) { return v > 0 ? int(v + 0.5) : int(v - 0.5); }

#endif // PARVANE_ROUNDING_H
