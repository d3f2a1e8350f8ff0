/*
 * Works out where an art text and its shadow lie inside a frame of four corners, and where the
 * handle that sets the shadow is shown. Two factors place the handle along and across the frame:
 * their distance from 0.5 gives the size of the shift, the side of 0.5 its direction. The steps
 * scale that shift. Results are whole pixels, cut towards zero, so the order of multiplying and
 * cutting matters.
 */
#include "arttext/shadowframe.h"

#include <cmath>

namespace {

// Each coordinate is cut towards zero: half of (5, -5) is (2, -2).
QPoint tr(float factor, QPoint e)
{
    return QPoint(int(factor * float(e.x())), int(factor * float(e.y())));
}

QPoint trDouble(double factor, QPoint e)
{
    return QPoint(int(factor * e.x()), int(factor * e.y()));
}

// Each edge is named by its two corners, from the first to the second: e32 runs from corner 3 to
// corner 2.
struct Edges
{
    QPoint e01, e32, e03, e12;
};

Edges edgesOf(const Quad &c) { return {c[1] - c[0], c[2] - c[3], c[3] - c[0], c[2] - c[1]}; }

} // namespace

// Steps 1 to 5 give 0, 0.5, 1, 1.5 and 2. Any other step gives 1, the same as step 3.
float ShadowFrame::stepFactor(int step)
{
    static constexpr float factors[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
    return step >= 1 && step <= 5 ? factors[step - 1] : 1.0f;
}

ShadowFrame ShadowFrame::adjustable(const Quad &c, float f, float g, int stepX, int stepY)
{
    const float sx = stepFactor(stepX);
    const float sy = stepFactor(stepY);
    // With f = 0.875 and step 2, an edge of 11 becomes 5 and then 1, since 0.375 * 5 is 1.875.
    // Multiplying both factors first would give 2.
    const float a = std::fabs(f - 0.5f);
    const float b = std::fabs(g - 0.5f);
    // The scaled edge is truncated first, then the factor's share of it.
    const auto X = [&](QPoint e) { return tr(a, tr(sx, e)); };
    const auto Y = [&](QPoint e) { return tr(b, tr(sy, e)); };
    const Edges e = edgesOf(c);
    const QPoint p1 = c[1] - X(e.e01);
    const QPoint p2 = c[2] - X(e.e32);
    const QPoint r0 = c[0] + X(e.e01);
    const QPoint r3 = c[3] + X(e.e32);
    const bool fHigh = f >= 0.5f;
    const bool gHigh = g >= 0.5f;
    ShadowFrame s;
    // A factor of exactly 0.5 counts as high, but its share is then 0. A high f pulls in the
    // text's side at corners 1 and 2, a low one the side at 0 and 3. A high g moves the shadow's
    // edge 0-1 towards edge 3-2, a low g the text's.
    if (fHigh && gHigh) {
        s.shadow = {c[0] + Y(e.e03) + X(e.e01), c[1] + Y(e.e12), c[2] - X(e.e32), c[3]};
        s.text = {c[0], p1, p2, c[3]};
    } else if (gHigh) {
        s.shadow = {c[0] + Y(e.e03), c[1] - X(e.e32) + Y(e.e03), c[2], c[3] + X(e.e32)};
        s.text = {r0, c[1], c[2], r3};
    } else if (fHigh) {
        s.shadow = {c[0] + X(e.e01), c[1], c[2] - X(e.e32), c[3]};
        s.text = {c[0] + Y(e.e03), p1 + Y(p2 - p1), p2, c[3]};
    } else {
        s.shadow = {c[0], c[1] - X(e.e01), c[2], c[3] + X(e.e32)};
        s.text = {r0 + Y(r3 - r0), c[1] + Y(e.e12), c[2], r3};
    }
    return s;
}

ShadowFrame ShadowFrame::parallel(const Quad &c, float f, float g, int stepX, int stepY)
{
    // Here the two factors are multiplied before the single cut, unlike in adjustable().
    const float A = std::fabs(f - 0.5f) * stepFactor(stepX);
    const float B = std::fabs(g - 0.5f) * stepFactor(stepY);
    const Edges e = edgesOf(c);
    const QPoint a01 = tr(A, e.e01);
    const QPoint a32 = tr(A, e.e32);
    const QPoint b03 = tr(B, e.e03);
    const QPoint b12 = tr(B, e.e12);
    // Four frames of which each case takes two: the text and its shadow are the same frame moved
    // apart along and across the text, each clipped to the corner frame.
    const Quad frameA = {c[0] + b03 + a01, c[1] + b12, c[2], c[3] + a32};
    const Quad frameB = {c[0], c[1] - a32, c[2] - a32 - b03, c[3] - b03};
    const Quad frameC = {c[0] + b03, c[1] - a32 + b03, c[2] - a32, c[3]};
    const Quad frameD = {c[0] + a32, c[1], c[2] - b12, c[3] + a32 - b12};
    const bool fHigh = f >= 0.5f;
    const bool gHigh = g >= 0.5f;
    // For a 100 x 40 frame at the origin with both factors 0.75 and both steps 3, frameA spans
    // (25, 10) to (100, 40) and frameB (0, 0) to (75, 30). Both factors low take the same pair
    // with the roles swapped, and likewise frameC and frameD for the mixed cases.
    if (fHigh && gHigh)
        return {frameA, frameB};
    if (gHigh)
        return {frameC, frameD};
    if (fHigh)
        return {frameD, frameC};
    return {frameB, frameA};
}

// Finds the point at textFactor along and shadowFactor across the frame c. The corners of t tell
// whether the text is mirrored, and then the factors are measured from the opposite side. In a 100
// x 40 frame at the origin, 0.25 and 0.75 give (25, 30), or (75, 30) when t runs from right to
// left.
QPoint ShadowFrame::handle(const Quad &c, const Quad &t, float textFactor, float shadowFactor)
{
    const double f = textFactor;
    const double g = shadowFactor;
    const QPoint top = c[0] + trDouble(f, c[1] - c[0]);
    const QPoint bottom = c[3] + trDouble(f, c[2] - c[3]);
    const QPoint topBack = c[1] + trDouble(f, c[0] - c[1]);
    const QPoint bottomBack = c[2] + trDouble(f, c[3] - c[2]);
    const bool down = t[0].y() <= t[3].y();
    const bool forward = t[0].x() <= t[1].x();
    QPoint p, q;
    if (forward) {
        p = down ? top : bottom;
        q = down ? bottom : top;
    } else {
        p = down ? topBack : bottomBack;
        q = down ? bottomBack : topBack;
    }
    return p + trDouble(g, q - p);
}
