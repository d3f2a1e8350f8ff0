/*
 * Lays out a box with a single arrow on one side as eleven nodes, with the direction chosen by the
 * type id. The constructor creates the nodes and two handles; each layout then clamps the handles
 * and derives the node offsets from them.
 */
#include "geometry/autoshapes/boxarrow.h"

#include "geometry/autoshapes/autoshapelayout.h"

namespace {

constexpr int firstId = 1100;

// By direction: right, left, up, down.
constexpr std::array<int, 4> flaggedNodes[4]
        = {{0, 1, 9, 10}, {0, 1, 2, 3}, {0, 8, 9, 10}, {0, 1, 2, 10}};
constexpr HandleStart handleStarts[4][2] = {
        {{1, 2, 1, 3}, {7, 8, 1, 4}},
        {{1, 2, 1, 3}, {1, 8, 1, 4}},
        {{1, 3, 1, 2}, {1, 4, 1, 8}},
        {{1, 3, 1, 2}, {1, 4, 7, 8}},
};

} // namespace

CTAutoShape_BoxArrow::CTAutoShape_BoxArrow(const QRect &r, int typeId) : CTAutoShape(r)
{
    // The id must be stored before the nodes are created, since it selects the table rows; it has
    // to lie in 1100 to 1103.
    this->typeId = typeId;
    param1 = typeId;
    CTAutoShape_BoxArrow::createNodes();
    AutoShapeLayout(*this).addHandles(handleStarts[param1 - firstId]);
}

void CTAutoShape_BoxArrow::createNodes()
{
    AutoShapeLayout::appendCornerNodes(*this, 11, flaggedNodes[param1 - firstId]);
}

// Handle 0 is clamped first because its position limits handle 1. Along the arrow its offset is
// used as it is; across the arrow it is folded, so both halves stay symmetric. In a 240 by 120
// frame, type 1100 starts with handles at (120, 40) and (210, 30): the box ends at x = 120, the
// shaft runs from y = 40 to 80, the head's base from y = 30 to 90, and the tip is at (240, 60).
void CTAutoShape_BoxArrow::layoutNodes()
{
    AutoShapeLayout a(*this);
    const auto [W, H] = a.extent();
    const auto [x0, y0] = a.clampIntoFrame(0);
    const int fx0 = a.foldX(x0);
    const int fy0 = a.foldY(y0);
    switch (param1) {
    case 1100: {
        const int x1 = a.clampX(1, x0, W);
        const int fy1 = a.foldY(a.clampY(1, 0, H));
        // Nodes 0, 1, 9 and 10 are the box corners flagged in flaggedNodes, so reordering the
        // offsets means changing that table too.
        a.place({{0, 0},
                 {x0, 0},
                 {x0, fy0},
                 {x1, fy0},
                 {x1, fy1},
                 {W, H / 2},
                 {x1, H - fy1},
                 {x1, H - fy0},
                 {x0, H - fy0},
                 {x0, H},
                 {0, H}});
        break;
    }
    case 1101: {
        const int x1 = a.clampX(1, 0, x0);
        const int fy1 = a.foldY(a.clampY(1, 0, H));
        a.place({{x0, 0},
                 {W, 0},
                 {W, H},
                 {x0, H},
                 {x0, H - fy0},
                 {x1, H - fy0},
                 {x1, H - fy1},
                 {0, H / 2},
                 {x1, fy1},
                 {x1, fy0},
                 {x0, fy0}});
        break;
    }
    case 1102: {
        const int fx1 = a.foldX(a.clampX(1, 0, W));
        const int y1 = a.clampY(1, 0, y0);
        a.place({{0, y0},
                 {fx0, y0},
                 {fx0, y1},
                 {fx1, y1},
                 {W / 2, 0},
                 {W - fx1, y1},
                 {W - fx0, y1},
                 {W - fx0, y0},
                 {W, y0},
                 {W, H},
                 {0, H}});
        break;
    }
    default: {
        const int fx1 = a.foldX(a.clampX(1, 0, W));
        const int y1 = a.clampY(1, y0, H);
        a.place({{0, 0},
                 {W, 0},
                 {W, y0},
                 {W - fx0, y0},
                 {W - fx0, y1},
                 {W - fx1, y1},
                 {W / 2, H},
                 {fx1, y1},
                 {fx0, y1},
                 {fx0, y0},
                 {0, y0}});
        break;
    }
    }
}
