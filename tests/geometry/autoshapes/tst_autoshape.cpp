#include "autoshapetesting.h"

#include "document/xml/xmlwriter.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/autoshapes/polygon.h"
#include "geometry/geometryhelpers.h"
#include "geometry/node.h"
#include "geometry/prlgramm.h"
#include "geometry/shapeoutline.h"

#include <QTest>

#include <climits>

namespace {

QList<QPoint> outline(CTAutoShape &shape) { return outlinePositions(shape); }

// A laid-out shape whose frame runs from (0, 0) to the given corner.
std::unique_ptr<CTAutoShape> shapeTo(int typeId, QPoint corner)
{
    return createAutoShape(typeId, QRect(QPoint(0, 0), corner - QPoint(1, 1)), true, nullptr);
}

// The largest distance from a point of one polygon to the nearest point of the other, both ways.
int farthestApart(const QPolygon &a, const QPolygon &b)
{
    const auto oneWay = [](const QPolygon &from, const QPolygon &to) {
        int farthest = 0;
        for (const QPoint p : from) {
            int nearest = INT_MAX;
            for (const QPoint q : to)
                nearest = std::min(nearest, (p - q).manhattanLength());
            farthest = std::max(farthest, nearest);
        }
        return farthest;
    };
    return std::max(oneWay(a, b), oneWay(b, a));
}

// The kinds of the framework's own file; the other kinds are covered beside their layouts.
QList<int> frameworkKindIds()
{
    QList<int> ids;
    for (int id : autoShapeCatalogue()) {
        const AutoShapeKind kind = autoShapeKind(id);
        if (kind == AutoShapeKind::Ellipse || kind == AutoShapeKind::Flower
            || kind == AutoShapeKind::Poligon || kind == AutoShapeKind::Star)
            ids.append(id);
    }
    return ids;
}

} // namespace

class tst_AutoShape : public QObject
{
    Q_OBJECT
private slots:
    void frameFromRect_data();
    void frameFromRect();
    void catalogue_data();
    void catalogue();
    void layout_data();
    void layout();
    void controlPointsOfLayout();
    void handlesStayInRange_data();
    void handlesStayInRange();
    void upsideDownFrameKeepsHandles_data();
    void upsideDownFrameKeepsHandles();
    void rotationIsPutBack();
    void scalingLaysOutAgain();
    void flipGivesMirrorImage_data();
    void flipGivesMirrorImage();
    void moveKeepsLayout();
    void convertedShapeStopsFollowingKind();
    void cloneIsIndependent();
    void storage_data();
    void storage();
    void transformedShapeReadsBack_data();
    void transformedShapeReadsBack();
    void handlesReadFromFile_data() { addHandlesFromFileRows(frameworkKindIds()); }
    void handlesReadFromFile();
    void everyKindRoundTrips_data() { addStorageRows(frameworkKindIds()); }
    void everyKindRoundTrips() { checkStorage(); }
};

void tst_AutoShape::frameFromRect_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QList<QPoint>>("frame");
    QTest::newRow("even size") << QRect(QPoint(10, 20), QPoint(109, 69))
                               << QList<QPoint> {{10, 20}, {110, 20}, {110, 70}, {10, 70}};
    QTest::newRow("odd size") << QRect(QPoint(10, 20), QPoint(108, 68))
                              << QList<QPoint> {{10, 20}, {108, 20}, {108, 68}, {10, 68}};
    // Widths of -1 to 1 count as 2, so the frame never collapses.
    QTest::newRow("width 1") << QRect(QPoint(10, 20), QPoint(10, 69))
                             << QList<QPoint> {{10, 20}, {12, 20}, {12, 70}, {10, 70}};
    QTest::newRow("width 0") << QRect(QPoint(10, 20), QPoint(9, 69))
                             << QList<QPoint> {{10, 20}, {12, 20}, {12, 70}, {10, 70}};
    // Given right to left, the frame is mirrored.
    QTest::newRow("reversed") << QRect(QPoint(109, 20), QPoint(10, 69))
                              << QList<QPoint> {{109, 20}, {11, 20}, {11, 70}, {109, 70}};
}

void tst_AutoShape::frameFromRect()
{
    QFETCH(QRect, rect);
    QFETCH(QList<QPoint>, frame);
    const std::unique_ptr<CTAutoShape> shape = createAutoShape(1400, rect, false, nullptr);
    QCOMPARE(nodePositions(shape->frame()), frame);
}

