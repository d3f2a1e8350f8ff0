/*
 * Draws the blinking text caret by inverting pixels, so one drawing routine both shows and erases
 * it. Calling show() erases the old image, adopts the block of the word processor's caret, draws
 * there and starts the timer, whose ticks go through blink(). The m_drawn fields describe the
 * image on screen and the plain ones the next image; m_visible has to match what is on screen, or
 * an erase would draw instead.
 */
#include "text/editing/carette.h"

#include "document/blocks/textblock.h"
#include "document/pixelshapes.h"
#include "text/editing/wordprocessor.h"
#include "views/rasterop.h"

#include <QPainter>
#include <QPen>
#include <QTimerEvent>

CTCarette::CTCarette(int height) : m_drawnHeight(height), m_height(height) { }

CTCarette::~CTCarette() { stopTimer(); }

void CTCarette::stopTimer()
{
    if (m_timer != 0)
        killTimer(m_timer);
    m_timer = 0;
}

void CTCarette::draw(CTTextBlock *block, int h, const QColor &color, int shape) const
{
    if (!block)
        return;
    std::unique_ptr<QPainter> painter = block->createPainter();
    if (!painter)
        return;
    // The same shift to the block's corner as in paintInto, so that both put the image on the same
    // pixels.
    painter->translate(block->boundingRect().topLeft());
    drawShape(painter.get(), h, color, shape);
}

void CTCarette::paintInto(QPainter *pagePainter) const
{
    if (!m_visible || !m_block || !pagePainter)
        return;
    pagePainter->save();
    m_block->translatePainter(pagePainter);
    pagePainter->translate(m_block->boundingRect().topLeft());
    drawShape(pagePainter, m_drawnHeight, m_drawnColor, m_drawnShape);
    pagePainter->restore();
}

void CTCarette::drawShape(QPainter *painter, int h, const QColor &color, int shape) const
{
    // Not-xor with the same pen twice gives back the old pixels.
    setRasterOp(painter, RasterOp::NotXor);
    const int x = m_x;
    const int y = m_y;
    switch (shape) {
    case Bar:
        painter->setPen(QPen(color, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter->drawLine(x + 1, y + 1, x + 1, y + h);
        break;
    case EmptyBlockSign:
        // Red whatever colour was set.
        painter->setPen(QPen(QColor(Qt::red), 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter->setBrush(Qt::NoBrush);
        // Where the circle and the cross overlap the strokes undo each other, but a second pass
        // still restores every pixel.
        drawPixelEllipse(painter, x, y, h, h);
        painter->drawLine(x + 1, y + h / 2, x + h, y + h / 2);
        painter->drawLine(x + h / 2, y, x + h / 2, y + h);
        break;
    case ItalicBar:
        painter->setPen(QPen(color, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter->drawLine(x + 4, y + 1, x - 1, y + h);
        break;
    default:
        break;
    }
}

void CTCarette::show(QPoint point, bool)
{
    // 1.
    stopTimer();
    CTWordProcessor *wp = CTWordProcessor::current();
    CTTextBlock *target = wp ? wp->caret().block : m_block;
    // Erasing comes before the new point is stored: draw reads m_x and m_y, and no drawn copy of
    // them is kept.
    if (target != m_block) {
        // 2. Into another block: the old image goes where and as it was drawn.
        if (m_block && m_visible)
            draw(m_block, m_drawnHeight, m_drawnColor, m_drawnShape);
        m_block = target;
    } else if (m_visible) {
        // 3. Same block: erased, also right after a repaint, which drew it again.
        draw(m_block, m_drawnHeight, m_drawnColor, m_drawnShape);
        m_visible = false;
    }
    // 4.
    m_x = point.x();
    m_y = point.y();
    m_visible = true;
    draw(m_block, m_height, m_color, m_shape);
    // Setters called from now on leave the erase alone: drawn at height 12, then setHeight(20),
    // the next blink still removes 12.
    m_drawnHeight = m_height;
    m_drawnColor = m_color;
    m_drawnShape = m_shape;
    m_drawnItalic = m_italic;
    // 5.
    m_timer = startTimer(blinkInterval);
}

void CTCarette::hide()
{
    if (m_timer == 0)
        return;
    stopTimer();
    if (m_visible)
        draw(m_block, m_drawnHeight, m_drawnColor, m_drawnShape);
    m_visible = false;
}

void CTCarette::redraw()
{
    if (m_visible)
        draw(m_block, m_drawnHeight, m_drawnColor, m_drawnShape);
}

void CTCarette::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer) {
        QObject::timerEvent(event);
        return;
    }
    blink();
}

void CTCarette::blink()
{
    // The flag flips whichever way the image goes; the drawing is the same.
    m_visible = !m_visible;
    draw(m_block, m_drawnHeight, m_drawnColor, m_drawnShape);
}
