/*
 * Carries out move and resize drags on the selected blocks, from the press through dotted previews
 * to the change recorded for undo. A press stores the handle and, inside a block, the rectangle
 * and reach to move. A drag step turns the raw pointer into a target with adjustPoint, which snaps
 * it and holds it where a file keeps outlines, then shows copies changed by track. The release
 * hands the last shown target to apply, which uses the same scalingFor result as the previews, so
 * both agree. Painting is NotXor: repeating a drawing before its state changes erases it.
 */
#include "tools/trackers/moveresizetracker.h"

#include "document/blocks/block.h"
#include "document/page.h"
#include "document/rounding.h"
#include "geometry/geometryhelpers.h"
#include "geometry/gshape.h"
#include "tools/trackers/autoshapesnapshot.h"
#include "tools/trackers/blocktransformundo.h"
#include "tools/trackers/handlesymbol.h"
#include "tools/trackers/keptoutlines.h"
#include "tools/trackers/snapping.h"
#include "views/mousestate.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int defaultMinimum = 5;

// Keeps a coordinate at least `minimum` away from the edge at `edge` on either side.
double keepAway(double value, double edge, double minimum)
{
    // Values inside the band go out to the side they lie on, so a drag may cross the edge and
    // mirror the blocks but not stop on it. With edge 0 and minimum 5, a value of 3 becomes 5 and
    // -2 becomes -5; the edge itself goes to 5.
    if (value >= edge && value < edge + minimum)
        return edge + minimum;
    if (value > edge - minimum && value < edge)
        return edge - minimum;
    return value;
}

// Both factors take the smaller magnitude, each keeping its sign.
void equalize(double &fx, double &fy)
{
    // With fx = 0.5 and fy = -2 the results are 0.5 and -0.5, so a mirrored axis stays mirrored.
    const double m = std::min(std::abs(fx), std::abs(fy));
    fx = std::copysign(m, fx);
    fy = std::copysign(m, fy);
}

// A frame without extent along an axis cannot be scaled there; the factor 1 also avoids the
// division by zero.
double ratio(double part, double whole) { return whole != 0.0 ? part / whole : 1.0; }

} // namespace

CTMoveResizeTracker::CTMoveResizeTracker(CTDocumentView *view, CTSelect *select,
                                         const QList<CTBlock *> &blocks, int handleSize)
    : CTTracker(view, select, blocks, handleSize)
{
    // Unequal factors along the frame's axes would shear a rectangle that is turned against the
    // frame. The frame of several blocks is upright, so one turned rectangle among them leaves
    // only proportional scaling and the four corner handles.
    for (const CTBlock *block : blocks) {
        if (!block->canResize())
            m_freeResize = false;
        else if (blocks.size() > 1 && block->outline() && block->outline()->isRectShape()
                 && block->outline()->angle() != m_frame.rotation())
            m_freeResize = false;
    }
    for (CTBlock *block : blocks) {
        connect(this, &CTTracker::move, block, &CTBlock::moveBy);
        connect(this, &CTTracker::resize, block, &CTBlock::resize);
    }
}

CTMoveResizeTracker::~CTMoveResizeTracker()
{
    // Erases the handles by painting them once more. It has to happen here: in the base destructor
    // a virtual draw would no longer reach this class.
    if (auto painter = notXorPainter())
        draw(painter.get());
}

void CTMoveResizeTracker::draw(QPainter *painter)
{
    CTTracker::draw(painter);
    if (!m_showHandles)
        return;
    const QPolygon points = handlePoints();
    const CTHandleSymbol symbol(1);
    for (int i = 0; i <= lastHandle(); ++i)
        symbol.draw(points.at(i).x(), points.at(i).y(), m_handleSize, painter);
}

int CTMoveResizeTracker::hitTest(QPoint p)
{
    // Handles win over the blocks beneath them, so a small block can still be resized where a
    // handle covers it.
    if (m_showHandles) {
        const int handle = handleUnder(p, 0, lastHandle());
        if (handle != NoHandle)
            return handle;
    }
    // A block tests points in its parent's coordinates, hence the subtraction of the parent's
    // origin.
    for (const CTBlock *block : std::as_const(m_blocks)) {
        if (block->contains(p - block->parentOrigin()))
            return InsideHandle;
    }
    return NoHandle;
}

