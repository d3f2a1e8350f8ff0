/*
 * Small geometry functions on page points and rectangles: angles and rotation, distances, Bezier
 * points, and the limiting of moves. They keep no state. Results that become page points go
 * through roundedPoint(), so rotation, midpoints and curves round alike, while rotatedX() and
 * rotatedY() stay in double for callers that go on computing.
 */
#include "geometry/geometryhelpers.h"

#include "document/rounding.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

double vectorAngle(QPoint a, QPoint b)
{
    // Wide enough for points at opposite ends of the int range, as a file may hold them.
    const qint64 dx = qint64(a.x()) - b.x();
    const qint64 dy = qint64(a.y()) - b.y();
    // Handled apart because atan cannot tell left from right here; equal points give 0.
    if (dy == 0)
        return a.x() < b.x() ? kPi : 0.0;
    if (dy > 0) {
        if (dx == 0)
            return kHalfPi;
        const double angle = std::atan(double(dy) / double(dx));
        // atan only covers the right half plane, so a vector to the left is moved by pi: (-1, 1)
        // gives -pi/4 and becomes 3 pi/4.
        return angle < 0 ? angle + kPi : angle;
    }
    if (dx == 0)
        return -kHalfPi;
    const double angle = std::atan(double(dy) / double(dx));
    return angle >= 0 ? angle - kPi : angle;
}

QPoint rotatePoint(QPoint p, QPoint centre, float angle)
{
    const double c = std::cos(double(angle));
    const double s = std::sin(double(angle));
    const int px = p.x() - centre.x();
    const int py = p.y() - centre.y();
    // With y growing downwards a positive angle turns clockwise on the screen: (10, 0) about the
    // origin by a quarter turn becomes (0, 10).
    return roundedPoint(px * c - py * s + centre.x(), px * s + py * c + centre.y());
}

double rotatedX(double x, double y, QPoint centre, double angle)
{
    return (x - centre.x()) * std::cos(angle) - (y - centre.y()) * std::sin(angle) + centre.x();
}

// Needs the unrotated x as well, so a caller must not overwrite x with rotatedX() first.
double rotatedY(double x, double y, QPoint centre, double angle)
{
    return (x - centre.x()) * std::sin(angle) + (y - centre.y()) * std::cos(angle) + centre.y();
}

void normalizeAngle(double &a)
{
    if (!std::isfinite(a))
        return; // would never leave the loops below
    if (std::abs(a) > 1e6)
        a = std::fmod(a, kTwoPi); // keeps the loops short for absurd angles
    while (a >= kTwoPi)
        a -= kTwoPi;
    while (a < 0)
        a += kTwoPi;
}

double radToDeg(double a)
{
    // Works on the by-value copy, leaving the caller's angle alone; -kHalfPi comes out as 270.
    // degToRad() does no such reduction.
    normalizeAngle(a);
    return a * 180.0 / kPi;
}

double degToRad(double d) { return d * kPi / 180.0; }

double pointDistance(QPoint a, QPoint b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

QPoint midPoint(QPoint a, QPoint b)
{
    // Halving in double keeps the .5 for the rounding: 0 and 3 give 2, 0 and -3 give -2.
    return roundedPoint((a.x() + b.x()) * 0.5, (a.y() + b.y()) * 0.5);
}

QPoint roundedPoint(double x, double y)
{
    return QPoint(roundHalfAwayFromZero(x), roundHalfAwayFromZero(y));
}

QPoint cubicBezierPoint(QPoint p0, QPoint p1, QPoint p2, QPoint p3, double t)
{
    const double m = float(1.0 - t);
    // At t = 0 only w0 is left and at t = 1 only w3, so the curve starts and ends exactly on p0
    // and p3.
    const double w0 = m * m * m;
    const double w1 = 3 * t * m * m;
    const double w2 = 3 * t * t * m;
    const double w3 = t * t * t;
    return roundedPoint(w0 * p0.x() + w1 * p1.x() + w2 * p2.x() + w3 * p3.x(),
                        w0 * p0.y() + w1 * p1.y() + w2 * p2.y() + w3 * p3.y());
}

QRect normalizedRect(const QRect &r)
{
    return QRect(QPoint(std::min(r.left(), r.right()), std::min(r.top(), r.bottom())),
                 QPoint(std::max(r.left(), r.right()), std::max(r.top(), r.bottom())));
}

void drawPixelRect(QPainter *painter, int x, int y, int w, int h)
{
    painter->drawRect(x, y, w - 1, h - 1);
}

namespace {

int keptStep(int step, int low, int high, int areaLow, int areaHigh)
{
    // The inner min keeps the limit from turning positive: with low 10 and areaLow 0 a step of -15
    // becomes -10, and with low at -5 it becomes 0 rather than a push back inside.
    if (step < 0)
        return std::max(step, std::min(0, areaLow - low));
    if (step > 0)
        return std::min(step, std::max(0, areaHigh - high));
    return 0;
}

} // namespace

QPoint moveKeptInside(const QRect &r, QPoint delta, const QRect &area)
{
    // Each axis is limited on its own, so a rectangle stopped at one side can still slide along
    // it.
    return QPoint(keptStep(delta.x(), r.left(), r.right(), area.left(), area.right()),
                  keptStep(delta.y(), r.top(), r.bottom(), area.top(), area.bottom()));
}
