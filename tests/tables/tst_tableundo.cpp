/*
 * Checks the undo history of tables: an operation must give one named frame, and replaying it must
 * bring back sizes, merged areas, highlights and the very same cell objects. A test creates a
 * CTUndoStack before its fixture and never hands it over; the table records into it from then on,
 * and the stack's undo and redo calls replay the frames. Cells out of the grid stay alive in the
 * records, so ownership moves between table and history. Two tests therefore end the stack before
 * the table, to check what is freed with it.
 */
#include "../document/blocks/recordingview.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "tables/table.h"
#include "tables/tableundosubframe.h"

#include "tablefixture.h"

#include <QPointer>
#include <QTest>

namespace {

// Lets a test compare the whole history at once, so that a surplus frame shows up as an extra
// name.
QStringList frameNames(const CTUndoStack &stack)
{
    QStringList names;
    for (int i = 0; i < stack.frameCount(); ++i)
        names << QString::fromLatin1(stack.frame(i)->name());
    return names;
}

// Turns sizes into text, so that they fit into one QStringList with the merged areas.
QStringList toStrings(const QList<int> &values)
{
    QStringList texts;
    for (int v : values)
        texts << QString::number(v);
    return texts;
}

} // namespace

// The class has no members: each test that replays anything builds its own stack and fixture, so
// no history carries over.
class tst_TableUndo : public QObject
{
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void addRowsUndoRedo();
    void columnsRedoFollowRows_data();
    void columnsRedoFollowRows();
    void deleteRowsUndo_data();
    void deleteRowsUndo();
    void mergeUndoRestoresInnerArea();
    void borderMoveRecordsCutDelta();
    void rowBehavioursComeBackWithTheirHeights_data();
    void rowBehavioursComeBackWithTheirHeights();
    void splitIsOneFrame();
    void splitRedoneAsDone_data();
    void splitRedoneAsDone();
    void replayRecordsNothing();
    void joinUndoGivesSameCells();
    void cellsHaveOneOwner();
    void deletedTableGoesWithItsRecord();
    void editedCellTakenOutByReplay_data();
    void editedCellTakenOutByReplay();
    void replayedInsertKeepsOneHighlight_data();
    void replayedInsertKeepsOneHighlight();
};

void tst_TableUndo::names_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("none") << 0 << QByteArray("None");
    // This kind has two bits set and still gives a single name.
    QTest::newRow("set cells") << 0x300 << QByteArray("Set Cells");
    QTest::newRow("border move") << 0x400 << QByteArray("Resize Rows");
    QTest::newRow("unmerge") << 0x10000 << QByteArray("UnMerge Cells");
    // Kinds without a name give an empty text. QByteArray treats a null and an empty text as
    // equal, so either would pass.
    QTest::newRow("undo of joining") << 0x800000 << QByteArray("");
    QTest::newRow("unknown") << 0x3 << QByteArray("");
    QTest::newRow("auto fit") << 0x100000 << QByteArray("AutoFit");
}

void tst_TableUndo::names()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, name);
    QCOMPARE(QByteArray(CTTableUndoSubFrame::undoName(kind)), name);
}

void tst_TableUndo::addRowsUndoRedo()
{
    CTUndoStack stack(10);
    // Building the fixture with the stack in place leaves no frame: the history checked below
    // holds Add Rows alone.
    TableFixture f(3, 2);
    QVERIFY(f.table->addRows(2));
    // Three rows of two make six cells, so index 6 starts the four added ones.
    const QList<CTCell *> added = gridCells(f.table).mid(6);
    QCOMPARE(frameNames(stack), QStringList {"Add Rows"});
    stack.slotUndo();
    QCOMPARE(f.table->rows(), 3);
    QCOMPARE(f.table->height(), 118);
    // The undone cells have left the table but are still alive in the record; redo has to put back
    // these very objects.
    for (CTCell *cell : added)
        QVERIFY(f.table->childIndex(cell) < 0);
    stack.slotRedo();
    QCOMPARE(f.table->rows(), 5);
    QCOMPARE(gridCells(f.table).mid(6), added);
    QCOMPARE(rowTops(f.table), (QList<int> {0, 39, 78, 117, 156}));
}