void CTMoveResizeTracker::setHandleCursor(QPoint p)
{
    const int handle = hitTest(p);
    setViewCursor(handle >= 0 && handle <= 7 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool CTMoveResizeTracker::mousePress(QMouseEvent *event, QPoint p)
{
    if (!CTTracker::mousePress(event, p))
        return false;
    if (m_activeHandle == InsideHandle) {
        m_pressPoint = p;
        m_moveRect = m_blocks.size() == 1 ? m_blocks.first()->documentRect()
                                          : QRect(m_frame.topLeft(), m_frame.bottomRight());
        // The blocks stand where they were pressed until the release: their reach is taken once.
        m_keptArea = keptOutlineArea(m_blocks);
        if (m_keptArea)
            m_moveReach = keptReach(m_blocks);
    }
    return true;
}

bool CTMoveResizeTracker::proportionalFor(QMouseEvent *event) const
{
    return !m_freeResize || (mouseStateBefore(event).modifiers & Qt::ShiftModifier);
}

void CTMoveResizeTracker::mouseDrag(QMouseEvent *event, QPoint p)
{
    if (m_activeHandle == NoHandle)
        return;
    auto painter = notXorPainter();
    if (m_activeHandle == InsideHandle)
        setViewCursor(Qt::SizeAllCursor);
    // The first step erases the handles, later steps erase the previous previews. Both must come
    // before rebuildPreviews, which discards the outlines needed for erasing. A missing painter
    // skips only the painting; the target is still computed for the release.
    if (m_firstMove) {
        if (painter)
            draw(painter.get());
        m_firstMove = false;
        m_dragging = true;
        setHandleCursor(p);
        m_lastPoint = p;
    } else if (painter) {
        drawPreviews(painter.get());
    }
    m_shownTarget = adjustPoint(p, proportionalFor(event));
    rebuildPreviews(painter.get(), m_shownTarget);
    m_lastPoint = p;
}

void CTMoveResizeTracker::shiftChanged(bool held)
{
    // Shift changes the target without a pointer move, so the step is repeated from m_lastPoint,
    // which holds the raw pointer and not the adjusted one. A selection that scales only
    // proportionally has nothing to switch.
    if (!m_dragging || !m_freeResize)
        return;
    auto painter = notXorPainter();
    if (painter)
        drawPreviews(painter.get());
    m_shownTarget = adjustPoint(m_lastPoint, held);
    rebuildPreviews(painter.get(), m_shownTarget);
}

void CTMoveResizeTracker::keyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift)
        shiftChanged(true);
}

void CTMoveResizeTracker::keyRelease(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Shift)
        shiftChanged(false);
}

bool CTMoveResizeTracker::mouseRelease(QMouseEvent *, QPoint p)
{
    // A press and release without a drag step changes no block and records no undo.
    if (!m_dragging) {
        m_moveRect.reset();
        return false;
    }
    // What the last step showed: when the view scrolled under a still pointer since, the
    // release's point moved with the scroll, not with the hand.
    apply(m_shownTarget);
    if (auto painter = notXorPainter())
        draw(painter.get());
    setHandleCursor(p);
    // A drag across the opposite edge leaves a negative extent: u = -20 at the right handle makes
    // the width -20. The frame is normalized only after apply has used it.
    m_frame.normalize();
    m_dragging = false;
    clearPreviews();
    m_moveRect.reset();
    return true;
}

// Snapping works in page coordinates, so the frame's local point goes to the page and back. In a
// turned frame, snapping one page axis can therefore change both u and v.
QPoint CTMoveResizeTracker::snapLocal(double &u, double &v) const
{
    const QPoint onPage = m_frame.mapToPage(u, v);
    const CTPage *page = m_blocks.isEmpty() ? nullptr : m_blocks.first()->page();
    QPoint snapped = Snapping::gridPoint(onPage, page);
    // Guides win over the grid on each axis; they are asked with the point before the grid.
    if (const auto x = Snapping::guideX(onPage.x()))
        snapped.setX(*x);
    if (const auto y = Snapping::guideY(onPage.y()))
        snapped.setY(*y);
    u = m_frame.fromPageX(snapped);
    v = m_frame.fromPageY(snapped);
    return snapped;
}

QPoint CTMoveResizeTracker::moveTarget(QPoint p) const
{
    // The rectangle is always shifted from its place at the press, so snapping does not build up
    // over the steps. A guide that catches one of its edges ends the search; the grid is asked
    // only otherwise.
    const QPoint delta = p - m_pressPoint;
    const QRect moved = m_moveRect->translated(delta);
    if (const auto d = Snapping::guideRect(moved.topLeft(), moved.bottomRight()))
        return keptMoveTarget(p + *d);
    QPoint corner = m_moveRect->topLeft() + delta;
    if (Snapping::gridSnaps()) {
        const CTPage *page = m_blocks.isEmpty() ? nullptr : m_blocks.first()->page();
        corner = Snapping::gridPoint(corner, page);
    }
    // The result is a pointer position, since apply and track subtract m_pressPoint again. With
    // the left edge at 13, the press at 20 and the pointer at 31, the corner comes to 24; if the
    // grid makes that 20, the target is 27 and the blocks move by 7.
    return keptMoveTarget(m_pressPoint + corner - m_moveRect->topLeft());
}

