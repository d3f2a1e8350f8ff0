/*
 * Tests CTGridControl, a scrollable table with headers whose cells hold texts, check boxes, lists
 * of choices or pictures. Keys and clicks go to the viewport as events, and the effect is read
 * back from the cell texts, the cell editor and the geometry. A typed character opens an editor
 * over the current cell, and its text reaches the cell only on a commit: Return or Enter, a press
 * on the grid, editorOk() or a removal. Cell rectangles count from the table's corner, so the
 * helpers take off the scroll position before they aim at the viewport.
 */
#include "app/messagebox.h"
#include "charts/grid/gridcontrol.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// A grid whose cells hold "r,c" texts, so that moved and kept cells are told apart.
void fillGrid(CTGridControl &grid)
{
    for (int r = 0; r < grid.numRows(); ++r) {
        for (int c = 0; c < grid.numCols(); ++c)
            grid.setCellText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    }
}

QStringList rowTexts(const CTGridControl &grid, int row)
{
    // The list is as long as the row, so comparing it also checks the number of columns.
    QStringList texts;
    for (int c = 0; c < grid.numCols(); ++c)
        texts << grid.cellText(row, c);
    return texts;
}

QPoint cellCentre(const CTGridControl &grid, int row, int col)
{
    // cellRect() ignores scrolling. Column 12 of 100-pixel columns spans 1200 to 1299 with its
    // centre at 1249; scrolled by 1000, that is 249 in the viewport.
    const QRect r = grid.cellRect(row, col);
    return r.center()
            - QPoint(grid.horizontalScrollBar()->value(), grid.verticalScrollBar()->value());
}

void clickCell(CTGridControl &grid, int row, int col,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The viewport, not the grid, receives the mouse events of a scroll area, and the position is
    // relative to it.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cellCentre(grid, row, col));
}

// Where the viewport starts inside the frame: the room the headers get.
QPoint viewportOffset(const CTGridControl &grid)
{
    // contentsRect() leaves out the frame, so what remains is only the margin kept free for the
    // headers.
    return grid.viewport()->geometry().topLeft() - grid.contentsRect().topLeft();
}

} // namespace

class tst_GridControl : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void outsideTheGrid_data();
    void outsideTheGrid();
    void emptyGridIgnoresInput();
    void typingOpensEditor_data();
    void typingOpensEditor();
    void numberCheck_data();
    void numberCheck();
    void numberCheckOnAnyChange_data();
    void numberCheckOnAnyChange();
    void escapeKeepsReturnStores();
    void refusesNumbersAChartCannotHold_data();
    void refusesNumbersAChartCannotHold();
    void tabStaysInEditor();
    void cursorKeys_data();
    void cursorKeys();
    void clickMovesCurrentCell();
    void columnWidth_data();
    void columnWidth();
    void addColumnKeepsTexts();
    void addRowWithCheckBoxes();
    void removeRowAndColumn();
    void removeCommitsEditor();
    void headerMargins();
    void paintsCells();
    void headersFollowScrolling();
};

void tst_GridControl::construction()
{
    CTGridControl grid(3, 4, nullptr, "grid");
    QCOMPARE(grid.numRows(), 3);
    QCOMPARE(grid.numCols(), 4);
    QCOMPARE(grid.size(), QSize(640, 480));
    QCOMPARE(grid.objectName(), QStringLiteral("grid"));
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(grid.rowLabel(r), QString::number(r + 1));
        QCOMPARE(grid.rowHeight(r), 20);
        QCOMPARE(grid.rowPos(r), 20 * r);
    }
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(grid.columnLabel(c), QString::number(c + 1));
        QCOMPARE(grid.columnWidth(c), 100);
        QCOMPARE(grid.columnPos(c), 100 * c);
    }
    QCOMPARE(grid.tableSize(), QSize(400, 60));
    // The second corner of a QRect is inside it, so a column 100 wide from 200 ends at 299.
    QCOMPARE(grid.cellRect(1, 2), QRect(QPoint(200, 20), QPoint(299, 39)));
    // Three rows of 20 take the pixels 0 to 59; 60 is the first one below the table and gives -1.
    QCOMPARE(grid.rowAt(59), 2);
    QCOMPARE(grid.rowAt(60), -1);
    QCOMPARE(grid.columnAt(399), 3);
    QCOMPARE(grid.columnAt(400), -1);
    QCOMPARE(grid.cellText(0, 0), QString());
    // A fresh cell has no item. setCellText() below makes one, without a picture.
    QCOMPARE(grid.item(0, 0), nullptr);
    QCOMPARE(grid.currentRow(), 0);
    QCOMPARE(grid.currentColumn(), 0);
    QVERIFY(!grid.isReadOnly());
    QCOMPARE(grid.keyReceiver(), &grid);
    QCOMPARE(grid.cellPalette().color(QPalette::Base), QColor(Qt::white));

    grid.setCellText(2, 3, QStringLiteral("7.5"));
    QCOMPARE(grid.cellText(2, 3), QStringLiteral("7.5"));
    QVERIFY(grid.item(2, 3));
    QVERIFY(grid.cellPixmap(2, 3).isNull());
}

