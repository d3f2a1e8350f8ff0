#ifndef PARVANE_INLINEBLOCK_H
#define PARVANE_INLINEBLOCK_H

#include "text/model/fontattr.h"

class CTBlock;
class QPainter;

// A block standing in the text as one character; its run points to this record in place of
// character attributes. The block is not owned.
class InlineBlock : public BaseAttr
{
public:
    explicit InlineBlock(CTBlock *block);
    std::unique_ptr<BaseAttr> clone() const override;

    CTBlock *block() const { return m_block; }
    // Of the block's bounding rectangle; 0 without a block.
    int width() const;
    int height() const;
    // The block paints itself into its own bounding rectangle.
    void paint(QPainter *painter) const;

private:
    CTBlock *m_block;
};

#endif
