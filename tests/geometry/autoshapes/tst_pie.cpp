#include "autoshapetesting.h"

#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/autoshapes/pie.h"
#include "geometry/node.h"

#include <QTest>

#include <climits>
#include <cmath>

namespace {

const QList<int> pieIds = {1900, 2200};

// In the frame of the worked examples: the centre and the angle centre.
constexpr QPoint centre(250, 275);
constexpr QPoint angleCentre(249, 274);

const CTAutoShape_Pie &asPie(const std::unique_ptr<CTAutoShape> &shape)
{
    return dynamic_cast<const CTAutoShape_Pie &>(*shape);
}

// Distance between two angles in degrees, across the 0/360 seam.
double angleDistance(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360 - d);
}

} // namespace

class tst_Pie : public QObject
{
    Q_OBJECT
private slots:
    void initialHandles_data();
    void initialHandles();
    void workedExample();
    void handleAngle_data();
    void handleAngle();
    void arcShapes_data();
    void arcShapes();
    void startOnAxisCopiesAxisEnd();
    void angleHandleDraggedFromArc();
    void farHandleIsPulledIn_data();
    void farHandleIsPulledIn();
    void sectorThickness_data();
    void sectorThickness();
    void sectorOutline();
    void handlesReadFromFile_data() { addHandlesFromFileRows(pieIds); }
    void handlesReadFromFile() { checkHandlesFromFile(); }
    void storage_data() { addStorageRows(pieIds); }
    void storage() { checkStorage(); }
};

void tst_Pie::initialHandles_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    // The rectangle makes a frame from (100, 200) to (400, 350): W 301, H 151.
    QTest::newRow("pie") << 1900 << QList<QPoint> {{175, 313}, {325, 313}};
    QTest::newRow("sector") << 2200 << QList<QPoint> {{175, 313}, {325, 313}, {250, 237}};
}

void tst_Pie::initialHandles()
{
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    const std::unique_ptr<CTAutoShape> shape
            = createAutoShape(typeId, QRect(QPoint(100, 200), QPoint(399, 349)), false, nullptr);
    QCOMPARE(shape->autoShapeType(), typeId);
    QCOMPARE(nodePositions(shape->handles()), handles);
    QCOMPARE(shape->nodes().size(), typeId == 1900 ? 7 : 12);
}

void tst_Pie::workedExample()
{
    const std::unique_ptr<CTAutoShape> pie = exampleShape(1900, {{175, 312}, {325, 312}});
    QVERIFY(std::abs(asPie(pie).arcStartAngle() - 224) < 0.5);
    QVERIFY(std::abs(asPie(pie).arcEndAngle() - 135) < 0.5);
    // Start, left, top, right, end, centre, and the unused bottom node on the centre.
    const QList<QPoint> outline {{146, 328}, {100, 275}, {250, 200}, {400, 275},
                                 {355, 327}, centre,     centre};
    QCOMPARE(nodePositions(pie->nodes()), outline);
    QCOMPARE(pie->controlPoints(), QPolygon({QPoint(146, 328), QPoint(355, 327)}));
    QList<bool> flags;
    for (const CTNode *node : pie->nodes())
        flags.append(node->state());
    QCOMPARE(flags, QList<bool>({true, false, false, false, true, true, true}));
    // The arc's ends have no control arm on the radius side: the radii are straight.
    QCOMPARE(pie->nodes().at(4)->alpha(), QPoint(320, 310));

    // Laid out again from the handles it was moved to, the pie keeps its shape.
    pie->relayout(true);
    QCOMPARE(nodePositions(pie->nodes()), outline);
}

void tst_Pie::handleAngle_data()
{
    QTest::addColumn<QPoint>("handle");
    QTest::addColumn<double>("angle");
    QTest::newRow("above") << angleCentre + QPoint(0, -50) << 0.0;
    QTest::newRow("right") << angleCentre + QPoint(80, 0) << 90.0;
    QTest::newRow("below") << angleCentre + QPoint(0, 50) << 180.0;
    QTest::newRow("left") << angleCentre + QPoint(-80, 0) << 270.0;
    // The ellipse's parameter, not the direction: the diagonal of the frame is 45 degrees.
    QTest::newRow("lower right diagonal") << QPoint(325, 312) << 135.0;
    QTest::newRow("upper left diagonal") << QPoint(173, 236) << 315.0;
    QTest::newRow("on the centre") << angleCentre << 270.0;
}

