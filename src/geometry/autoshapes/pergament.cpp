#include "geometry/autoshapes/pergament.h"

#include "geometry/autoshapes/autoshapelayout.h"

#include <algorithm>

CTAutoShape_Pergament::CTAutoShape_Pergament(const QRect &r, int) : CTAutoShape(r)
{
    typeId = pergamentTypeId;
    CTAutoShape_Pergament::createNodes();
    static constexpr HandleStart start[] = {{1, 3, 1, 2}};
    AutoShapeLayout(*this).addHandles(start);
}

void CTAutoShape_Pergament::createNodes()
{
    AutoShapeLayout::appendCornerNodes(*this, 4, {0, 1, 2, 3});
}

void CTAutoShape_Pergament::layoutNodes()
{
    AutoShapeLayout layout(*this);
    const auto [w, h] = layout.extent();
    const auto [x0, y0] = layout.clampIntoFrame(0);
    // The vertical share is divided by the whole height: it stays within -0.5 and 0.5.
    const double sx = std::clamp((x0 - 0.5 * w) / (0.5 * w), -1.0, 1.0);
    const double sy = std::clamp((y0 - 0.5 * h) / h, -1.0, 1.0);
    const int p = int(sx * (w / 2));
    const int q = int(sy * (h / 2));

    // The corners lie the truncated half extent either side of the centre (W/2, H/2): for an odd
    // width the right side is a unit short of L + W.
    const int right = 2 * (w / 2);
    const int bottom = 2 * (h / 2);
    layout.place({{0, 0}, {right, 0}, {right, bottom}, {0, bottom}});
    setOutgoingOffset(0, 0, q);
    setIncomingOffset(0, p, 0);
    setOutgoingOffset(1, p, 0);
    setIncomingOffset(1, 0, -q);
    setOutgoingOffset(2, 0, -q);
    setIncomingOffset(2, -p, 0);
    setOutgoingOffset(3, -p, 0);
    setIncomingOffset(3, 0, q);
}
