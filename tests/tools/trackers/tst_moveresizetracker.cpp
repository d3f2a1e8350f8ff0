#include "tools/trackers/moveresizetracker.h"

#include "../toolfixture.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/gshape.h"
#include "geometry/node.h"
#include "tools/agent.h"
#include "tools/trackers/keptoutlines.h"
#include "trackerevents.h"
#include "views/textdocview.h"

#include <QTest>

#include <algorithm>

namespace {

QRect outlineBox(const CTBlock *block) { return block->documentShape()->polygon().boundingRect(); }

// The handle's point on the screen: the frame's handle grown by the margin of 2 x 4 pixels.
QPoint handlePoint(const CTTracker &tracker, int handle)
{
    return tracker.frame().handlePoints(8).at(handle);
}

// Paints the tracker over the page as the selection tool does.
class PaintingAgent : public CTAgent
{
public:
    explicit PaintingAgent(CTTracker *tracker) : m_tracker(tracker) { }
    void paint(QPaintEvent *, QRect, QPainter *painter) override { m_tracker->paint(painter); }

private:
    CTTracker *m_tracker;
};

} // namespace

class tst_MoveResizeTracker : public QObject
{
    Q_OBJECT
private slots:
    void rightEdgeKeepsMinimumWidth_data();
    void rightEdgeKeepsMinimumWidth();
    void leftEdgeIsOneResizeAndMoveFrame();
    void shiftScalesBySmallerFactor();
    void clickOnHandleRecordsNothing();
    void dragInsideMoves();
    void pressOutsideIsNotTaken();
    void rotatedRectangleAmongOthersScalesProportionally();
    void releaseIgnoresAScroll_data();
    void releaseIgnoresAScroll();
    void dragStaysWhereAFileKeepsOutlines_data();
    void dragStaysWhereAFileKeepsOutlines();
    void turnedBlockResizeStaysWhereAFileKeepsOutlines_data();
    void turnedBlockResizeStaysWhereAFileKeepsOutlines();
    void controlPointPastTheEdgeIsNotKept();
    void autoShapeFrameStaysWhereAFileKeepsOutlines_data();
    void autoShapeFrameStaysWhereAFileKeepsOutlines();
};

void tst_MoveResizeTracker::rightEdgeKeepsMinimumWidth_data()
{
    QTest::addColumn<int>("u"); // where the right edge is dragged, from the left edge
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::newRow("narrower") << 50 << 0 << 50;
    QTest::newRow("3 short of the left edge") << 3 << 0 << 5;
    QTest::newRow("onto the left edge") << 0 << 0 << 5;
    QTest::newRow("3 past the left edge, mirrored") << -3 << -5 << 5;
    QTest::newRow("far past, mirrored") << -40 << -40 << 40;
}

void tst_MoveResizeTracker::rightEdgeKeepsMinimumWidth()
{
    QFETCH(int, u);
    QFETCH(int, left);
    QFETCH(int, width);
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 101, 51));
    const QRect before = outlineBox(block);
    QCOMPARE(before.width() - 1, 100);
    CTMoveResizeTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    const QPoint h = handlePoint(tracker, 5);
    QVERIFY(dragTracker(tracker, h, QPoint(before.left() + u + 8, h.y())));
    const QRect after = outlineBox(block);
    QCOMPARE(after.left() - before.left(), left);
    QCOMPARE(after.width() - 1, width);
    QCOMPARE(after.height(), before.height());
    QCOMPARE(tracker.frame().width(), double(width));
}

void tst_MoveResizeTracker::leftEdgeIsOneResizeAndMoveFrame()
{
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 101, 51));
    const QPolygon before = block->documentShape()->polygon();
    CTUndoStack *stack = f.document()->undoStack();
    const int frames = stack->frameCount();
    CTMoveResizeTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    const QPoint h = handlePoint(tracker, 7);
    QVERIFY(dragTracker(tracker, h, h + QPoint(30, 0)));
    QCOMPARE(outlineBox(block).left(), before.boundingRect().left() + 30);
    QCOMPARE(outlineBox(block).right(), before.boundingRect().right());
    QCOMPARE(stack->frameCount(), frames + 1);
    const CTUndoFrame *frame = stack->frame(stack->frameCount() - 1);
    QCOMPARE(frame->name(), QByteArray("Resize"));
    QCOMPARE(frame->recordCount(), 2);
    stack->undo(0);
    QCOMPARE(block->documentShape()->polygon(), before);
}

