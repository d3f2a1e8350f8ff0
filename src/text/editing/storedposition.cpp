#include "text/editing/storedposition.h"

#include "document/blocks/textblock.h"
#include "text/model/textcontainer.h"

#include <algorithm>

void CTStoredPosition::store(const CTTextPosition &position)
{
    m_position = position;
    m_position.updateIndexes();
    m_offset = position.textOffset();
    m_set = true;
}

CTTextPosition CTStoredPosition::found() const
{
    CTTextPosition p = m_position;
    if (!m_set || !p.block || !p.block->textContainer()) {
        p.paragraph = nullptr;
        return p;
    }
    p.updatePointers();
    p.setTextOffset(m_offset);
    p.updateIndexes();
    // Before a drop cap and just after it is the same offset in the runs: the stored flag tells
    // them apart, in any paragraph of the text.
    if (p.paragraph && p.paragraph->hasDropCap() && p.run == p.paragraph->titbits().first()
        && p.charInRun == 0)
        p.beforeDropCap = m_position.beforeDropCap;
    p.locate();
    return p;
}

void CTStoredHeights::store(const CTTextPosition &position)
{
    m_heights.clear();
    const CTTextContainer *container = position.block ? position.block->textContainer() : nullptr;
    if (!container)
        return;
    for (const QPointer<CTTextBlock> &b : container->growingBlocks()) {
        if (b && b->textContainer() == container && b->isDownResizable())
            m_heights.append({b, b->boundingRect().height()});
    }
}

void CTStoredHeights::giveBack(const CTTextPosition &position) const
{
    const CTTextContainer *container = position.block ? position.block->textContainer() : nullptr;
    if (!container)
        return;
    for (const Kept &kept : m_heights) {
        CTTextBlock *b = kept.block;
        if (!b || b->textContainer() != container)
            continue;
        const int now = b->boundingRect().height();
        if (now == kept.height)
            continue;
        // A block the change shrank grows back: what kept it tall (spacing below its last line,
        // a line since deleted) is not laid out again.
        if (now < kept.height) {
            b->resizeBy(0, kept.height - now);
            continue;
        }
        const int bottom = b->textBottom();
        const int wanted = std::max(kept.height, bottom > 0 ? bottom + 1 : 0);
        if (wanted < now)
            b->resizeBy(0, wanted - now);
    }
}
