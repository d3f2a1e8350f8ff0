#ifndef PARVANE_AUTOSHAPE_CLOCK_H
#define PARVANE_AUTOSHAPE_CLOCK_H

#include "geometry/autoshapes/autoshape.h"

// A clock case: two straight ends and two half-elliptic bulges, left and right (1200) or up and
// down (1201). Handle 0 sets the depth of the bulges, handle 1 slides along an end and sets its
// width. The id is kept in param1 as well.
class CTAutoShape_Clock : public CTAutoShape
{
public:
    static constexpr int sidewaysTypeId = 1200;
    static constexpr int uprightTypeId = 1201;

    CTAutoShape_Clock(const QRect &r, int typeId);

    void createNodes() override;
    void layoutNodes() override;

private:
    bool upright() const { return param1 == uprightTypeId; }
};

#endif
