#ifndef PARVANE_AUTOSHAPE_MOL_H
#define PARVANE_AUTOSHAPE_MOL_H

#include "geometry/autoshapes/autoshape.h"

// Two round lobes joined by a waist, a molecule of two atoms. Handle 0 slides down the vertical
// middle line and sets the waist's depth, handle 1 slides along the top side and sets its width.
class CTAutoShape_Mol : public CTAutoShape
{
public:
    static constexpr int molTypeId = 1700;

    // The type id is always 1700.
    explicit CTAutoShape_Mol(const QRect &r, int typeId = molTypeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