void tst_MoveResizeTracker::shiftScalesBySmallerFactor()
{
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 101, 51));
    const QRect before = outlineBox(block);
    CTMoveResizeTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    const QPoint h = handlePoint(tracker, 2);
    // Twice the width at the same height: the smaller factor, 1, wins on both sides.
    QVERIFY(dragTracker(tracker, h, h + QPoint(100, 0), Qt::ShiftModifier));
    QCOMPARE(outlineBox(block), before);
    // Without Shift the same drag doubles the width.
    CTMoveResizeTracker free(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    QVERIFY(dragTracker(free, h, h + QPoint(100, 0)));
    QCOMPARE(outlineBox(block).width() - 1, 200);
    QCOMPARE(outlineBox(block).height(), before.height());
}

void tst_MoveResizeTracker::clickOnHandleRecordsNothing()
{
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 101, 51));
    CTUndoStack *stack = f.document()->undoStack();
    const int frames = stack->frameCount();
    CTMoveResizeTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    const QPoint h = handlePoint(tracker, 2);
    QMouseEvent press = mouseEvent(QEvent::MouseButtonPress);
    QVERIFY(tracker.mousePress(&press, h));
    QMouseEvent release = mouseEvent(QEvent::MouseButtonRelease);
    QVERIFY(!tracker.mouseRelease(&release, h));
    QCOMPARE(stack->frameCount(), frames);
}

void tst_MoveResizeTracker::dragInsideMoves()
{
    ToolFixture f;
    CTObjectBlock *a = f.objectBlock(QRect(100, 100, 101, 51));
    CTObjectBlock *b = f.objectBlock(QRect(300, 100, 51, 51));
    const QRect boxA = outlineBox(a);
    const QRect boxB = outlineBox(b);
    CTMoveResizeTracker tracker(f.view(), nullptr, QList<CTBlock *> {a, b}, 4);
    const QPoint inside = boxB.center();
    QVERIFY(dragTracker(tracker, inside, inside + QPoint(20, -10)));
    QCOMPARE(outlineBox(a), boxA.translated(20, -10));
    QCOMPARE(outlineBox(b), boxB.translated(20, -10));
    const CTUndoStack *stack = f.document()->undoStack();
    QCOMPARE(stack->frame(stack->frameCount() - 1)->name(), QByteArray("Move"));
}

void tst_MoveResizeTracker::pressOutsideIsNotTaken()
{
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 101, 51));
    CTMoveResizeTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    QMouseEvent press = mouseEvent(QEvent::MouseButtonPress);
    QVERIFY(!tracker.mousePress(&press, outlineBox(block).bottomRight() + QPoint(40, 40)));
    QCOMPARE(tracker.activeHandle(), -1);
}

void tst_MoveResizeTracker::rotatedRectangleAmongOthersScalesProportionally()
{
    ToolFixture f;
    CTTextBlock *text = drawTextBlock(f.page(1), QRect(100, 100, 100, 50));
    CTObjectBlock *object = f.objectBlock(QRect(300, 100, 51, 51));
    QVERIFY(CTMoveResizeTracker(f.view(), nullptr, QList<CTBlock *> {text, object}, 4)
                    .freeResize());
    text->rotate(text->documentRect().center(), 0.3);
    CTMoveResizeTracker tracker(f.view(), nullptr, QList<CTBlock *> {text, object}, 4);
    QVERIFY(!tracker.freeResize());
    // Only the corners: an edge middle is no handle.
    QCOMPARE(tracker.hitTest(handlePoint(tracker, 5)), -1);
    QCOMPARE(tracker.hitTest(handlePoint(tracker, 2)), 2);
}

void tst_MoveResizeTracker::releaseIgnoresAScroll_data()
{
    QTest::addColumn<int>("handle"); // 9: inside the block
    QTest::addColumn<QRect>("shown"); // the outline's box the drag showed
    QTest::newRow("move") << 9 << QRect(130, 120, 150, 100);
    QTest::newRow("resize by the bottom-right corner") << 2 << QRect(100, 100, 180, 120);
}

