/*
 * Drags the handles of a rotate and skew tracker and checks what becomes of the block's outline,
 * the tracker's frame and centre, and the undo stack. The tests each build their own fixture, put
 * a block on it, make a tracker over that block and take the press point from the tracker's own
 * frame. Most then play a whole drag in one call; the scroll test sends press, move and release
 * itself, because the view has to scroll between the last two.
 */
#include "tools/trackers/rotateskewtracker.h"

#include "../toolfixture.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "geometry/geometryhelpers.h"
#include "geometry/gshape.h"
#include "tools/agent.h"
#include "trackerevents.h"
#include "views/textdocview.h"

#include <QTest>

namespace {

// The 8 is twice the margin of 4 that the tests pass to their trackers, so the two have to change
// together. The handle must be a valid index into the frame's list of points.
QPoint handlePoint(const CTTracker &tracker, int handle)
{
    return tracker.frame().handlePoints(8).at(handle);
}

// Needs at least one frame on the stack: with none, the index would be -1. The tests call it after
// a drag that has recorded something.
const CTUndoFrame *lastFrame(const CTDocument *doc)
{
    const CTUndoStack *stack = doc->undoStack();
    return stack->frame(stack->frameCount() - 1);
}

// The difference of two angles in (-pi, pi].
double angleBetween(double a, double b)
{
    // fmod keeps the sign of its first argument and stays within one full turn, so a single
    // correction is enough. 350 degrees against 10 gives 340, then -20; 270 against -90 gives 360,
    // then 0.
    double d = std::fmod(a - b, kTwoPi);
    if (d > kPi)
        d -= kTwoPi;
    else if (d <= -kPi)
        d += kTwoPi;
    return d;
}

// Paints the tracker over each render, as the selection tool does.
class PaintingAgent : public CTAgent
{
public:
    explicit PaintingAgent(CTTracker *tracker) : m_tracker(tracker) { }
    void paint(QPaintEvent *, QRect, QPainter *painter) override { m_tracker->paint(painter); }

private:
    CTTracker *m_tracker;
};

// p turned about the centre by a multiple of a quarter turn, clockwise on the screen.
QPoint quarterTurns(QPoint p, QPoint centre, int turns)
{
    QPoint d = p - centre;
    // The remainder of a negative number is negative in C++, hence the added 4: -1 becomes 3, and
    // three clockwise quarters equal one back. With y pointing down, (1, 0) becomes (0, 1), from
    // right to down.
    for (int i = 0; i < ((turns % 4) + 4) % 4; ++i)
        d = QPoint(-d.y(), d.x());
    return centre + d;
}

} // namespace

class tst_RotateSkewTracker : public QObject
{
    Q_OBJECT
private slots:
    void cornerRotatesAboutCentre_data();
    void cornerRotatesAboutCentre();
    void rotationIgnoresAScrollBeforeTheRelease();
    void movedCentreRecordsNothing();
    void edgeSkews_data();
    void edgeSkews();
    void rectangleTextBlockHasNoSkewHandles();
};

// Unequal sides put the corner at an angle other than 45 degrees from the centre, so the sweep has
// to be measured from where the handle was really taken.
void tst_RotateSkewTracker::cornerRotatesAboutCentre_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("turns"); // quarter turns, clockwise on the screen
    QTest::newRow("square, quarter turn") << QSize(101, 101) << 2 << 1;
    QTest::newRow("150 x 100, quarter turn") << QSize(150, 100) << 2 << 1;
    QTest::newRow("150 x 100, half turn") << QSize(150, 100) << 2 << 2;
    QTest::newRow("150 x 100, turned back") << QSize(150, 100) << 2 << -1;
    QTest::newRow("100 x 150, top-left corner") << QSize(100, 150) << 0 << 1;
}

// The turn is the angle the pointer swept about the centre from where it took the handle.
void tst_RotateSkewTracker::cornerRotatesAboutCentre()
{
    QFETCH(QSize, size);
    QFETCH(int, handle);
    QFETCH(int, turns);
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(QPoint(100, 100), size));
    CTRotateSkewTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    const QPoint centre = tracker.center();
    const QPoint h = handlePoint(tracker, handle);
    QVERIFY(dragTracker(tracker, h, quarterTurns(h, centre, turns)));
    const double turn = turns * kHalfPi;
    // Compared modulo a full turn, so 270 and -90 degrees count as equal. The tolerance, a little
    // over half a degree, leaves room for points rounded to whole pixels.
    QVERIFY2(std::abs(angleBetween(block->outline()->angle(), turn)) < 0.01,
             qPrintable(QString::number(radToDeg(block->outline()->angle()))));
    QVERIFY(std::abs(angleBetween(tracker.frame().rotation(), turn)) < 0.01);
    QCOMPARE(lastFrame(f.document())->name(), QByteArray("Rotate"));
    f.document()->undoStack()->undo(0);
    QVERIFY(std::abs(angleBetween(block->outline()->angle(), 0)) < 1e-6);
}

