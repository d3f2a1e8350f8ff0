#include "pictures/stretch.h"

#include "geometry/gshape.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Paints into a transparent picture of the outline's bounding size, clipped to the outline.
template<typename Paint>
QPixmap cutOut(const CTGShape *outline, Paint paint)
{
    if (!outline)
        return QPixmap();
    const QRect bounds = outline->boundingRect();
    if (bounds.isEmpty())
        return QPixmap();
    QPixmap result(bounds.size());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    QPainterPath path;
    path.addPolygon(QPolygonF(outline->polygon().translated(-bounds.topLeft())));
    path.closeSubpath();
    painter.setClipPath(path);
    paint(painter, QRect(QPoint(0, 0), bounds.size()));
    return result;
}

} // namespace

QPixmap CTStretch::clip(const CTGShape *outline, const QImage &picture, int dx, int dy) const
{
    return cutOut(outline, [&](QPainter &p, const QRect &) { p.drawImage(-dx, -dy, picture); });
}

QPixmap CTStretch::scale(const CTGShape *outline, const QImage &picture) const
{
    return cutOut(outline, [&](QPainter &p, const QRect &frame) {
        if (picture.isNull())
            return;
        const QImage fitted
                = picture.scaled(frame.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage((frame.width() - fitted.width()) / 2, (frame.height() - fitted.height()) / 2,
                    fitted);
    });
}

QPixmap CTStretch::stretch(const CTGShape *outline, const QImage &picture) const
{
    return cutOut(outline, [&](QPainter &p, const QRect &frame) {
        if (!picture.isNull())
            p.drawImage(frame, picture);
    });
}
