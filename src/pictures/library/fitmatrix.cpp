/*
 * Fits by the smaller scale: 100 x 50 into 220 x 200 with e 10, g 0 scales by 2, offset (10, 50).
 */
#include "pictures/library/fitmatrix.h"

QTransform fitMatrix(double a, double b, double c, double d, double e, double g)
{
    // Empty content gives the identity, avoiding a division by zero.
    if (a <= 0 || b <= 0)
        return QTransform();
    const double sx = (c - 2 * e - g) / a;
    const double sy = (d - 2 * e - g) / b;
    if (sx <= sy)
        return QTransform(sx, 0, 0, sx, e + g, g + ((d - g) - sx * b) * 0.5);
    return QTransform(sy, 0, 0, sy, g + ((c - g) - sy * a) * 0.5, e + g);
}
