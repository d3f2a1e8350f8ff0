/*
 * Runs the shared checks on auto-shape kinds with Qt Test, one data row at a time. Each check
 * fetches its columns by name and type, builds a shape through createAutoShape() or from XML lines
 * that readShapeLines() parses, and compares the result with the row or with a second shape. The
 * geometry helpers judge whether an outline crosses itself, which way it runs and whether it stays
 * in its frame. A failed QVERIFY returns from the check at once, so the null test comes before the
 * shape is used.
 */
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
#include <QTest>

#include <algorithm>
#include <climits>

namespace {

QList<QPoint> mirrored(const QList<QPoint> &points, Mirror mirror, QSize extent)
{
    QList<QPoint> result;
    for (const QPoint &p : points) {
        switch (mirror) {
        case Mirror::LeftRight:
            // A layout can place nodes from 0 to W inclusive, so x becomes W - x: with W 300, 0
            // goes to 300 and 75 to 225.
            result.append(QPoint(extent.width() - p.x(), p.y()));
            break;
        case Mirror::TopBottom:
            result.append(QPoint(p.x(), extent.height() - p.y()));
            break;
        case Mirror::Diagonal:
            // Swapping x and y ignores the extent, so the image falls in the same frame only when
            // width and height are equal.
            result.append(p.transposed());
            break;
        }
    }
    return result;
}

// Sorted, so that outlines compare whatever node they start from and whichever way they run.
QList<QPoint> sortedPoints(QList<QPoint> points)
{
    // x decides first and y breaks ties, so lists with the same points, repeats included, end up
    // in the same order.
    std::sort(points.begin(), points.end(),
              [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    return points;
}

// Positive when b lies clockwise from a as seen from o on the screen, 0 when the three are in
// line: (0, 0), (1, 0), (0, 1) gives 1. The products are 64-bit, but the differences are taken in
// int and have to fit there.
qint64 cross(QPoint o, QPoint a, QPoint b)
{
    return qint64(a.x() - o.x()) * (b.y() - o.y()) - qint64(a.y() - o.y()) * (b.x() - o.x());
}

// Tests only the bounding box of the segment, which is enough because segmentsMeet() relies on it
// only where cross() gave 0 for the same points.
bool onSegment(QPoint p, QPoint a, QPoint b)
{
    return std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x())
            && std::min(a.y(), b.y()) <= p.y() && p.y() <= std::max(a.y(), b.y());
}

// Keeps only the sign, so that two results can be multiplied without overflow.
int sign(qint64 v) { return (v > 0) - (v < 0); }

// Segments cross properly when the ends of each lie strictly on opposite sides of the other. The
// second return catches touching and overlap in line: (0, 0)-(4, 0) and (2, 0)-(2, 3) give d3 = 0,
// and (2, 0) is within the first segment, so they meet.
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

// The first pair of sides that cross or touch without being neighbours; empty when the closed
// polygon through the points is simple.
QString crossingSides(const QList<QPoint> &points)
{
    const int n = int(points.size());
    for (int i = 0; i < n; ++i) {
        // Side i + 1 shares a node with side i and is skipped. Two equal nodes in a row are still
        // reported from four nodes up, since the sides before and after them touch.
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue; // neighbours across the closing side
            if (segmentsMeet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]))
                return QStringLiteral("sides from node %1 and from node %2").arg(i).arg(j);
        }
    }
    return QString();
}

// Twice the signed area; positive when the outline runs clockwise on the screen.
qint64 doubleSignedArea(const QList<QPoint> &points)
{
    // Shoelace sum over the closed outline: (0, 0), (4, 0), (4, 3), (0, 3) adds 0 + 12 + 12 + 0 =
    // 24, twice the area of 12.
    qint64 sum = 0;
    const int n = int(points.size());
    for (int i = 0; i < n; ++i)
        sum += qint64(points[i].x()) * points[(i + 1) % n].y()
                - qint64(points[(i + 1) % n].x()) * points[i].y();
    return sum;
}

// The box in which a layout places its nodes: from frame node 0 to frame node 0 + (W, H), a unit
// beyond frame node 2, where a width or height of -1 to 1 counts as 2.
QRect frameBox(const CTAutoShape &shape)
{
    const QPoint topLeft = shape.frame().at(0)->position();
    // (100, 200) to (399, 349) makes 300 by 150, and since QRect counts both corners as inside,
    // the box holds x 100 to 400 and y 200 to 350. With both nodes on (100, 200) the size of 1
    // counts as 2, and x runs to 102.
    const QPoint size = shape.frame().at(2)->position() - topLeft + QPoint(1, 1);
    const auto extent = [](int v) { return v >= -1 && v <= 1 ? 2 : v; };
    return QRect(topLeft, topLeft + QPoint(extent(size.x()), extent(size.y())));
}

QString pointText(QPoint p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()); }

} // namespace

