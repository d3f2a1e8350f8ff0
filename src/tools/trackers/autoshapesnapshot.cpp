#include "tools/trackers/autoshapesnapshot.h"

#include "document/blocks/block.h"
#include "document/blocks/textblock.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/rectshape.h"
#include "geometry/shape.h"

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
            m_entries.push_back({block, std::unique_ptr<CTAutoShape>(same), nullptr, {}, {}});
        }
    } else if (const auto *rect = dynamic_cast<const CTRectShape *>(block->outline());
               rect && block->kind() != CTDocObject::KindTable
               && block->kind() != CTDocObject::KindTableCell) {
        // A table's parts and cells are placed by its layout, not by the transform.
        m_entries.push_back({block, nullptr, std::make_unique<CTRectShape>(*rect, false), {}, {}});
    } else if (auto *shape = dynamic_cast<CTShape *>(block->outline())) {
        Entry entry {block, nullptr, nullptr, {}, shape->center()};
        for (const CTNode *node : shape->nodes())
            entry.nodes.append(*node);
        m_entries.push_back(std::move(entry));
    }
    // A text block carries its children through its transforms.
    if (const auto *text = dynamic_cast<const CTTextBlock *>(block)) {
        for (CTBlock *child : text->children())
            add(child);
    }
}

void AutoShapeSnapshot::restore() const
{
    for (const Entry &entry : m_entries) {
        if (entry.shape) {
            entry.block->restoreOutline(*entry.shape);
            continue;
        }
        if (entry.rect) {
            if (auto *rect = dynamic_cast<CTRectShape *>(entry.block->outline())) {
                rect->assign(*entry.rect);
                entry.block->invalidate(true);
            }
            continue;
        }
        auto *shape = dynamic_cast<CTShape *>(entry.block->outline());
        if (!shape)
            continue;
        const QList<CTNode *> nodes = shape->nodes();
        if (nodes.size() != entry.nodes.size())
            continue;
        for (qsizetype i = 0; i < nodes.size(); ++i)
            *nodes.at(i) = entry.nodes.at(i);
        shape->setCenter(entry.center);
        entry.block->invalidate(true);
    }
}
