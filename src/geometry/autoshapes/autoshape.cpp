/*
 * Keeps a shape's outline in step with a four-corner frame and a set of handles, from which a
 * subclass computes the nodes in layoutNodes(). Frame and handles live in lists of their own and
 * join the outline's node list just for the length of a transformation, so that the base class
 * moves them along. After that, relayout() takes rotation and shear out, lays the nodes out in the
 * upright frame, puts the transformation back and separates the lists again. A shape that is not
 * parametric keeps its nodes as they are and skips the layout.
 */
#include "geometry/autoshapes/autoshape.h"

#include "document/rounding.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/autoshapes/autoshapetransformundo.h"
#include "geometry/geometryhelpers.h"
#include "geometry/geometryxml.h"
#include "geometry/node.h"
#include "geometry/prlgramm.h"
#include "geometry/shapeoutline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

// Signs about the centre, clockwise from the top left with y growing downwards. Side i of the next
// two tables runs from corner i to the corner after it, with its normal pointing outwards.
const QPoint autoShapeCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
const QPoint autoShapeSideDirections[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
const QPoint autoShapeSideNormals[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

namespace {

int truncated(double v) { return int(v); }

QPoint truncatedPoint(double x, double y) { return QPoint(truncated(x), truncated(y)); }

// A third of the way from a to b, each coordinate truncated toward zero.
QPoint thirdTowards(QPoint a, QPoint b)
{
    return a + QPoint((b.x() - a.x()) / 3, (b.y() - a.y()) / 3);
}

// Each node takes the value of its counterpart; a list of another length is copied anew.
void assignNodes(QList<CTNode *> &nodes, const QList<CTNode *> &from)
{
    // Copying values in place keeps pointers to the nodes valid; the other branch deletes the old
    // nodes.
    if (nodes.size() == from.size()) {
        for (int i = 0; i < nodes.size(); ++i)
            *nodes[i] = *from.at(i);
        return;
    }
    qDeleteAll(nodes);
    nodes.clear();
    for (const CTNode *node : from)
        nodes.append(new CTNode(*node));
}

} // namespace

// Extents of -1, 0 and 1 become 2, so that half an extent is not zero. Larger negative extents,
// from a mirrored frame, keep their sign.
int CTAutoShape::frameExtent(int extent) { return extent >= -1 && extent <= 1 ? 2 : extent; }

int CTAutoShape::clampBetween(int v, int a, int b)
{
    // std::clamp needs its bounds in order, but callers may pass them reversed: 12 between 10 and
    // 0 gives 10.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

// About 0.5523: the distance of a cubic Bezier's control points from its ends, as a share of the
// radius, that approximates a quarter circle. Radius 100 gives about 55.
double CTAutoShape::quarterArcFactor() { return (std::sqrt(2.0) - 1.0) * 4.0 / 3.0; }

CTAutoShape::CTAutoShape(const QRect &r)
{
    const int w = frameExtent(r.right() - r.left() + 1);
    const int h = frameExtent(r.bottom() - r.top() + 1);
    // Each corner is half an extent from the centre, in whole units: from left 0, a width of 100
    // gives 0 and 100, a width of 5 gives 0 and 4.
    for (const QPoint &corner : autoShapeCorners)
        frameNodes.append(new CTNode(w * corner.x() / 2 + r.left() + w / 2,
                                     h * corner.y() / 2 + r.top() + h / 2));
}

CTAutoShape::CTAutoShape(const CTAutoShape &other)
    : CTShape(other, false),
      parametric(other.parametric),
      typeId(other.typeId),
      param1(other.param1),
      param2(other.param2)
{
    // Deep copies, because each shape deletes its own frame and handles.
    for (const CTNode *node : other.frameNodes)
        frameNodes.append(new CTNode(*node));
    for (const CTNode *node : other.controlHandles)
        controlHandles.append(new CTNode(*node));
}

CTAutoShape::~CTAutoShape()
{
    // The shape part deletes what its node list holds; frame and handles must not be in it.
    detachFrameAndHandles();
    qDeleteAll(frameNodes);
    qDeleteAll(controlHandles);
}

QPolygon CTAutoShape::controlPoints() const
{
    QPolygon points;
    if (!parametric)
        return points;
    for (const CTNode *handle : controlHandles)
        points.append(handle->position());
    return points;
}

void CTAutoShape::moveControlPoint(int i, int dx, int dy, CTBlock *block)
{
    if (!parametric || i < 0 || i >= controlHandles.size())
        return;
    if (block) {
        // The old position is read before the move, since undo has to return to it. Without a
        // block no undo record is made.
        const QPoint before = controlHandles.at(i)->position();
        // The undo stack owns the record.
        new CTAutoShapeTransformUndo(true, "Move autoshape control point", block, i, before.x(),
                                     before.y());
    }
    controlHandles.at(i)->moveBy(dx, dy);
    // The layout may pull the handle back into range, so it can end up short of the distance asked
    // for.
    relayout(true);
}

bool CTAutoShape::assignState(const CTAutoShape &other)
{
    if (&other == this)
        return true;
    // Refused with nothing changed. While attached, the node list also holds the frame and
    // handles, and replacing it would delete nodes that the other lists still point to.
    if (typeid(other) != typeid(*this) || other.typeId != typeId || other.m_attached || m_attached)
        return false;
    assignNodes(m_nodes, other.m_nodes);
    assignNodes(frameNodes, other.frameNodes);
    assignNodes(controlHandles, other.controlHandles);
    parametric = other.parametric;
    param1 = other.param1;
    param2 = other.param2;
    // Copied because no layout runs here to compute it.
    m_center = other.m_center;
    return true;
}

void CTAutoShape::moveControlPointTo(int i, int x, int y)
{
    if (!parametric || i < 0 || i >= controlHandles.size())
        return;
    moveNodeTo(controlHandles.at(i), x, y);
    relayout(true);
}

std::unique_ptr<CTGShape> CTAutoShape::clone(bool withOutline) const
{
    // The factory picks the concrete class by id; the result can be null, hence the test before
    // the outline is added.
    std::unique_ptr<CTAutoShape> copy = createAutoShape(typeId, QRect(), false, this);
    if (copy && withOutline)
        copy->setOutline(std::make_unique<CTShapeOutline>(copy.get()));
    return copy;
}

void CTAutoShape::attachFrameAndHandles()
{
    if (m_attached)
        return;
    // Frame and handles go to the end, which is where detachFrameAndHandles() cuts them off by
    // count. No node may be added to or removed from the list in between.
    m_nodes += frameNodes;
    m_nodes += controlHandles;
    m_attached = true;
}

void CTAutoShape::detachFrameAndHandles()
{
    if (!m_attached)
        return;
    // Shrinking a list of raw pointers deletes nothing; frameNodes and controlHandles still own
    // these nodes.
    m_nodes.resize(m_nodes.size() - controlHandles.size() - frameNodes.size());
    m_attached = false;
}

void CTAutoShape::moveBy(int dx, int dy)
{
    // Outline, frame and handles shift by the same amount, so no new layout is needed.
    attachFrameAndHandles();
    CTShape::moveBy(dx, dy);
    detachFrameAndHandles();
}

void CTAutoShape::transformAndRelayout(const std::function<void()> &transform)
{
    attachFrameAndHandles();
    transform();
    // Passes false because the nodes are attached already; relayout() detaches them at its end.
    relayout(false);
}

// Scaling goes through resize; frame and handles are attached once around the whole of it.
void CTAutoShape::resizeBy(int dw, int dh)
{
    transformAndRelayout([&] { CTShape::resizeBy(dw, dh); });
}

void CTAutoShape::setSize(int w, int h)
{
    transformAndRelayout([&] { CTShape::setSize(w, h); });
}

void CTAutoShape::resize(const CTPrlgramm &frame, double sx, double sy)
{
    // Reached from resizeBy() or setSize(), whose nodes are attached: just scale here. A layout at
    // this point would detach the nodes before the outer call is done.
    if (m_attached)
        CTShape::resize(frame, sx, sy);
    else
        transformAndRelayout([&] { CTShape::resize(frame, sx, sy); });
}

void CTAutoShape::rotate(QPoint c, double a)
{
    transformAndRelayout([&] { CTShape::rotate(c, a); });
}

void CTAutoShape::skew(const CTPrlgramm &frame, double sx, double sy)
{
    transformAndRelayout([&] { CTShape::skew(frame, sx, sy); });
}

double CTAutoShape::angle() const
{
    return vectorAngle(frameNodes.at(1)->position(), frameNodes.at(0)->position());
}

void CTAutoShape::writeXml(CTXmlWriter *writer) const
{
    // The sign tells the two forms apart: a type id of 1014 is written as 1014 when parametric and
    // as -1014 when not.
    auto element
            = namedElement(QStringLiteral("AutoShape"), {{"class", parametric ? typeId : -typeId}});
    writer->writeStartTag(writer->addElement(std::move(element)));
    for (const CTNode *node : frameNodes)
        node->writeXml(writer);
    // A parametric outline can be computed again, so its handles suffice; otherwise the nodes
    // themselves are written. The frame comes first in both cases, and readXml() assigns by that
    // position.
    for (const CTNode *node : parametric ? controlHandles : m_nodes)
        node->writeXml(writer);
    writer->writeEndTag();
}

void CTAutoShape::readXml(CTOpen *reader, bool)
{
    // Reading fills nodes that exist already and creates none, so parametric and the node counts
    // must be right beforehand. The outline is not laid out here.
    const QList<CTNode *> &rest = parametric ? controlHandles : m_nodes;
    const CTParserTreeItemList *children = reader->children();
    const int count = children ? int(children->size()) : 0;
    for (int i = 0; i < count; ++i) {
        const CTParserTreeItem *item = (*children)[size_t(i)].get();
        // A skipped child still uses up its index: with four frame nodes, child 5 belongs to the
        // second node of the rest whatever came before it. Surplus children are ignored.
        if (!CTOpen::isElement(item) || !CTOpen::isNotClosingTag(item))
            continue;
        CTNode *target = i < frameNodes.size()        ? frameNodes.at(i)
                : i - frameNodes.size() < rest.size() ? rest.at(i - frameNodes.size())
                                                      : nullptr;
        if (!target)
            continue;
        reader->child(i);
        target->readXml(reader);
    }
    reader->up();
}

void CTAutoShape::relayout(bool attach)
{
    if (attach)
        attachFrameAndHandles();
    if (parametric) {
        // Puts the control points back on their nodes, so that curves of the last layout do not
        // linger and fixControlPoints() can tell which ones the new layout left alone.
        for (int i = 0; i < nodeCount(); ++i)
            resetControlPoints(i);
        // The frame and the handles are what the layout reads, and what a file keeps: turned
        // back and forth in whole units they would move a little with every layout, and a
        // shape read from its file would no longer be the one that was saved.
        const QList<CTNode> frameBefore = nodeValues(frameNodes);
        const QList<CTNode> handlesBefore = nodeValues(controlHandles);
        double rotation = 0;
        double shear = 0;
        QPoint pivot;
        straighten(&rotation, &shear, &pivot);
        // Taken after the straightening, so that a difference found below comes from the layout
        // and not from the rotation. A handle at 120 that the layout brings back to 100 counts as
        // changed.
        const QList<CTNode> handlesStraight = nodeValues(controlHandles);
        layoutNodes();
        QList<bool> handleKept;
        for (qsizetype i = 0; i < controlHandles.size(); ++i)
            handleKept.append(*controlHandles.at(i) == handlesStraight.at(i));
        restoreTransform(rotation, shear, pivot);
        for (qsizetype i = 0; i < frameNodes.size(); ++i)
            *frameNodes.at(i) = frameBefore.at(i);
        // A handle the layout brought back into range keeps its new place.
        for (qsizetype i = 0; i < controlHandles.size(); ++i) {
            // An untouched handle gets its exact old value back, free of the rounding of two
            // rotations.
            if (handleKept.at(i))
                *controlHandles.at(i) = handlesBefore.at(i);
        }
        const QRect r = boundingRect();
        m_center = QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
    }
    // Detaching comes before fixControlPoints(), which wraps from the last node to the first: with
    // the frame still in the list, the last outline node would be bent towards a frame corner.
    detachFrameAndHandles();
    if (parametric)
        fixControlPoints();
}

QList<CTNode> CTAutoShape::nodeValues(const QList<CTNode *> &nodes)
{
    QList<CTNode> values;
    values.reserve(nodes.size());
    for (const CTNode *node : nodes)
        values.append(*node);
    return values;
}

// Rotation is taken out in whole degrees and shears below 2 units are dropped, so that
// repeated layouts do not drift. The frame turns about its own first corner, not the page's
// origin: turned about a fixed point the rounding would depend on where the shape lies, and a
// moved shape read back from its file would be laid out a few units differently.
void CTAutoShape::straighten(double *rotation, double *shear, QPoint *pivot)
{
    *pivot = frameNodes.at(0)->position();
    // An angle of 30.4 degrees is turned back by 30; what the remainder leaves of a lean shows up
    // in the shear measured next.
    const int degrees = roundHalfAwayFromZero(angle() * 180 / kPi);
    const double r = degrees * kPi / 180;
    if (r != 0)
        CTShape::rotate(*pivot, -r);
    double s = 0;
    // Measured after the rotation, because a difference in x shows a lean only once the frame's
    // first edge is level.
    const CTPrlgramm frame = skewFrame(&s);
    if (s != 0)
        CTShape::skew(frame, s, 0);
    // A shear of 1 has been taken out above but is reported as 0, so restoreTransform() does not
    // put it back.
    if (std::abs(s) < 2)
        s = 0;
    *rotation = r;
    *shear = s;
}

// Undoes straighten() in reverse order, shear first and then rotation, about the same pivot;
// another order or pivot would leave the outline beside its frame.
void CTAutoShape::restoreTransform(double angle, double shear, QPoint pivot)
{
    double current = 0;
    // Needed for the parallelogram; the shear measured along with it is not used.
    const CTPrlgramm frame = skewFrame(&current);
    if (shear != 0)
        CTShape::skew(frame, -shear, 0);
    if (angle != 0)
        CTShape::rotate(pivot, angle);
}

// A control point lying on its node is moved a third of the way to the neighbour, which keeps a
// segment between two such nodes straight. From (0, 0) to (90, 30) the outgoing point becomes (30,
// 10).
void CTAutoShape::fixControlPoints()
{
    const int n = nodeCount();
    for (int i = 0; i < n; ++i) {
        CTNode *node = m_nodes.at(i);
        const QPoint position = node->position();
        const QPoint outgoing = node->alpha();
        const QPoint incoming = node->beta();
        if (outgoing == position)
            node->setAlpha(thirdTowards(position, m_nodes.at((i + 1) % n)->position()), true);
        // Adding n - 1 instead of subtracting 1 keeps the index from going negative: node 0 takes
        // the last node as its predecessor.
        if (incoming == position)
            node->setBeta(thirdTowards(position, m_nodes.at((n - 1 + i) % n)->position()), true);
    }
}

CTAutoShape::LayoutFrame CTAutoShape::layoutFrame() const
{
    // Reads two opposite corners, so it describes the frame properly while that is upright, as
    // during layoutNodes(). Both end points count: corners at 0 and 100 give a width of 101, and
    // at 100 and 0, mirrored, -99.
    const QRect r = frameRect();
    return {r.left(),
            r.top(),
            frameExtent(r.right() - r.left() + 1),
            frameExtent(r.bottom() - r.top() + 1),
            (r.left() + r.right()) / 2,
            (r.top() + r.bottom()) / 2};
}

QRect CTAutoShape::frameRect() const
{
    return QRect(frameNodes.at(0)->position(), frameNodes.at(2)->position());
}

void CTAutoShape::addControlHandle(int x, int y) { controlHandles.append(new CTNode(x, y)); }

void CTAutoShape::moveNodeTo(int i, int x, int y) { moveNodeTo(m_nodes.at(i), x, y); }

void CTAutoShape::moveNodeTo(CTNode *node, int x, int y)
{
    // In 64 bits: a handle read from a file may lie at the other end of the int range.
    const qint64 dx = qint64(x) - node->position().x();
    const qint64 dy = qint64(y) - node->position().y();
    // Control points move by the same distance as the node, keeping the curve's form, and stop at
    // the int limits instead of wrapping round. From -2000000000 to 2000000000 the distance alone
    // exceeds an int.
    const auto shifted = [dx, dy](QPoint p) {
        const auto saturated = [](qint64 v) {
            return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max()));
        };
        return QPoint(saturated(p.x() + dx), saturated(p.y() + dy));
    };
    node->setControlPoints(shifted(node->alpha()), shifted(node->beta()));
    node->setPosition(QPoint(x, y));
}

void CTAutoShape::setOutgoingOffset(int i, int dx, int dy)
{
    CTNode *node = m_nodes.at(i);
    node->setAlpha(node->position() + QPoint(dx, dy), true);
}

void CTAutoShape::setIncomingOffset(int i, int dx, int dy)
{
    CTNode *node = m_nodes.at(i);
    node->setBeta(node->position() + QPoint(dx, dy), true);
}

// A zero offset puts the point on its node, the state that fixControlPoints() looks for.
void CTAutoShape::clearOutgoing(int i) { setOutgoingOffset(i, 0, 0); }

void CTAutoShape::clearIncoming(int i) { setIncomingOffset(i, 0, 0); }

void CTAutoShape::resetControlPoints(int i)
{
    clearIncoming(i);
    clearOutgoing(i);
}

void CTAutoShape::copyNode(int i, int from)
{
    const CTNode *source = m_nodes.at(from);
    CTNode *node = m_nodes.at(i);
    // The move comes first because it shifts the node's control points, which then take the
    // source's absolute positions.
    moveNodeTo(node, source->position().x(), source->position().y());
    node->setAlpha(source->alpha(), true);
    node->setBeta(source->beta(), true);
}

void CTAutoShape::swapControlPoints(int i)
{
    CTNode *node = m_nodes.at(i);
    // Both are read before either is written. The swap suits a node whose path is run through in
    // the other direction.
    const QPoint outgoing = node->alpha();
    const QPoint incoming = node->beta();
    node->setAlpha(incoming, true);
    node->setBeta(outgoing, true);
}

// Puts node k on the curve from i to j at t and shortens the outer control points, so that two
// segments trace the old curve but for truncation. With points (0, 0), (0, 80), (80, 80), (80, 0)
// and t 0.5, node k lands on (40, 60) with control points (20, 60) and (60, 60), and the outer
// ones become (0, 40) and (80, 40).
void CTAutoShape::splitSegment(int k, int i, int j, double t)
{
    // The four points are copied first, as the writes below change the nodes they come from.
    const QPointF p0 = m_nodes.at(i)->position();
    const QPointF p1 = m_nodes.at(i)->alpha();
    const QPointF p2 = m_nodes.at(j)->beta();
    const QPointF p3 = m_nodes.at(j)->position();
    const double u = 1 - t;
    const QPointF b = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    // Minus a third of the curve's derivative at t.
    const QPointF d = u * u * p0 - (u * u - 2 * u * t) * p1 - (2 * u * t - t * t) * p2 - t * t * p3;
    CTNode *node = m_nodes.at(k);
    moveNodeTo(node, truncated(b.x()), truncated(b.y()));
    const QPointF incoming = b + t * d;
    const QPointF outgoing = b - u * d;
    node->setBeta(truncatedPoint(incoming.x(), incoming.y()), true);
    node->setAlpha(truncatedPoint(outgoing.x(), outgoing.y()), true);
    const QPointF before = u * p0 + t * p1;
    const QPointF after = u * p2 + t * p3;
    m_nodes.at(i)->setAlpha(truncatedPoint(before.x(), before.y()), true);
    m_nodes.at(j)->setBeta(truncatedPoint(after.x(), after.y()), true);
}

void CTAutoShape::clampToFrame(QPoint *p) const
{
    if (!p)
        return;
    const LayoutFrame f = layoutFrame();
    // A mirrored frame has a negative width and so reversed bounds, which clampBetween() accepts.
    p->setX(clampBetween(p->x(), f.left, f.left + f.width));
    p->setY(clampBetween(p->y(), f.top, f.top + f.height));
}

// The shear is the distance in x between the ends of the edge from corner 1 to corner 2: (110, 0)
// and (100, 50) give 10, an upright frame 0. Three corners determine the parallelogram.
CTPrlgramm CTAutoShape::skewFrame(double *shear) const
{
    const QPoint p0 = frameNodes.at(0)->position();
    const QPoint p1 = frameNodes.at(1)->position();
    const QPoint p2 = frameNodes.at(2)->position();
    *shear = p1.x() - p2.x();
    return CTPrlgramm(p0, p1, p2);
}
