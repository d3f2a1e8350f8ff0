/*
 * Lets the user drag the control handles of one block, with feedback that is toggled on the view:
 * a second NotXor draw of the same thing erases the first. A press picks a handle, the first move
 * swaps the handles for a dotted preview, later moves replace that preview, and the release
 * applies the offset to the block's outline and shows the handles again. An erasing draw needs the
 * state that was drawn, so it has to come before the preview or the outline changes.
 */
#include "tools/nodes/shapetracker.h"

#include "document/blocks/block.h"
#include "geometry/gshape.h"
#include "tools/feedback.h"
#include "tools/trackers/handlesymbol.h"
#include "views/documentview.h"
#include "views/rasterop.h"

#include <QPainter>

#include <cstdlib>

CTShapeTracker::CTShapeTracker(CTDocumentView *view, CTBlock *block, int handleSize)
    : m_view(view), m_block(block), m_handleSize(handleSize)
{ }

// Counts on the handles being on the screen: the toggle erases them, and would draw them if they
// were not.
CTShapeTracker::~CTShapeTracker() { redraw(); }

void CTShapeTracker::draw(QPainter *painter) const
{
    if (!painter || !m_block)
        return;
    std::unique_ptr<CTGShape> shape = m_block->documentShape();
    if (!shape)
        return;
    const CTHandleSymbol symbol(10);
    for (const QPoint &p : shape->controlPoints())
        symbol.draw(p.x(), p.y(), m_handleSize, painter);
}

void CTShapeTracker::redraw() const
{
    if (auto painter = notXorViewPainter(m_view))
        draw(painter.get());
}

int CTShapeTracker::handleAt(QPoint p) const
{
    if (!m_block)
        return -1;
    std::unique_ptr<CTGShape> shape = m_block->documentShape();
    if (!shape)
        return -1;
    const float zoom = m_view ? m_view->zoomFactor() : 1.0f;
    // The reach is held constant on the screen, so it shrinks in document units as the view is
    // enlarged: size 4 at zoom 2 reaches 2 units to each side.
    const float tolerance = float(m_handleSize) / zoom;
    const QPolygon handles = shape->controlPoints();
    for (int i = 0; i < handles.size(); ++i) {
        if (std::abs(p.x() - handles.at(i).x()) <= tolerance
            && std::abs(p.y() - handles.at(i).y()) <= tolerance)
            return i;
    }
    return -1;
}

bool CTShapeTracker::mousePress(QMouseEvent *, QPoint p)
{
    m_activeHandle = handleAt(p);
    m_firstMove = true;
    if (m_activeHandle < 0)
        return false;
    m_pressPoint = p;
    m_lastPoint = p;
    return true;
}

void CTShapeTracker::drawPreview(QPainter *painter) const
{
    if (!m_preview)
        return;
    painter->save();
    painter->setPen(feedbackPen(Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    m_preview->draw(painter);
    painter->restore();
}

void CTShapeTracker::mouseMove(QMouseEvent *, QPoint p)
{
    if (m_activeHandle < 0)
        return;
    auto painter = notXorViewPainter(m_view);
    if (m_firstMove) {
        if (painter)
            draw(painter.get());
        m_firstMove = false;
        m_moved = true;
        m_lastPoint = p;
    } else if (painter) {
        drawPreview(painter.get());
    }
    // Always from the press, on a fresh copy of the unchanged outline.
    m_preview = m_block->documentShape();
    if (m_preview) {
        m_preview->moveControlPoint(m_activeHandle, p.x() - m_pressPoint.x(),
                                    p.y() - m_pressPoint.y(), nullptr);
        if (painter)
            drawPreview(painter.get());
    }
    m_lastPoint = p;
}

bool CTShapeTracker::mouseRelease(QMouseEvent *, QPoint p)
{
    // A click without a move leaves the outline alone, and false tells the caller that there is
    // nothing to repaint.
    if (m_activeHandle < 0 || !m_moved)
        return false;
    auto painter = notXorViewPainter(m_view);
    m_moved = false;
    if (painter)
        drawPreview(painter.get());
    m_preview.reset();
    if (CTGShape *outline = m_block->outline()) {
        outline->moveControlPoint(m_activeHandle, p.x() - m_pressPoint.x(),
                                  p.y() - m_pressPoint.y(),
                                  outline->isParametric() ? m_block : nullptr);
    }
    m_block->invalidate(true);
    // The handles are read from the block again, so they appear at their new places.
    if (painter)
        draw(painter.get());
    return true;
}

bool CTShapeTracker::hover(QPoint p) const
{
    const bool over = handleAt(p) >= 0;
    if (m_view && m_view->viewport())
        m_view->viewport()->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
    return over;
}

void CTShapeTracker::paint(QPainter *painter) const
{
    if (!painter)
        return;
    painter->save();
    setRasterOp(painter, RasterOp::NotXor);
    // Repeats what the view is showing at this moment; otherwise the next toggle would leave marks
    // instead of erasing them.
    if (m_moved)
        drawPreview(painter);
    else
        draw(painter);
    painter->restore();
}
