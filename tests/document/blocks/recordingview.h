#ifndef PARVANE_TESTS_RECORDINGVIEW_H
#define PARVANE_TESTS_RECORDINGVIEW_H

#include "views/textdocview.h"

// The text view, keeping the repaints and active-block changes the blocks asked it for, in order.
class RecordingView : public CTTextDocView
{
public:
    void repaintBlock(CTBlock *block) override
    {
        if (block)
            repaintedBlocks.append(block);
        CTTextDocView::repaintBlock(block);
    }
    void slotRepaintContents(QRect &rect) override
    {
        repaintedContents.append(rect);
        CTTextDocView::slotRepaintContents(rect);
    }
    void setActiveBlock(CTBlock *block) override
    {
        activeBlockCalls.append(block);
        CTTextDocView::setActiveBlock(block);
    }
    void clearRecords()
    {
        repaintedBlocks.clear();
        repaintedContents.clear();
        activeBlockCalls.clear();
    }

    QList<CTBlock *> repaintedBlocks;
    QList<QRect> repaintedContents;
    QList<CTBlock *> activeBlockCalls; // nulls included
};

#endif
