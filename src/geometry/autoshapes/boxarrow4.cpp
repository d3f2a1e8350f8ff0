/*
 * Builds a box with four arrows from one quarter of its outline: the four handles give the
 * distances for the top left quarter, and the 32 nodes are those values and their mirror images in
 * W and H. The handles are read in order, since each range is built from earlier results. The
 * flagged nodes 0, 8, 16 and 24 are the box's corners.
 */
#include "geometry/autoshapes/boxarrow4.h"

#include "geometry/autoshapes/autoshapelayout.h"

CTAutoShape_BoxArrow_4::CTAutoShape_BoxArrow_4(const QRect &r, int) : CTAutoShape(r)
{
    typeId = boxArrow4TypeId;
    CTAutoShape_BoxArrow_4::createNodes();
    constexpr HandleStart starts[] = {{1, 4, 7, 16}, {7, 16, 1, 4}, {1, 8, 3, 8}, {3, 8, 1, 8}};
    AutoShapeLayout(*this).addHandles(starts);
}

void CTAutoShape_BoxArrow_4::createNodes()
{
    AutoShapeLayout::appendCornerNodes(*this, 32, {0, 8, 16, 24});
}

void CTAutoShape_BoxArrow_4::layoutNodes()
{
    AutoShapeLayout a(*this);
    const auto [W, H] = a.extent();
    const auto [fx0, fy0] = a.clampIntoFrameFolded(0);
    // Clamping to a range symmetric about the middle before folding lets the handle sit on either
    // shaft edge: with W = 240 and fx0 = 60, x may run from 60 to 180, and 150 mirrors to 90.
    const int fx1 = a.foldX(a.clampX(1, fx0, W - fx0));
    const int y1 = a.clampY(1, 0, fy0);
    const int x2 = a.clampX(2, 0, fx0);
    const int fy2 = a.foldY(a.clampY(2, 0, H));
    const int fx3 = a.foldX(a.clampX(3, x2, W - x2));
    const int y3 = a.clampY(3, 0, y1);
    a.place({{fx0, y1},         {fx1, y1},         {fx1, y3},         {fx3, y3},
             {W / 2, 0},        {W - fx3, y3},     {W - fx1, y3},     {W - fx1, y1},
             {W - fx0, y1},     {W - fx0, fy0},    {W - x2, fy0},     {W - x2, fy2},
             {W, H / 2},        {W - x2, H - fy2}, {W - x2, H - fy0}, {W - fx0, H - fy0},
             {W - fx0, H - y1}, {W - fx1, H - y1}, {W - fx1, H - y3}, {W - fx3, H - y3},
             {W / 2, H},        {fx3, H - y3},     {fx1, H - y3},     {fx1, H - y1},
             {fx0, H - y1},     {fx0, H - fy0},    {x2, H - fy0},     {x2, H - fy2},
             {0, H / 2},        {x2, fy2},         {x2, fy0},         {fx0, fy0}});
}
