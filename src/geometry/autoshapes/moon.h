#ifndef PARVANE_AUTOSHAPE_MOON_H
#define PARVANE_AUTOSHAPE_MOON_H

#include "geometry/autoshapes/autoshape.h"

// An ellipse whose left and right points are two handles on the middle line: moved inwards,
// they turn it into a half disc and then a crescent.
class CTAutoShape_Moon : public CTAutoShape
{
public:
    static constexpr int moonTypeId = 1750;

    // The type id is always 1750.
    explicit CTAutoShape_Moon(const QRect &r, int typeId = moonTypeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
