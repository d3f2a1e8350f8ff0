/*
 * Checks a single table cell: when it asks for another height, what a side joined to a neighbour
 * changes, and what survives resizing, copying and a round trip through XML. Cells sit in a plain
 * text block where their own behaviour is enough, and in a one-cell fixture where a real part must
 * answer. The switch for height signals and the current layout host are shared by all tests, so
 * whoever changes one has to put it back.
 */
#include "document/blocks/border.h"
#include "document/layouthost.h"
#include "tables/cell.h"
#include "tables/table.h"

#include "../document/fills/xmlfixture.h"
#include "tablefixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Counts the layouts asked for, per block.
class CountingLayout : public LayoutHost
{
public:
    // The object is the current host for as long as it lives. Its destructor sets none instead of
    // the host before it, so two of these must not overlap.
    CountingLayout() { setCurrent(this); }
    ~CountingLayout() override { setCurrent(nullptr); }
    // Notes the block and lays nothing out, so the sizes a test reads are those the cell set
    // itself.
    void wrap(CTTextBlock *block, int, int) override { blocks << block; }
    QList<CTTextBlock *> blocks;
};

TestElement cellElement(const QString &sides)
{
    return {QStringLiteral("Cell"),
            {{"RealWidth", "50"}, {"RealHeight", "40"}, {"HeightBehavior", "40"}, {"Sides", sides}},
            {}};
}

} // namespace

class tst_Cell : public QObject
{
    Q_OBJECT
private slots:
    void heightRequests_data();
    void heightRequests();
    void joinedCellsHaveNoHeightNeeds();
    void setCellSize_data();
    void setCellSize();
    void copyTakesFormatNotText();
    void readsSides_data();
    void readsSides();
    void writesAndReadsBack();
    void setTableMovesSignals();
};

void tst_Cell::heightRequests_data()
{
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dh");
    QTest::addColumn<bool>("signalsOn");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("increase"); // -1: none
    QTest::addColumn<int>("decrease");
    QTest::addColumn<int>("joined"); // the side cleared, -1: none
    // A behaviour of 0 is an exact row: the cell answers false and sends nothing, even though its
    // text needs 30 more.
    QTest::newRow("exact row never asks") << 0 << 40 << 30 << true << false << -1 << -1 << -1;
    // 60 - 30 is 30, which is below the least height of 40, so the request stops at 40. In the
    // next row the least is 20 and the full change to 30 is asked for.
    QTest::newRow("shrinks to the behaviour") << 40 << 60 << -30 << true << true << -1 << 40 << -1;
    QTest::newRow("shrinks by the change") << 20 << 60 << -30 << true << true << -1 << 30 << -1;
    // The row is already at its least height, so there is nothing to ask for; the answer is true
    // all the same.
    QTest::newRow("at the behaviour already") << 40 << 40 << -10 << true << true << -1 << -1 << -1;
    QTest::newRow("no change") << 40 << 40 << 0 << true << true << -1 << -1 << -1;
    // Growing asks for the current height plus the change, 40 + 15 = 55, and does not jump to the
    // behaviour of 80.
    QTest::newRow("grows whatever the behaviour") << 80 << 40 << 15 << true << true << 55 << -1 << -1;
    QTest::newRow("signals off") << 40 << 40 << 15 << false << false << -1 << -1 << -1;
    // A cell covered by a merged area shows no text: its rows follow the anchor.
    QTest::newRow("covered from the left never grows")
            << 40 << 40 << 15 << true << false << -1 << -1 << int(CTCell::Left);
    QTest::newRow("covered from above never shrinks")
            << 20 << 60 << -30 << true << false << -1 << -1 << int(CTCell::Top);
    QTest::newRow("open at the bottom still asks")
            << 80 << 40 << 15 << true << true << 55 << -1 << int(CTCell::Bottom);
}

