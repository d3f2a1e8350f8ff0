/*
 * Checks the shapes with ids 1200, 1201, 1700, 1750 and 1800, from their node and handle counts
 * through outline, control arms and handle limits to symmetry, reading from a file and storage. Qt
 * Test runs a _data slot first and then the slot of the same name once for each row, so the
 * expected numbers live in the rows and the bodies only build a shape and compare, often through
 * the shared check functions. Unless a row brings its own size, points are absolute in the frame
 * from (100, 200) to (400, 350), with its centre at (250, 275).
 */
#include "autoshapetesting.h"

#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/node.h"

#include <QTest>

namespace {

// Feeds the file and storage rows. The other tests list their ids by hand, so an id added here
// gets no layout or range check until it has rows there too.
const QList<int> curvedIds = {1200, 1201, 1700, 1750, 1800};

} // namespace

// Qt Test pairs x_data() with x() by name, so the two must be renamed together.
// mirroredClockHandle() has no data slot and runs once.
class tst_CurvedShapes : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds() { checkKind(); }
    void firstHandles_data();
    void firstHandles() { checkFirstHandles(); }
    void referenceNodes_data();
    void referenceNodes();
    void layout_data();
    void layout() { checkLayout(); }
    void controlPoints_data();
    void controlPoints();
    void handleRanges_data();
    void handleRanges() { checkHandleRanges(); }
    void mirrorImages_data();
    void mirrorImages() { checkMirrorImage(); }
    void mirroredClockHandle();
    void handlesReadFromFile_data() { addHandlesFromFileRows(curvedIds); }
    void handlesReadFromFile();
    void storage_data() { addStorageRows(curvedIds); }
    void storage() { checkStorage(); }
};

void tst_CurvedShapes::kinds_data()
{
    // Values streamed into a row must match the columns in order and type, hence the enum cast to
    // int. The last two numbers count nodes and handles: 10 and 2 for the clock, whose outline in
    // layout_data() has ten points.
    addKindColumns();
    // The clock keeps its id in param1 as well.
    QTest::newRow("1200 clock") << 1200 << int(AutoShapeKind::Clock) << 1200 << 0 << 10 << 2;
    QTest::newRow("1201 clock") << 1201 << int(AutoShapeKind::Clock) << 1201 << 0 << 10 << 2;
    QTest::newRow("1700 molecule") << 1700 << int(AutoShapeKind::Mol) << 0 << 0 << 12 << 2;
    QTest::newRow("1750 moon") << 1750 << int(AutoShapeKind::Moon) << 0 << 0 << 8 << 2;
    QTest::newRow("1800 parchment") << 1800 << int(AutoShapeKind::Pergament) << 0 << 0 << 4 << 1;
}

// Drawn from (100, 200) to (399, 349), the frame runs to (400, 350): W 301, H 151.
void tst_CurvedShapes::firstHandles_data()
{
    addFirstHandleColumns();
    const QRect drawn(QPoint(100, 200), QPoint(399, 349));
    const QPoint corner(400, 350);
    // The points fit whole-number division of the frame's size: 301 / 3 = 100 gives x = 200, and
    // 151 / 4 = 37 gives y = 237.
    QTest::newRow("clock 1200") << 1200 << drawn << corner
                                << QList<QPoint> {{200, 237}, {225, 200}};
    // For the upright clock the fractions change axes: 301 / 4 = 75 gives x = 175 and 151 / 3 = 50
    // gives y = 250. Its second handle slides on the left side instead of the top.
    QTest::newRow("clock 1201") << 1201 << drawn << corner
                                << QList<QPoint> {{175, 250}, {100, 262}};
    // The right handle starts at 100 + 301 = 401, one past the frame's corner.
    QTest::newRow("moon") << 1750 << drawn << corner << QList<QPoint> {{100, 275}, {401, 275}};
    QTest::newRow("molecule") << 1700 << drawn << corner << QList<QPoint> {{250, 237}, {175, 200}};
    QTest::newRow("parchment") << 1800 << drawn << corner << QList<QPoint> {{200, 275}};
}

void tst_CurvedShapes::referenceNodes_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<int>>("flagged");
    // Indexes follow the node order in layout_data(): 0, 1, 5 and 6 are the ends of the two
    // straight sides, at y = 200 and y = 350.
    QTest::newRow("clock 1200") << 1200 << QList<int> {0, 1, 5, 6};
    QTest::newRow("clock 1201") << 1201 << QList<int> {0, 4, 5, 9};
    // These are the moon's slanting points; the odd indexes are the ends of its axes.
    QTest::newRow("moon") << 1750 << QList<int> {0, 2, 4, 6};
    QTest::newRow("molecule") << 1700 << QList<int> {0, 4, 6, 10};
    QTest::newRow("parchment") << 1800 << QList<int> {0, 1, 2, 3};
}

