/*
 * Turns the selected blocks about a movable centre, shears them by their edges, and lets the
 * centre itself be dragged. The press point is kept as the start of the rotation; each drag step
 * rebuilds previews through track, and the release passes the last pointer position to apply,
 * which signals the blocks, records the undo and brings m_frame and m_centre along. Both take
 * their numbers from rotationFor and shearFor, so the result matches the preview. As painting is
 * NotXor, what is drawn at each stage must be repeated exactly to erase it.
 */
#include "tools/trackers/rotateskewtracker.h"

#include "document/blocks/block.h"
#include "document/rounding.h"
#include "geometry/geometryhelpers.h"
#include "geometry/gshape.h"
#include "tools/trackers/autoshapesnapshot.h"
#include "tools/trackers/blocktransformundo.h"
#include "tools/trackers/handlesymbol.h"

#include <QPainter>

#include <cmath>

CTRotateSkewTracker::CTRotateSkewTracker(CTDocumentView *view, CTSelect *select,
                                         const QList<CTBlock *> &blocks, int handleSize)
    : CTTracker(view, select, blocks, handleSize), m_centre(m_frame.center())
{
    for (CTBlock *block : blocks) {
        // One block that cannot skew removes the edge handles for the whole selection: draw leaves
        // them out and hitTest does not find them.
        if (!block->canSkew())
            m_skewable = false;
        connect(this, &CTTracker::move, block, &CTBlock::moveBy);
        connect(this, &CTTracker::rotate, block, &CTBlock::rotate);
        connect(this, &CTTracker::moveCenter, block, &CTBlock::moveCenter);
        connect(this, &CTTracker::skew, block, &CTBlock::skew);
    }
}

CTRotateSkewTracker::~CTRotateSkewTracker()
{
    // Painting the handles again erases them, while this class's draw is still the one that gets
    // called.
    if (auto painter = notXorPainter())
        draw(painter.get());
}

void CTRotateSkewTracker::drawCentre(QPainter *painter, QPoint at) const
{
    CTHandleSymbol(3).draw(at.x(), at.y(), m_handleSize, painter);
}

void CTRotateSkewTracker::draw(QPainter *painter)
{
    CTTracker::draw(painter);
    const QPolygon points = handlePoints();
    const CTHandleSymbol corner(2);
    for (int i = 0; i <= 3; ++i)
        corner.draw(points.at(i).x(), points.at(i).y(), m_handleSize, painter);
    if (m_skewable) {
        const CTHandleSymbol edge(4);
        for (int i = 4; i <= 7; ++i)
            edge.draw(points.at(i).x(), points.at(i).y(), m_handleSize, painter);
    }
    // During a centre drag m_centre keeps its old value until the release, so the marker stands at
    // the last pointer position.
    drawCentre(painter, m_dragging ? m_lastPoint : m_centre);
}

void CTRotateSkewTracker::drawOutlines(QPainter *painter)
{
    // Has to match what mouseDrag leaves on screen: all handles during a centre drag, previews
    // with the centre during a rotation, and previews alone during a skew. Otherwise the next
    // erasing step would leave marks.
    if (m_activeHandle == CentreHandle) {
        draw(painter);
        return;
    }
    drawPreviews(painter);
    if (m_activeHandle >= 0 && m_activeHandle <= 3)
        drawCentre(painter, m_centre);
}

void CTRotateSkewTracker::moveFrame(int dx, int dy)
{
    redrawAround([&] {
        m_centre += QPoint(dx, dy);
        m_frame.moveBy(dx, dy);
    });
}

void CTRotateSkewTracker::resizeFrame(int dw, int dh)
{
    redrawAround([&] {
        const double w = m_frame.width();
        const double h = m_frame.height();
        // Keeps the centre at its relative place: a width of 100 with dw = 50 scales by 1.5. The
        // old frame is needed for this, so it is resized afterwards. A frame without width or
        // height has no such factor and leaves the centre alone.
        if (w != 0.0 && h != 0.0)
            m_centre = m_frame.scalePoint(m_centre, (w + dw) / w, (h + dh) / h);
        m_frame.resizeBy(dw, dh);
    });
}

void CTRotateSkewTracker::setFrame(const CTPrlgramm &frame)
{
    redrawAround([&] {
        m_frame = frame;
        m_centre = m_frame.center();
    });
}

bool CTRotateSkewTracker::mousePress(QMouseEvent *event, QPoint p)
{
    if (!CTTracker::mousePress(event, p))
        return false;
    m_pressPoint = p;
    return true;
}

