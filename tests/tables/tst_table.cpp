/*
 * Checks how a table builds its grid, measures it, merges cells, writes itself as XML and reads it
 * back. Fresh grids come from the constructor or create(); read ones come from a CTOpen, filled
 * from a TestElement or from what a CTXmlWriter wrote, and passed to readXml(). Neighbouring cells
 * share one unit, so n columns of width w with spacing s take n * w + (n + 1) * s - n + 1, and
 * many expected numbers follow from that. The reader tests feed damaged values and expect a full
 * grid with sizes held to a limit.
 */
#include "tables/table.h"

#include "../document/fills/xmlfixture.h"
#include "document/blocks/border.h"
#include "tablefixture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// The order counts: readerHoldsSizes() overwrites Space at index 4 and AutoFit at index 6. Top 7
// and Left 9 do not place the table, as readerRepairsGrid() expects its corner at 5,0 whatever
// they say.
QList<std::pair<QString, QString>> tableAttributes(const QString &rows, const QString &columns,
                                                   const QString &yScale, const QString &xScale)
{
    return {{"Rows", rows},     {"Columns", columns}, {"Top", "7"},     {"Left", "9"},
            {"Space", "0"},     {"Status", "0"},      {"AutoFit", "0"}, {"AutoUpdateFlags", "511"},
            {"YScale", yScale}, {"XScale", xScale}};
}

TestElement cellElement(int width, int height, const QString &sides = QStringLiteral("1,1,1,1"))
{
    return {QStringLiteral("Cell"),
            {{"RealWidth", QString::number(width)},
             {"RealHeight", QString::number(height)},
             {"HeightBehavior", QString::number(height)},
             {"Sides", sides}},
            {}};
}

// Reads a "Table" element into a new part of the host.
CTTable *readTable(CTTextBlock *host, const TestElement &element)
{
    CTOpen reader;
    putElement(reader, element);
    auto *table = new CTTable(host, 0x1FF);
    table->readXml(&reader, true);
    return table;
}

// QVERIFY2 returns from this helper alone on failure; the test is marked as failed, but the
// caller's next lines still run. The scales must have one entry for each column and row, also
// where the file gave none.
void checkGridComplete(const CTTable *table)
{
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c)
            QVERIFY2(table->cell(r, c), qPrintable(QStringLiteral("%1,%2").arg(r).arg(c)));
    }
    QCOMPARE(table->xScale().size(), table->columns());
    QCOMPARE(table->yScale().size(), table->rows());
}

} // namespace

class tst_Table : public QObject
{
    Q_OBJECT
private slots:
    void createsColumns_data();
    void createsColumns();
    void createRefusesBadValues_data();
    void createRefusesBadValues();
    void measures();
    void mergedAreasAndBands();
    void writesTable();
    void roundTrip();
    void readerRepairsGrid_data();
    void readerRepairsGrid();
    void readerHoldsSizes();
    void readerPlacesCells();
    void detachKeepsPart();
    void hostDecidesChildFlag();
    void publishesStatus();
};

void tst_Table::createsColumns_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("rectWidth");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("fullWidth");
    // One spare unit goes to the last column only.
    QTest::newRow("149 wide") << 3 << 50 << 0 << 149 << QList<int> {0, 49, 98}
                              << QList<int> {50, 50, 51} << 149;
    // More spare units than columns: one each, never more.
    QTest::newRow("160 wide") << 3 << 50 << 0 << 160 << QList<int> {0, 50, 100}
                              << QList<int> {51, 51, 51} << 151;
    // Five columns of 78 in a frame 0 to 399: remainder 4, table width 390.
    QTest::newRow("frame remainder") << 5 << 78 << 0 << 390 << QList<int> {0, 77, 155, 233, 311}
                                     << QList<int> {78, 79, 79, 79, 79} << 390;
    // The lefts are 5 and 5 + 40 + 5 - 1 = 49; the full width is 2 * 40 + 3 * 5 - 2 + 1 = 94.
    QTest::newRow("with spacing") << 2 << 40 << 5 << 94 << QList<int> {5, 49} << QList<int> {40, 40}
                                  << 94;
}

