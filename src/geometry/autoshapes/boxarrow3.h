#ifndef PARVANE_AUTOSHAPE_BOXARROW3_H
#define PARVANE_AUTOSHAPE_BOXARROW3_H

#include "geometry/autoshapes/autoshape.h"

// A box with three arrows: 1106 box at the left, arrows up, down and right; 1107 box at the
// right, arrows up, down and left; 1108 box at the bottom, arrows up, left and right; 1109 box at
// the top, arrows down, left and right. Handle 0 is where the single arrow leaves the box,
// handle 1 the box's other extent and the shafts of the two opposite arrows, handle 2 the single
// arrow's head and handle 3 the heads of the opposite ones.
class CTAutoShape_BoxArrow_3 : public CTAutoShape
{
public:
    CTAutoShape_BoxArrow_3(const QRect &r, int typeId);

    void createNodes() override;
    void layoutNodes() override;

private:
    void layoutSideways();
    void layoutUpDown();
};

#endif