void tst_Pie::handleAngle()
{
    QFETCH(QPoint, handle);
    QFETCH(double, angle);
    const std::unique_ptr<CTAutoShape> pie = exampleShape(1900, {});
    const double a = asPie(pie).handleAngle(handle);
    QVERIFY(a >= 0 && a <= 360);
    QVERIFY2(angleDistance(a, angle) < 1e-6, qPrintable(QString::number(a, 'g', 12)));
}

void tst_Pie::arcShapes_data()
{
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::addColumn<QList<QPoint>>("between");
    // About 101 and 112 degrees, both in the quarter from the right to the bottom end.
    const QPoint early(349, 284);
    const QPoint late(349, 294);
    QTest::newRow("thin slice in one quarter") << QList<QPoint> {early, late} << QList<QPoint> {};
    QTest::newRow("all but a thin wedge")
            << QList<QPoint> {late, early}
            << QList<QPoint> {{250, 350}, {100, 275}, {250, 200}, {400, 275}};
    // Equal angles: the arc goes all the way round.
    QTest::newRow("equal angles") << QList<QPoint> {early, early}
                                  << QList<QPoint> {{250, 350}, {100, 275}, {250, 200}, {400, 275}};
    QTest::newRow("across the top")
            << QList<QPoint> {{150, 230}, {350, 230}} << QList<QPoint> {{250, 200}};
}

void tst_Pie::arcShapes()
{
    QFETCH(QList<QPoint>, handles);
    QFETCH(QList<QPoint>, between);
    const std::unique_ptr<CTAutoShape> pie = exampleShape(1900, handles);
    const QList<QPoint> outline = nodePositions(pie->nodes());
    const int end = int(between.size()) + 1;
    // Start, the axis ends the arc passes, end, then the centre and the unused nodes on it.
    QCOMPARE(outline.mid(1, between.size()), between);
    QCOMPARE(outline.at(0), pie->controlPoints().at(0));
    QCOMPARE(outline.at(end), pie->controlPoints().at(1));
    for (int i = end + 1; i < 7; ++i)
        QCOMPARE(outline.at(i), centre);
    if (handles.at(0) == handles.at(1))
        QCOMPARE(outline.at(end), outline.at(0));
    else
        QVERIFY(outline.at(end) != outline.at(0));
}

void tst_Pie::startOnAxisCopiesAxisEnd()
{
    // Exactly 90 degrees: the start is the right end of the axis, with its downward arm.
    const std::unique_ptr<CTAutoShape> pie
            = exampleShape(1900, {angleCentre + QPoint(100, 0), {175, 312}});
    QCOMPARE(asPie(pie).arcStartAngle(), 90.0);
    const CTNode *start = pie->nodes().at(0);
    QCOMPARE(start->position(), QPoint(400, 275));
    QCOMPARE(start->alpha(), QPoint(400, 316));
    QCOMPARE(pie->nodes().at(1)->position(), QPoint(250, 350));
}

// The handle is dragged from the arc's end, where it is shown; the point it is dropped on is
// kept, so that undoing the drag gives back the same outline.
void tst_Pie::angleHandleDraggedFromArc()
{
    const std::unique_ptr<CTAutoShape> pie = exampleShape(1900, {{175, 312}, {325, 312}});
    const QList<CTNode> before = nodeCopies(pie->nodes());
    const QPoint anchor = pie->handles().at(0)->position();
    pie->moveControlPoint(0, 4, -50, nullptr);
    QCOMPARE(pie->handles().at(0)->position(), QPoint(150, 278));
    const std::unique_ptr<CTAutoShape> dropped = exampleShape(1900, {{150, 278}, {325, 312}});
    QCOMPARE(nodeCopies(pie->nodes()), nodeCopies(dropped->nodes()));
    QCOMPARE(pie->controlPoints(), dropped->controlPoints());

    pie->moveControlPointTo(0, anchor.x(), anchor.y());
    QCOMPARE(nodeCopies(pie->nodes()), before);
}

