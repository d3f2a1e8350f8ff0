/*
 * Maps the target to device pixels, scales the picture smoothly to that whole-pixel size and draws
 * the copy one to one under a reset transform, so that no second scaling blurs it.
 */
#include "pictures/shrunkpicture.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>

void CTShrunkPicture::draw(QPainter *painter, const QRectF &target, const QPixmap &picture)
{
    if (picture.isNull() || target.isEmpty())
        return;
    const QTransform t = painter->combinedTransform();
    const QRectF device = t.mapRect(target);
    // Only a picture that shrinks, and is neither turned nor mirrored, is scaled beforehand;
    // any other draws as it is.
    const bool shrinks = device.width() < picture.width() || device.height() < picture.height();
    if (!shrinks || t.m12() != 0 || t.m21() != 0 || t.m11() <= 0 || t.m22() <= 0) {
        painter->drawPixmap(target, picture, QRectF(picture.rect()));
        return;
    }
    const QPoint topLeft(qRound(device.left()), qRound(device.top()));
    // The size comes from the rounded edges, not from a rounded width: left 10.4 and right 20.6
    // give 10 and 21, so 11 pixels, and pictures that share an edge meet without a gap.
    const QSize size(std::max(1, qRound(device.right()) - topLeft.x()),
                     std::max(1, qRound(device.bottom()) - topLeft.y()));
    if (m_shrunk.isNull() || m_key != picture.cacheKey() || m_shrunk.size() != size) {
        m_shrunk = QPixmap::fromImage(picture.toImage().scaled(size, Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation));
        m_key = picture.cacheKey();
    }
    painter->save();
    painter->resetTransform();
    painter->drawPixmap(topLeft, m_shrunk);
    painter->restore();
}
