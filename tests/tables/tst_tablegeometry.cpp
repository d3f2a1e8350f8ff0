/*
 * Checks how a table shares out heights and widths when it is fitted, when a border is dragged,
 * when sizes are given outright and when a cell's text grows or shrinks. Neighbouring cells share
 * one unit, so three columns without spacing fill a width W when their own widths add up to W + 2;
 * what division leaves over goes to the last rows or columns. Fitted or dragged rows stop at 20
 * and dragged columns at 10. An undo stack is not handed to the table, yet changes made while one
 * exists are recorded in it.
 */
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "tables/table.h"

#include "../document/fills/xmlfixture.h"
#include "tablefixture.h"

#include <QSignalSpy>
#include <QTest>

class tst_TableGeometry : public QObject
{
    Q_OBJECT
private slots:
    void autoFitSharesWidth();
    void fitRows_data();
    void fitRows();
    void fitsWithoutScales();
    void borderMoves_data();
    void borderMoves();
    void explicitSizes();
    void spacing();
    void keepingWidth();
    void rowsFollowText();
    void compositeChangesShareFrame();
};

void tst_TableGeometry::autoFitSharesWidth()
{
    TableFixture f(2, 3);
    f.table->setAutoFit(300);
    // 300 + 2 = 302 shared by three gives 100 with 2 over, and the last two columns take one each.
    // The left edges follow as 100 - 1 = 99 and 99 + 101 - 1 = 199.
    QCOMPARE(columnWidths(f.table), (QList<int> {100, 101, 101}));
    QCOMPARE(f.table->fullWidth(), 300);
    QCOMPARE(f.table->width(), 300);
    QCOMPARE(columnLefts(f.table), (QList<int> {0, 99, 199}));
}

void tst_TableGeometry::fitRows_data()
{
    QTest::addColumn<QList<int>>("start");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("end");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("fullHeight");
    // Equal scales: what truncation leaves goes to the last rows.
    QTest::newRow("whole table") << QList<int> {40, 40, 40} << 200 << -1 << -1
                                 << QList<int> {67, 67, 68} << 200;
    // The end is exclusive, so 1 and 2 name row 1 alone, while -1 and -1 name the whole table. The
    // total is 40 + 90 + 40 - 2 = 168.
    QTest::newRow("one row of three")
            << QList<int> {40, 40, 40} << 90 << 1 << 2 << QList<int> {40, 90, 40} << 168;
    // Asking for 30 stops at 20 for each row, 60 - 2 = 58 in all; the call still reports success.
    QTest::newRow("below the minimum")
            << QList<int> {40, 40, 40} << 30 << -1 << -1 << QList<int> {20, 20, 20} << 58;
}

void tst_TableGeometry::fitRows()
{
    QFETCH(QList<int>, start);
    QFETCH(int, height);
    QFETCH(int, first);
    QFETCH(int, end);
    QFETCH(QList<int>, expected);
    QFETCH(int, fullHeight);
    TableFixture f(int(start.size()), 2);
    QSignalSpy sized(f.table, &CTTable::sizeChanged);
    QVERIFY(f.table->fitRowsToHeight(height, first, end));
    QCOMPARE(rowHeights(f.table), expected);
    QCOMPARE(f.table->fullHeight(), fullHeight);
    QCOMPARE(f.table->height(), fullHeight);
    QCOMPARE(f.table->rowHeightBehaviour(1), expected[1]);
    QCOMPARE(sized.size(), 1);
    // Fitting again to the same height changes nothing.
    QVERIFY(f.table->fitRowsToHeight(height, first, end));
    QCOMPARE(rowHeights(f.table), expected);
    if (first > 0) {
        // A part fitted, the scales follow the sizes.
        QCOMPARE(f.table->yScale()[1], 90.0f / 170.0f);
    }
    QVERIFY(!f.table->fitRowsToHeight(100, 2, 7));
}

