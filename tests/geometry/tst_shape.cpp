/*
 * Checks a closed shape made of nodes joined by Bezier segments: how it is built, flattened into
 * points, transformed, split, put in reference order, hit and drawn. Small helpers build shapes
 * from literal node lists, and the tests compare nodes or flattened points with values worked out
 * by hand. A node's alpha is its arm towards the next node and its beta the arm towards the
 * previous one. Much of the arithmetic rests on one rule: a segment with both arms on its nodes
 * gives 2 points, any other gives 36.
 */
#include "geometry/geometryhelpers.h"
#include "geometry/node.h"
#include "geometry/prlgramm.h"
#include "geometry/shape.h"
#include "geometry/shapeoutline.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// One node as a literal: alpha is the control point of the segment that leaves it, beta that of
// the segment that arrives.
struct NodeSpec
{
    QPoint position, alpha, beta;
};

// A shape from plain nodes (Corner, flags clear), given as position, alpha, beta.
std::unique_ptr<CTShape> shapeOf(const QList<NodeSpec> &specs)
{
    QList<CTNode *> nodes;
    for (const NodeSpec &spec : specs) {
        auto *node = new CTNode(spec.position);
        node->setControlPoints(spec.alpha, spec.beta);
        nodes.append(node);
    }
    // The nodes are handed over as raw pointers, and the helper does not delete them.
    return std::make_unique<CTShape>(nodes);
}

// Straight-sided polygon: every control point on its node.
std::unique_ptr<CTShape> polygonOf(const QList<QPoint> &corners)
{
    // With both control points on their nodes each side flattens to just its two ends, so point
    // indexes stay easy to work out.
    QList<NodeSpec> specs;
    for (const QPoint &p : corners)
        specs.append({p, p, p});
    return shapeOf(specs);
}

// Gives the nodes' places in list order, so a comparison checks the start node and the direction
// as well as the set of corners.
QList<QPoint> positions(CTShape &shape)
{
    QList<QPoint> result;
    for (const CTNode *node : shape.nodes())
        result.append(node->position());
    return result;
}

int blackPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == qRgb(0, 0, 0);
    return count;
}

} // namespace

// Functions ending in _data fill the table of the test of the same name, which then runs once for
// each row.
class tst_Shape : public QObject
{
    Q_OBJECT
private slots:
    void rectangle();
    void ellipse();
    void straightAndCurvedSegments();
    void interfaceDefaults();
    void cloneOwnsItsOwnCopies();
    void intersects();
    void transforms();
    void turnsKeepTheirAngle_data();
    void turnsKeepTheirAngle();
    void degenerateBoxStaysUnchanged();
    void insertNodeSplitsSegment();
    void insertNodeOnLastSegment();
    void referenceCorners_data();
    void referenceCorners();
    void nearestCornerTieGoesToLaterNode();
    void outlineStepAt();
    void outlineStepAtOnSlantingSides_data();
    void outlineStepAtOnSlantingSides();
    void xorDrawingHitsEveryPixelOnce();
};

void tst_Shape::rectangle()
{
    CTShape shape(QPoint(10, 20), QPoint(109, 69), true);
    QCOMPARE(positions(shape),
             QList<QPoint>({QPoint(10, 20), QPoint(109, 20), QPoint(109, 69), QPoint(10, 69)}));
    const CTNode *first = shape.node(0);
    // The arms reach a third of the way to the neighbours: 10 + 99 / 3 = 43 along the top, and 20
    // + 49 / 3 = 36, in whole units, down the left side.
    QCOMPARE(first->alpha(), QPoint(43, 20));
    QCOMPARE(first->beta(), QPoint(10, 36));
    for (const CTNode *node : shape.nodes()) {
        QCOMPARE(node->type(), int(CTNode::Corner));
        QVERIFY(node->state());
    }
    QCOMPARE(shape.center(), QPoint(59, 44));
    const QPolygon polygon = shape.polygon();
    // Four segments of 36 points each. The sides are straight, but their control points lie off
    // the nodes, so they are flattened as curves.
    QCOMPARE(polygon.size(), 144);
    QCOMPARE(polygon.first(), QPoint(10, 20));
    QCOMPARE(shape.boundingRect(), QRect(QPoint(10, 20), QPoint(109, 69)));
    QCOMPARE(shape.pointList(), QList<QPoint>(polygon));
    QCOMPARE(shape.firstPoint(), QPoint(10, 20));
    QCOMPARE(shape.secondPoint(), QPoint(109, 20));
    QCOMPARE(shape.angle(), 0.0);
    QVERIFY(shape.outline());
}