void tst_Cell::heightRequests()
{
    QFETCH(int, behaviour);
    QFETCH(int, height);
    QFETCH(int, dh);
    QFETCH(bool, signalsOn);
    QFETCH(bool, result);
    QFETCH(int, increase);
    QFETCH(int, decrease);
    QFETCH(int, joined);
    CTTextBlock table(0);
    auto &cell = *new CTCell(&table, QRect(0, 0, 50, height)); // the block owns its children
    cell.setHeightBehavior(behaviour);
    if (joined >= 0)
        cell.clearSide(joined);
    // Both spies must be connected before resizeBy, as a spy does not see signals sent earlier.
    QSignalSpy up(&cell, &CTCell::increaseHeightTo);
    QSignalSpy down(&cell, &CTCell::decreaseHeightTo);
    CTCell::setHeightSignals(signalsOn);
    const bool answered = cell.resizeBy(7, dh);
    // Turned on again before the first check: a failing QCOMPARE leaves the function at once, and
    // the switch would stay off for the tests that follow.
    CTCell::setHeightSignals(true);
    QCOMPARE(answered, result);
    QCOMPARE(up.size(), increase < 0 ? 0 : 1);
    QCOMPARE(down.size(), decrease < 0 ? 0 : 1);
    // The signals carry the cell first and the height asked for second.
    if (increase >= 0)
        QCOMPARE(up.first().at(1).toInt(), increase);
    if (decrease >= 0)
        QCOMPARE(down.first().at(1).toInt(), decrease);
    QCOMPARE(cell.height(), height); // the cell asks; its table resizes it
}

void tst_Cell::joinedCellsHaveNoHeightNeeds()
{
    CTTextBlock table(0);
    auto &cell = *new CTCell(&table, QRect(0, 0, 50, 60)); // the block owns its children
    cell.setHeightBehavior(40);
    QCOMPARE(cell.neededHeight(), 40);
    QCOMPARE(cell.freeHeight(), 20);
    // A cell joined to its left or upper neighbour is covered by a merged area, and -1 says that
    // it has no say in the height, unlike a 0. The side is set again at the end of each round, so
    // that the two are tested apart.
    for (int side : {CTCell::Left, CTCell::Top}) {
        cell.clearSide(side);
        QVERIFY(cell.isJoined(side));
        QVERIFY(cell.isJoined(CTCell::AnySide));
        QCOMPARE(cell.neededHeight(), -1);
        QCOMPARE(cell.freeHeight(), -1);
        cell.setSide(side);
    }
    // A cell open at the bottom still counts: 60 - 40 leaves 20 free.
    cell.clearSide(CTCell::Bottom);
    QCOMPARE(cell.freeHeight(), 20);
    QVERIFY(!cell.isJoined(7));
    cell.clearSide(9); // no such side: nothing changes
    QVERIFY(!cell.isJoined(CTCell::Right));
}

void tst_Cell::setCellSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("real");
    QTest::addColumn<bool>("laidOut");
    // A size of -1 leaves that direction as it is.
    QTest::newRow("nothing changes") << -1 << -1 << true << QSize(50, 40) << QSize(50, 40) << false;
    QTest::newRow("height alone") << -1 << 70 << true << QSize(50, 70) << QSize(50, 70) << false;
    QTest::newRow("width lays out again")
            << 80 << -1 << true << QSize(80, 40) << QSize(80, 40) << true;
    // With keep off, the cell is drawn at 120 by 90 but its real size stays at 50 by 40.
    QTest::newRow("stretched, not kept")
            << 120 << 90 << false << QSize(120, 90) << QSize(50, 40) << true;
}

void tst_Cell::setCellSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, keep);
    QFETCH(QSize, size);
    QFETCH(QSize, real);
    QFETCH(bool, laidOut);
    CTTextBlock table(0);
    auto &cell = *new CTCell(&table, QRect(10, 20, 50, 40)); // the block owns its children
    // Made after the cell, so that layouts asked for while the cell was built are not counted.
    CountingLayout layout;
    cell.setCellSize(width, height, keep);
    QCOMPARE(QSize(cell.width(), cell.height()), size);
    QCOMPARE(QSize(cell.realWidth(), cell.realHeight()), real);
    QCOMPARE(QPoint(cell.left(), cell.top()), QPoint(10, 20));
    QCOMPARE(layout.blocks.contains(&cell), laidOut);
}

