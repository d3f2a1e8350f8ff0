#ifndef PARVANE_GRIDDRAWING_H
#define PARVANE_GRIDDRAWING_H

class QPainter;
class QRect;
struct CTGridSettings;

// Draws the grid lines over the area (the page's text area, page coordinates) when the display
// flag is on. A vertical "every" of 0 switches the vertical lines off for good.
void drawGrid(CTGridSettings *grid, QPainter *painter, const QRect &area);

#endif
