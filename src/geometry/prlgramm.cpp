/*
 * Maps between page points and a parallelogram's local (u, v), and edits the parallelogram itself.
 * toPageX() and toPageY() are the forward mapping and fromPageX() and fromPageY() its inverse;
 * corners, handles, scaling and skewing of points are built on them. The frame is held in doubles
 * and rounded when a QPoint is handed out, so repeated edits don't gather pixel errors. The
 * inverse divides by cos(skew), so code using it has to allow for parallel sides.
 */
#include "geometry/prlgramm.h"

#include "geometry/geometryhelpers.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// Below this cos(skew) the sides are parallel for every practical purpose; 2.120's pi/2 is
// not the exact one, so an exact comparison with zero would never hold.
constexpr double kParallelSides = 1e-9;

// asin(t) as the frame's skew operations compute it, safe against t leaving [-1, 1] by an ulp.
double arcSine(double t)
{
    t = std::clamp(t, -1.0, 1.0);
    // atan2 also copes with t at 1 or -1, where the root is 0 and a quotient would divide by zero.
    return std::atan2(t, std::sqrt(1 - t * t));
}

} // namespace

// Finds the tightest frame with the given angles, in radians, around the points. They are measured
// from a provisional origin at (0, 0), then the origin moves to the smallest u and v. Without
// angles, (2, 3), (10, 3) and (10, 8) give origin (2, 3), width 8 and height 5. An empty list
// leaves the default size of -1 by -1.
CTPrlgramm::CTPrlgramm(const QPolygon &points, double skew, double rotation)
    : m_skew(skew), m_rotation(rotation)
{
    if (points.isEmpty())
        return;
    m_x = 0;
    m_y = 0;
    double minU = fromPageX(points.first());
    double maxU = minU;
    double minV = fromPageY(points.first());
    double maxV = minV;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const double u = fromPageX(points.at(i));
        const double v = fromPageY(points.at(i));
        if (u < minU)
            minU = u;
        else if (u > maxU)
            maxU = u;
        if (v < minV)
            minV = v;
        else if (v > maxV)
            maxV = v;
    }
    m_width = maxU - minU;
    m_height = maxV - minV;
    const double x = toPageX(minU, minV);
    const double y = toPageY(minU, minV);
    m_x = x;
    m_y = y;
}

// p0 is the origin corner, p1 ends the first side and p2 the second. The skew is what remains of
// the second side's direction after the rotation and a right angle are taken off.
CTPrlgramm::CTPrlgramm(QPoint p0, QPoint p1, QPoint p2)
    : m_x(p0.x()),
      m_y(p0.y()),
      m_width(pointDistance(p0, p1)),
      m_height(pointDistance(p0, p2)),
      m_rotation(vectorAngle(p1, p0))
{
    m_skew = vectorAngle(p2, p0) - m_rotation - kHalfPi;
}

// Angles come in degrees here, unlike the polygon constructor. QRect's right and bottom are
// inclusive, hence the + 1: left 10 and right 19 make a width of 10.
CTPrlgramm::CTPrlgramm(const QRect &r, double skewDegrees, double rotationDegrees)
    : m_x(r.left()),
      m_y(r.top()),
      m_width(double(r.right() - r.left() + 1)),
      m_height(double(r.bottom() - r.top() + 1)),
      m_skew(degToRad(skewDegrees)),
      m_rotation(degToRad(rotationDegrees))
{ }

CTPrlgramm::CTPrlgramm(QPoint origin, int width, int height, double skewDegrees,
                       double rotationDegrees)
    : m_x(origin.x()),
      m_y(origin.y()),
      m_width(width),
      m_height(height),
      m_skew(degToRad(skewDegrees)),
      m_rotation(degToRad(rotationDegrees))
{ }

// The second side points a right angle beyond rotation + skew, which turns its cosine into -sin
// here and its sine into cos in toPageY().
double CTPrlgramm::toPageX(double u, double v) const
{
    return m_x + std::cos(m_rotation) * u - std::sin(m_rotation + m_skew) * v;
}