void tst_GridControl::outsideTheGrid_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    // 3 and 4 are the first indexes past the end of a 3 by 4 grid, where a comparison off by one
    // would show.
    QTest::newRow("row below") << 5 << 0;
    QTest::newRow("row just below") << 3 << 0;
    QTest::newRow("column right") << 0 << 4;
    QTest::newRow("negative row") << -1 << 0;
    QTest::newRow("negative column") << 0 << -1;
    QTest::newRow("both far off") << -100000 << 100000;
}

void tst_GridControl::outsideTheGrid()
{
    QFETCH(int, row);
    QFETCH(int, col);
    CTGridControl grid(3, 4);
    fillGrid(grid);
    // All twelve texts are kept, to show afterwards that no call strayed into a neighbouring cell.
    const QStringList before = rowTexts(grid, 0) + rowTexts(grid, 1) + rowTexts(grid, 2);

    // None of these setters may grow the grid or create a cell for an index outside it.
    grid.setCellText(row, col, QStringLiteral("x"));
    grid.setCellPixmap(row, col, QPixmap(4, 4));
    // Ownership goes with the unique_ptr, so an item that finds no cell is freed all the same.
    grid.setItem(row, col, std::make_unique<CTGridControlItem>());
    grid.setCheckCell(row, col, QStringLiteral("x"));
    grid.setChecked(row, col, true);
    grid.setComboCell(QStringList {QStringLiteral("a")}, row, col, false);
    grid.setMark(row, col, 1);
    // Row and column operations, given the index that is outside.
    const bool rowOutside = row < 0 || row >= 3;
    const bool colOutside = col < 0 || col >= 4;
    // Only the index that is outside goes into these calls. For "row below" the column is 0, which
    // is valid, and setColumnWidth() would rightly change it.
    if (rowOutside) {
        grid.setRowHeight(row, 50);
        grid.setRowLabel(row, QStringLiteral("x"));
        grid.removeRow(row);
        // rowAt() takes a pixel, not a row: the table is 60 high, so row 5 asks for y = 65, and a
        // negative row serves as a negative y.
        QCOMPARE(grid.rowAt(row < 0 ? row : 60 + row), -1);
    }
    if (colOutside) {
        grid.setColumnWidth(col, 50);
        grid.setColumnLabel(col, QStringLiteral("x"));
        grid.removeColumn(col);
        QCOMPARE(grid.columnAt(col < 0 ? col : 400 + col), -1);
    }

    QCOMPARE(grid.cellText(row, col), QString());
    QVERIFY(grid.cellPixmap(row, col).isNull());
    QCOMPARE(grid.item(row, col), nullptr);
    QVERIFY(!grid.isChecked(row, col));
    QVERIFY(!grid.isMarked(row, col));
    QVERIFY(grid.comboItems(row, col).isEmpty());
    QCOMPARE(grid.numRows(), 3);
    QCOMPARE(grid.numCols(), 4);
    QCOMPARE(rowTexts(grid, 0) + rowTexts(grid, 1) + rowTexts(grid, 2), before);
    QCOMPARE(grid.tableSize(), QSize(400, 60));
}

void tst_GridControl::emptyGridIgnoresInput()
{
    CTGridControl grid(0, 0);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy pressed(&grid, &CTGridControl::signalPressed);
    QSignalSpy deleted(&grid, &CTGridControl::signalDelete);
    // These keys would move the current cell, delete, or type into it; without cells each must do
    // nothing.
    for (int key : {int(Qt::Key_Right), int(Qt::Key_Down), int(Qt::Key_End), int(Qt::Key_PageDown),
                    int(Qt::Key_Delete), int(Qt::Key_Space), int(Qt::Key_7)})
        QTest::keyClick(grid.viewport(), Qt::Key(key), Qt::ShiftModifier);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(grid.viewport(), QPoint(50, 50));
    QCOMPARE(grid.cellEditor(), nullptr);
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(deleted.count(), 0);
    // Called directly, as a dialog might do, with no current cell and no editor open. Returning
    // from each call is part of the test.
    grid.slotDelete();
    grid.changePix();
    grid.editorOk();
    grid.comboOk();
    grid.headerClicked(0);
    QCOMPARE(grid.labelEditor(), nullptr);

    // Rows without columns are still an empty grid.
    grid.addRow(QStringLiteral("1"), 20, 0);
    QCOMPARE(grid.numRows(), 1);
    // There is a row now but no column, so there is still no cell to open an editor on.
    QTest::keyClick(grid.viewport(), Qt::Key_5);
    QCOMPARE(grid.cellEditor(), nullptr);
    grid.addColumn(QStringLiteral("1"), 100, 0);
    QTest::keyClick(grid.viewport(), Qt::Key_5);
    // The first column gives the row its first cell, and typing works without any click before it.
    QVERIFY(grid.cellEditor());
    QCOMPARE(grid.cellEditor()->text(), QStringLiteral("5"));
}

