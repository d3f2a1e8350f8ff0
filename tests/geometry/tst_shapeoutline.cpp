/*
 * Checks the outline object that a shape hands out: its box, flattened polygon, hit test, mask and
 * region, winding direction and the rectangles that lines of text may take inside it. Node shapes
 * and turned rectangles go through the same interface and are tested side by side. Outlines keep
 * results once worked out, so a shape that has been changed must have invalidate() called on its
 * outline before it is asked again. lineRect() takes a top, a height and a least width, measured
 * from the top of the shape's box, and answers with a width of 0 when there is no room.
 */
#include "geometry/geometryhelpers.h"
#include "geometry/node.h"
#include "geometry/prlgramm.h"
#include "geometry/rectshape.h"
#include "geometry/shape.h"
#include "geometry/shapeoutline.h"

#include <QPainter>
#include <QPixmap>
#include <QTest>

namespace {

// Builds the same curve run the other way. Reversing the node order makes each outgoing arm an
// incoming one, so alpha and beta must be swapped or the curve would change its form.
std::unique_ptr<CTShape> reversed(const CTShape &shape)
{
    QList<CTNode *> nodes;
    for (int i = shape.nodeCount() - 1; i >= 0; --i) {
        // The node is copied, because the new shape needs nodes of its own and the source stays as
        // it is.
        auto *node = new CTNode(*shape.node(i));
        node->swapControlPoints();
        nodes.append(node);
    }
    return std::make_unique<CTShape>(nodes);
}

std::unique_ptr<CTRectShape> turnedRect(const QRect &r, double angle)
{
    auto shape = std::make_unique<CTRectShape>(r);
    shape->rotate(r.topLeft(), angle);
    // Makes the outline work from the turned corners rather than from anything kept before the
    // turn.
    shape->outline()->invalidate();
    return shape;
}

// True when neighbouring points differ by at most 1 on each axis; diagonal steps and repeated
// points pass. A polygon of no or one point passes too, so callers must check for emptiness
// themselves.
bool isChain(const QPolygon &polygon)
{
    for (qsizetype i = 1; i < polygon.size(); ++i) {
        const QPoint d = polygon.at(i) - polygon.at(i - 1);
        if (std::abs(d.x()) > 1 || std::abs(d.y()) > 1)
            return false;
    }
    return true;
}

qint64 area(const QRegion &region)
{
    qint64 sum = 0;
    for (const QRect &r : region)
        sum += qint64(r.width()) * r.height();
    return sum;
}

} // namespace

class tst_ShapeOutline : public QObject
{
    Q_OBJECT
private slots:
    void nodeOutlineBox();
    void flatteningIsAChainOfPixels_data();
    void flatteningIsAChainOfPixels();
    void hitTest();
    void maskAndMaskedPixmap();
    void bezierPoint();
    void nodeLineRect();
    void nodeLineBelowTheOutline();
    void nodeLinesDoNotDependOnThePlace_data();
    void nodeLinesDoNotDependOnThePlace();
    void lineRectSurvivesOrientation();
    void rectLineRect_data();
    void rectLineRect();
    void turnedRectLinesLieInside_data();
    void turnedRectLinesLieInside();
    void orientation();
    void invalidateRebuilds();
    void regionWithinAPartIsTheRegionThere_data();
    void regionWithinAPartIsTheRegionThere();
};

void tst_ShapeOutline::nodeOutlineBox()
{
    CTShape shape(QPoint(10, 20), QPoint(109, 69), true);
    CTShapeOutline *outline = shape.outline();
    QCOMPARE(outline->origin(), QPoint(10, 20));
    // The box reaches 2 units beyond the last node on the right and at the bottom: 109 becomes 111
    // and 69 becomes 71.
    QCOMPARE(outline->bounds(), QRect(QPoint(10, 20), QPoint(111, 71)));
    // Not the width of bounds(), which is 102 here, whereas height() does match its 52 rows.
    QCOMPARE(outline->width(), 100);
    QCOMPARE(outline->height(), 52);

    const CTRectShape rect(QRect(QPoint(10, 20), QPoint(109, 69)));
    // A rectangle shape counts differently: 100 by 50 units give 97 and 49.
    QCOMPARE(rect.outline()->width(), 97);
    QCOMPARE(rect.outline()->height(), 49);
}

