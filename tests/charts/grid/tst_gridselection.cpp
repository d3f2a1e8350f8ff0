#include "charts/grid/checkpictures.h"
#include "charts/grid/gridcontrol.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Every cell holds "r,c", so that an emptied cell shows.
void fillGrid(CTGridControl &grid)
{
    for (int r = 0; r < grid.numRows(); ++r) {
        for (int c = 0; c < grid.numCols(); ++c)
            grid.setCellText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    }
}

// The cells as "r,c" for which the predicate holds, in row-major order.
template<typename Predicate>
QStringList cellsWhere(const CTGridControl &grid, Predicate predicate)
{
    QStringList cells;
    for (int r = 0; r < grid.numRows(); ++r) {
        for (int c = 0; c < grid.numCols(); ++c) {
            if (predicate(r, c))
                cells << QStringLiteral("%1,%2").arg(r).arg(c);
        }
    }
    return cells;
}

QStringList selectedCells(const CTGridControl &grid)
{
    return cellsWhere(grid, [&](int r, int c) { return grid.isSelected(r, c); });
}

QStringList emptyCells(const CTGridControl &grid)
{
    return cellsWhere(grid, [&](int r, int c) { return grid.cellText(r, c).isEmpty(); });
}

QPoint cellCentre(const CTGridControl &grid, int row, int col)
{
    return grid.cellRect(row, col).center()
            - QPoint(grid.horizontalScrollBar()->value(), grid.verticalScrollBar()->value());
}

void sendMouse(CTGridControl &grid, QEvent::Type type, int row, int col, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF pos = cellCentre(grid, row, col);
    QMouseEvent event(type, pos, grid.viewport()->mapToGlobal(pos), button, buttons, modifiers);
    QCoreApplication::sendEvent(grid.viewport(), &event);
}

void pressCell(CTGridControl &grid, int row, int col,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(grid, QEvent::MouseButtonPress, row, col, Qt::LeftButton, Qt::LeftButton, modifiers);
}

void releaseCell(CTGridControl &grid, int row, int col)
{
    sendMouse(grid, QEvent::MouseButtonRelease, row, col, Qt::LeftButton, Qt::NoButton);
}

void clickCell(CTGridControl &grid, int row, int col,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    pressCell(grid, row, col, modifiers);
    releaseCell(grid, row, col);
}

struct Key
{
    int key;
    Qt::KeyboardModifiers modifiers;
};

const Key shiftRight {Qt::Key_Right, Qt::ShiftModifier};
const Key shiftLeft {Qt::Key_Left, Qt::ShiftModifier};
const Key shiftDown {Qt::Key_Down, Qt::ShiftModifier};
const Key shiftUp {Qt::Key_Up, Qt::ShiftModifier};
const Key right {Qt::Key_Right, Qt::NoModifier};
const Key down {Qt::Key_Down, Qt::NoModifier};
const Key shiftKey {Qt::Key_Shift, Qt::ShiftModifier};

void press(CTGridControl &grid, const QList<Key> &keys)
{
    for (const Key &k : keys)
        QTest::keyClick(grid.viewport(), Qt::Key(k.key), k.modifiers);
}

} // namespace

Q_DECLARE_METATYPE(Key)

class tst_GridSelection : public QObject
{
    Q_OBJECT
private slots:
    void keysSelectRectangle_data();
    void keysSelectRectangle();
    void deleteWithoutSelection();
    void selectionCallsOutsideTheGrid();
    void controlClickKeepsOldRectangle();
    void dragSelects();
    void plainClickClearsSelection();
    void doubleClickTogglesMark();
    void readOnlyGridKeepsTexts();
    void checkBoxCells();
    void choiceCellForms_data();
    void choiceCellForms();
    void choiceListWritesChoice();
    void choiceListPlacement();
    void choiceCellsAndCheckBoxesExclude();
    void columnLabelEditor();
    void checkPictures();
    void paintsSelectionAndFrame();
};

