/*
 * Lays out the cross of four arrows as twenty-four corner nodes, mirrored about both middle lines,
 * from three handles read in order because earlier ones bound the later.
 */
#include "geometry/autoshapes/arrow4.h"

#include "geometry/autoshapes/autoshapelayout.h"

#include <algorithm>
#include <cstdlib>

CTAutoShape_Arrow_4::CTAutoShape_Arrow_4(const QRect &r, int) : CTAutoShape(r)
{
    // The id passed in is ignored; this class has one form.
    typeId = arrow4TypeId;
    CTAutoShape_Arrow_4::createNodes();
    constexpr HandleStart starts[] = {{1, 8, 3, 8}, {3, 8, 1, 8}, {7, 16, 7, 16}};
    AutoShapeLayout(*this).addHandles(starts);
}

void CTAutoShape_Arrow_4::createNodes()
{
    AutoShapeLayout::appendCornerNodes(*this, 24, {0, 8, 12, 20});
}

void CTAutoShape_Arrow_4::layoutNodes()
{
    AutoShapeLayout a(*this);
    const auto [W, H] = a.extent();
    const auto [fx0, fy0] = a.clampIntoFrameFolded(0);
    // Keeps the base of the up and down heads between the bases of the left and right ones.
    const int fx1 = a.foldX(a.clampX(1, fx0, W - fx0));
    const int fy1 = a.foldY(a.clampY(1, 0, H));
    const int m = std::max(std::abs(fx0), std::abs(fx1));
    const int k = std::max(std::abs(fy0), std::abs(fy1));
    // The crossing corner lies inside both pairs of heads: with W 100, fx0 12 and fx1 38 it may go
    // from 38 to 62.
    const int fx2 = a.foldX(a.clampX(2, m, W - m));
    const int fy2 = a.foldY(a.clampY(2, k, H - k));
    a.place({{fx0, fy2},         {fx2, fy2},         {fx2, fy1},         {fx1, fy1},
             {W / 2, 0},         {W - fx1, fy1},     {W - fx2, fy1},     {W - fx2, fy2},
             {W - fx0, fy2},     {W - fx0, fy0},     {W, H / 2},         {W - fx0, H - fy0},
             {W - fx0, H - fy2}, {W - fx2, H - fy2}, {W - fx2, H - fy1}, {W - fx1, H - fy1},
             {W / 2, H},         {fx1, H - fy1},     {fx2, H - fy1},     {fx2, H - fy2},
             {fx0, H - fy2},     {fx0, H - fy0},     {0, H / 2},         {fx0, fy0}});
}
