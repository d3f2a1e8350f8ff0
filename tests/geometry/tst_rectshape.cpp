/*
 * Checks a rectangle shape that reports an unturned rectangle, an angle and a centre, against
 * corners worked out by hand. Each test builds its own shapes, applies turns, moves or size
 * changes and reads the result back. rect() gives the stored rectangle while polygon() gives the
 * corners where they really lie, so the two part ways once a shape is turned. Coordinates are
 * whole units with y growing downwards, and corners are inclusive: (10, 20) to (109, 69) is 100 by
 * 50.
 */
#include "geometry/geometryhelpers.h"
#include "geometry/node.h"
#include "geometry/prlgramm.h"
#include "geometry/rectshape.h"
#include "geometry/shapeoutline.h"

#include <QImage>
#include <QPainter>
#include <QTest>

// Qt Test runs the private slots as separate tests. The class has no fields, so nothing carries
// over from one test to the next.
class tst_RectShape : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void unrotatedOutline();
    void drawCoversTheRectangleExactly();
    void rotation();
    void sizeChangesMoveTheCentre();
    void moves();
    void resizeInFrame();
    void skewLeavesShape();
    void nodesAreCornersOwnedByShape();
    void clone();
};

void tst_RectShape::construction()
{
    const CTRectShape null;
    // QRect counts its right and bottom edges in, so -1 there means a width and height of 0. Even
    // this null shape has an outline.
    QCOMPARE(null.rect(), QRect(QPoint(0, 0), QPoint(-1, -1)));
    QCOMPARE(null.angle(), 0.0);
    QVERIFY(null.outline());

    const CTRectShape reversed(QRect(QPoint(50, 40), QPoint(10, 20)));
    // Corners given bottom right first are put in order on both axes: x 50, 10 becomes 10, 50 and
    // y 40, 20 becomes 20, 40.
    QCOMPARE(reversed.rect(), QRect(QPoint(10, 20), QPoint(50, 40)));
    QCOMPARE(reversed.center(), QPoint(30, 30));
    QVERIFY(reversed.isRectShape());
    QVERIFY(!reversed.isParametric());
    QVERIFY(!reversed.owner());
}

void tst_RectShape::unrotatedOutline()
{
    const CTRectShape shape(QRect(QPoint(10, 20), QPoint(109, 69)));
    const QPolygon expected({QPoint(10, 20), QPoint(109, 20), QPoint(109, 69), QPoint(10, 69)});
    QCOMPARE(shape.polygon(), expected);
    QCOMPARE(shape.pointList(), QList<QPoint>(expected));
    QCOMPARE(shape.boundingRect(), QRect(QPoint(10, 20), QPoint(109, 69)));
    // The qualified call runs the base class's version, which must agree with what the rectangle
    // answers itself.
    QCOMPARE(shape.CTGShape::boundingRect(), QRect(QPoint(10, 20), QPoint(109, 69)));
    QCOMPARE(shape.firstPoint(), QPoint(10, 20));
    QCOMPARE(shape.secondPoint(), QPoint(109, 20));
}

// Rectangles cover exactly their w x h pixels, as stored outlines expect.
void tst_RectShape::drawCoversTheRectangleExactly()
{
    const CTRectShape shape(QRect(QPoint(10, 20), QPoint(109, 69)));
    QImage image(130, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter painter(&image);
        // A pen of width 0 is cosmetic, one pixel wide at any scale. QPainter::drawRect() with
        // such a pen and the full 100 by 50 size would reach (110, 70), one pixel too far, which
        // the white checks below would catch.
        painter.setPen(QPen(Qt::black, 0));
        shape.draw(&painter);
    }
    QCOMPARE(image.pixel(109, 69), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(110, 69), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(109, 70), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(10, 20), qRgb(0, 0, 0));
}

void tst_RectShape::rotation()
{
    CTRectShape shape(QRect(QPoint(10, 20), QPoint(109, 69)));
    shape.rotate(QPoint(10, 20), kHalfPi);
    const QPolygon corners = shape.polygon();
    // The turning point is the top-left corner itself, so it stays. The top-right corner lies 99
    // units to its right and ends 99 units below it, at 20 + 99 = 119.
    QCOMPARE(corners.at(0), QPoint(10, 20));
    QCOMPARE(corners.at(1), QPoint(10, 119)); // y grows downwards: clockwise on the screen
    QCOMPARE(shape.angle(), kHalfPi);
    QCOMPARE(shape.rect(), QRect(QPoint(10, 20), QPoint(109, 69))); // stored unturned

    CTRectShape back(QRect(QPoint(0, 0), QPoint(99, 49)));
    back.rotate(QPoint(0, 0), -0.5);
    // rotate() brings a negative angle into the range of one full turn, so -0.5 is told as two pi
    // less 0.5.
    QCOMPARE(back.angle(), kTwoPi - 0.5);
    QCOMPARE(back.boundingRect(), back.CTGShape::boundingRect());
    QVERIFY(back.boundingRect() != back.rect());

    // Turning about another point moves the anchor and the centre.
    CTRectShape about(QRect(QPoint(10, 0), QPoint(19, 9)));
    about.rotate(QPoint(0, 0), kPi);
    QCOMPARE(about.rect().topLeft(), QPoint(-10, 0));
    // The unturned centre is (14, 4), as (10 + 19) / 2 gives 14 in whole units, and a half turn
    // about the origin negates it. rect() now starts at (-10, 0) and is still unturned, so its own
    // middle is not the shape's centre.
    QCOMPARE(about.center(), QPoint(-14, -4));
}

