#include "autoshapefixture.h"

#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/node.h"

#include <QTest>

#include <algorithm>

namespace {

// The frame of the worked examples: W 300, H 150.
constexpr QPoint topLeft(100, 200);
constexpr QPoint bottomRight(399, 349);

std::unique_ptr<CTAutoShape> inFrame(int typeId, const QList<QPoint> &handles)
{
    return shapeInFrame(typeId, topLeft, bottomRight, handles);
}

QList<QPoint> sorted(QList<QPoint> points)
{
    std::sort(points.begin(), points.end(),
              [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
    return points;
}

QList<QPoint> transposed(const QList<QPoint> &points)
{
    QList<QPoint> result;
    for (const QPoint &p : points)
        result.append(p.transposed());
    return result;
}

QList<QPoint> controlPointsOf(const QList<CTNode *> &nodes)
{
    QList<QPoint> points;
    for (const CTNode *node : nodes)
        points << node->alpha() << node->beta();
    return points;
}

} // namespace

class tst_CurvedShapes : public QObject
{
    Q_OBJECT
private slots:
    void initialHandles_data();
    void initialHandles();
    void layout_data();
    void layout();
    void controlPoints_data();
    void controlPoints();
    void handlesStayInRange_data();
    void handlesStayInRange();
    void mirroredClockHandle();
    void uprightClockIsTransposed();
};

void tst_CurvedShapes::initialHandles_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::addColumn<QList<int>>("flagged");
    // The rectangle makes a frame from (100, 200) to (400, 350): W 301, H 151.
    QTest::newRow("clock 1200") << 1200 << QList<QPoint> {{200, 237}, {225, 200}}
                                << QList<int> {0, 1, 5, 6};
    QTest::newRow("clock 1201") << 1201 << QList<QPoint> {{175, 250}, {100, 262}}
                                << QList<int> {0, 4, 5, 9};
    QTest::newRow("moon") << 1750 << QList<QPoint> {{100, 275}, {401, 275}}
                          << QList<int> {0, 2, 4, 6};
    QTest::newRow("molecule") << 1700 << QList<QPoint> {{250, 237}, {175, 200}}
                              << QList<int> {0, 4, 6, 10};
    QTest::newRow("parchment") << 1800 << QList<QPoint> {{200, 275}} << QList<int> {0, 1, 2, 3};
}

void tst_CurvedShapes::initialHandles()
{
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    QFETCH(QList<int>, flagged);
    const std::unique_ptr<CTAutoShape> shape
            = createAutoShape(typeId, QRect(topLeft, bottomRight), false, nullptr);
    QCOMPARE(shape->autoShapeType(), typeId);
    QCOMPARE(positions(shape->handles()), handles);
    QList<int> flags;
    for (int i = 0; i < shape->nodes().size(); ++i)
        if (shape->nodes().at(i)->state())
            flags.append(i);
    QCOMPARE(flags, flagged);
}

void tst_CurvedShapes::layout_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::addColumn<QList<QPoint>>("nodes");
    QTest::newRow("clock") << 1200 << QList<QPoint> {{200, 237}, {225, 200}}
                           << QList<QPoint> {{225, 200}, {275, 200}, {300, 237}, {400, 275},
                                             {300, 313}, {275, 350}, {225, 350}, {200, 313},
                                             {100, 275}, {200, 237}};
    QTest::newRow("moon as ellipse")
            << 1750 << QList<QPoint> {{100, 275}, {400, 275}}
            << QList<QPoint> {{144, 222}, {250, 200}, {355, 222}, {400, 275},
                              {355, 327}, {250, 350}, {144, 327}, {100, 275}};
    QTest::newRow("moon as crescent")
            << 1750 << QList<QPoint> {{300, 275}, {400, 275}}
            << QList<QPoint> {{285, 222}, {250, 200}, {355, 222}, {400, 275},
                              {355, 327}, {250, 350}, {285, 327}, {300, 275}};
    // Handle 0 on the vertical middle line: the left side is straight.
    QTest::newRow("moon as half disc")
            << 1750 << QList<QPoint> {{250, 275}, {400, 275}}
            << QList<QPoint> {{250, 222}, {250, 200}, {355, 222}, {400, 275},
                              {355, 327}, {250, 350}, {250, 327}, {250, 275}};
    QTest::newRow("molecule") << 1700 << QList<QPoint> {{250, 237}, {175, 200}}
                              << QList<QPoint> {{175, 200}, {213, 219}, {250, 237}, {287, 219},
                                                {325, 200}, {400, 275}, {325, 350}, {287, 331},
                                                {250, 313}, {213, 331}, {175, 350}, {100, 275}};
    // A waist without width: everything but the two outer points on the middle line.
    QTest::newRow("molecule, no waist width")
            << 1700 << QList<QPoint> {{250, 237}, {250, 200}}
            << QList<QPoint> {{250, 200}, {250, 219}, {250, 237}, {250, 219},
                              {250, 200}, {400, 275}, {250, 350}, {250, 331},
                              {250, 313}, {250, 331}, {250, 350}, {100, 275}};
    // Handle 0 at the centre: the lobes touch in the middle.
    QTest::newRow("molecule, lobes touching")
            << 1700 << QList<QPoint> {{250, 275}, {175, 200}}
            << QList<QPoint> {{175, 200}, {213, 238}, {250, 275}, {287, 238},
                              {325, 200}, {400, 275}, {325, 350}, {287, 312},
                              {250, 275}, {213, 312}, {175, 350}, {100, 275}};
    QTest::newRow("parchment") << 1800 << QList<QPoint> {{175, 237}}
                               << QList<QPoint> {{100, 200}, {400, 200}, {400, 350}, {100, 350}};
}