void tst_AutoShape::catalogue_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("storedType");
    QTest::addColumn<int>("param1");
    QTest::newRow("ellipse") << 1400 << int(AutoShapeKind::Ellipse) << 1400 << 0;
    QTest::newRow("not catalogued") << 1600 << int(AutoShapeKind::Ellipse) << 1400 << 0;
    QTest::newRow("negative") << -5 << int(AutoShapeKind::Ellipse) << 1400 << 0;
    QTest::newRow("pentagon") << 2005 << int(AutoShapeKind::Poligon) << 2005 << 5;
    QTest::newRow("16 corners") << 2016 << int(AutoShapeKind::Poligon) << 2016 << 16;
    QTest::newRow("48 points") << 2348 << int(AutoShapeKind::Star) << 2348 << 48;
    QTest::newRow("3 petals") << 1503 << int(AutoShapeKind::Flower) << 1503 << 3;
    // A polygon of 9 corners is not offered.
    QTest::newRow("2009") << 2009 << int(AutoShapeKind::Ellipse) << 1400 << 0;
}

void tst_AutoShape::catalogue()
{
    QFETCH(int, typeId);
    QFETCH(int, kind);
    QFETCH(int, storedType);
    QFETCH(int, param1);
    QCOMPARE(int(autoShapeKind(typeId)), kind);
    const std::unique_ptr<CTAutoShape> shape = shapeTo(typeId, QPoint(100, 100));
    QVERIFY(shape);
    QCOMPARE(shape->autoShapeType(), storedType);
    QCOMPARE(shape->parameter1(), param1);
    QVERIFY(shape->outline());

    const QList<int> ids = autoShapeCatalogue();
    QCOMPARE(ids.size(), 71);
    QCOMPARE(ids.contains(typeId), typeId == storedType);
}

void tst_AutoShape::layout_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QList<QPoint>>("nodes");
    QTest::newRow("ellipse") << 1400 << QPoint(100, 50)
                             << QList<QPoint> {{14, 7},  {50, 0},  {85, 7},  {100, 25},
                                               {85, 42}, {50, 50}, {14, 42}, {0, 25}};
    QTest::newRow("diamond") << 2004 << QPoint(100, 100)
                             << QList<QPoint> {{0, 50}, {50, 0}, {100, 50}, {50, 100}};
    QTest::newRow("pentagon") << 2005 << QPoint(100, 100)
                              << QList<QPoint> {{2, 35}, {50, 0}, {98, 35}, {79, 90}, {21, 90}};
    // The triangle keeps four nodes, the first two on its top corner.
    QTest::newRow("triangle") << 2003 << QPoint(100, 100)
                              << QList<QPoint> {{50, 0}, {50, 0}, {93, 75}, {7, 75}};
    QTest::newRow("star") << 2305 << QPoint(100, 100)
                          << QList<QPoint> {{2, 35},  {36, 30}, {50, 0},  {64, 30}, {98, 35},
                                            {73, 57}, {79, 90}, {50, 74}, {21, 90}, {27, 57}};
    QTest::newRow("flower") << 1504 << QPoint(100, 100)
                            << QList<QPoint> {{0, 50}, {50, 0}, {100, 50}, {50, 100}};
}

void tst_AutoShape::layout()
{
    QFETCH(int, typeId);
    QFETCH(QPoint, corner);
    QFETCH(QList<QPoint>, nodes);
    const std::unique_ptr<CTAutoShape> shape = shapeTo(typeId, corner);
    QCOMPARE(shape->frame().at(2)->position(), corner);
    QCOMPARE(outline(*shape), nodes);
}

void tst_AutoShape::controlPointsOfLayout()
{
    const std::unique_ptr<CTAutoShape> ellipse = shapeTo(1400, QPoint(100, 50));
    QCOMPARE(ellipse->nodes().at(1)->beta(), QPoint(36, 0));
    QCOMPARE(ellipse->nodes().at(1)->alpha(), QPoint(63, 0));

    const std::unique_ptr<CTAutoShape> flower = shapeTo(1504, QPoint(100, 100));
    QCOMPARE(flower->nodes().at(0)->alpha(), QPoint(33, 33));
    QCOMPARE(flower->nodes().at(0)->beta(), QPoint(33, 67));

    // Straight sides get their control points a third of the way along.
    const std::unique_ptr<CTAutoShape> diamond = shapeTo(2004, QPoint(100, 100));
    QCOMPARE(diamond->nodes().at(0)->alpha(), QPoint(16, 34));
    QCOMPARE(diamond->nodes().at(0)->beta(), QPoint(16, 66));
}

