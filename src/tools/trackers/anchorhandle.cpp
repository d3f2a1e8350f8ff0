/*
 * Shows the anchor symbol of a set of blocks and gives those blocks a new parent or page when it
 * is dropped. On the view the symbol is drawn with NotXor, so press() draws it again to erase it,
 * drag() changes only the cursor, and release() moves the blocks and draws it at its new point.
 * Calls have to keep that order, or drawing and erasing fall out of step.
 */
#include "tools/trackers/anchorhandle.h"

#include "document/blocks/block.h"
#include "document/blocks/textblock.h"
#include "document/rounding.h"
#include "tools/trackers/handlesymbol.h"
#include "views/documentview.h"
#include "views/rasterop.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

CTAnchorHandle::CTAnchorHandle(CTDocumentView *view, const QList<CTBlock *> &blocks, int size)
    : m_view(view), m_blocks(blocks), m_size(size)
{ }

// Drawing here erases: a second NotXor pass over the symbol brings back the picture below it.
CTAnchorHandle::~CTAnchorHandle() { drawOnView(); }

QPoint CTAnchorHandle::anchorPoint() const
{
    return m_blocks.isEmpty() ? QPoint() : m_blocks.first()->parentOrigin();
}

void CTAnchorHandle::draw(QPainter *painter) const
{
    if (m_blocks.isEmpty() || !painter)
        return;
    const QPoint at = anchorPoint();
    CTHandleSymbol(0).draw(at.x(), at.y(), m_size, painter);
}

void CTAnchorHandle::paint(QPainter *painter) const
{
    // During a drag the symbol is off the view; a repaint that showed it would make the draw in
    // release() erase it where the anchor had not moved.
    if (!m_dragging)
        draw(painter);
}

void CTAnchorHandle::drawOnView() const
{
    if (!m_view)
        return;
    auto painter = m_view->getPainter();
    if (!painter)
        return;
    setRasterOp(painter.get(), RasterOp::NotXor);
    draw(painter.get());
}

bool CTAnchorHandle::hitTest(QPoint p) const
{
    const float zoom = m_view ? m_view->zoomFactor() : 1.0f;
    // The handle keeps its size on screen, so its reach in document units shrinks with zoom: size
    // 20 at zoom 2 gives d = 10, covering a.x() to a.x() + 9.
    const int d = roundHalfAwayFromZero(double(float(m_size) / zoom));
    const QPoint a = anchorPoint();
    return p.x() >= a.x() && p.x() <= a.x() + d - 1 && p.y() >= a.y() && p.y() <= a.y() + d - 1;
}

bool CTAnchorHandle::hover(QPoint p) const
{
    const bool over = hitTest(p);
    if (m_view && m_view->viewport())
        m_view->viewport()->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
    return over;
}

void CTAnchorHandle::setCursor(bool held, bool allowed) const
{
    if (!m_view || !m_view->viewport())
        return;
    if (!held) {
        m_view->viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    const QPixmap picture = QPixmap::fromImage(CTHandleSymbol::cursorPicture(!allowed));
    // The hot spot (10, 10) is the middle of the 20 x 20 picture.
    m_view->viewport()->setCursor(QCursor(picture, 10, 10));
}

bool CTAnchorHandle::press(QMouseEvent *, QPoint p)
{
    if (!hitTest(p))
        return false;
    drawOnView(); // it travels with the pointer from now on
    setCursor(true, true);
    return true;
}

// Refuses the selection's own blocks and anything inside the first one, as a block cannot become
// its own descendant's child. Callers check first that m_blocks is not empty, because first()
// needs an element.
bool CTAnchorHandle::acceptsDrop(const CTBlock *target) const
{
    return target && target->isTextBlock() && !m_blocks.contains(target)
            && !m_blocks.first()->isAncestorOf(target);
}

void CTAnchorHandle::drag(QMouseEvent *event, QPoint)
{
    if (m_blocks.isEmpty() || !m_view)
        return;
    m_dragging = true;
    const QPoint at = event->position().toPoint();
    bool allowed;
    if (CTBlock *target = m_view->blockAt(at))
        allowed = acceptsDrop(target);
    else
        allowed = m_view->pageAt(at) != nullptr;
    setCursor(true, allowed);
}

void CTAnchorHandle::release(QMouseEvent *event, QPoint p)
{
    if (m_blocks.isEmpty() || !m_view)
        return;
    const QPoint at = event->position().toPoint();
    CTBlock *target = m_view->blockAt(at);
    hover(p);
    m_dragging = false;
    CTBlock *first = m_blocks.first();
    // A drop on the parent the first block already has moves nothing.
    if (target && acceptsDrop(target) && !target->isDefBlock()
        && (!first->isChild() || first->parentBlock() != target)) {
        for (CTBlock *block : std::as_const(m_blocks))
            block->moveIntoBlock(static_cast<CTTextBlock *>(target), false);
    } else if (!target || target->isDefBlock()) {
        CTPage *page = m_view->pageAt(at);
        // Top-level blocks already on this page stay as they are; children leave their parent even
        // when the page is the same.
        if (page && (first->isChild() || first->page() != page)) {
            for (CTBlock *block : std::as_const(m_blocks))
                block->moveToPage(page, false);
        }
    }
    // Needed whether or not anything moved, since press() took the symbol off the view.
    drawOnView();
}
