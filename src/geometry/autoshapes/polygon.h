#ifndef PARVANE_AUTOSHAPE_POLYGON_H
#define PARVANE_AUTOSHAPE_POLYGON_H

#include "geometry/autoshapes/autoshape.h"

// The regular polygon of 3 to 16 corners (param1), one corner pointing straight up. The triangle
// has four nodes, the first two on its top corner, so that every kind has four reference nodes.
class CTAutoShape_Poligon : public CTAutoShape
{
public:
    CTAutoShape_Poligon(const QRect &r, int typeId);

    void createNodes() override;
    void layoutNodes() override;

    // Corner i's direction from the centre; clockwise on the screen from the top corner.
    double cornerAngle(int i) const;

protected:
    // max(n, 4): the triangle keeps four nodes.
    int cornerNodeCount() const;
    // The point at angle a scaled by f, truncated in the frame's units.
    QPoint corner(const LayoutFrame &frame, double a, double f) const;
};

#endif