// Auto-scroll moves the page under a pointer held still: the release applies the change the
// preview showed, and leaves no dots of it behind.
void tst_MoveResizeTracker::releaseIgnoresAScroll()
{
    QFETCH(int, handle);
    QFETCH(QRect, shown);
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 150, 100));
    const QRect oldArea = block->repaintArea();
    CTMoveResizeTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    f.view()->setAgent(new PaintingAgent(&tracker)); // the view owns it
    const QPoint from = handle == 9 ? block->documentRect().center() : handlePoint(tracker, handle);
    const QPoint to = from + QPoint(30, 20);
    QMouseEvent press = mouseEvent(QEvent::MouseButtonPress);
    QVERIFY(tracker.mousePress(&press, from));
    QMouseEvent move = mouseEvent(QEvent::MouseMove);
    tracker.mouseDrag(&move, to);
    const QPoint pointer = f.toViewport(to);
    f.view()->scrollBy(0, 40);
    f.picture();
    QMouseEvent release = mouseEvent(QEvent::MouseButtonRelease);
    QVERIFY(tracker.mouseRelease(&release, f.view()->documentPoint(pointer)));
    QCOMPARE(outlineBox(block).translated(-f.page(1)->rect().topLeft()), shown);
    // As the selection tool does after a drag that changed the blocks.
    QRect changed = oldArea.united(block->repaintArea());
    f.view()->slotRepaintContents(changed);
    const QImage seen = f.picture();
    f.view()->slotRepaintViewport();
    QCOMPARE(seen, f.picture());
    f.view()->setAgent(nullptr);
}

// A file stores a path's control points besides its curve and cuts each number to the area: a
// control point past the edge comes back moved, and the curve with it.
void tst_MoveResizeTracker::controlPointPastTheEdgeIsNotKept()
{
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, -1782, 101, 51));
    CTNode *first = block->outline()->nodes().first();
    // One unit above the curve's top: it bends the curve by less than a unit.
    first->setBeta(first->beta().x(), -1783, true);
    const QList<CTBlock *> blocks {block};
    QVERIFY(changeStaysKept(blocks, [](CTGShape *) { }));
    const auto up = [](CTGShape *shape) { shape->moveBy(0, -1); };
    std::unique_ptr<CTGShape> moved = block->documentShape();
    up(moved.get());
    QCOMPARE(moved->boundingRect().top() - f.page(1)->rect().top(), -1783);
    QVERIFY(!changeStaysKept(blocks, up));
}

void tst_MoveResizeTracker::dragStaysWhereAFileKeepsOutlines_data()
{
    // A file keeps outline points from 1783 before a page's corner to 3 x 1783 past it: a
    // block dragged further would read back cut off at that edge. Left and up the view scrolls
    // only to its margin, 12 before the page: a block is held there, within reach.
    QTest::addColumn<int>("handle"); // 9: inside the block
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRect>("box"); // the outline's box on the page after the drag
    QTest::newRow("bottom-right corner far past the top-left")
            << 2 << QPoint(-5000, -5000) << QRect(QPoint(-12, -12), QPoint(100, 100));
    QTest::newRow("top-left corner far out")
            << 0 << QPoint(-5000, -5000) << QRect(QPoint(-12, -12), QPoint(200, 150));
    QTest::newRow("right edge far right")
            << 5 << QPoint(8000, 0) << QRect(QPoint(100, 100), QPoint(5349, 150));
    QTest::newRow("move far up and left")
            << 9 << QPoint(-5000, -5000) << QRect(-12, -12, 101, 51);
    QTest::newRow("move far down and right")
            << 9 << QPoint(8000, 8000) << QRect(QPoint(5249, 5299), QPoint(5349, 5349));
}

void tst_MoveResizeTracker::dragStaysWhereAFileKeepsOutlines()
{
    QFETCH(int, handle);
    QFETCH(QPoint, by);
    QFETCH(QRect, box);
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 101, 51));
    CTMoveResizeTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    const QPoint from = handle == 9 ? block->documentRect().center() : handlePoint(tracker, handle);
    QVERIFY(dragTracker(tracker, from, from + by));
    QCOMPARE(outlineBox(block).translated(-f.page(1)->rect().topLeft()), box);
}