void tst_TableGeometry::fitsWithoutScales()
{
    CTOpen reader;
    TestElement element {QStringLiteral("Table"),
                         {{"Rows", "2"},
                          {"Columns", "2"},
                          {"Top", "0"},
                          {"Left", "0"},
                          {"Space", "0"},
                          {"Status", "0"},
                          {"AutoFit", "0"},
                          {"AutoUpdateFlags", "511"}},
                         {}};
    // Cells are given row by row, so odd ones form column 1 with 30 and even ones column 0 with
    // 90.
    for (int i = 0; i < 4; ++i)
        element.children << TestElement {QStringLiteral("Cell"),
                                         {{"RealWidth", i % 2 ? "30" : "90"},
                                          {"RealHeight", "40"},
                                          {"HeightBehavior", "40"},
                                          {"Sides", "1,1,1,1"}},
                                         {}};
    putElement(reader, element);
    CTTextBlock host(0);
    auto *t = new CTTable(&host, 0x1FF);
    t->readXml(&reader, true);
    QCOMPARE(t->xScale(), (QList<float> {0, 0}));
    // The scales come from the sizes: 3 to 1.
    QVERIFY(t->fitColumnsToWidth(241, -1, -1));
    QCOMPARE(columnWidths(t), (QList<int> {181, 61}));
    // Column 0 is set to 100 and column 1 takes the rest, 242 - 100 = 142, so the table keeps its
    // width.
    QVERIFY(t->setColumnWidthsKeepingWidth({100, 0}, 0, 1, true));
    QCOMPARE(columnWidths(t), (QList<int> {100, 142}));

    // Rows of no height give nothing to share by: refused, nothing divided by zero.
    TestElement flat = element;
    flat.children.clear();
    for (int i = 0; i < 4; ++i)
        flat.children << TestElement {QStringLiteral("Cell"),
                                      {{"RealWidth", "0"},
                                       {"RealHeight", "0"},
                                       {"HeightBehavior", "0"},
                                       {"Sides", "1,1,1,1"}},
                                      {}};
    CTOpen flatReader;
    putElement(flatReader, flat);
    auto *z = new CTTable(&host, 0x1FF);
    z->readXml(&flatReader, true);
    QVERIFY(!z->fitRowsToHeight(100, -1, -1));
    QVERIFY(!z->fitColumnsToWidth(100, -1, -1));
    QCOMPARE(rowHeights(z), (QList<int> {0, 0}));
}

void tst_TableGeometry::borderMoves_data()
{
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("row border down") << true << 15 << QList<int> {55, 25, 40};
    // The two rows beside the border keep their sum of 80: with the upper one held at 20 the lower
    // gets 60. Row 2 stays at 40, and so the table keeps its size.
    QTest::newRow("row border cut at 20 above") << true << -100 << QList<int> {20, 60, 40};
    QTest::newRow("row border cut at 20 below") << true << 100 << QList<int> {60, 20, 40};
    QTest::newRow("column border cut at 10") << false << -100 << QList<int> {10, 90, 50};
}

void tst_TableGeometry::borderMoves()
{
    QFETCH(bool, rows);
    QFETCH(int, delta);
    QFETCH(QList<int>, expected);
    TableFixture f(3, 3);
    const QSize before(f.table->width(), f.table->height());
    if (rows) {
        QVERIFY(f.table->moveRowBorder(delta, 0, true));
        QCOMPARE(rowHeights(f.table), expected);
        QCOMPARE(rowTops(f.table)[1], expected[0] - 1);
        QCOMPARE(f.table->rowHeightBehaviour(1), expected[1]);
        QVERIFY(!f.table->moveRowBorder(5, 2, false)); // no row below the last
    } else {
        QVERIFY(f.table->moveColumnBorder(delta, 0));
        QCOMPARE(columnWidths(f.table), expected);
        QCOMPARE(columnLefts(f.table)[1], expected[0] - 1);
    }
    QCOMPARE(QSize(f.table->width(), f.table->height()), before);
}

