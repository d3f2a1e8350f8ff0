#ifndef PARVANE_AUTOSHAPE_ARROW3_H
#define PARVANE_AUTOSHAPE_ARROW3_H

#include "geometry/autoshapes/autoshape.h"

// Three heads from a common shaft, two opposite and one at right angles: 1010 up, down and
// right; 1011 up, down and left; 1012 left, right and up; 1013 left, right and down. Handle 0 is
// the base corner of an opposite head, handle 1 the base corner of the side head and handle 2
// the corner where the two shafts meet; each is kept in range of the ones before it.
class CTAutoShape_Arrow_3 : public CTAutoShape
{
public:
    CTAutoShape_Arrow_3(const QRect &r, int typeId);

    void createNodes() override;
    void layoutNodes() override;

private:
    void layoutVertical();
    void layoutHorizontal();
};

#endif
