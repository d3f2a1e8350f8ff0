/*
 * Drives the node select tool with simulated mouse events and checks which editor a press opens: a
 * node tracker for a free outline, a shape tracker for an auto-shape with handles. Further tests
 * cover rubber band selection of nodes, and the hover cursor and dragging of a handle. Each test
 * builds its own NodeFixture, so no state carries over, and opens an editor by a full press and
 * release inside a block.
 */
#include "tools/nodes/nodeselect.h"

#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/shape.h"
#include "nodefixture.h"
#include "tools/nodes/nodetracker.h"
#include "tools/nodes/shapetracker.h"
#include "views/textdocview.h"

#include <QRegularExpression>
#include <QTest>

namespace {

CTObjectBlock *insertBlock(CTPage *page, std::unique_ptr<CTGShape> outline)
{
    auto block = std::make_unique<CTObjectBlock>(std::move(outline), page, 0);
    page->insertBlock(block.get(), false);
    return block.release();
}

// Reads the handle's position anew on each call, so it serves both before and after a drag;
// first() needs a shape that has a handle.
QPoint firstHandle(const CTBlock *block) { return block->documentShape()->controlPoints().first(); }

} // namespace

class tst_NodeSelect : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void pressPicksTheEditor();
    void rectangleOutlineStartsNothing();
    void rubberBand_data();
    void rubberBand();
    void handleCursor_data();
    void handleCursor();
    void handleDragRecordsOneFrame();
};

void tst_NodeSelect::pressPicksTheEditor()
{
    NodeFixture f;
    f.pick();
    QVERIFY(f.tracker());
    QCOMPARE(f.tool()->block(), f.block());
    QVERIFY(!f.tool()->shapeTracker());

    CTBlock *second = insertBlock(
            f.page(1), std::make_unique<CTShape>(QPoint(400, 400), QPoint(500, 480), false));
    const QPoint inside = second->documentRect().center();
    f.press(inside);
    f.release(inside);
    QCOMPARE(f.tool()->block(), second);
    QCOMPARE(f.tracker()->block(), second);

    CTBlock *autoShape = insertBlock(f.page(1), autoShapeWithHandle(QRect(100, 400, 120, 80)));
    const QPoint shapeInside = autoShape->documentRect().center();
    f.press(shapeInside);
    f.release(shapeInside);
    // Opening the shape tracker has to end the node tracker: the tool holds one or the other.
    QVERIFY(!f.tracker());
    QVERIFY(f.tool()->shapeTracker());
    QCOMPARE(f.tool()->block(), autoShape);
}

// A press on a rectangle outline counts as one on empty space: a node tracker stays and a
// rubber band starts, a shape tracker goes.
void tst_NodeSelect::rectangleOutlineStartsNothing()
{
    NodeFixture f;
    CTTextBlock *text = drawTextBlock(f.page(1), QRect(400, 100, 100, 80));
    const QPoint onText = text->documentRect().center();
    f.pick();
    f.press(onText);
    QVERIFY(f.tool()->isRubberBand());
    QCOMPARE(f.tracker()->block(), f.block());
    f.release(onText);
    // Pressed and released on one spot, the band encloses no node.
    QVERIFY(f.tracker()->selection().isEmpty());

    CTBlock *autoShape = insertBlock(f.page(1), autoShapeWithHandle(QRect(100, 400, 120, 80)));
    const QPoint shapeInside = autoShape->documentRect().center();
    f.press(shapeInside);
    f.release(shapeInside);
    QVERIFY(f.tool()->shapeTracker());
    f.press(onText);
    f.release(onText);
    QVERIFY(!f.tool()->shapeTracker());
    QVERIFY(!f.tool()->isRubberBand());
    QCOMPARE(f.tool()->block(), nullptr);
}