void tst_TableGeometry::explicitSizes()
{
    TableFixture f(3, 2);
    QList<int> heights {50, 15};
    // The first number is the first row and the second a count, unlike the first and end of
    // fitRowsToHeight(). The value 15 is under the minimum, so no row is resized, but the list is
    // corrected in place and can be handed in again below.
    QVERIFY(!f.table->resizeRows(heights, 1, 2, false));
    QCOMPARE(heights, (QList<int> {50, 20})); // the caller learns the minimum
    QCOMPARE(rowHeights(f.table), (QList<int> {40, 40, 40}));
    QVERIFY(f.table->resizeRows(heights, 1, 2, true));
    QCOMPARE(rowHeights(f.table), (QList<int> {40, 50, 20}));
    QCOMPARE(rowTops(f.table), (QList<int> {0, 39, 88}));
    QCOMPARE(f.table->rowHeightBehaviour(2), 20);
    QCOMPARE(f.table->height(), f.table->fullHeight());

    CTUndoStack stack(10);
    f.table->setAutoFit(200);
    const QList<int> fitted = columnWidths(f.table);
    QList<int> widths {30, 30};
    const int frames = stack.frameCount();
    // With an auto fit width of 200 in force the widths asked for do not stay: the columns end up
    // sharing 200 again. The call still succeeds and opens one undo frame.
    QVERIFY(f.table->resizeColumns(widths, 0, 2));
    QCOMPARE(columnWidths(f.table), fitted);
    QCOMPARE(stack.frameCount(), frames + 1);
    QCOMPARE(stack.frame(frames)->name(), QByteArray("Resize Columns"));
}

void tst_TableGeometry::spacing()
{
    TableFixture f(2, 2);
    QVERIFY(!f.table->setSpace(-1));
    QVERIFY(f.table->mergeCells(CTCellRange(0, 0, 2, 1)));
    QVERIFY(f.table->setSpace(4));
    QCOMPARE(columnLefts(f.table), (QList<int> {4, 57}));
    QCOMPARE(rowTops(f.table), (QList<int> {4, 47}));
    QCOMPARE(f.table->width(), 4 + 50 + 4 + 50 + 4 - 2 + 1);
    QCOMPARE(f.table->width(), f.table->fullWidth());
    QCOMPARE(f.table->cell(0, 0)->height(), f.table->rowsHeight(0, 2, true, true));
}

void tst_TableGeometry::keepingWidth()
{
    TableFixture f(1, 3);
    // With widths given for all three columns none is left to take up the difference, so the call
    // is refused.
    QVERIFY(!f.table->setColumnWidthsKeepingWidth({10, 10, 10}, 0, 3, true));
    QVERIFY(f.table->setColumnWidthsKeepingWidth({80, 0, 0}, 0, 1, true));
    // 70 left for two columns of equal scale.
    QCOMPARE(columnWidths(f.table), (QList<int> {80, 35, 35}));
    QCOMPARE(columnLefts(f.table), (QList<int> {0, 79, 113}));
    // 145 of 150 leaves 5 for two columns, too little for both, and the widths stay as they were.
    QVERIFY(!f.table->setColumnWidthsKeepingWidth({145, 0, 0}, 0, 1, true));
    QCOMPARE(columnWidths(f.table), (QList<int> {80, 35, 35}));
}

