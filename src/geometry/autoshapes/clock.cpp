#include "geometry/autoshapes/clock.h"

#include "geometry/autoshapes/autoshapelayout.h"

namespace {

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
    static constexpr HandleStart sideways[] = {{1, 3, 1, 4}, {5, 12, 0, 1}};
    static constexpr HandleStart standing[] = {{1, 4, 1, 3}, {0, 1, 5, 12}};
    AutoShapeLayout(*this).addHandles(upright() ? standing : sideways);
}

void CTAutoShape_Clock::createNodes()
{
    AutoShapeLayout::appendCornerNodes(
            *this, 10, upright() ? std::array {0, 4, 5, 9} : std::array {0, 1, 5, 6});
}

void CTAutoShape_Clock::layoutNodes()
{
    AutoShapeLayout layout(*this);
    const auto [w, h] = layout.extent();
    // Folded: a handle and its mirror image through the frame give the same shape.
    const auto [a, b] = layout.clampIntoFrameFolded(0);
    int c = 0;
    if (upright()) {
        layout.setX(1, 0);
        c = layout.foldY(layout.clampY(1, b, h - b));
        layout.place({{0, c},
                      {a, b},
                      {w / 2, 0},
                      {w - a, b},
                      {w, c},
                      {w, h - c},
                      {w - a, h - b},
                      {w / 2, h},
                      {a, h - b},
                      {0, h - c}});
    } else {
        layout.setY(1, 0);
        c = layout.foldX(layout.clampX(1, a, w - a));
        layout.place({{c, 0},
                      {w - c, 0},
                      {w - a, b},
                      {w, h / 2},
                      {w - a, h - b},
                      {w - c, h},
                      {c, h},
                      {a, h - b},
                      {0, h / 2},
                      {a, b}});
    }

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
