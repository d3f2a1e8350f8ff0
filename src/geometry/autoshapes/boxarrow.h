#ifndef PARVANE_AUTOSHAPE_BOXARROW_H
#define PARVANE_AUTOSHAPE_BOXARROW_H

#include "geometry/autoshapes/autoshape.h"

// A box with one block arrow growing out of it: 1100 right, 1101 left, 1102 up, 1103 down.
// Handle 0 is the corner where the shaft leaves the box, handle 1 the outer corner of the head's
// base, kept between the box and the frame's far side.
class CTAutoShape_BoxArrow : public CTAutoShape
{
public:
    CTAutoShape_BoxArrow(const QRect &r, int typeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
