/*
 * Supplies the painter, pen and rectangle outline with which tools draw temporary marks that a
 * second identical draw erases.
 */
#include "tools/feedback.h"

#include "geometry/geometryhelpers.h"
#include "views/documentview.h"
#include "views/rasterop.h"

#include <QPainter>

std::unique_ptr<QPainter> notXorViewPainter(CTDocumentView *view)
{
    std::unique_ptr<QPainter> painter = view ? view->getPainter() : nullptr;
    if (painter)
        setRasterOp(painter.get(), RasterOp::NotXor);
    return painter;
}

QPen feedbackPen(Qt::PenStyle style)
{
    return QPen(Qt::black, 0, style, Qt::FlatCap, Qt::MiterJoin);
}

void drawBandRect(QPainter *painter, QPoint from, QPoint to)
{
    const QRect band = normalizedRect(QRect(from, to));
    // QRect's right() is left() + width() - 1, so the + 1 restores the width: edges 10 and 14 give
    // 5.
    drawPixelRect(painter, band.left(), band.top(), band.right() - band.left() + 1,
                  band.bottom() - band.top() + 1);
}