// Auto-scroll moves the page under a pointer held still: the release applies the turn the
// preview showed, and leaves no dots of it behind.
void tst_RotateSkewTracker::rotationIgnoresAScrollBeforeTheRelease()
{
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 150, 100));
    // Taken before the turn, since the area to repaint later must cover the block's old place as
    // well as its new one.
    const QRect oldArea = block->repaintArea();
    CTRotateSkewTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    f.view()->setAgent(new PaintingAgent(&tracker)); // the view owns it
    const QPoint h = handlePoint(tracker, 2);
    const QPoint target = quarterTurns(h, tracker.center(), 1);
    QMouseEvent press = mouseEvent(QEvent::MouseButtonPress);
    QVERIFY(tracker.mousePress(&press, h));
    QMouseEvent move = mouseEvent(QEvent::MouseMove);
    tracker.mouseDrag(&move, target);
    // Fixed in viewport coordinates before the scroll, so that afterwards the same spot maps to
    // another document point, which the release is then given.
    const QPoint pointer = f.toViewport(target);
    f.view()->scrollBy(0, 40);
    // Renders the scrolled view while the drag is still on, so the preview is painted there too.
    f.picture();
    QMouseEvent release = mouseEvent(QEvent::MouseButtonRelease);
    QVERIFY(tracker.mouseRelease(&release, f.view()->documentPoint(pointer)));
    QVERIFY2(std::abs(angleBetween(block->outline()->angle(), kHalfPi)) < 0.01,
             qPrintable(QString::number(radToDeg(block->outline()->angle()))));
    // As the selection tool does after a drag that changed the blocks.
    QRect changed = oldArea.united(block->repaintArea());
    f.view()->slotRepaintContents(changed);
    const QImage shown = f.picture();
    // A full repaint serves as the reference: if the partial one had left preview dots outside the
    // changed area, the two pictures would differ.
    f.view()->slotRepaintViewport();
    QCOMPARE(shown, f.picture());
    // The tracker is declared after the fixture and so destroyed before it; the view must not keep
    // an agent that points to it.
    f.view()->setAgent(nullptr);
}

void tst_RotateSkewTracker::movedCentreRecordsNothing()
{
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 101, 101));
    const int frames = f.document()->undoStack()->frameCount();
    CTRotateSkewTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    const QPoint centre = tracker.center();
    // The drag returns false because no block changed, though the centre itself has moved.
    QVERIFY(!dragTracker(tracker, centre, centre + QPoint(30, 0)));
    QCOMPARE(tracker.center(), centre + QPoint(30, 0));
    QCOMPARE(f.document()->undoStack()->frameCount(), frames);
}

// The dragged edge goes down by the full 20 while the opposite edge stays put. Dragging the left
// edge takes two records in the one undo frame, the right edge one.
void tst_RotateSkewTracker::edgeSkews_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("leftDown"); // how far the left edge's corners moved down
    QTest::addColumn<int>("rightDown");
    QTest::newRow("right edge") << 5 << 1 << 0 << 20;
    QTest::newRow("left edge") << 7 << 2 << 20 << 0;
}

void tst_RotateSkewTracker::edgeSkews()
{
    QFETCH(int, handle);
    QFETCH(int, records);
    QFETCH(int, leftDown);
    QFETCH(int, rightDown);
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 101, 51));
    const QPolygon before = block->documentShape()->polygon();
    CTRotateSkewTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    const QPoint h = handlePoint(tracker, handle);
    QVERIFY(dragTracker(tracker, h, h + QPoint(0, 20)));
    const QPolygon after = block->documentShape()->polygon();
    const QRect box = before.boundingRect();
    // Points are matched by index, so the skew must keep their order. A polygon's bounding box
    // includes its largest x, so right() equals the x of the right corners; points between the
    // edges are not compared.
    for (int i = 0; i < before.size(); ++i) {
        if (before.at(i).x() == box.left())
            QCOMPARE(after.at(i), before.at(i) + QPoint(0, leftDown));
        else if (before.at(i).x() == box.right())
            QCOMPARE(after.at(i), before.at(i) + QPoint(0, rightDown));
    }
    QCOMPARE(lastFrame(f.document())->name(), QByteArray("Skew"));
    QCOMPARE(lastFrame(f.document())->recordCount(), records);
    f.document()->undoStack()->undo(0);
    QCOMPARE(block->documentShape()->polygon(), before);
}

void tst_RotateSkewTracker::rectangleTextBlockHasNoSkewHandles()
{
    ToolFixture f;
    CTTextBlock *text = drawTextBlock(f.page(1), QRect(100, 100, 100, 50));
    CTRotateSkewTracker tracker(f.view(), nullptr, QList<CTBlock *> {text}, 4);
    QVERIFY(!tracker.skewable());
    // An edge middle is no handle here, while the corners and the centre still answer.
    QCOMPARE(tracker.hitTest(handlePoint(tracker, 5)), -1);
    QCOMPARE(tracker.hitTest(handlePoint(tracker, 1)), 1);
    QCOMPARE(tracker.hitTest(tracker.center()), int(CTTracker::CentreHandle));
}

QTEST_MAIN(tst_RotateSkewTracker)
#include "tst_rotateskewtracker.moc"
