/*
 * Draws the handle figures by kind number and supplies the anchor pictures for the view and the
 * cursors. draw() divides the wanted size by the current view's zoom, so that figures keep their
 * screen size on a painter scaled by that zoom. The anchor pictures are built on first use and
 * then shared.
 */
#include "tools/trackers/handlesymbol.h"

#include "geometry/geometryhelpers.h"
#include "views/documentview.h"

#include <QImage>
#include <QPainter>

namespace {

// Coordinates and lengths of the symbols are rounded by adding 0.5 and truncating.
int half(float v) { return int(v + 0.5f); }

// Without a current view, sizes are taken as document units.
float currentZoom()
{
    const CTDocumentView *view = CTDocumentView::current();
    return view ? view->zoomFactor() : 1.0f;
}

void drawSquare(QPainter *painter, int x, int y, float side)
{
    // For x = 100 and side 10 the left edge is half(95) = 95 and the width 10.
    const int w = half(side);
    drawPixelRect(painter, half(x - side / 2), half(y - side / 2), w, w);
}

void drawCircle(QPainter *painter, int x, int y, float diameter)
{
    const int d = half(diameter);
    // Qt's outline reaches one unit past the given width with a one-unit pen, hence d - 1.
    painter->drawEllipse(half(x - diameter / 2), half(y - diameter / 2), d - 1, d - 1);
}

// On white for NotXor drawing (white leaves the picture below unchanged), on transparent for
// cursors.
QImage makeAnchor(bool crossed, bool forCursor)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(forCursor ? Qt::transparent : Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawEllipse(8, 1, 4, 4);
    p.drawLine(10, 5, 10, 17);
    p.drawLine(5, 8, 15, 8);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so this is the
    // lower half of the ellipse.
    p.drawArc(3, 7, 14, 11, 180 * 16, 180 * 16);
    if (crossed) {
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(1, 1, 18, 18);
        p.drawLine(18, 1, 1, 18);
    }
    return image;
}

} // namespace

void CTHandleSymbol::draw(int x, int y, int size, QPainter *painter) const
{
    if (m_kind < 0 || m_kind > 10 || !painter)
        return;
    const float zoom = currentZoom();
    const float s = float(size) / zoom;
    painter->save();
    // Kinds 5 to 8 fill with the caller's brush, so it is kept before any case sets another.
    const QBrush current = painter->brush();
    switch (m_kind) {
    case 0: {
        // Cancels the view's zoom so that the picture keeps its own pixels, which is why the point
        // is multiplied by it: x = 50 at zoom 2 is drawn at 100 and still lands on 50. The size
        // plays no part for this kind.
        painter->scale(1.0 / zoom, 1.0 / zoom);
        painter->drawImage(QPoint(int(x * zoom), int(y * zoom)), anchorPicture());
        break;
    }
    case 1:
        // With no pen the square is just its fill, 2 * s wide, so size is half the side: 3 at zoom
        // 1 gives 6.
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor("black"));
        painter->drawRect(half(x - s), half(y - s), half(2 * s), half(2 * s));
        break;
    case 2:
        // A pen of width 0 is cosmetic in Qt, one pixel wide at any zoom.
        painter->setPen(QPen(QColor("black"), 0));
        painter->setBrush(QColor("red"));
        drawCircle(painter, x, y, 2 * s);
        break;
    case 3:
        painter->setPen(QPen(QColor("black"), 0));
        painter->setBrush(QColor("black"));
        drawCircle(painter, x, y, s);
        // The outer ring must stay unfilled, or it would cover the dot just drawn.
        painter->setBrush(Qt::NoBrush);
        drawCircle(painter, x, y, 4 * s);
        break;
    case 4:
    case 9:
        painter->setPen(QPen(QColor("black"), 0));
        painter->setBrush(QColor("black"));
        drawCircle(painter, x, y, 2 * s);
        break;
    case 5:
    case 7:
        painter->setPen(QPen(QColor("black"), 0));
        painter->setBrush(current);
        drawSquare(painter, x, y, 2 * s);
        break;
    case 6:
        painter->setPen(QPen(QColor("red"), 0));
        painter->setBrush(current);
        drawSquare(painter, x, y, 2 * s);
        break;
    case 8:
        painter->setPen(QPen(QColor("black"), 0));
        painter->setBrush(current);
        drawSquare(painter, x, y, 3 * s);
        break;
    case 10:
        painter->setPen(QPen(QColor("blue"), 0));
        painter->setBrush(QColor("green"));
        drawCircle(painter, x, y, 2 * s);
        break;
    default:
        break;
    }
    // Takes back the pen, brush and scale, so the caller's painter is left as it came.
    painter->restore();
}

const QImage &CTHandleSymbol::anchorPicture()
{
    static const QImage image = makeAnchor(false, false);
    return image;
}

const QImage &CTHandleSymbol::cursorPicture(bool crossedOut)
{
    // Both pictures are made on the first call, whichever is asked for, and the returned
    // references stay valid from then on.
    static const QImage anchor = makeAnchor(false, true);
    static const QImage noDrop = makeAnchor(true, true);
    return crossedOut ? noDrop : anchor;
}