QPoint CTMoveResizeTracker::keptMoveTarget(QPoint target) const
{
    if (!m_keptArea)
        return target;
    return m_pressPoint + moveKeptInside(m_moveReach, target - m_pressPoint, *m_keptArea);
}

QPoint CTMoveResizeTracker::adjustPoint(QPoint p, bool proportional)
{
    // Must be cleared before anything is tested: track leaves outlines alone while it is set, so
    // outlinesStayKept would judge unchanged shapes.
    m_heldWhereItWas = false;
    if (m_activeHandle == InsideHandle)
        return m_moveRect ? moveTarget(p) : p;
    if (m_activeHandle < 0 || m_activeHandle > 7)
        return p;
    const QPoint target = resizeTarget(p, proportional);
    if (outlinesStayKept(target))
        return target;
    // An outline already past where a file keeps it (an older file's) is only held by its
    // handle.
    if (!changeStaysKept(m_blocks, [](CTGShape *) { }))
        return target;
    // A turned outline reaches past its handle: the drag is held back along the pointer's way
    // from the handle to where every outline stays kept. Where even the handle's own place
    // takes one past (a frame's corner beyond the edge, or its rounding, at an outline that
    // touches it), nothing is resized.
    const QPoint from = handlePoints().at(m_activeHandle);
    QPoint kept = resizeTarget(from, proportional);
    if (!outlinesStayKept(kept)) {
        m_heldWhereItWas = true;
        return from;
    }
    // Halves the way between a part known to be kept (in) and one known not to be (out): 0.5
    // first, then 0.75 or 0.25. After 24 halvings the gap is about 0.00000006 of the way. Snapping
    // can make the answer change more than once along it, but kept only ever holds a target that
    // passed the test.
    double in = 0.0;
    double out = 1.0;
    for (int i = 0; i < 24; ++i) {
        const double t = (in + out) / 2;
        const QPoint at(roundHalfAwayFromZero(from.x() + t * (p.x() - from.x())),
                        roundHalfAwayFromZero(from.y() + t * (p.y() - from.y())));
        const QPoint tried = resizeTarget(at, proportional);
        if (outlinesStayKept(tried)) {
            kept = tried;
            in = t;
        } else {
            out = t;
        }
    }
    return kept;
}

// The frame's corner or edge a handle dragged to p takes, held to where a file keeps outline
// points.
QPoint CTMoveResizeTracker::resizeTarget(QPoint p, bool proportional) const
{
    double u = m_frame.fromPageX(p);
    double v = m_frame.fromPageY(p);
    const double w = m_frame.width();
    const double h = m_frame.height();
    const double m = handleMargin();
    const int handle = m_activeHandle;
    // Left side handles (0, 3, 7) are far from the opposite edge at W, and so on.
    const bool farU = handle == 0 || handle == 3 || handle == 7;
    const bool farV = handle == 0 || handle == 1 || handle == 4;
    const bool movesU = handle != 4 && handle != 6;
    const bool movesV = handle != 5 && handle != 7;
    // Handles stand outside the frame by the margin, which is taken off here to get the corner or
    // edge itself. For a left handle that means adding it to u, for a right one subtracting it.
    if (movesU)
        u += farU ? m : -m;
    if (movesV)
        v += farV ? m : -m;
    snapLocal(u, v);
    // The factors come from the snapped point and the smaller one wins. With w = h = 100 and the
    // top left corner dragged to u = 20, v = 50, they are 0.8 and 0.5; both become 0.5 and u moves
    // to 50.
    if (proportional && handle <= 3) {
        double fx = farU ? ratio(w - u, w) : ratio(u, w);
        double fy = farV ? ratio(h - v, h) : ratio(v, h);
        equalize(fx, fy);
        u = farU ? w * (1 - fx) : w * fx;
        v = farV ? h * (1 - fy) : h * fy;
    }
    const bool snaps = Snapping::gridSnaps();
    // While the grid snaps, one grid step is the least size, so the minimum does not push an edge
    // off an upright grid by a fraction of a step.
    const double minW = snaps ? Snapping::gridSpacing(true) : defaultMinimum;
    const double minH = snaps ? Snapping::gridSpacing(false) : defaultMinimum;
    if (movesU)
        u = keepAway(u, farU ? w : 0.0, minW);
    if (movesV)
        v = keepAway(v, farV ? h : 0.0, minH);
    const QPoint target = m_frame.mapToPage(u, v);
    const std::optional<QRect> area = keptOutlineArea(m_blocks);
    if (!area)
        return target;
    // The clamp comes last and so overrides snapping and the minimum size. QRect's right() and
    // bottom() still lie inside the area, so both bounds are inclusive.
    return QPoint(std::clamp(target.x(), area->left(), area->right()),
                  std::clamp(target.y(), area->top(), area->bottom()));
}

