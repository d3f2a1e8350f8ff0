/*
 * Checks that dragging the handle of an autoshape moves its first control point by the offset of
 * the drag and leaves a single undo frame. The tracker's mouse methods are called directly with
 * document points, so the event carries the button but no position.
 */
#include "tools/nodes/shapetracker.h"

#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "geometry/autoshapes/autoshape.h"
#include "nodefixture.h"
#include "views/textdocview.h"

#include <QMouseEvent>
#include <QTest>

class tst_ShapeTracker : public QObject
{
    Q_OBJECT
private slots:
    void dragMovesHandleByOffset();
};

void tst_ShapeTracker::dragMovesHandleByOffset()
{
    ToolFixture f;
    std::unique_ptr<CTAutoShape> shape = autoShapeWithHandle(QRect(100, 100, 120, 80));
    QVERIFY(shape);
    auto owned = std::make_unique<CTObjectBlock>(std::move(shape), f.page(1), 0);
    f.page(1)->insertBlock(owned.get(), false);
    // The page keeps the block from here on, so the unique_ptr has to let go of it.
    CTBlock *block = owned.release();
    CTShapeTracker tracker(f.view(), block, 4);
    const QPoint handle = block->documentShape()->controlPoints().first();
    const int frames = f.document()->undoStack()->frameCount();

    QMouseEvent event(QEvent::MouseButtonPress, QPointF(), QPointF(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The tracker was given a tolerance of 4, so a press 30 off both ways misses.
    QVERIFY(!tracker.mousePress(&event, handle + QPoint(30, 30)));
    QVERIFY(tracker.mousePress(&event, handle + QPoint(3, -3))); // within 4 pixels
    tracker.mouseMove(&event, handle + QPoint(13, 2));
    // The last point counts, not the sum of the steps: from the press at (3, -3) to (8, 7) is (5,
    // 10).
    tracker.mouseMove(&event, handle + QPoint(8, 7));
    QVERIFY(tracker.mouseRelease(&event, handle + QPoint(8, 7)));
    // Offset from the press, not from the handle.
    QCOMPARE(block->documentShape()->controlPoints().first(), handle + QPoint(5, 10));
    QCOMPARE(f.document()->undoStack()->frameCount(), frames + 1);
    QCOMPARE(f.document()->undoStack()->frame(frames)->name(),
             QByteArray("Move autoshape control point"));
}

QTEST_MAIN(tst_ShapeTracker)
#include "tst_shapetracker.moc"