void tst_GridControl::typingOpensEditor_data()
{
    // "expected" is the text of the editor, not of the cell, and is compared only where the editor
    // opens.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("expected");
    // Typing adds to the old text instead of replacing it: 12 and then 7 give 127.
    QTest::newRow("digit appends") << "12"
                                   << "7" << true << "127";
    // A printable character that cannot be part of a number still opens the editor, but is dropped
    // from its text.
    QTest::newRow("letter keeps the text") << "12"
                                           << "x" << true << "12";
    QTest::newRow("e appends") << "12"
                               << "e" << true << "12e";
    QTest::newRow("minus appends") << ""
                                   << "-" << true << "-";
    QTest::newRow("point keeps the text") << "3"
                                          << "." << true << "3";
    // The small e is taken for an exponent and the capital one is not.
    QTest::newRow("capital E keeps the text") << "12"
                                              << "E" << true << "12";
    // The event has a text here, but one that cannot be printed, so no editor opens.
    QTest::newRow("control character") << "12"
                                       << "\x01" << false << "";
    QTest::newRow("no text") << "12"
                             << "" << false << "";
}

void tst_GridControl::typingOpensEditor()
{
    QFETCH(QString, cell);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    QFETCH(QString, expected);
    CTGridControl grid(3, 4);
    grid.setCellText(0, 0, cell);
    // The event is built by hand so that its text can be anything, control characters included.
    // The key code is the same for all texts, so only the text can make the difference.
    QKeyEvent press(QEvent::KeyPress, typed.isEmpty() ? int(Qt::Key_F2) : int(Qt::Key_A),
                    Qt::NoModifier, typed);
    QCoreApplication::sendEvent(grid.viewport(), &press);
    QCOMPARE(grid.cellEditor() != nullptr, opens);
    if (opens) {
        QCOMPARE(grid.cellEditor()->text(), expected);
        QCOMPARE(grid.cellEditor()->font(), grid.font());
    }
    // Opening the editor leaves the cell as it was: it keeps 12 while the editor shows 127.
    QCOMPARE(grid.cellText(0, 0), cell);
}

void tst_GridControl::numberCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("minus two and a half") << "-2.5"
                                          << "-2.5";
    // The first minus stands and the second is taken out again.
    QTest::newRow("second minus") << "--"
                                  << "-";
    QTest::newRow("letter into empty editor") << "a"
                                              << "";
    QTest::newRow("letter after a digit") << "2x"
                                          << "2";
    // A point is taken once a digit stands before it, while a point as the opening key in
    // typingOpensEditor is dropped.
    QTest::newRow("point after a digit") << "2."
                                         << "2.";
    QTest::newRow("exponent") << "1e5"
                              << "1e5";
    QTest::newRow("digits") << "1234"
                            << "1234";
    // A decimal comma is the point; it was taken for a thousands separator, so 3,9 stood for 39.
    QTest::newRow("decimal comma") << "3,9"
                                   << "3.9";
    // The comma would become a second point here, so it is dropped and 3.9 stays.
    QTest::newRow("comma after a point") << "3.9,"
                                         << "3.9";
}

void tst_GridControl::numberCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    CTGridControl grid(2, 2);
    // A space is printable but starts nothing: the editor opens empty.
    QKeyEvent open(QEvent::KeyPress, Qt::Key_Exclam, Qt::NoModifier, QStringLiteral("!"));
    QCoreApplication::sendEvent(grid.viewport(), &open);
    QLineEdit *editor = grid.cellEditor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString());
    // The characters arrive one by one and the check runs after each: "3,9" goes through "3" and
    // "3." to "3.9".
    QTest::keyClicks(editor, typed);
    QCOMPARE(editor->text(), expected);
}