void tst_ShapeOutline::flatteningIsAChainOfPixels_data()
{
    QTest::addColumn<QList<QPoint>>("positions");
    QTest::addColumn<QList<QPoint>>("alphas");
    QTest::addColumn<QList<QPoint>>("betas");
    // Empty lists stand for the plain rectangle, which the test builds with the shape's own
    // constructor.
    QTest::newRow("rectangle") << QList<QPoint>() << QList<QPoint>() << QList<QPoint>();
    // The drawing tool pads short outlines with copies of the last node: segments of no length.
    QTest::newRow("padded copies") << QList<QPoint>({{0, 0}, {40, 30}, {40, 30}, {40, 30}})
                                   << QList<QPoint>({{20, 0}, {40, 30}, {40, 30}, {40, 30}})
                                   << QList<QPoint>({{0, 0}, {40, 10}, {40, 30}, {40, 30}});
    // Control points far outside the box: the curve leaves the sampled bounding box.
    QTest::newRow("bulging") << QList<QPoint>({{0, 0}, {100, 0}})
                             << QList<QPoint>({{-400, -300}, {100, 0}})
                             << QList<QPoint>({{0, 0}, {500, -300}});
}

void tst_ShapeOutline::flatteningIsAChainOfPixels()
{
    QFETCH(QList<QPoint>, positions);
    QFETCH(QList<QPoint>, alphas);
    QFETCH(QList<QPoint>, betas);
    std::unique_ptr<CTShape> shape;
    if (positions.isEmpty()) {
        shape = std::make_unique<CTShape>(QPoint(0, 0), QPoint(99, 49), true);
    } else {
        QList<CTNode *> nodes;
        for (int i = 0; i < positions.size(); ++i) {
            auto *node = new CTNode(positions.at(i));
            node->setControlPoints(alphas.at(i), betas.at(i));
            nodes.append(node);
        }
        shape = std::make_unique<CTShape>(nodes);
    }
    const QPolygon polygon = shape->outline()->polygon();
    // Needed first, as the loop and the chain check below would both pass on an empty polygon.
    QVERIFY(!polygon.isEmpty());
    // The polygon is relative to the outline's origin, not to the page.
    QCOMPARE(polygon.first(), shape->node(0)->position() - shape->outline()->origin());
    for (const QPoint &p : polygon)
        QVERIFY(p.x() >= 0 && p.y() >= 0);
    if (positions.isEmpty())
        QVERIFY(isChain(polygon));
    QVERIFY(shape->outline()->orientation() != 0);
    // The answer doesn't matter: the call only has to return for segments of no length and for
    // wild curves.
    shape->outline()->lineRect(0, 5, 5);
}

void tst_ShapeOutline::hitTest()
{
    CTShape shape(QPoint(10, 20), QPoint(109, 69), false);
    QVERIFY(shape.contains(QPoint(60, 45)));
    QVERIFY(!shape.contains(QPoint(12, 22))); // the ellipse's corner is outside
    QVERIFY(!shape.contains(QPoint(200, 45)));
    QVERIFY(shape.outline()->hitTest(60, 45, 1));
    // The same point hits with 1 and misses with 2, so the last argument takes part in the answer
    // and not just the place.
    QVERIFY(!shape.outline()->hitTest(60, 45, 2));

    CTRectShape rect(QRect(QPoint(100, 100), QPoint(199, 149)));
    rect.rotate(QPoint(100, 100), kHalfPi);
    rect.outline()->invalidate();
    // Turned about (100, 100), the rectangle covers x from 51 to 100 and y from 100 to 199. The
    // point (150, 125) below was inside before the turn and is outside now.
    QVERIFY(rect.contains(QPoint(75, 150)));
    QVERIFY(!rect.contains(QPoint(150, 125)));
    QVERIFY(!rect.outline()->hitTest(75, 150, 0));
}