void tst_Shape::ellipse()
{
    CTShape shape(QPoint(0, 0), QPoint(100, 100), false);
    // The nodes sit on the diagonals rather than at the extremes: 50 - 50 * 0.7071 is 14.6,
    // rounded to 15, and the far side gives 85.
    QCOMPARE(positions(shape),
             QList<QPoint>({QPoint(15, 15), QPoint(85, 15), QPoint(85, 85), QPoint(15, 85)}));
    QCOMPARE(shape.node(0)->alpha(), QPoint(34, -4));
    // The mirror of alpha through the node: 2 * 15 - 34 = -4 and 2 * 15 + 4 = 34.
    QCOMPARE(shape.node(0)->beta(), QPoint(-4, 34));
    QCOMPARE(shape.node(0)->type(), int(CTNode::Symmetrical));
    QVERIFY(shape.node(3)->state());
    const QRect box = shape.boundingRect();
    // Nodes and arms are rounded to whole units, so the curve may miss the ideal box by one.
    QVERIFY(std::abs(box.left()) <= 1 && std::abs(box.right() - 100) <= 1);
}

void tst_Shape::straightAndCurvedSegments()
{
    auto square = polygonOf({QPoint(0, 0), QPoint(90, 0), QPoint(90, 90), QPoint(0, 90)});
    // Each side gives its own two ends, so a corner shared by two sides appears twice.
    QCOMPARE(square->polygon(),
             QPolygon({QPoint(0, 0), QPoint(90, 0), QPoint(90, 0), QPoint(90, 90), QPoint(90, 90),
                       QPoint(0, 90), QPoint(0, 90), QPoint(0, 0)}));
    square->setLineControlPoints();
    // Again a third of the side: 90 / 3 = 30 towards the next node, and the same towards the
    // previous one, which for node 0 is the last.
    QCOMPARE(square->node(0)->alpha(), QPoint(30, 0));
    QCOMPARE(square->node(0)->beta(), QPoint(0, 30));
    QCOMPARE(square->node(2)->alpha(), QPoint(60, 90));
    QCOMPARE(square->node(2)->beta(), QPoint(90, 60));
    QCOMPARE(square->polygon().size(), 4 * 36);

    // Control points on the chord still make a curved segment.
    auto chord = shapeOf({{QPoint(0, 0), QPoint(10, 0), QPoint(0, 0)},
                          {QPoint(30, 0), QPoint(30, 0), QPoint(30, 0)}});
    // The first segment's alpha is off its node, which makes 36 points. The segment back has both
    // arms on its nodes and gives 2.
    QCOMPARE(chord->polygon().size(), 36 + 2);
}

void tst_Shape::interfaceDefaults()
{
    CTShape shape(QPoint(0, 0), QPoint(50, 50), true);
    QVERIFY(!shape.isParametric());
    QVERIFY(!shape.isRectShape());
    QVERIFY(shape.controlPoints().isEmpty());
    const QPolygon before = shape.polygon();
    shape.moveControlPoint(0, 10, 10, nullptr);
    shape.convertToCurve(false);
    // Neither moving a control point nor converting to a curve has any effect on this kind of
    // shape, and the null last argument does no harm.
    QCOMPARE(shape.polygon(), before);

    // A shape without nodes has no outline object, so code that calls outline() must be ready for
    // null. The other queries answer with empty or false values.
    CTShape empty;
    QVERIFY(empty.polygon().isEmpty());
    QVERIFY(!empty.intersects(QRect(-100, -100, 200, 200)));
    QCOMPARE(empty.secondPoint(), QPoint(0, 0));
    QVERIFY(!empty.outline());
    QVERIFY(!empty.contains(QPoint(0, 0)));
}

