/*
 * Builds the outline of a box with three arrows as 25 nodes. The constructor stores the id, then
 * creates the nodes and the handles; layoutNodes later reads the handles back, limits each by the
 * ones before it and places every node in one call. The id picks the node flags, the handle starts
 * and one of two layouts, so all of them must agree on the order of the nodes. Coordinates are
 * relative to the frame, and the far half of the outline is mirrored from the near half.
 */
#include "geometry/autoshapes/boxarrow3.h"

#include "geometry/autoshapes/autoshapelayout.h"

namespace {

constexpr int firstId = 1106;

// One row per id from 1106: the indices of the box's own four corners in the node lists below.
// They differ because each list starts at the box's top left corner, while the side without an
// arrow joins two corners directly, as nodes 8 and 9 do for 1107. A reordered list needs its row
// changed too.
constexpr std::array<int, 4> flaggedNodes[4]
        = {{0, 8, 16, 24}, {0, 8, 9, 17}, {0, 8, 16, 17}, {0, 1, 9, 17}};
// Each entry is a handle's start as two fractions, x then y, of the frame. For 1106 in a 240 by
// 240 frame handle 0 starts at (160, 100) and handle 1 at (60, 40), both already inside the limits
// the layout sets.
constexpr HandleStart handleStarts[4][4] = {
        {{2, 3, 5, 12}, {1, 4, 1, 6}, {7, 8, 5, 16}, {1, 8, 1, 12}},
        {{1, 3, 5, 12}, {3, 4, 1, 6}, {1, 8, 5, 16}, {7, 8, 1, 12}},
        {{5, 12, 1, 3}, {1, 6, 3, 4}, {5, 16, 1, 8}, {1, 12, 7, 8}},
        {{5, 12, 2, 3}, {1, 6, 1, 4}, {5, 16, 7, 8}, {1, 12, 1, 8}},
};

} // namespace

CTAutoShape_BoxArrow_3::CTAutoShape_BoxArrow_3(const QRect &r, int typeId) : CTAutoShape(r)
{
    this->typeId = typeId;
    // Must be set before the nodes and handles are made: both index their tables by param1 -
    // firstId, so only 1106 to 1109 are valid ids.
    param1 = typeId;
    CTAutoShape_BoxArrow_3::createNodes();
    AutoShapeLayout(*this).addHandles(handleStarts[param1 - firstId]);
}

void CTAutoShape_BoxArrow_3::createNodes()
{
    AutoShapeLayout::appendCornerNodes(*this, 25, flaggedNodes[param1 - firstId]);
}

void CTAutoShape_BoxArrow_3::layoutNodes()
{
    if (param1 == 1106 || param1 == 1107)
        layoutSideways();
    else
        layoutUpDown();
}

// 1106 and 1107: the single arrow points right or left, the opposite ones up and down, centred
// on the box's vertical middle line.
void CTAutoShape_BoxArrow_3::layoutSideways()
{
    AutoShapeLayout a(*this);
    const auto [W, H] = a.extent();
    const bool right = param1 == 1106;
    const auto [x0, y0] = a.clampIntoFrame(0);
    const int fy0 = a.foldY(y0);
    // The vertical shafts are mirrored about the box's middle, so x1 keeps to one half of the box.
    // With W = 240 and x0 = 160 the limit for 1106 is 80, and x1 = 60 gives a shaft from 60 to
    // 100. For 1107 the mirror image is W + x0 - x1.
    const int x1 = right ? a.clampX(1, 0, x0 / 2) : a.clampX(1, (W + x0) / 2, W);
    const int y1 = a.clampY(1, 0, fy0);
    const int x2 = right ? a.clampX(2, x0, W) : a.clampX(2, 0, x0);
    // Folded after clamping, so the handle may be dragged to either side of the single arrow; the
    // other edge of the head is H - fy2.
    const int fy2 = a.foldY(a.clampY(2, 0, H));
    const int x3 = right ? a.clampX(3, 0, x0 / 2) : a.clampX(3, (W + x0) / 2, W);
    // Needs y1 first: the up and down heads end no lower than the box's top, which leaves their
    // shafts a length of y1 - y3, zero at the least.
    const int y3 = a.clampY(3, 0, y1);
    if (right)
        a.place({{0, y1},      {x1, y1},          {x1, y3},          {x3, y3},
                 {x0 / 2, 0},  {x0 - x3, y3},     {x0 - x1, y3},     {x0 - x1, y1},
                 {x0, y1},     {x0, fy0},         {x2, fy0},         {x2, fy2},
                 {W, H / 2},   {x2, H - fy2},     {x2, H - fy0},     {x0, H - fy0},
                 {x0, H - y1}, {x0 - x1, H - y1}, {x0 - x1, H - y3}, {x0 - x3, H - y3},
                 {x0 / 2, H},  {x3, H - y3},      {x1, H - y3},      {x1, H - y1},
                 {0, H - y1}});
    else
        a.place({{x0, y1},
                 {W + x0 - x1, y1},
                 {W + x0 - x1, y3},
                 {W + x0 - x3, y3},
                 {(W + x0) / 2, 0},
                 {x3, y3},
                 {x1, y3},
                 {x1, y1},
                 {W, y1},
                 {W, H - y1},
                 {x1, H - y1},
                 {x1, H - y3},
                 {x3, H - y3},
                 {(W + x0) / 2, H},
                 {W + x0 - x3, H - y3},
                 {W + x0 - x1, H - y3},
                 {W + x0 - x1, H - y1},
                 {x0, H - y1},
                 {x0, H - fy0},
                 {x2, H - fy0},
                 {x2, H - fy2},
                 {0, H / 2},
                 {x2, fy2},
                 {x2, fy0},
                 {x0, fy0}});
}