void tst_TableUndo::columnsRedoFollowRows_data()
{
    QTest::addColumn<bool>("append");
    QTest::newRow("added columns") << true;
    QTest::newRow("inserted columns") << false;
}

// A row's height follows its text without an undo record: the cells a redo gives back stand in
// their rows as they are now, not where they were taken out.
void tst_TableUndo::columnsRedoFollowRows()
{
    QFETCH(bool, append);
    CTUndoStack stack(10);
    TableFixture f(3, 2);
    CTTable *t = f.table;
    QVERIFY(append ? t->addColumns(2) : t->insertColumns(1, 2));
    // Row 0 grows by 27, which moves the rows below to 66 and 105. The new columns are taken out
    // at those places, then the row shrinks back before they return, so row 1 must start at 39 for
    // them too.
    t->slotIncreaseHeightTo(t->cell(0, 0), 67);
    QCOMPARE(rowTops(t), (QList<int> {0, 66, 105}));
    // Takes back the columns, since the height change left no frame of its own.
    stack.slotUndo();
    t->slotDecreaseHeightTo(t->cell(0, 0), 40);
    QCOMPARE(rowTops(t), (QList<int> {0, 39, 78}));
    stack.slotRedo();
    QCOMPARE(t->columns(), 4);
    for (int r = 0; r < t->rows(); ++r) {
        for (int c = 0; c < t->columns(); ++c)
            QCOMPARE(t->cell(r, c)->top(), rowTops(t).at(r));
    }
}

void tst_TableUndo::deleteRowsUndo_data()
{
    QTest::addColumn<int>("first");
    QTest::newRow("rows 1 and 2") << 1;
    // Here no row is left below the gap, so the undo has to put the rows back at the end of the
    // grid.
    QTest::newRow("the last rows") << 2;
}

void tst_TableUndo::deleteRowsUndo()
{
    QFETCH(int, first);
    CTUndoStack stack(10);
    TableFixture f(4, 2);
    // Kept as pointers, so that the undo is seen to return the same cells in the same order, not
    // equal new ones.
    const QList<CTCell *> before = gridCells(f.table);
    QVERIFY(f.table->deleteRows(first, 2));
    QCOMPARE(f.table->rows(), 2);
    stack.slotUndo();
    QCOMPARE(gridCells(f.table), before);
    QCOMPARE(rowTops(f.table), (QList<int> {0, 39, 78, 117}));
    QCOMPARE(f.table->height(), f.table->fullHeight());
    stack.slotRedo();
    QCOMPARE(f.table->rows(), 2);
}

void tst_TableUndo::mergeUndoRestoresInnerArea()
{
    CTUndoStack stack(10);
    TableFixture f(3, 3);
    // Merges rows 0 and 1 of column 0. The next merge swallows this area, so its undo has to know
    // of it to bring it back.
    QVERIFY(f.table->mergeCells(CTCellRange(0, 0, 2, 1)));
    QVERIFY(f.table->mergeCells(CTCellRange(0, 0, 3, 3)));
    QCOMPARE(mergedAreas(f.table), QStringList {"0,0,3,3"});
    stack.slotUndo();
    QCOMPARE(mergedAreas(f.table), QStringList {"0,0,2,1"});
    // Nine cells less the one that the inner area covers.
    QCOMPARE(visibleCells(f.table).size(), 8);
    stack.slotRedo();
    QCOMPARE(mergedAreas(f.table), QStringList {"0,0,3,3"});
}

