/*
 * Lays out block arrows with one head as eight corner nodes computed from one or two handles. The
 * constructor splits the type id into a direction and a notch flag; node creation and layout both
 * read these, so they are set first. Layout reduces the handles to three measures, and one node
 * table per direction turns those into the outline.
 */
#include "geometry/autoshapes/arrow.h"

#include "geometry/autoshapes/autoshapelayout.h"

namespace {

constexpr int firstId = 1000;
constexpr int notchedOffset = 4;

// By direction: right, left, up, down.
constexpr std::array<int, 4> flaggedNodes[4]
        = {{0, 1, 5, 6}, {0, 1, 3, 4}, {0, 4, 5, 7}, {0, 2, 3, 7}};
constexpr HandleStart handleStarts[4][2] = {
        {{3, 4, 1, 3}, {1, 4, 1, 2}},
        {{1, 4, 1, 3}, {3, 4, 1, 2}},
        {{1, 3, 1, 4}, {1, 2, 3, 4}},
        {{1, 3, 3, 4}, {1, 2, 1, 4}},
};

} // namespace

CTAutoShape_Arrow::CTAutoShape_Arrow(const QRect &r, int typeId) : CTAutoShape(r)
{
    this->typeId = typeId;
    param2 = typeId > firstId + 3 ? 1 : 0;
    // The id must lie in 1000 to 1007, since the result picks a row of the four-row tables: 1006
    // gives param2 1 and param1 1002, so row 2.
    param1 = typeId - notchedOffset * param2;
    CTAutoShape_Arrow::createNodes();
    AutoShapeLayout(*this).addHandles(std::span(handleStarts[param1 - firstId]).first(1 + param2));
}

void CTAutoShape_Arrow::createNodes()
{
    // The flagged indices are the shaft's four corners in the node order of layoutNodes(), so the
    // two lists must change together.
    AutoShapeLayout::appendCornerNodes(*this, 8, flaggedNodes[param1 - firstId]);
}

void CTAutoShape_Arrow::layoutNodes()
{
    AutoShapeLayout a(*this);
    const auto [W, H] = a.extent();
    const bool notched = param2 != 0;
    const auto [x0, y0] = a.clampIntoFrame(0);
    const auto [x1, y1] = notched ? a.clampIntoFrame(1) : FrameOffset {0, 0};
    const bool horizontal = param1 == 1000 || param1 == 1001;
    // s: the shaft's inset from the sides; d: where the head begins; n: the tail's middle node.
    int s, d, n;
    if (horizontal) {
        s = a.foldY(y0);
        d = x0;
        if (notched)
            a.setY(1, H / 2);
        // Without a notch the middle node sits on the tail's edge and makes no dent.
        n = notched ? x1 : param1 == 1000 ? 0 : W;
    } else {
        s = a.foldX(x0);
        d = y0;
        if (notched)
            a.setX(1, W / 2);
        n = notched ? y1 : param1 == 1002 ? H : 0;
    }
    switch (param1) {
    case 1000:
        a.place({{0, s}, {d, s}, {d, 0}, {W, H / 2}, {d, H}, {d, H - s}, {0, H - s}, {n, H / 2}});
        break;
    case 1001:
        a.place({{d, s}, {W, s}, {n, H / 2}, {W, H - s}, {d, H - s}, {d, H}, {0, H / 2}, {d, 0}});
        break;
    case 1002:
        a.place({{s, d}, {0, d}, {W / 2, 0}, {W, d}, {W - s, d}, {W - s, H}, {W / 2, n}, {s, H}});
        break;
    default:
        a.place({{s, 0}, {W / 2, n}, {W - s, 0}, {W - s, d}, {W, d}, {W / 2, H}, {0, d}, {s, d}});
        break;
    }
}
