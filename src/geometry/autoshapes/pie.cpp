#include "geometry/autoshapes/pie.h"

#include "geometry/geometryhelpers.h"
#include "geometry/node.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The outline node roles while the pie is laid out: the axis ends come first.
constexpr int startNode = 4;
constexpr int endNode = 5;
constexpr int centreNode = 6;

} // namespace

CTAutoShape_Pie::CTAutoShape_Pie(const QRect &r, int) : CTAutoShape(r)
{
    typeId = pieTypeId;
    CTAutoShape_Pie::createNodes();
    const LayoutFrame f = layoutFrame();
    addControlHandle(f.left + f.width / 4, f.top + 3 * f.height / 4);
    addControlHandle(f.left + 3 * f.width / 4, f.top + 3 * f.height / 4);
}

bool CTAutoShape_Pie::assignState(const CTAutoShape &other)
{
    if (!CTAutoShape::assignState(other))
        return false;
    // The same kind: the arc's angles and the node the end handle is shown on come along.
    const auto &pie = static_cast<const CTAutoShape_Pie &>(other);
    startAngle = pie.startAngle;
    endAngle = pie.endAngle;
    arcEndNode = pie.arcEndNode;
    return true;
}

void CTAutoShape_Pie::createNodes()
{
    for (int i = 0; i < pieNodeCount; ++i)
        m_nodes.append(new CTNode(0, 0));
}

double CTAutoShape_Pie::handleAngle(QPoint handle) const
{
    const LayoutFrame f = layoutFrame();
    const double theta = vectorAngle(handle, QPoint(f.centerX, f.centerY));
    double base = handle.x() > f.centerX ? 0 : 180;
    if (f.width < 0)
        base -= 180;
    const double phi = std::atan2(std::tan(theta) * f.width / f.height, 1) * 180 / kPi;
    // phi lies within +-90 degrees, so one turn is added at most.
    double a = 90 - (base - phi);
    while (a < 0)
        a += 360;
    return a;
}

// A handle outside the frame is pulled in along its ray from the angle centre: its angle hardly
// changes, and the kept point stays within the shape's bounds.
void CTAutoShape_Pie::pullIntoFrame(CTNode *handle)
{
    const QPoint p = handle->position();
    QPoint inside = p;
    clampToFrame(&inside);
    if (inside == p)
        return;
    const LayoutFrame f = layoutFrame();
    const QPoint c(f.centerX, f.centerY);
    const double dx = double(p.x()) - c.x();
    const double dy = double(p.y()) - c.y();
    const auto reach = [](double d, int centre, int a, int b) {
        if (d > 0)
            return (std::max(a, b) - centre) / d;
        if (d < 0)
            return (std::min(a, b) - centre) / d;
        return 1.0;
    };
    const double s = std::clamp(std::min(reach(dx, c.x(), f.left, f.left + f.width),
                                         reach(dy, c.y(), f.top, f.top + f.height)),
                                0.0, 1.0);
    QPoint pulled(c.x() + int(dx * s), c.y() + int(dy * s));
    clampToFrame(&pulled);
    moveNodeTo(handle, pulled.x(), pulled.y());
}

void CTAutoShape_Pie::layoutNodes()
{
    const LayoutFrame f = layoutFrame();
    pullIntoFrame(controlHandles.at(0));
    pullIntoFrame(controlHandles.at(1));
    startAngle = handleAngle(controlHandles.at(0)->position());
    endAngle = handleAngle(controlHandles.at(1)->position());

    // Laid out about the centre first: the arc's ends are truncated in these coordinates.
    const double k = quarterArcFactor();
    for (int i = 0; i < 4; ++i) {
        const QPoint normal = autoShapeSideNormals[i];
        const QPoint direction = autoShapeSideDirections[i];
        moveNodeTo(i, f.width * normal.x() / 2, f.height * normal.y() / 2);
        const int dx = int(f.width * k * direction.x() * 0.5);
        const int dy = int(f.height * k * direction.y() * 0.5);
        setOutgoingOffset(i, dx, dy);
        setIncomingOffset(i, -dx, -dy);
    }
    placeArcEnds();
    for (int i = 0; i <= 4; ++i) {
        if (startAngle == 90 * i)
            copyNode(startNode, i % 4);
        if (endAngle == 90 * i)
            copyNode(endNode, i % 4);
    }
    moveNodeTo(centreNode, 0, 0);
    resetControlPoints(centreNode);
    for (int i = 0; i < pieNodeCount; ++i) {
        m_nodes.at(i)->moveBy(f.left + f.width / 2, f.top + f.height / 2);
        m_nodes.at(i)->setState(false);
    }
    orderNodes();
}