void tst_TableUndo::borderMoveRecordsCutDelta()
{
    CTUndoStack stack(10);
    TableFixture f(2, 1);
    // Row 0 stops shrinking at 20, so only 20 of the 30 units asked for are used. The record must
    // hold those 20: undoing by 30 would leave rows of 50 and 30.
    QVERIFY(f.table->moveRowBorder(-30, 0, false));
    QCOMPARE(rowHeights(f.table), (QList<int> {20, 60}));
    stack.slotUndo();
    QCOMPARE(rowHeights(f.table), (QList<int> {40, 40}));
    QCOMPARE(rowTops(f.table), (QList<int> {0, 39}));
    stack.slotRedo();
    QCOMPARE(rowHeights(f.table), (QList<int> {20, 60}));
}

void tst_TableUndo::rowBehavioursComeBackWithTheirHeights_data()
{
    QTest::addColumn<bool>("moveBorder");
    QTest::newRow("bottom border dragged") << false;
    QTest::newRow("border between rows moved") << true;
}

// The change makes the rows at least their new heights; undone, exact rows are exact again,
// not at least their old heights.
void tst_TableUndo::rowBehavioursComeBackWithTheirHeights()
{
    QFETCH(bool, moveBorder);
    CTUndoStack stack(10);
    TableFixture f(3, 2);
    // Rows 0 and 1 get behaviour 0 while row 2 keeps the one the fixture gave it, so the list
    // saved next holds both kinds.
    QVERIFY(f.table->setRowsHeightBehaviour({0, 0}, 0, 2));
    const QList<int> before = f.table->cellsHeightBehaviour(0, 3);
    QList<int> heights {60};
    // Both ways take row 0 from 40 to 60 and leave 60 as its behaviour.
    QVERIFY(moveBorder ? f.table->moveRowBorder(20, 0, true)
                       : f.table->resizeRows(heights, 0, 1, true));
    QCOMPARE(f.table->rowHeightBehaviour(0), 60);
    // One undo takes back the resize alone; the behaviours set before it must survive.
    stack.slotUndo();
    QCOMPARE(rowHeights(f.table), (QList<int> {40, 40, 40}));
    QCOMPARE(f.table->cellsHeightBehaviour(0, 3), before);
    stack.slotRedo();
    QCOMPARE(f.table->rowHeightBehaviour(0), 60);
}

void tst_TableUndo::splitIsOneFrame()
{
    CTUndoStack stack(10);
    TableFixture f(3, 3, 70, 50);
    const QList<CTCell *> before = gridCells(f.table);
    QVERIFY(f.table->splitCells(CTCellRange(1, 1, 2, 2), 3, 1));
    QCOMPARE(frameNames(stack), QStringList {"Split Cells"});
    // The split is made of several records, and a single undo has to take back all of them.
    QVERIFY(stack.frame(0)->recordCount() > 1);
    stack.slotUndo();
    QCOMPARE(gridCells(f.table), before);
    QCOMPARE(rowHeights(f.table), (QList<int> {70, 70, 70}));
    QVERIFY(mergedAreas(f.table).isEmpty());
    QCOMPARE(visibleCells(f.table).size(), 9);
    stack.slotRedo();
    QCOMPARE(rowHeights(f.table), (QList<int> {70, 24, 24, 24, 70}));
    QCOMPARE(mergedAreas(f.table), (QStringList {"1,0,4,1", "1,2,4,3"}));
}

void tst_TableUndo::splitRedoneAsDone_data()
{
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("columnWidth");
    QTest::addColumn<CTCellRange>("range");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // The ends are exclusive, so this is the single cell in the middle of the grid.
    const CTCellRange one(1, 1, 2, 2);
    // Two new shared lines make (40 + 2) / 3 = 14 for each row, before the split raises them.
    QTest::newRow("rows") << 40 << 30 << one << 3 << 1;
    // Split into rows of 10 and 11, below the least height until the split raises them.
    QTest::newRow("rows below the least height") << 40 << 30 << one << 4 << 1;
    // Rows of 19 and 20: only those of 19 are raised; the same with columns of 9 and 10.
    QTest::newRow("some rows below the least height") << 75 << 30 << one << 4 << 1;
    // (30 + 3) / 4 is a little over 8, and the least width is 10.
    QTest::newRow("columns below the least width") << 40 << 30 << one << 1 << 4;
    QTest::newRow("some columns below the least width") << 40 << 35 << one << 1 << 4;
    QTest::newRow("both") << 40 << 30 << one << 4 << 4;
    // The new columns go into rows the undo could not bring back below the least height.
    QTest::newRow("two columns of the last row") << 40 << 30 << CTCellRange(2, 0, 3, 2) << 4 << 4;
    // Two cells side by side become four columns and four rows, so two columns and three rows are
    // added.
    QTest::newRow("two columns of a middle row") << 40 << 30 << CTCellRange(1, 0, 2, 2) << 4 << 4;
}

