/*
 * Bounds the values of a grid record and moves a point to the nearest grid position, measured from
 * the first block of a page.
 */
#include "document/gridsettings.h"

#include "document/blocks/block.h"
#include "document/page.h"

#include <QPoint>
#include <QRect>

#include <algorithm>

void CTGridSettings::setValues(const CTGridSettings &other)
{
    *this = other;
    horizontalSpacing = std::clamp(horizontalSpacing, 1, 99);
    verticalSpacing = std::clamp(verticalSpacing, 1, 99);
    horizontalOrigin = std::min(horizontalOrigin, 99);
    verticalOrigin = std::min(verticalOrigin, 99);
    verticalEvery = std::min(verticalEvery, 99);
    horizontalEvery = std::min(horizontalEvery, 99);
}

QPoint CTGridSettings::snapPoint(const QPoint &point, const CTPage *page) const
{
    if (!snap || !page || page->blocks().isEmpty())
        return point;
    // The spacings are kept at 1 or more by setValues; a record filled otherwise must not
    // divide by zero.
    const int sx = std::max(verticalSpacing, 1);
    const int sy = std::max(horizontalSpacing, 1);
    const QRect r = page->blocks().first()->documentRect();
    int dx = point.x() - r.left();
    int dy = point.y() - r.top();
    // With spacing 10 and origin 2 the shift is 8, so positions lie at 8, 18, 28 from the block's
    // left edge.
    const int shiftX = useMargins ? 0 : sx - verticalOrigin % sx;
    const int shiftY = useMargins ? 0 : sy - horizontalOrigin % sy;
    dx -= shiftX;
    dy -= shiftY;
    // Rounds to the nearest step: with sx 10, 27 gives 10 * (2 + 14 / 10) = 30 and 24 gives 20.
    // Division truncates towards zero, so -7 gives -10 likewise.
    dx = sx * (dx / sx + (2 * (dx % sx)) / sx);
    dy = sy * (dy / sy + (2 * (dy % sy)) / sy);
    dx += shiftX;
    dy += shiftY;
    return QPoint(verticalEvery == 0 ? point.x() : r.left() + dx,
                  horizontalEvery == 0 ? point.y() : r.top() + dy);
}
