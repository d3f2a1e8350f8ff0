#include "tools/select.h"

#include "views/navigation/doclayout.h"

CTSelect::CTSelect(CTDocumentView *view) : m_view(view) { }

CTSelect::~CTSelect() = default;

void CTSelect::selectBlock(CTBlock *block, bool mirror)
{
    m_selected = block;
    if (mirror && CTDocLayout::getDocLayout())
        CTDocLayout::getDocLayout()->selectBlock(block);
}

void CTSelect::clearSelection(bool mirror)
{
    m_selected = nullptr;
    if (mirror && CTDocLayout::getDocLayout())
        CTDocLayout::getDocLayout()->clearSelection();
}
