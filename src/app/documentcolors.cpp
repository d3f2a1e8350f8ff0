/*
 * Passes colour reads and changes on to the document, and finds the selected block through the
 * current view's active tool.
 */
#include "app/documentcolors.h"

#include "document/blocks/block.h"
#include "document/blocks/border.h"
#include "document/document.h"
#include "tools/select.h"
#include "views/documentview.h"

#include <QColor>

QColor DocumentColors::documentColor(int index) const { return m_document->color(uint(index)); }

void DocumentColors::setDocumentColor(int index, const QColor &color)
{
    m_document->slotDocColorChanged(index, color);
}

// False, with both outputs untouched, unless the select tool is active and yields a block. A block
// without a border gives an invalid border colour.
bool DocumentColors::selectedBlockColors(QColor *background, QColor *border) const
{
    CTDocumentView *view = CTDocumentView::current();
    const auto *select = view ? dynamic_cast<const CTSelect *>(view->getAgent()) : nullptr;
    const CTBlock *block = select ? select->selectedBlock() : nullptr;
    if (!block)
        return false;
    *background = block->backgroundColor();
    *border = block->border() ? block->border()->color() : QColor();
    return true;
}
