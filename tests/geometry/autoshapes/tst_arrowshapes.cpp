#include "autoshapetesting.h"

#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/node.h"

#include <QTest>

#include <climits>

namespace {

// The frame of the worked examples: W 300, H 150.
constexpr QPoint frameTopLeft(100, 200);
constexpr QPoint frameBottomRight(399, 349);

std::unique_ptr<CTAutoShape> exampleShape(int typeId, const QList<QPoint> &handles)
{
    return shapeInFrame(typeId, frameTopLeft, frameBottomRight, handles);
}

const QList<int> arrowIds = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
                             1008, 1009, 1010, 1011, 1012, 1013, 1014};

} // namespace

class tst_ArrowShapes : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void firstHandles_data();
    void firstHandles();
    void layout_data();
    void layout();
    void sameOutline_data();
    void sameOutline();
    void mirrorImages_data();
    void mirrorImages();
    void handleRanges_data();
    void handleRanges();
    void handlesReadFromFile_data();
    void handlesReadFromFile();
    void storage_data();
    void storage();
};

void tst_ArrowShapes::kinds_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("param1");
    QTest::addColumn<int>("param2");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<int>("handles");
    QTest::newRow("1000 right") << 1000 << int(AutoShapeKind::Arrow) << 1000 << 0 << 8 << 1;
    QTest::newRow("1003 down") << 1003 << int(AutoShapeKind::Arrow) << 1003 << 0 << 8 << 1;
    // A notched tail keeps the direction of the plain arrow and adds a handle.
    QTest::newRow("1004 notched right") << 1004 << int(AutoShapeKind::Arrow) << 1000 << 1 << 8 << 2;
    QTest::newRow("1007 notched down") << 1007 << int(AutoShapeKind::Arrow) << 1003 << 1 << 8 << 2;
    QTest::newRow("1009 double") << 1009 << int(AutoShapeKind::Arrow_2) << 1009 << 0 << 10 << 1;
    QTest::newRow("1012 three") << 1012 << int(AutoShapeKind::Arrow_3) << 1012 << 0 << 17 << 3;
    QTest::newRow("1014 four") << 1014 << int(AutoShapeKind::Arrow_4) << 0 << 0 << 24 << 3;
}

void tst_ArrowShapes::kinds()
{
    QFETCH(int, typeId);
    QFETCH(int, kind);
    QFETCH(int, param1);
    QFETCH(int, param2);
    QFETCH(int, nodes);
    QFETCH(int, handles);
    QCOMPARE(int(autoShapeKind(typeId)), kind);
    const auto shape = createAutoShape(typeId, QRect(0, 0, 200, 100), true, nullptr);
    QVERIFY(shape);
    QCOMPARE(shape->autoShapeType(), typeId);
    QCOMPARE(shape->parameter1(), param1);
    QCOMPARE(shape->parameter2(), param2);
    QCOMPARE(shape->nodes().size(), nodes);
    QCOMPARE(shape->controlPoints().size(), handles);
    QVERIFY(shape->outline());
}

// From the constructor's frame (0, 0) to (480, 240): W 481 and H 241.
void tst_ArrowShapes::firstHandles_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::newRow("1000") << 1000 << QList<QPoint> {{360, 80}};
    QTest::newRow("1001") << 1001 << QList<QPoint> {{120, 80}};
    QTest::newRow("1002") << 1002 << QList<QPoint> {{160, 60}};
    QTest::newRow("1003") << 1003 << QList<QPoint> {{160, 180}};
    QTest::newRow("1004") << 1004 << QList<QPoint> {{360, 80}, {120, 120}};
    QTest::newRow("1005") << 1005 << QList<QPoint> {{120, 80}, {360, 120}};
    QTest::newRow("1006") << 1006 << QList<QPoint> {{160, 60}, {240, 180}};
    QTest::newRow("1007") << 1007 << QList<QPoint> {{160, 180}, {240, 60}};
    QTest::newRow("1008") << 1008 << QList<QPoint> {{160, 30}};
    QTest::newRow("1009") << 1009 << QList<QPoint> {{60, 80}};
    QTest::newRow("1010") << 1010 << QList<QPoint> {{240, 30}, {420, 90}, {160, 105}};
    QTest::newRow("1011") << 1011 << QList<QPoint> {{240, 30}, {60, 90}, {320, 105}};
    QTest::newRow("1012") << 1012 << QList<QPoint> {{60, 120}, {180, 30}, {210, 160}};
    QTest::newRow("1013") << 1013 << QList<QPoint> {{60, 120}, {180, 210}, {210, 80}};
    QTest::newRow("1014") << 1014 << QList<QPoint> {{60, 90}, {180, 30}, {210, 105}};
}