void tst_AutoShape::handlesStayInRange_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("dragTo");
    QTest::addColumn<QPoint>("handleAt");
    QTest::addColumn<int>("node");
    QTest::addColumn<QPoint>("nodeAt");
    // Beyond the right side: f = 1, each inner point turned a whole corner step on.
    QTest::newRow("star turn, far right")
            << 2304 << 0 << QPoint(500, 40) << QPoint(101, 0) << 1 << QPoint(75, 50);
    // Left of the frame: f = 0, each inner point on the ray of its outer point.
    QTest::newRow("star turn, far left")
            << 2304 << 0 << QPoint(-30, 80) << QPoint(0, 0) << 1 << QPoint(25, 50);
    // Below the bottom: g = 1, the inner points reach the outer circle.
    QTest::newRow("star depth, below")
            << 2304 << 1 << QPoint(30, 900) << QPoint(0, 101) << 1 << QPoint(15, 15);
    // Below the bottom: f = 2, a full petal.
    QTest::newRow("flower, below")
            << 1504 << 0 << QPoint(5, 300) << QPoint(50, 101) << 0 << QPoint(0, 50);
}

void tst_AutoShape::handlesStayInRange()
{
    QFETCH(int, typeId);
    QFETCH(int, handle);
    QFETCH(QPoint, dragTo);
    QFETCH(QPoint, handleAt);
    QFETCH(int, node);
    QFETCH(QPoint, nodeAt);
    const std::unique_ptr<CTAutoShape> shape = shapeTo(typeId, QPoint(100, 100));
    const QPoint before = shape->controlPoints().at(handle);
    shape->moveControlPoint(handle, dragTo.x() - before.x(), dragTo.y() - before.y(), nullptr);
    QCOMPARE(shape->controlPoints().at(handle), handleAt);
    QCOMPARE(shape->nodes().at(node)->position(), nodeAt);
}

void tst_AutoShape::upsideDownFrameKeepsHandles_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("handleAt");
    // The frame runs from y = 100 up to y = 2 (H = -97): a handle between the two stays put.
    QTest::newRow("star depth") << 2304 << 1 << QPoint(0, 52);
    QTest::newRow("flower") << 1504 << 0 << QPoint(50, 76);
}

// A frame mirrored top to bottom has its lower end above its upper one; the handles are
// clamped between the two ends all the same.
void tst_AutoShape::upsideDownFrameKeepsHandles()
{
    QFETCH(int, typeId);
    QFETCH(int, handle);
    QFETCH(QPoint, handleAt);
    const std::unique_ptr<CTAutoShape> shape
            = createAutoShape(typeId, QRect(QPoint(0, 100), QPoint(100, 0)), true, nullptr);
    QCOMPARE(shape->frame().at(3)->position(), QPoint(0, 2));
    QCOMPARE(shape->controlPoints().at(handle), handleAt);
    shape->moveControlPoint(handle, 0, 200, nullptr);
    QCOMPARE(shape->controlPoints().at(handle).y(), 100);
    shape->moveControlPoint(handle, 0, -300, nullptr);
    QCOMPARE(shape->controlPoints().at(handle).y(), 3);
}

void tst_AutoShape::rotationIsPutBack()
{
    const std::unique_ptr<CTAutoShape> shape = shapeTo(2004, QPoint(100, 100));
    shape->rotate(QPoint(50, 50), kHalfPi);
    QVERIFY(qAbs(shape->angle() - kHalfPi) < 1e-9);
    // The diamond turned by a quarter maps onto itself, one node on.
    const QList<QPoint> turned = outline(*shape);
    const QList<QPoint> expected {{50, 0}, {100, 50}, {50, 100}, {0, 50}};
    QCOMPARE(turned.size(), 4);
    for (int i = 0; i < 4; ++i)
        QVERIFY2((turned.at(i) - expected.at(i)).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(turned.at(i).x()).arg(turned.at(i).y())));
}

