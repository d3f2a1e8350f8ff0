#ifndef PARVANE_AUTOSHAPE_PERGAMENT_H
#define PARVANE_AUTOSHAPE_PERGAMENT_H

#include "geometry/autoshapes/autoshape.h"

// A sheet of parchment: a rectangle whose four sides are S-shaped waves. The handle's distance
// from the frame's centre sets the waves; at the centre the sides are straight.
class CTAutoShape_Pergament : public CTAutoShape
{
public:
    static constexpr int pergamentTypeId = 1800;

    // The type id is always 1800.
    explicit CTAutoShape_Pergament(const QRect &r, int typeId = pergamentTypeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
