#ifndef PARVANE_AUTOSHAPE_FLOWER_H
#define PARVANE_AUTOSHAPE_FLOWER_H

#include "geometry/autoshapes/polygon.h"

// The flower of 3 to 48 petals (param1): the polygon's corners joined by curves that bulge
// towards the middle between two corners. Its handle slides down the vertical centre line and
// sets the bulge from pulled in (top) to a full petal (bottom).
class CTAutoShape_Flower : public CTAutoShape_Poligon
{
public:
    CTAutoShape_Flower(const QRect &r, int typeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