bool CTMoveResizeTracker::outlinesStayKept(QPoint target)
{
    return changeStaysKept(m_blocks, [&](CTGShape *shape) { track(shape, target); });
}

// Translates a target into factors, changes of width and height, and, for handles on the top or
// left, a new origin. Handles 2, 5 and 6 leave the origin alone. Factors turn negative once the
// target crosses the opposite edge.
CTMoveResizeTracker::Scaling CTMoveResizeTracker::scalingFor(QPoint target) const
{
    const double u = m_frame.fromPageX(target);
    const double v = m_frame.fromPageY(target);
    const double w = m_frame.width();
    const double h = m_frame.height();
    Scaling s;
    auto originAt = [&](double lu, double lv) {
        s.originMoves = true;
        s.originX = m_frame.toPageX(lu, lv);
        s.originY = m_frame.toPageY(lu, lv);
    };
    switch (m_activeHandle) {
    case 0:
        s = {ratio(w - u, w), ratio(h - v, h), -u, -v};
        s.originMoves = true;
        s.originX = target.x();
        s.originY = target.y();
        break;
    case 1:
        // For h = 100 and v = 20 the height factor is 0.8, dh is -20 and the origin moves to local
        // (0, 20), which keeps the bottom edge in place.
        s = {ratio(u, w), ratio(h - v, h), u - w, -v};
        originAt(0, v);
        break;
    case 2:
        s = {ratio(u, w), ratio(v, h), u - w, v - h};
        break;
    case 3:
        s = {ratio(w - u, w), ratio(v, h), -u, v - h};
        originAt(u, 0);
        break;
    case 4:
        s = {1.0, ratio(h - v, h), 0, -v};
        originAt(0, v);
        break;
    case 5:
        s = {ratio(u, w), 1.0, u - w, 0};
        break;
    case 6:
        s = {1.0, ratio(v, h), 0, v - h};
        break;
    case 7:
        s = {ratio(w - u, w), 1.0, -u, 0};
        originAt(u, 0);
        break;
    default:
        break;
    }
    return s;
}

void CTMoveResizeTracker::apply(QPoint target)
{
    if (m_activeHandle == InsideHandle) {
        const QPoint d = target - m_pressPoint;
        emit move(d.x(), d.y());
        new CTBlockTransformUndo(true, "Move", m_blocks, CTBlockTransformUndo::Move,
                                 CTBlockTransformUndo::Values::move(d.x(), d.y()));
        m_frame.moveBy(d.x(), d.y());
        return;
    }
    // A held resize returns the handle's own place from adjustPoint, which is no real target;
    // applying it would scale the blocks by the margin.
    if (m_activeHandle < 0 || m_activeHandle > 7 || m_heldWhereItWas)
        return;
    const Scaling s = scalingFor(target);
    const CTPrlgramm frame = m_frame;
    // Taken before the signal, because the connected blocks change their shapes while it is
    // emitted.
    AutoShapeSnapshot before(m_blocks);
    emit resize(frame, s.sx, s.sy);
    new CTBlockTransformUndo(true, "Resize", m_blocks, CTBlockTransformUndo::Resize,
                             CTBlockTransformUndo::Values::resize(frame, s.sx, s.sy),
                             std::move(before));
    m_frame.resizeBy(s.dw, s.dh);
    // Blocks move by whole units while the frame takes the exact origin. The offset must be read
    // before setX and setY overwrite the old origin.
    if (s.originMoves) {
        const int dx = roundHalfAwayFromZero(s.originX - m_frame.x());
        const int dy = roundHalfAwayFromZero(s.originY - m_frame.y());
        emit move(dx, dy);
        new CTBlockTransformUndo(false, "Move", m_blocks, CTBlockTransformUndo::Move,
                                 CTBlockTransformUndo::Values::move(dx, dy));
        m_frame.setX(s.originX);
        m_frame.setY(s.originY);
    }
}

// Repeats on a copy what apply does to the blocks, with the same order and rounding, but leaves
// m_frame untouched, so it can run many times for one step, as the search in adjustPoint does.
void CTMoveResizeTracker::track(CTGShape *outline, QPoint target)
{
    if (m_activeHandle == InsideHandle) {
        const QPoint d = target - m_pressPoint;
        outline->moveBy(d.x(), d.y());
        return;
    }
    if (m_heldWhereItWas)
        return;
    const Scaling s = scalingFor(target);
    outline->resize(m_frame, s.sx, s.sy);
    if (s.originMoves)
        outline->moveBy(roundHalfAwayFromZero(s.originX - m_frame.x()),
                        roundHalfAwayFromZero(s.originY - m_frame.y()));
}
