#ifndef PARVANE_AUTOSHAPE_ROUNDRECT_H
#define PARVANE_AUTOSHAPE_ROUNDRECT_H

#include "geometry/autoshapes/autoshape.h"

// A rectangle whose corners are cut by circular arcs: convex (2100, param1 1) or biting into the
// corners (2101, param1 0). Its handle slides along the top side; its distance from the left side
// is the radius, at most half the shorter side.
class CTAutoShape_RoundRect : public CTAutoShape
{
public:
    CTAutoShape_RoundRect(const QRect &r, int typeId);

    void createNodes() override;
    void layoutNodes() override;

protected:
    // Nodes 0 to 11 on the frame; returns the radius, handle 0's offset from the left side.
    int layoutBody();
    // Node 3e + 1 is the middle of edge e (top, right, bottom, left); 3e and 3e + 2 are where
    // its straight part begins and ends.
    static constexpr int bodyNodeCount = 12;
};

#endif
