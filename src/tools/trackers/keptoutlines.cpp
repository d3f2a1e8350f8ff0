#include "tools/trackers/keptoutlines.h"

#include "document/blocks/block.h"
#include "document/page.h"
#include "geometry/geometryxml.h"
#include "geometry/gshape.h"

std::optional<QRect> keptOutlineArea(const QList<CTBlock *> &blocks)
{
    const CTPage *page = blocks.isEmpty() ? nullptr : blocks.first()->page();
    if (!page)
        return std::nullopt;
    return readableOutlineArea().translated(page->rect().topLeft());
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
        if (!area->contains(shape->boundingRect()))
            return false;
    }
    return true;
}