// The check applies to every change of the editor's text, also those the validator does not
// see (set by program, pasted).
void tst_GridControl::numberCheckOnAnyChange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one letter") << "x"
                                << "";
    QTest::newRow("one e") << "e"
                           << "e";
    QTest::newRow("one minus") << "-"
                               << "-";
    QTest::newRow("letter second") << "1x"
                                   << "1";
    // Both letters go, not only the last one.
    QTest::newRow("two letters") << "ab"
                                 << "";
    QTest::newRow("point second") << "-."
                                  << "-.";
    QTest::newRow("two minus") << "--"
                               << "-";
    // Three characters set at once are left alone; the check corrects texts of one or two.
    QTest::newRow("longer texts pass") << "abc"
                                       << "abc";
}

void tst_GridControl::numberCheckOnAnyChange()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    CTGridControl grid(1, 1);
    QTest::keyClick(grid.viewport(), Qt::Key_1);
    QVERIFY(grid.cellEditor());
    // setText() replaces the 1 from the opening key and makes the line edit report a changed text.
    grid.cellEditor()->setText(text);
    QCOMPARE(grid.cellEditor()->text(), expected);
}

void tst_GridControl::escapeKeepsReturnStores()
{
    CTGridControl grid(2, 2);
    grid.setCellText(0, 0, QStringLiteral("12"));
    QTest::keyClick(grid.viewport(), Qt::Key_7);
    QVERIFY(grid.cellEditor());
    // The editor held 127; Escape throws that away and the cell keeps 12.
    QTest::keyClick(grid.cellEditor(), Qt::Key_Escape);
    QCOMPARE(grid.cellEditor(), nullptr);
    QCOMPARE(grid.cellText(0, 0), QStringLiteral("12"));

    // The 7 opens the editor with 127, the 8 goes into the editor itself, and Return stores 1278.
    QTest::keyClick(grid.viewport(), Qt::Key_7);
    QTest::keyClick(grid.cellEditor(), Qt::Key_8);
    QTest::keyClick(grid.cellEditor(), Qt::Key_Return);
    QCOMPARE(grid.cellEditor(), nullptr);
    QCOMPARE(grid.cellText(0, 0), QStringLiteral("1278"));

    // Enter on the keypad commits too; editorOk() commits what is typed for the dialogs.
    QTest::keyClick(grid.viewport(), Qt::Key_Right);
    QTest::keyClick(grid.viewport(), Qt::Key_3);
    // The keypad's Enter has a key code of its own, so it needs its own test beside Return.
    QTest::keyClick(grid.cellEditor(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(grid.cellText(0, 1), QStringLiteral("3"));
    // The cell holds 3 by now, so the 4 is added to it and editorOk() stores 34.
    QTest::keyClick(grid.viewport(), Qt::Key_4);
    grid.editorOk();
    QCOMPARE(grid.cellText(0, 1), QStringLiteral("34"));
    grid.editorOk(); // nothing open: nothing happens
    QCOMPARE(grid.cellText(0, 1), QStringLiteral("34"));
}

void tst_GridControl::refusesNumbersAChartCannotHold_data()
{
    QTest::addColumn<QString>("standing"); // in the cell beside
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("held");
    QTest::newRow("ordinary") << "5"
                              << "1e3" << true;
    // The largest double is about 1.8e308, so this one still fits.
    QTest::newRow("largest double") << "0"
                                    << "1.7e308" << true;
    QTest::newRow("past any double") << "0"
                                     << "1e999" << false;
    // Each number fits alone, but their sum of 2e308 does not.
    QTest::newRow("sum past any double") << "1e308"
                                         << "1e308" << false;
    // The plain sum is 0, but the sizes without their signs add up to 2e308, which is too large as
    // well.
    QTest::newRow("sum of sizes past any double") << "-1e308"
                                                  << "1e308" << false;
    // Too small for a double, it comes down to 0 and adds nothing, so the cell takes it as typed.
    QTest::newRow("tiny") << "1e308"
                          << "1e-999" << true;
}

// A cell keeps what it held, and the grid says why, when the typed number is too large for a
// double or makes the sums a chart draws from too large.
void tst_GridControl::refusesNumbersAChartCannotHold()
{
    QFETCH(QString, standing);
    QFETCH(QString, typed);
    QFETCH(bool, held);
    QStringList words;
    MessageBox::setMessageHook([&words](const MessageBox::Request &request) {
        words << request.text;
        return 0;
    });
    CTGridControl grid(2, 2);
    grid.setCellText(0, 1, standing);
    // The 7 is what the cell has to fall back to when the typed number is refused.
    grid.setCellText(0, 0, QStringLiteral("7"));
    QTest::keyClick(grid.viewport(), Qt::Key_1);
    QVERIFY(grid.cellEditor());
    grid.cellEditor()->setText(typed);
    QTest::keyClick(grid.cellEditor(), Qt::Key_Return);
    // Lets anything the commit has queued run before the hook is taken off and the messages are
    // counted.
    QCoreApplication::processEvents();
    MessageBox::setMessageHook({});
    QCOMPARE(grid.cellEditor(), nullptr);
    // An accepted number is kept as it was typed, "1e3" and not 1000.
    QCOMPARE(grid.cellText(0, 0), held ? typed : QStringLiteral("7"));
    QCOMPARE(words.size(), held ? 0 : 1);
}

void tst_GridControl::tabStaysInEditor()
{
    CTGridControl grid(2, 2);
    QTest::keyClick(grid.viewport(), Qt::Key_1);
    QLineEdit *editor = grid.cellEditor();
    QVERIFY(editor);
    // A line edit would normally let Tab move the focus on. Here the same editor stays open with
    // its text unchanged, and the current cell does not move.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(grid.cellEditor(), editor);
    QCOMPARE(editor->text(), QStringLiteral("1"));
    QCOMPARE(grid.currentColumn(), 0);
}

void tst_GridControl::cursorKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QPoint>("cell"); // x column, y row
    QTest::newRow("right down") << QList<int> {Qt::Key_Right, Qt::Key_Down} << QPoint(1, 1);
    QTest::newRow("left and up stop at 0") << QList<int> {Qt::Key_Left, Qt::Key_Up} << QPoint(0, 0);
    // Six steps in a grid of four columns: the current cell waits at column 3 and does not wrap
    // into the next row.
    QTest::newRow("right stops at the last column") << QList<int>(6, Qt::Key_Right) << QPoint(3, 0);
    QTest::newRow("down stops at the last row") << QList<int>(12, Qt::Key_Down) << QPoint(0, 9);
    // End goes to the last column of the same row, here row 1, not to the end of the table.
    QTest::newRow("end") << QList<int> {Qt::Key_Down, Qt::Key_End} << QPoint(3, 1);
    QTest::newRow("home") << QList<int> {Qt::Key_End, Qt::Key_Home} << QPoint(0, 0);
    // The viewport is 100 pixels high: the row at y = 100 is 5, a page is 7 rows.
    QTest::newRow("page down") << QList<int> {Qt::Key_PageDown} << QPoint(0, 7);
    // Twice 7 would be row 14, so the move is cut to row 9, the last of ten.
    QTest::newRow("page down stops at the last row")
            << QList<int> {Qt::Key_PageDown, Qt::Key_PageDown} << QPoint(0, 9);
    // Page Down leads to row 7, Down to 8, and Page Up takes 7 rows off again, which leaves 1.
    QTest::newRow("page up") << QList<int> {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_PageUp}
                             << QPoint(0, 1);
}

void tst_GridControl::cursorKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QPoint, cell);
    CTGridControl grid(10, 4);
    // The height of the grid less that of the viewport is what frame, header and scroll bar use;
    // adding it to 100 makes the viewport 100 high.
    grid.resize(300, 100 + grid.height() - grid.viewport()->height());
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Done again after showing, because the room for header and scroll bars can change when the
    // window is laid out.
    grid.resize(grid.width(), 100 + grid.height() - grid.viewport()->height());
    // The page steps in the data rest on this height, so it is checked before any key is sent.
    QCOMPARE(grid.viewport()->height(), 100);
    for (int key : keys)
        QTest::keyClick(grid.viewport(), Qt::Key(key));
    QCOMPARE(QPoint(grid.currentColumn(), grid.currentRow()), cell);
    // The current cell is scrolled into view.
    const QRect visible(grid.horizontalScrollBar()->value(), grid.verticalScrollBar()->value(),
                        grid.viewport()->width(), grid.viewport()->height());
    // Both rectangles count from the table's corner. Only the cell's centre has to be in view, so
    // a cell cut at its edge passes.
    QVERIFY(visible.contains(grid.cellRect(cell.y(), cell.x()).center()));
}

