/*
 * Tests the palette widget in its three modes: a grid in an editor, a one-row strip in a docked
 * bar and a wrapping grid in a floating bar. Cells sit 17 pixels apart, so the tests turn a cell
 * number into a point and check what cellAt() answers or which colour is painted there. The editor
 * grid gets a pointer to the caller's list and deletes from it. The bar tests need a main window,
 * then setCustomWidget(), then MakeDock(), whose argument decides the mode.
 */
#include "colour/palettes/palettewidget.h"

#include "app/widgets/dockbar.h"

#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

using Clicks = QList<QPair<int, int>>; // (modifier key, cell)

// Cells of distinct colours: cell i is red i * 10.
QList<Cell> numberedCells(int count)
{
    QList<Cell> cells;
    // Red wraps at 256, so cell 26 has red 4 and cells 128 apart share a colour. A test that
    // divides red by 10 to get the cell number back can use at most 26 cells.
    for (int i = 0; i < count; ++i)
        cells.append({0, (i * 10) % 256, 0, 0});
    return cells;
}

// grab() renders the widget anew on each call, so the pixel shows its present state.
QColor pixel(QWidget *widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }

// A main window whose central widget leaves a palette bar the given length.
struct BarWindow
{
    explicit BarWindow(int centralWidth)
    {
        window.setCentralWidget(new QWidget);
        window.resize(centralWidth, 400);
        window.show();
        window.centralWidget()->setFixedWidth(centralWidth);
    }
    QMainWindow window;
};

} // namespace

class tst_PaletteWidget : public QObject
{
    Q_OBJECT
private slots:
    void editorGridScrolls_data();
    void editorGridScrolls();
    void editorSelection_data();
    void editorSelection();
    void deleteSelected_data();
    void deleteSelected();
    void stripFitsTheBar_data();
    void stripFitsTheBar();
    void stripArrows();
    void floatingGrid();
};

void tst_PaletteWidget::editorGridScrolls_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<int>("columns");
    // 256 pixels give 15 columns and 15 rows; the scroll bar takes a column.
    QTest::newRow("fits") << 20 << false << 15;
    // With a scroll bar there are 14 columns, and 14 * 15 = 210 cells fill the 15 rows. From 211
    // cells on the bar appears, although 15 * 15 = 225 would fit without it.
    QTest::newRow("fits with the bar's column") << 210 << false << 15;
    QTest::newRow("one more") << 211 << true << 14;
}

void tst_PaletteWidget::editorGridScrolls()
{
    QFETCH(int, count);
    QFETCH(bool, scrolls);
    QFETCH(int, columns);
    // The order of these locals matters: the grid is a child of editor and points at cells, so it
    // must be destroyed before both. A parent deletes the children it still has, which must not
    // happen to one on the stack.
    QWidget editor;
    QList<Cell> cells = numberedCells(count);
    CTPaletteWidget grid(&editor, CTPaletteWidget::EditorGrid, &cells, nullptr);
    QCOMPARE(grid.geometry(), QRect(10, 50, 256, 256));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    grid.repaint();
    QCOMPARE(!grid.scrollBar()->isHidden(), scrolls);
    // The first cell of the second row.
    QCOMPARE(grid.cellAt(QPoint(3, 17 + 3)), columns);
    QCOMPARE(pixel(&grid, QPoint(17 + 8, 8)), cellColor(cells.at(1)));
    if (scrolls) {
        // 211 cells in 14 columns make 16 rows, one more than fits: 211 / 14 - 14 = 15 - 14 = 1.
        QCOMPARE(grid.scrollBar()->maximum(), count / 14 - 14);
        grid.scrollBar()->setValue(1);
        QCOMPARE(grid.cellAt(QPoint(3, 3)), 14);
        QCOMPARE(pixel(&grid, QPoint(8, 8)), cellColor(cells.at(14)));
    }
    // Right of the last column lies no cell of the next row.
    QCOMPARE(grid.cellAt(QPoint(columns * 17 + 1, 3)), -1);
}

void tst_PaletteWidget::editorSelection_data()
{
    QTest::addColumn<Clicks>("clicks");
    QTest::addColumn<QList<uint>>("marked");
    QTest::addColumn<int>("current");

    const int none = 0;
    const int ctrl = Qt::Key_Control;
    const int shift = Qt::Key_Shift;
    QTest::newRow("plain click") << Clicks({{none, 4}}) << QList<uint>() << 4;
    QTest::newRow("shift range backwards")
            << Clicks({{shift, 12}, {shift, 9}}) << QList<uint>({9, 10, 11, 12}) << 9;
    // The second Ctrl click on 7 neither unmarks it nor lists it twice, yet makes it current
    // again.
    QTest::newRow("ctrl marks once, sorted")
            << Clicks({{ctrl, 7}, {ctrl, 2}, {ctrl, 7}}) << QList<uint>({2, 7}) << 7;
    QTest::newRow("plain click clears the marks")
            << Clicks({{ctrl, 1}, {ctrl, 2}, {none, 3}}) << QList<uint>() << 3;
}