QPoint CTRotateSkewTracker::adjustPoint(QPoint p, bool proportional)
{
    // A corner turns by the angle the pointer swept about the centre, from where it took the
    // handle: moving it by the handle margin would bend that angle.
    if (m_activeHandle >= 0 && m_activeHandle <= 3)
        return p;
    return CTTracker::adjustPoint(p, proportional);
}

int CTRotateSkewTracker::hitTest(QPoint p)
{
    // Corners come before edges and edges before the centre, so a handle stays reachable when the
    // centre has been dragged onto it. The centre is caught within a circle of twice the handle
    // tolerance.
    int handle = handleUnder(p, 0, 3);
    if (handle == NoHandle && m_skewable)
        handle = handleUnder(p, 4, 7);
    if (handle == NoHandle && pointDistance(p, m_centre) <= 2.0 * double(tolerance()))
        handle = CentreHandle;
    return handle;
}

void CTRotateSkewTracker::setHandleCursor(QPoint p)
{
    const int handle = hitTest(p);
    if (handle >= 0 && handle <= 7)
        setViewCursor(Qt::PointingHandCursor);
    else if (handle == CentreHandle)
        setViewCursor(Qt::CrossCursor);
    else if (handle == NoHandle)
        setViewCursor(Qt::ArrowCursor);
}

void CTRotateSkewTracker::mouseDrag(QMouseEvent *, QPoint p)
{
    if (m_activeHandle == NoHandle)
        return;
    // Without a painter the whole step is dropped, m_dragging included, so a release after only
    // such steps applies nothing.
    auto painter = notXorPainter();
    if (!painter)
        return;
    if (m_activeHandle == CentreHandle) {
        // Only the marker moves here; the handles stay on screen. The first step erases it at
        // m_centre, later ones at the previous pointer position.
        if (m_firstMove) {
            m_lastPoint = p;
            drawCentre(painter.get(), m_centre);
            m_firstMove = false;
            m_dragging = true;
        } else {
            drawCentre(painter.get(), m_lastPoint);
        }
        drawCentre(painter.get(), p);
    } else {
        if (m_firstMove) {
            // Must run before m_dragging is set: draw would otherwise put the centre at
            // m_lastPoint and fail to erase the one at m_centre. It takes the centre away too, so
            // a rotation draws it again below.
            draw(painter.get());
            m_firstMove = false;
            m_dragging = true;
            m_lastPoint = p;
            if (m_activeHandle <= 3)
                drawCentre(painter.get(), m_centre);
        } else {
            drawPreviews(painter.get());
        }
        rebuildPreviews(painter.get(), adjustPoint(p, false));
    }
    m_lastPoint = p;
}

bool CTRotateSkewTracker::mouseRelease(QMouseEvent *, QPoint p)
{
    if (!m_dragging)
        return false;
    // What the last step showed: when the view scrolled under a still pointer since, the
    // release's point moved with the scroll, not with the hand.
    apply(adjustPoint(m_lastPoint, false));
    setHandleCursor(p);
    m_dragging = false;
    clearPreviews();
    // Moving the centre changes no block, and its marker already stands at the new place, so
    // nothing is redrawn and false is returned.
    if (m_activeHandle == CentreHandle)
        return false;
    if (auto painter = notXorPainter()) {
        draw(painter.get());
        // The centre stayed visible during a rotation, so draw has just erased it; this second
        // drawing brings it back.
        if (m_activeHandle <= 3)
            drawCentre(painter.get(), m_centre);
    }
    return true;
}

// The angle is the difference of two directions seen from the centre, so the pointer's distance
// does not matter: from 0.5 to 2.0 is a turn by 1.5.
double CTRotateSkewTracker::rotationFor(QPoint target) const
{
    QPoint from = m_pressPoint;
    if (from == m_centre) // no direction to start from: the handle's own
        from = handlePoints().at(m_activeHandle);
    return vectorAngle(target, m_centre) - vectorAngle(from, m_centre);
}

