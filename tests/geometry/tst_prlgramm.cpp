/*
 * Checks CTPrlgramm, a parallelogram given by an origin, two signed side lengths, a skew and a
 * rotation, together with the free angle and point helpers. Most tests build a small frame, apply
 * one operation and compare corners, which come back as whole points. Where rounding could shift a
 * corner, the test allows a small distance instead of asking for equality. The last tests cover
 * frames without usable sides and the order of points().
 */
#include "geometry/geometryhelpers.h"
#include "geometry/prlgramm.h"

#include <QTest>

#include <climits>

class tst_Prlgramm : public QObject
{
    Q_OBJECT
private slots:
    void constructors();
    void vectorAngle_data();
    void vectorAngle();
    void roundsHalfAwayFromZero_data();
    void roundsHalfAwayFromZero();
    void angleHelpers();
    void rotateWrapsOnce();
    void inflateFollowsSigns();
    void normalizeKeepsCorners();
    void frameAroundPoints();
    void identityTransformsKeepPoints_data();
    void identityTransformsKeepPoints();
    void skewMovesOppositeSides();
    void degenerateFramesLeavePointsAlone();
    void queries();
};

void tst_Prlgramm::constructors()
{
    // A default frame has sides of -1, which tells it from a frame of size 0 around a single
    // point.
    const CTPrlgramm null;
    QCOMPARE(null.width(), -1.0);
    QCOMPARE(null.height(), -1.0);
    QCOMPARE(null.skew(), 0.0);
    QCOMPARE(null.topLeft(), QPoint(0, 0));

    // QRect counts both edge pixels, so 10 to 110 is 101 wide. The frame takes that width as a
    // length, which puts its far corner at (111, 71), one past the rectangle's own.
    const CTPrlgramm fromRect(QRect(QPoint(10, 20), QPoint(110, 70)), 0, 0);
    QCOMPARE(fromRect.topLeft(), QPoint(10, 20));
    QCOMPARE(fromRect.width(), 101.0);
    QCOMPARE(fromRect.height(), 51.0);
    QCOMPARE(fromRect.points().at(2), QPoint(111, 71));

    // Built from corner points the sides are plain distances, with nothing added: 100 and not 101.
    const CTPrlgramm corners(QPoint(0, 0), QPoint(100, 0), QPoint(0, 50));
    QCOMPARE(corners.width(), 100.0);
    QCOMPARE(corners.height(), 50.0);
    QCOMPARE(corners.rotation(), 0.0);
    QCOMPARE(corners.skew(), 0.0);

    // This constructor takes its angles in degrees, the skew before the rotation, while rotation()
    // answers in radians.
    const CTPrlgramm degrees(QPoint(5, 6), 30, 40, 0, 90);
    QCOMPARE(degrees.rotation(), kHalfPi);
    QCOMPARE(degrees.topRight(), QPoint(5, 36)); // the first side points down the page
}

void tst_Prlgramm::vectorAngle_data()
{
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<double>("expected");
    // The angle is that of the vector from b to a. As y grows down the page, down is positive and
    // up is negative.
    QTest::newRow("left") << QPoint(-5, 0) << QPoint(0, 0) << kPi;
    QTest::newRow("same point") << QPoint(0, 0) << QPoint(0, 0) << 0.0;
    QTest::newRow("down") << QPoint(0, 50) << QPoint(0, 0) << kHalfPi;
    QTest::newRow("up") << QPoint(3, -4) << QPoint(3, 0) << -kHalfPi;
    QTest::newRow("up left") << QPoint(-1, -1) << QPoint(0, 0) << std::atan(1.0) - kPi;
    QTest::newRow("down left") << QPoint(-1, 1) << QPoint(0, 0) << kPi - std::atan(1.0);
    // Differences beyond the int range must not wrap round.
    QTest::newRow("ends of the int range, left") << QPoint(INT_MIN, 0) << QPoint(INT_MAX, 0) << kPi;
    // In int arithmetic INT_MAX - INT_MIN would typically wrap to -1 and point up left instead of
    // down right.
    QTest::newRow("ends of the int range, diagonal")
            << QPoint(INT_MAX, INT_MAX) << QPoint(INT_MIN, INT_MIN) << std::atan(1.0);
}

void tst_Prlgramm::vectorAngle()
{
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(double, expected);
    // The leading colons are needed: inside the class the plain name finds this test slot and not
    // the helper.
    QCOMPARE(::vectorAngle(a, b), expected);
}

void tst_Prlgramm::roundsHalfAwayFromZero_data()
{
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("x");
    QTest::newRow("-2.5") << -2.5 << -3;
    QTest::newRow("2.5") << 2.5 << 3;
    QTest::newRow("-0.4") << -0.4 << 0;
    QTest::newRow("0.49") << 0.49 << 0;
}

void tst_Prlgramm::roundsHalfAwayFromZero()
{
    QFETCH(double, u);
    QFETCH(int, x);
    // An unturned frame at the origin adds nothing to u, so the result shows the rounding alone.
    const CTPrlgramm frame(QPoint(0, 0), 10, 10, 0, 0);
    QCOMPARE(frame.mapToPage(u, 0).x(), x);
}