void tst_TableGeometry::rowsFollowText()
{
    // Column 1 merges rows 0 and 1; the lower row has room to give.
    TableFixture f(3, 2);
    CTTable *t = f.table;
    QVERIFY(t->mergeCells(CTCellRange(0, 1, 2, 2)));
    t->cell(1, 0)->setHeightBehavior(20);
    const int before = t->height();
    QSignalSpy sized(t, &CTTable::sizeChanged);
    // The signal is emitted as the cell would when its text grows. Row 0 gains 30, row 1 gives
    // back 20 down to its behaviour value, and the table grows by the remaining 10.
    emit t->cell(0, 0)->increaseHeightTo(t->cell(0, 0), 70);
    QCOMPARE(rowHeights(t), (QList<int> {70, 20, 40}));
    QCOMPARE(t->height(), before + 10);
    QCOMPARE(t->cell(0, 1)->height(), t->rowsHeight(0, 2, true, true));
    // Once: the manager must flow the rows after it on.
    QCOMPARE(sized.size(), 1);

    // A plain row gives its growth back when the text shrinks.
    TableFixture g(2, 1);
    emit g.table->cell(0, 0)->increaseHeightTo(g.table->cell(0, 0), 80);
    QCOMPARE(rowHeights(g.table), (QList<int> {80, 40}));
    QCOMPARE(rowTops(g.table), (QList<int> {0, 79}));
    QSignalSpy shrunk(g.table, &CTTable::sizeChanged);
    emit g.table->cell(0, 0)->decreaseHeightTo(g.table->cell(0, 0), 40);
    QCOMPARE(rowHeights(g.table), (QList<int> {40, 40}));
    QCOMPARE(g.table->height(), 79);
    QCOMPARE(shrunk.size(), 1);
    // A request that changes no height is no news.
    emit g.table->cell(0, 0)->decreaseHeightTo(g.table->cell(0, 0), 40);
    QCOMPARE(shrunk.size(), 1);

    // A row of exact height keeps it when the text of an area merged into it ends higher.
    TableFixture h(2, 2);
    QVERIFY(h.table->mergeCells(CTCellRange(0, 1, 2, 2)));
    // The value 0 marks an exact height. The merged area is 40 + 40 - 1 = 79 high, and asking it
    // down to 40 must not squeeze row 1.
    h.table->cell(1, 0)->setHeightBehavior(0);
    CTCell *anchor = h.table->cell(0, 1);
    emit anchor->decreaseHeightTo(anchor, 40);
    QCOMPARE(rowHeights(h.table), (QList<int> {40, 40}));
}

void tst_TableGeometry::compositeChangesShareFrame()
{
    CTUndoStack stack(10);
    TableFixture f(3, 3);
    // A height of 150 with four gaps of 2 leaves 48 for each row: 3 * 48 + 4 * 2 - 3 + 1 = 150.
    QVERIFY(f.table->setProperties(200, 150, 2, CTCellRange()));
    QCOMPARE(stack.frameCount(), 1);
    QCOMPARE(stack.frame(0)->name(), QByteArray("Set Properties"));
    QCOMPARE(stack.frame(0)->recordCount(), 4);
    QCOMPARE(f.table->fullWidth(), 200);
    QCOMPARE(f.table->fullHeight(), 150);
    QList<int> heights {30, 30, 30};
    QList<int> widths {60};
    const QList<int> behaviours {0, 0, 0};
    // One width belongs to column 1, and three heights and behaviours belong to rows 0 to 2: the
    // lists are as long as the range is wide and high.
    QVERIFY(f.table->setCellSizes(&widths, &heights, &behaviours, CTCellRange(0, 1, 3, 2)));
    QCOMPARE(stack.frameCount(), 2);
    QCOMPARE(stack.frame(1)->name(), QByteArray("Set Cells"));
    QCOMPARE(f.table->rowHeightBehaviour(1), 0);
    QCOMPARE(f.table->columnWidth(1), 60);
    stack.slotUndo();
    QCOMPARE(rowHeights(f.table), (QList<int> {48, 48, 48}));
    stack.slotUndo();
    QCOMPARE(f.table->space(), 0);
    QCOMPARE(f.table->fullHeight(), 118);
    QCOMPARE(f.table->fullWidth(), 148);
    // The next change opens a frame of its own again.
    QVERIFY(f.table->addRows(1));
    // The new change drops the two undone frames, so it is the one frame left.
    QCOMPARE(stack.frameCount(), 1);
    QCOMPARE(stack.frame(0)->name(), QByteArray("Add Rows"));
}

QTEST_MAIN(tst_TableGeometry)
#include "tst_tablegeometry.moc"
