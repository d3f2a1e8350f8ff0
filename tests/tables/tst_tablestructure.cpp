/*
 * Checks how a table part changes its grid of cells when rows and columns are added, inserted,
 * deleted, merged, split, joined or handed to another part. Tests build a TableFixture, make the
 * change, and check the resulting geometry, merged areas or cell pointers. The expected sizes
 * follow from neighbouring cells sharing a border line one unit wide, so n rows of 40 take 40n -
 * (n - 1) units. Two small hosts, current while they live, take the place of the view and the text
 * layout where a test depends on them.
 */
#include "document/layouthost.h"
#include "document/viewhost.h"
#include "tables/cell.h"
#include "tables/table.h"

#include "tablefixture.h"

#include <QTest>

// QTest runs the private slots in the order declared; a slot ending in _data fills the rows its
// namesake fetches, one run per row.
class tst_TableStructure : public QObject
{
    Q_OBJECT
private slots:
    void rowLimits_data();
    void rowLimits();
    void addedRowsRepeatHorizontalMerges();
    void insertExtendsVerticalMerge_data();
    void insertExtendsVerticalMerge();
    void deleteInsideVerticalMerge_data();
    void deleteInsideVerticalMerge();
    void insertAndDeleteColumns();
    void splitCells();
    void splitRefusals_data();
    void splitRefusals();
    void joinRowsKeepsHeight();
    void rowsMoveBetweenParts();
    void mergingRepaintsTheArea();
    void mergedRowsFollowTheAnchor();
};

namespace {

// Collects what the part asks to have repainted, in document units.
class RepaintRecorder : public ViewHost
{
public:
    RepaintRecorder() { setCurrent(this); }
    // Leaves no host current rather than bringing back an earlier one, so two recorders must not
    // overlap.
    ~RepaintRecorder() override { setCurrent(nullptr); }
    // Uniting rectangles gives their bounding box, so a contains() check shows coverage by that
    // box, not by each single request.
    void repaintContents(const QRect &documentRect) override { area |= documentRect; }
    QRect area;
};

// Lays a cell out as text of a given height would: the cell asks for that height, or for its
// height behaviour when it holds no text.
class HeightLayout : public LayoutHost
{
public:
    HeightLayout() { setCurrent(this); }
    ~HeightLayout() override { setCurrent(nullptr); }
    void wrap(CTTextBlock *block, int, int) override
    {
        // Blocks other than cells are left alone. resizeBy takes a difference: 100 wanted of a
        // cell 40 high gives 60.
        if (auto *cell = qobject_cast<CTCell *>(block))
            cell->resizeBy(0, textHeights.value(cell, cell->heightBehavior()) - cell->height());
    }
    QHash<const CTCell *, int> textHeights;
};

} // namespace

void tst_TableStructure::rowLimits_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("accepted");
    // The limit is 100 rows: 97 + 3 is accepted, 100 + 1 is not.
    QTest::newRow("one more than 100") << 100 << 1 << false;
    QTest::newRow("three to 97") << 97 << 3 << true;
    QTest::newRow("none") << 4 << 0 << false;
}

void tst_TableStructure::rowLimits()
{
    QFETCH(int, rows);
    QFETCH(int, added);
    QFETCH(bool, accepted);
    TableFixture f(rows, 2, 20, 20);
    QCOMPARE(f.table->addRows(added), accepted);
    QCOMPARE(f.table->rows(), accepted ? rows + added : rows);
    QCOMPARE(f.table->height(), f.table->fullHeight());
    // The host still has the one table, so the rows went into this part and not into a second one.
    QCOMPARE(int(f.host->children().size()), 1);
}

void tst_TableStructure::addedRowsRepeatHorizontalMerges()
{
    TableFixture f(2, 3);
    // Ranges are top, left, bottom, right with the last two exclusive: this is row 1, columns 0
    // and 1.
    QVERIFY(f.table->mergeCells(CTCellRange(1, 0, 2, 2)));
    QVERIFY(f.table->addRows(2));
    // Each new row repeats the merge of the last row as an area of its own, not as one tall area.
    QCOMPARE(mergedAreas(f.table), (QStringList {"1,0,2,2", "2,0,3,2", "3,0,4,2"}));
    QCOMPARE(rowTops(f.table), (QList<int> {0, 39, 78, 117}));
    QCOMPARE(f.table->height(), 157);
    QCOMPARE(f.table->selection().topRow(), 2);
    QCOMPARE(f.table->yScale().size(), 4);

    // A part without rows has nothing to copy.
    TableFixture g(1, 2);
    QVERIFY(g.table->deleteRows(0, 1));
    QCOMPARE(g.table->rows(), 0);
    QVERIFY(!g.table->addRows(1));
}