void tst_Table::createsColumns()
{
    QFETCH(int, columns);
    QFETCH(int, columnWidth);
    QFETCH(int, space);
    QFETCH(int, rectWidth);
    QFETCH(QList<int>, lefts);
    QFETCH(QList<int>, widths);
    QFETCH(int, fullWidth);
    CTTextBlock host(0);
    // The box asks for a width, and what is left over beyond the bare columns is shared out. Three
    // columns of 50 need 148, so 149 leaves 1 for the last column, while 160 leaves 12, of which 3
    // are used.
    auto *table = new CTTable(&host, QRect(5, 0, rectWidth, 157), 4, columns, 40, columnWidth,
                              false, true, space, 0x1CF);
    QCOMPARE(table->columns(), columns);
    QCOMPARE(table->rows(), 4);
    QCOMPARE(columnLefts(table), lefts);
    QCOMPARE(columnWidths(table), widths);
    QCOMPARE(table->fullWidth(), fullWidth);
    // The table remembers the width asked for, 160 in the second row, although its columns then
    // take up 151.
    QCOMPARE(table->autoFit(), rectWidth);
    QCOMPARE(table->leftOffset(), 5);
    QCOMPARE(table->border()->style(), 1);
    QCOMPARE(table->border()->width(), 1);
    const CTCell *last = table->cell(3, columns - 1);
    QCOMPARE(last->left() + last->width() - 1, lefts.last() + widths.last() - 1);
    QCOMPARE(table->xScale(), QList<float>(columns, 1.0f / float(columns)));
    QCOMPARE(table->yScale(), QList<float>(4, 0.25f));
    QCOMPARE(table->children().size(), 4 * columns);
}

void tst_Table::createRefusesBadValues_data()
{
    QTest::addColumn<bool>("withHost");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<int>("space");
    // Each row breaks one value and keeps the others good, so a failure names the check that let
    // it through. 101 is one more than the 100 rows the reader keeps in readerRepairsGrid_data().
    QTest::newRow("no host") << false << 2 << 2 << 40 << 50 << 0;
    QTest::newRow("no rows") << true << 0 << 2 << 40 << 50 << 0;
    QTest::newRow("101 rows") << true << 101 << 2 << 40 << 50 << 0;
    QTest::newRow("101 columns") << true << 2 << 101 << 40 << 50 << 0;
    QTest::newRow("negative height") << true << 2 << 2 << -1 << 50 << 0;
    QTest::newRow("negative width") << true << 2 << 2 << 40 << -1 << 0;
    QTest::newRow("negative space") << true << 2 << 2 << 40 << 50 << -1;
}

void tst_Table::createRefusesBadValues()
{
    QFETCH(bool, withHost);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, rowHeight);
    QFETCH(int, columnWidth);
    QFETCH(int, space);
    CTTextBlock host(0);
    CTTable table(&host, 0x1FF);
    QVERIFY(!table.create(withHost ? &host : nullptr, QRect(0, 0, 100, 100), rows, columns,
                          rowHeight, columnWidth, false, false, space));
    QCOMPARE(table.rows(), 0);
    QVERIFY(table.children().isEmpty());
    // The table lives on the stack, so it is taken out of the host's children by hand before both
    // go out of scope.
    host.takeChild(&table, false);
}

void tst_Table::measures()
{
    TableFixture f(2, 3, 40, 50, 5);
    CTTable *t = f.table;
    QCOMPARE(t->fullHeight(), 94);
    QCOMPARE(t->rowsHeight(0, 2, false, false), 80);
    QCOMPARE(t->rowsHeight(0, 1, true, true), 40);
    // An empty range answers -3 and one reaching past the last column answers -2, so a negative
    // result marks a bad range and is not a size to add up.
    QCOMPARE(t->rowsHeight(1, 1, true, true), -3);
    QCOMPARE(t->columnsWidth(2, 5, true, true), -2);
    QCOMPARE(t->rowTop(1), 5 + 40 + 5 - 1);
    QCOMPARE(t->columnLeft(2), 5 + 2 * (50 + 5 - 1));
    QCOMPARE(t->height(), 94);
    // Outside the grid cell() gives null and rowHeight() gives -1, so callers may probe beyond an
    // edge.
    QVERIFY(!t->cell(-1, 0));
    QVERIFY(!t->cell(2, 0));
    QVERIFY(!t->cell(0, 100));
    QCOMPARE(t->rowHeight(7), -1);
    QCOMPARE(t->cellsRect(CTCellRange(0, 0, 2, 3)), QRect(0, 0, t->width(), t->height()));
    // Column 1 starts at 5 + 54 = 59 and row 1 at 49. Row 1 is the last, so the box runs on
    // through the outer gap to 94, making it 45 high; column 1 is not the last and stays 50 wide.
    QCOMPARE(t->cellsRect(CTCellRange(1, 1, 2, 2)), QRect(59, 49, 50, 45));
    QCOMPARE(t->cellsRect(CTCellRange()), QRect(QPoint(0, 0), QPoint(-1, -1)));
    int row = -1;
    int column = -1;
    QVERIFY(t->findCell(t->cell(1, 2), &row, &column));
    QCOMPARE(QPoint(column, row), QPoint(2, 1));
    CTCellRange wide(-3, 1, 9, 2);
    // False tells that something was cut off; the range is still usable, as it has been clipped in
    // place to rows 0 and 1.
    QVERIFY(!t->clipRange(wide));
    QVERIFY(wide.sameArea(CTCellRange(0, 1, 2, 2)));
}

