/*
 * Drives the drawing tool with simulated mouse and key events and checks the blocks it leaves on a
 * page. The constraint arithmetic is tested directly as a static function, and the drag test then
 * expects the same rectangles from real events. The other tests build a fixture, install a CTDraw
 * of a given kind as the view's agent, send events and look at the signal, the page and the
 * picture. Comparing pictures taken before and after shows whether temporary drawing was erased.
 */
#include "tools/draw.h"

#include "document/blocks/block.h"
#include "document/page.h"
#include "geometry/gshape.h"
#include "geometry/node.h"
#include "geometry/shape.h"
#include "toolfixture.h"
#include "views/textdocview.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The outline of a block relative to its page.
QRect pageBox(const CTBlock *block) { return block->outline()->polygon().boundingRect(); }

// The block drawn last: the page's newest.
CTBlock *lastBlock(const CTPage *page) { return page->block(uint(page->blockCount())); }

} // namespace

class tst_Draw : public QObject
{
    Q_OBJECT
private slots:
    void constrainedRect_data();
    void constrainedRect();
    void dragCreates_data();
    void dragCreates();
    void pressBesidePagesDrawsNothing();
    void polygonClosedAfterTwoPoints();
    void bezierNodes();
    void escapeDiscardsPolygon();
};

void tst_Draw::constrainedRect_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QRect>("expected");
    // A QRect built from two points includes both corners, so r(100, 100, 130, 110) is 31 wide and
    // 11 high. The expected values are therefore the corner points themselves.
    const auto r = [](int l, int t, int rr, int b) { return QRect(QPoint(l, t), QPoint(rr, b)); };
    QTest::newRow("plain") << QPoint(130, 110) << false << false << r(100, 100, 130, 110);
    // Control makes a square from the shorter side: the pointer is 30 right and 10 down, so the
    // side is 10 and the far corner is (110, 110).
    QTest::newRow("control") << QPoint(130, 110) << true << false << r(100, 100, 110, 110);
    // With both keys the start is the centre of the square: 10 to either side of 100 gives 90 to
    // 110 on both axes.
    QTest::newRow("control shift") << QPoint(130, 110) << true << true << r(90, 90, 110, 110);
    // Shift alone takes the start as the centre and keeps the proportions: 100 ± 30 across and 100
    // ± 10 down.
    QTest::newRow("shift") << QPoint(130, 110) << false << true << r(70, 90, 130, 110);
    // The direction of the drag is kept: 30 left and 20 up gives a side of 20 towards the upper
    // left, so the square starts at (80, 80).
    QTest::newRow("control up left") << QPoint(70, 80) << true << false << r(80, 80, 100, 100);
    QTest::newRow("plain up left") << QPoint(70, 80) << false << false << r(70, 80, 100, 100);
}

void tst_Draw::constrainedRect()
{
    QFETCH(QPoint, to);
    QFETCH(bool, control);
    QFETCH(bool, shift);
    QFETCH(QRect, expected);
    QCOMPARE(CTDraw::constrainedRect(QPoint(100, 100), to, control, shift), expected);
}

void tst_Draw::dragCreates_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRect>("box"); // null: nothing created
    QTest::addColumn<bool>("rectShape");
    const auto r = [](int l, int t, int rr, int b) { return QRect(QPoint(l, t), QPoint(rr, b)); };
    // A drag must cover at least 4 units on both axes. This one is 40 wide but only 3 high, so no
    // block is made; the next row fails on its width, and 4 by 4 is the smallest that passes.
    QTest::newRow("3 units high") << 20 << QPoint(140, 103) << 0 << QRect() << false;
    QTest::newRow("3 units wide") << 30 << QPoint(97, 140) << 0 << QRect() << false;
    QTest::newRow("4 by 4") << 20 << QPoint(104, 104) << 0 << r(100, 100, 104, 104) << true;
    QTest::newRow("text rectangle") << 20 << QPoint(130, 110) << 0 << r(100, 100, 130, 110) << true;
    // Kinds below 30 make text blocks, the others object blocks. The object rectangle here is
    // expected as a general shape with four nodes, not as a rect shape.
    QTest::newRow("object rectangle")
            << 30 << QPoint(130, 110) << 0 << r(100, 100, 130, 110) << false;
    QTest::newRow("control") << 20 << QPoint(130, 110) << int(Qt::ControlModifier)
                             << r(100, 100, 110, 110) << true;
    QTest::newRow("control shift")
            << 20 << QPoint(130, 110) << int(Qt::ControlModifier | Qt::ShiftModifier)
            << r(90, 90, 110, 110) << true;
    QTest::newRow("shift") << 20 << QPoint(130, 110) << int(Qt::ShiftModifier)
                           << r(70, 90, 130, 110) << true;
}