void tst_Cell::copyTakesFormatNotText()
{
    TableFixture f(1, 1);
    CTCell *model = f.table->cell(0, 0);
    model->clearSide(CTCell::Right);
    model->setHeightBehavior(25);
    // A real height of 33 differs from the cell's height of 40, so a copy that mixed up the two
    // would be noticed.
    model->setRealSize(50, 33);
    CTCell copy(*model);
    QCOMPARE(copy.parentBlock(), f.table);
    QCOMPARE(copy.boundingRect(), model->boundingRect());
    QVERIFY(copy.isJoined(CTCell::Right));
    QVERIFY(!copy.isJoined(CTCell::Left));
    QCOMPARE(copy.heightBehavior(), 25);
    QCOMPARE(copy.realHeight(), 33);
    QVERIFY(!copy.isSelected());
    QCOMPARE(copy.border()->width(), 1);
    QVERIFY(copy.textContainer() != model->textContainer());
    // The copy is a local variable but a child of the part, which owns its children. It has to be
    // taken out before the part goes.
    f.table->takeChild(&copy, false);
}

void tst_Cell::readsSides_data()
{
    QTest::addColumn<QString>("sides");
    QTest::addColumn<QList<bool>>("joined"); // left, top, right, bottom
    QTest::newRow("all boundaries") << "1,1,1,1" << QList<bool> {false, false, false, false};
    QTest::newRow("joined to the cell above")
            << "1,0,1,1" << QList<bool> {false, true, false, false};
    QTest::newRow("any non-zero is a boundary")
            << "2,1,-1,1" << QList<bool> {false, false, false, false};
    // Text that is no number counts as 0, and so does an empty field; 0 means joined.
    QTest::newRow("not a number reads as joined")
            << "x,1,,1" << QList<bool> {true, false, true, false};
    QTest::newRow("missing fields") << "1" << QList<bool> {false, true, true, true};
}

void tst_Cell::readsSides()
{
    QFETCH(QString, sides);
    QFETCH(QList<bool>, joined);
    CTTextBlock table(0);
    auto &cell = *new CTCell(&table); // the block owns its children
    CTOpen reader;
    putElement(reader, cellElement(sides));
    cell.readCell(&reader);
    QCOMPARE(cell.kind(), int(CTDocObject::KindTableCell));
    // Sides are numbered 0 to 3 as left, top, right and bottom, the order of the fields in the
    // attribute.
    for (int side = 0; side < 4; ++side)
        QCOMPARE(cell.isJoined(side), joined[side]);
    QCOMPARE(cell.realWidth(), 50);
    QCOMPARE(cell.heightBehavior(), 40);
}

void tst_Cell::writesAndReadsBack()
{
    TableFixture f(1, 1);
    CTCell *cell = f.table->cell(0, 0);
    cell->clearSide(CTCell::Bottom);
    cell->setHeightBehavior(0);
    CTXmlWriter writer;
    cell->writeCell(&writer);
    QVERIFY(writer.lines().first().contains(
            QLatin1String("<Cell RealWidth=\"50\" RealHeight=\"40\" HeightBehavior=\"0\" "
                          "Sides=\"1,1,1,0\">")));
    QVERIFY(writer.lines().at(1).contains(QLatin1String("<TextBlock ")));
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    CTCell read(f.table);
    read.readCell(&reader);
    QVERIFY(read.isJoined(CTCell::Bottom));
    QCOMPARE(read.heightBehavior(), 0);
    QCOMPARE(read.boundingRect(), cell->boundingRect());
    QVERIFY(read.textContainer());
    // Writing the cell that was read and comparing all the lines also finds losses that the
    // getters above do not show.
    CTXmlWriter again;
    read.writeCell(&again);
    QCOMPARE(again.lines(), writer.lines());
    f.table->takeChild(&read, false);
}

void tst_Cell::setTableMovesSignals()
{
    TableFixture a(1, 1);
    TableFixture b(1, 1);
    // The copy starts as a child of the first part, like the cell it was made from, so setTable
    // has something to undo.
    auto *cell = new CTCell(*a.table->cell(0, 0));
    cell->setTable(b.table);
    QCOMPARE(cell->table(), b.table);
    QVERIFY(a.table->childIndex(cell) < 0);
    QVERIFY(b.table->childIndex(cell) >= 0);
    // Its height requests now reach the new part, and only it.
    b.table->setCell(0, 0, cell);
    // The signal is sent by hand to test the connection alone, without the rules of resizeBy. The
    // row of the second part goes from 40 to 90.
    emit cell->increaseHeightTo(cell, 90);
    QCOMPARE(b.table->rowHeight(0), 90);
    QCOMPARE(a.table->rowHeight(0), 40);
}

QTEST_MAIN(tst_Cell)
#include "tst_cell.moc"
