#ifndef PARVANE_SELECT_H
#define PARVANE_SELECT_H

#include "tools/agent.h"

class CTBlock;
class CTDocumentView;

// The selection tool. For now it keeps the one selected block and no handles; the view and the
// main window already reach the selection through it.
class CTSelect : public CTAgent
{
public:
    explicit CTSelect(CTDocumentView *view);
    ~CTSelect() override;

    CTBlock *selectedBlock() const { return m_selected; }
    // mirror: also select the block's item in the layout tree.
    void selectBlock(CTBlock *block, bool mirror);
    void clearSelection(bool mirror);

private:
    CTDocumentView *m_view;
    CTBlock *m_selected = nullptr;
};

#endif
