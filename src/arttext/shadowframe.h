#ifndef PARVANE_SHADOWFRAME_H
#define PARVANE_SHADOWFRAME_H

#include <QPoint>

#include <array>

// Corners in the order top-left, top-right, bottom-right, bottom-left.
using Quad = std::array<QPoint, 4>;

// The two quadrilaterals of a shadowed art text inside its corner frame: the shadow's and the
// text's. The factors are the handle's place in the frame (0.5: no offset); the steps 1 to 5
// scale the offsets by 0, 0.5, 1, 1.5 and 2, any other step by 1. An adjustable shadow
// truncates the scaled edges before taking the factors' share of them; a parallel one moves
// the whole frame. Products are single precision, truncated toward zero.
struct ShadowFrame
{
    Quad shadow;
    Quad text;

    static ShadowFrame adjustable(const Quad &c, float textFactor, float shadowFactor, int stepX,
                                  int stepY);
    static ShadowFrame parallel(const Quad &c, float textFactor, float shadowFactor, int stepX,
                                int stepY);
    // The handle: at the text factor along two opposite sides of the frame, chosen by the text
    // quadrilateral's orientation, and at the shadow factor between them. Its products are
    // taken in double precision.
    static QPoint handle(const Quad &c, const Quad &text, float textFactor, float shadowFactor);
    static float stepFactor(int step);
};

#endif
