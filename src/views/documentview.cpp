#include "views/documentview.h"

#include <QPainter>

namespace {
CTDocumentView *currentView = nullptr;
}

CTDocumentView::CTDocumentView(QSize viewportSize)
    : m_backBuffer(viewportSize, QImage::Format_RGB32)
{
    m_backBuffer.setDevicePixelRatio(1);
    m_backBuffer.fill(Qt::white);
    currentView = this;
}

CTDocumentView::~CTDocumentView()
{
    if (currentView == this)
        currentView = nullptr;
}

CTDocumentView *CTDocumentView::current() { return currentView; }

std::unique_ptr<QPainter> CTDocumentView::getPagePainter(const CTPage *page)
{
    const QRect onScreen = m_pageRect && page ? m_pageRect(page) : QRect();
    if (onScreen.isEmpty())
        return nullptr;
    auto painter = std::make_unique<QPainter>(&m_backBuffer);
    painter->setWindow(0, 0, onScreen.width(), onScreen.height());
    painter->setViewport(onScreen);
    return painter;
}

void CTDocumentView::repaintBlock(CTBlock *block)
{
    if (block)
        m_repaintedBlocks.append(block);
}

void CTDocumentView::setActiveBlock(CTBlock *block)
{
    m_activeBlockCalls.append(block);
    m_activeBlock = block;
    m_mode = block ? EditMode : NoTool;
}

void CTDocumentView::slotRepaintContents(QRect &rect) { m_repaintedContents.append(rect); }

void CTDocumentView::slotPrepareLinkBlock(CTTextBlock *block)
{
    if (!block)
        return;
    m_linkSource = block;
    m_mode = LinkMode;
}

void CTDocumentView::clearRecords()
{
    m_repaintedBlocks.clear();
    m_repaintedContents.clear();
    m_activeBlockCalls.clear();
}
