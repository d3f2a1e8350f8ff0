#ifndef PARVANE_FUZZ_TEXTBLOCKS_H
#define PARVANE_FUZZ_TEXTBLOCKS_H

#include <QList>

class CTBlock;
class CTTextBlock;

// Appends every text block of the list, children after their parent.
void collectTextBlocks(const QList<CTBlock *> &blocks, QList<CTTextBlock *> *found);

#endif