void tst_ArrowShapes::firstHandles()
{
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    const auto shape
            = createAutoShape(typeId, QRect(QPoint(0, 0), QPoint(479, 239)), true, nullptr);
    QCOMPARE(shape->frame().at(2)->position(), QPoint(480, 240));
    QCOMPARE(QList<QPoint>(shape->controlPoints()), handles);
    // The first layout makes a plain clockwise outline inside the frame.
    const QString fault = outlineFault(*shape);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void tst_ArrowShapes::layout_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::addColumn<QList<QPoint>>("nodes");
    // The tip lies at L + W, one unit right of frame node 2.
    QTest::newRow("right arrow") << 1000 << QList<QPoint> {{325, 250}}
                                 << QList<QPoint> {{100, 250}, {325, 250}, {325, 200}, {400, 275},
                                                   {325, 350}, {325, 300}, {100, 300}, {100, 275}};
    QTest::newRow("shaft of no thickness")
            << 1000 << QList<QPoint> {{325, 275}}
            << QList<QPoint> {{100, 275}, {325, 275}, {325, 200}, {400, 275},
                              {325, 350}, {325, 275}, {100, 275}, {100, 275}};
    // The notch handle is put back on the middle line and carries the tail's middle node.
    QTest::newRow("notched, handle below the middle")
            << 1004 << QList<QPoint> {{325, 250}, {160, 320}}
            << QList<QPoint> {{100, 250}, {325, 250}, {325, 200}, {400, 275},
                              {325, 350}, {325, 300}, {100, 300}, {160, 275}};
    QTest::newRow("notched, flat tail")
            << 1004 << QList<QPoint> {{325, 250}, {100, 275}}
            << QList<QPoint> {{100, 250}, {325, 250}, {325, 200}, {400, 275},
                              {325, 350}, {325, 300}, {100, 300}, {100, 275}};
    QTest::newRow("notched up") << 1006 << QList<QPoint> {{150, 240}, {310, 320}}
                                << QList<QPoint> {{150, 240}, {100, 240}, {250, 200}, {400, 240},
                                                  {350, 240}, {350, 350}, {250, 320}, {150, 350}};
}

void tst_ArrowShapes::layout()
{
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    QFETCH(QList<QPoint>, nodes);
    const auto shape = exampleShape(typeId, handles);
    QVERIFY(shape);
    QCOMPARE(outlinePositions(*shape), nodes);
}

void tst_ArrowShapes::sameOutline_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::addColumn<QList<QPoint>>("otherHandles");
    // Past the middle line the handle mirrors the shaft instead of crossing it over.
    QTest::newRow("right arrow, handle below the middle")
            << 1000 << QList<QPoint> {{325, 250}} << QList<QPoint> {{325, 300}};
    QTest::newRow("double arrow, lower right and upper left quarter")
            << 1008 << QList<QPoint> {{330, 310}} << QList<QPoint> {{170, 240}};
    QTest::newRow("four arrows, lower right quarter")
            << 1014 << QList<QPoint> {{130, 250}, {220, 210}, {240, 260}}
            << QList<QPoint> {{370, 300}, {280, 340}, {260, 290}};
}

