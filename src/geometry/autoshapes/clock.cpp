#include "geometry/autoshapes/clock.h"

#include "geometry/node.h"

#include <cstdlib>

namespace {

// An offset from the frame's near side, folded back from the far side once it passes the
// middle, so that a handle and its mirror image give the same shape.
int folded(int offset, int extent)
{
    return std::abs(offset) > std::abs(extent / 2) ? extent - offset : offset;
}

// A control arm of a bulge: its node, which of its two control points, the direction and
// whether it is an arm at the bulge's tip.
struct BulgeArm
{
    int node;
    bool outgoing;
    QPoint direction;
    bool tip;
};

constexpr BulgeArm sidewaysArms[] = {
        {2, true, {1, 0}, false},  {3, false, {0, -1}, true},  {3, true, {0, 1}, true},
        {4, false, {1, 0}, false}, {7, true, {-1, 0}, false},  {8, false, {0, 1}, true},
        {8, true, {0, -1}, true},  {9, false, {-1, 0}, false},
};

constexpr BulgeArm standingArms[] = {
        {1, true, {0, -1}, false},  {2, false, {-1, 0}, true}, {2, true, {1, 0}, true},
        {3, false, {0, -1}, false}, {6, true, {0, 1}, false},  {7, false, {1, 0}, true},
        {7, true, {-1, 0}, true},   {8, false, {0, 1}, false},
};

} // namespace

CTAutoShape_Clock::CTAutoShape_Clock(const QRect &r, int typeId) : CTAutoShape(r)
{
    this->typeId = typeId;
    param1 = typeId;
    CTAutoShape_Clock::createNodes();
    const LayoutFrame f = layoutFrame();
    if (upright()) {
        addControlHandle(f.left + f.width / 4, f.top + f.height / 3);
        addControlHandle(f.left, f.top + 5 * f.height / 12);
    } else {
        addControlHandle(f.left + f.width / 3, f.top + f.height / 4);
        addControlHandle(f.left + 5 * f.width / 12, f.top);
    }
}

void CTAutoShape_Clock::createNodes()
{
    const int first = m_nodes.size();
    for (int i = 0; i < 10; ++i)
        m_nodes.append(new CTNode(0, 0));
    const int flagged[2][4] = {{0, 1, 5, 6}, {0, 4, 5, 9}};
    for (int i : flagged[upright() ? 1 : 0])
        m_nodes.at(first + i)->setState(true);
}

void CTAutoShape_Clock::layoutNodes()
{
    const LayoutFrame f = layoutFrame();
    const int w = f.width;
    const int h = f.height;
    CTNode *depth = controlHandles.at(0);
    CTNode *end = controlHandles.at(1);
    QPoint at = depth->position();
    clampToFrame(&at);
    moveNodeTo(depth, at.x(), at.y());
    const int a = folded(at.x() - f.left, w);
    const int b = folded(at.y() - f.top, h);
    int c = 0;
    if (upright()) {
        moveNodeTo(end, f.left, clampBetween(end->position().y(), f.top + b, f.top + h - b));
        c = folded(end->position().y() - f.top, h);
    } else {
        moveNodeTo(end, clampBetween(end->position().x(), f.left + a, f.left + w - a), f.top);
        c = folded(end->position().x() - f.left, w);
    }

    const QPoint sideways[10] = {{c, 0},     {w - c, 0}, {w - a, b}, {w, h / 2}, {w - a, h - b},
                                 {w - c, h}, {c, h},     {a, h - b}, {0, h / 2}, {a, b}};
    const QPoint standing[10] = {{0, c},     {a, b},         {w / 2, 0}, {w - a, b}, {w, c},
                                 {w, h - c}, {w - a, h - b}, {w / 2, h}, {a, h - b}, {0, h - c}};
    const QPoint *positions = upright() ? standing : sideways;
    for (int i = 0; i < 10; ++i)
        moveNodeTo(i, f.left + positions[i].x(), f.top + positions[i].y());

    // p is the arm of the arcs that meet the slanted sides, q of those that meet in the bulge's
    // tip: quarter-ellipse arms over the bulge's depth and over the rest of the half side.
    const double k = quarterArcFactor();
    const int p = int(k * (upright() ? b : a));
    const int q = int(k * (upright() ? w / 2 - a : h / 2 - b));
    for (const BulgeArm &arm : upright() ? standingArms : sidewaysArms) {
        const QPoint offset = arm.direction * (arm.tip ? q : p);
        if (arm.outgoing)
            setOutgoingOffset(arm.node, offset.x(), offset.y());
        else
            setIncomingOffset(arm.node, offset.x(), offset.y());
    }
}