void tst_Pie::farHandleIsPulledIn_data()
{
    QTest::addColumn<QPoint>("handle");
    QTest::addColumn<QPoint>("kept");
    QTest::newRow("far left") << QPoint(-851, 274) << QPoint(100, 274);
    QTest::newRow("far down the frame's diagonal")
            << angleCentre + QPoint(1500, 750) << QPoint(400, 349);
    QTest::newRow("at the end of the int range") << QPoint(INT_MIN, 274) << QPoint(100, 274);
}

// A handle outside the frame keeps its direction from the angle centre but comes inside, so
// that it does not stretch the shape's bounds.
void tst_Pie::farHandleIsPulledIn()
{
    QFETCH(QPoint, handle);
    QFETCH(QPoint, kept);
    const std::unique_ptr<CTAutoShape> pie = exampleShape(1900, {handle, {325, 312}});
    QCOMPARE(pie->handles().at(0)->position(), kept);
    const std::unique_ptr<CTAutoShape> inside = exampleShape(1900, {kept, {325, 312}});
    QCOMPARE(nodeCopies(pie->nodes()), nodeCopies(inside->nodes()));
    QCOMPARE(pie->center(), inside->center());
}

void tst_Pie::sectorThickness_data()
{
    QTest::addColumn<QPoint>("dragTo");
    QTest::addColumn<QPoint>("handleAt");
    QTest::addColumn<double>("scale");
    QTest::newRow("on the top side") << QPoint(250, 200) << QPoint(250, 200) << 1.0;
    QTest::newRow("half way") << QPoint(250, 237) << QPoint(250, 237) << 1 - 2.0 * 37 / 150;
    // It cannot leave the vertical middle line, nor pass the centre line or the top side.
    QTest::newRow("beside and below") << QPoint(30, 900) << QPoint(250, 275) << 0.0;
    QTest::newRow("above the frame") << QPoint(390, 10) << QPoint(250, 200) << 1.0;
}

void tst_Pie::sectorThickness()
{
    QFETCH(QPoint, dragTo);
    QFETCH(QPoint, handleAt);
    QFETCH(double, scale);
    const std::unique_ptr<CTAutoShape> sector
            = exampleShape(2200, {{175, 312}, {325, 312}, dragTo});
    QCOMPARE(sector->controlPoints().at(2), handleAt);
    // The inner arc is the outer one scaled about the angle centre, backwards.
    const QList<QPoint> nodes = nodePositions(sector->nodes());
    for (int k = 6; k < 12; ++k) {
        const QPoint outer = nodes.at(11 - k) - angleCentre;
        QCOMPARE(nodes.at(k), angleCentre + QPoint(int(scale * outer.x()), int(scale * outer.y())));
    }
}

void tst_Pie::sectorOutline()
{
    const std::unique_ptr<CTAutoShape> sector
            = exampleShape(2200, {{175, 312}, {325, 312}, {250, 237}});
    const QList<QPoint> nodes = nodePositions(sector->nodes());
    // Outer arc as the pie's; the centre and the unused node move onto its end point.
    QCOMPARE(nodes.mid(0, 5),
             QList<QPoint>({{146, 328}, {100, 275}, {250, 200}, {400, 275}, {355, 327}}));
    QCOMPARE(nodes.at(5), QPoint(355, 327));
    QList<int> flagged;
    for (int i = 0; i < 12; ++i)
        if (sector->nodes().at(i)->state())
            flagged.append(i);
    QCOMPARE(flagged, QList<int>({0, 5, 6, 11}));
    // The inner arc runs backwards: its control points are the outer ones swapped.
    const CTNode *outerTop = sector->nodes().at(2);
    const CTNode *innerTop = sector->nodes().at(9);
    const auto half = [](QPoint p) {
        const double scale = 1 - 2.0 * 37 / 150;
        const QPoint d = p - angleCentre;
        return angleCentre + QPoint(int(scale * d.x()), int(scale * d.y()));
    };
    QCOMPARE(innerTop->alpha(), half(outerTop->beta()));
    QCOMPARE(innerTop->beta(), half(outerTop->alpha()));
}

QTEST_MAIN(tst_Pie)
#include "tst_pie.moc"