void tst_AutoShape::scalingLaysOutAgain()
{
    const std::unique_ptr<CTAutoShape> shape = shapeTo(1400, QPoint(100, 50));
    shape->setSize(201, 101);
    const QList<QPoint> frame = nodePositions(shape->frame());
    QCOMPARE(frame.at(0), QPoint(0, 0));
    QCOMPARE(frame.at(2), QPoint(200, 100));
    // The extreme points sit on the middles of the frame's sides again.
    QCOMPARE(shape->nodes().at(1)->position(), QPoint(100, 0));
    QCOMPARE(shape->nodes().at(3)->position(), QPoint(200, 50));
    QCOMPARE(shape->nodes().size(), 8);
}

void tst_AutoShape::flipGivesMirrorImage_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<bool>("horizontal");
    for (int id : autoShapeCatalogue()) {
        const QByteArray name = QByteArray::number(id);
        QTest::newRow(name + ", left to right") << id << true;
        QTest::newRow(name + ", top to bottom") << id << false;
    }
}

// A flip scales by -1 about the shape's box and moves it back into the box, as the selection
// tool does; laid out again, the shape is its mirror image, not one crossed over.
void tst_AutoShape::flipGivesMirrorImage()
{
    QFETCH(int, typeId);
    QFETCH(bool, horizontal);
    const std::unique_ptr<CTAutoShape> shape = shapeTo(typeId, QPoint(300, 200));
    const QRect box = shape->boundingRect();
    QPolygon expected = shape->polygon();
    for (QPoint &p : expected) {
        if (horizontal)
            p.setX(box.left() + box.right() - p.x());
        else
            p.setY(box.top() + box.bottom() - p.y());
    }
    shape->resize(CTPrlgramm(box, 0.0, 0.0), horizontal ? -1.0 : 1.0, horizontal ? 1.0 : -1.0);
    shape->moveBy(horizontal ? box.width() - 1 : 0, horizontal ? 0 : box.height() - 1);
    const int apart = farthestApart(shape->polygon(), expected);
    QVERIFY2(apart <= 4, qPrintable(QString::number(apart)));
}

void tst_AutoShape::moveKeepsLayout()
{
    const std::unique_ptr<CTAutoShape> shape = shapeTo(2305, QPoint(100, 100));
    QList<QPoint> expected = outline(*shape);
    for (QPoint &p : expected)
        p += QPoint(7, -3);
    const QPolygon handles = shape->controlPoints();
    shape->moveBy(7, -3);
    QCOMPARE(outline(*shape), expected);
    QCOMPARE(shape->controlPoints(), handles.translated(7, -3));
    QCOMPARE(shape->frame().at(0)->position(), QPoint(7, -3));
}

void tst_AutoShape::convertedShapeStopsFollowingKind()
{
    const std::unique_ptr<CTAutoShape> shape = shapeTo(2305, QPoint(100, 100));
    const QList<QPoint> nodes = outline(*shape);
    const QPolygon handles = shape->controlPoints();
    shape->convertToCurve(true);
    QVERIFY(!shape->isParametric());
    QVERIFY(shape->controlPoints().isEmpty());
    shape->moveControlPoint(0, 30, 0, nullptr);
    shape->moveControlPointTo(1, 0, 90);
    QCOMPARE(outline(*shape), nodes);
    shape->setSize(51, 51);
    QCOMPARE(shape->nodes().size(), 10);

    // Made parametric again, it follows its frame and handles, which moved along.
    shape->convertToCurve(false);
    shape->relayout(true);
    QCOMPARE(shape->controlPoints().size(), handles.size());
    QCOMPARE(shape->frame().at(2)->position(), QPoint(50, 50));
    QCOMPARE(shape->nodes().at(2)->position(), QPoint(25, 0));
}

