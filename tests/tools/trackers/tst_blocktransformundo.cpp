#include "tools/trackers/blocktransformundo.h"

#include "../toolfixture.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "geometry/gshape.h"

#include <QTest>

using Values = CTBlockTransformUndo::Values;
Q_DECLARE_METATYPE(CTBlockTransformUndo::Values)

class tst_BlockTransformUndo : public QObject
{
    Q_OBJECT
private slots:
    void undoAndRedo_data();
    void undoAndRedo();
    void rotationIsUndoneAboutTheSameCentre();
    void oneBlockRecordLeavesOthers();
};

namespace {

QPolygon outlineOf(const CTBlock *block) { return block->documentShape()->polygon(); }

} // namespace

void tst_BlockTransformUndo::undoAndRedo_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Values>("values");
    const CTPrlgramm frame(QRect(50, 40, 101, 61), 0.0, 0.0);
    QTest::newRow("move") << int(CTBlockTransformUndo::Move) << Values::move(12, -7);
    QTest::newRow("flip") << int(CTBlockTransformUndo::Resize) << Values::resize(frame, -1, 1);
    QTest::newRow("scale") << int(CTBlockTransformUndo::Resize) << Values::resize(frame, 2, 2);
    QTest::newRow("skew") << int(CTBlockTransformUndo::Skew) << Values::skew(frame, 0, 20);
}

// The record stores the change, not the old geometry: undo applies the inverse to the blocks
// as they are after the change and gets them back exactly.
void tst_BlockTransformUndo::undoAndRedo()
{
    QFETCH(int, kind);
    QFETCH(Values, values);
    ToolFixture f;
    CTObjectBlock *a = f.objectBlock(QRect(50, 40, 101, 61));
    CTObjectBlock *b = f.objectBlock(QRect(200, 40, 41, 41));
    const QList<CTBlock *> blocks {a, b};
    const QPolygon beforeA = outlineOf(a);
    const QPolygon beforeB = outlineOf(b);
    for (CTBlock *block : blocks) {
        switch (kind) {
        case CTBlockTransformUndo::Move:
            block->moveBy(values.dx, values.dy);
            break;
        case CTBlockTransformUndo::Resize:
            block->resize(values.frame, values.x, values.y);
            break;
        default:
            block->skew(values.frame, values.x, values.y);
            break;
        }
    }
    const QPolygon afterA = outlineOf(a);
    QVERIFY(afterA != beforeA);
    new CTBlockTransformUndo(true, "Change", blocks, kind, values);
    CTUndoStack *stack = f.document()->undoStack();
    stack->undo(0);
    QCOMPARE(outlineOf(a), beforeA);
    QCOMPARE(outlineOf(b), beforeB);
    stack->redo(0);
    QCOMPARE(outlineOf(a), afterA);
}

void tst_BlockTransformUndo::rotationIsUndoneAboutTheSameCentre()
{
    ToolFixture f;
    CTObjectBlock *a = f.objectBlock(QRect(50, 40, 101, 61));
    const QRect before = a->documentRect();
    const QPoint centre(100, 100);
    a->rotate(centre, 0.5);
    new CTBlockTransformUndo(true, "Rotate", a, CTBlockTransformUndo::Rotate,
                             Values::rotate(centre, 0.5));
    f.document()->undoStack()->undo(0);
    QVERIFY(std::abs(a->outline()->angle()) < 1e-6
            || std::abs(a->outline()->angle() - 6.2831853086) < 1e-6);
    // Node positions are whole units: back within one unit.
    const QRect after = a->documentRect();
    QVERIFY(std::abs(after.left() - before.left()) <= 1);
    QVERIFY(std::abs(after.top() - before.top()) <= 1);
    QVERIFY(std::abs(after.right() - before.right()) <= 1);
}

void tst_BlockTransformUndo::oneBlockRecordLeavesOthers()
{
    ToolFixture f;
    CTObjectBlock *a = f.objectBlock(QRect(50, 40, 101, 61));
    CTObjectBlock *b = f.objectBlock(QRect(200, 40, 41, 41));
    const QRect rectA = a->documentRect();
    const QRect rectB = b->documentRect();
    a->moveBy(5, 5);
    b->moveBy(5, 5);
    new CTBlockTransformUndo(true, "Align block(s)", a, CTBlockTransformUndo::Move,
                             Values::move(5, 5));
    new CTBlockTransformUndo(false, "Align block(s)", b, CTBlockTransformUndo::Move,
                             Values::move(5, 5));
    CTUndoStack *stack = f.document()->undoStack();
    QCOMPARE(stack->frame(stack->frameCount() - 1)->recordCount(), 2);
    stack->undo(0);
    QCOMPARE(a->documentRect(), rectA);
    QCOMPARE(b->documentRect(), rectB);
}

QTEST_MAIN(tst_BlockTransformUndo)
#include "tst_blocktransformundo.moc"
