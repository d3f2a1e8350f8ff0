#ifndef PARVANE_PRINTEDPICTURE_H
#define PARVANE_PRINTEDPICTURE_H

class QImage;
class QPainter;
class QRectF;

// How the pictures a block makes of its contents reach a printed sheet: made at the printer's
// resolution, up to 300 dots to the inch, and sent without lossy compression when they are line
// art or of few colours, whose edges such compression would smear.
namespace PrintedPicture {

constexpr int Resolution = 300;

// Device pixels per document unit for a picture made for the painter's device: the device's
// own, at most Resolution dots to the inch, and never below one.
double factor(const QPainter *painter);

// Whether the picture is line art rather than a photograph: at most 256 colours, or flat areas
// (most pixels the colour of the one before them), as in an icon, a drawing or a gradient.
bool isLineArt(const QImage &picture);

// Draws the picture into the target (painter coordinates); a picture of one colour, such as a
// plain fill, is drawn as an area of that colour. Line art is sent without lossy compression;
// so is a picture made larger from line art, whose smoothed edges hold many colours: source
// is the picture it was made from, when there is one.
void draw(QPainter *painter, const QRectF &target, const QImage &picture,
          const QImage *source = nullptr);

} // namespace PrintedPicture

#endif