// Each end splits the quarter arc it falls in; an end on an axis is left to the caller.
void CTAutoShape_Pie::placeArcEnds()
{
    for (int i = 0; i < 4; ++i) {
        const double g = 90.0 * i;
        const double h = 90.0 * (i + 1);
        const int j = (i + 1) % 4;
        const bool startHere = g < startAngle && startAngle < h;
        if (startHere)
            splitSegment(startNode, i, j, (startAngle - g) / 90);
        if (!(g < endAngle && endAngle < h))
            continue;
        if (!startHere)
            splitSegment(endNode, i, j, (endAngle - g) / 90);
        else if (endAngle < startAngle)
            splitSegment(endNode, i, startNode, (endAngle - g) / (startAngle - g));
        else
            splitSegment(endNode, startNode, j, (endAngle - startAngle) / (h - startAngle));
    }
}

void CTAutoShape_Pie::orderNodes()
{
    const double e = startAngle >= endAngle ? endAngle + 360 : endAngle;
    std::array<int, pieNodeCount> order {};
    std::array<bool, pieNodeCount> taken {};
    int count = 0;
    const auto take = [&](int i) {
        if (taken[size_t(i)] || count == pieNodeCount)
            return;
        taken[size_t(i)] = true;
        order[size_t(count++)] = i;
    };

    m_nodes.at(startNode)->setState(true);
    clearIncoming(startNode);
    take(startNode);
    // The axis ends the arc passes, twice round so that an arc across the top is found too.
    constexpr int axisAngles[] = {0, 90, 180, 270, 360, 450, 540, 630, 721};
    for (int i = 0; i < 9; ++i)
        if (axisAngles[i] > startAngle && axisAngles[i] < e)
            take(i % 4);
    m_nodes.at(endNode)->setState(true);
    clearOutgoing(endNode);
    take(endNode);
    m_nodes.at(centreNode)->setState(true);
    take(centreNode);
    for (int i = 0; i < pieNodeCount; ++i) {
        if (!taken[size_t(i)]) {
            copyNode(i, centreNode);
            take(i);
        }
    }
    m_nodes.at(order.back())->setState(true);

    std::array<CTNode *, pieNodeCount> reordered {};
    for (int i = 0; i < pieNodeCount; ++i)
        reordered[size_t(i)] = m_nodes.at(order[size_t(i)]);
    for (int i = 0; i < pieNodeCount; ++i)
        m_nodes[i] = reordered[size_t(i)];

    // The arc ends just before the first node on the centre.
    const QPoint centre = m_nodes.at(pieNodeCount - 1)->position();
    int first = 0;
    while (m_nodes.at(first)->position() != centre)
        ++first;
    arcEndNode = (first + pieNodeCount - 1) % pieNodeCount;
}

QPolygon CTAutoShape_Pie::controlPoints() const
{
    QPolygon points = CTAutoShape::controlPoints();
    if (points.size() < 2 || arcEndNode < 0)
        return points;
    points[0] = m_nodes.at(0)->position();
    points[1] = m_nodes.at(arcEndNode)->position();
    return points;
}

void CTAutoShape_Pie::moveControlPoint(int i, int dx, int dy, CTBlock *block)
{
    if (i == 0 || i == 1) {
        const QPolygon shown = controlPoints();
        if (i < shown.size()) {
            const QPoint to = shown.at(i) + QPoint(dx, dy);
            const QPoint from = controlHandles.at(i)->position();
            dx = to.x() - from.x();
            dy = to.y() - from.y();
        }
    }
    CTAutoShape::moveControlPoint(i, dx, dy, block);
}
