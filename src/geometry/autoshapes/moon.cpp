#include "geometry/autoshapes/moon.h"

#include "geometry/node.h"

namespace {

// The handles never come closer than this, so that the two sides never cross.
constexpr int minimumGap = 10;

} // namespace

CTAutoShape_Moon::CTAutoShape_Moon(const QRect &r, int) : CTAutoShape(r)
{
    typeId = moonTypeId;
    CTAutoShape_Moon::createNodes();
    const LayoutFrame f = layoutFrame();
    addControlHandle(f.left, f.top + f.height / 2);
    addControlHandle(f.left + f.width, f.top + f.height / 2);
}

void CTAutoShape_Moon::createNodes()
{
    for (int i = 0; i < 8; ++i) {
        auto *node = new CTNode(0, 0);
        node->setState(i % 2 == 0);
        m_nodes.append(node);
    }
}

void CTAutoShape_Moon::layoutNodes()
{
    const LayoutFrame f = layoutFrame();
    const int w = f.width;
    const int h = f.height;
    CTNode *left = controlHandles.at(0);
    CTNode *right = controlHandles.at(1);
    moveNodeTo(left, clampBetween(left->position().x(), f.left, f.left + w - minimumGap),
               f.top + h / 2);
    moveNodeTo(right,
               clampBetween(right->position().x(), left->position().x() + minimumGap, f.left + w),
               f.top + h / 2);
    const int x0 = left->position().x() - f.left;
    const int x1 = right->position().x() - f.left;

    const double k = quarterArcFactor();
    const int leftArm = int(k * (x0 - w / 2));
    const int rightArm = int(k * (x1 - w / 2));
    const int downArm = int(k * (h - h / 2));
    const int upArm = int(k * (h / 2));
    const auto place = [&](int i, int x, int y) { moveNodeTo(i, f.left + x, f.top + y); };
    place(1, w / 2, 0);
    setOutgoingOffset(1, rightArm, 0);
    setIncomingOffset(1, leftArm, 0);
    place(3, x1, h / 2);
    setOutgoingOffset(3, 0, downArm);
    setIncomingOffset(3, 0, -upArm);
    place(5, w / 2, h);
    setOutgoingOffset(5, leftArm, 0);
    setIncomingOffset(5, rightArm, 0);
    place(7, x0, h / 2);
    setOutgoingOffset(7, 0, -upArm);
    setIncomingOffset(7, 0, downArm);

    splitSegment(0, 7, 1, 0.5);
    splitSegment(2, 1, 3, 0.5);
    splitSegment(4, 3, 5, 0.5);
    splitSegment(6, 5, 7, 0.5);
}
