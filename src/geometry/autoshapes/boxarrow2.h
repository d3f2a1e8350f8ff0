#ifndef PARVANE_AUTOSHAPE_BOXARROW2_H
#define PARVANE_AUTOSHAPE_BOXARROW2_H

#include "geometry/autoshapes/autoshape.h"

// A box with two opposite arrows: 1104 up and down, 1105 left and right. Handle 0 is the corner
// where a shaft leaves the box, handle 1 the outer corner of the first head's base.
class CTAutoShape_BoxArrow_2 : public CTAutoShape
{
public:
    CTAutoShape_BoxArrow_2(const QRect &r, int typeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
