#ifndef PARVANE_CHAINPLACE_H
#define PARVANE_CHAINPLACE_H

#include <QPointer>

class CTTextBlock;

// Where a page's default block stood in its chain when the page was taken out: after prev and
// before next, either of them null at an end of the chain, neither when it stood on its own.
// The had flags tell an end of the chain from a neighbour deleted since.
struct CTChainPlace
{
    QPointer<CTTextBlock> prev;
    QPointer<CTTextBlock> next;
    bool hadPrev = false;
    bool hadNext = false;
};

#endif
