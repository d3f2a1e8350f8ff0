#ifndef PARVANE_AUTOSHAPE_ELLIPSE_H
#define PARVANE_AUTOSHAPE_ELLIPSE_H

#include "geometry/autoshapes/autoshape.h"

// The ellipse auto-shape: eight nodes, the four extreme points and the middles of the arcs
// between them. It has no handles; every id outside the catalogue makes one.
class CTAutoShape_Ellipse : public CTAutoShape
{
public:
    static constexpr int ellipseTypeId = 1400;

    // The type id is always stored as 1400, whatever id selected the kind.
    explicit CTAutoShape_Ellipse(const QRect &r, int typeId = ellipseTypeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