void tst_AutoShape::cloneIsIndependent()
{
    const std::unique_ptr<CTAutoShape> shape = shapeTo(1506, QPoint(80, 60));
    const CTShapeOutline *outlineBefore = shape->outline();
    const std::unique_ptr<CTGShape> copy = shape->clone(true);
    auto *autoCopy = dynamic_cast<CTAutoShape *>(copy.get());
    QVERIFY(autoCopy);
    QVERIFY(autoCopy->outline());
    QVERIFY(autoCopy->outline() != outlineBefore);
    QCOMPARE(shape->outline(), outlineBefore);
    QCOMPARE(autoCopy->autoShapeType(), 1506);
    QCOMPARE(outline(*autoCopy), outline(*shape));
    QCOMPARE(autoCopy->controlPoints(), shape->controlPoints());
    QVERIFY(autoCopy->nodes().at(0) != shape->nodes().at(0));
    autoCopy->moveBy(5, 5);
    QCOMPARE(shape->frame().at(0)->position(), QPoint(0, 0));
    QVERIFY(!shape->clone(false)->outline());
}

void tst_AutoShape::storage_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<bool>("converted");
    QTest::newRow("converted pentagon") << 2005 << true;
    QTest::newRow("star with moved handle") << 2305 << false;
    QTest::newRow("ellipse") << 1400 << false;
}

void tst_AutoShape::storage()
{
    QFETCH(int, typeId);
    QFETCH(bool, converted);
    const std::unique_ptr<CTAutoShape> shape = shapeTo(typeId, QPoint(100, 100));
    shape->moveControlPoint(0, 30, 0, nullptr);
    shape->rotate(QPoint(50, 50), 0.3);
    shape->convertToCurve(converted);
    CTXmlWriter writer;
    shape->writeXml(&writer);
    const QStringList lines = writer.lines();
    const std::unique_ptr<CTAutoShape> read = readShapeLines(lines);
    QVERIFY(read);
    QCOMPARE(lines.first(),
             QStringLiteral("<AutoShape class=\"%1\">").arg(converted ? -typeId : typeId));
    // Frame nodes first, then the handles or the outline nodes.
    const int children = 4 + (converted ? shape->nodes().size() : shape->handles().size());
    QCOMPARE(lines.size(), children + 2);
    QCOMPARE(read->isParametric(), !converted);
    QCOMPARE(read->autoShapeType(), typeId);
    QCOMPARE(nodeCopies(read->frame()), nodeCopies(shape->frame()));
    QCOMPARE(read->controlPoints(), shape->controlPoints());
    QCOMPARE(nodeCopies(read->nodes()), nodeCopies(shape->nodes()));
    QVERIFY(read->outline());
}

void tst_AutoShape::transformedShapeReadsBack_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<bool>("skewed");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("pie turned and moved") << 1900 << false << QPoint(97, 41);
    QTest::newRow("pie turned, skewed and flipped") << 1900 << true << QPoint();
    QTest::newRow("ellipse turned, skewed and flipped") << 1400 << true << QPoint();
    QTest::newRow("star turned and moved") << 2305 << false << QPoint(-13, 58);
}

// The file keeps the frame and the handles, and the shape is laid out from them when read: the
// outline shown after turning, skewing and moving is the one that comes back, wherever the
// shape was moved to.
void tst_AutoShape::transformedShapeReadsBack()
{
    QFETCH(int, typeId);
    QFETCH(bool, skewed);
    QFETCH(QPoint, moved);
    const std::unique_ptr<CTAutoShape> shape
            = createAutoShape(typeId, QRect(274, 206, 6, 112), true, nullptr);
    shape->rotate(QPoint(277, 262), 30 * kPi / 180);
    if (skewed) {
        shape->skew(CTPrlgramm(shape->boundingRect(), 0.0, 0.0), 15, 0);
        // A flip as the selection tool does it: scaled by -1 and moved back into the box.
        const QRect box = shape->boundingRect();
        shape->resize(CTPrlgramm(box, 0.0, 0.0), -1.0, 1.0);
        shape->moveBy(box.width() - 1, 0);
    }
    shape->moveBy(moved.x(), moved.y());
    CTXmlWriter writer;
    shape->writeXml(&writer);
    const std::unique_ptr<CTAutoShape> read = readShapeLines(writer.lines());
    QVERIFY(read);
    QCOMPARE(read->polygon(), shape->polygon());
    QCOMPARE(nodeCopies(read->nodes()), nodeCopies(shape->nodes()));
}

// Corners are placed about ((L + R) / 2, (T + B) / 2), half a unit before the frame's middle:
// the top corner of a polygon lies a unit above the frame.
void tst_AutoShape::handlesReadFromFile() { checkHandlesFromFile(-1, 1); }

QTEST_MAIN(tst_AutoShape)
#include "tst_autoshape.moc"
