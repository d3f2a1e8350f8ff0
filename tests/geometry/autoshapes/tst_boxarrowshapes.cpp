/*
 * Checks the shapes 1100 to 1110, a box with one to four arrows growing out of its sides, against
 * coordinates worked out by hand. The data slots fill tables, and the checks shared through
 * autoshapetesting.h run once per row; dragPastMiddleLine alone has no table and works on a single
 * shape. The tables cover node and handle counts, starting handles, outlines, mirrored variants
 * and handle limits. Rows with explicit handles use a frame from (100, 200) to (400, 350), with
 * middle lines at x = 250 and y = 275.
 */
#include "autoshapetesting.h"

#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"

#include <QTest>

namespace {

// Only the file and storage tests run through this list; the other tables pick their ids
// themselves.
const QList<int> boxArrowIds = {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110};

} // namespace

class tst_BoxArrowShapes : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds() { checkKind(); }
    void firstHandles_data();
    void firstHandles() { checkFirstHandles(); }
    void layout_data();
    void layout() { checkLayout(); }
    void dragPastMiddleLine();
    void mirrorImages_data();
    void mirrorImages() { checkMirrorImage(); }
    void handleRanges_data();
    void handleRanges() { checkHandleRanges(); }
    void handlesReadFromFile_data() { addHandlesFromFileRows(boxArrowIds); }
    void handlesReadFromFile() { checkHandlesFromFile(); }
    void storage_data() { addStorageRows(boxArrowIds); }
    void storage() { checkStorage(); }
};

void tst_BoxArrowShapes::kinds_data()
{
    addKindColumns();
    // The node count, next to last, is 4 box corners plus 7 nodes per arrow: two where the shaft
    // leaves the box, two where it meets the head, two base corners and the tip. One arrow gives
    // 11, two give 18, three 25 and four 32.
    QTest::newRow("1101 one") << 1101 << int(AutoShapeKind::BoxArrow) << 1101 << 0 << 11 << 2;
    QTest::newRow("1105 two") << 1105 << int(AutoShapeKind::BoxArrow_2) << 1105 << 0 << 18 << 2;
    QTest::newRow("1108 three") << 1108 << int(AutoShapeKind::BoxArrow_3) << 1108 << 0 << 25 << 4;
    QTest::newRow("1110 four") << 1110 << int(AutoShapeKind::BoxArrow_4) << 0 << 0 << 32 << 4;
}

// Drawn from (0, 0) to (479, 239), the frame runs to (480, 240): W 481 and H 241.
void tst_BoxArrowShapes::firstHandles_data()
{
    addFirstHandleColumns();
    const QRect drawn(QPoint(0, 0), QPoint(479, 239));
    const QPoint corner(480, 240);
    const auto row = [&](int typeId, const QList<QPoint> &handles) {
        QTest::newRow(QByteArray::number(typeId)) << typeId << drawn << corner << handles;
    };
    // The first handle sets the box's side and the edge of the shaft, the second the base corner
    // of the head. They match fractions of W and H cut to whole units: 481 / 2 gives 240, 241 / 3
    // gives 80, and 481 * 7 / 8 = 420.875 gives 420.
    row(1100, {{240, 80}, {420, 60}});
    row(1101, {{240, 80}, {60, 60}});
    row(1102, {{160, 120}, {120, 30}});
    row(1103, {{160, 120}, {120, 210}});
    row(1104, {{160, 60}, {120, 30}});
    row(1105, {{120, 80}, {60, 60}});
    row(1106, {{320, 100}, {120, 40}, {420, 75}, {60, 20}});
    // Three arrows need four handles: the box's right side with the side shaft's edge, the box's
    // top with the upright shafts' edge, the side head's corner, and the corner shared by the up
    // and down heads. 1107 has the same points mirrored, such as 480 - 320 = 160.
    row(1107, {{160, 100}, {360, 40}, {60, 75}, {420, 20}});
    row(1108, {{200, 80}, {80, 180}, {150, 30}, {40, 210}});
    row(1109, {{200, 160}, {80, 60}, {150, 210}, {40, 30}});
    row(1110, {{120, 105}, {210, 60}, {60, 90}, {180, 30}});
}

