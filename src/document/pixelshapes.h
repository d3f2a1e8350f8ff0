#ifndef PARVANE_PIXELSHAPES_H
#define PARVANE_PIXELSHAPES_H

class QPainter;

// Outlined shapes that cover exactly w x h pixels, as the model's rectangles always have; the
// toolkit's own strokes would cover (w + 1) x (h + 1). The rectangle of this family is
// drawPixelRect beside the plane-geometry helpers. An empty or negative size draws nothing.
// Chord and pie angles are sixteenths of a degree, counter-clockwise from three o'clock.
void drawPixelEllipse(QPainter *painter, int x, int y, int w, int h);
void drawPixelArc(QPainter *painter, int x, int y, int w, int h, int start, int span);
void drawPixelChord(QPainter *painter, int x, int y, int w, int h, int start, int span);
void drawPixelPie(QPainter *painter, int x, int y, int w, int h, int start, int span);
// Corner roundness in percent of half the width and height, as the toolkit always took it.
void drawPixelRoundRect(QPainter *painter, int x, int y, int w, int h, int xRound, int yRound);

#endif