void tst_RectShape::sizeChangesMoveTheCentre()
{
    CTRectShape shape(QRect(QPoint(10, 20), QPoint(109, 69)));
    shape.resizeBy(10, 0);
    QCOMPARE(shape.rect(), QRect(QPoint(10, 20), QPoint(119, 69)));
    QCOMPARE(shape.center(), QPoint(64, 44));
    shape.setSize(50, 30);
    QCOMPARE(shape.rect(), QRect(QPoint(10, 20), QPoint(59, 49)));
    QCOMPARE(shape.center(), QPoint(34, 34));

    // A turned shape keeps its top-left corner and grows along its own sides.
    CTRectShape turned(QRect(QPoint(10, 20), QPoint(109, 69)));
    turned.rotate(QPoint(10, 20), kHalfPi);
    turned.setSize(40, 20);
    const QPolygon corners = turned.polygon();
    QCOMPARE(corners.at(0), QPoint(10, 20));
    // The opposite corner lies (39, 19) from the anchor before the turn. A quarter turn makes that
    // (-19, 39), and added to (10, 20) it gives (-9, 59).
    QCOMPARE(corners.at(2), QPoint(-9, 59));
    // Halfway between the corners (10, 20) and (-9, 59), rounded down to whole units.
    QCOMPARE(turned.center(), QPoint(0, 39));
    // Turning back about the centre now gives the same rectangle in its place.
    turned.rotate(turned.center(), -kHalfPi);
    // The anchor lies (10, -19) from the centre (0, 39). Turned back it lies (-19, -10) from it,
    // at (-19, 29), and 40 by 20 units from there end at (20, 48).
    QCOMPARE(turned.boundingRect(), QRect(QPoint(-19, 29), QPoint(20, 48)));
}

void tst_RectShape::moves()
{
    CTRectShape shape(QRect(QPoint(10, 20), QPoint(109, 69)));
    shape.moveBy(5, -5);
    QCOMPARE(shape.rect(), QRect(QPoint(15, 15), QPoint(114, 64)));
    QCOMPARE(shape.center(), QPoint(64, 39));
    shape.moveTo(QPoint(0, 0));
    QCOMPARE(shape.rect(), QRect(QPoint(0, 0), QPoint(99, 49)));
    QCOMPARE(shape.center(), QPoint(49, 24));
}

void tst_RectShape::resizeInFrame()
{
    CTRectShape shape(QRect(QPoint(10, 20), QPoint(109, 69)));
    const CTPrlgramm frame(QRect(QPoint(10, 20), QPoint(109, 69)), 0, 0);
    shape.resize(frame, 2, 1);
    // The distance between the corners is scaled, not the width in pixels: 10 + 2 * 99 = 208.
    QCOMPARE(shape.rect(), QRect(QPoint(10, 20), QPoint(208, 69)));
    // The centre is scaled as a point of its own: 10 + 2 * (59 - 10) = 108. Taking the middle of
    // the new rectangle would give 109.
    QCOMPARE(shape.center(), QPoint(108, 44));

    CTRectShape turned(QRect(QPoint(0, 0), QPoint(99, 49)));
    turned.rotate(QPoint(0, 0), 0.5);
    turned.resize(CTPrlgramm(QRect(QPoint(0, 0), QPoint(99, 49)), 0, 0), -1, 1);
    QCOMPARE(turned.angle(), -0.5); // a mirror turns the other way
    // A mirrored rectangle is not put in order again: its right edge lies left of its left edge.
    // The angle is not brought back into one full turn either.
    QCOMPARE(turned.rect(), QRect(QPoint(0, 0), QPoint(-99, 49)));
}

void tst_RectShape::skewLeavesShape()
{
    CTRectShape shape(QRect(QPoint(10, 20), QPoint(109, 69)));
    shape.rotate(QPoint(0, 0), 0.3);
    const QPolygon before = shape.polygon();
    const QPoint centre = shape.center();
    shape.skew(CTPrlgramm(QRect(0, 0, 200, 200), 0, 0), 30, 40);
    // The exact comparison of corners and centre shows that skew() does nothing to a rectangle,
    // even a turned one.
    QCOMPARE(shape.polygon(), before);
    QCOMPARE(shape.center(), centre);
}

void tst_RectShape::nodesAreCornersOwnedByShape()
{
    CTRectShape shape(QRect(QPoint(0, 0), QPoint(99, 49)));
    shape.rotate(QPoint(0, 0), 0.25);
    const QList<CTNode *> nodes = shape.nodes();
    QCOMPARE(nodes.size(), 4);
    const QPolygon corners = shape.polygon();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(nodes.at(i)->position(), corners.at(i));
        // The control point sits on its node, as on a straight side.
        QCOMPARE(nodes.at(i)->alpha(), corners.at(i));
        QCOMPARE(nodes.at(i)->type(), int(CTNode::Corner));
    }
    // Asking again hands out the same nodes: the caller never has to delete them.
    QCOMPARE(shape.nodes(), nodes);
}

void tst_RectShape::clone()
{
    CTRectShape shape(QRect(QPoint(10, 20), QPoint(109, 69)));
    shape.rotate(QPoint(10, 20), 1.0);
    const std::unique_ptr<CTGShape> bare = shape.clone(false);
    QVERIFY(!bare->outline());
    QVERIFY(bare->isRectShape());
    // The copy without an outline still has the turn, so its corners can be worked out.
    QCOMPARE(bare->polygon(), shape.polygon());
    QCOMPARE(bare->angle(), shape.angle());
    const std::unique_ptr<CTGShape> full = shape.clone(true);
    // The full copy gets an outline of its own rather than sharing the original's.
    QVERIFY(full->outline() && full->outline() != shape.outline());
}

QTEST_MAIN(tst_RectShape)
#include "tst_rectshape.moc"
