#include "tools/trackers/rotateskewtracker.h"

#include "../toolfixture.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "geometry/geometryhelpers.h"
#include "geometry/gshape.h"
#include "trackerevents.h"
#include "views/textdocview.h"

#include <QTest>

namespace {

QPoint handlePoint(const CTTracker &tracker, int handle)
{
    return tracker.frame().handlePoints(8).at(handle);
}

const CTUndoFrame *lastFrame(const CTDocument *doc)
{
    const CTUndoStack *stack = doc->undoStack();
    return stack->frame(stack->frameCount() - 1);
}

} // namespace

class tst_RotateSkewTracker : public QObject
{
    Q_OBJECT
private slots:
    void cornerRotatesAboutCentre();
    void movedCentreRecordsNothing();
    void edgeSkews_data();
    void edgeSkews();
    void rectangleTextBlockHasNoSkewHandles();
};

void tst_RotateSkewTracker::cornerRotatesAboutCentre()
{
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 101, 101));
    CTRotateSkewTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    const QPoint centre = tracker.center();
    const QPoint h = handlePoint(tracker, 2);
    // A quarter turn of the corner about the centre, clockwise on the screen; the pointer
    // sits the handle margin (2 x 4 pixels) outside the corner in the frame's own axes.
    const QPoint corner = tracker.frame().bottomRight() - centre;
    const QPoint target = centre + QPoint(-corner.y(), corner.x()) + QPoint(8, 8);
    QVERIFY(dragTracker(tracker, h, target));
    QVERIFY(std::abs(block->outline()->angle() - kHalfPi) < 0.05);
    QVERIFY(std::abs(tracker.frame().rotation() - kHalfPi) < 0.05);
    QCOMPARE(lastFrame(f.document())->name(), QByteArray("Rotate"));
    f.document()->undoStack()->undo(0);
    const double angle = block->outline()->angle();
    QVERIFY(angle < 1e-6 || std::abs(angle - kTwoPi) < 1e-6);
}

void tst_RotateSkewTracker::movedCentreRecordsNothing()
{
    ToolFixture f;
    CTObjectBlock *block = f.objectBlock(QRect(100, 100, 101, 101));
    const int frames = f.document()->undoStack()->frameCount();
    CTRotateSkewTracker tracker(f.view(), nullptr, QList<CTBlock *> {block}, 4);
    const QPoint centre = tracker.center();
    QVERIFY(!dragTracker(tracker, centre, centre + QPoint(30, 0)));
    QCOMPARE(tracker.center(), centre + QPoint(30, 0));
    QCOMPARE(f.document()->undoStack()->frameCount(), frames);
}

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
    QCOMPARE(tracker.hitTest(handlePoint(tracker, 5)), -1);
    QCOMPARE(tracker.hitTest(handlePoint(tracker, 1)), 1);
    QCOMPARE(tracker.hitTest(tracker.center()), int(CTTracker::CentreHandle));
}

QTEST_MAIN(tst_RotateSkewTracker)
#include "tst_rotateskewtracker.moc"
