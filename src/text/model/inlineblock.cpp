/*
 * Measures and paints a text run by asking its block afresh each time, keeping no size here.
 */
#include "text/model/inlineblock.h"

#include "document/blocks/block.h"

InlineBlock::InlineBlock(CTBlock *block) : m_block(block) { Type = InlineKind; }

std::unique_ptr<BaseAttr> InlineBlock::clone() const
{
    // The copy points to the same block; the block itself is not duplicated.
    return std::make_unique<InlineBlock>(*this);
}

int InlineBlock::width() const { return m_block ? m_block->boundingRect().width() : 0; }

int InlineBlock::height() const { return m_block ? m_block->boundingRect().height() : 0; }

void InlineBlock::paint(QPainter *painter) const
{
    if (m_block)
        m_block->paint(painter, m_block->boundingRect());
}
