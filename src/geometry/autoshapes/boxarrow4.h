#ifndef PARVANE_AUTOSHAPE_BOXARROW4_H
#define PARVANE_AUTOSHAPE_BOXARROW4_H

#include "geometry/autoshapes/autoshape.h"

// A box with arrows in all four directions (1110). Handle 0 sets the box's left side and the
// side shafts, handle 1 the box's top and the vertical shafts, handle 2 the side heads and
// handle 3 the up and down heads, each kept clear of the ones before it.
class CTAutoShape_BoxArrow_4 : public CTAutoShape
{
public:
    static constexpr int boxArrow4TypeId = 1110;

    explicit CTAutoShape_BoxArrow_4(const QRect &r, int typeId = boxArrow4TypeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
