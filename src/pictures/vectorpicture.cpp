#include "pictures/vectorpicture.h"

#include "pictures/metafile/vectordecoder.h"
#include "pictures/metafile/vectorimage.h"

#include <QImage>
#include <QPainter>

bool isPlaceableMetafile(const QString &fileName)
{
    return CTVectorImage::isMetafile(fileName) == CTWMFDecoder::Placeable;
}

QString vectorFormatOf(const QString &fileName)
{
    return isPlaceableMetafile(fileName) ? QStringLiteral("wmf") : QString();
}

QRect vectorImageRect(const CTVectorImage *image, int dpi)
{
    const QSize natural = image && dpi > 0 ? image->naturalSize(unsigned(dpi)) : QSize();
    return natural.isValid() ? QRect(QPoint(0, 0), natural) : QRect();
}

bool renderVectorImage(CTVectorImage *image, QImage *target, const QColor &background, int dpi)
{
    if (!image || !target || !image->header())
        return false;
    if (target->isNull()) {
        const QRect natural = vectorImageRect(image, dpi);
        *target = natural.isEmpty() ? QImage() : QImage(natural.size(), QImage::Format_RGB32);
    }
    bool played = false;
    if (!target->isNull()) {
        // Raster operations need a 32-bit target drawn without antialiasing.
        if (target->format() != QImage::Format_RGB32)
            *target = target->convertToFormat(QImage::Format_RGB32);
        target->fill(background);
        QPainter painter(target);
        played = image->play(&painter, target->rect(), unsigned(dpi));
    }
    if (!played)
        *target = QImage();
    return played;
}

bool playVectorImage(CTVectorImage *image, QPainter *painter, QSize size, int dpi)
{
    if (!image || !painter || !image->header() || size.isEmpty())
        return false;
    // The player makes its target the painter's viewport: the painter's view goes into its
    // world transform first, so that the target lies in the coordinates the caller draws in.
    const QRect target(QPoint(0, 0), size);
    painter->save();
    const QTransform combined = painter->combinedTransform();
    painter->setWindow(target);
    painter->setViewport(target);
    painter->setWorldTransform(combined);
    const bool played = image->play(painter, target, unsigned(dpi));
    painter->restore();
    return played;
}

bool loadVectorImage(CTVectorImage *image, QImage *target, const QString &fileName,
                     const QColor &background, int dpi)
{
    if (!image || !image->load(fileName))
        return false;
    return renderVectorImage(image, target, background, dpi);
}
