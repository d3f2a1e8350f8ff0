/*
 * Routes mouse and paint events to one of two outline trackers and runs the rubber band that
 * selects nodes. A press goes to the current tracker first; if the tracker declines it, the press
 * may pick another block, drop a shape tracker or start the band. pickBlock builds one tracker
 * after resetting both, so at most one exists at a time. Feedback is drawn in NotXor, where a
 * second identical drawing erases the first, so m_lastPoint must hold the corner of the band now
 * on screen.
 */
#include "tools/nodes/nodeselect.h"

#include "document/blocks/block.h"
#include "geometry/geometryhelpers.h"
#include "geometry/gshape.h"
#include "geometry/shape.h"
#include "tools/feedback.h"
#include "tools/nodes/nodetracker.h"
#include "tools/nodes/shapetracker.h"
#include "views/documentview.h"
#include "views/mousestate.h"
#include "views/rasterop.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int handleSize = 4;

// Accepts a block whose outline is a CTShape and not a rectangle; null blocks and blocks without
// an outline fail. pickBlock dereferences the outline unchecked and relies on this test having
// passed.
bool isEditable(const CTBlock *block)
{
    const CTGShape *outline = block ? block->outline() : nullptr;
    return outline && !outline->isRectShape() && dynamic_cast<const CTShape *>(outline);
}

} // namespace

CTNodeSelect::CTNodeSelect(CTDocumentView *view) : m_view(view) { }

// The trackers erase their own symbols.
CTNodeSelect::~CTNodeSelect()
{
    m_nodeTracker.reset();
    m_shapeTracker.reset();
}

void CTNodeSelect::pickBlock(CTBlock *block)
{
    // The old tracker erases its symbols on a painter of its own, and the new node tracker
    // refills the Object Bar, which may resize the view and its picture: the painter opens
    // after both.
    m_nodeTracker.reset();
    m_shapeTracker.reset();
    if (block->outline()->isParametric())
        m_shapeTracker = std::make_unique<CTShapeTracker>(m_view, block, handleSize);
    else
        m_nodeTracker = std::make_unique<CTNodeTracker>(m_view, block, handleSize);
    auto painter = notXorViewPainter(m_view);
    if (m_shapeTracker)
        m_shapeTracker->draw(painter.get());
    else
        m_nodeTracker->drawNodes(painter.get());
    m_block = block;
}

void CTNodeSelect::mousePress(QMouseEvent *event, const QPoint &p)
{
    m_pressPoint = p;
    m_lastPoint = p;
    if (m_nodeTracker && m_nodeTracker->mousePress(event, p))
        return;
    if (m_shapeTracker && m_shapeTracker->mousePress(event, p))
        return;
    // The block is looked up by the event's own position, not by p, which the trackers and the
    // band use.
    CTBlock *block = m_view ? m_view->blockAt(event->position().toPoint()) : nullptr;
    const bool left = event->button() == Qt::LeftButton;
    // A press on the edited block away from its nodes keeps the tracker, since picking the block
    // again would rebuild it.
    if (block && block == m_block) {
        if (m_nodeTracker && left)
            m_rubberBand = true;
        return;
    }
    if (isEditable(block)) {
        pickBlock(block);
        return;
    }
    // A shape tracker ends with a press off its block. A node tracker stays, so that a band can
    // start outside the outline and still reach its nodes.
    if (m_shapeTracker) {
        m_shapeTracker.reset();
        m_block = nullptr;
    }
    if (m_nodeTracker && left)
        m_rubberBand = true;
}

void CTNodeSelect::drawBand(QPoint to) const
{
    auto painter = notXorViewPainter(m_view);
    if (!painter)
        return;
    painter->setPen(feedbackPen(Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    drawBandRect(painter.get(), m_pressPoint, to);
}

void CTNodeSelect::mouseMove(QMouseEvent *event, const QPoint &p)
{
    if (!(mouseStateBefore(event).buttons & Qt::LeftButton)) {
        if (m_nodeTracker)
            m_nodeTracker->hover(p);
        if (m_shapeTracker)
            m_shapeTracker->hover(p);
        return;
    }
    if (m_shapeTracker)
        m_shapeTracker->mouseMove(event, p);
    if (!m_nodeTracker)
        return;
    if (m_rubberBand) {
        // Press at (10,10), move to (30,20), then (40,25): the first move has nothing to erase and
        // draws to (30,20); the second redraws that rectangle to erase it, then draws to (40,25).
        if (m_lastPoint != m_pressPoint)
            drawBand(m_lastPoint);
        drawBand(p);
        m_lastPoint = p;
    } else {
        m_nodeTracker->mouseMove(event, p);
    }
}

void CTNodeSelect::mouseRelease(QMouseEvent *event, const QPoint &p)
{
    if (m_shapeTracker) {
        // Taken before the release changes the outline; united with the area afterwards, it covers
        // both the old and the new picture.
        QRect area = m_block->repaintArea();
        if (m_shapeTracker->mouseRelease(event, p)) {
            area = area.united(m_block->repaintArea());
            if (m_view)
                m_view->slotRepaintContents(area);
        }
    }
    // A click without movement changes no outline and records nothing.
    if (m_nodeTracker && p != m_pressPoint) {
        if (m_rubberBand) {
            m_nodeTracker->selectInRect(normalizedRect(QRect(m_pressPoint, p)));
            if (m_lastPoint != m_pressPoint)
                drawBand(m_lastPoint);
        } else {
            QRect area = m_block->repaintArea();
            m_nodeTracker->mouseRelease(event, p);
            // The outline was changed in place, so the block is invalidated before its new repaint
            // area is read.
            m_block->invalidate(true);
            area = area.united(m_block->repaintArea());
            if (m_view)
                m_view->slotRepaintContents(area);
        }
    }
    m_rubberBand = false;
}

void CTNodeSelect::paint(QPaintEvent *, QRect, QPainter *painter)
{
    if (!painter)
        return;
    // A repaint wipes the band, so it is put back here; otherwise the next erasing pass would draw
    // a stray rectangle instead.
    if (m_rubberBand && m_lastPoint != m_pressPoint) {
        painter->save();
        setRasterOp(painter, RasterOp::NotXor);
        painter->setPen(feedbackPen(Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        drawBandRect(painter, m_pressPoint, m_lastPoint);
        painter->restore();
    }
    if (m_nodeTracker)
        m_nodeTracker->paint(painter);
    if (m_shapeTracker)
        m_shapeTracker->paint(painter);
}
