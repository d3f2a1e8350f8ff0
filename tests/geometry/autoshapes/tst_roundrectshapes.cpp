#include "autoshapetesting.h"

#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/node.h"

#include <QTest>

namespace {

const QList<int> roundRectIds = {2100, 2101, 1300, 1301};

// Radius 18; the tail's base from x 287 to 362, its tip 150 below the body.
const QList<QPoint> commentHandles = {{118, 200}, {362, 350}, {175, 500}, {287, 350}};

const QList<QPoint> radius18
        = {{118, 200}, {250, 200}, {382, 200}, {400, 218}, {400, 275}, {400, 332},
           {382, 350}, {250, 350}, {118, 350}, {100, 332}, {100, 275}, {100, 218}};

} // namespace

class tst_RoundRectShapes : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds() { checkKind(); }
    void firstHandles_data();
    void firstHandles() { checkFirstHandles(); }
    void layout_data();
    void layout();
    void controlPoints_data();
    void controlPoints();
    void handleRanges_data();
    void handleRanges() { checkHandleRanges(); }
    void commentTipMovesOnlyItsNode();
    void handlesReadFromFile_data() { addHandlesFromFileRows(roundRectIds); }
    void handlesReadFromFile();
    void storage_data() { addStorageRows(roundRectIds); }
    void storage() { checkStorage(); }
};

void tst_RoundRectShapes::kinds_data()
{
    addKindColumns();
    const int roundRect = int(AutoShapeKind::RoundRect);
    const int comment = int(AutoShapeKind::Comment);
    QTest::newRow("2100 rounded") << 2100 << roundRect << 1 << 0 << 12 << 1;
    QTest::newRow("2101 bitten") << 2101 << roundRect << 0 << 0 << 12 << 1;
    QTest::newRow("1300 rounded comment") << 1300 << comment << 1 << 0 << 14 << 4;
    QTest::newRow("1301 bitten comment") << 1301 << comment << 0 << 0 << 14 << 4;
}

// The comment's body takes the upper half of the drawn rectangle: both frames run from (0, 0) to
// (480, 240), W 481 and H 241.
void tst_RoundRectShapes::firstHandles_data()
{
    addFirstHandleColumns();
    QTest::newRow("rounded rectangle") << 2100 << QRect(QPoint(0, 0), QPoint(479, 239))
                                       << QPoint(480, 240) << QList<QPoint> {{30, 0}};
    QTest::newRow("comment") << 1300 << QRect(QPoint(0, 0), QPoint(479, 479)) << QPoint(480, 240)
                             << QList<QPoint> {{30, 0}, {420, 241}, {120, 482}, {300, 241}};
}

void tst_RoundRectShapes::layout_data()
{
    addLayoutColumns();
    QTest::newRow("rounded, radius 18") << 2100 << QList<QPoint> {{118, 200}} << radius18;
    QTest::newRow("bitten, radius 18") << 2101 << QList<QPoint> {{118, 200}} << radius18;
    // Radius 0: a plain rectangle whose corner arcs have no length.
    QTest::newRow("radius 0") << 2100 << QList<QPoint> {{100, 200}}
                              << QList<QPoint> {{100, 200}, {250, 200}, {400, 200}, {400, 200},
                                                {400, 275}, {400, 350}, {400, 350}, {250, 350},
                                                {100, 350}, {100, 350}, {100, 275}, {100, 200}};
    // The largest radius, half the shorter side: the short sides have no straight part left.
    QTest::newRow("radius 75") << 2100 << QList<QPoint> {{175, 200}}
                               << QList<QPoint> {{175, 200}, {250, 200}, {325, 200}, {400, 275},
                                                 {400, 275}, {400, 275}, {325, 350}, {250, 350},
                                                 {175, 350}, {100, 275}, {100, 275}, {100, 275}};
    // The tail runs from the right base corner to the tip and back to the left base corner, in
    // place of the middle of the bottom side.
    QTest::newRow("comment") << 1300 << commentHandles
                             << QList<QPoint> {{118, 200}, {250, 200}, {382, 200}, {400, 218},
                                               {400, 275}, {400, 332}, {382, 350}, {362, 350},
                                               {175, 500}, {287, 350}, {118, 350}, {100, 332},
                                               {100, 275}, {100, 218}};
}

void tst_RoundRectShapes::layout()
{
    checkLayout();
    // The corner flags stay on the ends of the top and bottom sides' straight parts.
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    QFETCH(QList<QPoint>, nodes);
    const auto shape = exampleShape(typeId, handles);
    QCOMPARE(flaggedPositions(*shape),
             (QList<QPoint> {nodes.at(0), nodes.at(2), nodes.at(6), nodes.at(nodes.size() - 4)}));
}

