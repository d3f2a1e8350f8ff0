/*
 * Gives outline shapes their defaults: the optional edits do nothing until a shape overrides them,
 * while bounds and intersection are worked out from polygon(). Hit tests go to the outline object
 * instead, so contains() answers false while none is set.
 */
#include "geometry/gshape.h"

#include "geometry/node.h"
#include "geometry/prlgramm.h"
#include "geometry/shapeoutline.h"

CTGShape::CTGShape() = default;

CTGShape::~CTGShape() = default;

bool CTGShape::isParametric() const { return false; }

void CTGShape::convertToCurve(bool) { }

QPolygon CTGShape::controlPoints() const { return QPolygon(); }

void CTGShape::moveControlPoint(int, int, int, CTBlock *) { }

void CTGShape::draw(QPainter *) const { }

void CTGShape::resize(const CTPrlgramm &, double, double) { }

void CTGShape::rotate(QPoint, double) { }

void CTGShape::skew(const CTPrlgramm &, double, double) { }

// Counts as a hit once a vertex of the flattened outline lies in r, edges included; an empty
// polygon gives false.
bool CTGShape::intersects(const QRect &r) const
{
    const QPolygon points = polygon();
    for (const QPoint &p : points) {
        if (r.contains(p))
            return true;
    }
    return false;
}

QRect CTGShape::boundingRect() const
{
    return polygon().boundingRect(); // spans min to max in both axes, right = max x
}

bool CTGShape::contains(QPoint p) const { return m_outline && m_outline->hitTest(p.x(), p.y(), 1); }

void CTGShape::setOutline(std::unique_ptr<CTShapeOutline> outline)
{
    m_outline = std::move(outline);
}

std::optional<QPoint> CTGShape::turnCentre() const { return std::nullopt; }