void tst_GridControl::clickMovesCurrentCell()
{
    CTGridControl grid(3, 4);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    clickCell(grid, 2, 1);
    QCOMPARE(grid.currentRow(), 2);
    QCOMPARE(grid.currentColumn(), 1);
    // Below the last row and right of the last column: the old row and column stay.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(150, 300));
    QCOMPARE(grid.currentRow(), 2);
    QCOMPARE(grid.currentColumn(), 1);
    // Right of the table, whose width is 400, but at the height of row 0. Row and column are
    // looked up separately, so the row changes to 0 and the column stays 1.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(500, 10));
    QCOMPARE(grid.currentRow(), 0);
    QCOMPARE(grid.currentColumn(), 1);

    // A press commits an open editor.
    QTest::keyClick(grid.viewport(), Qt::Key_4);
    QVERIFY(grid.cellEditor());
    clickCell(grid, 1, 3);
    QCOMPARE(grid.cellEditor(), nullptr);
    // The 4 was typed at (0, 1) and lands there, although the press goes on to make (1, 3) the
    // current cell.
    QCOMPARE(grid.cellText(0, 1), QStringLiteral("4"));
}

void tst_GridControl::columnWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expected");
    // 18 is the least width a column takes. The rows test both sides of it: 0 and 10 are raised,
    // 18 and 19 stay.
    QTest::newRow("too narrow") << 10 << 18;
    QTest::newRow("zero") << 0 << 18;
    QTest::newRow("18") << 18 << 18;
    QTest::newRow("19") << 19 << 19;
    QTest::newRow("wide") << 250 << 250;
}

