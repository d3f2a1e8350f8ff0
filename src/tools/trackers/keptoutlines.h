#ifndef PARVANE_KEPTOUTLINES_H
#define PARVANE_KEPTOUTLINES_H

#include <QList>
#include <QRect>

#include <functional>
#include <optional>

class CTBlock;
class CTGShape;

// Where a file keeps the outlines of blocks on their page, in document coordinates: a block
// taken past it would read back cut off at its edge. Shown in a view, only where the view can
// scroll to (CTDocumentView::reachableArea). None while the blocks are on no page.
std::optional<QRect> keptOutlineArea(const QList<CTBlock *> &blocks);

// What a file stores of the blocks' outlines, in document coordinates: a turned rectangle's
// unturned corners and a path's control points reach past the outline itself.
QRect keptReach(const QList<CTBlock *> &blocks);

// Whether every block's outline, changed by change, stays where a file keeps it.
bool changeStaysKept(const QList<CTBlock *> &blocks, const std::function<void(CTGShape *)> &change);

#endif
