/*
 * Records the state of blocks before or after a transform and writes it back into the same blocks
 * later. The constructor passes each block to add(), which stores one of three kinds of outline
 * copy, attaches calendar settings if there are any, and then descends into the children of text
 * blocks. restore() walks the entries in that order. The entries hold plain block pointers, so the
 * blocks must still exist when restore() runs.
 */
#include "tools/trackers/autoshapesnapshot.h"

#include "calendar/calendarsettings.h"
#include "calendar/mastercalendar.h"
#include "document/blocks/block.h"
#include "document/blocks/objectblock.h"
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

// The special members are defined here because the header only declares CTAutoShape and
// CTRectShape, and unique_ptr needs the complete types to delete them.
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
            // Ownership passes to the entry only once the cast has succeeded; otherwise copy still
            // frees the clone.
            copy.release();
            m_entries.push_back(
                    {block, std::unique_ptr<CTAutoShape>(same), nullptr, {}, {}, nullptr});
        }
    } else if (const auto *rect = dynamic_cast<const CTRectShape *>(block->outline()); rect
               && block->kind() != CTDocObject::KindTable
               && block->kind() != CTDocObject::KindTableCell) {
        // A table's parts and cells are placed by its layout, not by the transform.
        m_entries.push_back(
                {block, nullptr, std::make_unique<CTRectShape>(*rect, false), {}, {}, nullptr});
    } else if (auto *shape = dynamic_cast<CTShape *>(block->outline())) {
        Entry entry {block, nullptr, nullptr, {}, shape->center(), nullptr};
        for (const CTNode *node : shape->nodes())
            entry.nodes.append(*node);
        m_entries.push_back(std::move(entry));
    }
    if (const auto *object = dynamic_cast<const CTObjectBlock *>(block)) {
        if (const CTMaster_Calendar *calendar = object->calendar()) {
            // The outline branches may have stored nothing for this block, and the settings must
            // not land on the previous block's entry.
            if (m_entries.empty() || m_entries.back().block != block)
                m_entries.push_back({block, nullptr, nullptr, {}, {}, nullptr});
            // The use taken here is given back by the deleter below, when the last owner of the
            // copied settings goes.
            calendar->settings.acquirePictures();
            m_entries.back().calendar = std::shared_ptr<const CTCalendarSettings>(
                    new CTCalendarSettings(calendar->settings), [](const CTCalendarSettings *s) {
                        s->releasePictures();
                        delete s;
                    });
        }
    }
    // A text block carries its children through its transforms.
    if (const auto *text = dynamic_cast<const CTTextBlock *>(block)) {
        // Children come after their parent's entry, which gives restore() its parent-first order.
        for (CTBlock *child : text->children())
            add(child);
    }
}

void AutoShapeSnapshot::restore() const
{
    for (const Entry &entry : m_entries) {
        restoreOutline(entry);
        if (!entry.calendar)
            continue;
        // The static_cast holds because add() sets calendar only for a CTObjectBlock. The block
        // may have lost its calendar since, hence the test.
        if (CTMaster_Calendar *calendar = static_cast<CTObjectBlock *>(entry.block)->calendar())
            calendar->applySettings(*entry.calendar);
    }
}

void AutoShapeSnapshot::restoreOutline(const Entry &entry)
{
    if (entry.shape) {
        entry.block->restoreOutline(*entry.shape);
        return;
    }
    if (entry.rect) {
        // The outline may have become another kind of shape since the copy; then it is left alone.
        if (auto *rect = dynamic_cast<CTRectShape *>(entry.block->outline())) {
            rect->assign(*entry.rect);
            entry.block->invalidate(true);
        }
        return;
    }
    auto *shape = dynamic_cast<CTShape *>(entry.block->outline());
    if (!shape)
        return;
    const QList<CTNode *> nodes = shape->nodes();
    // Nodes are matched by position, so a changed count means the copy no longer fits: with 4
    // stored and 5 present, neither nodes nor centre are touched.
    if (nodes.size() != entry.nodes.size())
        return;
    for (qsizetype i = 0; i < nodes.size(); ++i)
        *nodes.at(i) = entry.nodes.at(i);
    shape->setCenter(entry.center);
    entry.block->invalidate(true);
}