void tst_BoxArrowShapes::layout_data()
{
    // Only one edge of a shaft or head comes from a handle, and the opposite one is mirrored about
    // the middle line. In the first row the shaft's 250 gives 550 - 250 = 300, and the head's 237
    // gives 550 - 237 = 313.
    addLayoutColumns();
    QTest::newRow("box, arrow right")
            << 1100 << QList<QPoint> {{250, 250}, {362, 237}}
            << QList<QPoint> {{100, 200}, {250, 200}, {250, 250}, {362, 250},
                              {362, 237}, {400, 275}, {362, 313}, {362, 300},
                              {250, 300}, {250, 350}, {100, 350}};
    // Four handles fix all 32 nodes by mirroring on both axes. The first, (150, 265), puts the
    // box's sides at 150 and 500 - 150 = 350 and the edges of the level shafts at 265 and 550 -
    // 265 = 285.
    QTest::newRow("box, four arrows")
            << 1110 << QList<QPoint> {{150, 265}, {200, 230}, {130, 240}, {180, 210}}
            << QList<QPoint> {{150, 230}, {200, 230}, {200, 210}, {180, 210}, {250, 200},
                              {320, 210}, {300, 210}, {300, 230}, {350, 230}, {350, 265},
                              {370, 265}, {370, 240}, {400, 275}, {370, 310}, {370, 285},
                              {350, 285}, {350, 320}, {300, 320}, {300, 340}, {320, 340},
                              {250, 350}, {180, 340}, {200, 340}, {200, 320}, {150, 320},
                              {150, 285}, {130, 285}, {130, 310}, {100, 275}, {130, 240},
                              {130, 265}, {150, 265}};
}

// Past the middle line the shaft's handle mirrors the shaft instead of crossing it over.
void tst_BoxArrowShapes::dragPastMiddleLine()
{
    const auto shape = exampleShape(1100, {{250, 250}, {362, 237}});
    const QList<QPoint> before = outlinePositions(*shape);
    // Only the shaft's handle is dragged, to the mirror image of its start, 550 - 250 = 300. The
    // head's handle is left alone, so an unchanged outline also shows that the head has not moved.
    dragHandlesTo(*shape, {{250, 300}});
    QCOMPARE(shape->controlPoints().first(), QPoint(250, 300));
    QCOMPARE(outlinePositions(*shape), before);
}

// W and H are even and the handles lie on even offsets, so that no truncation tells a variant
// from its mirror image.
void tst_BoxArrowShapes::mirrorImages_data()
{
    addMirrorColumns();
    const QSize wide(480, 240);
    // Diagonal rows swap x and y, so they need a frame with equal sides.
    const QSize square(240, 240);
    QTest::newRow("right, left") << 1100 << 1101 << Mirror::LeftRight << wide
                                 << QList<QPoint> {{240, 80}, {420, 60}};
    QTest::newRow("up, down") << 1102 << 1103 << Mirror::TopBottom << wide
                              << QList<QPoint> {{160, 120}, {120, 30}};
    QTest::newRow("right, down") << 1100 << 1103 << Mirror::Diagonal << square
                                 << QList<QPoint> {{120, 80}, {210, 60}};
    QTest::newRow("left, up") << 1101 << 1102 << Mirror::Diagonal << square
                              << QList<QPoint> {{120, 80}, {30, 60}};
    QTest::newRow("two, turned") << 1104 << 1105 << Mirror::Diagonal << square
                                 << QList<QPoint> {{80, 60}, {60, 30}};
    QTest::newRow("two up and down, itself left to right")
            << 1104 << 1104 << Mirror::LeftRight << wide << QList<QPoint> {{80, 60}, {60, 30}};
    QTest::newRow("two left and right, itself top to bottom")
            << 1105 << 1105 << Mirror::TopBottom << wide << QList<QPoint> {{60, 80}, {30, 60}};
    // The side head's corner is at y = 76, not at the 75 a new shape of this size gets, to keep
    // its offset even.
    QTest::newRow("three, box left and right")
            << 1106 << 1107 << Mirror::LeftRight << wide
            << QList<QPoint> {{320, 100}, {120, 40}, {420, 76}, {60, 20}};
    QTest::newRow("three, box at the bottom and at the top")
            << 1108 << 1109 << Mirror::TopBottom << wide
            << QList<QPoint> {{200, 80}, {80, 180}, {150, 30}, {40, 210}};
    QTest::newRow("three, box left and at the top")
            << 1106 << 1109 << Mirror::Diagonal << square
            << QList<QPoint> {{160, 100}, {60, 40}, {210, 76}, {30, 20}};
    QTest::newRow("three, box right and at the bottom")
            << 1107 << 1108 << Mirror::Diagonal << square
            << QList<QPoint> {{80, 100}, {180, 40}, {30, 76}, {210, 20}};
    // The same id stands on both sides: the shape has to be its own mirror image. The 104 replaces
    // a new shape's 105 for the sake of an even offset.
    QTest::newRow("four, itself left to right")
            << 1110 << 1110 << Mirror::LeftRight << wide
            << QList<QPoint> {{120, 104}, {210, 60}, {60, 90}, {180, 30}};
    QTest::newRow("four, itself top to bottom")
            << 1110 << 1110 << Mirror::TopBottom << wide
            << QList<QPoint> {{120, 104}, {210, 60}, {60, 90}, {180, 30}};
}

