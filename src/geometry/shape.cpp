/*
 * Builds, edits, turns, draws and stores a closed outline of cubic Bezier segments, held as a ring
 * of owned nodes. Drawing, hit search and measuring flatten the nodes into points on demand.
 * Moves, scaling and skewing rewrite the nodes in place, while turns are worked out from a
 * snapshot taken before the first of them, which counts for as long as the nodes still equal its
 * last result. Corner flags decide which nodes angle() measures, so setCornerNodes() belongs
 * before updateCenter(). The CTShapeOutline made here keeps its own copies of the nodes, and after
 * a change its invalidate() must run before it is asked again.
 */
#include "geometry/shape.h"

#include "document/rounding.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "geometry/geometryhelpers.h"
#include "geometry/geometryxml.h"
#include "geometry/node.h"
#include "geometry/prlgramm.h"
#include "geometry/shapeoutline.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <numbers>

namespace {

// Every curved segment flattens into this many points (its end point belongs to the next).
constexpr int kSegmentSteps = 36;

// Larger of the two axis distances: how the reference corners measure nearness.
int cornerDistance(QPoint a, QPoint b)
{
    return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

// The point at t of the cubic through the four points, in double precision throughout.
QPointF bezierAt(const std::array<QPointF, 4> &p, double t)
{
    const double m = 1 - t;
    return m * m * m * p[0] + 3 * t * m * m * p[1] + 3 * t * t * m * p[2] + t * t * t * p[3];
}

QPoint mappedPoint(const QTransform &t, QPoint p)
{
    // Mapping goes through QPointF so that the one rounding is done by roundedPoint, the same as
    // for the other computed points here.
    const QPointF q = t.map(QPointF(p));
    return roundedPoint(q.x(), q.y());
}

// The angle in the range vectorAngle gives, above -pi up to pi.
double normalizedAngle(double a)
{
    constexpr double pi = std::numbers::pi;
    // An angle of 3*pi/2 comes out as -pi/2. Exactly -pi becomes pi, because the lower bound is
    // excluded and the upper one is not.
    while (a > pi)
        a -= 2 * pi;
    while (a <= -pi)
        a += 2 * pi;
    return a;
}

// Copies by value: the shape changes its nodes in place, so a snapshot of pointers would change
// along with them and could no longer serve as a comparison.
QList<CTNode> nodeValues(const QList<CTNode *> &nodes)
{
    QList<CTNode> values;
    values.reserve(nodes.size());
    for (const CTNode *node : nodes)
        values.append(*node);
    return values;
}

} // namespace

CTShape::CTShape() = default;

CTShape::CTShape(QPoint p1, QPoint p2, bool rectangle)
{
    const int x1 = p1.x();
    const int y1 = p1.y();
    const int x2 = p2.x();
    const int y2 = p2.y();
    if (rectangle) {
        // The arms lie along the sides, a third of the way to the next corner: a side from 0 to 30
        // gets them at 10 and 20. Since the arms have length, isStraight() is false for these
        // sides and polygon() gives 36 points for one.
        const int w3 = std::abs(x2 - x1) / 3;
        const int h3 = std::abs(y2 - y1) / 3;
        const QPoint corners[4][3] = {
                {{x1, y1}, {x1 + w3, y1}, {x1, y1 + h3}},
                {{x2, y1}, {x2, y1 + h3}, {x2 - w3, y1}},
                {{x2, y2}, {x2 - w3, y2}, {x2, y2 - h3}},
                {{x1, y2}, {x1, y2 - h3}, {x1 + w3, y2}},
        };
        for (const auto &c : corners) {
            auto *node = new CTNode(c[0]);
            node->setControlPoints(c[1], c[2]);
            // With the four nodes flagged, secondPoint() finds node 1, so angle() measures the top
            // side.
            node->setState(true);
            m_nodes.append(node);
        }
    } else {
        // 0.29289321881 is 1 - cos 45 degrees: the nodes sit on the ellipse at the diagonals.
        const int dx = roundHalfAwayFromZero((x2 - x1) * 0.29289321881 * 0.5);
        // For a box from 0 to 100 the inset is 14.64, rounded to 15, so the nodes sit at 15 and
        // 85. The arm offset is then taken from that inner distance of 70, not from the box:
        // 0.82842712474 * 70 / 3 is 19.33, rounded to 19.
        const int dy = roundHalfAwayFromZero((y2 - y1) * 0.29289321881 * 0.5);
        const QPoint tl(x1 + dx, y1 + dy);
        const QPoint br(x2 - dx, y2 - dy);
        const int kx = roundHalfAwayFromZero(0.82842712474 * (br.x() - tl.x()) / 3);
        const int ky = roundHalfAwayFromZero(0.82842712474 * (br.y() - tl.y()) / 3);
        const QPoint nodes[4][2] = {
                {{tl.x(), tl.y()}, {tl.x() + kx, tl.y() - ky}},
                {{br.x(), tl.y()}, {br.x() + kx, tl.y() + ky}},
                {{br.x(), br.y()}, {br.x() - kx, br.y() + ky}},
                {{tl.x(), br.y()}, {tl.x() - kx, br.y() - ky}},
        };
        for (const auto &n : nodes) {
            auto *node = new CTNode(n[0], n[1]);
            node->setState(true);
            m_nodes.append(node);
        }
    }
    // The nodes must be in the list by now: the centre comes from their bounding box, and the
    // outline's constructor copies them at once.
    centerOnBoundingRect();
    m_outline = std::make_unique<CTShapeOutline>(this);
}

// The pointers must be distinct heap objects, because the destructor deletes each entry of the
// list.
CTShape::CTShape(const QList<CTNode *> &nodes) : m_nodes(nodes)
{
    centerOnBoundingRect();
    m_outline = std::make_unique<CTShapeOutline>(this);
}

CTShape::CTShape(const CTShape &other, bool withOutline)
{
    m_nodes.reserve(other.m_nodes.size());
    for (const CTNode *node : other.m_nodes)
        m_nodes.append(new CTNode(*node));
    m_center = other.m_center;
    // The turns go along with the copied nodes. turnsHold() compares node values, not pointers, so
    // a copy of a turned shape goes on turning from the same unrounded start.
    m_turns = other.m_turns;
    if (withOutline)
        m_outline = std::make_unique<CTShapeOutline>(this);
}

CTShape::~CTShape()
{
    m_outline.reset(); // the outline may still look at the nodes
    qDeleteAll(m_nodes);
}

void CTShape::centerOnBoundingRect()
{
    const QRect r = boundingRect();
    // Integer division drops the half towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    m_center = QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
}

// Looks at the two arms that face each other across the segment; the outer arms belong to the
// neighbours. A side with arms lying exactly along it looks straight but is not straight by this
// test.
bool CTShape::isStraight(const CTNode &from, const CTNode &to)
{
    return from.alpha() == from.position() && to.beta() == to.position();
}

void CTShape::draw(QPainter *painter) const { drawRun(painter, 0, nodeCount()); }

// A straight segment adds both its ends, so the joint after it appears twice; a curved one adds 36
// points and leaves its end to the next. Segments that are straight, curved, straight give 2 + 36
// + 2 = 40 points. segmentOfPoint() counts by the same rule, and the two must be changed together.
QPolygon CTShape::polygon() const
{
    QPolygon points;
    const int n = nodeCount();
    points.reserve(n * kSegmentSteps);
    for (int i = 0; i < n; ++i) {
        const CTNode &a = *m_nodes.at(i);
        const CTNode &b = *m_nodes.at(nextNodeIndex(i));
        if (isStraight(a, b)) {
            points.append(a.position());
            points.append(b.position());
            continue;
        }
        for (int j = 0; j < kSegmentSteps; ++j)
            points.append(cubicBezierPoint(a.position(), a.alpha(), b.beta(), b.position(),
                                           j / double(kSegmentSteps)));
    }
    return points;
}

QList<QPoint> CTShape::pointList() const { return polygon(); }

QList<CTNode *> CTShape::nodes() { return m_nodes; }

std::unique_ptr<CTGShape> CTShape::clone(bool withOutline) const
{
    return std::make_unique<CTShape>(*this, withOutline);
}

bool CTShape::isRectShape() const { return false; }

// An outline on one horizontal or vertical line has no extent to scale: it stays as it is.
void CTShape::scaleBoundingBox(double newWidth, double newHeight)
{
    const QRect r = boundingRect();
    const int width = r.right() - r.left();
    const int height = r.bottom() - r.top();
    if (width == 0 || height == 0)
        return;
    // The new extents are doubles, which keeps the quotients from being cut to whole numbers: an
    // extent of 100 growing to 150 scales by 1.5.
    resize(CTPrlgramm(r, 0, 0), newWidth / width, newHeight / height);
}

void CTShape::resizeBy(int dw, int dh)
{
    const QRect r = boundingRect();
    // Extents here are right - left, one less than QRect::width().
    scaleBoundingBox(dw + (r.right() - r.left()), dh + (r.bottom() - r.top()));
}

// Takes sizes that count both edge pixels, hence the 1 taken off: a width of 101 means an extent
// of 100.
void CTShape::setSize(int w, int h) { scaleBoundingBox(w - 1, h - 1); }

void CTShape::moveBy(int dx, int dy)
{
    // A move keeps the turns traced: they are moved along.
    const bool turned = turnsHold();
    // Whether the turns hold had to be asked before this loop, since moving the nodes makes them
    // differ from the recorded result.
    for (CTNode *node : std::as_const(m_nodes))
        node->moveBy(dx, dy);
    m_center += QPoint(dx, dy);
    if (turned) {
        const QPoint d(dx, dy);
        for (CTNode &node : m_turns->before)
            node.moveBy(d);
        for (CTNode &node : m_turns->after)
            node.moveBy(d);
        m_turns->centreBefore += d;
        m_turns->about += d;
        // QTransform products apply from left to right: a shifted start point is moved back,
        // turned as before, and moved forward again. So the shifted snapshot still maps onto the
        // shifted nodes, and a later turn can go on from it.
        m_turns->turns = QTransform::fromTranslate(-dx, -dy) * m_turns->turns
                         * QTransform::fromTranslate(dx, dy);
    }
}

void CTShape::moveTo(QPoint p)
{
    const QRect r = boundingRect();
    moveBy(p.x() - r.left(), p.y() - r.top());
}

// The arms are read after setPosition(), so the result relies on that call leaving them where they
// were. The turn snapshot is not touched: once a node has changed, turnsHold() fails and the next
// turn starts a new one.
void CTShape::transformPoints(const std::function<QPoint(QPoint)> &f)
{
    for (CTNode *node : std::as_const(m_nodes)) {
        node->setPosition(f(node->position()));
        node->setAlpha(f(node->alpha()), false);
        // A Symmetrical node's beta already followed its alpha.
        if (node->type() != CTNode::Symmetrical)
            node->setBeta(f(node->beta()), false);
    }
    m_center = f(m_center);
}

void CTShape::resize(const CTPrlgramm &frame, double sx, double sy)
{
    transformPoints([&](QPoint p) { return frame.scalePoint(p, sx, sy); });
}

void CTShape::skew(const CTPrlgramm &frame, double dx, double dy)
{
    transformPoints([&](QPoint p) { return frame.skewPoint(p, dx, dy); });
}

void CTShape::rotate(QPoint center, double angle)
{
    // An auto-shape lays its nodes out anew after every turn, from a frame of its own.
    if (isParametric()) {
        // No snapshot is kept on this path: nodes and centre are turned from where they stand.
        for (CTNode *node : std::as_const(m_nodes))
            node->rotate(center, angle);
        m_center = rotatePoint(m_center, center, float(angle));
        return;
    }
    // Starts a new snapshot when there is none or when something other than a turn or a move has
    // changed the nodes. In both cases angle() falls back to measuring the nodes, and that becomes
    // the angle the turns are added to.
    if (!m_turns || !turnsHold())
        m_turns = TurnTrace {nodeValues(m_nodes), m_center, CTShape::angle(), {}, 0, center, {}};
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Appends this turn to the earlier ones: shift the centre to the origin, turn, shift back.
    // With y growing downwards a positive angle runs clockwise on screen; a quarter turn about the
    // origin takes (10, 0) to (0, 10).
    m_turns->turns = m_turns->turns * QTransform::fromTranslate(-center.x(), -center.y())
            * QTransform(c, s, -s, c, 0, 0) * QTransform::fromTranslate(center.x(), center.y());
    m_turns->turned += angle;
    m_turns->about = center;
    const QTransform &t = m_turns->turns;
    // Works from the snapshot, not from the present nodes, so ten small turns round the
    // coordinates once instead of ten times.
    for (qsizetype i = 0; i < m_nodes.size(); ++i) {
        CTNode *node = m_nodes.at(i);
        const CTNode &from = m_turns->before.at(i);
        const QPoint position = mappedPoint(t, from.position());
        const QPoint alpha = mappedPoint(t, from.alpha());
        node->setPosition(position);
        // The beta of a Symmetrical node is mirrored from the rounded position and alpha: position
        // 10 and alpha 13 give 7. Rounded by itself it could land a unit off and the arms would no
        // longer match.
        node->setControlPoints(alpha,
                               from.type() == CTNode::Symmetrical ? 2 * position - alpha
                                                                  : mappedPoint(t, from.beta()));
    }
    m_center = mappedPoint(t, m_turns->centreBefore);
    // Read back from the nodes, so the comparison in turnsHold() sees what the setters really
    // stored.
    m_turns->after = nodeValues(m_nodes);
}

// Node edits need not report themselves: a differing node or a changed count ends the turns by
// itself. The count is compared first, which keeps the index into the recorded list within range.
bool CTShape::turnsHold() const
{
    if (!m_turns || m_turns->after.size() != m_nodes.size())
        return false;
    for (qsizetype i = 0; i < m_nodes.size(); ++i) {
        if (!(*m_nodes.at(i) == m_turns->after.at(i)))
            return false;
    }
    return true;
}

std::optional<QPoint> CTShape::turnCentre() const
{
    if (!turnsHold())
        return std::nullopt;
    // The latest turn's centre, even if earlier turns in the same run went about other points.
    return m_turns->about;
}

QPoint CTShape::firstPoint() const
{
    return m_nodes.isEmpty() ? QPoint() : m_nodes.first()->position();
}

QPoint CTShape::secondPoint() const
{
    // Starts at 1 because node 0 is the first point whatever its flag says. With no later node
    // flagged the result is the origin.
    for (int i = 1; i < nodeCount(); ++i) {
        if (m_nodes.at(i)->state())
            return m_nodes.at(i)->position();
    }
    return QPoint(0, 0);
}

double CTShape::angle() const
{
    // The angle turned to, rather than one measured back from nodes rounded to whole units.
    if (turnsHold())
        return normalizedAngle(m_turns->angleBefore + m_turns->turned);
    return vectorAngle(secondPoint(), firstPoint());
}

// Expects an index within the ring. For a single node the next one is the node itself.
int CTShape::nextNodeIndex(int i) const { return i + 1 == nodeCount() ? 0 : i + 1; }

int CTShape::prevNodeIndex(int i) const { return i == 0 ? nodeCount() - 1 : i - 1; }

void CTShape::moveNode(int i, int dx, int dy) { m_nodes.at(i)->moveBy(dx, dy); }

void CTShape::moveNodeAlpha(int i, int dx, int dy)
{
    CTNode *node = m_nodes.at(i);
    node->setAlpha(node->alpha() + QPoint(dx, dy), true);
}

void CTShape::moveNodeBeta(int i, int dx, int dy)
{
    CTNode *node = m_nodes.at(i);
    node->setBeta(node->beta() + QPoint(dx, dy), true);
}

// De Casteljau split: the two halves trace the old segment.
void CTShape::insertNode(int i, double t)
{
    const int n = nodeCount();
    if (n == 0)
        return;
    // Brings the index into the ring, negative ones included: with 4 nodes, -1 becomes 3 and 9
    // becomes 1.
    i = ((i % n) + n) % n;
    CTNode *start = m_nodes.at(i);
    CTNode *end = m_nodes.at(nextNodeIndex(i));
    const QPointF p0 = start->position();
    const QPointF p1 = start->alpha();
    const QPointF p2 = end->beta();
    const QPointF p3 = end->position();
    const double m = 1 - t;

    const QPoint split = segmentPoint(i, t);
    // A third of the curve's derivative at t, which gives the direction of the tangent and the
    // scale of both new arms. With points (0, 0), (0, 40), (40, 40), (40, 0) and t = 0.5 the split
    // is (20, 30) and d is (20, 0), so alpha becomes (30, 30) and beta (10, 30).
    const QPointF d = m * m * (p1 - p0) + 2 * t * m * (p2 - p1) + t * t * (p3 - p2);

    auto *node = new CTNode(split);
    const QPointF alpha = QPointF(split) + m * d;
    const QPointF beta = QPointF(split) - t * d;
    node->setControlPoints(roundedPoint(alpha.x(), alpha.y()), roundedPoint(beta.x(), beta.y()));
    // The arms point opposite ways with lengths in the ratio 1 - t to t. A mirrored beta would fit
    // that only at t = 0.5.
    node->setType(CTNode::Smooth);
    // For the closing segment this index equals the old count, so the node is appended. start and
    // end stay valid, as the list holds pointers.
    m_nodes.insert(i + 1, node);

    // The outgoing arm shrinks to t times its length. A node left Symmetrical would have its other
    // arm mirrored along, which would bend the neighbouring segment.
    if (start->type() == CTNode::Symmetrical)
        start->setType(CTNode::Smooth);
    const QPointF a = m * p0 + t * p1;
    start->setAlpha(roundedPoint(a.x(), a.y()), true);

    if (end->type() == CTNode::Symmetrical)
        end->setType(CTNode::Smooth);
    const QPointF b = m * p2 + t * p3;
    end->setBeta(roundedPoint(b.x(), b.y()), true);
}

// Needs at least one node, since the index is taken modulo the count; both callers return early
// for an empty shape.
std::array<QPointF, 4> CTShape::segmentControls(int i) const
{
    const int n = nodeCount();
    i = ((i % n) + n) % n;
    const CTNode *start = m_nodes.at(i);
    const CTNode *end = m_nodes.at(nextNodeIndex(i));
    return {QPointF(start->position()), QPointF(start->alpha()), QPointF(end->beta()),
            QPointF(end->position())};
}

QPoint CTShape::segmentPoint(int i, double t) const
{
    if (nodeCount() == 0)
        return QPoint();
    const QPointF s = bezierAt(segmentControls(i), t);
    return roundedPoint(s.x(), s.y());
}

double CTShape::nearestParameter(int i, QPointF p) const
{
    if (nodeCount() == 0)
        return 0;
    const std::array<QPointF, 4> controls = segmentControls(i);
    // Squared distance orders the points just as the distance does and saves the root.
    auto distance = [&](double t) {
        const QPointF d = bezierAt(controls, t) - p;
        return QPointF::dotProduct(d, d);
    };
    // A coarse walk finds the nearest stretch; narrowing it finds the point.
    constexpr int samples = 4 * kSegmentSteps;
    int best = 0;
    double bestDistance = distance(0);
    for (int k = 1; k <= samples; ++k) {
        const double d = distance(k / double(samples));
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    double low = std::max(0, best - 1) / double(samples);
    double high = std::min(samples, best + 1) / double(samples);
    // One round keeps two thirds of the interval, so 40 rounds shrink it by about ten million. The
    // interval starts as the samples on either side of the best one, cut at 0 and 1, for example
    // 9/144 to 11/144 when sample 10 was nearest.
    for (int round = 0; round < 40; ++round) {
        const double a = low + (high - low) / 3;
        const double b = high - (high - low) / 3;
        if (distance(a) <= distance(b))
            high = b;
        else
            low = a;
    }
    return (low + high) / 2;
}

// Counts points off segment by segment, as polygon() lays them out: after a straight segment 0,
// points 0 and 1 belong to it and points 2 to 37 to a curved segment 1.
int CTShape::segmentOfPoint(int k) const
{
    if (k < 0)
        return -1;
    for (int i = 0; i < nodeCount(); ++i) {
        const int count
                = isStraight(*m_nodes.at(i), *m_nodes.at(nextNodeIndex(i))) ? 2 : kSegmentSteps;
        if (k < count)
            return i;
        k -= count;
    }
    return -1;
}

void CTShape::setNodeType(int i, int type) { m_nodes.at(i)->setType(type); }

int CTShape::nodeType(int i) const { return m_nodes.at(i)->type(); }

// Pointers obtained earlier through nodes() dangle for this node afterwards, and later nodes move
// down one index.
void CTShape::removeNode(int i) { delete m_nodes.takeAt(i); }

CTNode *CTShape::takeNode(int i) { return m_nodes.takeAt(i); }

void CTShape::insertNodeAt(int i, CTNode *node) { m_nodes.insert(i, node); }

void CTShape::setLineControlPoints()
{
    const int n = nodeCount();
    for (int i = 0; i < n; ++i) {
        CTNode *start = m_nodes.at(i);
        CTNode *end = m_nodes.at(nextNodeIndex(i));
        if (!isStraight(*start, *end))
            continue;
        const QPoint p0 = start->position();
        const QPoint p3 = end->position();
        // Puts the arms at the thirds, so a side from 0 to 30 gets them at 10 and 20. From then on
        // the segment counts as curved, so its share of polygon() grows from 2 points to 36.
        start->setAlpha(p0 + (p3 - p0) / 3, true);
        end->setBeta(p3 + (p0 - p3) / 3, true);
    }
}

// Corners are numbered 0 top left, 1 top right, 2 bottom right, 3 bottom left. Flagged nodes are
// passed over, so one node cannot serve two corners; -1 means that no free node lies within 65500
// units or that the number is not a corner.
int CTShape::nearestCornerNode(int corner) const
{
    const QRect r = boundingRect();
    QPoint target;
    switch (corner) {
    case 0:
        target = QPoint(r.left(), r.top());
        break;
    case 1:
        target = QPoint(r.right(), r.top());
        break;
    case 2:
        target = QPoint(r.right(), r.bottom());
        break;
    case 3:
        target = QPoint(r.left(), r.bottom());
        break;
    default:
        return -1;
    }
    int best = 65500;
    int found = -1;
    for (int i = 0; i < nodeCount(); ++i) {
        const CTNode *node = m_nodes.at(i);
        if (node->state())
            continue;
        const int d = cornerDistance(node->position(), target);
        if (d <= best) { // a tie goes to the later node
            best = d;
            found = i;
        }
    }
    return found;
}

// Runs the outline the other way round while tracing the same curve.
void CTShape::reverseOrder()
{
    // Going backwards, the arm that led out of a node leads into it, so the arms trade places.
    // Node 0 keeps its place and 0 1 2 3 becomes 0 3 2 1; there must be at least one node.
    for (CTNode *node : std::as_const(m_nodes))
        node->swapControlPoints();
    std::reverse(m_nodes.begin() + 1, m_nodes.end());
}

// Chooses the reference corners and puts them in clockwise order from the top left. No flag is
// cleared here, and nodes flagged beforehand are not considered for a corner.
void CTShape::setCornerNodes()
{
    const int k = nearestCornerNode(0);
    if (k < 0)
        return;
    m_nodes.at(k)->setState(true);
    // The top-left corner becomes node 0, the one firstPoint() returns.
    std::rotate(m_nodes.begin(), m_nodes.begin() + k, m_nodes.end());

    const int n = nodeCount();
    if (n == 4) {
        const QRect r = boundingRect();
        const int d1 = cornerDistance(m_nodes.at(1)->position(), QPoint(r.right(), r.top()));
        const int d3 = cornerDistance(m_nodes.at(3)->position(), QPoint(r.right(), r.top()));
        // Node 1 should be the top-right one. If node 3 lies nearer that corner, the ring runs
        // anticlockwise.
        if (d1 > d3)
            reverseOrder();
        for (int i = 1; i < 4; ++i)
            m_nodes.at(i)->setState(true);
        return;
    }
    int found[3];
    for (int corner = 1; corner <= 3; ++corner) {
        found[corner - 1] = nearestCornerNode(corner);
        if (found[corner - 1] >= 0)
            m_nodes.at(found[corner - 1])->setState(true);
    }
    // Clockwise, the top-right corner comes before the other two. In a ring of 6 with the corners
    // at 5, 3 and 2, reversing moves them to 1, 3 and 4; the flags travel with the nodes.
    if (found[0] > found[1] || found[0] > found[2])
        reverseOrder();
}

void CTShape::updateCenter()
{
    const QPolygon points = polygon();
    if (points.isEmpty())
        return;
    // The frame is built with the shape's own angle, unlike the axis-parallel box behind
    // centerOnBoundingRect().
    m_center = CTPrlgramm(points, 0, angle()).center();
}

int CTShape::outlineStepAt(QPoint p) const
{
    const QList<QPoint> points = pointList();
    const qsizetype n = points.size();
    constexpr double margin = 3;
    for (qsizetype k = 0; k < n; ++k) {
        const QPoint from = points.at(k);
        const QPoint to = points.at((k + 1) % n);
        // Normalised before widening, so that a step running left or up gets its margin too.
        const QRect box = normalizedRect(QRect(from, to)).adjusted(-3, -3, 3, 3);
        if (!box.contains(p))
            continue;
        // The box of a long slanting step (a straight segment) reaches far from it: the point
        // must lie near the step's line as well.
        const QPointF along = to - from;
        const QPointF off = p - from;
        const double cross = along.x() * off.y() - along.y() * off.x();
        // Compares the distance from the line with the margin, both squared and multiplied by the
        // step's length to avoid a division. For a step from (0, 0) to (100, 100) the point (50,
        // 10) is in the box but gives 16000000 against 180000 and is refused. A step of no length
        // passes here, so the box alone decides.
        if (cross * cross <= margin * margin * QPointF::dotProduct(along, along))
            return int(k);
    }
    return -1;
}

void CTShape::drawSegments(QPainter *painter, int from, int to) const
{
    const int n = nodeCount();
    if (n == 0)
        return;
    // 0 and 0 mean the whole outline. A start at or behind the end runs on through node 0: with 6
    // nodes, from 4 to 2 draws segments 4, 5, 0 and 1.
    if (from == 0 && to == 0)
        draw(painter);
    else if (from == 0 || from < to)
        drawRun(painter, from, std::min(to, n) - from);
    else if (from < n)
        drawRun(painter, from, (n - from) + std::min(to, n));
}

void CTShape::drawPath(QPainter *painter, bool closed) const
{
    const int n = nodeCount();
    if (n == 0)
        return;
    // An open path leaves out the closing segment; with one node nothing but the two node marks is
    // drawn.
    drawRun(painter, 0, closed ? n : n - 1);
    m_nodes.last()->draw(painter);
    const QPoint first = m_nodes.first()->position();
    drawPixelRect(painter, first.x() - 5, first.y() - 5, 10, 10);
}

QPolygon CTShape::segmentPoints(const CTNode &a, const CTNode &b)
{
    QPolygon points;
    points.reserve(kSegmentSteps + 1);
    // Includes both ends, 37 points in all, unlike polygon(); drawRun() drops the doubled joints
    // itself.
    for (int j = 0; j <= kSegmentSteps; ++j)
        points.append(cubicBezierPoint(a.position(), a.alpha(), b.beta(), b.position(),
                                       j / double(kSegmentSteps)));
    return points;
}

// Consecutive segments are drawn as one polyline, so that exclusive-or drawing never hits a
// joint twice and drawing again erases exactly.
void CTShape::drawRun(QPainter *painter, int from, int count) const
{
    const int n = nodeCount();
    if (count <= 0 || n == 0)
        return;
    QPolygon points;
    for (int k = 0; k < count; ++k) {
        const int i = (from + k) % n;
        QPolygon segment = segmentPoints(*m_nodes.at(i), *m_nodes.at((i + 1) % n));
        if (!points.isEmpty())
            segment.removeFirst();
        points += segment;
    }
    // Four segments give 37 + 3 * 36 = 145 points, the last equal to the first; without it
    // drawPolygon() closes the ring itself.
    if (count == n && points.size() > 1 && points.first() == points.last()) {
        points.removeLast();
        // Closed, so the start pixel is not hit again; an outline, never a fill.
        const QBrush brush = painter->brush();
        painter->setBrush(Qt::NoBrush);
        painter->drawPolygon(points);
        painter->setBrush(brush);
    } else {
        painter->drawPolyline(points);
    }
}

void CTShape::drawSegment(QPainter *painter, const CTNode &a, const CTNode &b)
{
    painter->drawPolyline(segmentPoints(a, b));
}

void CTShape::writeXml(CTXmlWriter *writer) const
{
    // readXml() fetches these attributes by position, 0 for cX and 1 for cY, so their order is
    // part of the format.
    auto element
            = namedElement(QStringLiteral("Shape"), {{"cX", m_center.x()}, {"cY", m_center.y()}});
    writer->writeStartTag(writer->addElement(std::move(element)));
    for (const CTNode *node : m_nodes)
        node->writeXml(writer);
    writer->writeEndTag();
}

// Appends the nodes it reads; the child elements' names are not looked at.
void CTShape::readXml(CTOpen *reader, bool)
{
    const CTXmlAttributeList *attributes = reader->openElement();
    m_center = QPoint(attributeInt(attributes, 0), attributeInt(attributes, 1));
    // A snapshot from before the reading describes other nodes.
    m_turns.reset();
    const CTParserTreeItemList *children = reader->children();
    const int count = children ? int(children->size()) : 0;
    for (int k = 0; k < count; ++k) {
        reader->child(k);
        const CTParserTreeItem *item = (*children)[size_t(k)].get();
        if (!CTOpen::isElement(item) || !CTOpen::isNotClosingTag(item))
            continue;
        auto *node = new CTNode;
        node->readXml(reader);
        m_nodes.append(node);
    }
    reader->up();
}
