#ifndef PARVANE_AUTOSHAPE_ARROW4_H
#define PARVANE_AUTOSHAPE_ARROW4_H

#include "geometry/autoshapes/autoshape.h"

// A cross of four arrows (1014). Handle 0 sets the left and right heads, handle 1 the up and
// down heads, handle 2 the corner where the shafts cross; each stays out of the heads before it.
class CTAutoShape_Arrow_4 : public CTAutoShape
{
public:
    static constexpr int arrow4TypeId = 1014;

    explicit CTAutoShape_Arrow_4(const QRect &r, int typeId = arrow4TypeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
