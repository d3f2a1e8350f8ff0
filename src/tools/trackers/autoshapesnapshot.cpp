#include "tools/trackers/autoshapesnapshot.h"

#include "document/blocks/block.h"
#include "document/blocks/textblock.h"
#include "geometry/autoshapes/autoshape.h"

AutoShapeSnapshot::AutoShapeSnapshot() = default;

AutoShapeSnapshot::AutoShapeSnapshot(const QList<CTBlock *> &blocks)
{
    for (CTBlock *block : blocks)
        add(block);
}

AutoShapeSnapshot::AutoShapeSnapshot(AutoShapeSnapshot &&other) noexcept = default;
AutoShapeSnapshot &AutoShapeSnapshot::operator=(AutoShapeSnapshot &&other) noexcept = default;
AutoShapeSnapshot::~AutoShapeSnapshot() = default;

void AutoShapeSnapshot::add(CTBlock *block)
{
    if (!block)
        return;
    if (const auto *shape = dynamic_cast<const CTAutoShape *>(block->outline())) {
        std::unique_ptr<CTGShape> copy = shape->clone(false);
        if (auto *same = dynamic_cast<CTAutoShape *>(copy.get())) {
            copy.release();
            m_entries.push_back({block, std::unique_ptr<CTAutoShape>(same)});
        }
    }
    // A text block carries its children through its transforms.
    if (const auto *text = dynamic_cast<const CTTextBlock *>(block)) {
        for (CTBlock *child : text->children())
            add(child);
    }
}

void AutoShapeSnapshot::restore() const
{
    for (const Entry &entry : m_entries)
        entry.block->restoreOutline(*entry.shape);
}
