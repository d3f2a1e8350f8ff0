/*
 * Drives a table with synthetic mouse events and checks which selection mode, cursor, cell range
 * and resize request come out. The helpers hand a QMouseEvent straight to the table's mouse
 * methods, without Qt's event dispatch. A gesture runs in a fixed order: a hover move picks the
 * mode, a press sets the start, further moves extend it and a release ends it; two of the Shift
 * tests begin at the press. The last tests check the resize line, the arrow cursors and the
 * segment test without the mouse.
 */
#include "../document/blocks/recordingview.h"
#include "../document/documentfixture.h"
#include "document/document.h"
#include "document/page.h"
#include "tables/table.h"

#include "tablefixture.h"

#include <QCursor>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// Cells 50 x 40 without spacing: columns start at x 0, 49, 98 and rows at y 0, 39, 78, ...
QMouseEvent mouseEvent(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers)
{
    // A Qt move event names no button as its cause, while buttons() still lists what is held.
    // Moves made here report the left button as held even when a test uses them as a plain hover
    // before the press.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    return QMouseEvent(type, QPointF(at), QPointF(at), button, buttons, modifiers);
}

void move(CTTable *t, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QMouseEvent e = mouseEvent(QEvent::MouseMove, at, m);
    t->mouseMove(&e, at.x(), at.y());
}

void press(CTTable *t, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QMouseEvent e = mouseEvent(QEvent::MouseButtonPress, at, m);
    t->mousePress(&e, at.x(), at.y());
}

void release(CTTable *t, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QMouseEvent e = mouseEvent(QEvent::MouseButtonRelease, at, m);
    t->mouseRelease(&e, at.x(), at.y());
}

// Writes the range as top, left, bottom, right, with bottom and right exclusive: the single cell
// in row 0, column 0 gives "0,0,1,1". Comparing strings lets a failed QCOMPARE print both ranges.
QString area(const CTCellRange &r)
{
    return QStringLiteral("%1,%2,%3,%4")
            .arg(r.topRow())
            .arg(r.leftColumn())
            .arg(r.bottomRow())
            .arg(r.rightColumn());
}

} // namespace

class tst_CellSelection : public QObject
{
    Q_OBJECT
private slots:
    // QSignalSpy can store an argument only if the meta-object system knows its type, and
    // borderDrag() reads a SelectionMode back from the internalResize signal.
    void initTestCase() { qRegisterMetaType<SelectionMode>("SelectionMode"); }
    // Qt Test runs a slot ending in _data first and then calls its partner once for each row; the
    // column names and types given here must match the QFETCH lines there.
    void hoverModes_data();
    void hoverModes();
    void selectsByDragging_data();
    void selectsByDragging();
    void borderDrag_data();
    void borderDrag();
    void shiftPressTakesWholeMergedArea();
    void releaseOutsideTakesHighlightOff();
    void resizeLineErasedByDrawingAgain();
    void arrowsPointRightAndDown();
    void segments_data();
    void segments();

private:
    RecordingView m_view;
};

void tst_CellSelection::hoverModes_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("cursorShape");
    QTest::newRow("left edge beside row 3") << QPoint(0, 137) << 2 << int(Qt::BitmapCursor);
    QTest::newRow("top edge above column 1") << QPoint(70, 0) << 3 << int(Qt::BitmapCursor);
    // The border between columns 1 and 2 lies at x 98; x 99 is one unit off and still counts as on
    // it.
    QTest::newRow("between columns 1 and 2") << QPoint(99, 20) << 5 << int(Qt::SizeHorCursor);
    QTest::newRow("between rows 0 and 1") << QPoint(20, 39) << 4 << int(Qt::SizeVerCursor);
    // Cell 1,1 starts at x 49 and ends at y 78, so this point is 6 units in from both sides of its
    // bottom-left corner.
    QTest::newRow("bottom-left corner square") << QPoint(55, 72) << 1 << int(Qt::ArrowCursor);
    // The value -1 stands for no cursor change: hoverModes() then expects setCursor not to be
    // emitted at all.
    QTest::newRow("inside a cell") << QPoint(75, 55) << 0 << -1;
}

void tst_CellSelection::hoverModes()
{
    QFETCH(QPoint, point);
    QFETCH(int, mode);
    QFETCH(int, cursorShape);
    TableFixture f(6, 3);
    QSignalSpy cursors(f.table, &CTTable::setCursor);
    move(f.table, point);
    QCOMPARE(int(f.table->selection().mode()), mode);
    if (cursorShape < 0) {
        QCOMPARE(cursors.count(), 0);
    } else {
        QCOMPARE(cursors.count(), 1);
        QCOMPARE(int(cursors.at(0).at(0).value<QCursor>().shape()), cursorShape);
    }
}