void tst_BoxArrowShapes::handleRanges_data()
{
    addHandleRangeColumns();
    // The head's corner stays between the box's side and the frame's right side.
    QTest::newRow("arrow right, box pushed past the head")
            << 1100 << QList<QPoint> {{380, 250}, {362, 237}}
            << QList<QPoint> {{380, 250}, {380, 237}};
    // The box's top, y = 240 from the first handle, limits the base of the up head, so 300 is
    // brought back to 240 and x stays.
    QTest::newRow("two up and down, head's base below the box's top")
            << 1104 << QList<QPoint> {{200, 240}, {150, 300}}
            << QList<QPoint> {{200, 240}, {150, 240}};
    // With the box's left side at x0 = 100 the heads' corner moves between L + 200 and L + 300.
    QTest::newRow("three, box right, heads' corner left of its range")
            << 1107 << QList<QPoint> {{200, 262}, {350, 220}, {150, 280}, {150, 205}}
            << QList<QPoint> {{200, 262}, {350, 220}, {150, 280}, {300, 205}};
    // x stops at the frame's right side, 400, and y at the box's top, 220, which the second handle
    // sets. The lower limit of 300 in the row above is halfway between the box's sides at 200 and
    // 400.
    QTest::newRow("three, box right, heads' corner right of the frame")
            << 1107 << QList<QPoint> {{200, 262}, {350, 220}, {150, 280}, {450, 240}}
            << QList<QPoint> {{200, 262}, {350, 220}, {150, 280}, {400, 220}};
    // The same limit turned on its side: the box reaches from y = 250 to 350, and the corner may
    // not rise above the middle of that, 300.
    QTest::newRow("three, box at the bottom, heads' corner above its range")
            << 1108 << QList<QPoint> {{200, 250}, {140, 330}, {150, 220}, {120, 250}}
            << QList<QPoint> {{200, 250}, {140, 330}, {150, 220}, {120, 300}};
    // The third handle puts the left head's base at x = 130, and the up head's corner may not go
    // further left, so 110 becomes 130.
    QTest::newRow("four, up head's corner beyond the left head's base")
            << 1110 << QList<QPoint> {{150, 265}, {200, 230}, {130, 240}, {110, 205}}
            << QList<QPoint> {{150, 265}, {200, 230}, {130, 240}, {130, 205}};
}

// The .moc include has to follow the class, since Q_OBJECT is used in a .cpp file.
QTEST_MAIN(tst_BoxArrowShapes)
#include "tst_boxarrowshapes.moc"