// Redo gives the split back as it was made, though its steps, done without range checks,
// pass through sizes below the least ones.
void tst_TableUndo::splitRedoneAsDone()
{
    QFETCH(int, rowHeight);
    QFETCH(int, columnWidth);
    QFETCH(CTCellRange, range);
    QFETCH(int, rows);
    QFETCH(int, columns);
    CTUndoStack stack(10);
    TableFixture f(3, 3, rowHeight, columnWidth);
    // Captures the fixture by reference, so each call reads the table as it is then. The labels
    // keep the lists apart, as the number of merged areas varies.
    const auto geometry = [&f] {
        return QStringList {QString::number(f.table->boundingRect().height()),
                            QString::number(f.table->boundingRect().width())}
                + mergedAreas(f.table)
                + QStringList {QStringLiteral("tops")} + toStrings(rowTops(f.table))
                + QStringList {QStringLiteral("lefts")} + toStrings(columnLefts(f.table))
                + QStringList {QStringLiteral("heights")} + toStrings(rowHeights(f.table))
                + QStringList {QStringLiteral("widths")} + toStrings(columnWidths(f.table));
    };
    const QStringList before = geometry();
    QVERIFY(f.table->splitCells(range, rows, columns));
    // The first run is the yardstick for the redo, so the sizes need not be worked out for each
    // data row.
    const QStringList split = geometry();
    stack.slotUndo();
    QCOMPARE(geometry(), before);
    stack.slotRedo();
    QCOMPARE(geometry(), split);
}

void tst_TableUndo::replayRecordsNothing()
{
    CTUndoStack stack(10);
    TableFixture f(3, 3);
    QVERIFY(f.table->setSpace(3));
    QVERIFY(f.table->insertColumns(1, 1));
    // Both steps are undone and the first is redone: the spacing is 3 again while the new column
    // stays out.
    stack.slotUndo();
    stack.slotUndo();
    stack.slotRedo();
    // A replay must neither add frames nor append records to the frame it replays.
    QCOMPARE(stack.frameCount(), 2);
    QCOMPARE(stack.frame(0)->recordCount(), 1);
    QCOMPARE(f.table->space(), 3);
    // Recording has to be on again after a replay, or later changes would be missing from the
    // history.
    QVERIFY(f.table->testAutoUpdateFlag(CTTable::RecordUndo));
}

void tst_TableUndo::joinUndoGivesSameCells()
{
    CTUndoStack stack(10);
    TableFixture f(4, 2);
    const QList<CTCell *> before = gridCells(f.table);
    // Joins rows 2 and 3. The cells that row 3 gave up are held by the record and must come back
    // themselves.
    QVERIFY(f.table->joinRows(2, 1));
    QCOMPARE(frameNames(stack), QStringList {"Join Rows"});
    stack.slotUndo();
    QCOMPARE(gridCells(f.table), before);
    QCOMPARE(rowHeights(f.table), (QList<int> {40, 40, 40, 40}));
    QCOMPARE(rowTops(f.table), (QList<int> {0, 39, 78, 117}));
}