void tst_Prlgramm::angleHelpers()
{
    // Degrees come out from 0 up to but not including 360, so -90 gives 270 and a full turn gives
    // 0.
    QCOMPARE(radToDeg(-kHalfPi), 270.0);
    QCOMPARE(radToDeg(kTwoPi), 0.0);
    double a = -0.5;
    normalizeAngle(a);
    QCOMPARE(a, kTwoPi - 0.5);
    QCOMPARE(degToRad(180), kPi);
    // The middle is (-1.5, 1.5), and both halves round away from zero.
    QCOMPARE(midPoint(QPoint(0, 0), QPoint(-3, 3)), QPoint(-2, 2));
    QCOMPARE(pointDistance(QPoint(0, 0), QPoint(3, 4)), 5.0);
    // The angle goes through single precision: a quarter turn lands exactly after rounding.
    QCOMPARE(rotatePoint(QPoint(10, 0), QPoint(0, 0), float(kHalfPi)), QPoint(0, 10));
}

void tst_Prlgramm::rotateWrapsOnce()
{
    CTPrlgramm frame(QPoint(0, 0), 10, 10, 0, 0);
    // 6 + 1 = 7 is more than a full turn of about 6.28, so one turn comes off and about 0.72 is
    // left.
    frame.setRotation(6.0);
    frame.rotate(QPoint(0, 0), 1.0);
    QCOMPARE(frame.rotation(), 7.0 - kTwoPi);

    // Only a single turn is taken off: 20 becomes about 13.72, which is still more than a full
    // turn. Callers cannot count on a range after larger angles.
    frame.setRotation(20.0);
    frame.rotate(QPoint(0, 0), 0.0);
    QCOMPARE(frame.rotation(), 20.0 - kTwoPi);

    // The origin travels round the given centre as well, here from (10, 0) to (0, 10).
    CTPrlgramm moved(QPoint(10, 0), 10, 10, 0, 0);
    moved.rotate(QPoint(0, 0), kHalfPi);
    QCOMPARE(moved.topLeft(), QPoint(0, 10));
}

void tst_Prlgramm::inflateFollowsSigns()
{
    // With a width of -20 the frame extends to the left of its origin, so growing outward moves
    // the origin right to 105 but up to 95. Each side gains 5 at both ends, with its sign kept.
    CTPrlgramm frame(QPoint(100, 100), -20, 10, 0, 0);
    frame.inflate(5);
    QCOMPARE(frame.width(), -30.0);
    QCOMPARE(frame.height(), 20.0);
    QCOMPARE(frame.topLeft(), QPoint(105, 95));

    const CTPrlgramm plain(QPoint(0, 0), 10, 10, 0, 0);
    // handlePoints() gives the corners of a frame grown by 2, and index 2 is the corner opposite
    // the origin.
    const QPolygon handles = plain.handlePoints(2);
    QCOMPARE(handles.first(), QPoint(-2, -2));
    QCOMPARE(handles.at(2), QPoint(12, 12));
    QCOMPARE(plain.topLeft(), QPoint(0, 0)); // the frame itself does not move
}