void tst_GridControl::columnWidth()
{
    QFETCH(int, width);
    QFETCH(int, expected);
    CTGridControl grid(2, 3);
    grid.setColumnWidth(1, width);
    QCOMPARE(grid.columnWidth(1), expected);
    // The columns beside it keep their 100. A width of 10 becomes 18, so column 2 starts at 118
    // and the table is 218 wide.
    QCOMPARE(grid.columnPos(2), 100 + expected);
    QCOMPARE(grid.tableSize().width(), 200 + expected);
    grid.setRowHeight(0, 35);
    QCOMPARE(grid.rowHeight(0), 35);
    QCOMPARE(grid.rowPos(1), 35);
}

void tst_GridControl::addColumnKeepsTexts()
{
    CTGridControl grid(2, 2);
    fillGrid(grid);
    // The last argument chooses the kind of the new cells: 0 gives text cells, and 3 below gives
    // check boxes.
    grid.addColumn(QStringLiteral("3"), 60, 0);
    QCOMPARE(grid.numCols(), 3);
    QCOMPARE(rowTexts(grid, 0), QStringList({"0,0", "0,1", ""}));
    QCOMPARE(rowTexts(grid, 1), QStringList({"1,0", "1,1", ""}));
    QCOMPARE(grid.columnLabel(2), QStringLiteral("3"));
    QCOMPARE(grid.columnWidth(2), 60);
    // 100 + 100 + 60 wide, and two rows of 20 high.
    QCOMPARE(grid.tableSize(), QSize(260, 40));
    QCOMPARE(grid.cellKind(1, 2), int(CTGridControl::TextCell));
    QVERIFY(grid.columnHeader()->sectionsClickable());

    // Check-box columns start unchecked and empty.
    grid.addColumn(QStringLiteral("Mark"), 100, 3);
    QCOMPARE(grid.cellKind(0, 3), int(CTGridControl::CheckOffCell));
    QVERIFY(!grid.isChecked(1, 3));
    // A check-box cell can carry a text as well; a new one has only its 16 by 16 picture.
    QCOMPARE(grid.cellText(1, 3), QString());
    QCOMPARE(grid.cellPixmap(1, 3).size(), QSize(16, 16));
    QCOMPARE(rowTexts(grid, 1), QStringList({"1,0", "1,1", "", ""}));
}

void tst_GridControl::addRowWithCheckBoxes()
{
    CTGridControl grid(1, 2);
    fillGrid(grid);
    grid.addRow(QStringLiteral("2"), 30, 0);
    // For a row, 2 stands for check boxes, where addColumn() takes 3.
    grid.addRow(QStringLiteral("3"), 20, 2);
    QCOMPARE(grid.numRows(), 3);
    QCOMPARE(rowTexts(grid, 0), QStringList({"0,0", "0,1"}));
    QCOMPARE(rowTexts(grid, 1), QStringList({"", ""}));
    QCOMPARE(grid.rowLabel(1), QStringLiteral("2"));
    QCOMPARE(grid.rowHeight(1), 30);
    QCOMPARE(grid.cellKind(1, 0), int(CTGridControl::TextCell));
    QCOMPARE(grid.cellKind(2, 1), int(CTGridControl::CheckOffCell));
    // The heights 20, 30 and 20 add up to 70.
    QCOMPARE(grid.tableSize(), QSize(200, 70));
}

