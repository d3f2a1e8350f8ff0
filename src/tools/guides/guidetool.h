#ifndef PARVANE_GUIDETOOL_H
#define PARVANE_GUIDETOOL_H

#include <QPoint>

#include <memory>
#include <optional>

class CTDocumentView;
class CTGuides;
class QMenu;
class QMouseEvent;
class QPainter;
class QRect;

// The guide lines' share of the current document view: its mouse events, painting, the context
// menu with its dialogs, and snapping. Guides are placed relative to page 1 as the view lays it
// out.
namespace GuideTool {

// The view offers its mouse events here first; true when a guide took the event. Moves and
// releases may come from a ruler, so their global position is used.
bool mousePress(CTGuides *guides, QMouseEvent *event);
bool mouseMove(CTGuides *guides, QMouseEvent *event);
bool mouseRelease(CTGuides *guides, QMouseEvent *event);
// Draws the guides that fall into the area (document units) with the view's contents painter.
void draw(CTGuides *guides, QPainter *painter, const QRect &area);
// Draws the guides' solid lines once more, over feedback drawn straight onto the picture; the
// rubber lines of a guide being dragged are left as they are.
void drawSolid(CTGuides *guides, QPainter *painter, const QRect &area);

// Asks the view (the current one) to repaint the band of a line one unit to either side.
void repaintGuide(int orientation, int position);
void repaintGuide(CTDocumentView *view, int orientation, int position);
// The context menu of the current guide, not yet shown.
std::unique_ptr<QMenu> contextMenu(CTGuides *guides);
// The menu's "Color" and "Copy": each runs its dialog and records what it changed.
void colorDialog(CTGuides *guides);
void copyLine(CTGuides *guides);

// Snapped absolute document coordinates, or none.
std::optional<int> snapX(const CTGuides *guides, int x);
std::optional<int> snapY(const CTGuides *guides, int y);
// The displacement that snaps the rectangle's edges to the nearest guides, or none.
std::optional<QPoint> snapRect(const CTGuides *guides, const QPoint &topLeft,
                               const QPoint &bottomRight);
std::optional<QPoint> snapPoint(const CTGuides *guides, int x, int y);

} // namespace GuideTool

#endif
