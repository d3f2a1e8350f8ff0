/*
 * Draws a closed curve through the top, right, bottom and left points, nodes 1, 3, 5 and 7, with
 * the left and right ones taken from the handles. The control arms are set on these four first,
 * and the even nodes are then split off the finished arcs.
 */
#include "geometry/autoshapes/moon.h"

#include "geometry/autoshapes/autoshapelayout.h"

namespace {

// The handles never come closer than this, so that the two sides never cross.
constexpr int minimumGap = 10;

} // namespace

CTAutoShape_Moon::CTAutoShape_Moon(const QRect &r, int) : CTAutoShape(r)
{
    typeId = moonTypeId;
    CTAutoShape_Moon::createNodes();
    static constexpr HandleStart starts[] = {{0, 1, 1, 2}, {1, 1, 1, 2}};
    AutoShapeLayout(*this).addHandles(starts);
}

void CTAutoShape_Moon::createNodes() { AutoShapeLayout::appendCornerNodes(*this, 8, {0, 2, 4, 6}); }

void CTAutoShape_Moon::layoutNodes()
{
    AutoShapeLayout layout(*this);
    const auto [w, h] = layout.extent();
    layout.setY(0, h / 2);
    // Stopping at w - minimumGap leaves room for the right handle: with w = 240, x0 is at most 230
    // and x1 then 240.
    const int x0 = layout.clampX(0, 0, w - minimumGap);
    layout.setY(1, h / 2);
    const int x1 = layout.clampX(1, x0 + minimumGap, w);

    const double k = quarterArcFactor();
    // Signed on purpose: negative left of the middle, zero at it, which flattens the side, and
    // positive beyond it, which bends the side inwards.
    const int leftArm = int(k * (x0 - w / 2));
    const int rightArm = int(k * (x1 - w / 2));
    // For an odd height the lower half is one unit longer, as with 3 and 2 for h = 5, so each half
    // has its own arm.
    const int downArm = int(k * (h - h / 2));
    const int upArm = int(k * (h / 2));
    // Nodes 1, 3, 5 and 7 are placed; the others are split off the arcs between them below.
    layout.place(
            {{0, 0}, {w / 2, 0}, {0, 0}, {x1, h / 2}, {0, 0}, {w / 2, h}, {0, 0}, {x0, h / 2}});
    setOutgoingOffset(1, rightArm, 0);
    setIncomingOffset(1, leftArm, 0);
    setOutgoingOffset(3, 0, downArm);
    setIncomingOffset(3, 0, -upArm);
    setOutgoingOffset(5, leftArm, 0);
    setIncomingOffset(5, rightArm, 0);
    setOutgoingOffset(7, 0, -upArm);
    setIncomingOffset(7, 0, downArm);

    splitSegment(0, 7, 1, 0.5);
    splitSegment(2, 1, 3, 0.5);
    splitSegment(4, 3, 5, 0.5);
    splitSegment(6, 5, 7, 0.5);
}