// Run under the sanitizers: no cell may leak or be freed twice whatever the history does.
void tst_TableUndo::cellsHaveOneOwner()
{
    // There is room for three frames, so the fourth operation already pushes out the oldest. The
    // stack is on the heap so that it can end before the table does.
    auto stack = std::make_unique<CTUndoStack>(3);
    TableFixture f(4, 4);
    CTTable *t = f.table;
    QVERIFY(t->insertRows(1, 2));
    QVERIFY(t->deleteRows(0, 3));
    QVERIFY(t->mergeCells(CTCellRange(0, 0, 2, 2)));
    QVERIFY(t->splitCells(CTCellRange(0, 0, 2, 2), 4, 1));
    QVERIFY(t->joinRows(0, 2));
    QVERIFY(t->deleteColumns(1, 2));
    // Two undone and one redone leave a single undone frame for the next operation to drop.
    stack->slotUndo();
    stack->slotUndo();
    stack->slotRedo();
    QVERIFY(t->addColumns(2)); // drops the undone frame, trims the oldest ones
    QVERIFY(t->deleteRows(1, 1));
    // With at most three frames kept, three undos reach the start of the history.
    stack->slotUndo();
    stack->slotUndo();
    stack->slotUndo();
    QVERIFY(t->addRows(1)); // drops what was undone
    // Six more steps push out the earlier frames with their cells; addRows steps in if no row can
    // be deleted.
    for (int i = 0; i < 6; ++i)
        QVERIFY(t->deleteRows(0, 1) || t->addRows(1));
    QVERIFY(t->rows() >= 0);
    stack.reset(); // every record with the cells it holds
    QVERIFY(t->deleteColumns(0, 1)); // nothing recorded: the part keeps the cells
}

void tst_TableUndo::deletedTableGoesWithItsRecord()
{
    auto stack = std::make_unique<CTUndoStack>(10);
    TableFixture f(2, 2);
    // A QPointer turns null when its object is destroyed, which shows here what went with the
    // history.
    QPointer<CTTable> first = f.table;
    // Detaching is recorded as a deletion, and undoing it puts the same part back into the host.
    first->detach();
    QCOMPARE(frameNames(*stack), QStringList {"Delete Table"});
    stack->slotUndo();
    QVERIFY(f.host->childIndex(first) >= 0);
    // The undone deletion is dropped while its part is back in the document: it stays.
    auto *second = new CTTable(f.host.get(), QRect(5, 0, 99, 79), 2, 2, 40, 50, 0x1FF);
    QPointer<CTTable> kept = second;
    // Recording the second table's insertion dropped the undone deletion, and the first part has
    // survived that.
    QVERIFY(first);
    QCOMPARE(frameNames(*stack), QStringList {"Insert Table"});
    // This one is out of the document when its record goes: it goes with it.
    second->detach();
    stack.reset();
    QVERIFY(first);
    QVERIFY(!kept);
}

void tst_TableUndo::replayedInsertKeepsOneHighlight_data()
{
    QTest::addColumn<int>("first"); // the selected rows, as Insert Row takes them
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("inserts");
    QTest::addColumn<int>("cycles");
    QTest::addColumn<bool>("atOnce"); // from the undo list: every frame in one step
    // Each insert pushes the rows of the one before further down, so several frames hold cells
    // that were highlighted once.
    QTest::newRow("three inserts undone and redone") << 1 << 1 << 3 << 1 << false;
    QTest::newRow("three inserts undone and redone at once") << 1 << 1 << 3 << 1 << true;
    QTest::newRow("one insert undone and redone three times") << 1 << 1 << 1 << 3 << false;
    // Three inserts at row 2 of three rows give six, with the newest at row 2.
    QTest::newRow("before the last row") << 2 << 1 << 3 << 2 << false;
    // 3 + 3 x 2 = 9 rows, of which rows 0 and 1 keep the highlight.
    QTest::newRow("two rows at a time") << 0 << 2 << 3 << 1 << false;
}