void tst_Table::mergedAreasAndBands()
{
    TableFixture f(4, 4);
    CTTable *t = f.table;
    QVERIFY(t->mergeCells(CTCellRange(1, 1, 3, 3)));
    QVERIFY(t->mergedArea(2, 2).sameArea(CTCellRange(1, 1, 3, 3)));
    QVERIFY(t->mergedArea(0, 0).sameArea(CTCellRange(0, 0, 1, 1)));
    QVERIFY(t->expandToMergedAreas(CTCellRange(0, 0, 2, 2)).sameArea(CTCellRange(0, 0, 3, 3)));
    QCOMPARE(mergedAreas(t), QStringList {QStringLiteral("1,1,3,3")});
    // The area of 2 x 2 hides three cells and keeps the anchor.
    QCOMPARE(visibleCells(t).size(), 16 - 3);
    // The anchor spans the area, its stored size stays its own.
    const CTCell *anchor = t->cell(1, 1);
    QCOMPARE(QSize(anchor->width(), anchor->height()), QSize(99, 79));
    QCOMPARE(QSize(anchor->realWidth(), anchor->realHeight()), QSize(50, 40));
    // The merge ties rows 1 and 2 into one band, which leaves row 0, rows 1 to 2, and row 3.
    QCOMPARE(t->rowBands(), 3);
}

void tst_Table::writesTable()
{
    TableFixture f(2, 3);
    CTXmlWriter writer;
    f.table->writeXml(writer, true);
    const QStringList lines = writer.lines();
    // Scales are written with six significant digits, so a third comes out as 0.333333 and not as
    // the exact float.
    QCOMPARE(lines.first(),
             QStringLiteral("<Table Rows=\"2\" Columns=\"3\" Top=\"0\" Left=\"0\" Space=\"0\" "
                            "Status=\"0\" AutoFit=\"0\" AutoUpdateFlags=\"511\" "
                            "YScale=\"0.5,0.5\" XScale=\"0.333333,0.333333,0.333333\">"));
    // The part's own text block is written before the cells, while readerPlacesCells() feeds it to
    // the reader after them.
    QVERIFY(lines.at(1).contains(QLatin1String("<TextBlock ")));
    QCOMPARE(lines.filter(QStringLiteral("<Cell ")).size(), 6);
    QCOMPARE(lines.last(), QStringLiteral("</Table>"));
}

void tst_Table::roundTrip()
{
    TableFixture f(3, 3, 40, 50, 2);
    CTTable *t = f.table;
    QVERIFY(t->mergeCells(CTCellRange(0, 0, 2, 2)));
    QVERIFY(t->fitRowsToHeight(200, 1, 3));
    t->border()->set(0, 6, Qt::red);
    CTXmlWriter writer;
    t->writeXml(writer, true);

    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    CTTextBlock host(0);
    auto *read = new CTTable(&host, 0x1FF);
    read->readXml(&reader, true);
    QCOMPARE(read->rows(), 3);
    QCOMPARE(read->columns(), 3);
    QCOMPARE(read->space(), 2);
    QCOMPARE(rowHeights(read), rowHeights(t));
    QCOMPARE(mergedAreas(read), mergedAreas(t));
    QCOMPARE(read->boundingRect().topLeft(), QPoint(5, 0));
    QCOMPARE(read->width(), t->fullWidth());
    QCOMPARE(read->height(), t->fullHeight());
    // The border changed to red above does not come back with the XML: the table read has a black
    // one of width 1.
    QCOMPARE(read->border()->width(), 1);
    QCOMPARE(read->border()->color(), QColor(Qt::black));
    QVERIFY(read->isVisible());
    CTXmlWriter again;
    read->writeXml(again, true);
    // The cells come back as they were written.
    const QRegularExpression cell(QStringLiteral("^\\s*<Cell .*"));
    // Compares from the first Cell line to the end; the lines before it, which hold the part's own
    // text block, are left out apart from the header compared below.
    QCOMPARE(again.lines().mid(again.lines().indexOf(cell)),
             writer.lines().mid(writer.lines().indexOf(cell)));
    QCOMPARE(again.lines().first(), writer.lines().first());
}