void tst_ShapeOutline::maskAndMaskedPixmap()
{
    CTShape shape(QPoint(0, 0), QPoint(39, 19), false);
    const QBitmap mask = shape.outline()->mask();
    QCOMPARE(mask.size(), shape.outline()->bounds().size());
    // A bitmap has one bit per pixel, so it is converted to compare its pixels as colours. Set
    // bits come out black.
    const QImage bits = mask.toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(bits.pixel(20, 10), qRgb(0, 0, 0)); // opaque inside
    QCOMPARE(bits.pixel(0, 0), qRgb(255, 255, 255));

    QPixmap picture(100, 100);
    picture.fill(Qt::red);
    const QImage masked = shape.outline()->maskedPixmap(picture, 5, 5).toImage();
    // The result is as large as the region's box, while the mask above has the size of bounds().
    QCOMPARE(masked.size(), shape.outline()->region().boundingRect().size());
    QCOMPARE(masked.pixelColor(20, 10), QColor(Qt::red));
    QCOMPARE(masked.pixelColor(0, 0).alpha(), 0);

    // The picture lies at (-dx, -dy): what it does not cover is white.
    QPixmap small(10, 10);
    small.fill(Qt::blue);
    const QImage shifted = shape.outline()->maskedPixmap(small, -15, -5).toImage();
    // The picture lies at (15, 5) and covers x 15 to 24 and y 5 to 14. That takes in (20, 10) but
    // not (30, 10), which is inside the ellipse all the same.
    QCOMPARE(shifted.pixelColor(20, 10), QColor(Qt::blue));
    QCOMPARE(shifted.pixelColor(30, 10), QColor(Qt::white));
}

void tst_ShapeOutline::bezierPoint()
{
    QCOMPARE(CTShapeOutline::bezierPoint(0, 0, 0, 100, 100, 100, 100, 0, 0.0f), QPoint(0, 0));
    QCOMPARE(CTShapeOutline::bezierPoint(0, 0, 0, 100, 100, 100, 100, 0, 1.0f), QPoint(100, 0));
    // The arguments are the start, two control points and the end as x, y pairs. At 0.5 they weigh
    // 1, 3, 3 and 1 eighths: x is (3 * 100 + 100) / 8 = 50 and y is (300 + 300) / 8 = 75.
    QCOMPARE(CTShapeOutline::bezierPoint(0, 0, 0, 100, 100, 100, 100, 0, 0.5f), QPoint(50, 75));
    // Half away from zero on negative coordinates too.
    QCOMPARE(CTShapeOutline::bezierPoint(0, 0, -1, 0, -2, 0, -3, 0, 0.5f), QPoint(-2, 0));
}

void tst_ShapeOutline::nodeLineRect()
{
    CTShape shape(QPoint(0, 0), QPoint(199, 99), true);
    CTShapeOutline *outline = shape.outline();
    const QRect line = outline->lineRect(0, 20, 50);
    QCOMPARE(line.height(), 20);
    QVERIFY(line.width() >= 50);
    // The default margin of 4 and 2 further units.
    QVERIFY(line.left() >= 6);
    QVERIFY(line.right() <= 199);
    QVERIFY(line.top() >= 0);

    // w = 0 still needs one unit: with the margins set to 0, a 3-unit span is enough.
    outline->setTextMargins(0, 0);
    const QRect wide = outline->lineRect(10, 10, 0);
    QVERIFY(wide.width() > 0);
    // Only the side margin has changed, from 4 to 0. The other top makes no difference, because
    // the left side is upright.
    QCOMPARE(wide.left(), line.left() - 4);

    // Too wide for the outline: no place.
    outline->setTextMargins(4, 0);
    // The outline is 200 units wide, so a least width of 400 can't be met.
    QCOMPARE(outline->lineRect(0, 20, 400).width(), 0);

    // An ellipse gives narrower lines near its top than at its middle.
    CTShape ellipse(QPoint(0, 0), QPoint(199, 99), false);
    const QRect top = ellipse.outline()->lineRect(5, 10, 10);
    const QRect middle = ellipse.outline()->lineRect(45, 10, 10);
    QVERIFY(top.width() > 0);
    QVERIFY(middle.width() > top.width());
    QVERIFY(middle.left() < top.left());
}

void tst_ShapeOutline::nodeLineBelowTheOutline()
{
    CTShape shape(QPoint(0, 0), QPoint(100, 58), true); // widened box ends at page row 60
    // Rows 50 to 69 would pass the end at row 60. The answer for no room has its corner at (0, 0)
    // and a width of 0 but keeps the height asked for, so callers must test the width and not the
    // position.
    QCOMPARE(shape.outline()->lineRect(50, 20, 10), QRect(QPoint(0, 0), QPoint(-1, 19)));
}

void tst_ShapeOutline::nodeLinesDoNotDependOnThePlace_data()
{
    QTest::addColumn<int>("top");
    QTest::newRow("low on the page") << 500;
    QTest::newRow("hanging above the page") << -40;
    QTest::newRow("wholly above the page") << -300;
}

