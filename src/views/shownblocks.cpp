/*
 * Finds the areas to repaint by comparing two snapshots of the blocks. takeChanges() has collect()
 * walk the pages and nested children into a fresh hash, checks it against the one kept from the
 * last call and then keeps the fresh one. A second call with nothing altered in between therefore
 * returns an empty list.
 */
#include "views/shownblocks.h"

#include "document/blocks/block.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/section.h"

void ShownBlocks::collect(const QList<CTBlock *> &blocks, QHash<const CTBlock *, Shown> *into) const
{
    int place = 0;
    for (const CTBlock *block : blocks) {
        Shown shown;
        shown.area = block->repaintArea();
        shown.stamp = block->changeStamp();
        shown.flags = block->flags();
        // A block without a parent block is filed under its page, so moving to another page counts
        // as a change even at the same area.
        shown.parent = block->parentBlock() ? static_cast<const void *>(block->parentBlock())
                                            : static_cast<const void *>(block->page());
        shown.place = place++;
        into->insert(block, shown);
        if (block->isTextBlock())
            collect(static_cast<const CTTextBlock *>(block)->children(), into);
    }
}

QList<QRect> ShownBlocks::takeChanges(const CTDocument &document)
{
    QHash<const CTBlock *, Shown> now;
    for (const CTSection *section : document.sections())
        for (const CTPage *page : section->pages())
            collect(page->blocks(), &now);
    QList<QRect> changed;
    QRect reach;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        reach |= it->area;
        const auto was = m_blocks.constFind(it.key());
        if (was == m_blocks.cend()) {
            changed.append(it->area);
        } else if (!(*was == *it)) {
            // A block that changed in place yields one area, a moved one both.
            changed.append(was->area);
            if (was->area != it->area)
                changed.append(it->area);
        }
    }
    for (auto it = m_blocks.cbegin(); it != m_blocks.cend(); ++it)
        if (!now.contains(it.key()))
            changed.append(it->area);
    m_blocks = std::move(now);
    m_reach = reach;
    return changed;
}

void ShownBlocks::clear()
{
    m_blocks.clear();
    m_reach = QRect();
}
