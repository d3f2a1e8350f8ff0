/*
 * Checks that block edits can be undone and redone: inserting, removing, moving, reordering, and
 * changing borders, backgrounds and fills. Each test makes an edit on a fresh one-page document,
 * steps the document's undo stack back and usually forward again, and compares the block's place
 * or look with the earlier state. Undo and redo are expected to bring back the same objects, so
 * tests compare pointers. Some tests also follow ownership: a block taken off the page lives on
 * while a record can still restore it, and is deleted once that record is discarded.
 */
#include "document/blocks/blockundo.h"
#include "document/blocks/border.h"
#include "document/blocks/textblock.h"
#include "document/colorvalue.h"
#include "document/document.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "geometry/rectshape.h"
#include "recordingview.h"
#include "testeditors.h"

#include "../documentfixture.h"

#include <QPointer>
#include <QTest>

class tst_BlockUndo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void insertedBlock();
    void removedBlockReturnsToItsPlace();
    void removedChildReturnsBetweenItsSiblings();
    void childMovedOntoThePage();
    void paintingOrder_data();
    void paintingOrder();
    void levelBackUndoAndRedo();
    void borderOfSeveralBlocksIsOneStep();
    void backgroundUndoRestoresTransparency();
    void fillUndoSwapsTheSameObjects();

private:
    CTTextBlock *child(CTTextBlock *parent, int x);

    // Destroyed after m_doc, being declared before it. m_page is borrowed from the document and is
    // only valid between init() and cleanup().
    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<RecordingView> m_view;
    CTPage *m_page = nullptr;
};

void tst_BlockUndo::init()
{
    m_doc = newTextDocument(1);
    m_page = m_doc->page(1);
    m_view = std::make_unique<RecordingView>();
}

// The view goes first, while the blocks it may still hold as active exist.
void tst_BlockUndo::cleanup()
{
    m_view.reset();
    m_doc.reset();
}

// The caller does not delete the result, which belongs to the parent. The x is relative to the
// parent, so x 20 in a parent at (50, 50) is 70 on the page.
CTTextBlock *tst_BlockUndo::child(CTTextBlock *parent, int x)
{
    return new CTTextBlock(std::make_unique<CTRectShape>(QRect(x, 10, 10, 10)), parent, 0);
}

// Undo takes the block off the page and out of the view's active block without deleting it, which
// lets redo put the same object back. QPointer turns null on deletion, so the last check can be
// made without touching freed memory.
void tst_BlockUndo::insertedBlock()
{
    QPointer<CTTextBlock> block = drawTextBlock(m_page, QRect(50, 50, 100, 100));
    m_view->setActiveBlock(block);
    m_doc->undoStack()->undo(0);
    QVERIFY(!m_page->contains(block));
    QCOMPARE(m_view->getActiveBlock(), nullptr);
    m_doc->undoStack()->redo(0);
    QCOMPARE(m_page->blocks().last(), block.data());
    m_doc->undoStack()->undo(0);
    QVERIFY(m_doc->setRows(2)); // a new action discards the frame with its block
    QVERIFY(!block);
}

// Checks the exact index, since coming back at another place would change the painting order.
// After the redo the block is off the page and held by its record, so setting the undo level to 0
// drops the record and deletes the block.
void tst_BlockUndo::removedBlockReturnsToItsPlace()
{
    for (int i = 0; i < 4; ++i)
        drawTextBlock(m_page, QRect(50 + 10 * i, 50, 40, 40));
    QPointer<CTBlock> third = m_page->blocks().at(3);
    QVERIFY(m_page->removeBlock(third, true));
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Remove Block"));
    m_doc->undoStack()->undo(0);
    QCOMPARE(m_page->blocks().indexOf(third), 3);
    m_doc->undoStack()->redo(0);
    QVERIFY(!m_page->contains(third));
    m_doc->undoStack()->setUndoLevel(0, nullptr);
    QVERIFY(!third);
}

// The middle child is the one removed: if undo merely appended it, the list would read a, c, b and
// the comparison would fail.
void tst_BlockUndo::removedChildReturnsBetweenItsSiblings()
{
    CTTextBlock *parent = drawTextBlock(m_page, QRect(50, 50, 200, 200));
    CTTextBlock *a = child(parent, 0);
    CTTextBlock *b = child(parent, 20);
    CTTextBlock *c = child(parent, 40);
    parent->removeChild(b, true, true);
    QCOMPARE(parent->children(), (QList<CTBlock *> {a, c}));
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Remove Child"));
    m_doc->undoStack()->undo(0);
    QCOMPARE(parent->children(), (QList<CTBlock *> {a, b, c}));
}

void tst_BlockUndo::childMovedOntoThePage()
{
    CTTextBlock *parent = drawTextBlock(m_page, QRect(50, 50, 200, 200));
    CTTextBlock *a = child(parent, 0);
    CTTextBlock *b = child(parent, 20);
    // Taken before the move as the reference. The block's owner changes from parent to page and
    // back, but its position in the document has to stay the same after undo and after redo.
    const QRect where = b->documentRect();
    b->moveToPage(m_page, false);
    QCOMPARE(m_page->blocks().last(), b);
    m_doc->undoStack()->undo(0);
    QCOMPARE(parent->children(), (QList<CTBlock *> {a, b}));
    QVERIFY(b->isChild());
    QCOMPARE(b->documentRect(), where);
    m_doc->undoStack()->redo(0);
    QVERIFY(!b->isChild());
    QCOMPARE(m_page->blocks().last(), b);
    QCOMPARE(b->documentRect(), where);
}

void tst_BlockUndo::paintingOrder_data()
{
    QTest::addColumn<bool>("sendBack");
    QTest::addColumn<int>("from");
    QTest::newRow("send behind the child at index 2") << true << 2;
    QTest::newRow("bring the first child to the front") << false << 0;
}

