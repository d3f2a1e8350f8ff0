#ifndef PARVANE_OBJECTBLOCKMAKER_H
#define PARVANE_OBJECTBLOCKMAKER_H

#include <memory>

class CTBlock;
class CTGShape;
class CTPage;
class CTTextBlock;

// Object blocks are their own module; it installs how to make one, so that pages and text
// blocks can read and create them. Without a maker their elements are passed over.
struct ObjectBlockMaker
{
    // An empty block on the page, or a child of the text block, for a reader to fill.
    CTBlock *(*onPage)(CTPage *page) = nullptr;
    CTBlock *(*inBlock)(CTTextBlock *parent) = nullptr;
    // A block with that outline on the page, not yet in its list.
    CTBlock *(*withOutline)(std::unique_ptr<CTGShape> outline, CTPage *page) = nullptr;

    static const ObjectBlockMaker &current();
    static void install(const ObjectBlockMaker &maker);
};

#endif