void tst_GridSelection::keysSelectRectangle_data()
{
    QTest::addColumn<QList<Key>>("keys");
    QTest::addColumn<QStringList>("selected");
    QTest::newRow("shift right twice")
            << QList<Key> {shiftRight, shiftRight} << QStringList {"0,0", "0,1", "0,2"};
    QTest::newRow("shift left after it")
            << QList<Key> {shiftRight, shiftRight, shiftLeft} << QStringList {"0,0", "0,1"};
    QTest::newRow("shift alone") << QList<Key> {shiftKey} << QStringList();
    QTest::newRow("back onto the anchor")
            << QList<Key> {shiftRight, shiftDown, shiftUp, shiftLeft} << QStringList();
    QTest::newRow("rectangle") << QList<Key> {right, shiftDown, shiftRight, shiftDown}
                               << QStringList {"0,1", "0,2", "1,1", "1,2", "2,1", "2,2"};
    QTest::newRow("across the anchor")
            << QList<Key> {right, right, shiftLeft, shiftRight, shiftRight}
            << QStringList {"0,2", "0,3"};
    QTest::newRow("shift with the modifier key first")
            << QList<Key> {shiftKey, shiftDown, shiftKey, shiftDown}
            << QStringList {"0,0", "1,0", "2,0"};
    QTest::newRow("a plain key clears it")
            << QList<Key> {shiftRight, shiftDown, down} << QStringList();
}

void tst_GridSelection::keysSelectRectangle()
{
    QFETCH(QList<Key>, keys);
    QFETCH(QStringList, selected);
    CTGridControl grid(4, 4);
    fillGrid(grid);
    press(grid, keys);
    QCOMPARE(selectedCells(grid), selected);

    // Delete empties exactly the selected text cells, or the current cell when none is.
    QSignalSpy deleted(&grid, &CTGridControl::signalDelete);
    QTest::keyClick(grid.viewport(), Qt::Key_Delete);
    QCOMPARE(deleted.count(), 1);
    const QString current
            = QStringLiteral("%1,%2").arg(grid.currentRow()).arg(grid.currentColumn());
    QCOMPARE(emptyCells(grid), selected.isEmpty() ? QStringList {current} : selected);
    // Delete leaves the selection as it was.
    QCOMPARE(selectedCells(grid), selected);
}

void tst_GridSelection::selectionCallsOutsideTheGrid()
{
    CTGridControl grid(3, 3);
    fillGrid(grid);
    // Old cells far outside are taken as the nearest cell, not walked from.
    grid.extendSelection(-2000000000, 2000000000);
    grid.keepRectangle(-5, 99);
    grid.setMark(0, 0, 1000);
    QVERIFY(grid.isSelected(0, 0));
    grid.setMark(0, 0, -1000);
    QVERIFY(grid.isMarked(0, 0));
    QVERIFY(!grid.isSelected(0, 0));
    grid.slotDelete();
    CTGridControl empty(0, 0);
    empty.extendSelection(3, 3);
    empty.keepRectangle(3, 3);
    empty.clearSelection();
    QVERIFY(empty.selectionList().empty());
}

void tst_GridSelection::deleteWithoutSelection()
{
    CTGridControl grid(3, 3);
    fillGrid(grid);
    press(grid, {shiftRight, shiftDown, down, right});
    QVERIFY(selectedCells(grid).isEmpty());
    QTest::keyClick(grid.viewport(), Qt::Key_Delete);
    QCOMPARE(emptyCells(grid), QStringList {"2,2"});
}