void tst_Shape::cloneOwnsItsOwnCopies()
{
    CTShape shape(QPoint(0, 0), QPoint(40, 30), true);
    const std::unique_ptr<CTGShape> bare = shape.clone(false);
    QVERIFY(!bare->outline());
    QVERIFY(!bare->owner());
    const std::unique_ptr<CTGShape> full = shape.clone(true);
    QVERIFY(full->outline());
    QVERIFY(full->outline() != shape.outline());
    QCOMPARE(full->polygon(), shape.polygon());
    QCOMPARE(full->center(), shape.center());
    // Deep copies: changing the copy leaves the original alone.
    full->nodes().first()->moveBy(5, 5);
    QCOMPARE(shape.node(0)->position(), QPoint(0, 0));
}

void tst_Shape::intersects()
{
    CTShape shape(QPoint(10, 20), QPoint(109, 69), true);
    // Touches the outline only at its first point, on the rectangle's edge.
    QVERIFY(shape.intersects(QRect(QPoint(0, 0), QPoint(10, 20))));
    // Inside the outline, but holding none of its points.
    QVERIFY(!shape.intersects(QRect(QPoint(40, 30), QPoint(80, 60))));
    // One unit short of the first point on both axes, as QRect's far corner is inclusive.
    QVERIFY(!shape.intersects(QRect(QPoint(0, 0), QPoint(9, 19))));
}

void tst_Shape::transforms()
{
    CTShape shape(QPoint(0, 0), QPoint(99, 49), true);
    shape.moveBy(10, 5);
    QCOMPARE(shape.boundingRect(), QRect(QPoint(10, 5), QPoint(109, 54)));
    QCOMPARE(shape.center(), QPoint(59, 29));
    shape.moveTo(QPoint(0, 0));
    QCOMPARE(shape.boundingRect(), QRect(QPoint(0, 0), QPoint(99, 49)));

    shape.setSize(199, 99);
    // The size counts both edge units, so a width of 199 from 0 ends at 198. The resize by -99
    // below then brings the right edge to 99.
    QCOMPARE(shape.boundingRect(), QRect(QPoint(0, 0), QPoint(198, 98)));
    shape.resizeBy(-99, -49);
    QCOMPARE(shape.boundingRect(), QRect(QPoint(0, 0), QPoint(99, 49)));

    shape.rotate(QPoint(0, 0), kHalfPi);
    // A quarter turn about the origin takes (x, y) to (-y, x), so (99, 49) becomes (-49, 99).
    QCOMPARE(positions(shape),
             QList<QPoint>({QPoint(0, 0), QPoint(0, 99), QPoint(-49, 99), QPoint(-49, 0)}));
    QCOMPARE(shape.angle(), kHalfPi);

    CTShape skewed(QPoint(0, 0), QPoint(100, 50), true);
    const CTPrlgramm frame(QRect(QPoint(0, 0), QPoint(100, 50)), 0, 0);
    skewed.skew(frame, 20, 0);
    // The shift grows with the depth in the frame, 20 * y / 50: the top side stays and the bottom
    // side moves by the full 20.
    QCOMPARE(positions(skewed),
             QList<QPoint>({QPoint(0, 0), QPoint(100, 0), QPoint(120, 50), QPoint(20, 50)}));

    // Symmetrical nodes keep their mirror through every transform.
    CTShape ellipse(QPoint(0, 0), QPoint(100, 60), false);
    ellipse.resize(CTPrlgramm(QRect(0, 0, 100, 60), 0, 30), 1.5, 0.7);
    for (const CTNode *node : ellipse.nodes())
        QCOMPARE(node->beta(), 2 * node->position() - node->alpha());
}