void tst_ArrowShapes::sameOutline()
{
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    QFETCH(QList<QPoint>, otherHandles);
    const auto shape = exampleShape(typeId, handles);
    const QList<QPoint> before = outlinePositions(*shape);
    dragHandlesTo(*shape, otherHandles);
    QCOMPARE(QList<QPoint>(shape->controlPoints()), otherHandles);
    QCOMPARE(outlinePositions(*shape), before);
}

// Each variant against the one it mirrors, with the handles mirrored; W and H are even and the
// handles lie on even offsets, so that no truncation tells the two apart.
void tst_ArrowShapes::mirrorImages_data()
{
    QTest::addColumn<int>("typeA");
    QTest::addColumn<int>("typeB");
    QTest::addColumn<int>("mirror");
    QTest::addColumn<QSize>("extent");
    QTest::addColumn<QList<QPoint>>("handles");
    const QSize wide(480, 240);
    const QSize square(240, 240);
    const int leftRight = int(Mirror::LeftRight);
    const int topBottom = int(Mirror::TopBottom);
    const int diagonal = int(Mirror::Diagonal);
    QTest::newRow("right, left") << 1000 << 1001 << leftRight << wide << QList<QPoint> {{360, 80}};
    QTest::newRow("up, down") << 1002 << 1003 << topBottom << wide << QList<QPoint> {{160, 60}};
    QTest::newRow("right, down") << 1000 << 1003 << diagonal << square << QList<QPoint> {{180, 80}};
    QTest::newRow("left, up") << 1001 << 1002 << diagonal << square << QList<QPoint> {{60, 80}};
    QTest::newRow("notched right, left")
            << 1004 << 1005 << leftRight << wide << QList<QPoint> {{360, 80}, {120, 120}};
    QTest::newRow("notched up, down")
            << 1006 << 1007 << topBottom << wide << QList<QPoint> {{160, 60}, {240, 180}};
    QTest::newRow("notched right, down")
            << 1004 << 1007 << diagonal << square << QList<QPoint> {{180, 80}, {60, 120}};
    QTest::newRow("notched left, up")
            << 1005 << 1006 << diagonal << square << QList<QPoint> {{60, 80}, {180, 120}};
    QTest::newRow("double, turned")
            << 1008 << 1009 << diagonal << square << QList<QPoint> {{80, 30}};
    QTest::newRow("double up and down, itself left to right")
            << 1008 << 1008 << leftRight << wide << QList<QPoint> {{80, 30}};
    QTest::newRow("double left and right, itself top to bottom")
            << 1009 << 1009 << topBottom << wide << QList<QPoint> {{60, 80}};
    QTest::newRow("three, side head right and left")
            << 1010 << 1011 << leftRight << wide
            << QList<QPoint> {{240, 30}, {420, 90}, {160, 104}};
    QTest::newRow("three, side head up and down")
            << 1012 << 1013 << topBottom << wide
            << QList<QPoint> {{60, 120}, {180, 30}, {210, 160}};
    QTest::newRow("three, right and down")
            << 1010 << 1013 << diagonal << square << QList<QPoint> {{120, 20}, {210, 60}, {80, 70}};
    QTest::newRow("three, left and up")
            << 1011 << 1012 << diagonal << square << QList<QPoint> {{120, 20}, {30, 60}, {160, 70}};
    QTest::newRow("four, itself left to right")
            << 1014 << 1014 << leftRight << wide << QList<QPoint> {{60, 90}, {180, 30}, {210, 104}};
    QTest::newRow("four, itself top to bottom")
            << 1014 << 1014 << topBottom << wide << QList<QPoint> {{60, 90}, {180, 30}, {210, 104}};
}