void tst_GridControl::removeRowAndColumn()
{
    CTGridControl grid(3, 3);
    fillGrid(grid);
    // One cell of another kind in the last corner shows that a cell's kind moves along with its
    // text when rows and columns before it go.
    grid.setCheckCell(2, 2, QStringLiteral("c"));
    // Moves the current cell to (1, 1), so that its return to (0, 0) after the removal can be
    // seen.
    QTest::keyClick(grid.viewport(), Qt::Key_Down);
    QTest::keyClick(grid.viewport(), Qt::Key_Right);

    grid.removeRow(0);
    QCOMPARE(grid.numRows(), 2);
    QCOMPARE(rowTexts(grid, 0), QStringList({"1,0", "1,1", "1,2"}));
    QCOMPARE(rowTexts(grid, 1), QStringList({"2,0", "2,1", "c"}));
    QCOMPARE(grid.cellKind(1, 2), int(CTGridControl::CheckOffCell));
    // Labels belong to their rows and are not numbered anew: the row that moves up to index 0 is
    // still "2".
    QCOMPARE(grid.rowLabel(0), QStringLiteral("2"));
    QCOMPARE(grid.currentRow(), 0);
    QCOMPARE(grid.currentColumn(), 0);
    QCOMPARE(grid.tableSize(), QSize(300, 40));

    // The middle column goes, so the column to its right has to move left with its texts.
    grid.removeColumn(1);
    QCOMPARE(grid.numCols(), 2);
    QCOMPARE(rowTexts(grid, 0), QStringList({"1,0", "1,2"}));
    QCOMPARE(rowTexts(grid, 1), QStringList({"2,0", "c"}));
    QCOMPARE(grid.cellKind(1, 1), int(CTGridControl::CheckOffCell));

    grid.removeRow(1); // the last row
    QCOMPARE(grid.numRows(), 1);
    QCOMPARE(rowTexts(grid, 0), QStringList({"1,0", "1,2"}));
    // Removed from the right, so that index 0 still names an existing column in the second call.
    grid.removeColumn(1);
    grid.removeColumn(0);
    QCOMPARE(grid.numCols(), 0);
    QCOMPARE(grid.cellText(0, 0), QString());
    grid.addColumn(QStringLiteral("1"), 100, 0);
    // The new column must start empty; the "1,0" that once stood in this place may not come back.
    QCOMPARE(grid.cellText(0, 0), QString());
}

void tst_GridControl::removeCommitsEditor()
{
    CTGridControl grid(3, 2);
    // Two steps down make row 2 the current one, the row the 9 is typed into.
    QTest::keyClick(grid.viewport(), Qt::Key_Down);
    QTest::keyClick(grid.viewport(), Qt::Key_Down);
    QTest::keyClick(grid.viewport(), Qt::Key_9);
    QVERIFY(grid.cellEditor());
    // The edit lands in its cell before the row above goes.
    grid.removeRow(0);
    QCOMPARE(grid.cellEditor(), nullptr);
    // Row 2 is row 1 once row 0 is gone, and the 9 has moved up with it. A commit after the
    // removal would aim at a row 2 that no longer exists.
    QCOMPARE(grid.cellText(1, 0), QStringLiteral("9"));
}

void tst_GridControl::headerMargins()
{
    CTGridControl grid(3, 3);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QFontMetrics metrics(grid.font());
    // One line of text in the grid's font plus 4 pixels, computed here because the font depends on
    // the platform.
    const int headerHeight = metrics.ascent() + metrics.descent() + 1 + 4;
    QCOMPARE(viewportOffset(grid), QPoint(30, headerHeight));
    QCOMPARE(grid.rowHeader()->width(), 30);
    QCOMPARE(grid.columnHeader()->height(), headerHeight);
    // Each header is exactly as long as the viewport beside it, which keeps its sections in line
    // with the cells.
    QCOMPARE(grid.rowHeader()->height(), grid.viewport()->height());
    QCOMPARE(grid.columnHeader()->width(), grid.viewport()->width());

    grid.setRowHeaderExtraWidth(10);
    grid.setColumnHeaderExtraHeight(6);
    // The extra room comes on top of the normal size: 30 + 10 = 40 to the left, and 6 more above.
    QCOMPARE(viewportOffset(grid), QPoint(40, headerHeight + 6));
    QCOMPARE(grid.rowHeader()->width(), 40);
    // The first argument is for the column header and the second for the row header, so only the
    // margin on the left remains.
    grid.showHeaders(false, true);
    QCOMPARE(viewportOffset(grid), QPoint(40, 0));
    grid.showHeaders(true, false);
    // The extra height was kept while the column header was hidden.
    QCOMPARE(viewportOffset(grid), QPoint(0, headerHeight + 6));
}