void tst_TableStructure::insertExtendsVerticalMerge_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("anchorRow");
    // Rows 1 to 3 are merged. A row put in at 2 falls among them; one put in at 1 lands on the
    // upper edge and is taken in as well, so both give rows 1 to 4.
    QTest::newRow("inside") << 2 << "1,0,5,1" << 1;
    QTest::newRow("above the first row") << 1 << "1,0,5,1" << 1;
}

void tst_TableStructure::insertExtendsVerticalMerge()
{
    QFETCH(int, index);
    QFETCH(QString, area);
    QFETCH(int, anchorRow);
    TableFixture f(5, 2);
    QVERIFY(f.table->mergeCells(CTCellRange(1, 0, 4, 1)));
    CTCell *anchor = f.table->cell(1, 0);
    QVERIFY(f.table->insertRows(index, 1));
    QCOMPARE(mergedAreas(f.table), QStringList {area});
    QVERIFY(f.table->cell(anchorRow, 0)->isVisible());
    if (index == 1)
        QVERIFY(f.table->cell(1, 0) != anchor); // the new row's cell leads the area
    else
        QCOMPARE(f.table->cell(1, 0), anchor);
    // The leading cell must span the new row too: four rows of 40 less three shared lines, 157.
    QCOMPARE(f.table->cell(anchorRow, 0)->height(), f.table->rowsHeight(1, 5, true, true));
    QCOMPARE(rowTops(f.table), (QList<int> {0, 39, 78, 117, 156, 195}));
}

void tst_TableStructure::deleteInsideVerticalMerge_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("area");
    // Whichever row goes, rows 1 to 3 shrink to rows 1 and 2. When it is the anchor's, the cell
    // moving up to row 1 has to take over the area.
    QTest::newRow("anchor row") << 1 << "1,0,3,1";
    QTest::newRow("middle row") << 2 << "1,0,3,1";
    QTest::newRow("last row of the area") << 3 << "1,0,3,1";
}

void tst_TableStructure::deleteInsideVerticalMerge()
{
    QFETCH(int, row);
    QFETCH(QString, area);
    TableFixture f(5, 2);
    QVERIFY(f.table->mergeCells(CTCellRange(1, 0, 4, 1)));
    QVERIFY(f.table->deleteRows(row, 1));
    QCOMPARE(f.table->rows(), 4);
    QCOMPARE(mergedAreas(f.table), QStringList {area});
    QVERIFY(f.table->cell(1, 0)->isVisible());
    QVERIFY(!f.table->cell(2, 0)->isVisible());
    QCOMPARE(rowTops(f.table), (QList<int> {0, 39, 78, 117}));
    QCOMPARE(f.table->height(), f.table->fullHeight());
    // Four rows are left, so rows 3 and 4 reach past the end.
    QVERIFY(!f.table->deleteRows(3, 2));
}

void tst_TableStructure::insertAndDeleteColumns()
{
    TableFixture f(2, 3);
    QVERIFY(f.table->insertColumns(1, 2));
    QCOMPARE(f.table->columns(), 5);
    QCOMPARE(columnLefts(f.table), (QList<int> {0, 49, 98, 147, 196}));
    QCOMPARE(f.table->width(), f.table->fullWidth());
    // 5 + 96 would be 101 columns. Adding none is accepted, whereas addRows(0) is refused.
    QVERIFY(!f.table->addColumns(96));
    QVERIFY(f.table->addColumns(0));
    f.table->setAutoFit(300);
    QVERIFY(f.table->deleteColumns(0, 2));
    QCOMPARE(f.table->columns(), 3);
    QCOMPARE(f.table->fullWidth(), 300); // refitted
}

void tst_TableStructure::splitCells()
{
    TableFixture f(3, 3, 70, 50);
    // Splitting the middle cell adds two rows through the whole grid. Its 70 units become three
    // rows of 24, as 3 x 24 - 2 = 70, and the cells beside it are merged over all three.
    QVERIFY(f.table->splitCells(CTCellRange(1, 1, 2, 2), 3, 1));
    QCOMPARE(f.table->rows(), 5);
    QCOMPARE(rowHeights(f.table), (QList<int> {70, 24, 24, 24, 70}));
    QCOMPARE(mergedAreas(f.table), (QStringList {"1,0,4,1", "1,2,4,3"}));
    QCOMPARE(f.table->fullHeight(), 70 * 3 - 2);
    QCOMPARE(f.table->height(), f.table->fullHeight());

    // An area of 2 x 2 split into 2 x 2 needs no new rows or columns.
    TableFixture g(3, 3);
    QVERIFY(g.table->mergeCells(CTCellRange(0, 0, 2, 2)));
    QVERIFY(g.table->splitCells(CTCellRange(0, 0, 2, 2), 2, 2));
    QCOMPARE(g.table->rows(), 3);
    QCOMPARE(g.table->columns(), 3);
    QVERIFY(mergedAreas(g.table).isEmpty());
    QCOMPARE(visibleCells(g.table).size(), 9);
}