// A block moved, or flipped over its top and moved back, lays out the lines it had.
void tst_ShapeOutline::nodeLinesDoNotDependOnThePlace()
{
    QFETCH(int, top);
    CTShape atTop(QPoint(0, 0), QPoint(199, 99), true);
    CTShape placed(QPoint(0, top), QPoint(199, top + 99), true);
    for (int y : {0, 60, 75, 85}) {
        QCOMPARE(placed.outline()->lineRect(y, 20, 50), atTop.outline()->lineRect(y, 20, 50));
        // The shape is 100 rows high: tops 0, 60 and 75 end by 95 at the latest and fit, while 85
        // would end at 105 and does not.
        QCOMPARE(placed.outline()->lineRect(y, 20, 50).width() > 0, y + 20 <= 100);
    }
}

// The orientation search flattens a coarse copy; the line table must still see full size.
void tst_ShapeOutline::lineRectSurvivesOrientation()
{
    CTShape first(QPoint(0, 0), QPoint(199, 99), false);
    const QRect expected = first.outline()->lineRect(30, 12, 40);
    CTShape second(QPoint(0, 0), QPoint(199, 99), false);
    // The order matters: orientation() is asked before the first lineRect(), while the other
    // ellipse is never asked for it. Both must then give the same line.
    QCOMPARE(second.outline()->orientation(), 1);
    QCOMPARE(second.outline()->lineRect(30, 12, 40), expected);
}

void tst_ShapeOutline::rectLineRect_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("y");
    QTest::addColumn<QRect>("expected");
    // From x = 6 a width of 193 ends at 198, one unit short of the rectangle's last column, 199.
    QTest::newRow("unturned") << 0.0 << 0 << QRect(6, 0, 193, 20);
    // Rows 80 to 99 end on the rectangle's last row, and that already counts as no room. Here the
    // position is kept and only the width becomes 0.
    QTest::newRow("reaching the bottom") << 0.0 << 80 << QRect(6, 80, 0, 20);
    // Within a hair of a full turn the rectangle still lies along the axes; nothing divides by 0.
    QTest::newRow("turned back a hair") << -0.001 << 0 << QRect(6, 0, 193, 20);
    QTest::newRow("half turn") << 3.1415 << 10 << QRect(6, 10, 193, 20);
}

void tst_ShapeOutline::rectLineRect()
{
    QFETCH(double, angle);
    QFETCH(int, y);
    auto shape = turnedRect(QRect(QPoint(0, 0), QPoint(199, 99)), angle);
    QTEST(shape->outline()->lineRect(y, 20, 50), "expected");
}

void tst_ShapeOutline::turnedRectLinesLieInside_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("placesLines");
    QTest::newRow("0.5") << 0.5 << true;
    QTest::newRow("-0.5") << -0.5 << true;
    QTest::newRow("1.2") << 1.2 << true;
    QTest::newRow("2.5") << 2.5 << true;
    QTest::newRow("just off a full turn") << kTwoPi - 0.0101 << true;
    // Rounded corners share a row here: a zero divisor, which must mean "no fit".
    QTest::newRow("near a quarter turn") << 1.5675 << false;
}

// Lines across a turned rectangle are measured horizontally on the page: every line placed
// must lie inside the turned outline, and none may crash on a thin corner.
void tst_ShapeOutline::turnedRectLinesLieInside()
{
    QFETCH(double, angle);
    QFETCH(bool, placesLines);
    auto shape = turnedRect(QRect(QPoint(100, 100), QPoint(299, 199)), angle);
    CTShapeOutline *outline = shape->outline();
    const QRect box = shape->boundingRect();
    bool placed = false;
    for (int y = 0; y < box.height(); y += 7) {
        const QRect line = outline->lineRect(y, 10, 20);
        // The height asked for comes back even when the line has no place.
        QCOMPARE(line.height(), 10);
        if (line.width() == 0)
            continue;
        placed = true;
        for (const QPoint corner : {line.topLeft(), line.bottomRight()}) {
            // Lines are measured from the top left of the turned box, so that corner is added to
            // get a place on the page.
            const QPoint page = corner + box.topLeft();
            QVERIFY2(shape->contains(page),
                     qPrintable(QStringLiteral("y %1: %2,%3").arg(y).arg(page.x()).arg(page.y())));
        }
    }
    // Without this a lineRect() that refused every line would pass, since the loop checks only
    // lines that were placed.
    QCOMPARE(placed, placesLines);
}