double CTPrlgramm::toPageY(double u, double v) const
{
    return m_y + std::sin(m_rotation) * u + std::cos(m_rotation + m_skew) * v;
}

bool CTPrlgramm::canMapFromPage() const { return std::abs(std::cos(m_skew)) >= kParallelSides; }

// A frame with parallel sides has no local coordinates; it answers 0 rather than infinity.
double CTPrlgramm::fromPageX(QPoint p) const
{
    if (!canMapFromPage())
        return 0;
    // cos(skew) is the determinant of the forward mapping, so this pair of formulas undoes it
    // exactly, apart from floating-point error.
    const double a = m_rotation + m_skew;
    return (std::cos(a) * (p.x() - m_x) + std::sin(a) * (p.y() - m_y)) / std::cos(m_skew);
}

double CTPrlgramm::fromPageY(QPoint p) const
{
    if (!canMapFromPage())
        return 0;
    return (std::cos(m_rotation) * (p.y() - m_y) - std::sin(m_rotation) * (p.x() - m_x))
            / std::cos(m_skew);
}

QPoint CTPrlgramm::mapToPage(double u, double v) const
{
    return roundedPoint(toPageX(u, v), toPageY(u, v));
}

QPoint CTPrlgramm::mapToPage(QPoint local) const
{
    return mapToPage(double(local.x()), double(local.y()));
}

QPoint CTPrlgramm::mapFromPage(QPoint p) const { return roundedPoint(fromPageX(p), fromPageY(p)); }

QPoint CTPrlgramm::mapFromPage(int x, int y) const { return mapFromPage(QPoint(x, y)); }

// The origin corner stays fixed and a negative factor mirrors. With origin (10, 10) and no angles,
// (14, 12) scaled by 2 and -1 goes to (18, 8). With parallel sides the point is returned as it is,
// as zero coordinates would drop it on the origin.
QPoint CTPrlgramm::scalePoint(QPoint p, double sx, double sy) const
{
    if (!canMapFromPage())
        return p;
    return mapToPage(fromPageX(p) * sx, fromPageY(p) * sy);
}

QPoint CTPrlgramm::skewPoint(QPoint p, double dx, double dy) const
{
    if (!canMapFromPage() || m_width == 0 || m_height == 0)
        return p;
    const double u = fromPageX(p);
    const double v = fromPageY(p);
    // The shift grows with the distance from the side: at height 100, a point with v = 50 and dx =
    // 20 moves 10 along u. Both terms use the unshifted u and v.
    return mapToPage(u + (v / m_height) * dx, v + (u / m_width) * dy);
}

void CTPrlgramm::moveBy(int dx, int dy)
{
    m_x += dx;
    m_y += dy;
}

// The origin corner stays; a size may turn negative, which normalize() resolves.
void CTPrlgramm::resizeBy(double dw, double dh)
{
    m_width += dw;
    m_height += dh;
}

// A single call wraps at most once: the trackers add small angles.
void CTPrlgramm::wrapRotation()
{
    if (m_rotation > kTwoPi)
        m_rotation -= kTwoPi;
    else if (m_rotation < -kTwoPi)
        m_rotation += kTwoPi;
}

void CTPrlgramm::rotate(QPoint centre, double angle)
{
    // Both results need the old origin, so neither is stored before the other is computed.
    const double x = rotatedX(m_x, m_y, centre, angle);
    const double y = rotatedY(m_x, m_y, centre, angle);
    m_x = x;
    m_y = y;
    m_rotation += angle;
    wrapRotation();
}

// Moves each side outwards by the margin, measured along the sides. A negative size runs the other
// way, so the signs flip: width 10 with margin 3 becomes 16 from u = -3, width -10 becomes -16
// from u = 3.
void CTPrlgramm::inflate(double margin)
{
    const double u = m_width < 0 ? margin : -margin;
    const double v = m_height < 0 ? margin : -margin;
    const double x = toPageX(u, v);
    const double y = toPageY(u, v);
    m_x = x;
    m_y = y;
    m_width += m_width < 0 ? -2 * margin : 2 * margin;
    m_height += m_height < 0 ? -2 * margin : 2 * margin;
}