void tst_RoundRectShapes::controlPoints_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("node");
    QTest::addColumn<bool>("outgoing");
    QTest::addColumn<QPoint>("point");
    // Convex arcs pull their control points toward the corner.
    QTest::newRow("rounded, end of the left side") << 2100 << 11 << true << QPoint(100, 209);
    QTest::newRow("rounded, start of the top side") << 2100 << 0 << false << QPoint(109, 200);
    // Concave arcs pull them into the shape.
    QTest::newRow("bitten, end of the left side") << 2101 << 11 << true << QPoint(109, 218);
    QTest::newRow("bitten, start of the top side") << 2101 << 0 << false << QPoint(118, 209);
    // A straight part gets its control points a third of the way along.
    QTest::newRow("rounded, along the top side") << 2100 << 0 << true << QPoint(162, 200);
    // The arcs carried past the tail keep their control points.
    QTest::newRow("comment, lower left arc") << 1300 << 10 << true << QPoint(109, 350);
    QTest::newRow("comment, end of the left side") << 1300 << 13 << true << QPoint(100, 209);
}

void tst_RoundRectShapes::controlPoints()
{
    QFETCH(int, typeId);
    QFETCH(int, node);
    QFETCH(bool, outgoing);
    QFETCH(QPoint, point);
    const bool comment = typeId < 2000;
    const auto shape = exampleShape(typeId, comment ? commentHandles : QList<QPoint> {{118, 200}});
    const CTNode *n = shape->nodes().at(node);
    QCOMPARE(outgoing ? n->alpha() : n->beta(), point);
}

void tst_RoundRectShapes::handleRanges_data()
{
    addHandleRangeColumns();
    QTest::newRow("radius beyond half the shorter side")
            << 2100 << QList<QPoint> {{300, 260}} << QList<QPoint> {{175, 200}};
    QTest::newRow("left of and above the frame")
            << 2101 << QList<QPoint> {{50, 100}} << QList<QPoint> {{100, 200}};
    QTest::newRow("snaps back to the top side")
            << 2100 << QList<QPoint> {{130, 320}} << QList<QPoint> {{130, 200}};
    // The base corners stay on the bottom side's straight part, at least 10 apart.
    QTest::newRow("comment, base corners off the bottom side")
            << 1300 << QList<QPoint> {{118, 200}, {362, 300}, {175, 500}, {287, 400}}
            << commentHandles;
    QTest::newRow("comment, left corner past the right one")
            << 1300 << QList<QPoint> {{118, 200}, {362, 350}, {175, 500}, {400, 350}}
            << QList<QPoint> {{118, 200}, {362, 350}, {175, 500}, {352, 350}};
    QTest::newRow("comment, right corner inside the lower left arc")
            << 1301 << QList<QPoint> {{118, 200}, {120, 350}, {175, 500}, {287, 350}}
            << QList<QPoint> {{118, 200}, {128, 350}, {175, 500}, {118, 350}};
    QTest::newRow("comment, right corner past the lower right arc")
            << 1300 << QList<QPoint> {{118, 200}, {450, 360}, {175, 500}, {287, 350}}
            << QList<QPoint> {{118, 200}, {382, 350}, {175, 500}, {287, 350}};
    QTest::newRow("comment, both corners right of the body")
            << 1300 << QList<QPoint> {{118, 200}, {500, 350}, {175, 500}, {450, 350}}
            << QList<QPoint> {{118, 200}, {382, 350}, {175, 500}, {372, 350}};
    QTest::newRow("comment, both corners far left of the body")
            << 1300 << QList<QPoint> {{118, 200}, {-90000, 350}, {175, 500}, {-90010, 350}}
            << QList<QPoint> {{118, 200}, {128, 350}, {175, 500}, {118, 350}};
}

void tst_RoundRectShapes::commentTipMovesOnlyItsNode()
{
    const auto shape = exampleShape(1300, commentHandles);
    QList<QPoint> expected = outlinePositions(*shape);
    const QPoint tip(-5000, 9000);
    expected[8] = tip;
    dragHandlesTo(*shape, {commentHandles.at(0), commentHandles.at(1), tip});
    QCOMPARE(shape->controlPoints().at(2), tip);
    QCOMPARE(outlinePositions(*shape), expected);
}

// The comment's tip goes wherever it is put, and on a body too narrow for the tail's base of 10
// the right base corner passes the frame.
void tst_RoundRectShapes::handlesReadFromFile()
{
    QFETCH(int, typeId);
    const bool comment = typeId < 2000;
    checkHandlesFromFile(comment ? 2 : -1, comment ? 10 : 0);
}

QTEST_MAIN(tst_RoundRectShapes)
#include "tst_roundrectshapes.moc"