QList<QPoint> nodePositions(const QList<CTNode *> &nodes)
{
    QList<QPoint> points;
    for (const CTNode *node : nodes)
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
    // splitTags() gets a copy, so the caller's lines stay as written and checkStorage() can print
    // them when reading fails.
    QStringList items = lines;
    reader.parser()->splitTags(items);
    if (!reader.parser()->parse(items))
        return nullptr;
    reader.tree()->first();
    return readAutoShape(&reader);
}

QList<QPoint> outlinePositions(CTAutoShape &shape) { return nodePositions(shape.nodes()); }

QList<QPoint> flaggedPositions(CTAutoShape &shape)
{
    QList<QPoint> points;
    for (const CTNode *node : shape.nodes())
        if (node->state())
            points.append(node->position());
    return points;
}

std::unique_ptr<CTAutoShape> shapeInFrame(int typeId, QPoint topLeft, QPoint bottomRight,
                                          const QList<QPoint> &handles)
{
    // The element carries the type id in class, then four frame nodes clockwise from topLeft, then
    // the handles. Only the order of the nodes tells a handle from a frame node.
    CTXmlWriter writer;
    writer.writeStartTag(
            writer.addElement(namedElement(QStringLiteral("AutoShape"), {{"class", typeId}})));
    const QList<QPoint> frame = {topLeft, QPoint(bottomRight.x(), topLeft.y()), bottomRight,
                                 QPoint(topLeft.x(), bottomRight.y())};
    for (const QPoint &p : frame + handles)
        CTNode(p).writeXml(&writer);
    writer.writeEndTag();
    return readShapeLines(writer.lines());
}

std::unique_ptr<CTAutoShape> exampleShape(int typeId, const QList<QPoint> &handles)
{
    return shapeInFrame(typeId, QPoint(100, 200), QPoint(399, 349), handles);
}

void dragHandlesTo(CTAutoShape &shape, const QList<QPoint> &points)
{
    for (int k = 0; k < points.size(); ++k) {
        // moveControlPoint() takes an offset, and the start is read anew each time because an
        // earlier drag may have shifted this handle: (100, 200) to (130, 190) is 30, -10. There
        // must be no more points than handles.
        const QPoint from = shape.controlPoints().at(k);
        shape.moveControlPoint(k, points[k].x() - from.x(), points[k].y() - from.y(), nullptr);
    }
}

void addKindColumns()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("param1");
    QTest::addColumn<int>("param2");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("handles");
}

void checkKind()
{
    QFETCH(int, typeId);
    QFETCH(int, kind);
    QFETCH(int, param1);
    QFETCH(int, param2);
    QFETCH(int, nodes);
    QFETCH(int, handles);
    QCOMPARE(int(autoShapeKind(typeId)), kind);
    const auto shape = createAutoShape(typeId, QRect(0, 0, 200, 100), true, nullptr);
    QVERIFY(shape);
    QCOMPARE(shape->autoShapeType(), typeId);
    QCOMPARE(shape->parameter1(), param1);
    QCOMPARE(shape->parameter2(), param2);
    QCOMPARE(shape->nodes().size(), nodes);
    QCOMPARE(shape->controlPoints().size(), handles);
    QVERIFY(shape->outline());
}

void addFirstHandleColumns()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QRect>("drawn");
    QTest::addColumn<QPoint>("frameCorner");
    QTest::addColumn<QList<QPoint>>("handles");
}

void checkFirstHandles()
{
    QFETCH(int, typeId);
    QFETCH(QRect, drawn);
    QFETCH(QPoint, frameCorner);
    QFETCH(QList<QPoint>, handles);
    const auto shape = createAutoShape(typeId, drawn, true, nullptr);
    QVERIFY(shape);
    QCOMPARE(shape->frame().at(2)->position(), frameCorner);
    QCOMPARE(QList<QPoint>(shape->controlPoints()), handles);
    const QList<QPoint> outline = outlinePositions(*shape);
    // Crossing is ruled out first, as the sign of the area settles the direction only for a simple
    // outline. An empty outline passes here and fails below with area 0.
    const QString crossing = crossingSides(outline);
    QVERIFY2(crossing.isEmpty(), qPrintable(crossing));
    QVERIFY(doubleSignedArea(outline) > 0);
}

void addLayoutColumns()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::addColumn<QList<QPoint>>("nodes");
}

void checkLayout()
{
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    QFETCH(QList<QPoint>, nodes);
    const auto shape = exampleShape(typeId, handles);
    QVERIFY(shape);
    // Node order counts here, the starting node included, unlike in checkMirrorImage().
    QCOMPARE(outlinePositions(*shape), nodes);
}

void addMirrorColumns()
{
    QTest::addColumn<int>("typeA");
    QTest::addColumn<int>("typeB");
    QTest::addColumn<Mirror>("mirror");
    QTest::addColumn<QSize>("extent");
    QTest::addColumn<QList<QPoint>>("handles");
}