void tst_Table::readerRepairsGrid_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("yScale");
    QTest::addColumn<int>("expectedRows");
    QTest::addColumn<int>("expectedColumns");
    // Rows are held between 0 and 100 and columns to at least 1; text that is no number ends at
    // the lower limit, 0 rows and 1 column.
    QTest::newRow("101 rows") << "101"
                              << "1" << 101 << "" << 100 << 1;
    QTest::newRow("no columns") << "2"
                                << "0" << 2 << "" << 2 << 1;
    QTest::newRow("negative rows") << "-4"
                                   << "2" << 0 << "" << 0 << 2;
    QTest::newRow("fewer cells than slots") << "3"
                                            << "2" << 3 << "" << 3 << 2;
    // Two slots for five cells: the three left over must not stay behind as children, which the
    // children count checks.
    QTest::newRow("more cells than slots") << "1"
                                           << "2" << 5 << "1" << 1 << 2;
    QTest::newRow("not numbers") << "many"
                                 << "x" << 0 << "a,b" << 0 << 1;
}

void tst_Table::readerRepairsGrid()
{
    QFETCH(QString, rows);
    QFETCH(QString, columns);
    QFETCH(int, cells);
    QFETCH(QString, yScale);
    QFETCH(int, expectedRows);
    QFETCH(int, expectedColumns);
    TestElement element {QStringLiteral("Table"), tableAttributes(rows, columns, yScale, ""), {}};
    for (int i = 0; i < cells; ++i)
        element.children << cellElement(60, 30);
    CTTextBlock host(0);
    CTTable *t = readTable(&host, element);
    QCOMPARE(t->rows(), expectedRows);
    QCOMPARE(t->columns(), expectedColumns);
    checkGridComplete(t);
    QCOMPARE(t->children().size(), expectedRows * expectedColumns);
    // A filled-in slot takes its row's height and its column's width.
    for (CTCell *cell : gridCells(t)) {
        QCOMPARE(cell->realWidth(), 60);
        QCOMPARE(cell->realHeight(), 30);
    }
    QCOMPARE(t->boundingRect().topLeft(), QPoint(5, 0));
    // Without scales fitting takes them from the sizes and divides by nothing.
    if (expectedRows > 0) {
        QVERIFY(t->fitRowsToHeight(100 * expectedRows, -1, -1));
        QCOMPARE(t->fullHeight(), 100 * expectedRows);
        QVERIFY(t->fitColumnsToWidth(300, -1, -1));
        QCOMPARE(t->fullWidth(), 300);
    }
}

void tst_Table::readerHoldsSizes()
{
    QList<std::pair<QString, QString>> attributes = tableAttributes("2", "2", "", "");
    attributes[4].second = QStringLiteral("2000000000"); // Space
    attributes[6].second = QStringLiteral("-2000000000"); // AutoFit
    TestElement element {QStringLiteral("Table"), attributes, {}};
    for (int i = 0; i < 4; ++i)
        element.children << TestElement {QStringLiteral("Cell"),
                                         {{"RealWidth", "2000000000"},
                                          {"RealHeight", "2000000000"},
                                          {"HeightBehavior", "-5"},
                                          {"Sides", "1,1,1,1"}},
                                         {}};
    CTTextBlock host(0);
    CTTable *t = readTable(&host, element);
    const int most = CTCell::maxStoredSize;
    // Too large a size is held to maxStoredSize, with the sign kept for AutoFit, while a negative
    // height behaviour becomes 0.
    QCOMPARE(t->space(), most);
    QCOMPARE(t->autoFit(), -most);
    QCOMPARE(t->cell(1, 1)->realHeight(), most);
    QCOMPARE(t->cell(1, 1)->heightBehavior(), 0);
    // Sums over the whole part stay exact.
    QCOMPARE(t->fullHeight(), 2 * most + 3 * most - 2 + 1);
}