// 1108 and 1109: the single arrow points up or down, the opposite ones left and right, centred
// on the box's horizontal middle line.
void CTAutoShape_BoxArrow_3::layoutUpDown()
{
    AutoShapeLayout a(*this);
    const auto [W, H] = a.extent();
    const bool up = param1 == 1108;
    const auto [x0, y0] = a.clampIntoFrame(0);
    const int fx0 = a.foldX(x0);
    const int x1 = a.clampX(1, 0, fx0);
    // The side shafts are mirrored about the box's horizontal middle, so y1 keeps to the half away
    // from the single arrow. For 1108 with H = 240 and y0 = 80 that half is 160 to 240, and y1 =
    // 180 puts the shaft's other edge at H + y0 - y1 = 140.
    const int y1 = up ? a.clampY(1, (H + y0) / 2, H) : a.clampY(1, 0, y0 / 2);
    const int fx2 = a.foldX(a.clampX(2, 0, W));
    const int y2 = up ? a.clampY(2, 0, y0) : a.clampY(2, y0, H);
    const int x3 = a.clampX(3, 0, x1);
    const int y3 = up ? a.clampY(3, (H + y0) / 2, H) : a.clampY(3, 0, y0 / 2);
    if (up)
        a.place({{x1, y0},
                 {fx0, y0},
                 {fx0, y2},
                 {fx2, y2},
                 {W / 2, 0},
                 {W - fx2, y2},
                 {W - fx0, y2},
                 {W - fx0, y0},
                 {W - x1, y0},
                 {W - x1, H + y0 - y1},
                 {W - x3, H + y0 - y1},
                 {W - x3, H + y0 - y3},
                 {W, (H + y0) / 2},
                 {W - x3, y3},
                 {W - x3, y1},
                 {W - x1, y1},
                 {W - x1, H},
                 {x1, H},
                 {x1, y1},
                 {x3, y1},
                 {x3, y3},
                 {0, (H + y0) / 2},
                 {x3, H + y0 - y3},
                 {x3, H + y0 - y1},
                 {x1, H + y0 - y1}});
    else
        a.place({{x1, 0},           {W - x1, 0},  {W - x1, y1},      {W - x3, y1},
                 {W - x3, y3},      {W, y0 / 2},  {W - x3, y0 - y3}, {W - x3, y0 - y1},
                 {W - x1, y0 - y1}, {W - x1, y0}, {W - fx0, y0},     {W - fx0, y2},
                 {W - fx2, y2},     {W / 2, H},   {fx2, y2},         {fx0, y2},
                 {fx0, y0},         {x1, y0},     {x1, y0 - y1},     {x3, y0 - y1},
                 {x3, y0 - y3},     {0, y0 / 2},  {x3, y3},          {x3, y1},
                 {x1, y1}});
}
