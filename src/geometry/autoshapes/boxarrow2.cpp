/*
 * Lays out a box with arrows on two opposite sides as eighteen nodes: up and down for 1104, left
 * and right otherwise. Two handles describe one arrow, and the layout mirrors their offsets to
 * draw the other.
 */
#include "geometry/autoshapes/boxarrow2.h"

#include "geometry/autoshapes/autoshapelayout.h"

namespace {

constexpr int verticalId = 1104;

// Up and down, then left and right.
constexpr HandleStart handleStarts[2][2]
        = {{{1, 3, 1, 4}, {1, 4, 1, 8}}, {{1, 4, 1, 3}, {1, 8, 1, 4}}};

} // namespace

CTAutoShape_BoxArrow_2::CTAutoShape_BoxArrow_2(const QRect &r, int typeId) : CTAutoShape(r)
{
    this->typeId = typeId;
    param1 = typeId;
    CTAutoShape_BoxArrow_2::createNodes();
    AutoShapeLayout(*this).addHandles(handleStarts[param1 == verticalId ? 0 : 1]);
}

void CTAutoShape_BoxArrow_2::createNodes()
{
    // The flagged indices are the four box corners in the order layoutNodes places them.
    AutoShapeLayout::appendCornerNodes(
            *this, 18, param1 == verticalId ? std::array {0, 8, 9, 17} : std::array {0, 1, 9, 10});
}

void CTAutoShape_BoxArrow_2::layoutNodes()
{
    AutoShapeLayout a(*this);
    const auto [W, H] = a.extent();
    // Both coordinates are folded because the shape is symmetric both ways: in a frame 160 high, a
    // handle at y = 120 counts as 40 and gives the same box.
    const auto [fx0, fy0] = a.clampIntoFrameFolded(0);
    if (param1 == verticalId) {
        const int fx1 = a.foldX(a.clampX(1, 0, W));
        // The folded value is the limit, so handle 1 stays with the upper arrow. In a 240 by 160
        // frame the starting handles (80, 40) and (60, 20) give a box from y = 40 to 120, head
        // bases at y = 20 and 140, and tips at y = 0 and 160.
        const int y1 = a.clampY(1, 0, fy0);
        a.place({{0, fy0},
                 {fx0, fy0},
                 {fx0, y1},
                 {fx1, y1},
                 {W / 2, 0},
                 {W - fx1, y1},
                 {W - fx0, y1},
                 {W - fx0, fy0},
                 {W, fy0},
                 {W, H - fy0},
                 {W - fx0, H - fy0},
                 {W - fx0, H - y1},
                 {W - fx1, H - y1},
                 {W / 2, H},
                 {fx1, H - y1},
                 {fx0, H - y1},
                 {fx0, H - fy0},
                 {0, H - fy0}});
    } else {
        const int x1 = a.clampX(1, 0, fx0);
        const int fy1 = a.foldY(a.clampY(1, 0, H));
        a.place({{fx0, 0},
                 {W - fx0, 0},
                 {W - fx0, fy0},
                 {W - x1, fy0},
                 {W - x1, fy1},
                 {W, H / 2},
                 {W - x1, H - fy1},
                 {W - x1, H - fy0},
                 {W - fx0, H - fy0},
                 {W - fx0, H},
                 {fx0, H},
                 {fx0, H - fy0},
                 {x1, H - fy0},
                 {x1, H - fy1},
                 {0, H / 2},
                 {x1, fy1},
                 {x1, fy0},
                 {fx0, fy0}});
    }
}
