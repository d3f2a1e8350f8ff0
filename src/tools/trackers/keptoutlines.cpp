#include "tools/trackers/keptoutlines.h"

#include "document/blocks/block.h"
#include "document/page.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/geometryxml.h"
#include "geometry/gshape.h"
#include "geometry/node.h"
#include "geometry/rectshape.h"
#include "views/documentview.h"

namespace {

void addNodes(QPolygon *stored, const QList<CTNode *> &nodes)
{
    for (const CTNode *node : nodes)
        *stored << node->position() << node->alpha() << node->beta();
}

// What a file stores of the shape, each number of which the reader cuts to the area: a turned
// rectangle keeps its unturned corners, a path its nodes' control points, an auto shape its frame
// and handles as well; all can stand out past the outline (a sector's frame is its whole
// ellipse's).
QRect storedReach(CTGShape &shape)
{
    QPolygon stored;
    if (shape.isRectShape()) {
        const QRect r = static_cast<const CTRectShape &>(shape).rect();
        stored << r.topLeft() << r.bottomRight();
    } else {
        addNodes(&stored, shape.nodes());
        if (const auto *autoShape = dynamic_cast<const CTAutoShape *>(&shape)) {
            addNodes(&stored, autoShape->frame());
            addNodes(&stored, autoShape->handles());
        }
    }
    return stored.isEmpty() ? shape.boundingRect() : shape.boundingRect() | stored.boundingRect();
}

} // namespace

std::optional<QRect> keptOutlineArea(const QList<CTBlock *> &blocks)
{
    const CTPage *page = blocks.isEmpty() ? nullptr : blocks.first()->page();
    if (!page)
        return std::nullopt;
    QRect area = readableOutlineArea().translated(page->rect().topLeft());
    // Blocks in the view's reach are held there, not taken where no scrolling finds them; blocks
    // already out of it (a file's, drawn in the margin) only where a file keeps them.
    if (const CTDocumentView *view = CTDocumentView::current()) {
        const QRect reachable = area & view->reachableArea();
        if (reachable.contains(keptReach(blocks)))
            area = reachable;
    }
    return area;
}

QRect keptReach(const QList<CTBlock *> &blocks)
{
    QRect reach;
    for (const CTBlock *block : blocks) {
        std::unique_ptr<CTGShape> shape = block->documentShape();
        reach |= shape ? storedReach(*shape) : block->documentRect();
    }
    return reach;
}

bool changeStaysKept(const QList<CTBlock *> &blocks, const std::function<void(CTGShape *)> &change)
{
    const std::optional<QRect> area = keptOutlineArea(blocks);
    if (!area)
        return true;
    for (const CTBlock *block : blocks) {
        std::unique_ptr<CTGShape> shape = block->documentShape();
        if (!shape)
            continue;
        change(shape.get());
        if (!area->contains(storedReach(*shape)))
            return false;
    }
    return true;
}