// An outline on one line has no extent to scale: it stays as it was, nothing divides by zero.
void tst_Shape::turnsKeepTheirAngle_data()
{
    QTest::addColumn<bool>("rectangle");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QPoint>("moveBetween");
    // An empty QPoint is (0, 0): in these rows the move between the two turns is by nothing, and
    // the angle must survive that too.
    QTest::newRow("ellipse, 99") << false << 99.0 << QPoint();
    QTest::newRow("rectangle, 30") << true << 30.0 << QPoint();
    QTest::newRow("rectangle, 30, moved between") << true << 30.0 << QPoint(7, -3);
    QTest::newRow("ellipse, -170, moved between") << false << -170.0 << QPoint(-40, 12);
}

// Nodes are whole units: the angle a shape was turned to is what it tells, not one measured
// back from its rounded nodes, and turning back gives the nodes it had, also after a move.
// Once a node is changed otherwise, the angle is measured from the nodes again.
void tst_Shape::turnsKeepTheirAngle()
{
    QFETCH(bool, rectangle);
    QFETCH(double, degrees);
    QFETCH(QPoint, moveBetween);
    // Copies the nodes by value, so that later changes to the shape can't alter what is compared,
    // and the comparison covers whole nodes rather than addresses.
    const auto values = [](CTShape &shape) {
        QList<CTNode> result;
        for (const CTNode *node : shape.nodes())
            result.append(*node);
        return result;
    };
    CTShape shape(QPoint(10, 20), QPoint(160, 121), rectangle);
    // The middle of the box in whole units: (20 + 121) / 2 is 70.5, taken as 70.
    const QPoint centre(85, 70);
    const double angle = degrees * kPi / 180;
    shape.rotate(centre, angle);
    QVERIFY(std::abs(shape.angle() - angle) < 1e-9);
    const auto copy = shape.clone(false);
    QVERIFY(std::abs(copy->angle() - angle) < 1e-9);

    // The reference is moved but never turned, so it has the nodes that the turn and the turn back
    // must restore without any rounding left over.
    CTShape reference(QPoint(10, 20), QPoint(160, 121), rectangle);
    reference.moveBy(moveBetween.x(), moveBetween.y());
    shape.moveBy(moveBetween.x(), moveBetween.y());
    QVERIFY(std::abs(shape.angle() - angle) < 1e-9);
    // The turning point has to move along with the shape, or the turn back would leave it
    // displaced.
    shape.rotate(centre + moveBetween, -angle);
    QCOMPARE(values(shape), values(reference));
    QCOMPARE(shape.angle(), reference.angle());

    shape.rotate(centre, angle);
    // Node 1 alone is shifted, so the line from the first to the second point changes direction
    // and a remembered angle would no longer match.
    shape.moveNode(1, 0, 3);
    QCOMPARE(shape.angle(), vectorAngle(shape.secondPoint(), shape.firstPoint()));
}

// All four nodes lie on y = 10, so the box has no height to scale by. The width is left alone as
// well, although it could be scaled.
void tst_Shape::degenerateBoxStaysUnchanged()
{
    auto line = polygonOf({QPoint(0, 10), QPoint(50, 10), QPoint(80, 10), QPoint(20, 10)});
    const QPolygon before = line->polygon();
    line->resizeBy(10, 10);
    QCOMPARE(line->polygon(), before);
    line->setSize(300, 300);
    QCOMPARE(line->polygon(), before);
    line->skew(CTPrlgramm(QPoint(0, 10), 80, 0, 0, 0), 5, 5); // a frame of zero height
    QCOMPARE(line->polygon(), before);
}

