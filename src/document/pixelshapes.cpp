/*
 * Hands the toolkit a width and height one less than asked for, since a one-pixel outline adds a
 * column at the right and a row at the bottom: x = 0 and w = 10 pass 9 and cover columns 0 to 9.
 */
#include "document/pixelshapes.h"

#include <QPainter>

namespace {

// A size of 1 is not empty, though it reaches the toolkit as 0.
bool isEmpty(int w, int h) { return w < 1 || h < 1; }

} // namespace

void drawPixelEllipse(QPainter *painter, int x, int y, int w, int h)
{
    if (!isEmpty(w, h))
        painter->drawEllipse(x, y, w - 1, h - 1);
}

void drawPixelChord(QPainter *painter, int x, int y, int w, int h, int start, int span)
{
    if (!isEmpty(w, h))
        painter->drawChord(x, y, w - 1, h - 1, start, span);
}

void drawPixelPie(QPainter *painter, int x, int y, int w, int h, int start, int span)
{
    if (!isEmpty(w, h))
        painter->drawPie(x, y, w - 1, h - 1, start, span);
}

void drawPixelArc(QPainter *painter, int x, int y, int w, int h, int start, int span)
{
    if (!isEmpty(w, h))
        painter->drawArc(x, y, w - 1, h - 1, start, span);
}

void drawPixelRoundRect(QPainter *painter, int x, int y, int w, int h, int xRound, int yRound)
{
    if (!isEmpty(w, h))
        painter->drawRoundedRect(QRectF(x, y, w - 1, h - 1), xRound, yRound, Qt::RelativeSize);
}
