#ifndef PARVANE_VECTORPICTURE_H
#define PARVANE_VECTORPICTURE_H

#include <QRect>
#include <QString>

class CTVectorImage;
class QColor;
class QImage;
class QPainter;

// The one way the program turns a placeable metafile into a picture: the format test, the
// natural size and the rendering at a resolution.

bool isPlaceableMetafile(const QString &fileName);
// "wmf" for a placeable metafile, else null.
QString vectorFormatOf(const QString &fileName);
// The natural extent at dpi; the null rectangle (0, 0, -1, -1) without a decoded header.
QRect vectorImageRect(const CTVectorImage *image, int dpi);
// Plays the picture over the background into the whole image; a null image is first made
// the natural size. False, leaving the image alone, without a decoded header; false with the
// image emptied when playing fails.
bool renderVectorImage(CTVectorImage *image, QImage *target, const QColor &background, int dpi);
// Plays the picture onto the painter over the rectangle (0, 0) to size of its present
// coordinates, whatever its device and view (a printed sheet among them): its lines, areas and
// text stay what they are rather than pixels. False without a decoded header.
bool playVectorImage(CTVectorImage *image, QPainter *painter, QSize size, int dpi);
bool loadVectorImage(CTVectorImage *image, QImage *target, const QString &fileName,
                     const QColor &background, int dpi);

#endif