void tst_ShapeOutline::orientation()
{
    CTShape clockwise(QPoint(0, 0), QPoint(200, 200), true);
    // 1 stands for clockwise on the screen and -1 for the other way round.
    QCOMPARE(clockwise.outline()->orientation(), 1);
    QCOMPARE(reversed(clockwise)->outline()->orientation(), -1);

    CTShape ellipse(QPoint(0, 0), QPoint(300, 120), false);
    QCOMPARE(ellipse.outline()->orientation(), 1);
    QCOMPARE(reversed(ellipse)->outline()->orientation(), -1);

    CTRectShape rect(QRect(0, 0, 100, 50));
    QCOMPARE(rect.outline()->orientation(), 1);
}

void tst_ShapeOutline::invalidateRebuilds()
{
    CTShape shape(QPoint(0, 0), QPoint(200, 200), true);
    CTShapeOutline *outline = shape.outline();
    // Asking for the orientation, a hit and the mask before the move gives invalidate() earlier
    // results to drop.
    QCOMPARE(outline->orientation(), 1);
    QVERIFY(outline->hitTest(100, 100, 1));
    (void)outline->mask();
    outline->setTextMargins(10, 10);

    shape.moveBy(500, 0);
    outline->invalidate();
    QVERIFY(!outline->hitTest(100, 100, 1));
    QVERIFY(outline->hitTest(600, 100, 1));
    QCOMPARE(outline->origin(), QPoint(500, 0));
    // The shape spans 201 units from 0 to 200, and the box adds 2 on each axis.
    QCOMPARE(outline->mask().size(), QSize(203, 203));
    // The margins survive: a line starts 10 + 2 in from the span's left edge.
    QVERIFY(outline->lineRect(50, 10, 10).left() >= 12);

    // A mirror reverses the winding; the cached orientation must not survive it.
    shape.resize(CTPrlgramm(QRect(500, 0, 201, 201), 0, 0), -1, 1);
    outline->invalidate();
    QCOMPARE(outline->orientation(), -1);
}

void tst_ShapeOutline::regionWithinAPartIsTheRegionThere_data()
{
    QTest::addColumn<bool>("turned"); // a turned rectangle, or else an ellipse
    QTest::addColumn<QRect>("part");
    QTest::newRow("ellipse, top") << false << QRect(0, 0, 400, 300);
    // The part starts left of the ellipse's box, so the region must be cut on the side where the
    // part has nothing.
    QTest::newRow("ellipse, edge crossing the part") << false << QRect(-50, 40, 300, 200);
    // This part lies wholly inside the ellipse, which is almost 400 units wide there, so the
    // answer is the full part.
    QTest::newRow("ellipse, middle") << false << QRect(100, 2900, 250, 250);
    QTest::newRow("ellipse, bottom") << false << QRect(0, 5800, 400, 300);
    QTest::newRow("turned rectangle, middle") << true << QRect(1000, 2000, 500, 500);
    // Nothing of the ellipse lies here, and the answer must be an empty region.
    QTest::newRow("part outside") << false << QRect(5000, 0, 100, 100);
}

// A block far larger than its page draws one part at a time: the region of that part alone is
// the whole region's there.
void tst_ShapeOutline::regionWithinAPartIsTheRegionThere()
{
    QFETCH(bool, turned);
    QFETCH(QRect, part);
    const auto make = [turned]() -> std::unique_ptr<CTGShape> {
        if (turned)
            return turnedRect(QRect(0, 0, 300, 5000), 0.5);
        return std::make_unique<CTShape>(QPoint(0, 0), QPoint(399, 5999), false);
    };
    // Two equal shapes are needed: if one served for both calls, regionWithin() could draw on the
    // whole region already worked out.
    const std::unique_ptr<CTGShape> whole = make();
    const std::unique_ptr<CTGShape> cut = make();
    const QRegion expected = whole->outline()->region() & part;
    const QRegion got = cut->outline()->regionWithin(part);
    // An empty answer is let through here, as an empty rectangle is not contained in the part.
    QVERIFY(got.boundingRect().isEmpty() || part.contains(got.boundingRect()));
    // The exclusive-or of two regions has no area exactly when they cover the same pixels, however
    // each is divided into rectangles.
    QCOMPARE(area(expected.xored(got)), 0);
}

// QTEST_MAIN supplies main() with the application object that QPixmap needs. The include after it
// brings in the meta-object code for a Q_OBJECT class defined in a source file.
QTEST_MAIN(tst_ShapeOutline)
#include "tst_shapeoutline.moc"