// Insert Row selects the rows it made; however often it is undone and redone, only the rows
// the selection names keep a highlight, and cells out of the grid keep none.
void tst_TableUndo::replayedInsertKeepsOneHighlight()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, inserts);
    QFETCH(int, cycles);
    QFETCH(bool, atOnce);
    CTUndoStack stack(10);
    TableFixture f(3, 2);
    CTTable *t = f.table;
    // setArea names the rows and setSelected highlights their cells; the two have to agree before
    // the first insert.
    t->selection().setArea(first, 0, first + count, 2);
    t->setSelected(t->selection(), true);
    QList<CTCell *> made;
    for (int i = 0; i < inserts; ++i) {
        // The new rows take the place of the selected ones and become the selection, so each round
        // inserts at the same row.
        QVERIFY(t->insertRows(t->selection().topRow(), t->selection().rowCount()));
        // Collected while the selection still names the new rows; the pointers stay valid after an
        // undo because the records hold the cells.
        for (int r = t->selection().topRow(); r < t->selection().bottomRow(); ++r)
            made << t->cell(r, 0) << t->cell(r, 1);
    }
    for (int c = 0; c < cycles; ++c) {
        // The argument counts from 0: undo(2) takes back three inserts in one step, undo(0) just
        // one.
        for (int i = 0; i < (atOnce ? 1 : inserts); ++i)
            stack.undo(atOnce ? inserts - 1 : 0);
        // At this point all the inserted rows are out of the grid, so none of their cells may be
        // highlighted.
        for (CTCell *cell : std::as_const(made))
            QVERIFY(!cell->isSelected());
        for (int i = 0; i < (atOnce ? 1 : inserts); ++i)
            stack.redo(atOnce ? inserts - 1 : 0);
    }
    QCOMPARE(t->selection().topRow(), first);
    // Goes through the whole grid, so that a highlight left behind on a row further down is found
    // as well.
    for (int r = 0; r < t->rows(); ++r) {
        for (int c = 0; c < t->columns(); ++c)
            QCOMPARE(t->cell(r, c)->isSelected(), r >= first && r < first + count);
    }
}

QTEST_MAIN(tst_TableUndo)
#include "tst_tableundo.moc"

void tst_TableUndo::editedCellTakenOutByReplay_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QPoint>("edited"); // column, row, after the operation
    QTest::addColumn<QPoint>("landing"); // where editing goes on after the replay
    // Rows 3 and 4 go, so the nearest cell left is in row 2 of the same column.
    QTest::newRow("undo of added rows") << "add rows" << QPoint(1, 3) << QPoint(1, 2);
    // The place still exists after the undo, filled by the column that moves back to the left.
    QTest::newRow("undo of inserted columns") << "insert columns" << QPoint(1, 2) << QPoint(1, 2);
    // The former row 1 moves up to where the deleted row was.
    QTest::newRow("redo of deleted rows") << "delete rows" << QPoint(0, 0) << QPoint(0, 0);
}

// Undo and redo that take the cell being edited out of the grid hand the caret to the cell
// now at its place, or nearest it.
void tst_TableUndo::editedCellTakenOutByReplay()
{
    QFETCH(QString, operation);
    QFETCH(QPoint, edited);
    QFETCH(QPoint, landing);
    // Declared first, so that the view is there before the table and outlives it.
    RecordingView view;
    CTUndoStack stack(10);
    TableFixture f(3, 3);
    CTTable *t = f.table;
    if (operation == "add rows") {
        QVERIFY(t->addRows(2));
    } else if (operation == "insert columns") {
        QVERIFY(t->insertColumns(1, 1));
    } else {
        // Deleted and brought back first, because the cell to edit must be one that the redo will
        // take out.
        QVERIFY(t->deleteRows(0, 1));
        stack.slotUndo();
    }
    // The point holds the column as x and the row as y, the reverse of the order cell() takes.
    view.setActiveBlock(t->cell(edited.y(), edited.x()));
    if (operation == "delete rows")
        stack.slotRedo();
    else
        stack.slotUndo();
    // Looked up after the replay, so the expected cell is the one now at that place and not the
    // one edited before.
    QCOMPARE(view.getActiveBlock(), t->cell(landing.y(), landing.x()));
}
