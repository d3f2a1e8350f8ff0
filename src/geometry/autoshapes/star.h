#ifndef PARVANE_AUTOSHAPE_STAR_H
#define PARVANE_AUTOSHAPE_STAR_H

#include "geometry/autoshapes/polygon.h"

// The star of 3 to 48 points (param1): outer points on the polygon's corners and inner points
// between them. Handle 0 slides along the top side and turns the inner points; handle 1 slides
// along the left side and sets their distance from the centre.
class CTAutoShape_Star : public CTAutoShape_Poligon
{
public:
    CTAutoShape_Star(const QRect &r, int typeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
