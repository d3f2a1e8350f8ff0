#ifndef PARVANE_AUTOSHAPE_COMMENT_H
#define PARVANE_AUTOSHAPE_COMMENT_H

#include "geometry/autoshapes/roundrect.h"

// A speech balloon: the rounded (1300) or bitten (1301) rectangle as its body, in the upper half
// of the drawn rectangle, with a pointed tail hanging from the bottom side. Handles 1 and 3 are
// the tail's right and left base corners on the bottom side, handle 2 its tip.
class CTAutoShape_Comment : public CTAutoShape_RoundRect
{
public:
    CTAutoShape_Comment(const QRect &r, int typeId);

    void createNodes() override;
    void layoutNodes() override;
};

#endif
