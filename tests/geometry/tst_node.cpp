/*
 * Checks CTNode on its own: how its two control points follow each other under each type, how a
 * rotation carries them along, and what draw() paints. The table-driven tests put the node at the
 * origin, so a control point's coordinates are also its arm, and compare both points after one
 * call. Rows write the type as a number: 0 Corner, 1 Smooth, 2 Symmetrical. The drawing test reads
 * single pixels back from an image.
 */
#include "geometry/geometryhelpers.h"
#include "geometry/node.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// A node of the given type at position with the given arms, set by plain assignment and then
// typed, so that every row starts from a node that obeys its type.
CTNode makeNode(int type, QPoint position, QPoint alpha, QPoint beta)
{
    // The order matters: setType() may move an arm to fit the type, so the final points must be in
    // place first. Until then the node is a Corner, which leaves both arms as given.
    CTNode node(position);
    node.setControlPoints(alpha, beta);
    node.setType(type);
    return node;
}

} // namespace

class tst_Node : public QObject
{
    Q_OBJECT
private slots:
    void constructors();
    // Qt Test pairs a slot with its table by the _data suffix, so the two names must change
    // together.
    void setControlPoint_data();
    void setControlPoint();
    void setType_data();
    void setType();
    void rotateKeepsTypeRules();
    void drawCoversSixPixelHandles();
};

void tst_Node::constructors()
{
    const CTNode corner(4, 5);
    QCOMPARE(corner.type(), int(CTNode::Corner));
    QCOMPARE(corner.alpha(), QPoint(4, 5));
    QCOMPARE(corner.beta(), QPoint(4, 5));
    QVERIFY(!corner.state());

    // Giving alpha makes the node Symmetrical, with beta mirrored: 2 * 10 - 13 = 7 and 2 * 10 - 6
    // = 14.
    const CTNode symmetrical(QPoint(10, 10), QPoint(13, 6));
    QCOMPARE(symmetrical.type(), int(CTNode::Symmetrical));
    QCOMPARE(symmetrical.beta(), QPoint(7, 14));

    CTNode swapped = symmetrical;
    swapped.swapControlPoints();
    QCOMPARE(swapped.alpha(), QPoint(7, 14));
    QCOMPARE(swapped.beta(), QPoint(13, 6));

    // A Symmetrical node mirrors through its own position, not the origin.
    CTNode far(QPoint(50, 50), QPoint(55, 50));
    // Alpha follows although the flag is false: 2 * 50 - 40 = 60 and 2 * 50 - 45 = 55.
    far.setBeta(40, 45, false);
    QCOMPARE(far.beta(), QPoint(40, 45));
    QCOMPARE(far.alpha(), QPoint(60, 55));
}

void tst_Node::setControlPoint_data()
{
    // QFETCH and QTEST look columns up by name at run time, so names and types must match those in
    // setControlPoint().
    QTest::addColumn<int>("type");
    QTest::addColumn<QPoint>("alpha");
    QTest::addColumn<QPoint>("beta");
    QTest::addColumn<bool>("setsAlpha");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("keepOther");
    QTest::addColumn<QPoint>("expectedAlpha");
    QTest::addColumn<QPoint>("expectedBeta");

    const QPoint o(0, 0);
    QTest::newRow("corner moves only alpha")
            << 0 << o << o << true << QPoint(20, 10) << true << QPoint(20, 10) << o;
    // Alpha turns to (0, 10), so beta turns to face the opposite way and keeps its own length of
    // 5.
    QTest::newRow("smooth re-aims beta") << 1 << QPoint(10, 0) << QPoint(-5, 0) << true
                                         << QPoint(0, 10) << true << QPoint(0, 10) << QPoint(0, -5);
    // With false beta stays put, and the two arms no longer lie on one line.
    QTest::newRow("smooth without keepOther")
            << 1 << QPoint(10, 0) << QPoint(-5, 0) << true << QPoint(0, 10) << false
            << QPoint(0, 10) << QPoint(-5, 0);
    // A smooth node must keep a direction: a control point on the node is refused.
    QTest::newRow("smooth refuses its own position") << 1 << QPoint(10, 0) << QPoint(-5, 0) << true
                                                     << o << true << QPoint(10, 0) << QPoint(-5, 0);
    // The same rule from the other side: alpha keeps its length of 10 and turns away from (0, -3).
    QTest::newRow("smooth beta re-aims alpha")
            << 1 << QPoint(10, 0) << QPoint(-5, 0) << false << QPoint(0, -3) << true
            << QPoint(0, 10) << QPoint(0, -3);
    // The flag is false in both Symmetrical rows, yet the other point still follows as the mirror
    // image.
    QTest::newRow("symmetrical alpha") << 2 << QPoint(10, 5) << QPoint(-10, -5) << true
                                       << QPoint(7, 1) << false << QPoint(7, 1) << QPoint(-7, -1);
    QTest::newRow("symmetrical beta")
            << 2 << QPoint(5, 5) << QPoint(-5, -5) << false << QPoint(-10, -5) << false
            << QPoint(10, 5) << QPoint(-10, -5);
}

