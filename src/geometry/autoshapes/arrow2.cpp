/*
 * Lays out arrows with two heads as ten corner nodes mirrored about both middle lines of the
 * frame, so that the two coordinates of one handle fix the whole outline.
 */
#include "geometry/autoshapes/arrow2.h"

#include "geometry/autoshapes/autoshapelayout.h"

namespace {

constexpr int verticalId = 1008;

// Up and down, then left and right.
constexpr HandleStart handleStarts[2][1] = {{{1, 3, 1, 8}}, {{1, 8, 1, 3}}};

} // namespace

CTAutoShape_Arrow_2::CTAutoShape_Arrow_2(const QRect &r, int typeId) : CTAutoShape(r)
{
    this->typeId = typeId;
    param1 = typeId;
    CTAutoShape_Arrow_2::createNodes();
    AutoShapeLayout(*this).addHandles(handleStarts[param1 == verticalId ? 0 : 1]);
}

void CTAutoShape_Arrow_2::createNodes()
{
    AutoShapeLayout::appendCornerNodes(
            *this, 10, param1 == verticalId ? std::array {0, 4, 5, 9} : std::array {0, 1, 5, 6});
}

void CTAutoShape_Arrow_2::layoutNodes()
{
    AutoShapeLayout l(*this);
    const auto [W, H] = l.extent();
    // One pair of offsets serves both forms with changed roles: a is the shaft's inset and b the
    // head's length when vertical, the other way round when horizontal. With W 90 and a 30 the
    // vertical shaft runs from 30 to 60.
    const auto [a, b] = l.clampIntoFrameFolded(0);
    if (param1 == verticalId)
        l.place({{a, b},
                 {0, b},
                 {W / 2, 0},
                 {W, b},
                 {W - a, b},
                 {W - a, H - b},
                 {W, H - b},
                 {W / 2, H},
                 {0, H - b},
                 {a, H - b}});
    else
        l.place({{a, b},
                 {W - a, b},
                 {W - a, 0},
                 {W, H / 2},
                 {W - a, H},
                 {W - a, H - b},
                 {a, H - b},
                 {a, H},
                 {0, H / 2},
                 {a, 0}});
}