void tst_CurvedShapes::layout()
{
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    QFETCH(QList<QPoint>, nodes);
    const std::unique_ptr<CTAutoShape> shape = inFrame(typeId, handles);
    QCOMPARE(positions(shape->nodes()), nodes);
    QCOMPARE(QList<QPoint>(shape->controlPoints()), handles);
}

void tst_CurvedShapes::controlPoints_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::addColumn<int>("node");
    QTest::addColumn<QPoint>("outgoing");
    QTest::addColumn<QPoint>("incoming");
    const QList<QPoint> clock {{200, 237}, {225, 200}};
    // The incoming arm of node 2 is on the straight slanted side: a third of the way.
    QTest::newRow("clock node 2") << 1200 << clock << 2 << QPoint(355, 237) << QPoint(292, 225);
    QTest::newRow("clock node 3") << 1200 << clock << 3 << QPoint(400, 295) << QPoint(400, 255);
    QTest::newRow("molecule node 0") << 1700 << QList<QPoint> {{250, 237}, {175, 200}} << 0
                                     << QPoint(195, 200) << QPoint(134, 200);
    QTest::newRow("parchment node 0")
            << 1800 << QList<QPoint> {{175, 237}} << 0 << QPoint(100, 181) << QPoint(25, 200);
    // With the handle at the centre the sides are straight: both arms a third of the way.
    QTest::newRow("flat parchment node 0")
            << 1800 << QList<QPoint> {{250, 275}} << 0 << QPoint(200, 200) << QPoint(100, 250);
    QTest::newRow("flat parchment node 2")
            << 1800 << QList<QPoint> {{250, 275}} << 2 << QPoint(300, 350) << QPoint(400, 300);
}

void tst_CurvedShapes::controlPoints()
{
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    QFETCH(int, node);
    QFETCH(QPoint, outgoing);
    QFETCH(QPoint, incoming);
    const std::unique_ptr<CTAutoShape> shape = inFrame(typeId, handles);
    QCOMPARE(shape->nodes().at(node)->alpha(), outgoing);
    QCOMPARE(shape->nodes().at(node)->beta(), incoming);
}

