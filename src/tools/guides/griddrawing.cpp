#include "tools/guides/griddrawing.h"

#include "document/gridsettings.h"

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

void drawGrid(CTGridSettings *grid, QPainter *painter, const QRect &area)
{
    if (!grid || !grid->display || !painter)
        return;
    bool &verticalLines = grid->verticalLines;
    const int horizontalEvery = grid->horizontalEvery;
    const int verticalEvery = grid->verticalEvery;
    const QPen saved = painter->pen();
    painter->setPen(QPen(QColor(190, 190, 190), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const int x1 = area.left();
    const int y1 = area.top();
    const int x2 = area.right();
    const int y2 = area.bottom();
    const int oy = grid->useMargins ? 0 : grid->horizontalOrigin;
    const int ox = grid->useMargins ? 0 : grid->verticalOrigin;

    if (horizontalEvery != 0) {
        drawLines(y1 - oy, y1, y2, horizontalEvery * grid->horizontalSpacing,
                  [&](int y) { painter->drawLine(x1, y, x2, y); });
    }
    if (verticalEvery == 0)
        verticalLines = false;
    else if (verticalLines) {
        drawLines(x1 - ox, x1, x2, verticalEvery * grid->verticalSpacing,
                  [&](int x) { painter->drawLine(x, y1, x, y2); });
    }
    painter->setPen(saved);
}