void tst_GridControl::paintsCells()
{
    CTGridControl grid(3, 3);
    grid.setCellText(0, 1, QStringLiteral("888"));
    grid.setMark(1, 1, 1);
    grid.setCellBackground(QColor(255, 255, 200));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const QImage image = grid.viewport()->grab().toImage();

    // Selected cell filled, plain cell in the background colour, grid lines on the right and
    // bottom edges, nothing but background right of the table.
    QCOMPARE(image.pixelColor(150, 30), QColor(26, 53, 129));
    QCOMPARE(image.pixelColor(250, 30), QColor(255, 255, 200));
    // Grid lines are the last pixel of a cell: x = 99 for column 0 and y = 19 for row 0.
    QCOMPARE(image.pixelColor(99, 10), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(50, 19), QColor(Qt::gray));
    // The table is 300 by 60, so this point lies right of it and the next one below it.
    QCOMPARE(image.pixelColor(350, 10), QColor(255, 255, 200));
    QCOMPARE(image.pixelColor(50, 100), QColor(255, 255, 200));

    // Text starts 5 pixels into its cell, left-aligned.
    bool textSeen = false;
    // Cell (0, 1) starts at x = 100. It is searched column by column from the left, so the first
    // black pixel found is the left edge of the text. The rows 1 to 18 leave out the grid line at
    // 19.
    for (int x = 100; x < 160 && !textSeen; ++x) {
        for (int y = 1; y < 19; ++y) {
            if (image.pixelColor(x, y) == QColor(Qt::black)) {
                QVERIFY2(x >= 105, qPrintable(QString::number(x)));
                textSeen = true;
                break;
            }
        }
    }
    // Without this the test would pass if no text had been drawn at all.
    QVERIFY(textSeen);
}

void tst_GridControl::headersFollowScrolling()
{
    CTGridControl grid(40, 20);
    grid.resize(300, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(grid.viewport(), Qt::Key_Right);
    for (int i = 0; i < 25; ++i)
        QTest::keyClick(grid.viewport(), Qt::Key_Down);
    // Column 12 starts at x = 1200 and row 25 at y = 500, far outside a window of 300 by 200, so
    // both bars must have moved.
    QVERIFY(grid.horizontalScrollBar()->value() > 0);
    QVERIFY(grid.verticalScrollBar()->value() > 0);
    QCOMPARE(grid.columnHeader()->offset(), grid.horizontalScrollBar()->value());
    QCOMPARE(grid.rowHeader()->offset(), grid.verticalScrollBar()->value());
    // The current cell's centre is in view with half a cell around it.
    const QPoint centre = cellCentre(grid, 25, 12);
    // Half a cell is 50 by 10 pixels, so these bounds mean that the whole cell is in view.
    QVERIFY(centre.x() >= 50 && centre.x() <= grid.viewport()->width() - 50);
    QVERIFY(centre.y() >= 10 && centre.y() <= grid.viewport()->height() - 10);
    // Section positions in the headers match the cells under them.
    QCOMPARE(grid.columnHeader()->sectionViewportPosition(12), cellCentre(grid, 25, 12).x() - 49);

    // A click on a scrolled grid finds the cell under the pointer.
    clickCell(grid, 24, 11);
    // The cell up and to the left of the current one, at other pixels than in an unscrolled grid.
    QCOMPARE(grid.currentRow(), 24);
    QCOMPARE(grid.currentColumn(), 11);

    // An editor opened on a scrolled grid sits over its cell.
    QTest::keyClick(grid.viewport(), Qt::Key_1);
    QVERIFY(grid.cellEditor());
    // The centre less (49, 9) is the corner of a 100 by 20 cell, and the editor starts one pixel
    // further in.
    QCOMPARE(grid.cellEditor()->geometry().topLeft(),
             cellCentre(grid, 24, 11) - QPoint(49, 9) + QPoint(1, 1));
    // Dragging a header section resizes the open editor with its cell.
    grid.columnHeader()->resizeSection(11, 150);
    // One pixel stays free on each side: 150 gives 148, and a height of 30 gives 28.
    QCOMPARE(grid.cellEditor()->width(), 148);
    grid.rowHeader()->resizeSection(24, 30);
    QCOMPARE(grid.cellEditor()->height(), 28);
    // 20 columns of 100 and the 50 added to one of them, 40 rows of 20 and the 10 added: a dragged
    // header section changes the table itself.
    QCOMPARE(grid.tableSize(), QSize(20 * 100 + 50, 40 * 20 + 10));
}

QTEST_MAIN(tst_GridControl)
#include "tst_gridcontrol.moc"