void tst_CurvedShapes::handlesStayInRange_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("dragTo");
    QTest::addColumn<QPoint>("handleAt");
    const QList<QPoint> clock {{200, 237}, {225, 200}};
    const QList<QPoint> moon {{100, 275}, {400, 275}};
    const QList<QPoint> molecule {{250, 237}, {175, 200}};
    // The straight ends are as wide as the bulges allow: the handle stops at L + a.
    QTest::newRow("clock end, to the left side")
            << 1200 << clock << 1 << QPoint(100, 200) << QPoint(200, 200);
    QTest::newRow("clock end, down and right")
            << 1200 << clock << 1 << QPoint(390, 330) << QPoint(300, 200);
    QTest::newRow("clock depth, outside")
            << 1200 << clock << 0 << QPoint(-500, 900) << QPoint(100, 350);
    QTest::newRow("upright clock end, to the top") << 1201 << QList<QPoint> {{175, 250}, {100, 262}}
                                                   << 1 << QPoint(160, 100) << QPoint(100, 250);
    QTest::newRow("moon left, far right")
            << 1750 << moon << 0 << QPoint(900, 275) << QPoint(390, 275);
    QTest::newRow("moon right, onto the left one") << 1750 << QList<QPoint> {{300, 275}, {400, 275}}
                                                   << 1 << QPoint(280, 275) << QPoint(310, 275);
    QTest::newRow("moon left, up") << 1750 << moon << 0 << QPoint(140, 210) << QPoint(140, 275);
    QTest::newRow("moon right, down") << 1750 << moon << 1 << QPoint(380, 900) << QPoint(380, 275);
    QTest::newRow("molecule depth, below")
            << 1700 << molecule << 0 << QPoint(20, 900) << QPoint(250, 350);
    QTest::newRow("molecule width, above right")
            << 1700 << molecule << 1 << QPoint(900, -40) << QPoint(400, 200);
    QTest::newRow("parchment, outside")
            << 1800 << QList<QPoint> {{175, 237}} << 0 << QPoint(-900, 900) << QPoint(100, 350);
}

void tst_CurvedShapes::handlesStayInRange()
{
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    QFETCH(int, handle);
    QFETCH(QPoint, dragTo);
    QFETCH(QPoint, handleAt);
    const std::unique_ptr<CTAutoShape> shape = inFrame(typeId, handles);
    const QPoint from = shape->controlPoints().at(handle);
    shape->moveControlPoint(handle, dragTo.x() - from.x(), dragTo.y() - from.y(), nullptr);
    QCOMPARE(shape->controlPoints().at(handle), handleAt);
}

void tst_CurvedShapes::mirroredClockHandle()
{
    // (200, 237) mirrored through the frame: W - 100 and H - 37 from the top-left corner.
    const std::unique_ptr<CTAutoShape> upperLeft = inFrame(1200, {{200, 237}, {225, 200}});
    const std::unique_ptr<CTAutoShape> lowerRight = inFrame(1200, {{300, 313}, {225, 200}});
    QCOMPARE(copies(lowerRight->nodes()), copies(upperLeft->nodes()));
}

// Turned by a quarter, the upright clock is the sideways one: in a square frame, with the
// handles transposed, the outline is the transposed one.
void tst_CurvedShapes::uprightClockIsTransposed()
{
    const std::unique_ptr<CTAutoShape> sideways
            = shapeInFrame(1200, {0, 0}, {199, 199}, {{60, 40}, {80, 0}});
    const std::unique_ptr<CTAutoShape> upright
            = shapeInFrame(1201, {0, 0}, {199, 199}, {{40, 60}, {0, 80}});
    QCOMPARE(sorted(positions(upright->nodes())), sorted(transposed(positions(sideways->nodes()))));
    QCOMPARE(sorted(controlPointsOf(upright->nodes())),
             sorted(transposed(controlPointsOf(sideways->nodes()))));
    QCOMPARE(upright->controlPoints().at(1), QPoint(0, 80));
}

QTEST_MAIN(tst_CurvedShapes)
#include "tst_curvedshapes.moc"