void tst_PaletteWidget::editorSelection()
{
    QFETCH(Clicks, clicks);
    QFETCH(QList<uint>, marked);
    QFETCH(int, current);
    QWidget editor;
    QList<Cell> cells = numberedCells(20);
    CTPaletteWidget grid(&editor, CTPaletteWidget::EditorGrid, &cells, nullptr);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    int held = 0;
    // The mouse events carry no modifier, so the key events have to tell the grid about Ctrl and
    // Shift. A key stays down over consecutive clicks that use it, as a user would hold it for a
    // range, and is released before a click with another key or none.
    for (const auto &[key, cell] : clicks) {
        if (held && held != key)
            QTest::keyRelease(&grid, Qt::Key(held));
        if (key && held != key)
            QTest::keyPress(&grid, Qt::Key(key));
        held = key;
        const QPoint at((cell % 15) * 17 + 8, (cell / 15) * 17 + 8);
        QTest::mouseClick(&grid, Qt::LeftButton, {}, at);
    }
    QCOMPARE(grid.marked(), marked);
    QCOMPARE(grid.current(), current);
    // The current and the marked cells carry white frames.
    const QImage picture = grid.grab().toImage();
    QCOMPARE(picture.pixelColor((current % 15) * 17, (current / 15) * 17), QColor(Qt::white));
    // Offset 16 is the last pixel column of a 17-pixel step, so this samples the top right corner
    // of the frame, while the check of the current cell samples the top left one.
    for (uint m : marked)
        QCOMPARE(picture.pixelColor(int(m % 15) * 17 + 16, int(m / 15) * 17), QColor(Qt::white));
}

void tst_PaletteWidget::deleteSelected_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<uint>>("marks");
    QTest::addColumn<QList<int>>("left"); // red values / 10 of the cells left
    // The current index stays but is cut to the last cell left, min(current, left - 1): 4 with two
    // cells left gives 1, and 0 with none left gives -1.
    QTest::addColumn<int>("currentAfter");

    QTest::newRow("last cell current") << 3 << 2 << QList<uint>() << QList<int>({0, 1}) << 1;
    QTest::newRow("middle cell") << 3 << 1 << QList<uint>() << QList<int>({0, 2}) << 1;
    QTest::newRow("only cell") << 1 << 0 << QList<uint>() << QList<int>() << -1;
    QTest::newRow("marked cells") << 5 << 4 << QList<uint>({1, 3, 4}) << QList<int>({0, 2}) << 1;
}

void tst_PaletteWidget::deleteSelected()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(QList<uint>, marks);
    QFETCH(QList<int>, left);
    QFETCH(int, currentAfter);
    QWidget editor;
    QList<Cell> cells = numberedCells(count);
    CTPaletteWidget grid(&editor, CTPaletteWidget::EditorGrid, &cells, nullptr);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    if (!marks.isEmpty()) {
        QTest::keyPress(&grid, Qt::Key_Control);
        for (uint m : marks)
            QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(int(m) * 17 + 8, 8));
    }
    // Ctrl clicks move the current cell as well, so the wanted one is set after them. The marks
    // have to survive this call, or only one cell would be deleted.
    grid.setCurrent(current);
    grid.deleteSelected();
    QList<int> reds;
    for (const Cell &cell : cells)
        reds << cell.value1 / 10;
    QCOMPARE(reds, left);
    QCOMPARE(grid.current(), currentAfter);
    QVERIFY(grid.marked().isEmpty());
}

void tst_PaletteWidget::stripFitsTheBar_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("content");
    QTest::addColumn<bool>("arrows");

    QTest::newRow("empty palette") << 0 << QSize(15, 17) << false;
    QTest::newRow("fits") << 10 << QSize(185, 17) << false;
    // 20 cells need 340 pixels; a 300-pixel central widget leaves 290.
    QTest::newRow("too long") << 20 << QSize(290, 17) << true;
}

