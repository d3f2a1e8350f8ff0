/*
 * Turns mouse input into a new text or object block on a page. Rectangles, ellipses and
 * auto-shapes are dragged out as a band and built on release; polygons and Bezier outlines grow
 * node by node in m_outline until a press lands near the first node. Feedback is drawn with
 * NotXor, so drawing the same thing twice erases it, and the members that record what is on screen
 * must match the pixels at all times. Pointer positions are in document units while outlines are
 * relative to the page. Both routes end in createBlock().
 */
#include "tools/draw.h"

#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/page.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/picker.h"
#include "geometry/geometryhelpers.h"
#include "geometry/node.h"
#include "geometry/rectshape.h"
#include "geometry/shape.h"
#include "tools/feedback.h"
#include "views/documentview.h"
#include "views/mousestate.h"
#include "views/rasterop.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

namespace {

enum OutlineKind { Rectangle = 0, Ellipse = 1, Polygon = 2, Bezier = 3, AutoShape = 4 };
constexpr int minimumExtent = 3; // a drag of this much or less creates nothing
// Half the side of the square around the first node; drawPreview() shows that square and
// inClosingSquare() tests it, so both must use this value.
constexpr int closingHalf = 5;

int sign(int v) { return v < 0 ? -1 : 1; }

} // namespace

CTDraw::CTDraw(CTDocumentView *view, int kind) : m_view(view), m_kind(kind) { }

// The view outlives the tool's feedback, so what is left of an unfinished outline is drawn once
// more to erase it, while the members still describe it.
CTDraw::~CTDraw()
{
    if (!m_outline)
        return;
    if (m_rubberLineShown)
        toggleRubberLine(m_lastPointer);
    if (m_previewAlpha)
        togglePreview();
    togglePath();
}

// p is the press point and q the pointer. Control forces equal sides using the shorter distance,
// Shift makes p the centre. For p (10,10) and q (40,30), m is 20: plain spans (10,10) to (40,30),
// Control (10,10) to (30,30), Shift (-20,-10) to (40,30), and both together (-10,-10) to (30,30).
QRect CTDraw::constrainedRect(QPoint p, QPoint q, bool control, bool shift)
{
    const int dx = q.x() - p.x();
    const int dy = q.y() - p.y();
    const int m = std::min(std::abs(dx), std::abs(dy));
    QRect r;
    if (control && shift)
        r = QRect(p - QPoint(m, m), p + QPoint(m, m));
    else if (control)
        r = QRect(p, p + QPoint(sign(dx) * m, sign(dy) * m));
    else if (shift)
        r = QRect(2 * p - q, q);
    else
        r = QRect(p, q);
    return normalizedRect(r);
}

// Gives null when there is no view or the view has no painter to offer, so callers must check
// before drawing.
std::unique_ptr<QPainter> CTDraw::feedbackPainter() const
{
    std::unique_ptr<QPainter> painter = m_view ? m_view->getPainter() : nullptr;
    if (painter)
        setRasterOp(painter.get(), RasterOp::NotXor);
    return painter;
}

// Fixes the page and its rectangle for the whole gesture; later positions are converted with this
// stored rectangle. A press off any page sets m_outsidePage, which makes the following moves and
// releases do nothing until a press hits a page.
bool CTDraw::startOnPage(QMouseEvent *event)
{
    CTPage *page = m_view ? m_view->pageAt(event->position().toPoint()) : nullptr;
    if (!page) {
        m_outsidePage = true;
        return false;
    }
    m_outsidePage = false;
    m_page = page;
    m_pageRect = page->rect();
    return true;
}

void CTDraw::mousePress(QMouseEvent *event, const QPoint &pos)
{
    if (event->button() != Qt::LeftButton)
        return;
    switch (outlineKind()) {
    case Polygon:
        pressPolygon(event, pos);
        break;
    case Bezier:
        pressBezier(event, pos);
        break;
    default:
        pressDrag(event, pos);
        break;
    }
}