void tst_ArrowShapes::mirrorImages()
{
    QFETCH(int, typeA);
    QFETCH(int, typeB);
    QFETCH(int, mirror);
    QFETCH(QSize, extent);
    QFETCH(QList<QPoint>, handles);
    const QString mismatch = mirrorMismatch(typeA, typeB, Mirror(mirror), extent, handles);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_ArrowShapes::handleRanges_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QList<QPoint>>("handles");
    QTest::addColumn<QList<QPoint>>("kept");
    QTest::newRow("right arrow, beyond the top right corner")
            << 1000 << QList<QPoint> {{500, 100}} << QList<QPoint> {{400, 200}};
    QTest::newRow("notch handle back on the middle line")
            << 1004 << QList<QPoint> {{325, 250}, {160, 320}}
            << QList<QPoint> {{325, 250}, {160, 275}};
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
    QTest::newRow("three, inner corner down and right")
            << 1010 << QList<QPoint> {{250, 218}, {362, 256}, {300, 400}}
            << QList<QPoint> {{250, 218}, {362, 256}, {250, 294}};
    QTest::newRow("three left, right and down, inner corner below its head")
            << 1013 << QList<QPoint> {{130, 300}, {200, 320}, {240, 330}}
            << QList<QPoint> {{130, 300}, {200, 320}, {240, 300}};
    // The up head's base corner cannot enter the band of the side heads' depth.
    QTest::newRow("four, up head's corner in the left head")
            << 1014 << QList<QPoint> {{130, 250}, {110, 215}, {240, 260}}
            << QList<QPoint> {{130, 250}, {130, 215}, {240, 260}};
    QTest::newRow("four, inner corner outside the heads")
            << 1014 << QList<QPoint> {{130, 250}, {170, 215}, {120, 205}}
            << QList<QPoint> {{130, 250}, {170, 215}, {170, 250}};
}

void tst_ArrowShapes::handleRanges()
{
    QFETCH(int, typeId);
    QFETCH(QList<QPoint>, handles);
    QFETCH(QList<QPoint>, kept);
    const auto shape = exampleShape(typeId, handles);
    QCOMPARE(QList<QPoint>(shape->controlPoints()), kept);
}

void tst_ArrowShapes::handlesReadFromFile_data()
{
    QTest::addColumn<int>("typeId");
    QTest::addColumn<QPoint>("bottomRight");
    QTest::addColumn<QPoint>("handle");
    for (int id : arrowIds) {
        const QByteArray name = QByteArray::number(id);
        QTest::newRow(name + ", far outside") << id << QPoint(399, 349) << QPoint(-90000, 70000);
        QTest::newRow(name + ", at the ends of the int range")
                << id << QPoint(399, 349) << QPoint(INT_MIN, INT_MAX);
        QTest::newRow(name + ", zero-size frame") << id << QPoint(100, 200) << QPoint(INT_MAX, 0);
    }
}

// Every handle of the file lies at the given point; the layout brings them all into the frame.
void tst_ArrowShapes::handlesReadFromFile()
{
    QFETCH(int, typeId);
    QFETCH(QPoint, bottomRight);
    QFETCH(QPoint, handle);
    const QList<QPoint> handles(4, handle);
    const auto shape = shapeInFrame(typeId, frameTopLeft, bottomRight, handles);
    QVERIFY(shape);
    const QString escape = escapesFrame(*shape);
    QVERIFY2(escape.isEmpty(), qPrintable(escape));
}

void tst_ArrowShapes::storage_data()
{
    QTest::addColumn<int>("typeId");
    for (int id : arrowIds)
        QTest::newRow(QByteArray::number(id)) << id;
}

// A dragged, moved and scaled shape comes back with identical frame, handles and nodes.
void tst_ArrowShapes::storage()
{
    QFETCH(int, typeId);
    const auto shape = createAutoShape(typeId, QRect(40, 30, 301, 151), true, nullptr);
    shape->moveControlPoint(0, 17, 9, nullptr);
    shape->moveBy(-60, 25);
    shape->setSize(250, 190);
    const QString difference = storageDifference(*shape);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(tst_ArrowShapes)
#include "tst_arrowshapes.moc"