void tst_GridSelection::controlClickKeepsOldRectangle()
{
    CTGridControl grid(4, 4);
    fillGrid(grid);
    grid.setCheckCell(1, 0, QStringLiteral("box"));
    press(grid, {shiftRight, shiftDown});
    QCOMPARE(selectedCells(grid), QStringList({"0,0", "0,1", "1,0", "1,1"}));

    clickCell(grid, 3, 3, Qt::ControlModifier);
    QCOMPARE(grid.currentRow(), 3);
    QCOMPARE(grid.currentColumn(), 3);
    // The old rectangle still shows and its text cells are kept for Delete.
    QCOMPARE(selectedCells(grid), QStringList({"0,0", "0,1", "1,0", "1,1"}));
    QCOMPARE(grid.selectionList().size(), size_t(3));

    QTest::keyClick(grid.viewport(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(emptyCells(grid), QStringList({"0,0", "0,1", "1,1", "3,3"}));
    QCOMPARE(grid.cellText(1, 0), QStringLiteral("box"));
    QVERIFY(grid.selectionList().empty());

    // A Control+click on a cell that is not selected keeps nothing.
    fillGrid(grid);
    clickCell(grid, 2, 2, Qt::ControlModifier);
    QVERIFY(grid.selectionList().empty());
}

void tst_GridSelection::dragSelects()
{
    CTGridControl grid(4, 4);
    fillGrid(grid);
    pressCell(grid, 1, 1);
    sendMouse(grid, QEvent::MouseMove, 1, 2, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(selectedCells(grid), QStringList({"1,1", "1,2"}));
    // Row and column change at once.
    sendMouse(grid, QEvent::MouseMove, 3, 3, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(selectedCells(grid),
             QStringList({"1,1", "1,2", "1,3", "2,1", "2,2", "2,3", "3,1", "3,2", "3,3"}));
    // Back across the anchor.
    sendMouse(grid, QEvent::MouseMove, 0, 0, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(selectedCells(grid), QStringList({"0,0", "0,1", "1,0", "1,1"}));
    sendMouse(grid, QEvent::MouseMove, 1, 1, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(selectedCells(grid), QStringList());
    // Moves without the button select nothing.
    sendMouse(grid, QEvent::MouseMove, 2, 2, Qt::NoButton, Qt::NoButton);
    QCOMPARE(selectedCells(grid), QStringList());
    QCOMPARE(grid.currentRow(), 1);
    releaseCell(grid, 1, 1);
}

void tst_GridSelection::plainClickClearsSelection()
{
    CTGridControl grid(3, 3);
    press(grid, {shiftRight, shiftDown});
    grid.setMark(2, 2, 1);
    clickCell(grid, 2, 0);
    QCOMPARE(selectedCells(grid), QStringList());
    QCOMPARE(grid.currentRow(), 2);
    QCOMPARE(grid.currentColumn(), 0);
}

void tst_GridSelection::doubleClickTogglesMark()
{
    CTGridControl grid(3, 3);
    fillGrid(grid);
    clickCell(grid, 1, 2);
    sendMouse(grid, QEvent::MouseButtonDblClick, 1, 2, Qt::LeftButton, Qt::LeftButton);
    releaseCell(grid, 1, 2);
    QCOMPARE(selectedCells(grid), QStringList {"1,2"});
    QVERIFY(grid.isMarked(1, 2));

    // Control+click on the marked cell keeps it for Delete; unmarking it lets it go again.
    clickCell(grid, 1, 2, Qt::ControlModifier);
    QCOMPARE(grid.selectionList().size(), size_t(1));
    sendMouse(grid, QEvent::MouseButtonDblClick, 1, 2, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!grid.isSelected(1, 2));
    QVERIFY(grid.selectionList().empty());
}

void tst_GridSelection::readOnlyGridKeepsTexts()
{
    CTGridControl grid(2, 2);
    fillGrid(grid);
    grid.setReadOnly(true);
    QVERIFY(grid.isReadOnly());
    press(grid, {shiftRight});
    QTest::keyClick(grid.viewport(), Qt::Key_Delete);
    QTest::keyClick(grid.viewport(), Qt::Key_5);
    QCOMPARE(grid.cellEditor(), nullptr);
    QVERIFY(emptyCells(grid).isEmpty());
}

void tst_GridSelection::checkBoxCells()
{
    CTGridControl grid(2, 2);
    grid.setCheckCell(0, 0, QStringLiteral("on?"));
    QCOMPARE(grid.cellKind(0, 0), int(CTGridControl::CheckOffCell));
    QCOMPARE(grid.cellText(0, 0), QStringLiteral("on?"));
    QCOMPARE(grid.cellPixmap(0, 0).toImage(), grid.uncheckedPixmap().toImage());

    QSignalSpy pressed(&grid, &CTGridControl::signalPressed);
    QTest::keyClick(grid.viewport(), Qt::Key_Space);
    QVERIFY(grid.isChecked(0, 0));
    QCOMPARE(grid.cellPixmap(0, 0).toImage(), grid.checkedPixmap().toImage());
    QCOMPARE(grid.cellEditor(), nullptr);
    QTest::keyClick(grid.viewport(), Qt::Key_Space);
    QVERIFY(!grid.isChecked(0, 0));
    QCOMPARE(pressed.count(), 2);

    // A click released in place toggles; typing does not open an editor.
    clickCell(grid, 0, 0);
    QVERIFY(grid.isChecked(0, 0));
    QTest::keyClick(grid.viewport(), Qt::Key_1);
    QCOMPARE(grid.cellEditor(), nullptr);
    // A release on another cell than the press toggles nothing.
    pressCell(grid, 0, 0);
    sendMouse(grid, QEvent::MouseMove, 1, 0, Qt::NoButton, Qt::LeftButton);
    releaseCell(grid, 1, 0);
    QVERIFY(grid.isChecked(0, 0));

    grid.setChecked(0, 0, false);
    QVERIFY(!grid.isChecked(0, 0));
    grid.setChecked(1, 1, true); // a text cell stays one
    QCOMPARE(grid.cellKind(1, 1), int(CTGridControl::TextCell));
    QVERIFY(grid.cellPixmap(1, 1).isNull());
    // Space on a text cell is typed: an editor opens with the cell's text.
    grid.setCellText(1, 1, QStringLiteral("4"));
    press(grid, {down, right});
    QTest::keyClick(grid.viewport(), Qt::Key_Space);
    QVERIFY(grid.cellEditor());
    QCOMPARE(grid.cellEditor()->text(), QStringLiteral("4"));
}

void tst_GridSelection::choiceCellForms_data()
{
    QTest::addColumn<int>("form");
    QTest::newRow("C strings") << 0;
    QTest::newRow("list taken over") << 1;
    QTest::newRow("list by value") << 2;
}

void tst_GridSelection::choiceCellForms()
{
    QFETCH(int, form);
    CTGridControl grid(2, 2);
    const QStringList entries {"a", "b", "c"};
    static const char *const strings[] = {"a", "b", "c", nullptr};
    if (form == 0)
        grid.setComboCell(strings, 0, 1, false);
    else if (form == 1)
        grid.setComboCell(std::make_unique<QStringList>(entries), 0, 1, false);
    else
        grid.setComboCell(entries, 0, 1, false);
    QCOMPARE(grid.cellText(0, 1), QStringLiteral("a"));
    QCOMPARE(grid.comboItems(0, 1), entries);
    QCOMPARE(grid.cellKind(0, 1), int(CTGridControl::ChoiceCell));

    grid.setComboCell(QStringList {"x"}, 1, 1, true);
    QCOMPARE(grid.cellKind(1, 1), int(CTGridControl::EditableChoiceCell));
    // An empty list leaves an empty cell.
    grid.setComboCell(static_cast<const char *const *>(nullptr), 1, 0, false);
    QCOMPARE(grid.cellText(1, 0), QString());
    QCOMPARE(grid.cellKind(1, 0), int(CTGridControl::ChoiceCell));
}

void tst_GridSelection::choiceListWritesChoice()
{
    CTGridControl grid(3, 2);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setComboCell(QStringList {"a", "b", "c"}, 0, 0, false);
    QTest::keyClick(grid.viewport(), Qt::Key_Space);
    CTGCComboBox *combo = grid.choiceList();
    QVERIFY(combo);
    QVERIFY(!combo->isEditable());
    QCOMPARE(combo->currentText(), QStringLiteral("a"));
    QCOMPARE(combo->keyReceiver(), &grid);
    QCOMPARE(grid.cellText(0, 0), QString()); // emptied while the list is open

    combo->setCurrentIndex(2);
    // Keys without Control stay with the list.
    QTest::keyClick(combo, Qt::Key_Delete);
    QCOMPARE(grid.choiceList(), combo);
    QTest::keyClick(combo, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(grid.choiceList(), nullptr);
    QCOMPARE(grid.cellText(0, 0), QStringLiteral("c"));
    QCOMPARE(grid.currentRow(), 1);

    // Opening again selects the entry the cell shows; a click elsewhere commits it.
    QTest::keyClick(grid.viewport(), Qt::Key_Up);
    clickCell(grid, 0, 0);
    combo = grid.choiceList();
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QStringLiteral("c"));
    combo->setCurrentIndex(1);
    clickCell(grid, 2, 1);
    QCOMPARE(grid.choiceList(), nullptr);
    QCOMPARE(grid.cellText(0, 0), QStringLiteral("b"));

    // A list typed into: an entry the list does not hold writes its first entry.
    grid.setComboCell(QStringList {"x", "y"}, 1, 1, true);
    QTest::keyClick(grid.viewport(), Qt::Key_Up);
    QTest::keyClick(grid.viewport(), Qt::Key_Space);
    combo = grid.choiceList();
    QVERIFY(combo && combo->isEditable());
    combo->setEditText(QStringLiteral("zz"));
    grid.comboOk();
    QCOMPARE(grid.cellText(1, 1), QStringLiteral("x"));

    // A list with no entries gives the cell back what it showed.
    grid.setComboCell(QStringList(), 2, 0, false);
    grid.setCellText(2, 0, QStringLiteral("kept"));
    clickCell(grid, 2, 0);
    QVERIFY(grid.choiceList());
    grid.comboOk();
    QCOMPARE(grid.cellText(2, 0), QStringLiteral("kept"));
}

void tst_GridSelection::choiceListPlacement()
{
    CTGridControl grid(2, 2);
    grid.setRowHeight(1, 60);
    grid.setComboCell(QStringList {"a"}, 1, 1, false);
    grid.setComboCell(QStringList {"a"}, 0, 1, false);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    clickCell(grid, 1, 1);
    QVERIFY(grid.choiceList());
    // Taller than the list's 30 pixels: centred in the row.
    QCOMPARE(grid.choiceList()->geometry(), QRect(101, 20 + 15 + 1, 98, 28));
    grid.setComboHeight(40);
    QCOMPARE(grid.choiceList()->geometry(), QRect(101, 20 + 10 + 1, 98, 38));
    clickCell(grid, 0, 1);
    QCOMPARE(grid.choiceList()->geometry(), QRect(101, 1, 98, 18));
    grid.comboOk();
}

void tst_GridSelection::choiceCellsAndCheckBoxesExclude()
{
    CTGridControl grid(1, 2);
    grid.setComboCell(QStringList {"a"}, 0, 0, false);
    grid.setCheckCell(0, 0, QStringLiteral("x"));
    QCOMPARE(grid.cellKind(0, 0), int(CTGridControl::ChoiceCell));
    QCOMPARE(grid.cellText(0, 0), QStringLiteral("a"));
    grid.setCheckCell(0, 1, QStringLiteral("x"));
    grid.setComboCell(QStringList {"a"}, 0, 1, false);
    QCOMPARE(grid.cellKind(0, 1), int(CTGridControl::CheckOffCell));
    QCOMPARE(grid.cellText(0, 1), QStringLiteral("x"));
    // Choice cells are not emptied by Delete.
    press(grid, {shiftRight});
    QTest::keyClick(grid.viewport(), Qt::Key_Delete);
    QCOMPARE(grid.cellText(0, 0), QStringLiteral("a"));
}

void tst_GridSelection::columnLabelEditor()
{
    CTGridControl grid(2, 3);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.headerClicked(1);
    QLineEdit *editor = grid.labelEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("2"));
    QCOMPARE(editor->selectedText(), QStringLiteral("2"));
    QCOMPARE(editor->geometry(), QRect(100, 0, 100, 20));
    QTest::keyClicks(editor, QStringLiteral("Cost"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid.labelEditor(), nullptr);
    QCOMPARE(grid.columnLabel(1), QStringLiteral("Cost"));

    // A press on a cell commits an open label editor; so does resizing a column.
    grid.headerClicked(2);
    QTest::keyClicks(grid.labelEditor(), QStringLiteral("Sum"));
    clickCell(grid, 1, 1);
    QCOMPARE(grid.columnLabel(2), QStringLiteral("Sum"));
    grid.headerClicked(0);
    QTest::keyClicks(grid.labelEditor(), QStringLiteral("Kind"));
    grid.setColumnWidth(2, 50);
    QCOMPARE(grid.labelEditor(), nullptr);
    QCOMPARE(grid.columnLabel(0), QStringLiteral("Kind"));
    grid.headerClicked(3); // no such column
    QCOMPARE(grid.labelEditor(), nullptr);
}

void tst_GridSelection::checkPictures()
{
    const QImage off = gridUncheckedImage();
    const QImage on = gridCheckedImage();
    QCOMPARE(off.size(), QSize(16, 16));
    QCOMPARE(on.size(), QSize(16, 16));
    QCOMPARE(off.pixelColor(0, 0), QColor(0x80, 0x80, 0x80));
    QCOMPARE(off.pixelColor(2, 2), QColor(0x30, 0x30, 0x30));
    QCOMPARE(off.pixelColor(3, 8), QColor(0x30, 0x30, 0x30));
    QCOMPARE(off.pixelColor(13, 13), QColor(0xa0, 0xa0, 0xa0));
    QCOMPARE(off.pixelColor(8, 12), QColor(0xa0, 0xa0, 0xa0));
    QCOMPARE(off.pixelColor(7, 7).alpha(), 0);
    QCOMPARE(off.pixelColor(15, 15), QColor(0x80, 0x80, 0x80));
    // The tick is blue inside the square and reaches over its upper right corner.
    QCOMPARE(on.pixelColor(7, 7).alpha(), 255);
    bool blue = false;
    for (int y = 4; y < 12; ++y) {
        for (int x = 4; x < 12; ++x)
            blue = blue || on.pixelColor(x, y) == QColor(0x00, 0x00, 0xc0);
    }
    QVERIFY(blue);
    QVERIFY(on.pixelColor(14, 1) != QColor(0x80, 0x80, 0x80));
}

void tst_GridSelection::paintsSelectionAndFrame()
{
    CTGridControl grid(3, 3);
    grid.setCellText(1, 1, QStringLiteral("888"));
    grid.setCurrentFrameColor(Qt::red);
    grid.show();
    grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    QVERIFY(grid.hasFocus());
    press(grid, {down, shiftRight});
    const QImage image = grid.viewport()->grab().toImage();
    // The current cell (1, 1) is selected: its frame takes 255 - channel / 4 of the white
    // background, just inside the grid lines; its text is white on the selection colour.
    QCOMPARE(image.pixelColor(100, 20), QColor(192, 192, 192));
    QCOMPARE(image.pixelColor(198, 38), QColor(192, 192, 192));
    QCOMPARE(image.pixelColor(199, 39), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(101, 21), QColor(26, 53, 129));
    bool white = false;
    for (int x = 105; x < 140; ++x) {
        for (int y = 22; y < 38; ++y)
            white = white || image.pixelColor(x, y) == QColor(Qt::white);
    }
    QVERIFY(white);

    // An unselected current cell gets the frame colour; without the focus no frame.
    QTest::keyClick(grid.viewport(), Qt::Key_Down);
    QImage after = grid.viewport()->grab().toImage();
    QCOMPARE(after.pixelColor(100, 40), QColor(Qt::red));
    grid.clearFocus();
    after = grid.viewport()->grab().toImage();
    QCOMPARE(after.pixelColor(100, 40), QColor(Qt::white));
}

QTEST_MAIN(tst_GridSelection)
#include "tst_gridselection.moc"
