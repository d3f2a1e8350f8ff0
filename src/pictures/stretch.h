#ifndef PARVANE_STRETCH_H
#define PARVANE_STRETCH_H

#include <QImage>
#include <QPixmap>

class CTGShape;

// Fits a picture into a block outline. Each result is a picture of the outline's bounding
// size, transparent outside the outline.
class CTStretch
{
public:
    // The picture at natural size, its top-left at minus (dx, dy).
    QPixmap clip(const CTGShape *outline, const QImage &picture, int dx, int dy) const;
    // The picture fitted into the frame keeping its aspect ratio, centred.
    QPixmap scale(const CTGShape *outline, const QImage &picture) const;
    // The picture stretched over the whole frame.
    QPixmap stretch(const CTGShape *outline, const QImage &picture) const;
};

#endif