void tst_PaletteWidget::stripFitsTheBar()
{
    QFETCH(int, count);
    QFETCH(QSize, content);
    QFETCH(bool, arrows);
    BarWindow w(300);
    CTDockBar bar(&w.window, QStringLiteral("strip"));
    const QList<Cell> cells = numberedCells(count);
    auto *strip
            = new CTPaletteWidget(bar.contentWidget(), CTPaletteWidget::DockedStrip, cells, &bar);
    // The size asked for has room for all cells, 20 * 17 + 15 = 355 in the longest row. Docking
    // cuts it to the 290 pixels the bar can have.
    bar.setCustomWidget(strip, count * 17 + 15, 17);
    bar.MakeDock(true);
    QCOMPARE(strip->mode(), int(CTPaletteWidget::DockedStrip));
    QCOMPARE(bar.contentWidget()->size(), content);
    QCOMPARE(!strip->nextButton()->isHidden(), arrows);
    if (!arrows)
        return;
    // 17 places, two of them arrows: cells 0 to 14 from x = 17.
    QCOMPARE(strip->previousButton()->pos(), QPoint(0, 0));
    QCOMPARE(strip->nextButton()->pos(), QPoint(290 - 32, 0));
    QCOMPARE(strip->cellAt(QPoint(17 + 3, 3)), 0);
    QCOMPARE(strip->cellAt(QPoint(15 * 17 + 3, 3)), 14);
    const QImage picture = strip->grab().toImage();
    QCOMPARE(picture.pixelColor(17 + 8, 8), cellColor(cells.at(0)));
    // Cell 13 covers x = 238 to 254, left of the next arrow at 258, so its middle is in view. Cell
    // 14 starts at 255 and reaches under the arrow.
    QCOMPARE(picture.pixelColor(14 * 17 + 8, 8), cellColor(cells.at(13)));
}

void tst_PaletteWidget::stripArrows()
{
    BarWindow w(300);
    CTDockBar bar(&w.window, QStringLiteral("strip"));
    const QList<Cell> cells = numberedCells(20);
    auto *strip
            = new CTPaletteWidget(bar.contentWidget(), CTPaletteWidget::DockedStrip, cells, &bar);
    bar.setCustomWidget(strip, 20 * 17 + 15, 17);
    bar.MakeDock(true);
    QVERIFY(!strip->previousButton()->isEnabled());
    QVERIFY(strip->nextButton()->isEnabled());
    // With 15 cells in view, 20 - 15 = 5 is the last possible start, reached by five clicks of one
    // cell each.
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(strip->nextButton(), Qt::LeftButton);
    QCOMPARE(strip->first(), 5);
    QCOMPARE(strip->cellAt(QPoint(17 + 3, 3)), 5);
    // Cells 5 to 19 are shown: the last one is in view.
    QVERIFY(!strip->nextButton()->isEnabled());
    QVERIFY(strip->previousButton()->isEnabled());
    QTest::mouseClick(strip->previousButton(), Qt::LeftButton);
    QCOMPARE(strip->first(), 4);
    // A wider window leaves room for every cell: the arrows go and the strip starts at 0.
    w.window.centralWidget()->setFixedWidth(400);
    w.window.resize(400, 400);
    // Called directly, so the strip measures the bar again before the checks. All 20 cells need 20
    // * 17 + 15 = 355 pixels, which the wider window can give.
    strip->slotChangeSize();
    QVERIFY(strip->nextButton()->isHidden());
    QCOMPARE(strip->first(), 0);
    QCOMPARE(bar.contentWidget()->size(), QSize(355, 17));
}

void tst_PaletteWidget::floatingGrid()
{
    BarWindow w(300);
    CTDockBar bar(&w.window, QStringLiteral("grid"));
    const QList<Cell> cells = numberedCells(6);
    auto *strip
            = new CTPaletteWidget(bar.contentWidget(), CTPaletteWidget::DockedStrip, cells, &bar);
    bar.setCustomWidget(strip, 6 * 17 + 15, 17);
    bar.MakeDock(true);
    bar.MakeDock(false);
    QCOMPARE(strip->mode(), int(CTPaletteWidget::FloatingGrid));
    // The smallest size holds one column and two rows, 17 + 15 by 2 * 17. The largest holds the
    // six cells in a single row or a single column.
    QCOMPARE(bar.contentWidget()->minimumSize(), QSize(32, 34));
    QCOMPARE(bar.contentWidget()->maximumSize(), QSize(6 * 17 + 15, 6 * 17));
    // Four cells in a row: the grid wraps after them.
    bar.contentWidget()->resize(4 * 17 + 15, 34);
    // The new size may reach the strip only through the event loop, so the comparison is retried
    // until it holds or times out.
    QTRY_COMPARE(strip->width(), 4 * 17 + 15);
    strip->repaint();
    QVERIFY(strip->scrollBar()->isHidden());
    QCOMPARE(strip->cellAt(QPoint(3, 17 + 3)), 4);
    bar.MakeDock(true);
    QCOMPARE(strip->mode(), int(CTPaletteWidget::DockedStrip));
    // The docked length comes from the cell count again, not from the width the floating grid was
    // given.
    QCOMPARE(bar.contentWidget()->size(), QSize(6 * 17 + 15, 17));
}

QTEST_MAIN(tst_PaletteWidget)
#include "tst_palettewidget.moc"
