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

QList<int> CTStoredHeights::heightsOf(const CTTextPosition &position)
{
    QList<int> heights;
    const CTTextContainer *container = position.block ? position.block->textContainer() : nullptr;
    for (CTTextBlock *b = container ? container->firstBlock() : nullptr; b;
         b = b->nextLinked(false))
        heights << (b->isDownResizable() ? b->boundingRect().height() : -1);
    return heights;
}

void CTStoredHeights::store(const CTTextPosition &position) { m_heights = heightsOf(position); }

void CTStoredHeights::giveBack(const CTTextPosition &position) const
{
    const CTTextContainer *container = position.block ? position.block->textContainer() : nullptr;
    const QList<int> now = heightsOf(position);
    if (!container || now.size() != m_heights.size())
        return;
    qsizetype i = 0;
    for (CTTextBlock *b = container->firstBlock(); b; b = b->nextLinked(false), ++i) {
        if (m_heights.at(i) < 0 || now.at(i) == m_heights.at(i))
            continue;
        // A block the change shrank grows back: what kept it tall (spacing below its last line,
        // a line since deleted) is not laid out again.
        if (now.at(i) < m_heights.at(i)) {
            b->resizeBy(0, m_heights.at(i) - now.at(i));
            continue;
        }
        const int bottom = b->textBottom();
        const int wanted = std::max(m_heights.at(i), bottom > 0 ? bottom + 1 : 0);
        if (wanted < now.at(i))
            b->resizeBy(0, wanted - now.at(i));
    }
}
