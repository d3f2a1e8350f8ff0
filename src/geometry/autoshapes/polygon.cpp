/*
 * Places the corners of a regular polygon on the ellipse inscribed in the frame. The type id
 * modulo 100 gives the corner count, which decides how many nodes exist and which are reference
 * nodes; layout then turns each cornerAngle() into a point with corner(). The star computes its
 * points with the same two functions, so a change to either moves them too.
 */
#include "geometry/autoshapes/polygon.h"

#include "geometry/geometryhelpers.h"
#include "geometry/node.h"

#include <algorithm>
#include <cmath>

namespace {

// Nodes besides node 0 that carry the reference flag, by corner count.
struct ReferenceNodes
{
    int corners;
    int nodes[3];
};

constexpr ReferenceNodes referenceNodes[] = {
        {3, {1, 2, 3}}, {4, {1, 2, 3}},  {5, {2, 3, 4}},  {6, {2, 3, 5}},
        {7, {2, 4, 5}}, {10, {2, 5, 7}}, {12, {2, 6, 8}},
};

} // namespace

CTAutoShape_Poligon::CTAutoShape_Poligon(const QRect &r, int typeId) : CTAutoShape(r)
{
    this->typeId = typeId;
    param1 = typeId % 100;
    CTAutoShape_Poligon::createNodes();
}

int CTAutoShape_Poligon::cornerNodeCount() const { return std::max(param1, 4); }

void CTAutoShape_Poligon::createNodes()
{
    const int count = cornerNodeCount();
    for (int i = 0; i < count; ++i)
        m_nodes.append(new CTNode(0, 0));
    // Quarter points are flagged unless the table has an entry: 8 corners flag 2, 4 and 6 besides
    // node 0, while 5 corners take 2, 3 and 4 from the table.
    const int q = std::max(param1 / 4, 1);
    int flagged[3] = {q, 2 * q, 3 * q};
    for (const ReferenceNodes &entry : referenceNodes)
        if (entry.corners == param1)
            std::copy(std::begin(entry.nodes), std::end(entry.nodes), flagged);
    m_nodes.at(0)->setState(true);
    for (int i : flagged)
        if (i < count)
            m_nodes.at(i)->setState(true);
}

double CTAutoShape_Poligon::cornerAngle(int i) const
{
    const int n = param1;
    if (n == 3) {
        constexpr double triangle[]
                = {-1.57079632715, -1.57079632715, 0.5235987757166667, 2.6179938785833334};
        return triangle[std::clamp(i, 0, 3)];
    }
    if (n == 0)
        return -kHalfPi;
    // Node 0 lies s corners before the top one: with 8 corners the top is node 1, with 16 it is
    // node 2.
    const int s = n < 16 ? 1 : n / 8;
    return kPi * 2 * (i - s) / n - kHalfPi;
}

QPoint CTAutoShape_Poligon::corner(const LayoutFrame &frame, double a, double f) const
{
    // The order of truncation decides the pixel: width 101 at angle 0 with f 0.5 gives 101, then
    // 50, then an offset of 25.
    return QPoint(int(f * int(std::cos(a) * frame.width)) / 2 + frame.centerX,
                  int(f * int(std::sin(a) * frame.height)) / 2 + frame.centerY);
}

void CTAutoShape_Poligon::layoutNodes()
{
    const LayoutFrame f = layoutFrame();
    for (int i = 0; i < cornerNodeCount(); ++i) {
        const QPoint p = corner(f, cornerAngle(i), 1);
        moveNodeTo(i, p.x(), p.y());
    }
}
