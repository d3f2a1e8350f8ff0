#include "autoshapetesting.h"

#include "document/xml/dtd.h"
#include "document/xml/open.h"
#include "document/xml/xmlparser.h"
#include "document/xml/xmlwriter.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/geometryxml.h"
#include "geometry/node.h"

#include <QRect>

#include <algorithm>

QList<QPoint> positions(const QList<CTNode *> &nodes)
{
    QList<QPoint> points;
    for (const CTNode *node : nodes)
        points.append(node->position());
    return points;
}

QList<QPoint> outlinePositions(CTAutoShape &shape) { return positions(shape.nodes()); }

QList<QPoint> flaggedPositions(CTAutoShape &shape)
{
    QList<QPoint> points;
    for (const CTNode *node : shape.nodes())
        if (node->state())
            points.append(node->position());
    return points;
}

QList<CTNode> nodeCopies(const QList<CTNode *> &nodes)
{
    QList<CTNode> result;
    for (const CTNode *node : nodes)
        result.append(*node);
    return result;
}

std::unique_ptr<CTAutoShape> readShapeLines(const QStringList &lines)
{
    CTOpen reader;
    if (!reader.parser()->dtd()->load(QStringLiteral(PARVANE_SHIPPED_DTD)))
        return nullptr;
    QStringList items = lines;
    reader.parser()->splitTags(items);
    if (!reader.parser()->parse(items))
        return nullptr;
    reader.tree()->first();
    return readAutoShape(&reader);
}

std::unique_ptr<CTAutoShape> shapeInFrame(int typeId, QPoint topLeft, QPoint bottomRight,
                                          const QList<QPoint> &handles)
{
    CTXmlWriter writer;
    writer.writeStartTag(
            writer.addElement(namedElement(QStringLiteral("AutoShape"), {{"class", typeId}})));
    const QList<QPoint> frame = {topLeft, QPoint(bottomRight.x(), topLeft.y()), bottomRight,
                                 QPoint(topLeft.x(), bottomRight.y())};
    for (const QPoint &p : frame + handles)
        CTNode(p).writeXml(&writer);
    return readShapeLines(writer.writeEndTag());
}

void dragHandlesTo(CTAutoShape &shape, const QList<QPoint> &points)
{
    for (int k = 0; k < points.size(); ++k) {
        const QPoint from = shape.controlPoints().at(k);
        shape.moveControlPoint(k, points[k].x() - from.x(), points[k].y() - from.y(), nullptr);
    }
}

std::unique_ptr<CTAutoShape> savedAndReloaded(const CTAutoShape &shape, QStringList *lines)
{
    CTXmlWriter writer;
    *lines = shape.writeXml(&writer);
    return readShapeLines(*lines);
}

QList<QPoint> mirrored(const QList<QPoint> &points, Mirror mirror, QSize extent)
{
    QList<QPoint> result;
    for (const QPoint &p : points) {
        switch (mirror) {
        case Mirror::LeftRight:
            result.append(QPoint(extent.width() - p.x(), p.y()));
            break;
        case Mirror::TopBottom:
            result.append(QPoint(p.x(), extent.height() - p.y()));
            break;
        case Mirror::Diagonal:
            result.append(p.transposed());
            break;
        case Mirror::None:
            result.append(p);
            break;
        }
    }
    return result;
}

QList<QPoint> sortedPoints(QList<QPoint> points)
{
    std::sort(points.begin(), points.end(),
              [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    return points;
}

namespace {

qint64 cross(QPoint o, QPoint a, QPoint b)
{
    return qint64(a.x() - o.x()) * (b.y() - o.y()) - qint64(a.y() - o.y()) * (b.x() - o.x());
}

bool onSegment(QPoint p, QPoint a, QPoint b)
{
    return std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x())
            && std::min(a.y(), b.y()) <= p.y() && p.y() <= std::max(a.y(), b.y());
}

int sign(qint64 v) { return (v > 0) - (v < 0); }

bool segmentsMeet(QPoint a, QPoint b, QPoint c, QPoint d)
{
    const int d1 = sign(cross(c, d, a));
    const int d2 = sign(cross(c, d, b));
    const int d3 = sign(cross(a, b, c));
    const int d4 = sign(cross(a, b, d));
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && onSegment(a, c, d)) || (d2 == 0 && onSegment(b, c, d))
            || (d3 == 0 && onSegment(c, a, b)) || (d4 == 0 && onSegment(d, a, b));
}

} // namespace

QString crossingSides(const QList<QPoint> &points)
{
    const int n = int(points.size());
    for (int i = 0; i < n; ++i) {
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue; // neighbours across the closing side
            if (segmentsMeet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]))
                return QStringLiteral("sides from node %1 and from node %2").arg(i).arg(j);
        }
    }
    return QString();
}

