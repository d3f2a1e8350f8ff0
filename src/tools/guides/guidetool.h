#ifndef PARVANE_GUIDETOOL_H
#define PARVANE_GUIDETOOL_H

class CTGuides;
class QMouseEvent;
class QPainter;
class QRect;

// The guide lines' share of the document view's mouse events and painting.
namespace GuideTool {

// The view offers its mouse events here first; true when a guide took the event.
bool mousePress(CTGuides *guides, QMouseEvent *event);
bool mouseMove(CTGuides *guides, QMouseEvent *event);
bool mouseRelease(CTGuides *guides, QMouseEvent *event);
// Draws the guides that fall into the area (document units) with the view's contents painter.
void draw(CTGuides *guides, QPainter *painter, const QRect &area);

} // namespace GuideTool

#endif
