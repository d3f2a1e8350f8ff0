/*
 * Holds what the trackers share: the frame around the blocks, hit testing of its handles, the
 * preview outlines and the painting. A press stores the handle that hitTest finds, subclasses run
 * the drag with rebuildPreviews, and track, which they supply, changes each copied outline. Handle
 * distances are worked out in document units from the zoom, so they keep their size on screen.
 */
#include "tools/trackers/tracker.h"

#include "document/blocks/block.h"
#include "geometry/gshape.h"
#include "tools/feedback.h"
#include "tools/trackers/handlesymbol.h"
#include "views/documentview.h"
#include "views/rasterop.h"

#include <QPainter>

namespace {

// A single block's frame follows its outline and angle, so its handles turn with it. Several
// blocks share the upright rectangle around them all.
CTPrlgramm initialFrame(const QList<CTBlock *> &blocks)
{
    if (blocks.size() == 1) {
        std::unique_ptr<CTGShape> outline = blocks.first()->documentShape();
        if (outline)
            return CTPrlgramm(outline->polygon(), 0.0, outline->angle());
        return CTPrlgramm(blocks.first()->documentRect(), 0.0, 0.0);
    }
    QRect united;
    for (const CTBlock *block : blocks)
        united = united.isNull() ? block->documentRect() : united.united(block->documentRect());
    return CTPrlgramm(united, 0.0, 0.0);
}

} // namespace

CTTracker::CTTracker(CTDocumentView *view, CTSelect *, const QList<CTBlock *> &blocks,
                     int handleSize)
    : m_view(view), m_blocks(blocks), m_frame(initialFrame(blocks)), m_handleSize(handleSize)
{ }

CTTracker::~CTTracker() = default;

float CTTracker::zoom() const { return m_view ? m_view->zoomFactor() : 1.0f; }

float CTTracker::tolerance() const { return float(m_handleSize) / zoom(); }

// With a handle size of 6 and a zoom of 2 the margin is 6 document units and the tolerance 3.
double CTTracker::handleMargin() const { return double(2.0f * float(m_handleSize) / zoom()); }

QPolygon CTTracker::handlePoints() const { return m_frame.handlePoints(handleMargin()); }

int CTTracker::handleUnder(QPoint p, int from, int to) const
{
    const QPolygon points = handlePoints();
    const float t = tolerance();
    // The catch area is a square reaching the tolerance to each side. Where two overlap, the lower
    // handle number wins.
    for (int i = from; i <= to && i < points.size(); ++i) {
        if (std::abs(p.x() - points.at(i).x()) <= t && std::abs(p.y() - points.at(i).y()) <= t)
            return i;
    }
    return NoHandle;
}

std::unique_ptr<QPainter> CTTracker::notXorPainter() const { return notXorViewPainter(m_view); }

void CTTracker::setViewCursor(Qt::CursorShape shape) const
{
    if (m_view && m_view->viewport())
        m_view->viewport()->setCursor(shape);
}

void CTTracker::draw(QPainter *painter)
{
    // Marks the first outline point of each block, and only in a selection of several.
    if (m_blocks.size() < 2)
        return;
    const CTHandleSymbol symbol(5);
    for (const CTBlock *block : std::as_const(m_blocks)) {
        if (!block->outline())
            continue;
        const QPoint first = block->outline()->firstPoint();
        const QPoint at = block->mapToDocument(first.x(), first.y());
        symbol.draw(at.x(), at.y(), m_handleSize, painter);
    }
}

// Also serves to erase: called again with the same previews under NotXor, it takes them off the
// screen.
void CTTracker::drawPreviews(QPainter *painter)
{
    painter->save();
    painter->setPen(feedbackPen(Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    for (const auto &outline : m_previews)
        outline->draw(painter);
    painter->restore();
}

void CTTracker::drawOutlines(QPainter *painter) { drawPreviews(painter); }

void CTTracker::clearPreviews() { m_previews.clear(); }

void CTTracker::rebuildPreviews(QPainter *painter, QPoint target)
{
    // Erase the old previews before calling this, since they are lost here. Each copy starts from
    // the block as it stands, and target describes the whole change since the press, so rounding
    // does not add up over a drag.
    m_previews.clear();
    for (const CTBlock *block : std::as_const(m_blocks)) {
        std::unique_ptr<CTGShape> copy = block->documentShape();
        if (!copy)
            continue;
        track(copy.get(), target);
        m_previews.push_back(std::move(copy));
    }
    if (painter)
        drawPreviews(painter);
}

void CTTracker::rotateFrame(QPoint centre, double angle)
{
    redrawAround([&] { m_frame.rotate(centre, angle); });
}

void CTTracker::moveFrame(int dx, int dy)
{
    redrawAround([&] { m_frame.moveBy(dx, dy); });
}

void CTTracker::resizeFrame(int dw, int dh)
{
    redrawAround([&] { m_frame.resizeBy(dw, dh); });
}

void CTTracker::setFrame(const CTPrlgramm &frame)
{
    redrawAround([&] { m_frame = frame; });
}

QPoint CTTracker::center() const { return m_frame.center(); }

bool CTTracker::mousePress(QMouseEvent *, QPoint p)
{
    // Stored even when nothing was hit, so that later drag steps find NoHandle and do nothing.
    m_activeHandle = hitTest(p);
    if (m_activeHandle == NoHandle)
        return false;
    m_firstMove = true;
    return true;
}

void CTTracker::mouseDrag(QMouseEvent *, QPoint) { }

void CTTracker::mouseHover(QPoint p) { setHandleCursor(p); }

bool CTTracker::mouseRelease(QMouseEvent *, QPoint) { return true; }

void CTTracker::keyPress(QKeyEvent *) { }

void CTTracker::keyRelease(QKeyEvent *) { }

void CTTracker::paint(QPainter *painter)
{
    if (!painter)
        return;
    // The view's repaint has to use the same NotXor mode as the drag steps, or their next drawing
    // would not erase what is painted here. The caller's mode and antialiasing are put back
    // afterwards.
    const QPainter::CompositionMode before = painter->compositionMode();
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    setRasterOp(painter, RasterOp::NotXor);
    if (m_dragging)
        drawOutlines(painter);
    else
        draw(painter);
    painter->setCompositionMode(before);
    painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

// Moves the pointer from the handle to the frame corner or edge it stands for. With a margin of 6,
// handle 0 pressed at local (-6, -6) gives (0, 0), so a drag starts without a jump. Points on no
// frame handle come back unchanged.
QPoint CTTracker::adjustPoint(QPoint p, bool)
{
    double u = m_frame.fromPageX(p);
    double v = m_frame.fromPageY(p);
    const double c = handleMargin();
    switch (m_activeHandle) {
    case 0:
        u += c;
        v += c;
        break;
    case 1:
        u -= c;
        v += c;
        break;
    case 2:
        u -= c;
        v -= c;
        break;
    case 3:
        u += c;
        v -= c;
        break;
    case 4:
        v += c;
        break;
    case 5:
        u -= c;
        break;
    case 6:
        v -= c;
        break;
    case 7:
        u += c;
        break;
    default:
        return p;
    }
    return m_frame.mapToPage(u, v);
}