// Both rows move the block all the way and not by one place: index 2 goes to 0, and index 0 goes
// to 3 among four children. A single step would give 1 in either case. Undo is compared with the
// whole list, so the siblings must return to their order too.
void tst_BlockUndo::paintingOrder()
{
    QFETCH(bool, sendBack);
    QFETCH(int, from);
    CTTextBlock *parent = drawTextBlock(m_page, QRect(50, 50, 200, 200));
    for (int i = 0; i < 4; ++i)
        child(parent, 10 * i);
    const QList<CTBlock *> before = parent->children();
    CTBlock *moved = before.at(from);
    if (sendBack)
        moved->slotSendBack(1);
    else
        moved->slotBringForward(1);
    QCOMPARE(parent->childIndex(moved), sendBack ? 0 : 3);
    m_doc->undoStack()->undo(0);
    QCOMPARE(parent->children(), before);
    m_doc->undoStack()->redo(0);
    QCOMPARE(parent->childIndex(moved), sendBack ? 0 : 3);
}

// Unlike slotSendBack(), this moves the block by one place: b goes from 3 to 2 and passes a. Undo
// is checked on both blocks, because the two trade places.
void tst_BlockUndo::levelBackUndoAndRedo()
{
    CTTextBlock *a = drawTextBlock(m_page, QRect(50, 50, 40, 40));
    CTTextBlock *b = drawTextBlock(m_page, QRect(60, 60, 40, 40));
    b->slotLevelBack(1);
    QCOMPARE(m_page->blockIndex(b), 2);
    m_doc->undoStack()->undo(0);
    QCOMPARE(m_page->blockIndex(b), 3);
    QCOMPARE(m_page->blockIndex(a), 2);
    m_doc->undoStack()->redo(0);
    QCOMPARE(m_page->blockIndex(b), 2);
}

void tst_BlockUndo::borderOfSeveralBlocksIsOneStep()
{
    QList<CTTextBlock *> blocks;
    for (int i = 0; i < 3; ++i) {
        blocks << drawTextBlock(m_page, QRect(50 + 60 * i, 50, 40, 40));
        // Widths 1, 2 and 3 differ so that undo has to restore each block's own value; one shared
        // width for all would not pass.
        blocks.last()->setBorderWidth(i + 1);
    }
    // As the select tool records it: the first block's record opens the frame.
    for (int i = 0; i < 3; ++i) {
        // The record must be made before the change, as it keeps the state that undo returns to.
        // The pointer is not stored because the undo stack takes over the record. Passing true for
        // the first block only puts all three in one frame, so a single undo(0) restores them
        // together.
        new CTBlockUndo(i == 0, "Set border width", blocks.at(i), CTBlockUndo::BorderBackground);
        blocks.at(i)->setBorderWidth(9);
    }
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Set border width"));
    m_doc->undoStack()->undo(0);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(blocks.at(i)->border()->width(), i + 1);
    m_doc->undoStack()->redo(0);
    QCOMPARE(blocks.at(1)->border()->width(), 9);
}

void tst_BlockUndo::backgroundUndoRestoresTransparency()
{
    // Without a colour in entry 2, the new block starts transparent. The entry turns yellow only
    // after the block is drawn, and applyBackgroundColor() then brings that colour to the block.
    m_doc->slotDocColorChanged(2, noColor());
    CTTextBlock *block = drawTextBlock(m_page, QRect(50, 50, 40, 40));
    QVERIFY(block->isTransparent());
    m_doc->slotDocColorChanged(2, Qt::yellow);
    new CTBlockUndo(true, "Set background color", block, CTBlockUndo::BorderBackground);
    block->applyBackgroundColor();
    QVERIFY(!block->isTransparent());
    m_doc->undoStack()->undo(0);
    // Transparency and colour are checked separately, since restoring one would not prove the
    // other. After redo the pattern fill has to carry the yellow as well, not just the block.
    QVERIFY(block->isTransparent());
    QVERIFY(isNoColor(block->backgroundColor()));
    m_doc->undoStack()->redo(0);
    QVERIFY(!block->isTransparent());
    QCOMPARE(block->backgroundColor(), QColor(Qt::yellow));
    QCOMPARE(block->patternFill()->bkgColor(), QColor(Qt::yellow));
}

// Kind 2 is the gradient and kind 1 the pattern that replaces it. Comparing addresses shows that
// undo and redo exchange the existing fill objects and do not build equal copies, so edits made to
// a fill would survive the round trip.
void tst_BlockUndo::fillUndoSwapsTheSameObjects()
{
    CTTextBlock *block = drawTextBlock(m_page, QRect(50, 50, 40, 40));
    TestEditors editors;
    block->slotGradient();
    CTGradientFieldEdit *gradient = block->gradientFill();
    block->slotPattern();
    CTPatternEdit *pattern = block->patternFill();
    QCOMPARE(block->fillKind(), 1);

    m_doc->undoStack()->undo(0);
    QCOMPARE(block->fillKind(), 2);
    QCOMPARE(block->gradientFill(), gradient);
    m_doc->undoStack()->redo(0);
    QCOMPARE(block->fillKind(), 1);
    QCOMPARE(block->patternFill(), pattern);
    // Undone and discarded, the records free the fills the block does not use (the sanitizer
    // reports a leak otherwise).
    m_doc->undoStack()->undo(1);
    // Any new recorded action would do here: it discards the undone frames, and with them the
    // fills they hold.
    QVERIFY(m_doc->setRows(2));
}

QTEST_MAIN(tst_BlockUndo)
#include "tst_blockundo.moc"