void tst_Table::readerPlacesCells()
{
    // Outlines far off the grid, as a damaged file may give them.
    auto textBlock = [](const char *top, const char *bottom) {
        // The edges lie so far apart that a plain int subtraction of left from right would
        // overflow: 2147483000 + 2147483000 is about twice what an int holds.
        return TestElement {QStringLiteral("TextBlock"),
                            {{"ID", "0"},
                             {"PrevID", "0"},
                             {"NextID", "0"},
                             {"Flags", "66"},
                             {"BkgColor", "#ffffff"}},
                            {{QStringLiteral("RectShape"),
                              {{"cX", "0"},
                               {"cY", "0"},
                               {"topLeftX", "-2147483000"},
                               {"topLeftY", top},
                               {"botRightX", "2147483000"},
                               {"botRightY", bottom},
                               {"angle", "0"}},
                              {}}}};
    };
    TestElement element {QStringLiteral("Table"), tableAttributes("1", "2", "", ""), {}};
    for (int i = 0; i < 2; ++i) {
        TestElement cell = cellElement(60, 30);
        cell.children << textBlock("2147483000", "2147483600");
        element.children << cell;
    }
    element.children << textBlock("-2147483600", "2147483600"); // the part's own
    CTTextBlock host(0);
    CTTable *t = readTable(&host, element);
    // Positions come from the stored sizes and not from the outlines: column 1 starts at 60 - 1 =
    // 59, and two columns take 60 + 60 - 1 = 119.
    QCOMPARE(t->cell(0, 1)->boundingRect(), QRect(59, 0, 60, 30));
    QCOMPARE(t->boundingRect(), QRect(5, 0, 119, 30));
    QVERIFY(t->fitRowsToHeight(50, -1, -1));
    QCOMPARE(t->cell(0, 0)->height(), 50);
}

void tst_Table::detachKeepsPart()
{
    TableFixture f(2, 2);
    QVERIFY(f.host->childIndex(f.table) >= 0);
    f.table->setAutoUpdateFlag(CTTable::RecordUndo, false);
    f.table->detach();
    QVERIFY(f.host->childIndex(f.table) < 0);
    // Detaching takes the table out of the block's children but leaves the table's own link to the
    // block, and its rows, as they were.
    QCOMPARE(f.table->parentBlock(), f.host.get());
    QCOMPARE(f.table->rows(), 2);
    f.host->addChild(f.table);
}

// A part read without a frame, as a paste reads it, is a child of the frame it enters: it is
// saved as the part it was copied from, and reads back the same.
void tst_Table::hostDecidesChildFlag()
{
    TableFixture f(2, 2);
    QVERIFY(f.table->isChild());
    CTXmlWriter writer;
    f.table->writeXml(writer, true);
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    // Without a host the child flag is clear; setHostBlock() sets it for a block and clears it
    // again for null.
    auto *read = new CTTable(nullptr, 0x1FF);
    read->readXml(&reader, true);
    QVERIFY(!read->isChild());
    CTTextBlock host(0);
    read->setHostBlock(&host);
    QCOMPARE(read->flags(), f.table->flags());
    read->setHostBlock(nullptr);
    QVERIFY(!read->isChild());
    delete read;
}

void tst_Table::publishesStatus()
{
    TableFixture f(3, 3);
    CTTable *t = f.table;
    // Merged before the spy exists, so any notice from the merge itself is not recorded.
    QVERIFY(t->mergeCells(CTCellRange(0, 1, 2, 2)));
    QSignalSpy published(t, &CTTable::statusChanged);
    t->activate();
    QCOMPARE(CTTable::activeTable(), t);
    t->setSelected(CTCellRange(1, 0, 3, 3), true); // cuts through the merged area
    t->setSelected(CTCellRange(1, 0, 3, 3), false);
    t->setSelected(CTCellRange(0, 0, 2, 2), true);
    QVERIFY(t->cell(0, 1)->isSelected());
    QVERIFY(!t->cell(1, 1)->isSelected()); // the anchor stands for the hidden cell
    t->deactivate();
    QVERIFY(!t->cell(0, 1)->isSelected());
    QList<int> statuses;
    for (const QList<QVariant> &arguments : std::as_const(published))
        statuses << arguments.at(0).toInt();
    // Five calls give six notices, and their order counts as well as their values; the last is 0,
    // sent by the time no table is active.
    QCOMPARE(statuses, (QList<int> {0x3C7038, 0x1C73FE, 0x1C7038, 0x1FF3FE, 0x1C7038, 0}));
    QCOMPARE(CTTable::activeTable(), nullptr);
}

QTEST_MAIN(tst_Table)
#include "tst_table.moc"