// Measures how far the pointer slid along the dragged edge from its middle, in the frame's local
// coordinates. The term with s takes out the sideways drift that an already skewed frame adds when
// the pointer leaves the edge's line; on that line it is zero.
CTRotateSkewTracker::Shear CTRotateSkewTracker::shearFor(QPoint target) const
{
    const double u = m_frame.fromPageX(target);
    const double v = m_frame.fromPageY(target);
    const double w = m_frame.width();
    const double h = m_frame.height();
    const double s = std::sin(m_frame.skew());
    Shear shear;
    switch (m_activeHandle) {
    case 4:
        // Without skew, w = 100 and u = 70 give an amount of 20. The shear is then dx = -20 and
        // everything moves by 20 along the top edge, so the top follows the pointer and the bottom
        // stays. Dragging the bottom edge needs only dx = 20 and no move.
        shear.amount = u - w / 2 - s * v;
        shear.dx = -shear.amount;
        shear.follows = true;
        shear.originX = m_frame.toPageX(shear.amount, 0);
        shear.originY = m_frame.toPageY(shear.amount, 0);
        break;
    case 5:
        shear.amount = v - h / 2 - s * (u - w);
        shear.dy = shear.amount;
        break;
    case 6:
        shear.amount = u - w / 2 + s * (h - v);
        shear.dx = shear.amount;
        break;
    case 7:
        shear.amount = v - h / 2 - s * u;
        shear.dy = -shear.amount;
        shear.follows = true;
        shear.originX = m_frame.toPageX(0, shear.amount);
        shear.originY = m_frame.toPageY(0, shear.amount);
        break;
    default:
        break;
    }
    // Blocks move by whole units, so the offset is rounded once here and shared by apply and
    // track.
    if (shear.follows)
        shear.offset = QPoint(roundHalfAwayFromZero(shear.originX - m_frame.x()),
                              roundHalfAwayFromZero(shear.originY - m_frame.y()));
    return shear;
}

void CTRotateSkewTracker::apply(QPoint target)
{
    if (m_activeHandle == CentreHandle) {
        m_centre = target;
        return;
    }
    if (m_activeHandle >= 0 && m_activeHandle <= 3) {
        const double a = rotationFor(target);
        // The shapes must be saved before the signal changes them; the undo record then takes them
        // over.
        AutoShapeSnapshot before(m_blocks);
        emit rotate(m_centre, a);
        m_frame.rotate(m_centre, a);
        new CTBlockTransformUndo(true, "Rotate", m_blocks, CTBlockTransformUndo::Rotate,
                                 CTBlockTransformUndo::Values::rotate(m_centre, a),
                                 std::move(before)); // the stack owns it
        return;
    }
    if (m_activeHandle < 4 || m_activeHandle > 7)
        return;
    const Shear shear = shearFor(target);
    // The signal, the undo record and the new corners all need the frame as it was before the
    // skew.
    const CTPrlgramm frame = m_frame;
    AutoShapeSnapshot before(m_blocks);
    emit skew(frame, shear.dx, shear.dy);
    // Recorded before the move: the record keeps the shapes as the skew alone left them.
    new CTBlockTransformUndo(true, "Skew", m_blocks, CTBlockTransformUndo::Skew,
                             CTBlockTransformUndo::Values::skew(frame, shear.dx, shear.dy),
                             std::move(before));
    if (shear.follows) {
        emit move(shear.offset.x(), shear.offset.y());
        new CTBlockTransformUndo(
                false, "Move", m_blocks, CTBlockTransformUndo::Move,
                CTBlockTransformUndo::Values::move(shear.offset.x(), shear.offset.y()));
    }
    // The centre is sheared and moved like the blocks, so it keeps its place relative to them.
    m_centre = frame.skewPoint(m_centre, shear.dx, shear.dy);
    if (shear.follows)
        m_centre += shear.offset;
    // Three corners are enough to fix a parallelogram. Its origin is then set to the exact value
    // instead of the rounded offset the blocks received.
    m_frame = CTPrlgramm(frame.skewPoint(frame.topLeft(), shear.dx, shear.dy),
                         frame.skewPoint(frame.topRight(), shear.dx, shear.dy),
                         frame.skewPoint(frame.bottomLeft(), shear.dx, shear.dy));
    if (shear.follows) {
        m_frame.setX(shear.originX);
        m_frame.setY(shear.originY);
    }
}

// Works from the unchanged m_frame and m_centre, so each preview shows the total change since the
// press.
void CTRotateSkewTracker::track(CTGShape *outline, QPoint target)
{
    if (m_activeHandle >= 0 && m_activeHandle <= 3) {
        outline->rotate(m_centre, rotationFor(target));
        return;
    }
    if (m_activeHandle < 4 || m_activeHandle > 7)
        return;
    const Shear shear = shearFor(target);
    outline->skew(m_frame, shear.dx, shear.dy);
    if (shear.follows)
        outline->moveBy(shear.offset.x(), shear.offset.y());
}
