/*
 * Chooses how finely a picture is made for a device and how it is then painted. Drawing first
 * looks for a single colour, which needs no pixels at all, and otherwise sets the lossless hint
 * from what the line art test says of the source or the picture.
 */
#include "document/printedpicture.h"

#include "document/units.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// The conversion drops alpha, so the answer holds only for a picture without an alpha channel,
// which the caller checks first.
bool isOneColour(const QImage &picture)
{
    if (picture.isNull())
        return false;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        if (!std::all_of(line, line + rgb.width(), [first](QRgb c) { return c == first; }))
            return false;
    }
    return true;
}

} // namespace

namespace PrintedPicture {

double factor(const QPainter *painter)
{
    // Each hypot is the device length of one unit along an axis, so rotation does not change it;
    // of scales 2 and 3 the larger, 3, counts.
    const QTransform t = painter->combinedTransform();
    const double device = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    const double finest = double(Resolution) / pointsPerInch();
    return std::clamp(device, 1.0, finest);
}

bool isLineArt(const QImage &picture)
{
    if (picture.format() == QImage::Format_Mono || picture.format() == QImage::Format_MonoLSB
        || picture.format() == QImage::Format_Indexed8)
        return true;
    const QImage rgb
            = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    qint64 repeated = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // Runs of one colour are the rule in line art and in a picture made larger.
            if (x > 0 && line[x] == line[x - 1]) {
                ++repeated;
                continue;
            }
            // Growth stops at 257 colours, enough to know the limit is passed.
            if (colours.size() <= 256)
                colours.insert(line[x]);
        }
    }
    // A 100 x 100 picture with more colours needs over 5000 repeated pixels; the first of each row
    // never counts as one.
    return colours.size() <= 256 || repeated * 2 > qint64(rgb.width()) * rgb.height();
}

void draw(QPainter *painter, const QRectF &target, const QImage &picture, const QImage *source)
{
    // A picture of one colour (a plain fill) goes as that colour's area, not as pixels.
    if (!picture.hasAlphaChannel() && isOneColour(picture)) {
        painter->fillRect(target, picture.pixelColor(0, 0));
        return;
    }
    painter->save();
    // Set between save and restore, so the caller's own hint comes back.
    painter->setRenderHint(QPainter::LosslessImageRendering,
                           (source && isLineArt(*source)) || isLineArt(picture));
    painter->drawImage(target, picture);
    painter->restore();
}

} // namespace PrintedPicture
