#ifndef PARVANE_AUTOSHAPE_SECTOR_H
#define PARVANE_AUTOSHAPE_SECTOR_H

#include "geometry/autoshapes/pie.h"

// A ring segment: the pie's arc and, in place of the centre, the same arc scaled down about the
// frame's centre. A third handle on the vertical middle line sets the ring's thickness.
class CTAutoShape_Sector : public CTAutoShape_Pie
{
public:
    static constexpr int sectorTypeId = 2200;

    // The type id is always 2200.
    explicit CTAutoShape_Sector(const QRect &r, int typeId = sectorTypeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
