/*
 * Tests dropping the anchor of a group of blocks, which decides what the blocks hang from. A text
 * block under the drop becomes their parent, empty space makes them top-level blocks of the page
 * there, and a block of the group itself is refused. Each test builds its blocks through the
 * fixture, makes a handle over them, calls dropAnchor() and compares parent, place and the number
 * of undo frames. That number is read after the set-up, because inserting blocks adds frames too.
 */
#include "tools/trackers/anchorhandle.h"

#include "../toolfixture.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "views/textdocview.h"

#include <QMouseEvent>
#include <QTest>

class tst_AnchorHandle : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void dropOnTextBlockMakesChild();
    void dropOnEmptySpace_data();
    void dropOnEmptySpace();
    void refusedTargetsChangeNothing();

private:
    // Press on the anchor, one drag step and release at a document point.
    void dropAnchor(CTAnchorHandle &anchor, QPoint at);
    int frameCount() const { return f->document()->undoStack()->frameCount(); }

    std::unique_ptr<ToolFixture> f;
};

// Qt Test calls init() and cleanup() around each data row as well, so no row sees the blocks or
// undo frames of another.
void tst_AnchorHandle::init() { f = std::make_unique<ToolFixture>(); }

void tst_AnchorHandle::cleanup() { f.reset(); }

void tst_AnchorHandle::dropAnchor(CTAnchorHandle &anchor, QPoint at)
{
    // Slightly inside the grip rather than on its very corner.
    const QPoint grip = anchor.anchorPoint() + QPoint(2, 2);
    const QPoint v = f->toViewport(at);
    QMouseEvent press(QEvent::MouseButtonPress, f->toViewport(grip), QPointF(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A failure here leaves only dropAnchor(), without drag and release; the calling test runs on
    // to its own checks.
    QVERIFY(anchor.press(&press, grip));
    QMouseEvent move(QEvent::MouseMove, v, QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    anchor.drag(&move, at);
    QMouseEvent release(QEvent::MouseButtonRelease, v, QPointF(), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    anchor.release(&release, at);
}

void tst_AnchorHandle::dropOnTextBlockMakesChild()
{
    CTTextBlock *parent = drawTextBlock(f->page(1), QRect(300, 100, 200, 200));
    CTObjectBlock *a = f->objectBlock(QRect(100, 100, 51, 51));
    CTObjectBlock *b = f->objectBlock(QRect(100, 200, 51, 51));
    const QRect rectA = a->documentRect();
    CTAnchorHandle anchor(f->view(), QList<CTBlock *> {a, b}, 20);
    // The anchor of top-level blocks sits at the corner of their page. After the drop it sits at
    // the corner of the parent, as checked below.
    QCOMPARE(anchor.anchorPoint(), f->page(1)->rect().topLeft());
    const int frames = frameCount();
    dropAnchor(anchor, parent->documentRect().center());
    QVERIFY(a->isChild() && b->isChild());
    QCOMPARE(a->parentBlock(), parent);
    // Changing the parent must leave the block where it is in the document.
    QCOMPARE(a->documentRect(), rectA);
    QCOMPARE(anchor.anchorPoint(), parent->documentRect().topLeft());
    // One frame per block.
    QCOMPARE(frameCount(), frames + 2);
    QCOMPARE(f->document()->undoStack()->frame(frames)->name(), QByteArray("Change parent"));
}

void tst_AnchorHandle::dropOnEmptySpace_data()
{
    QTest::addColumn<bool>("child");
    QTest::addColumn<int>("pageNumber");
    QTest::addColumn<bool>("changes");
    QTest::newRow("child onto its page") << true << 1 << true;
    // The block already hangs from this page, so there is nothing to change and no frame to
    // record.
    QTest::newRow("top-level onto its own page") << false << 1 << false;
    QTest::newRow("top-level onto another page") << false << 2 << true;
}

void tst_AnchorHandle::dropOnEmptySpace()
{
    QFETCH(bool, child);
    QFETCH(int, pageNumber);
    QFETCH(bool, changes);
    CTTextBlock *parent = drawTextBlock(f->page(1), QRect(300, 100, 200, 200));
    CTObjectBlock *block = f->objectBlock(QRect(100, 100, 51, 51));
    if (child)
        block->moveIntoBlock(parent, false);
    const QRect rect = block->documentRect();
    CTAnchorHandle anchor(f->view(), QList<CTBlock *> {block}, 20);
    // Read after moveIntoBlock(), so the difference shows the drop alone.
    const int frames = frameCount();
    // Empty space: the page's default block, beside the drawn blocks.
    const QPoint target = f->page(pageNumber)->rect().topLeft() + QPoint(200, 500);
    // Scrolls so that the target on page 2 lies 300 below the upper edge of the view, which is 600
    // high.
    if (pageNumber != 1)
        f->view()->setContentsPos(0, target.y() - 300);
    dropAnchor(anchor, target);
    QCOMPARE(frameCount(), frames + (changes ? 1 : 0));
    if (changes) {
        QVERIFY(!block->isChild());
        QCOMPARE(block->page(), f->page(pageNumber));
    }
    // Only a drop on the same page promises to keep the place; on another page the rectangle is
    // left unchecked.
    if (pageNumber == 1)
        QCOMPARE(block->documentRect(), rect);
}

void tst_AnchorHandle::refusedTargetsChangeNothing()
{
    CTObjectBlock *a = f->objectBlock(QRect(100, 100, 51, 51));
    // A text block like the one that accepts children in dropOnTextBlockMakesChild(). Here it is
    // one of the dragged blocks, and that alone makes it no target.
    CTTextBlock *selected = drawTextBlock(f->page(1), QRect(300, 100, 200, 200));
    CTAnchorHandle anchor(f->view(), QList<CTBlock *> {a, selected}, 20);
    const int frames = frameCount();
    dropAnchor(anchor, selected->documentRect().center()); // one of the selection
    QCOMPARE(frameCount(), frames);
    QVERIFY(!a->isChild());
}

QTEST_MAIN(tst_AnchorHandle)
#include "tst_anchorhandle.moc"
