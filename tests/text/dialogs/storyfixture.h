#ifndef PARVANE_TESTS_STORYFIXTURE_H
#define PARVANE_TESTS_STORYFIXTURE_H

#include "document/blocks/textblock.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"

#include <QString>

// The block's chain holds the text, paragraph ends included, laid out.
inline void setStoryText(CTTextBlock *block, const QString &text)
{
    CTTextContainer *container = block->textContainer();
    container->clear();
    container->appendPlainText(text);
    if (container->paragraphs().last()->length() == 0)
        container->paragraphs().remove(container->paragraphs().last());
    container->measureAll();
    block->resetFlowState();
    block->setWrapState(0, 0);
    block->rewrap(0, 2);
}

// The block edited with the caret at the offset of its text, on the character, no selection.
inline bool editAt(CTWordProcessor *wp, CTTextBlock *block, int offset)
{
    if (wp->activateBlock(block, QPoint(0, 0), true) != 0)
        return false;
    CTTextPosition caret;
    caret.block = block;
    caret.paragraphList = &block->textContainer()->paragraphs();
    caret.setTextOffset(offset);
    caret.beforeDropCap = false;
    caret.updateIndexes();
    caret.locate();
    wp->setCaret(caret);
    wp->setAnchor(caret);
    wp->setSelectionFlag(false);
    return true;
}

#endif
