/*
 * Checks the arrow shapes 1000 to 1014 against coordinates worked out by hand: their parameters
 * and counts, the handles a new shape starts with, the outline laid out from given handles, and
 * the limits that handles are held to. Qt Test pairs a slot with the _data slot of the same name
 * and runs the check once per row. Apart from dragPastMiddleLine, the test slots only forward to
 * checks shared through autoshapetesting.h. Rows with explicit handles use a frame reaching from x
 * = 100 to 400 and y = 200 to 350, so its middle lines are x = 250 and y = 275.
 */
#include "autoshapetesting.h"

#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"

#include <QTest>

namespace {

// Feeds only the file and storage tests. The other tables name their ids row by row, so a new
// arrow has to be entered in both places to be covered fully.
const QList<int> arrowIds = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
                             1008, 1009, 1010, 1011, 1012, 1013, 1014};

} // namespace

class tst_ArrowShapes : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds() { checkKind(); }
    void firstHandles_data();
    void firstHandles() { checkFirstHandles(); }
    void layout_data();
    void layout() { checkLayout(); }
    void dragPastMiddleLine_data();
    void dragPastMiddleLine();
    void mirrorImages_data();
    void mirrorImages() { checkMirrorImage(); }
    void handleRanges_data();
    void handleRanges() { checkHandleRanges(); }
    void handlesReadFromFile_data() { addHandlesFromFileRows(arrowIds); }
    void handlesReadFromFile() { checkHandlesFromFile(); }
    void storage_data() { addStorageRows(arrowIds); }
    void storage() { checkStorage(); }
};

void tst_ArrowShapes::kinds_data()
{
    // Qt Test needs the columns before the first row, and each row must supply its values in the
    // same order and with the same types.
    addKindColumns();
    // The kind is passed as an int because the streamed type has to match the column's type
    // exactly.
    const int arrow = int(AutoShapeKind::Arrow);
    // The last two numbers count outline nodes and handles: the layout rows of 1000 list 8 points
    // and one handle.
    QTest::newRow("1000 right") << 1000 << arrow << 1000 << 0 << 8 << 1;
    QTest::newRow("1003 down") << 1003 << arrow << 1003 << 0 << 8 << 1;
    // A notched tail keeps the direction of the plain arrow and adds a handle.
    QTest::newRow("1004 notched right") << 1004 << arrow << 1000 << 1 << 8 << 2;
    QTest::newRow("1007 notched down") << 1007 << arrow << 1003 << 1 << 8 << 2;
    // A head takes five nodes: its tip, two base corners and the two points where the shaft meets
    // the base. Two heads give 10; four heads give 20, plus four inner corners between the shafts,
    // 24 in all.
    QTest::newRow("1009 double") << 1009 << int(AutoShapeKind::Arrow_2) << 1009 << 0 << 10 << 1;
    QTest::newRow("1012 three") << 1012 << int(AutoShapeKind::Arrow_3) << 1012 << 0 << 17 << 3;
    // This arrow maps onto itself under both flips, so there is no direction to tell apart and the
    // value after the kind is 0, not a type id.
    QTest::newRow("1014 four") << 1014 << int(AutoShapeKind::Arrow_4) << 0 << 0 << 24 << 3;
}

// Drawn from (0, 0) to (479, 239), the frame runs to (480, 240): W 481 and H 241.
void tst_ArrowShapes::firstHandles_data()
{
    addFirstHandleColumns();
    const QRect drawn(QPoint(0, 0), QPoint(479, 239));
    const QPoint corner(480, 240);
    const auto row = [&](int typeId, const QList<QPoint> &handles) {
        QTest::newRow(QByteArray::number(typeId)) << typeId << drawn << corner << handles;
    };
    // The starting handles match fractions of W and H with the remainder cut off: 481 * 3 / 4 =
    // 360.75 gives 360, and 241 / 3 = 80.33 gives 80.
    row(1000, {{360, 80}});
    row(1001, {{120, 80}});
    row(1002, {{160, 60}});
    row(1003, {{160, 180}});
    // The second handle is the notch. It starts on the middle line, 241 / 2 = 120.5 cut to 120, a
    // quarter of W in from the tail.
    row(1004, {{360, 80}, {120, 120}});
    row(1005, {{120, 80}, {360, 120}});
    row(1006, {{160, 60}, {240, 180}});
    row(1007, {{160, 180}, {240, 60}});
    // With heads at both ends, each is half as deep as a single one: 241 / 8 gives 30 where 1002
    // has 60.
    row(1008, {{160, 30}});
    row(1009, {{60, 80}});
    // The order of the handles matters: the up head's base corner, the side head's base corner,
    // then the inner corner between the shafts. 1011 has the same points mirrored, 480 - 420 = 60
    // and 480 - 160 = 320.
    row(1010, {{240, 30}, {420, 90}, {160, 105}});
    row(1011, {{240, 30}, {60, 90}, {320, 105}});
    row(1012, {{60, 120}, {180, 30}, {210, 160}});
    row(1013, {{60, 120}, {180, 210}, {210, 80}});
    row(1014, {{60, 90}, {180, 30}, {210, 105}});
}

