/*
 * Extends the polygon to a star by doubling its nodes: even nodes are the outer points, odd ones
 * the inner points that follow them. The base constructor must have made and flagged the polygon's
 * nodes before this class appends its own and moves the flags. At layout the two handles are put
 * back on their sides and read as shares of the frame, which give the turn and the distance of the
 * inner points.
 */
#include "geometry/autoshapes/star.h"

#include "geometry/geometryhelpers.h"
#include "geometry/node.h"

#include <algorithm>
#include <cstdlib>

CTAutoShape_Star::CTAutoShape_Star(const QRect &r, int typeId) : CTAutoShape_Poligon(r, typeId)
{
    const LayoutFrame f = layoutFrame();
    this->typeId = typeId;
    param1 = typeId % 100;
    CTAutoShape_Star::createNodes();
    addControlHandle(f.left + f.width / 4, f.top + f.height);
    addControlHandle(f.left, param1 > 3 ? f.top + f.height / 2 : f.top + f.height / 4);
}

void CTAutoShape_Star::createNodes()
{
    const int n = param1;
    // The triangle already has four nodes, so two more make six; the other kinds double n.
    const int added = n == 3 ? 2 : n;
    for (int i = 0; i < added; ++i)
        m_nodes.append(new CTNode(0, 0));
    if (n == 3) {
        for (int i = 0; i < 6; ++i)
            m_nodes.at(i)->setState(i == 0 || i == 1 || i == 4 || i == 5);
        return;
    }
    // Corner i becomes outer point 2i: its reference flag moves with it.
    for (int i = n - 1; i >= 1; --i) {
        // Going down keeps a moved flag from being met again: with 5 points the flags 4, 3 and 2
        // go to 8, 6 and 4, whereas going up would carry 2 to 4 and on to 8.
        if (2 * i < m_nodes.size() && m_nodes.at(i)->state()) {
            m_nodes.at(2 * i)->setState(true);
            m_nodes.at(i)->setState(false);
        }
    }
}

void CTAutoShape_Star::layoutNodes()
{
    const LayoutFrame f = layoutFrame();
    CTNode *turn = controlHandles.at(0);
    CTNode *depth = controlHandles.at(1);
    moveNodeTo(turn, clampBetween(turn->position().x(), f.left, f.left + f.width), f.top);
    moveNodeTo(depth, f.left, clampBetween(depth->position().y(), f.top, f.top + f.height));
    // Shares of the frame's size, whichever way it faces: a frame turned over by a flip gives
    // the mirror image, not inner points thrown across the centre.
    const double along
            = std::min(std::abs(turn->position().x() - f.left) / std::abs(double(f.width)), 1.0);
    const double inner
            = std::min(std::abs(depth->position().y() - f.top) / std::abs(double(f.height)), 1.0);
    const int n = param1;
    for (int i = 0; i < n; ++i) {
        // The triangle's first two angles are both the top, so the first is skipped.
        const double a = cornerAngle(n == 3 ? i + 1 : i);
        // Corners are 2 pi / n apart, so the handle's starting share of 0.25 puts the inner point
        // exactly halfway: 36 degrees on for 5 points.
        const double b = a + along * 4 * kPi / n;
        const QPoint outer = corner(f, a, 1);
        const QPoint between = corner(f, b, inner);
        moveNodeTo(2 * i, outer.x(), outer.y());
        moveNodeTo(2 * i + 1, between.x(), between.y());
    }
}