void checkMirrorImage()
{
    QFETCH(int, typeA);
    QFETCH(int, typeB);
    QFETCH(Mirror, mirror);
    QFETCH(QSize, extent);
    QFETCH(QList<QPoint>, handles);
    // Frame node 2 lies one unit inside W and H: an extent of 300 by 150 puts it at (299, 149).
    const QPoint bottomRight(extent.width() - 1, extent.height() - 1);
    const auto a = shapeInFrame(typeA, QPoint(0, 0), bottomRight, handles);
    const QList<QPoint> handlesB = typeA == typeB ? handles : mirrored(handles, mirror, extent);
    const auto b = shapeInFrame(typeB, QPoint(0, 0), bottomRight, handlesB);
    QVERIFY(a && b);
    QCOMPARE(sortedPoints(outlinePositions(*b)),
             sortedPoints(mirrored(outlinePositions(*a), mirror, extent)));
    QCOMPARE(sortedPoints(flaggedPositions(*b)),
             sortedPoints(mirrored(flaggedPositions(*a), mirror, extent)));
}

void addHandleRangeColumns()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::addColumn<QList<QPoint>>("kept");
}

void checkHandleRanges()
{
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    QFETCH(QList<QPoint>, kept);
    const auto shape = exampleShape(typeId, handles);
    QVERIFY(shape);
    QCOMPARE(QList<QPoint>(shape->controlPoints()), kept);
}

void addHandlesFromFileRows(const QList<int> &typeIds)
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QPoint>("bottomRight");
    QTest::addColumn<QPoint>("handle");
    for (int id : typeIds) {
        const QByteArray name = QByteArray::number(id);
        QTest::newRow(name + ", far outside") << id << QPoint(399, 349) << QPoint(-90000, 70000);
        QTest::newRow(name + ", at the ends of the int range")
                << id << QPoint(399, 349) << QPoint(INT_MIN, INT_MAX);
        // Frame node 2 falls on the (100, 200) that checkHandlesFromFile() uses for frame node 0,
        // so W and H are 1.
        QTest::newRow(name + ", zero-size frame") << id << QPoint(100, 200) << QPoint(INT_MAX, 0);
    }
}

void checkHandlesFromFile(int freeHandle, int margin)
{
    QFETCH(int, typeId);
    QFETCH(QPoint, bottomRight);
    QFETCH(QPoint, handle);
    // Four handles are written whatever the type, and the loop below goes by those the shape has.
    // freeHandle has to be negative for none, or 0 to 3.
    QList<QPoint> handles(4, handle);
    if (freeHandle >= 0)
        handles[freeHandle] = QPoint(100, 200);
    const auto shape = shapeInFrame(typeId, QPoint(100, 200), bottomRight, handles);
    QVERIFY(shape);
    const QRect box = frameBox(*shape).adjusted(-margin, -margin, margin, margin);
    const QList<QPoint> kept = shape->controlPoints();
    for (int k = 0; k < kept.size(); ++k)
        QVERIFY2(k == freeHandle || box.contains(kept[k]),
                 qPrintable(QStringLiteral("handle %1 at %2").arg(k).arg(pointText(kept[k]))));
    const QList<QPoint> outline = outlinePositions(*shape);
    for (int i = 0; i < outline.size(); ++i)
        QVERIFY2(box.contains(outline[i]),
                 qPrintable(QStringLiteral("node %1 at %2").arg(i).arg(pointText(outline[i]))));
}

void addStorageRows(const QList<int> &typeIds)
{
    QTest::addColumn<int>("typeId");
    for (int id : typeIds)
        QTest::newRow(QByteArray::number(id)) << id;
}

void checkStorage()
{
    QFETCH(int, typeId);
    // The drags below use the offsets (17, 9), (11, 14), (5, 19) and so on; neither part is ever 0
    // for a whole k.
    const auto shape = createAutoShape(typeId, QRect(40, 30, 301, 151), true, nullptr);
    QVERIFY(shape);
    // Every handle moved: each must come back from the file, not from the kind's constructor.
    for (int k = 0; k < shape->handles().size(); ++k)
        shape->moveControlPoint(k, 17 - 6 * k, 9 + 5 * k, nullptr);
    shape->moveBy(-60, 25);
    shape->setSize(250, 190);
    CTXmlWriter writer;
    shape->writeXml(&writer);
    const QStringList lines = writer.lines();
    const auto read = readShapeLines(lines);
    QVERIFY2(read, qPrintable(lines.join(QLatin1Char(' '))));
    QCOMPARE(read->autoShapeType(), typeId);
    // Nodes are compared as values, since the two shapes have separate nodes and lists of pointers
    // would compare addresses.
    QCOMPARE(nodeCopies(read->frame()), nodeCopies(shape->frame()));
    QCOMPARE(read->controlPoints(), shape->controlPoints());
    QCOMPARE(nodeCopies(read->nodes()), nodeCopies(shape->nodes()));
}
