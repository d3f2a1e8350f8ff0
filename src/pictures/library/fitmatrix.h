#ifndef PARVANE_FITMATRIX_H
#define PARVANE_FITMATRIX_H

#include <QTransform>

// Scales content of a x b into a box of c x d, as large as fits within the margin e and the
// extra margin g, and centres it across the scaled direction. Only scale and translation.
QTransform fitMatrix(double a, double b, double c, double d, double e, double g);

#endif
