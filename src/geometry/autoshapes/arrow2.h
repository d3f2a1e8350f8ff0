#ifndef PARVANE_AUTOSHAPE_ARROW2_H
#define PARVANE_AUTOSHAPE_ARROW2_H

#include "geometry/autoshapes/autoshape.h"

// A shaft with a head at both ends: 1008 up and down, 1009 left and right. Its one handle is the
// corner where the shaft meets a head; either quarter of the frame gives the same shape.
class CTAutoShape_Arrow_2 : public CTAutoShape
{
public:
    CTAutoShape_Arrow_2(const QRect &r, int typeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