void tst_ArrowShapes::layout_data()
{
    // In the first row the handle's x = 325 is the base of the head and its y = 250 the upper edge
    // of the shaft. The lower edge is mirrored about y = 275: 200 + 350 - 250 = 300. The last node
    // is the middle of the tail, the one a notch moves.
    addLayoutColumns();
    // The tip lies at L + W, one unit right of frame node 2.
    QTest::newRow("right arrow") << 1000 << QList<QPoint> {{325, 250}}
                                 << QList<QPoint> {{100, 250}, {325, 250}, {325, 200}, {400, 275},
                                                   {325, 350}, {325, 300}, {100, 300}, {100, 275}};
    // Both edges of the shaft fall on the middle line. The outline still has 8 nodes, the last two
    // on the same point.
    QTest::newRow("shaft of no thickness")
            << 1000 << QList<QPoint> {{325, 275}}
            << QList<QPoint> {{100, 275}, {325, 275}, {325, 200}, {400, 275},
                              {325, 350}, {325, 275}, {100, 275}, {100, 275}};
    // The notch handle is put back on the middle line and carries the tail's middle node.
    QTest::newRow("notched, handle below the middle")
            << 1004 << QList<QPoint> {{325, 250}, {160, 320}}
            << QList<QPoint> {{100, 250}, {325, 250}, {325, 200}, {400, 275},
                              {325, 350}, {325, 300}, {100, 300}, {160, 275}};
    // A notch handle at the tail's own x = 100 leaves no depth, so the outline equals that of the
    // plain arrow in the first row.
    QTest::newRow("notched, flat tail")
            << 1004 << QList<QPoint> {{325, 250}, {100, 275}}
            << QList<QPoint> {{100, 250}, {325, 250}, {325, 200}, {400, 275},
                              {325, 350}, {325, 300}, {100, 300}, {100, 275}};
    // Upright arrows swap the roles of x and y: 150 is a side of the shaft, mirrored to 100 + 400
    // - 150 = 350, and 240 is the base of the head. The notch keeps its y = 320, while its x = 310
    // gives way to the middle, 250.
    QTest::newRow("notched up") << 1006 << QList<QPoint> {{150, 240}, {310, 320}}
                                << QList<QPoint> {{150, 240}, {100, 240}, {250, 200}, {400, 240},
                                                  {350, 240}, {350, 350}, {250, 320}, {150, 350}};
}

// Past the middle line a handle mirrors the shafts and heads instead of crossing them over.
void tst_ArrowShapes::dragPastMiddleLine_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::addColumn<QList<QPoint>>("draggedTo");
    QTest::newRow("right arrow, below the middle")
            << 1000 << QList<QPoint> {{325, 250}} << QList<QPoint> {{325, 300}};
    // The target is mirrored on both axes: 500 - 170 = 330 and 550 - 240 = 310.
    QTest::newRow("double arrow, from the upper left into the lower right quarter")
            << 1008 << QList<QPoint> {{170, 240}} << QList<QPoint> {{330, 310}};
    QTest::newRow("four arrows, into the lower right quarter")
            << 1014 << QList<QPoint> {{130, 250}, {220, 210}, {240, 260}}
            << QList<QPoint> {{370, 300}, {280, 340}, {260, 290}};
}

void tst_ArrowShapes::dragPastMiddleLine()
{
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    QFETCH(QList<QPoint>, draggedTo);
    const auto shape = exampleShape(typeId, handles);
    // Taken before the drag, because dragging lays out the same shape again.
    const QList<QPoint> before = outlinePositions(*shape);
    dragHandlesTo(*shape, draggedTo);
    // The handles must stay where they were dropped, not jump back to the mirrored side. The
    // conversion gives QCOMPARE the same type on both sides.
    QCOMPARE(QList<QPoint>(shape->controlPoints()), draggedTo);
    QCOMPARE(outlinePositions(*shape), before);
}

