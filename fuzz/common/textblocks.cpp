/*
 * Walks a tree of blocks depth first and gathers its text blocks; a block of another kind is
 * skipped together with its children.
 */
#include "textblocks.h"

#include "document/blocks/textblock.h"

void collectTextBlocks(const QList<CTBlock *> &blocks, QList<CTTextBlock *> *found)
{
    for (CTBlock *b : blocks) {
        if (!b->isTextBlock())
            continue;
        auto *text = static_cast<CTTextBlock *>(b);
        found->append(text);
        collectTextBlocks(text->children(), found);
    }
}