qint64 doubleSignedArea(const QList<QPoint> &points)
{
    qint64 sum = 0;
    const int n = int(points.size());
    for (int i = 0; i < n; ++i)
        sum += qint64(points[i].x()) * points[(i + 1) % n].y()
                - qint64(points[(i + 1) % n].x()) * points[i].y();
    return sum;
}

namespace {

QString pointText(QPoint p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); }

QString listText(const QList<QPoint> &points)
{
    QStringList texts;
    for (const QPoint &p : points)
        texts.append(pointText(p));
    return texts.join(QStringLiteral(", "));
}

// The box in which a layout places its nodes: from frame node 0 to frame node 0 + (W, H), a unit
// beyond frame node 2, where a width or height of -1 to 1 counts as 2.
QRect frameBox(const CTAutoShape &shape)
{
    const QPoint topLeft = shape.frame().at(0)->position();
    const QPoint size = shape.frame().at(2)->position() - topLeft + QPoint(1, 1);
    const auto extent = [](int v) { return v >= -1 && v <= 1 ? 2 : v; };
    return QRect(topLeft, topLeft + QPoint(extent(size.x()), extent(size.y())));
}

} // namespace

QString storageDifference(CTAutoShape &shape)
{
    QStringList lines;
    const std::unique_ptr<CTAutoShape> read = savedAndReloaded(shape, &lines);
    if (!read)
        return QStringLiteral("not read back: ") + lines.join(QLatin1Char(' '));
    if (read->autoShapeType() != shape.autoShapeType())
        return QStringLiteral("type %1 read as %2")
                .arg(shape.autoShapeType())
                .arg(read->autoShapeType());
    if (nodeCopies(read->frame()) != nodeCopies(shape.frame()))
        return QStringLiteral("frame differs");
    if (read->controlPoints() != shape.controlPoints())
        return QStringLiteral("handles differ");
    const QList<CTNode> before = nodeCopies(shape.nodes());
    const QList<CTNode> after = nodeCopies(read->nodes());
    if (before.size() != after.size())
        return QStringLiteral("%1 nodes read as %2").arg(before.size()).arg(after.size());
    for (int i = 0; i < before.size(); ++i)
        if (!(before[i] == after[i]))
            return QStringLiteral("node %1 differs").arg(i);
    return QString();
}

QString outlineFault(CTAutoShape &shape)
{
    const QList<QPoint> points = outlinePositions(shape);
    const QString crossing = crossingSides(points);
    if (!crossing.isEmpty())
        return QStringLiteral("crossing ") + crossing + QStringLiteral(": ") + listText(points);
    if (doubleSignedArea(points) <= 0)
        return QStringLiteral("not clockwise: ") + listText(points);
    return escapesFrame(shape);
}

QString escapesFrame(CTAutoShape &shape, int freeHandle)
{
    const QRect box = frameBox(shape);
    const QList<QPoint> handles = shape.controlPoints();
    for (int k = 0; k < handles.size(); ++k)
        if (k != freeHandle && !box.contains(handles[k]))
            return QStringLiteral("handle %1 at %2").arg(k).arg(pointText(handles[k]));
    const QList<QPoint> points = outlinePositions(shape);
    for (int i = 0; i < points.size(); ++i)
        if (!box.contains(points[i]))
            return QStringLiteral("node %1 at %2").arg(i).arg(pointText(points[i]));
    return QString();
}

QString mirrorMismatch(int typeA, int typeB, Mirror mirror, QSize extent,
                       const QList<QPoint> &handles)
{
    const QPoint bottomRight(extent.width() - 1, extent.height() - 1);
    const std::unique_ptr<CTAutoShape> a = shapeInFrame(typeA, QPoint(0, 0), bottomRight, handles);
    const std::unique_ptr<CTAutoShape> b
            = shapeInFrame(typeB, QPoint(0, 0), bottomRight, mirrored(handles, mirror, extent));
    if (!a || !b)
        return QStringLiteral("not made");
    const QList<QPoint> expected = sortedPoints(mirrored(outlinePositions(*a), mirror, extent));
    const QList<QPoint> outline = sortedPoints(outlinePositions(*b));
    if (outline != expected)
        return QStringLiteral("outline %1, mirror image %2")
                .arg(listText(outline), listText(expected));
    const QList<QPoint> expectedFlags
            = sortedPoints(mirrored(flaggedPositions(*a), mirror, extent));
    const QList<QPoint> flags = sortedPoints(flaggedPositions(*b));
    if (flags != expectedFlags)
        return QStringLiteral("flagged %1, mirror image %2")
                .arg(listText(flags), listText(expectedFlags));
    return QString();
}