void tst_Shape::insertNodeSplitsSegment()
{
    auto shape = shapeOf({{QPoint(0, 0), QPoint(0, 100), QPoint(0, 0)},
                          {QPoint(100, 0), QPoint(100, 0), QPoint(100, 100)},
                          {QPoint(50, -50), QPoint(50, -50), QPoint(50, -50)}});
    shape->insertNode(0, 0.5);
    QCOMPARE(shape->nodeCount(), 4);
    const CTNode *split = shape->node(1);
    // Halving the control polygon repeatedly gives (0, 50), (50, 100), (100, 50), then (25, 75),
    // (75, 75), then (50, 75). The second pair become the new node's arms, and the outer points of
    // the first step shorten the neighbours' arms.
    QCOMPARE(split->position(), QPoint(50, 75));
    QCOMPARE(split->type(), int(CTNode::Smooth));
    QCOMPARE(split->beta(), QPoint(25, 75));
    QCOMPARE(split->alpha(), QPoint(75, 75));
    QCOMPARE(shape->node(0)->alpha(), QPoint(0, 50));
    QCOMPARE(shape->node(2)->beta(), QPoint(100, 50));

    // At t = 0 the new node lies on its outgoing arm's start: it stays a Corner node.
    shape->insertNode(0, 0.0);
    QCOMPARE(shape->node(1)->type(), int(CTNode::Corner));
}

void tst_Shape::insertNodeOnLastSegment()
{
    CTShape shape(QPoint(0, 0), QPoint(90, 90), true);
    const QPoint onCurve = shape.polygon().at(3 * 36 + 18); // t = 0.5 of the last segment
    shape.insertNode(3, 0.5);
    QCOMPARE(shape.nodeCount(), 5);
    // The last segment runs from node 3 back to node 0. The new node is put at the end of the
    // list, so the shape still starts at the same node.
    QCOMPARE(shape.node(4)->position(), onCurve);
    QCOMPARE(shape.node(0)->position(), QPoint(0, 0));
}

// In each row the expected order starts at the top left and runs clockwise on the screen. Rows
// drawn the other way need their order reversed as well as their start moved, and the fifth node
// has to keep its place between its neighbours.
void tst_Shape::referenceCorners_data()
{
    QTest::addColumn<QList<QPoint>>("drawn");
    QTest::addColumn<QList<QPoint>>("expected");
    QTest::newRow("clockwise from another corner")
            << QList<QPoint>({QPoint(100, 100), QPoint(0, 100), QPoint(0, 0), QPoint(100, 0)})
            << QList<QPoint>({QPoint(0, 0), QPoint(100, 0), QPoint(100, 100), QPoint(0, 100)});
    QTest::newRow("counter-clockwise")
            << QList<QPoint>({QPoint(100, 0), QPoint(0, 0), QPoint(0, 100), QPoint(100, 100)})
            << QList<QPoint>({QPoint(0, 0), QPoint(100, 0), QPoint(100, 100), QPoint(0, 100)});
    QTest::newRow("five nodes counter-clockwise")
            << QList<QPoint>({QPoint(0, 0), QPoint(0, 100), QPoint(50, 120), QPoint(100, 100),
                              QPoint(100, 0)})
            << QList<QPoint>({QPoint(0, 0), QPoint(100, 0), QPoint(100, 100), QPoint(50, 120),
                              QPoint(0, 100)});
}

void tst_Shape::referenceCorners()
{
    QFETCH(QList<QPoint>, drawn);
    QFETCH(QList<QPoint>, expected);
    auto shape = polygonOf(drawn);
    // Arms a third along the sides give 36 points a side, so a reversal that failed to swap the
    // arms would change the traced points.
    shape->setLineControlPoints();
    const QPolygon before = shape->polygon();
    shape->setCornerNodes();
    QCOMPARE(positions(*shape), expected);
    QCOMPARE(shape->angle(), 0.0); // the reference axis runs along the top
    // Reversed or rotated, the outline traces the same pixels.
    QList<QPoint> a(before.begin(), before.end());
    QList<QPoint> b = shape->polygon();
    // Start and direction may change, so both lists are sorted by x and then y. Repeated points
    // are kept and must match in number too.
    std::sort(a.begin(), a.end(),
              [](QPoint p, QPoint q) { return std::pair(p.x(), p.y()) < std::pair(q.x(), q.y()); });
    std::sort(b.begin(), b.end(),
              [](QPoint p, QPoint q) { return std::pair(p.x(), p.y()) < std::pair(q.x(), q.y()); });
    QCOMPARE(b, a);
}