void tst_NodeSelect::rubberBand_data()
{
    QTest::addColumn<QRect>("band"); // page coordinates
    QTest::addColumn<QList<int>>("selected");
    // The band spans x 190 to 319 and y 60 to 159, which takes in nodes 1 (200,80) and 2
    // (300,150); nodes 0, 3 and 4 lie left of it or below.
    QTest::newRow("nodes 1 and 2") << QRect(190, 60, 130, 100) << QList<int>({1, 2});
    QTest::newRow("no node") << QRect(400, 300, 50, 50) << QList<int>();
}

void tst_NodeSelect::rubberBand()
{
    QFETCH(QRect, band);
    QFETCH(QList<int>, selected);
    NodeFixture f;
    f.pick();
    const QPoint from = f.onPage(band.left(), band.top());
    const QPoint to = f.onPage(band.right(), band.bottom());
    // Taken after pick(), so the node marks are in both pictures and only a leftover band could
    // make them differ.
    const QImage before = f.picture();
    f.press(from);
    f.move((from + to) / 2);
    f.move(to);
    f.release(to);
    QCOMPARE(f.tracker()->selection(), selected);
    QCOMPARE(f.tracker()->canDelete(), !selected.isEmpty());
    if (selected.isEmpty())
        QCOMPARE(f.picture(), before); // the band is gone again
}

void tst_NodeSelect::handleCursor_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("inside"); // document units from the handle, within 4 pixels
    QTest::addColumn<int>("outside"); // beyond them
    // Four pixels are 8 units at 50 %, so 6 is inside and 12 outside; at 200 % they are 2 units.
    // The inside offset is applied to both axes: at 100 %, (4,-4) must hit though it is over 5
    // pixels away, while (5,0) must miss, so the hit area is a square.
    QTest::newRow("50 %") << 50 << 6 << 12;
    QTest::newRow("100 %") << 100 << 4 << 5;
    QTest::newRow("200 %") << 200 << 2 << 3;
}

void tst_NodeSelect::handleCursor()
{
    QFETCH(int, zoom);
    QFETCH(int, inside);
    QFETCH(int, outside);
    NodeFixture f;
    CTBlock *autoShape = insertBlock(f.page(1), autoShapeWithHandle(QRect(100, 400, 120, 80)));
    f.view()->setZoom(zoom);
    // Fixes the scroll position after the zoom change, so the mouse positions don't depend on
    // where zooming leaves the view.
    f.view()->setContentsPos(0, 0);
    f.press(autoShape->documentRect().center());
    f.release(autoShape->documentRect().center());
    QVERIFY(f.tool()->shapeTracker());
    const QPoint handle = firstHandle(autoShape);
    f.move(handle + QPoint(inside, -inside), Qt::NoButton);
    QCOMPARE(f.viewport()->cursor().shape(), Qt::PointingHandCursor);
    f.move(handle + QPoint(outside, 0), Qt::NoButton);
    QCOMPARE(f.viewport()->cursor().shape(), Qt::ArrowCursor);
}

void tst_NodeSelect::handleDragRecordsOneFrame()
{
    NodeFixture f;
    CTBlock *autoShape = insertBlock(f.page(1), autoShapeWithHandle(QRect(100, 400, 120, 80)));
    f.press(autoShape->documentRect().center());
    f.release(autoShape->documentRect().center());
    const QStringList before = f.frames();
    // Kept from before the drag, as the final check reads the handle again. Both moves are offsets
    // from this point: adding them up would give (12,9) instead of (8,6), and a frame for each
    // move would break the count.
    const QPoint handle = firstHandle(autoShape);
    f.press(handle);
    f.move(handle + QPoint(4, 3));
    f.move(handle + QPoint(8, 6));
    f.release(handle + QPoint(8, 6));
    QCOMPARE(f.frames().size(), before.size() + 1);
    QCOMPARE(f.frames().last(), QStringLiteral("Move autoshape control point"));
    QCOMPARE(firstHandle(autoShape), handle + QPoint(8, 6));
}

// Feedback drawn while another painter holds the view's picture would be lost.
void tst_NodeSelect::init()
{
    // Set before each test function, because Qt Test drops the pattern when a function ends.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter")));
}

QTEST_MAIN(tst_NodeSelect)
#include "tst_nodeselect.moc"