void tst_TableStructure::splitRefusals_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rangeRows");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    // 3 is no multiple of 2, while two rows into two pass in splitCells.
    QTest::newRow("2 rows into 3") << 3 << 2 << 3 << 1;
    // 98 - 1 + 3 = 100: a split has to stay below 100 rows, although addRows may reach it.
    QTest::newRow("would give 100 rows") << 98 << 1 << 3 << 1;
    QTest::newRow("no rows") << 3 << 1 << 0 << 1;
    QTest::newRow("no columns") << 3 << 1 << 1 << 0;
}

void tst_TableStructure::splitRefusals()
{
    QFETCH(int, rows);
    QFETCH(int, rangeRows);
    QFETCH(int, a);
    QFETCH(int, b);
    TableFixture f(rows, 2, 20, 20);
    const QList<CTCell *> before = gridCells(f.table);
    QVERIFY(!f.table->splitCells(CTCellRange(0, 0, rangeRows, 1), a, b));
    QCOMPARE(gridCells(f.table), before);
    QVERIFY(mergedAreas(f.table).isEmpty());
}

void tst_TableStructure::joinRowsKeepsHeight()
{
    TableFixture f(4, 2);
    const int height = f.table->height();
    // The second argument counts the rows joined to row 1, so rows 1 to 3 become one of 3 x 40 - 2
    // = 118.
    QVERIFY(f.table->joinRows(1, 2));
    QCOMPARE(rowHeights(f.table), (QList<int> {40, 118}));
    QCOMPARE(f.table->fullHeight(), height);
    QCOMPARE(rowTops(f.table), (QList<int> {0, 39}));
    QVERIFY(!f.table->joinRows(2, 1));
}

void tst_TableStructure::rowsMoveBetweenParts()
{
    TableFixture f(4, 2);
    auto *next = new CTTable(f.table);
    QCOMPARE(next->columns(), 2);
    QCOMPARE(next->rows(), 0);
    CellGrid taken;
    // Fetched before takeRows, which removes these cells from the grid they are looked up in.
    const QList<CTCell *> last = {f.table->cell(3, 0), f.table->cell(3, 1)};
    QVERIFY(f.table->takeRows(2, 2, &taken));
    QCOMPARE(f.table->rows(), 2);
    QCOMPARE(f.table->height(), 79);
    // The same cell objects change parents here; no copies are made.
    QVERIFY(next->putRows(0, 2, taken));
    QCOMPARE(next->rows(), 2);
    QCOMPARE(next->cell(1, 0), last[0]);
    QCOMPARE(last[1]->parentBlock(), next);
    QCOMPARE(rowTops(next), (QList<int> {0, 39}));
    QCOMPARE(next->height(), 79);
    QVERIFY(f.table->childIndex(last[0]) < 0);
}

QTEST_MAIN(tst_TableStructure)
void tst_TableStructure::mergingRepaintsTheArea()
{
    TableFixture f(3, 3);
    // Made after the fixture, so that repaints from building the table do not count.
    RepaintRecorder view;
    QVERIFY(f.table->mergeCells(CTCellRange(0, 0, 2, 2)));
    const QRect merged = f.table->cell(0, 0)->documentRect();
    QVERIFY(view.area.contains(merged));

    // Unmerging (as undo does) shows the cells again.
    view.area = QRect();
    QVERIFY(f.table->unmergeCells(CTCellRange(0, 0, 2, 2), {}));
    QVERIFY(view.area.contains(merged));
}

void tst_TableStructure::mergedRowsFollowTheAnchor()
{
    // The right cell's text holds its row open; merging the row into the empty left cell covers
    // that text, and the row is then as high as laying every cell out again makes it (as when
    // the file is read back).
    HeightLayout layout;
    // Declared after the layout, so that the layout is current while the table is built and
    // outlives it.
    TableFixture f(2, 2);
    CTTable *t = f.table;
    layout.textHeights.insert(t->cell(0, 1), 100);
    t->cell(0, 1)->rewrap(0, 0);
    QCOMPARE(rowHeights(t), (QList<int> {100, 40}));
    QVERIFY(t->mergeCells(CTCellRange(0, 0, 1, 2)));
    QCOMPARE(rowHeights(t), (QList<int> {40, 40}));
    // The covered cell still has its 100 in textHeights; laying it out again must not open the
    // row.
    for (CTCell *cell : gridCells(t))
        cell->rewrap(0, 0);
    QCOMPARE(rowHeights(t), (QList<int> {40, 40}));
    QCOMPARE(t->height(), t->fullHeight());
}

#include "tst_tablestructure.moc"