void tst_MoveResizeTracker::turnedBlockResizeStaysWhereAFileKeepsOutlines_data()
{
    QTest::addColumn<double>("turn"); // degrees
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<int>("drags"); // each by a tracker made anew, as selecting the block makes it
    QTest::newRow("top-left corner far up and left, turned back")
            << -1.0 << 0 << QPoint(-5000, -5000) << 1;
    QTest::newRow("top-left corner far up and left, turned on")
            << 1.0 << 0 << QPoint(-5000, -5000) << 1;
    QTest::newRow("bottom-right corner far past the top-left")
            << -1.0 << 2 << QPoint(-5000, -5000) << 1;
    QTest::newRow("right edge far out along its turn") << -20.0 << 5 << QPoint(8000, -2912) << 1;
    // Once held at the edge, the frame's corner lies past it: a drag from there resizes
    // nothing.
    QTest::newRow("bottom-right corner again past the top-left, turned back")
            << -12.0 << 2 << QPoint(-1000, -1000) << 3;
    QTest::newRow("top-left corner again far up and left, turned on")
            << 12.0 << 0 << QPoint(-1000, -1000) << 3;
}

// A turned outline reaches past its handle: the drag stops where the outline, not the handle,
// meets the edge a file keeps.
void tst_MoveResizeTracker::turnedBlockResizeStaysWhereAFileKeepsOutlines()
{
    QFETCH(double, turn);
    QFETCH(int, handle);
    QFETCH(QPoint, by);
    QFETCH(int, drags);
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 101, 51));
    block->rotate(block->documentRect().center(), turn);
    for (int i = 0; i < drags; ++i) {
        CTMoveResizeTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
        const QPoint from = handlePoint(tracker, handle);
        QVERIFY(dragTracker(tracker, from, from + by));
    }
    const QRect kept(QPoint(-12, -12), QPoint(5349, 5349)); // the view's reach, the file's
    const QRect box = outlineBox(block).translated(-f.page(1)->rect().topLeft());
    QVERIFY(kept.contains(box));
    // Held at the edge, not refused.
    const int gap = std::min({box.left() - kept.left(), box.top() - kept.top(),
                              kept.right() - box.right(), kept.bottom() - box.bottom()});
    QVERIFY2(gap <= 2, qPrintable(QString::number(gap)));
}

void tst_MoveResizeTracker::autoShapeFrameStaysWhereAFileKeepsOutlines_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<int>("drags"); // each by a tracker made anew, as selecting the block makes it
    QTest::newRow("bottom-right corner far past the top-left") << 2 << QPoint(-5000, -5000) << 1;
    QTest::newRow("bottom-right corner past the top-left in steps")
            << 2 << QPoint(-258, -258) << 12;
}

// A sector's outline is part of its frame's ellipse: the file keeps the frame too, and cut it
// to the edge, which drew the sector read back smaller.
void tst_MoveResizeTracker::autoShapeFrameStaysWhereAFileKeepsOutlines()
{
    QFETCH(int, handle);
    QFETCH(QPoint, by);
    QFETCH(int, drags);
    ToolFixture f;
    const int sector = 2200;
    auto owned = std::make_unique<CTObjectBlock>(
            createAutoShape(sector, QRect(100, 100, 101, 81), true, nullptr), f.page(1), 0);
    CTObjectBlock *block = owned.get();
    f.page(1)->insertBlock(owned.release(), false);
    for (int i = 0; i < drags; ++i) {
        CTMoveResizeTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
        const QPoint from = handlePoint(tracker, handle);
        QVERIFY(dragTracker(tracker, from, from + by));
    }
    std::unique_ptr<CTGShape> shape = block->documentShape();
    const auto *stored = dynamic_cast<const CTAutoShape *>(shape.get());
    QVERIFY(stored);
    QPolygon points;
    for (const QList<CTNode *> &nodes : {stored->frame(), stored->handles()}) {
        for (const CTNode *node : nodes)
            points << node->position() << node->alpha() << node->beta();
    }
    const QRect reach = points.boundingRect().translated(-f.page(1)->rect().topLeft());
    const QString seen = QStringLiteral("%1, %2").arg(reach.left()).arg(reach.top());
    const QRect kept(QPoint(-12, -12), QPoint(5349, 5349)); // the view's reach, the file's
    QVERIFY2(kept.contains(reach), qPrintable(seen));
    // Held at the edge, not refused.
    QVERIFY2(std::min(reach.left() - kept.left(), reach.top() - kept.top()) <= 2, qPrintable(seen));
}

QTEST_MAIN(tst_MoveResizeTracker)
#include "tst_moveresizetracker.moc"