// W and H are even and the handles lie on even offsets, so that no truncation tells a variant
// from its mirror image.
void tst_ArrowShapes::mirrorImages_data()
{
    addMirrorColumns();
    const QSize wide(480, 240);
    // A diagonal mirror swaps x and y, which maps a frame onto itself only if it is square.
    const QSize square(240, 240);
    QTest::newRow("right, left") << 1000 << 1001 << Mirror::LeftRight << wide
                                 << QList<QPoint> {{360, 80}};
    QTest::newRow("up, down") << 1002 << 1003 << Mirror::TopBottom << wide
                              << QList<QPoint> {{160, 60}};
    QTest::newRow("right, down") << 1000 << 1003 << Mirror::Diagonal << square
                                 << QList<QPoint> {{180, 80}};
    QTest::newRow("left, up") << 1001 << 1002 << Mirror::Diagonal << square
                              << QList<QPoint> {{60, 80}};
    QTest::newRow("notched right, left")
            << 1004 << 1005 << Mirror::LeftRight << wide << QList<QPoint> {{360, 80}, {120, 120}};
    QTest::newRow("notched up, down")
            << 1006 << 1007 << Mirror::TopBottom << wide << QList<QPoint> {{160, 60}, {240, 180}};
    QTest::newRow("notched right, down")
            << 1004 << 1007 << Mirror::Diagonal << square << QList<QPoint> {{180, 80}, {60, 120}};
    QTest::newRow("notched left, up")
            << 1005 << 1006 << Mirror::Diagonal << square << QList<QPoint> {{60, 80}, {180, 120}};
    QTest::newRow("double, turned")
            << 1008 << 1009 << Mirror::Diagonal << square << QList<QPoint> {{80, 30}};
    QTest::newRow("double up and down, itself left to right")
            << 1008 << 1008 << Mirror::LeftRight << wide << QList<QPoint> {{80, 30}};
    QTest::newRow("double left and right, itself top to bottom")
            << 1009 << 1009 << Mirror::TopBottom << wide << QList<QPoint> {{60, 80}};
    // The inner corner is at y = 104, not at the 105 of a new shape this size, to keep its offset
    // even.
    QTest::newRow("three, side head right and left")
            << 1010 << 1011 << Mirror::LeftRight << wide
            << QList<QPoint> {{240, 30}, {420, 90}, {160, 104}};
    QTest::newRow("three, side head up and down")
            << 1012 << 1013 << Mirror::TopBottom << wide
            << QList<QPoint> {{60, 120}, {180, 30}, {210, 160}};
    QTest::newRow("three, right and down") << 1010 << 1013 << Mirror::Diagonal << square
                                           << QList<QPoint> {{120, 20}, {210, 60}, {80, 70}};
    QTest::newRow("three, left and up") << 1011 << 1012 << Mirror::Diagonal << square
                                        << QList<QPoint> {{120, 20}, {30, 60}, {160, 70}};
    QTest::newRow("four, itself left to right") << 1014 << 1014 << Mirror::LeftRight << wide
                                                << QList<QPoint> {{60, 90}, {180, 30}, {210, 104}};
    QTest::newRow("four, itself top to bottom") << 1014 << 1014 << Mirror::TopBottom << wide
                                                << QList<QPoint> {{60, 90}, {180, 30}, {210, 104}};
}

void tst_ArrowShapes::handleRanges_data()
{
    addHandleRangeColumns();
    // Each coordinate is limited by itself: x stops at L + W = 400 and y at the frame's top, 200.
    QTest::newRow("right arrow, beyond the top right corner")
            << 1000 << QList<QPoint> {{500, 100}} << QList<QPoint> {{400, 200}};
    QTest::newRow("notch handle back on the middle line")
            << 1004 << QList<QPoint> {{325, 250}, {160, 320}}
            << QList<QPoint> {{325, 250}, {160, 275}};
    // In an upright arrow the notch slides along y: x is put on the middle line, 250, and 900
    // stops at the bottom, 350.
    QTest::newRow("notch handle of a down arrow, outside the frame")
            << 1007 << QList<QPoint> {{150, 300}, {20, 900}}
            << QList<QPoint> {{150, 300}, {250, 350}};
    // The side head's base corner stays between the up head and the frame's right side.
    QTest::newRow("three, side head left of the up head")
            << 1010 << QList<QPoint> {{250, 218}, {180, 256}, {200, 260}}
            << QList<QPoint> {{250, 218}, {250, 256}, {200, 260}};
    // The inner corner stays between the middle of the up head and its base corner, and below
    // the deeper of the two bases.
    QTest::newRow("three, inner corner up and left")
            << 1010 << QList<QPoint> {{250, 218}, {362, 256}, {150, 210}}
            << QList<QPoint> {{250, 218}, {362, 256}, {175, 256}};
    // The upper limits: x stops at the up head's corner, 250, and y at the mirror image of the
    // side head's corner, 550 - 256 = 294. The lower limits in the row above are (100 + 250) / 2 =
    // 175 and 256.
    QTest::newRow("three, inner corner down and right")
            << 1010 << QList<QPoint> {{250, 218}, {362, 256}, {300, 400}}
            << QList<QPoint> {{250, 218}, {362, 256}, {250, 294}};
    // With the side head pointing down, the limits swap axes. The left head reaches from y = 200
    // to its corner at 300, so 330 is cut to 300, while x = 240 is within its range and stays.
    QTest::newRow("three left, right and down, inner corner below its head")
            << 1013 << QList<QPoint> {{130, 300}, {200, 320}, {240, 330}}
            << QList<QPoint> {{130, 300}, {200, 320}, {240, 300}};
    // The up head's base corner cannot enter the band of the side heads' depth.
    QTest::newRow("four, up head's corner in the left head")
            << 1014 << QList<QPoint> {{130, 250}, {110, 215}, {240, 260}}
            << QList<QPoint> {{130, 250}, {130, 215}, {240, 260}};
    // Both coordinates are too small: x is raised to the up head's corner, 170, and y to the left
    // head's corner, 250.
    QTest::newRow("four, inner corner outside the heads")
            << 1014 << QList<QPoint> {{130, 250}, {170, 215}, {120, 205}}
            << QList<QPoint> {{130, 250}, {170, 215}, {170, 250}};
}

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// after it.
QTEST_MAIN(tst_ArrowShapes)
#include "tst_arrowshapes.moc"
