/*
 * Builds the rounded rectangle from twelve nodes, three per edge, and recomputes them from the
 * frame and the handle at each layout. The handle's clamped offset becomes a share s of the
 * largest radius, and every corner is derived from the middles of its two edges, first about the
 * centre and then shifted onto the frame. Convex and concave corners share their end points and
 * differ only in the control points.
 */
#include "geometry/autoshapes/roundrect.h"

#include "geometry/autoshapes/autoshapelayout.h"
#include "geometry/node.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int truncated(double v) { return int(v); }

} // namespace

CTAutoShape_RoundRect::CTAutoShape_RoundRect(const QRect &r, int typeId) : CTAutoShape(r)
{
    param1 = typeId % 2 == 0 ? 1 : 0;
    this->typeId = typeId;
    const LayoutFrame f = layoutFrame();
    addControlHandle(f.left + std::min(f.width, f.height) / 8, f.top);
    CTAutoShape_RoundRect::createNodes();
}

void CTAutoShape_RoundRect::createNodes()
{
    for (int i = 0; i < bodyNodeCount; ++i) {
        auto *node = new CTNode(0, 0);
        // The reference nodes are the ends of the straight parts of the top and bottom edges.
        node->setState(i == 0 || i == 2 || i == 6 || i == 8);
        m_nodes.append(node);
    }
}

void CTAutoShape_RoundRect::layoutNodes() { layoutBody(); }

int CTAutoShape_RoundRect::layoutBody()
{
    const LayoutFrame f = layoutFrame();
    const int W = f.width;
    const int H = f.height;
    // The shorter side, signed like the width; never 0, since W and H are at least 2 in size.
    const int m = W < 0 ? -std::min(std::abs(W), std::abs(H)) : std::min(std::abs(W), std::abs(H));
    AutoShapeLayout layout(*this);
    layout.setY(0, 0);
    const int x0 = layout.clampX(0, 0, m / 2);
    // m / 2 above is an integer division but 0.5 * m is not, so an odd side stays just short of 1:
    // with m = 5 the handle reaches 2 and s is 0.8.
    const double s = std::clamp(std::abs(x0 / (0.5 * m)), 0.0, 1.0);
    // Stretch factors that make both radii of every arc s * m / 2.
    const bool wide = std::abs(H) < std::abs(W);
    // For W = 200 and H = 100, K is 0.5 and J is 1, so the half sides 100 and 50 both become 50; a
    // handle offset of 20 gives s = 0.4 and a radius of 20 on both axes.
    const double K = wide ? std::abs(double(H) / W) : 1.0;
    const double J = wide ? 1.0 : std::abs(double(W) / H);
    const double kappa = quarterArcFactor();
    const bool convex = param1 == 1;
    // Pass i handles the corner between edge p and the next edge i: pass 0 sets nodes 10 and 11 of
    // the left edge and node 0 of the top edge. With s = 0 nodes 3p + 2 and 3i meet on the corner
    // and their offsets vanish, leaving a plain rectangle.
    for (int i = 0; i < 4; ++i) {
        const int p = (i + 3) % 4;
        const QPoint before = autoShapeSideNormals[p];
        const QPoint after = autoShapeSideNormals[i];
        const QPoint l(W * before.x() / 2, H * before.y() / 2);
        moveNodeTo(3 * p + 1, l.x(), l.y());
        const QPoint n(W * after.x() / 2, H * after.y() / 2);
        const QPoint c = l + n;
        const QPoint u(truncated(K * l.x()), truncated(J * l.y()));
        const QPoint v(truncated(K * n.x()), truncated(J * n.y()));
        moveNodeTo(3 * p + 2, c.x() - truncated(s * v.x()), c.y() - truncated(s * v.y()));
        moveNodeTo(3 * i, c.x() - truncated(s * u.x()), c.y() - truncated(s * u.y()));
        const double a = convex ? kappa * s : -kappa * s;
        // Convex arcs pull both control points toward the corner, concave ones into the shape.
        const QPoint leaving = convex ? v : u;
        const QPoint arriving = convex ? u : v;
        setOutgoingOffset(3 * p + 2, truncated(a * leaving.x()), truncated(a * leaving.y()));
        setIncomingOffset(3 * i, truncated(a * arriving.x()), truncated(a * arriving.y()));
    }
    for (int i = 0; i < bodyNodeCount; ++i)
        m_nodes.at(i)->moveBy(f.left + W / 2, f.top + H / 2);
    return x0;
}