void tst_CellSelection::selectsByDragging_data()
{
    QTest::addColumn<QPoint>("hoverAt");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("dragTo");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("dragged");
    // Row drag: y 210 falls in row 5, which starts at 195, so the exclusive bottom becomes 6. The
    // x of 20 plays no part, as a row selection spans all 3 columns.
    QTest::newRow("rows 3 to 5") << QPoint(0, 137) << Qt::KeyboardModifiers() << QPoint(0, 137)
                                 << QPoint(20, 210) << QStringLiteral("3,0,4,3")
                                 << QStringLiteral("3,0,6,3");
    QTest::newRow("columns 1 to 2")
            << QPoint(70, 0) << Qt::KeyboardModifiers() << QPoint(70, 0) << QPoint(120, 30)
            << QStringLiteral("0,1,6,2") << QStringLiteral("0,1,6,3");
    // The point 60,100 lies in column 1 and row 2, which gives the exclusive corner 3,2 when
    // counted from cell 0,0.
    QTest::newRow("cells with shift")
            << QPoint(20, 20) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(20, 20)
            << QPoint(60, 100) << QStringLiteral("0,0,1,1") << QStringLiteral("0,0,3,2");
}

void tst_CellSelection::selectsByDragging()
{
    QFETCH(QPoint, hoverAt);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, dragTo);
    QFETCH(QString, pressed);
    QFETCH(QString, dragged);
    TableFixture f(6, 3);
    QSignalSpy status(f.table, &CTTable::statusChanged);
    move(f.table, hoverAt);
    press(f.table, pressAt, modifiers);
    QCOMPARE(area(f.table->selection()), pressed);
    // Text editing is off after the press and on again after the release, while the selected range
    // outlives the release.
    QVERIFY(!CTCell::textEditing());
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toInt(), CTTable::StatusSelected);
    move(f.table, dragTo, modifiers);
    QCOMPARE(area(f.table->selection()), dragged);
    // No notice while dragging: the press gave one.
    QCOMPARE(status.count(), 1);
    release(f.table, dragTo, modifiers);
    QVERIFY(CTCell::textEditing());
    QCOMPARE(area(f.table->selection()), dragged);
    const CTCellRange &r = f.table->selection();
    QVERIFY(f.table->cell(r.bottomRow() - 1, r.rightColumn() - 1)->isSelected());
}

void tst_CellSelection::borderDrag_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // The drag from x 99 to 114 gives an offset of 15,0. The border belongs to the column on its
    // left, so column 1 is reported; Control turns mode 5 into 7, and 4 into 6 for rows.
    QTest::newRow("column border")
            << QPoint(99, 20) << QPoint(114, 20) << Qt::KeyboardModifiers() << 5 << 0 << 1;
    QTest::newRow("column border with control")
            << QPoint(99, 20) << QPoint(114, 20) << Qt::KeyboardModifiers(Qt::ControlModifier) << 7
            << 0 << 1;
    // The first side found is the bottom of row 1.
    QTest::newRow("row border") << QPoint(20, 78) << QPoint(20, 60) << Qt::KeyboardModifiers() << 4
                                << 1 << 0;
    QTest::newRow("row border with control")
            << QPoint(20, 78) << QPoint(20, 60) << Qt::KeyboardModifiers(Qt::ControlModifier) << 6
            << 1 << 0;
}

void tst_CellSelection::borderDrag()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, mode);
    QFETCH(int, row);
    QFETCH(int, column);
    TableFixture f(6, 3);
    QSignalSpy resized(f.table, &CTTable::internalResize);
    move(f.table, from);
    press(f.table, from, modifiers);
    move(f.table, to, modifiers);
    release(f.table, to, modifiers);
    // One whole drag gives a single request. Its arguments from index 1 on are mode, row, column
    // and the offset from press to release, which is 0,-18 for the row cases.
    QCOMPARE(resized.count(), 1);
    QCOMPARE(int(resized.at(0).at(1).value<SelectionMode>()), mode);
    QCOMPARE(resized.at(0).at(2).toInt(), row);
    QCOMPARE(resized.at(0).at(3).toInt(), column);
    QCOMPARE(resized.at(0).at(4).toPoint(), to - from);
    QCOMPARE(int(f.table->selection().mode()), 0);
    QVERIFY(CTCell::textEditing());
}

