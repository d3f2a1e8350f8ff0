#ifndef PARVANE_GEOMETRYHELPERS_H
#define PARVANE_GEOMETRYHELPERS_H

#include <QPoint>
#include <QRect>

class QPainter;

// The outline classes compute with this value of pi, not the library's, so that stored
// outlines come out the same on every build.
constexpr double kPi = 3.1415926543;
constexpr double kHalfPi = 1.57079632715;
constexpr double kTwoPi = 6.2831853086;

// Direction angle of the vector a - b, in (-pi, pi].
double vectorAngle(QPoint a, QPoint b);
// p turned about centre; the angle is single precision, as every caller hands it.
QPoint rotatePoint(QPoint p, QPoint centre, float angle);
double rotatedX(double x, double y, QPoint centre, double angle);
double rotatedY(double x, double y, QPoint centre, double angle);
// Reduces a into [0, 2 pi).
void normalizeAngle(double &a);
double radToDeg(double a);
double degToRad(double d);
double pointDistance(QPoint a, QPoint b);
QPoint midPoint(QPoint a, QPoint b);

// A page point from double coordinates, each rounded half away from zero.
QPoint roundedPoint(double x, double y);

// The cubic Bezier point at t, rounded. m = 1 - t is held in single precision, as the stored
// outlines expect; the weights are computed from it in double.
QPoint cubicBezierPoint(QPoint p0, QPoint p1, QPoint p2, QPoint p3, double t);

// r with its corners swapped so that left <= right and top <= bottom. QRect::normalized()
// also moves the swapped edges by one pixel, which stored rectangles must not see.
QRect normalizedRect(const QRect &r);

// The move of r by delta, cut short on each axis where r would leave area; never turned back,
// so that r already outside still moves the way it was asked.
QPoint moveKeptInside(const QRect &r, QPoint delta, const QRect &area);

// Draws the outline of a rectangle that covers exactly w x h pixels (Qt strokes w+1 x h+1).
void drawPixelRect(QPainter *painter, int x, int y, int w, int h);

#endif // PARVANE_GEOMETRYHELPERS_H