void tst_CurvedShapes::referenceNodes()
{
    QFETCH(int, typeId);
    QFETCH(QList<int>, flagged);
    const std::unique_ptr<CTAutoShape> shape = exampleShape(typeId, {});
    // Comparing the whole index list catches an extra flag as well as a missing one.
    QList<int> flags;
    for (int i = 0; i < shape->nodes().size(); ++i)
        if (shape->nodes().at(i)->state())
            flags.append(i);
    QCOMPARE(flags, flagged);
}

void tst_CurvedShapes::layout_data()
{
    addLayoutColumns();
    // Handle 0 lies 100 in and 37 down, and the other notches are its mirror images: 500 - 200 =
    // 300 and 550 - 237 = 313. Handle 1 gives the top end at 225 and, mirrored, the one at 275.
    QTest::newRow("clock") << 1200 << QList<QPoint> {{200, 237}, {225, 200}}
                           << QList<QPoint> {{225, 200}, {275, 200}, {300, 237}, {400, 275},
                                             {300, 313}, {275, 350}, {225, 350}, {200, 313},
                                             {100, 275}, {200, 237}};
    QTest::newRow("moon as ellipse")
            << 1750 << QList<QPoint> {{100, 275}, {400, 275}}
            << QList<QPoint> {{144, 222}, {250, 200}, {355, 222}, {400, 275},
                              {355, 327}, {250, 350}, {144, 327}, {100, 275}};
    // Only nodes 0, 6 and 7 differ from the ellipse. Handle 0 is 50 right of the middle, so nodes
    // 0 and 6 lie at 250 + 0.707 * 50, about 285.
    QTest::newRow("moon as crescent")
            << 1750 << QList<QPoint> {{300, 275}, {400, 275}}
            << QList<QPoint> {{285, 222}, {250, 200}, {355, 222}, {400, 275},
                              {355, 327}, {250, 350}, {285, 327}, {300, 275}};
    // Handle 0 on the vertical middle line: the left side is straight.
    QTest::newRow("moon as half disc")
            << 1750 << QList<QPoint> {{250, 275}, {400, 275}}
            << QList<QPoint> {{250, 222}, {250, 200}, {355, 222}, {400, 275},
                              {355, 327}, {250, 350}, {250, 327}, {250, 275}};
    // Nodes 1, 3, 7 and 9 are midpoints between a lobe's corner and the waist. Halves round so
    // that the sides stay mirrored: 212.5 becomes 213 on the left and 287.5 becomes 287 on the
    // right.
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
    // The handle leaves the nodes on the frame's corners. Its effect shows in the control arms,
    // which controlPoints() covers.
    QTest::newRow("parchment") << 1800 << QList<QPoint> {{175, 237}}
                               << QList<QPoint> {{100, 200}, {400, 200}, {400, 350}, {100, 350}};
}

void tst_CurvedShapes::controlPoints_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::addColumn<int>("node");
    QTest::addColumn<QPoint>("outgoing");
    QTest::addColumn<QPoint>("incoming");
    // Node 2 is (300, 237) and follows (275, 200), so a third of the way back is 300 - 25 / 3,
    // about 292, and 237 - 37 / 3, about 225. The outgoing arm covers 55 of the 100 to x = 400,
    // the usual share for a quarter ellipse.
    const QList<QPoint> clock {{200, 237}, {225, 200}};
    // The incoming arm of node 2 is on the straight slanted side: a third of the way.
    QTest::newRow("clock node 2") << 1200 << clock << 2 << QPoint(355, 237) << QPoint(292, 225);
    // Both arms are vertical and 20 long, so the outline passes the tip at (400, 275) without a
    // kink.
    QTest::newRow("clock node 3") << 1200 << clock << 3 << QPoint(400, 295) << QPoint(400, 255);
    // Both arms are level but differ in length, as the neighbours are 38 and 75 away: about 0.55
    // of that gives 20 and 41.
    QTest::newRow("molecule node 0") << 1700 << QList<QPoint> {{250, 237}, {175, 200}} << 0
                                     << QPoint(195, 200) << QPoint(134, 200);
    // Arms may leave the frame: 181 is above the top side at 200, and 25 is left of the side at
    // 100. Limiting them to the frame would change the curve.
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
    const std::unique_ptr<CTAutoShape> shape = exampleShape(typeId, handles);
    // alpha() is the arm towards the next node and beta() the one towards the previous node.
    QCOMPARE(shape->nodes().at(node)->alpha(), outgoing);
    QCOMPARE(shape->nodes().at(node)->beta(), incoming);
}