void tst_CellSelection::shiftPressTakesWholeMergedArea()
{
    TableFixture f(6, 3);
    QVERIFY(f.table->mergeCells(CTCellRange(1, 0, 3, 2)));
    f.table->setSelected(f.table->selection(), false);
    QSignalSpy status(f.table, &CTTable::statusChanged);
    // The point lies in row 1, column 0, which is the anchor of the merged area; one press selects
    // rows 1 and 2 and columns 0 and 1 together.
    press(f.table, QPoint(30, 60), Qt::ShiftModifier);
    QCOMPARE(area(f.table->selection()), QStringLiteral("1,0,3,2"));
    QCOMPARE(status.last().at(0).toInt(), CTTable::StatusSelected);
    // A range cutting through the area grows to hold it.
    move(f.table, QPoint(120, 60), Qt::ShiftModifier);
    QCOMPARE(area(f.table->selection()), QStringLiteral("1,0,3,3"));
    release(f.table, QPoint(120, 60));
}

void tst_CellSelection::releaseOutsideTakesHighlightOff()
{
    TableFixture f(3, 3);
    press(f.table, QPoint(20, 20), Qt::ShiftModifier);
    move(f.table, QPoint(60, 60), Qt::ShiftModifier);
    QVERIFY(f.table->cell(1, 1)->isSelected());
    // The table is 148 x 118, so 400,400 lies outside: the release drops the selection, where a
    // release inside keeps it, as selectsByDragging() checks.
    release(f.table, QPoint(400, 400));
    QVERIFY(!f.table->cell(1, 1)->isSelected());
    QCOMPARE(f.table->status(), CTTable::StatusUnselected);
}

void tst_CellSelection::resizeLineErasedByDrawingAgain()
{
    auto document = newTextDocument(1);
    CTTextBlock *host = drawTextBlock(document->page(1), QRect(20, 20, 300, 300));
    auto *t = new CTTable(host, QRect(5, 0, 148, 118), 3, 3, 40, 50, false, false, 0, 0x1EF);
    const QImage before = m_view.backBuffer();
    t->drawResizeLine(ResizeColumn, QPoint(30, 10));
    const QImage drawn = m_view.backBuffer();
    QVERIFY(drawn != before);
    // Moving the line erases the old one.
    t->drawResizeLine(ResizeColumn, QPoint(60, 10));
    QVERIFY(m_view.backBuffer() != drawn);
    // The point -1,-1 erases the last line without drawing another, so the back buffer must match
    // the first image pixel for pixel.
    t->drawResizeLine(ResizeColumn, QPoint(-1, -1));
    QCOMPARE(m_view.backBuffer(), before);
}

void tst_CellSelection::arrowsPointRightAndDown()
{
    const QImage right = CTTable::rowArrowCursor().pixmap().toImage();
    const QImage down = CTTable::columnArrowCursor().pixmap().toImage();
    QCOMPARE(right.size(), QSize(16, 16));
    QCOMPARE(down.size(), QSize(16, 16));
    // The head is at the right of one and at the bottom of the other; the ground is clear.
    QCOMPARE(right.pixelColor(12, 7), QColor(Qt::black));
    QCOMPARE(right.pixelColor(3, 3).alpha(), 0);
    QCOMPARE(down.pixelColor(8, 12), QColor(Qt::black));
    QCOMPARE(down.pixelColor(3, 3).alpha(), 0);
}

void tst_CellSelection::segments_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("a");
    QTest::addColumn<QPoint>("b");
    QTest::addColumn<bool>("on");
    // The tolerance is one unit across the segment: x 51 counts for a side at x 50 and x 52 does
    // not.
    QTest::newRow("one off a vertical side")
            << QPoint(51, 10) << QPoint(50, 0) << QPoint(50, 40) << true;
    QTest::newRow("two off") << QPoint(52, 10) << QPoint(50, 0) << QPoint(50, 40) << false;
    QTest::newRow("at an end") << QPoint(50, 40) << QPoint(50, 0) << QPoint(50, 40) << false;
    QTest::newRow("on a horizontal side") << QPoint(20, 1) << QPoint(50, 0) << QPoint(0, 0) << true;
    QTest::newRow("a point segment") << QPoint(0, 0) << QPoint(0, 0) << QPoint(0, 0) << false;
}

void tst_CellSelection::segments()
{
    QFETCH(QPoint, point);
    QFETCH(QPoint, a);
    QFETCH(QPoint, b);
    QFETCH(bool, on);
    QCOMPARE(CTTable::isOnSegment(point, a, b), on);
}

QTEST_MAIN(tst_CellSelection)
#include "tst_cellselection.moc"