void tst_Shape::nearestCornerTieGoesToLaterNode()
{
    auto shape = polygonOf({QPoint(10, 0), QPoint(0, 10), QPoint(100, 100), QPoint(50, 90)});
    // Nodes 0 and 1 both lie 10 units from the box's top-left corner (0, 0).
    QCOMPARE(shape->nearestCornerNode(0), 1);
    // Corners are numbered from 0 to 3, and a number beyond them gives -1.
    QCOMPARE(shape->nearestCornerNode(4), -1);
    CTShape rectangle(QPoint(0, 0), QPoint(10, 10), true);
    QCOMPARE(rectangle.nearestCornerNode(0), -1); // every node is flagged already

    auto onlyFirst = polygonOf({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10)});
    QList<CTNode *> nodes = onlyFirst->nodes();
    nodes.first()->setState(true);
    // Only the first node is flagged, so there is no second flagged one. The unflagged node at
    // (10, 0) is not taken in its place.
    QCOMPARE(onlyFirst->secondPoint(), QPoint(0, 0));
}

void tst_Shape::outlineStepAt()
{
    CTShape shape(QPoint(0, 0), QPoint(90, 90), true);
    const QList<QPoint> points = shape.pointList();
    // Step i runs from point i to point i + 1. Point 40 is (90, 10), and 2 units further down is
    // still within reach of step 39, which ends there: the earlier step is given although the next
    // one passes closer.
    QCOMPARE(shape.outlineStepAt(points.at(40) + QPoint(0, 2)), 39);
    // The centre is 45 units from every side.
    QCOMPARE(shape.outlineStepAt(QPoint(45, 45)), -1);
    // The bottom side runs right to left in steps of 10 units: its points are still found.
    CTShape big(QPoint(0, 0), QPoint(360, 360), true);
    // Point 80 is both the end of step 79 and the start of step 80, and again the earlier one is
    // given.
    QCOMPARE(big.outlineStepAt(big.pointList().at(80)), 79);
}

void tst_Shape::outlineStepAtOnSlantingSides_data()
{
    // Steps of the straight-sided triangle (0, 0), (100, 0), (50, 100): 0 the top side, 2 the
    // right side, 4 the left side; the others have no length.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("step");
    QTest::newRow("on the right side") << QPoint(75, 50) << 2;
    // The side lies on 2x + y = 200, so (77, 51) is 5 / sqrt(5), about 2.2 units, away from it.
    QTest::newRow("two units beside it") << QPoint(77, 51) << 2;
    QTest::newRow("inside, far from every side") << QPoint(55, 40) << -1;
    // Measured to the side's end (100, 0), not to its endless line. The right side starts there
    // too, but step 0 comes first.
    QTest::newRow("beyond the top side's end") << QPoint(102, -2) << 0;
}

void tst_Shape::outlineStepAtOnSlantingSides()
{
    QFETCH(QPoint, point);
    QFETCH(int, step);
    auto triangle = polygonOf({QPoint(0, 0), QPoint(100, 0), QPoint(50, 100)});
    QCOMPARE(triangle->outlineStepAt(point), step);
}

// Exclusive-or feedback: one draw must leave every outline pixel set (a pixel hit twice would
// vanish) and a second draw must erase it all.
void tst_Shape::xorDrawingHitsEveryPixelOnce()
{
    CTShape shape(QPoint(5, 5), QPoint(90, 60), false);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 0));
    // The brush is there to be ignored: if draw() filled the shape, the check at the centre would
    // find white.
    painter.setBrush(Qt::white);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    shape.draw(&painter);
    for (const CTNode *node : shape.nodes())
        QCOMPARE(image.pixel(node->position()), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(47, 32), qRgb(0, 0, 0)); // outline only, no fill
    shape.draw(&painter);
    painter.end();
    // White drawn twice by exclusive-or is black again, so all 10000 pixels must be back.
    QCOMPARE(blackPixels(image), 100 * 100);
}

QTEST_MAIN(tst_Shape)
#include "tst_shape.moc"