void tst_Draw::dragCreates()
{
    QFETCH(int, kind);
    QFETCH(QPoint, to);
    QFETCH(int, modifiers);
    QFETCH(QRect, box);
    QFETCH(bool, rectShape);
    ToolFixture f;
    auto *draw = new CTDraw(f.view(), kind);
    f.view()->setAgent(draw);
    qRegisterMetaType<CTBlock *>(); // so that the spy keeps the signal's block
    QSignalSpy created(draw, &CTDraw::blockCreated);
    const int blocks = f.page(1)->blockCount();
    // Taken after the tool is installed and before the first event, so a later difference can come
    // from the drag alone.
    const QImage before = f.picture();
    f.drag(f.onPage(100, 100), f.onPage(to.x(), to.y()), Qt::KeyboardModifiers(modifiers));
    if (box.isNull()) {
        QCOMPARE(created.count(), 0);
        QCOMPARE(f.page(1)->blockCount(), blocks);
        QCOMPARE(f.picture(), before); // no rubber band left behind
        return;
    }
    QCOMPARE(created.count(), 1);
    QCOMPARE(f.page(1)->blockCount(), blocks + 1);
    // Blocks are numbered from 1, so the page's count is also the index of its newest block.
    CTBlock *block = lastBlock(f.page(1));
    QCOMPARE(pageBox(block), box);
    QCOMPARE(block->isTextBlock(), kind < 30);
    QCOMPARE(block->outline()->isRectShape(), rectShape);
    if (!rectShape)
        QCOMPARE(static_cast<CTShape *>(block->outline())->nodeCount(), 4);
}

void tst_Draw::pressBesidePagesDrawsNothing()
{
    ToolFixture f;
    auto *draw = new CTDraw(f.view(), 20);
    f.view()->setAgent(draw);
    QSignalSpy created(draw, &CTDraw::blockCreated);
    const QImage before = f.picture();
    // This is a raw viewport position, not one mapped through onPage. As the press starts nothing,
    // the move and release over the page have no outline to extend or finish.
    f.press(QPoint(5, 5));
    f.move(f.onPage(100, 100));
    QCOMPARE(f.picture(), before);
    f.release(f.onPage(100, 100));
    QCOMPARE(created.count(), 0);
}

void tst_Draw::polygonClosedAfterTwoPoints()
{
    ToolFixture f;
    auto *draw = new CTDraw(f.view(), 32);
    f.view()->setAgent(draw);
    QSignalSpy created(draw, &CTDraw::blockCreated);
    // Two clicks set two nodes. The move after each click has no button down, as when the pointer
    // hovers between clicks.
    for (QPoint p : {QPoint(100, 100), QPoint(200, 150)}) {
        f.press(f.onPage(p.x(), p.y()));
        f.release(f.onPage(p.x(), p.y()));
        f.move(f.onPage(150, 180), Qt::NoButton);
    }
    QVERIFY(draw->outline());
    f.press(f.onPage(102, 98)); // inside the closing square of the first node
    QCOMPARE(created.count(), 1);
    CTBlock *block = lastBlock(f.page(1));
    auto *shape = static_cast<CTShape *>(block->outline());
    // Two points are too few for an area, so the outline is filled up to four nodes. Nodes 2 and 3
    // lie on node 1, the last point clicked.
    QCOMPARE(shape->nodeCount(), 4);
    QCOMPARE(shape->node(2)->position(), shape->node(1)->position());
    QCOMPARE(shape->node(3)->position(), shape->node(1)->position());
    QVERIFY(!block->isTextBlock());
}

void tst_Draw::bezierNodes()
{
    ToolFixture f;
    auto *draw = new CTDraw(f.view(), 23);
    f.view()->setAgent(draw);
    QSignalSpy created(draw, &CTDraw::blockCreated);
    f.press(f.onPage(100, 100));
    f.release(f.onPage(100, 100));
    // Dragging between press and release is what makes this a curve node: it is expected to have
    // type 2, while the first node, released where it was pressed, has type 0.
    f.press(f.onPage(200, 100));
    f.move(f.onPage(220, 130));
    f.release(f.onPage(220, 130));
    f.press(f.onPage(200, 200));
    f.release(f.onPage(200, 200));
    // One unit from the first node is near enough to close the outline, so this press finishes the
    // block.
    f.press(f.onPage(101, 101));
    QCOMPARE(created.count(), 1);
    auto *shape = static_cast<CTShape *>(lastBlock(f.page(1))->outline());
    QCOMPARE(shape->nodeCount(), 4);
    QCOMPARE(shape->node(0)->type(), 0);
    QCOMPARE(shape->node(1)->type(), 2);
}

void tst_Draw::escapeDiscardsPolygon()
{
    ToolFixture f;
    auto *draw = new CTDraw(f.view(), 22);
    f.view()->setAgent(draw);
    const QImage before = f.picture();
    f.press(f.onPage(100, 100));
    f.press(f.onPage(200, 150));
    f.move(f.onPage(150, 180), Qt::NoButton);
    // Makes sure that something was drawn at all; otherwise the comparison after Escape would
    // prove nothing.
    QVERIFY(f.picture() != before);
    f.key(Qt::Key_Escape);
    QCOMPARE(f.picture(), before);
    // The tool stays usable after Escape. A count of 1 shows that this press began a new outline
    // and that the two discarded nodes are not in it.
    f.press(f.onPage(300, 300));
    QCOMPARE(draw->outline()->nodeCount(), 1);
}

QTEST_MAIN(tst_Draw)
#include "tst_draw.moc"
