#ifndef PARVANE_SNAPPING_H
#define PARVANE_SNAPPING_H

#include <QPoint>

#include <optional>

class CTPage;

// The trackers' one road to the current document's guide lines and grid, so that the
// snapping rules stay in the guides and the grid settings.
namespace Snapping {

// The nearest vertical (x) or horizontal (y) guide within the snapping distance.
std::optional<int> guideX(int x);
std::optional<int> guideY(int y);
// The displacement that snaps a rectangle's edges to the guides.
std::optional<QPoint> guideRect(QPoint topLeft, QPoint bottomRight);
// The point on the page's grid; unchanged while grid snapping is off.
QPoint gridPoint(QPoint p, const CTPage *page);
bool gridSnaps();
// The grid spacing along x (horizontal) or y.
int gridSpacing(bool horizontal);

} // namespace Snapping

#endif