// Moves the origin to the other end of a negative side, so the same area is covered: unrotated, x
// = 50 with width -20 becomes x = 30 with width 20.
void CTPrlgramm::normalize()
{
    const double u = m_width < 0 ? m_width : 0;
    const double v = m_height < 0 ? m_height : 0;
    if (u == 0 && v == 0)
        return;
    const double x = toPageX(u, v);
    const double y = toPageY(u, v);
    m_x = x;
    m_y = y;
    m_width = std::abs(m_width);
    m_height = std::abs(m_height);
}

void CTPrlgramm::skewX(double d)
{
    // Slides the far end of the second side by d against the first side's direction; the law of
    // cosines gives the new length. From height 3 without skew, d = 4 gives height 5 and adds
    // asin(0.8) to the skew.
    const double height
            = std::sqrt(m_height * m_height + d * d + 2 * m_height * d * std::sin(m_skew));
    if (height == 0 || !std::isfinite(height))
        return;
    const double t = d * std::cos(m_skew) / height;
    m_height = height;
    m_skew += arcSine(t);
}

void CTPrlgramm::skewY(double d)
{
    // Slides the far end of the first side by d along the second. From width 4 without skew, d = 3
    // gives width 5 and turns the side by asin(0.6).
    const double width = std::sqrt(m_width * m_width + d * d - 2 * m_width * d * std::sin(m_skew));
    if (width == 0 || !std::isfinite(width))
        return;
    const double t = d * std::cos(m_skew) / width;
    const double rotation = m_rotation + arcSine(t);
    m_width = width;
    // The skew gives up what the rotation gains, so the second side keeps its direction. This
    // needs the old rotation and must come before it is replaced.
    m_skew += m_rotation - rotation;
    m_rotation = rotation;
    wrapRotation();
}

// The corner names follow the local axes: after a turn or with a negative size, this need not be
// the top left on the page.
QPoint CTPrlgramm::topLeft() const { return roundedPoint(m_x, m_y); }

QPoint CTPrlgramm::topRight() const { return mapToPage(m_width, 0); }

QPoint CTPrlgramm::bottomRight() const { return mapToPage(m_width, m_height); }

QPoint CTPrlgramm::bottomLeft() const { return mapToPage(0, m_height); }

QPoint CTPrlgramm::topMiddle() const { return mapToPage(m_width / 2, 0); }

QPoint CTPrlgramm::rightMiddle() const { return mapToPage(m_width, m_height / 2); }

QPoint CTPrlgramm::bottomMiddle() const { return mapToPage(m_width / 2, m_height); }

QPoint CTPrlgramm::leftMiddle() const { return mapToPage(0, m_height / 2); }

QPoint CTPrlgramm::center() const { return mapToPage(m_width / 2, m_height / 2); }

// Order: four corners around from the origin, the four side middles starting at the first side,
// then the centre. handlePoints() keeps it.
QPolygon CTPrlgramm::points() const
{
    return QPolygon({topLeft(), topRight(), bottomRight(), bottomLeft(), topMiddle(), rightMiddle(),
                     bottomMiddle(), leftMiddle(), center()});
}

QPolygon CTPrlgramm::handlePoints(double margin) const
{
    // Inflates a copy, so asking for handles leaves the frame alone.
    CTPrlgramm inflated = *this;
    inflated.inflate(margin);
    return inflated.points();
}

QPolygon CTPrlgramm::corners() const
{
    return QPolygon({topLeft(), topRight(), bottomRight(), bottomLeft()});
}

QRect CTPrlgramm::boundingRect() const { return points().boundingRect(); }

bool CTPrlgramm::contains(QPoint p) const
{
    return QRegion(corners(), Qt::OddEvenFill).contains(p);
}

bool CTPrlgramm::isInside(const QRect &r) const
{
    // Four corners are enough, since a rectangle holding them holds everything between them.
    const QPolygon c = corners();
    return std::all_of(c.begin(), c.end(), [&r](const QPoint &p) { return r.contains(p); });
}

void CTPrlgramm::draw(QPainter *p) const { p->drawPolygon(corners(), Qt::OddEvenFill); }
