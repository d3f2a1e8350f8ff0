#include "tools/guides/gridsettings.h"

#include "document/blocks/block.h"
#include "document/page.h"

#include <QPainter>

#include <algorithm>

namespace {

// The lines at first, first + step, ... up to last, from start on. A step below 1 would never
// end; the record's limits keep it from arising, this keeps a damaged record from hanging.
template<typename DrawLine>
void drawLines(int first, int start, int last, int step, DrawLine drawLine)
{
    if (step < 1)
        return;
    for (int v = first; v <= last; v += step) {
        if (v >= start)
            drawLine(v);
    }
}

} // namespace

void CTGridSettings::draw(QPainter *painter, const QRect &area)
{
    if (!display || !painter)
        return;
    const QPen saved = painter->pen();
    painter->setPen(QPen(QColor(190, 190, 190), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const int x1 = area.left();
    const int y1 = area.top();
    const int x2 = area.right();
    const int y2 = area.bottom();
    const int oy = useMargins ? 0 : horizontalOrigin;
    const int ox = useMargins ? 0 : verticalOrigin;

    if (horizontalEvery != 0) {
        drawLines(y1 - oy, y1, y2, horizontalEvery * horizontalSpacing,
                  [&](int y) { painter->drawLine(x1, y, x2, y); });
    }
    if (verticalEvery == 0)
        verticalLines = false;
    else if (verticalLines) {
        drawLines(x1 - ox, x1, x2, verticalEvery * verticalSpacing,
                  [&](int x) { painter->drawLine(x, y1, x, y2); });
    }
    painter->setPen(saved);
}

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
    const int shiftX = useMargins ? 0 : sx - verticalOrigin % sx;
    const int shiftY = useMargins ? 0 : sy - horizontalOrigin % sy;
    dx -= shiftX;
    dy -= shiftY;
    dx = sx * (dx / sx + (2 * (dx % sx)) / sx);
    dy = sy * (dy / sy + (2 * (dy % sy)) / sy);
    dx += shiftX;
    dy += shiftY;
    return QPoint(verticalEvery == 0 ? point.x() : r.left() + dx,
                  horizontalEvery == 0 ? point.y() : r.top() + dy);
}
