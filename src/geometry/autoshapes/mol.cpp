/*
 * Builds the outline as a ring of twelve points about the frame's centre, joined by quarter
 * ellipses. The two handles are reduced to the half sizes a and b, from which the whole ring
 * follows, and one loop then sets the position and both control arms of each node.
 */
#include "geometry/autoshapes/mol.h"

#include "geometry/autoshapes/autoshapelayout.h"

#include <cstdlib>

namespace {

constexpr int ringSize = 12;

} // namespace

CTAutoShape_Mol::CTAutoShape_Mol(const QRect &r, int) : CTAutoShape(r)
{
    typeId = molTypeId;
    CTAutoShape_Mol::createNodes();
    static constexpr HandleStart starts[] = {{1, 2, 1, 4}, {1, 4, 0, 1}};
    AutoShapeLayout(*this).addHandles(starts);
}

void CTAutoShape_Mol::createNodes()
{
    AutoShapeLayout::appendCornerNodes(*this, ringSize, {0, 4, 6, 10});
}

void CTAutoShape_Mol::layoutNodes()
{
    AutoShapeLayout layout(*this);
    const auto [w, h] = layout.extent();
    layout.setX(0, w / 2);
    // The waist's half sizes point the way the frame faces: a flipped frame gives the mirror
    // image, not a waist on the far side of the middle.
    const int a = std::abs(layout.clampX(1, 0, w) - w / 2) * (w < 0 ? -1 : 1);
    layout.setY(1, 0);
    // Only the distance from the middle counts, so a handle above or below it by the same amount
    // gives the same waist: with h = 240, y = 60 and y = 180 both give b = 60.
    const int b = std::abs(layout.clampY(0, 0, h) - h / 2) * (h < 0 ? -1 : 1);

    // About the centre; every segment is a quarter ellipse.
    const QPoint ring[ringSize] = {
            {-a, -(h / 2)}, {-(a / 2), (-(h / 2) - b) / 2},
            {0, -b},        {a / 2, (-(h / 2) - b) / 2},
            {a, -(h / 2)},  {w / 2, 0},
            {a, h / 2},     {a / 2, (h / 2 + b) / 2},
            {0, b},         {-(a / 2), (h / 2 + b) / 2},
            {-a, h / 2},    {-(w / 2), 0},
    };
    const double k = quarterArcFactor();
    const LayoutFrame f = layoutFrame();
    const QPoint centre(f.left + w / 2, f.top + h / 2);
    for (int i = 0; i < ringSize; ++i) {
        const QPoint p = ring[i];
        const QPoint next = ring[(i + 1) % ringSize] - p;
        const QPoint previous = ring[(i + ringSize - 1) % ringSize] - p;
        moveNodeTo(i, centre.x() + p.x(), centre.y() + p.y());
        // The curve runs horizontally through even nodes and vertically through odd ones. Each arm
        // is k times the distance to the neighbour along that axis, which makes every segment a
        // quarter ellipse.
        if (i % 2 == 0) {
            setOutgoingOffset(i, int(k * next.x()), 0);
            setIncomingOffset(i, int(k * previous.x()), 0);
        } else {
            setOutgoingOffset(i, 0, int(k * next.y()));
            setIncomingOffset(i, 0, int(k * previous.y()));
        }
    }
}