void tst_Prlgramm::normalizeKeepsCorners()
{
    CTPrlgramm frame(QPoint(50, 60), -20, -10, 10, 30);
    // The first four entries of points() are the corners. The midpoints and the centre after them
    // are left out.
    QPolygon before = frame.points().mid(0, 4);
    frame.normalize();
    QVERIFY(frame.width() > 0);
    QVERIFY(frame.height() > 0);
    const QPolygon after = frame.points().mid(0, 4);
    // Same parallelogram, other origin: every old corner is still a corner.
    for (const QPoint &p : after) {
        // Corners are rounded to whole points, and starting from another origin can round
        // differently, so a distance of 1 still counts as the same corner.
        bool found = false;
        for (const QPoint &q : before)
            found = found || (p - q).manhattanLength() <= 1;
        QVERIFY2(found, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }
}

void tst_Prlgramm::frameAroundPoints()
{
    // A single point gives a frame of size 0 at that point, whatever angles are asked for.
    const CTPrlgramm single(QPolygon({QPoint(7, 9)}), 0.2, 0.3);
    QCOMPARE(single.width(), 0.0);
    QCOMPARE(single.height(), 0.0);
    QCOMPARE(single.topLeft(), QPoint(7, 9));

    // A square of side 100 turned by 30 degrees, framed at its own angle.
    const CTPrlgramm turned(QPoint(20, 30), 100, 100, 0, 30);
    // This constructor takes radians, so rotation() can be passed straight in. The corners it gets
    // are already rounded, hence the tolerances below.
    const CTPrlgramm around(turned.points().mid(0, 4), 0, turned.rotation());
    QVERIFY(std::abs(around.width() - 100) < 1.5);
    QVERIFY(std::abs(around.height() - 100) < 1.5);
    QVERIFY((around.topLeft() - QPoint(20, 30)).manhattanLength() <= 2);
}

void tst_Prlgramm::identityTransformsKeepPoints_data()
{
    QTest::addColumn<double>("skew");
    QTest::addColumn<double>("rotation");
    QTest::newRow("plain") << 0.0 << 0.0;
    QTest::newRow("turned") << 0.0 << 0.7;
    QTest::newRow("skewed and turned") << 0.3 << -1.1;
}

void tst_Prlgramm::identityTransformsKeepPoints()
{
    QFETCH(double, skew);
    QFETCH(double, rotation);
    CTPrlgramm frame(QPoint(10, 20), 80, 40, 0, 0);
    frame.setSkew(skew);
    frame.setRotation(rotation);
    // The frame's origin, a point near its middle and one well outside it.
    for (const QPoint p : {QPoint(10, 20), QPoint(55, 47), QPoint(-30, 200)}) {
        QCOMPARE(frame.scalePoint(p, 1, 1), p);
        QCOMPARE(frame.skewPoint(p, 0, 0), p);
    }
    // The two mappings must undo each other, also when the frame is skewed and turned.
    QCOMPARE(frame.mapFromPage(frame.mapToPage(30, 10)), QPoint(30, 10));
}

void tst_Prlgramm::skewMovesOppositeSides()
{
    CTPrlgramm frame(QPoint(0, 0), 100, 50, 0, 0);
    // The top side stays and the bottom side slides 10 to the left.
    frame.skewX(10);
    QCOMPARE(frame.topRight(), QPoint(100, 0));
    QCOMPARE(frame.bottomLeft(), QPoint(-10, 50));
    QCOMPARE(frame.bottomRight(), QPoint(90, 50));

    CTPrlgramm other(QPoint(0, 0), 100, 50, 0, 0);
    // Here the left side stays and the right side slides down by 10.
    other.skewY(10);
    QCOMPARE(other.topRight(), QPoint(100, 10));
    QCOMPARE(other.bottomLeft(), QPoint(0, 50));
    QCOMPARE(other.bottomRight(), QPoint(100, 60));

    const CTPrlgramm plain(QPoint(0, 0), 100, 50, 0, 0);
    // The point lies at the full height of the frame and so takes the whole shift of 20, to the
    // right, unlike the bottom side under a positive skewX().
    QCOMPARE(plain.skewPoint(QPoint(100, 50), 20, 0), QPoint(120, 50));
    // Scaling is measured from the frame's origin: 100 * 2 = 200 and 50 * 0.5 = 25.
    QCOMPARE(plain.scalePoint(QPoint(100, 50), 2, 0.5), QPoint(200, 25));
}

// Zero sides and parallel sides have no local coordinates to scale or shear in.
void tst_Prlgramm::degenerateFramesLeavePointsAlone()
{
    const CTPrlgramm flat(QPoint(0, 0), 100, 0, 0, 0);
    QCOMPARE(flat.skewPoint(QPoint(30, 0), 5, 5), QPoint(30, 0));

    CTPrlgramm parallel(QPoint(0, 0), 100, 50, 0, 0);
    // A skew of a quarter turn lays the second side along the first, so no point off that line can
    // be expressed in the two.
    parallel.setSkew(kHalfPi);
    QCOMPARE(parallel.scalePoint(QPoint(30, 40), 2, 2), QPoint(30, 40));
    QCOMPARE(parallel.skewPoint(QPoint(30, 40), 2, 2), QPoint(30, 40));

    // Even a shift of 0 has to work out a new side, here one without length, and the angle must
    // come out as 0.
    CTPrlgramm collapsed(QPoint(0, 0), 100, 0, 0, 0);
    collapsed.skewX(0);
    QCOMPARE(collapsed.height(), 0.0);
    QCOMPARE(collapsed.skew(), 0.0);
    CTPrlgramm narrow(QPoint(0, 0), 0, 50, 0, 0);
    narrow.skewY(0);
    QCOMPARE(narrow.width(), 0.0);
    QCOMPARE(narrow.rotation(), 0.0);
}

void tst_Prlgramm::queries()
{
    const CTPrlgramm frame(QPoint(0, 0), 100, 50, 0, 0);
    // The corners come first, clockwise from the origin, then the middles of the top, right,
    // bottom and left sides, and last the centre. Other code may index into this order, as the
    // tests above do with 2 for the far corner.
    QCOMPARE(frame.points(),
             QPolygon({QPoint(0, 0), QPoint(100, 0), QPoint(100, 50), QPoint(0, 50), QPoint(50, 0),
                       QPoint(100, 25), QPoint(50, 50), QPoint(0, 25), QPoint(50, 25)}));
    QCOMPARE(frame.boundingRect(), QRect(QPoint(0, 0), QPoint(100, 50)));
    QVERIFY(frame.contains(QPoint(50, 25)));
    QVERIFY(!frame.contains(QPoint(150, 25)));
    // Touching the edge counts as inside: the far corner is at x 100, so a rectangle that ends at
    // 100 holds the frame and one that ends at 99 does not.
    QVERIFY(frame.isInside(QRect(QPoint(0, 0), QPoint(100, 50))));
    QVERIFY(!frame.isInside(QRect(QPoint(0, 0), QPoint(99, 50))));
}

QTEST_MAIN(tst_Prlgramm)
#include "tst_prlgramm.moc"