// m_drawing means different things per kind: for a Bezier it holds just between press and release,
// for a polygon from the first node to closing, so the polygon's rubber line also follows the
// pointer with no button down.
void CTDraw::mouseMove(QMouseEvent *event, const QPoint &pos)
{
    switch (outlineKind()) {
    case Polygon:
        movePolygon(event, pos);
        break;
    case Bezier:
        if (m_drawing && !m_outsidePage)
            moveBezier(pos);
        break;
    default:
        moveDrag(event, pos);
        break;
    }
}

void CTDraw::mouseRelease(QMouseEvent *event, const QPoint &pos)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A polygon places its nodes on press, so its releases are ignored.
    if (outlineKind() == Bezier) {
        if (m_drawing && !m_outsidePage)
            releaseBezier(pos);
    } else if (outlineKind() != Polygon) {
        releaseDrag(event, pos);
    }
}

// ---------------------------------------------------------------------------------------------
// Rectangle, ellipse and auto-shape kinds

void CTDraw::pressDrag(QMouseEvent *event, QPoint pos)
{
    if (!startOnPage(event))
        return;
    m_pressPoint = pos;
    m_lastPointer = pos;
    m_drawing = true;
    m_outline.reset();
}

void CTDraw::drawBand(QPainter *painter, const QRect &band) const
{
    painter->save();
    painter->setPen(feedbackPen(Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    // With a thin pen, QPainter's ellipse outline reaches one pixel past the width and height it
    // is given, hence the -1. Auto-shapes get the rectangular band.
    if (outlineKind() == Ellipse)
        painter->drawEllipse(band.left(), band.top(), band.width() - 1, band.height() - 1);
    else
        drawPixelRect(painter, band.left(), band.top(), band.width(), band.height());
    painter->restore();
}

void CTDraw::showBand(const std::optional<QRect> &band)
{
    // The old band must be drawn again before m_shownBand changes, or its pixels would stay
    // behind. Passing nullopt therefore just erases.
    auto painter = feedbackPainter();
    if (painter && m_shownBand)
        drawBand(painter.get(), *m_shownBand);
    m_shownBand = band;
    if (painter && m_shownBand)
        drawBand(painter.get(), *m_shownBand);
    // Without a painter nothing was drawn, so no band may be recorded; the next call would
    // otherwise "erase" one that is not there and leave it visible.
    if (!painter)
        m_shownBand.reset();
}

void CTDraw::moveDrag(QMouseEvent *event, QPoint pos)
{
    if (!m_drawing || m_outsidePage)
        return;
    const MouseState state = mouseStateBefore(event);
    m_controlHeld = state.modifiers & Qt::ControlModifier;
    m_shiftHeld = state.modifiers & Qt::ShiftModifier;
    // Without Control or Shift the band shows only for the left button alone.
    if (!m_controlHeld && !m_shiftHeld && !state.is(Qt::LeftButton))
        showBand(std::nullopt);
    else
        showBand(constrainedRect(m_pressPoint, pos, m_controlHeld, m_shiftHeld));
    // Kept so that keyPress() and keyRelease() can reshape the band while the mouse rests.
    m_lastPointer = pos;
}

void CTDraw::releaseDrag(QMouseEvent *event, QPoint pos)
{
    if (m_outsidePage || !m_drawing)
        return;
    m_drawing = false;
    showBand(std::nullopt);
    // The raw drag is measured, before Control or Shift reshape it, and one short side is enough
    // to cancel: 200 across by 3 down creates nothing.
    if (std::abs(pos.x() - m_pressPoint.x()) <= minimumExtent
        || std::abs(pos.y() - m_pressPoint.y()) <= minimumExtent) {
        if (m_view) {
            QRect area = normalizedRect(QRect(m_pressPoint, pos));
            m_view->slotRepaintContents(area);
        }
        return;
    }
    // Subtracting the page's corner makes the outline relative to the page: with the page at
    // (100,50), a corner at (120,80) becomes (20,30).
    const Qt::KeyboardModifiers modifiers = mouseStateBefore(event).modifiers;
    const QRect r = constrainedRect(m_pressPoint, pos, modifiers & Qt::ControlModifier,
                                    modifiers & Qt::ShiftModifier)
                            .translated(-m_pageRect.topLeft());
    std::unique_ptr<CTGShape> outline;
    switch (outlineKind()) {
    case Rectangle:
        if (forObjectBlocks())
            outline = std::make_unique<CTShape>(r.topLeft(), r.bottomRight(), true);
        else
            outline = std::make_unique<CTRectShape>(r);
        break;
    case Ellipse:
        outline = std::make_unique<CTShape>(r.topLeft(), r.bottomRight(), false);
        break;
    default:
        outline = createLastAutoShape(forObjectBlocks(), r, true, nullptr);
        break;
    }
    createBlock(std::move(outline));
}

// ---------------------------------------------------------------------------------------------
// Polygon and Bezier kinds

bool CTDraw::inClosingSquare(QPoint pos) const
{
    if (!m_outline || m_outline->nodeCount() == 0)
        return false;
    // The stored node is relative to the page and pos is not, so the node is moved to document
    // units first. For a first node at (100,100) the square takes 95 to 104 on both axes.
    const QPoint first = m_outline->node(0)->position() + m_pageRect.topLeft();
    return QRect(first - QPoint(closingHalf, closingHalf), QSize(10, 10)).contains(pos);
}

void CTDraw::drawPath(QPainter *painter) const
{
    if (!m_outline || m_outline->nodeCount() == 0)
        return;
    // A copy is shifted to document units for painting, so the stored nodes stay relative to the
    // page.
    CTShape copy(*m_outline, false);
    copy.moveBy(m_pageRect.left(), m_pageRect.top());
    painter->save();
    painter->setPen(feedbackPen(Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    copy.drawPath(painter, outlineKind() == Bezier);
    painter->restore();
}

void CTDraw::togglePath()
{
    // Call it in pairs around each change to the nodes: once to erase the old path, once to draw
    // the new one.
    if (auto painter = feedbackPainter())
        drawPath(painter.get());
}

void CTDraw::toggleRubberLine(QPoint to)
{
    auto painter = feedbackPainter();
    if (!painter)
        return;
    painter->setPen(feedbackPen(Qt::SolidLine));
    // The line starts at m_lastPlaced, so a visible line has to be erased before that point moves.
    painter->drawLine(m_lastPlaced, to);
}

void CTDraw::pressPolygon(QMouseEvent *event, QPoint pos)
{
    if (!m_outline)
        m_outline = std::make_unique<CTShape>();
    const int n = m_outline->nodeCount();
    if (n == 0) {
        if (!startOnPage(event))
            return;
        m_drawing = true;
        m_pressPoint = pos;
    } else if (m_outsidePage) {
        return;
    } else if (inClosingSquare(pos)) {
        // With a single node, a second press on the same spot is swallowed, so a double click
        // neither closes the outline nor adds a duplicate node.
        if (n >= 2)
            closePolygon();
        return;
    }
    // Erased while m_lastPlaced and m_lastPointer still hold the ends it was drawn with; both
    // change below.
    if (m_rubberLineShown) {
        toggleRubberLine(m_lastPointer);
        m_rubberLineShown = false;
    }
    togglePath();
    const QPoint onPage = pos - m_pageRect.topLeft();
    m_outline->appendNode(new CTNode(onPage.x(), onPage.y())); // the outline owns its nodes
    togglePath();
    m_lastPlaced = pos;
    m_lastPointer = pos;
}

void CTDraw::movePolygon(QMouseEvent *event, QPoint pos)
{
    if (!m_drawing || m_outsidePage || !m_outline || m_outline->nodeCount() == 0)
        return;
    const bool overPage = m_view && m_view->pageAt(event->position().toPoint());
    if (m_rubberLineShown)
        toggleRubberLine(m_lastPointer);
    m_rubberLineShown = false;
    // Off the page, or back on the last node, no line is shown; the flag then stays false so that
    // the next move does not try to erase one.
    if (overPage && pos != m_lastPlaced) {
        toggleRubberLine(pos);
        m_rubberLineShown = true;
    }
    m_lastPointer = pos;
}

void CTDraw::closePolygon()
{
    if (m_rubberLineShown)
        toggleRubberLine(m_lastPointer);
    m_rubberLineShown = false;
    // Takes the path off the screen before padding, while the nodes are still those that were
    // drawn.
    togglePath();
    m_drawing = false;
    // Pads the outline to at least four nodes by repeating the last one, which adds no visible
    // corner: A, B becomes A, B, B, B and A, B, C becomes A, B, C, C.
    while (m_outline->nodeCount() < 4) {
        const CTNode *last = m_outline->node(m_outline->nodeCount() - 1);
        m_outline->appendNode(new CTNode(*last)); // the outline owns its nodes
    }
    m_outline->updateCenter();
    m_outline->setCornerNodes();
    m_outline->setLineControlPoints();
    // The move leaves m_outline empty whether or not a block results, so the next press starts a
    // new outline.
    createBlock(std::move(m_outline));
}

void CTDraw::drawPreview(QPainter *painter, const CTNode &node) const
{
    CTNode shown(node);
    shown.moveBy(m_pageRect.topLeft());
    painter->save();
    painter->setPen(feedbackPen(Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    shown.draw(painter);
    const int n = m_outline ? m_outline->nodeCount() : 0;
    // The first node shows the square that will close the outline; later ones show the curve from
    // the last placed node and the one that would close back to the first.
    if (n == 0) {
        const QPoint at = shown.position();
        drawPixelRect(painter, at.x() - closingHalf, at.y() - closingHalf, 10, 10);
    } else {
        CTNode last(*m_outline->node(n - 1));
        CTNode first(*m_outline->node(0));
        last.moveBy(m_pageRect.topLeft());
        first.moveBy(m_pageRect.topLeft());
        CTShape::drawSegment(painter, last, shown);
        CTShape::drawSegment(painter, shown, first);
    }
    painter->restore();
}

void CTDraw::togglePreview()
{
    if (!m_previewAlpha)
        return;
    // The preview is rebuilt from the press point and the handle, so erasing it needs both as they
    // were when it was drawn. A handle still on the press point gives a node without handles.
    const QPoint at = m_pressPoint - m_pageRect.topLeft();
    const QPoint alpha = *m_previewAlpha - m_pageRect.topLeft();
    const CTNode node = alpha == at ? CTNode(at.x(), at.y()) : CTNode(at, alpha);
    if (auto painter = feedbackPainter())
        drawPreview(painter.get(), node);
}

void CTDraw::pressBezier(QMouseEvent *event, QPoint pos)
{
    if (!m_outline)
        m_outline = std::make_unique<CTShape>();
    m_pressPoint = pos;
    m_lastPointer = pos;
    const int n = m_outline->nodeCount();
    if (n == 0) {
        if (!startOnPage(event))
            return;
    } else {
        if (m_outsidePage)
            return;
        togglePreview();
        m_previewAlpha.reset();
        if (inClosingSquare(pos)) {
            if (n >= 2)
                closeBezier();
            return;
        }
    }
    // The press just starts a preview with the handle on the node itself; moves drag the handle
    // and releaseBezier() adds the node.
    m_drawing = true;
    m_previewAlpha = pos;
    togglePreview();
}

void CTDraw::moveBezier(QPoint pos)
{
    togglePreview();
    m_previewAlpha = pos;
    togglePreview();
    m_lastPointer = pos;
}

void CTDraw::releaseBezier(QPoint pos)
{
    // The preview goes first, since it is drawn against the last placed node and appending changes
    // which one that is.
    togglePreview();
    m_previewAlpha.reset();
    togglePath();
    const QPoint at = m_pressPoint - m_pageRect.topLeft();
    const QPoint alpha = pos - m_pageRect.topLeft();
    // the outline owns its nodes
    m_outline->appendNode(pos != m_pressPoint ? new CTNode(at, alpha) : new CTNode(at.x(), at.y()));
    togglePath();
    // Moves between two clicks must not bring up a preview.
    m_drawing = false;
}

void CTDraw::closeBezier()
{
    togglePath();
    m_drawing = false;
    const int n = m_outline->nodeCount();
    // Callers guarantee two or more nodes, so this brings two or three up to four. The added nodes
    // lie on the last placed one. The final one takes over its alpha handle, while the placed node
    // keeps beta and has alpha pulled onto its own position; the curve back to the first node thus
    // keeps its shape.
    if (n < 4) {
        QList<CTNode *> nodes = m_outline->nodes();
        CTNode *last = nodes.last();
        const QPoint at = last->position();
        const QPoint alpha = last->alpha();
        if (n == 2)
            m_outline->appendNode(new CTNode(at.x(), at.y())); // the outline owns its nodes
        auto *final = new CTNode(at.x(), at.y());
        final->setControlPoints(alpha, at);
        final->setState(true);
        m_outline->appendNode(final);
        last->setControlPoints(at, last->beta());
        last->setType(0);
    }
    m_outline->updateCenter();
    m_outline->setCornerNodes();
    createBlock(std::move(m_outline));
}

void CTDraw::discardOutline()
{
    // State is simply dropped and the viewport repainted, so nothing has to be toggled off piece
    // by piece.
    m_outline.reset();
    m_previewAlpha.reset();
    m_rubberLineShown = false;
    m_drawing = false;
    if (m_view)
        m_view->slotRepaintViewport();
}

// ---------------------------------------------------------------------------------------------

void CTDraw::createBlock(std::unique_ptr<CTGShape> outline)
{
    if (!outline || !m_page)
        return;
    std::unique_ptr<CTBlock> block;
    if (forObjectBlocks())
        block = std::make_unique<CTObjectBlock>(std::move(outline), m_page, 0);
    else
        block = std::make_unique<CTTextBlock>(std::move(outline), m_page, 0);
    // If the page refuses the block, the unique_ptr still owns it and deletes it on return;
    // ownership is given up after a successful insert, so there is one owner at any time.
    if (!m_page->insertBlock(block.get(), false))
        return;
    CTBlock *created = block.release(); // the page owns it now
    if (m_view)
        m_view->repaintBlock(created);
    emit blockCreated(created);
}

void CTDraw::keyPress(QKeyEvent *event)
{
    const int key = event->key();
    // Escape drops a polygon or Bezier outline that has at least one placed node; a band being
    // dragged is left alone.
    if (key == Qt::Key_Escape) {
        if ((outlineKind() == Polygon || outlineKind() == Bezier) && m_outline
            && m_outline->nodeCount() > 0)
            discardOutline();
        return;
    }
    if (key != Qt::Key_Shift && key != Qt::Key_Control)
        return;
    (key == Qt::Key_Shift ? m_shiftHeld : m_controlHeld) = true;
    // Redraws at once from the last pointer position. An auto-shape's band waits for the next
    // mouse move instead.
    if (m_drawing && (outlineKind() == Rectangle || outlineKind() == Ellipse))
        showBand(constrainedRect(m_pressPoint, m_lastPointer, m_controlHeld, m_shiftHeld));
}

void CTDraw::keyRelease(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Shift && key != Qt::Key_Control)
        return;
    (key == Qt::Key_Shift ? m_shiftHeld : m_controlHeld) = false;
    if (m_drawing && (outlineKind() == Rectangle || outlineKind() == Ellipse))
        showBand(constrainedRect(m_pressPoint, m_lastPointer, m_controlHeld, m_shiftHeld));
}

void CTDraw::paint(QPaintEvent *, QRect, QPainter *painter)
{
    if (!painter)
        return;
    painter->save();
    // Repainting wipes the feedback, so everything recorded as shown is drawn again in the same
    // mode and with the same geometry as the toggles use. If the two differed, the next toggle
    // would leave traces instead of erasing.
    setRasterOp(painter, RasterOp::NotXor);
    if (m_shownBand)
        drawBand(painter, *m_shownBand);
    if (m_outline && m_outline->nodeCount() > 0) {
        drawPath(painter);
        if (m_rubberLineShown) {
            painter->setPen(feedbackPen(Qt::SolidLine));
            painter->drawLine(m_lastPlaced, m_lastPointer);
        }
    }
    if (m_previewAlpha) {
        const QPoint at = m_pressPoint - m_pageRect.topLeft();
        const QPoint alpha = *m_previewAlpha - m_pageRect.topLeft();
        drawPreview(painter, alpha == at ? CTNode(at.x(), at.y()) : CTNode(at, alpha));
    }
    painter->restore();
}