void tst_CurvedShapes::handleRanges_data()
{
    addHandleRangeColumns();
    // The straight ends are as wide as the bulges allow: the second handle stops at L + a.
    QTest::newRow("clock end, on the left side") << 1200 << QList<QPoint> {{200, 237}, {100, 200}}
                                                 << QList<QPoint> {{200, 237}, {200, 200}};
    // The upper limit mirrors the lower one, 400 - 100 = 300, so the handle may cross the middle.
    // Its y goes back to the top side.
    QTest::newRow("clock end, down and right") << 1200 << QList<QPoint> {{200, 237}, {390, 330}}
                                               << QList<QPoint> {{200, 237}, {300, 200}};
    // Handle 0 can reach the frame's corner. Its inset is then 0, which leaves handle 1 free to
    // stay at 225.
    QTest::newRow("clock depth, outside") << 1200 << QList<QPoint> {{-500, 900}, {225, 200}}
                                          << QList<QPoint> {{100, 350}, {225, 200}};
    // Here x is fixed to the left side and y is limited, at 200 + 50 = 250.
    QTest::newRow("upright clock end, above") << 1201 << QList<QPoint> {{175, 250}, {160, 100}}
                                              << QList<QPoint> {{175, 250}, {100, 250}};
    // The moon's handles stay on the middle line, at least 10 apart.
    QTest::newRow("moon left, far right") << 1750 << QList<QPoint> {{900, 275}, {400, 275}}
                                          << QList<QPoint> {{390, 275}, {400, 275}};
    // The handle out of place gives way: the right one goes to 300 + 10 while the left one stays
    // at 300.
    QTest::newRow("moon right, left of the left one")
            << 1750 << QList<QPoint> {{300, 275}, {280, 275}}
            << QList<QPoint> {{300, 275}, {310, 275}};
    QTest::newRow("moon, off the middle line") << 1750 << QList<QPoint> {{140, 210}, {380, 900}}
                                               << QList<QPoint> {{140, 275}, {380, 275}};
    // Handle 0 keeps x = 250 and handle 1 keeps y = 200; the free coordinate stops at the frame's
    // side.
    QTest::newRow("molecule depth below, width above right")
            << 1700 << QList<QPoint> {{20, 900}, {900, -40}}
            << QList<QPoint> {{250, 350}, {400, 200}};
    QTest::newRow("parchment, outside")
            << 1800 << QList<QPoint> {{-900, 900}} << QList<QPoint> {{100, 350}};
}

void tst_CurvedShapes::mirrorImages_data()
{
    addMirrorColumns();
    // Turned by a quarter, the upright clock is the sideways one.
    QTest::newRow("clock 1200 and 1201") << 1200 << 1201 << Mirror::Diagonal << QSize(200, 200)
                                         << QList<QPoint> {{60, 40}, {80, 0}};
    // These handles are offsets from the frame's corner: (100, 37) and (125, 0) are the (200, 237)
    // and (225, 200) used above.
    QTest::newRow("clock 1200, left and right")
            << 1200 << 1200 << Mirror::LeftRight << QSize(300, 150)
            << QList<QPoint> {{100, 37}, {125, 0}};
    QTest::newRow("molecule, top and bottom")
            << 1700 << 1700 << Mirror::TopBottom << QSize(300, 150)
            << QList<QPoint> {{150, 37}, {75, 0}};
}

void tst_CurvedShapes::mirroredClockHandle()
{
    // (200, 237) mirrored through the frame: W - 100 and H - 37 from the top-left corner.
    const std::unique_ptr<CTAutoShape> upperLeft = exampleShape(1200, {{200, 237}, {225, 200}});
    // Handle 0 counts by its distance from the nearer sides, so 400 - 300 = 100 and 350 - 313 = 37
    // must give the same nodes as the upper left position.
    const std::unique_ptr<CTAutoShape> lowerRight = exampleShape(1200, {{300, 313}, {225, 200}});
    QCOMPARE(nodeCopies(lowerRight->nodes()), nodeCopies(upperLeft->nodes()));
}

// The moon keeps its handles 10 apart even in a frame narrower than that.
void tst_CurvedShapes::handlesReadFromFile()
{
    QFETCH(int, typeId);
    // 10 is the same gap that handleRanges_data() expects between 390 and 400.
    checkHandlesFromFile(-1, typeId == 1750 ? 10 : 0);
}

// The class is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(tst_CurvedShapes)
#include "tst_curvedshapes.moc"
