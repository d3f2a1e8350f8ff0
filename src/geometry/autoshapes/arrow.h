#ifndef PARVANE_AUTOSHAPE_ARROW_H
#define PARVANE_AUTOSHAPE_ARROW_H

#include "geometry/autoshapes/autoshape.h"

// A block arrow with one head: 1000 right, 1001 left, 1002 up, 1003 down, and 1004 to 1007 the
// same with a notched tail. param1 is the direction (1000 to 1003), param2 1 when notched.
// Handle 0 is the corner where shaft and head meet; handle 1, when notched, slides along the
// middle line and sets the depth of the notch.
class CTAutoShape_Arrow : public CTAutoShape
{
public:
    CTAutoShape_Arrow(const QRect &r, int typeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
