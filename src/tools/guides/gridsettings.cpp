#include "tools/guides/gridsettings.h"

#include <QPainter>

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