void tst_Node::setControlPoint()
{
    QFETCH(int, type);
    QFETCH(QPoint, alpha);
    QFETCH(QPoint, beta);
    QFETCH(bool, setsAlpha);
    QFETCH(QPoint, point);
    QFETCH(bool, keepOther);
    CTNode node = makeNode(type, QPoint(0, 0), alpha, beta);
    // Guards the setup: had setType() refused the type, the row would test the Corner rule
    // instead.
    QCOMPARE(node.type(), type);
    if (setsAlpha)
        node.setAlpha(point, keepOther);
    else
        node.setBeta(point, keepOther);
    QTEST(node.alpha(), "expectedAlpha");
    QTEST(node.beta(), "expectedBeta");
}

void tst_Node::setType_data()
{
    QTest::addColumn<QPoint>("alpha");
    QTest::addColumn<QPoint>("beta");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expectedType");
    QTest::addColumn<QPoint>("expectedAlpha");
    QTest::addColumn<QPoint>("expectedBeta");

    // The longer arm sets the direction: 10 against 4, so beta swings round to (-4, 0) with its
    // length kept.
    QTest::newRow("smooth keeps the longer alpha")
            << QPoint(10, 0) << QPoint(0, 4) << 1 << 1 << QPoint(10, 0) << QPoint(-4, 0);
    QTest::newRow("smooth keeps the longer beta")
            << QPoint(2, 0) << QPoint(0, -8) << 1 << 1 << QPoint(0, 2) << QPoint(0, -8);
    // Both arms are 5 long, so this row fixes which of them gives the direction.
    QTest::newRow("smooth tie keeps alpha")
            << QPoint(3, 4) << QPoint(-4, 3) << 1 << 1 << QPoint(3, 4) << QPoint(-3, -4);
    // An arm of length 0 has no direction to line up, so the type stays Corner and neither point
    // moves.
    QTest::newRow("smooth refused with an arm on the node")
            << QPoint(10, 0) << QPoint(0, 0) << 1 << 0 << QPoint(10, 0) << QPoint(0, 0);
    QTest::newRow("symmetrical mirrors the longer arm")
            << QPoint(10, 0) << QPoint(0, 4) << 2 << 2 << QPoint(10, 0) << QPoint(-10, 0);
    // Symmetrical needs only one arm with a length, since the other is made from it.
    QTest::newRow("symmetrical from an arm on the node")
            << QPoint(10, 0) << QPoint(0, 0) << 2 << 2 << QPoint(10, 0) << QPoint(-10, 0);
    QTest::newRow("symmetrical mirrors beta")
            << QPoint(1, 0) << QPoint(0, 6) << 2 << 2 << QPoint(0, -6) << QPoint(0, 6);
    // A type outside 0 to 2 changes nothing, neither the type nor the points.
    QTest::newRow("unknown type") << QPoint(10, 0) << QPoint(0, 4) << 7 << 0 << QPoint(10, 0)
                                  << QPoint(0, 4);
}

void tst_Node::setType()
{
    QFETCH(QPoint, alpha);
    QFETCH(QPoint, beta);
    QFETCH(int, type);
    CTNode node(QPoint(0, 0));
    node.setControlPoints(alpha, beta);
    node.setType(type);
    QTEST(node.type(), "expectedType");
    QTEST(node.alpha(), "expectedAlpha");
    QTEST(node.beta(), "expectedBeta");
}

void tst_Node::rotateKeepsTypeRules()
{
    // Beta starts mirrored at (10, -5). A quarter turn about the origin takes (x, y) to (-y, x),
    // so the arms are still mirror images afterwards.
    CTNode symmetrical(QPoint(10, 0), QPoint(10, 5));
    symmetrical.rotate(QPoint(0, 0), kHalfPi);
    QCOMPARE(symmetrical.position(), QPoint(0, 10));
    QCOMPARE(symmetrical.alpha(), QPoint(-5, 10));
    QCOMPARE(symmetrical.beta(), QPoint(5, 10));

    CTNode corner(QPoint(10, 0));
    corner.setControlPoints(QPoint(20, 0), QPoint(10, 3));
    corner.rotate(QPoint(0, 0), kPi);
    QCOMPARE(corner.position(), QPoint(-10, 0));
    QCOMPARE(corner.alpha(), QPoint(-20, 0));
    QCOMPARE(corner.beta(), QPoint(-10, -3));
}

// Handles are 6 x 6 pixels: red at the control points, black at the node.
void tst_Node::drawCoversSixPixelHandles()
{
    QImage image(60, 60, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the white checks below need a known background.
    image.fill(Qt::white);
    CTNode node(QPoint(30, 30));
    node.setControlPoints(QPoint(10, 30), QPoint(50, 30));
    {
        QPainter painter(&image);
        // Width 0 is a cosmetic pen, one pixel wide at any scale, so the outline takes one pixel
        // on each side of a handle.
        painter.setPen(QPen(Qt::black, 0));
        node.draw(&painter);
    }
    // The handle at (10, 30) covers x 7 to 12 and y 27 to 32, from 3 before the point to 2 after
    // it. Inside the outline red remains from 8 to 11 and 28 to 31.
    QCOMPARE(image.pixel(10, 29), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(49, 31), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(12, 32), qRgb(0, 0, 0)); // the 6th column and row: the outline
    QCOMPARE(image.pixel(13, 33), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(7, 27), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(6, 27), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(29, 29), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(20, 30), qRgb(0, 0, 0)); // the arm
}

QTEST_MAIN(tst_Node)
#include "tst_node.moc"
