/*
 * Lays out arrows with three heads as seventeen corner nodes computed from three handles. The
 * vertical and horizontal layouts are the same construction with x and y exchanged, each with two
 * node tables for the side to which the third head points. Handles are read in the order 0, 1, 2,
 * because the range allowed to a later one is computed from the values of the earlier ones.
 */
#include "geometry/autoshapes/arrow3.h"

#include "geometry/autoshapes/autoshapelayout.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int firstId = 1010;

// In each row these are the four end corners of the shaft between the opposite heads, counted in
// the node order of the layout tables.
constexpr std::array<int, 4> flaggedNodes[4]
        = {{0, 4, 12, 16}, {0, 4, 5, 9}, {0, 8, 12, 13}, {0, 1, 5, 13}};
constexpr HandleStart handleStarts[4][3] = {
        {{1, 2, 1, 8}, {7, 8, 3, 8}, {1, 3, 7, 16}},
        {{1, 2, 1, 8}, {1, 8, 3, 8}, {2, 3, 7, 16}},
        {{1, 8, 1, 2}, {3, 8, 1, 8}, {7, 16, 2, 3}},
        {{1, 8, 1, 2}, {3, 8, 7, 8}, {7, 16, 1, 3}},
};

} // namespace

CTAutoShape_Arrow_3::CTAutoShape_Arrow_3(const QRect &r, int typeId) : CTAutoShape(r)
{
    this->typeId = typeId;
    param1 = typeId;
    CTAutoShape_Arrow_3::createNodes();
    // The id must lie in 1010 to 1013, as it picks the row here and in createNodes().
    AutoShapeLayout(*this).addHandles(handleStarts[param1 - firstId]);
}

void CTAutoShape_Arrow_3::createNodes()
{
    AutoShapeLayout::appendCornerNodes(*this, 17, flaggedNodes[param1 - firstId]);
}

void CTAutoShape_Arrow_3::layoutNodes()
{
    if (param1 == 1010 || param1 == 1011)
        layoutVertical();
    else
        layoutHorizontal();
}

// 1010 and 1011: the opposite heads point up and down.
void CTAutoShape_Arrow_3::layoutVertical()
{
    AutoShapeLayout a(*this);
    const auto [W, H] = a.extent();
    const bool right = param1 == 1010;
    // x0 is not folded: it divides the frame's width between the opposite heads and the side head,
    // so its two halves mean different shapes.
    const auto [x0, y0] = a.clampIntoFrame(0);
    const int fy0 = a.foldY(y0);
    const int x1 = right ? a.clampX(1, x0, W) : a.clampX(1, 0, x0);
    const int fy1 = a.foldY(a.clampY(1, 0, H));
    // The opposite shaft is centred on its heads. With x0 60 the heads span 0 to 60 and x2 may go
    // from 30, a shaft without width, to 60, one as wide as the heads; x2 40 gives a shaft from 20
    // to 40.
    const int x2 = right ? a.clampX(2, x0 / 2, x0) : a.clampX(2, x0, (W + x0) / 2);
    const int m = std::max(std::abs(fy0), std::abs(fy1));
    // The side shaft must be no wider than its head and stay clear of the opposite heads, so the
    // larger inset bounds it. With H 80, fy0 10 and fy1 30 the range is 30 to 50, symmetrical
    // about the middle.
    const int fy2 = a.foldY(a.clampY(2, m, H - m));
    if (right)
        a.place({{x0 - x2, fy0},
                 {0, fy0},
                 {x0 / 2, 0},
                 {x0, fy0},
                 {x2, fy0},
                 {x2, fy2},
                 {x1, fy2},
                 {x1, fy1},
                 {W, H / 2},
                 {x1, H - fy1},
                 {x1, H - fy2},
                 {x2, H - fy2},
                 {x2, H - fy0},
                 {x0, H - fy0},
                 {x0 / 2, H},
                 {0, H - fy0},
                 {x0 - x2, H - fy0}});
    else
        a.place({{x2, fy0},
                 {x0, fy0},
                 {(W + x0) / 2, 0},
                 {W, fy0},
                 {W + x0 - x2, fy0},
                 {W + x0 - x2, H - fy0},
                 {W, H - fy0},
                 {(W + x0) / 2, H},
                 {x0, H - fy0},
                 {x2, H - fy0},
                 {x2, H - fy2},
                 {x1, H - fy2},
                 {x1, H - fy1},
                 {0, H / 2},
                 {x1, fy1},
                 {x1, fy2},
                 {x2, fy2}});
}

// 1012 and 1013: the opposite heads point left and right.
void CTAutoShape_Arrow_3::layoutHorizontal()
{
    AutoShapeLayout a(*this);
    const auto [W, H] = a.extent();
    const bool up = param1 == 1012;
    const auto [x0, y0] = a.clampIntoFrame(0);
    const int fx0 = a.foldX(x0);
    const int fx1 = a.foldX(a.clampX(1, 0, W));
    const int y1 = up ? a.clampY(1, 0, y0) : a.clampY(1, y0, H);
    const int m = std::max(std::abs(fx0), std::abs(fx1));
    const int fx2 = a.foldX(a.clampX(2, m, W - m));
    // The shaft's edge, kept between the base and the tip line of the opposite heads. For 1012
    // with H 100 and y0 40 the range is 40 to 70; y2 55 puts the other edge at 100 + 40 - 55 = 85,
    // so the shaft is centred on 70.
    const int y2 = up ? a.clampY(2, y0, (H + y0) / 2) : a.clampY(2, y0 / 2, y0);
    if (up)
        a.place({{fx0, y2},
                 {fx2, y2},
                 {fx2, y1},
                 {fx1, y1},
                 {W / 2, 0},
                 {W - fx1, y1},
                 {W - fx2, y1},
                 {W - fx2, y2},
                 {W - fx0, y2},
                 {W - fx0, y0},
                 {W, (H + y0) / 2},
                 {W - fx0, H},
                 {W - fx0, H + y0 - y2},
                 {fx0, H + y0 - y2},
                 {fx0, H},
                 {0, (H + y0) / 2},
                 {fx0, y0}});
    else
        a.place({{fx0, y0 - y2},
                 {W - fx0, y0 - y2},
                 {W - fx0, 0},
                 {W, y0 / 2},
                 {W - fx0, y0},
                 {W - fx0, y2},
                 {W - fx2, y2},
                 {W - fx2, y1},
                 {W - fx1, y1},
                 {W / 2, H},
                 {fx1, y1},
                 {fx2, y1},
                 {fx2, y2},
                 {fx0, y2},
                 {fx0, y0},
                 {0, y0 / 2},
                 {fx0, 0}});
}
