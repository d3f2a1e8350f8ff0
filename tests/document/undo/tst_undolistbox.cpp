/*
 * Exercises the popup list that a held undo or redo button opens, from opening to choice or
 * dismissal. The selection normally runs from row 0, the next step to take, down to the current
 * row, and a release on a row or Return carries out the whole run. Closing the list clears the
 * selection and lets the buttons up. Events are mostly sent straight to the list, while
 * throughTheWindow sends them by way of the window. Row numbers run against action numbers: with
 * five actions done, row 0 of the undo list is action 4.
 */
#include "undotestsupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

bool buttonsReleased(const FakeHost &host) { return !host.undo->isDown() && !host.redo->isDown(); }

// The current row lies inside the visible part of the list.
bool currentVisible(const CTUndoListBox *list)
{
    // visualItemRect is in viewport coordinates, hence the viewport's rectangle. The whole row has
    // to fit, so one cut off at the edge counts as hidden.
    return list->viewport()->rect().contains(list->visualItemRect(list->currentItem()));
}

} // namespace

class tst_UndoListBox : public QObject
{
    Q_OBJECT
private slots:
    void dragAndReleaseUndoesSeveral();
    void throughTheWindow_data();
    void throughTheWindow();
    void releaseOutsideTheList_data();
    void releaseOutsideTheList();
    void pressOutsideTheRows_data();
    void pressOutsideTheRows();
    void returnAndEscape_data();
    void returnAndEscape();
    void keys_data();
    void keys();
    void pageKeys();
    void widthFitsWidestName();
};

void tst_UndoListBox::dragAndReleaseUndoesSeveral()
{
    UndoFixture f(5);
    f.hold(f.host.undo);
    CTUndoListBox *list = f.stack.undoList();
    QSignalSpy started(&f.stack, &CTUndoStack::UndoRedoStarted);

    // The press went to the button, so the list must follow moves without having seen a press
    // itself.
    sendMouse(list->viewport(), QEvent::MouseMove, rowPoint(list, 2));
    QCOMPARE(list->currentRow(), 2);
    QCOMPARE(selectedRows(list), QList<int>({0, 1, 2}));
    // Back up one row: the rows below are no longer chosen.
    sendMouse(list->viewport(), QEvent::MouseMove, rowPoint(list, 1));
    QCOMPARE(selectedRows(list), QList<int>({0, 1}));
    sendMouse(list->viewport(), QEvent::MouseMove, rowPoint(list, 2));
    // Over no row nothing changes.
    sendMouse(list, QEvent::MouseMove, QPoint(10, 500));
    // A y of 500 is far below the 100-pixel list, so no row is under the pointer and row 2 stays
    // current.
    QCOMPARE(list->currentRow(), 2);
    QVERIFY(f.log.isEmpty());

    sendMouse(list->viewport(), QEvent::MouseButtonRelease, rowPoint(list, 2));
    // Rows 0, 1 and 2 stand for actions 4, 3 and 2, undone newest first, which leaves actions 0
    // and 1 done.
    QCOMPARE(f.log, QStringList({"undo 4", "undo 3", "undo 2"}));
    // Three steps, one signal: the run counts as a single operation.
    QCOMPARE(started.count(), 1);
    QCOMPARE(f.stack.doneCount(), 2);
    QVERIFY(!list->isVisible());
    QVERIFY(list->selectedItems().isEmpty());
    // The minimum width set on opening is dropped on closing, so a later list with shorter names
    // is not held to it.
    QCOMPARE(list->minimumWidth(), 0);
    QVERIFY(buttonsReleased(f.host));
}

void tst_UndoListBox::throughTheWindow_data()
{
    QTest::addColumn<bool>("releaseOnButton");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("drag to row 2") << false << 2 << QStringList({"undo 4", "undo 3", "undo 2"});
    QTest::newRow("release on the button, then click row 1")
            << true << 1 << QStringList({"undo 4", "undo 3"});
}

// The gestures as the platform delivers them: the press reaches the button, and once the list is
// the active popup every later event reaches the list, wherever the pointer is.
void tst_UndoListBox::throughTheWindow()
{
    QFETCH(bool, releaseOnButton);
    QFETCH(int, row);
    QFETCH(QStringList, log);
    UndoFixture f(5);
    QVERIFY(QTest::qWaitForWindowExposed(&f.host.window));
    QWindow *window = f.host.window.windowHandle();
    CTUndoListBox *list = f.stack.undoList();
    const QPoint onButton = f.host.undo->mapTo(&f.host.window, QPoint(4, 4));
    QTest::mousePress(window, Qt::LeftButton, {}, onButton);
    QVERIFY(f.host.undo->isDown());
    // Does at once what the timer would do after half a second.
    f.host.undo->Timeout();
    QCOMPARE(QApplication::activePopupWidget(), list);

    // The list is a window of its own, so the row goes through global coordinates to reach those
    // of the main window. The result may lie outside the main window.
    const QPoint onRow = window->mapFromGlobal(list->viewport()->mapToGlobal(rowPoint(list, row)));
    // Letting go over the button only leaves the list open, so a second press and release makes
    // the choice instead of the drag.
    if (releaseOnButton) {
        QTest::mouseRelease(window, Qt::LeftButton, {}, onButton);
        QVERIFY(list->isVisible());
        QVERIFY(f.host.undo->isDown());
        QVERIFY(f.log.isEmpty());
        QTest::mousePress(window, Qt::LeftButton, {}, onRow);
    } else {
        QTest::mouseMove(window, onRow);
    }
    QCOMPARE(selectedRows(list), rowRange(0, row));
    QTest::mouseRelease(window, Qt::LeftButton, {}, onRow);
    QCOMPARE(f.log, log);
    QVERIFY(!list->isVisible());
    QVERIFY(buttonsReleased(f.host));
}

void tst_UndoListBox::releaseOutsideTheList_data()
{
    // The point is (x, y) plus the button's width and height times the factors.
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("sizeFactor");
    QTest::addColumn<bool>("staysOpen");
    // Positions are relative to the list, whose corner sits at the button's bottom-left, so the
    // button spans x from 0 to its width and y from minus its height up to 0.
    QTest::newRow("over the button") << QPoint(5, -5) << QPoint(0, 0) << true;
    QTest::newRow("button's top-left") << QPoint(0, 0) << QPoint(0, -1) << true;
    // The right edge still counts as the button: x equal to the width keeps the list open, while
    // one pixel more closes it.
    QTest::newRow("button's right edge") << QPoint(0, -1) << QPoint(1, 0) << true;
    QTest::newRow("left of the button") << QPoint(-1, -5) << QPoint(0, 0) << false;
    QTest::newRow("right of the button") << QPoint(1, -5) << QPoint(1, 0) << false;
    QTest::newRow("above the button") << QPoint(5, -1) << QPoint(0, -1) << false;
    QTest::newRow("far away") << QPoint(600, 600) << QPoint(0, 0) << false;
    // Inside the list's rectangle but on its frame.
    QTest::newRow("list frame") << QPoint(0, 0) << QPoint(0, 0) << true;
}

void tst_UndoListBox::releaseOutsideTheList()
{
    QFETCH(QPoint, offset);
    QFETCH(QPoint, sizeFactor);
    QFETCH(bool, staysOpen);
    UndoFixture f(5);
    f.hold(f.host.undo);
    CTUndoListBox *list = f.stack.undoList();
    // With a button 24 pixels high, offset (5, -1) and factor (0, -1) give y = -25, one pixel
    // above its top edge.
    const QPoint pos = offset
            + QPoint(sizeFactor.x() * f.host.undo->width(), sizeFactor.y() * f.host.undo->height());

    sendMouse(list, QEvent::MouseButtonRelease, pos);
    QVERIFY(f.log.isEmpty());
    QCOMPARE(list->isVisible(), staysOpen);
    QCOMPARE(f.host.undo->isDown(), staysOpen);
    if (!staysOpen)
        return;
    QCOMPARE(selectedRows(list), QList<int>({0}));
    // A later click in the list chooses.
    sendMouse(list->viewport(), QEvent::MouseButtonPress, rowPoint(list, 1));
    sendMouse(list->viewport(), QEvent::MouseButtonRelease, rowPoint(list, 1));
    QCOMPARE(f.log, QStringList({"undo 4", "undo 3"}));
    QVERIFY(!list->isVisible());
    QVERIFY(buttonsReleased(f.host));
}

void tst_UndoListBox::pressOutsideTheRows_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("outside the list") << QPoint(-50, 300) << false;
    QTest::newRow("list frame") << QPoint(0, 0) << true;
}

void tst_UndoListBox::pressOutsideTheRows()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, staysOpen);
    UndoFixture f(5);
    f.hold(f.host.undo);
    CTUndoListBox *list = f.stack.undoList();
    // Extends the run to rows 0 and 1, so that a selection kept after the press differs from the
    // one a fresh list has.
    sendMouse(list->viewport(), QEvent::MouseMove, rowPoint(list, 1));

    sendMouse(list, QEvent::MouseButtonPress, pos);
    QVERIFY(f.log.isEmpty());
    QCOMPARE(list->isVisible(), staysOpen);
    QCOMPARE(buttonsReleased(f.host), !staysOpen);
    QCOMPARE(selectedRows(list), staysOpen ? QList<int>({0, 1}) : QList<int>());
}

void tst_UndoListBox::returnAndEscape_data()
{
    QTest::addColumn<bool>("redo");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("log");
    // Two of the five actions are undone first, so row 0 is action 2 in the undo list and action 3
    // in the redo list.
    QTest::newRow("Return, undo list") << false << int(Qt::Key_Return) << QStringList({"undo 2"});
    QTest::newRow("Enter, undo list") << false << int(Qt::Key_Enter) << QStringList({"undo 2"});
    QTest::newRow("Return, redo list") << true << int(Qt::Key_Return) << QStringList({"redo 3"});
    QTest::newRow("Escape") << false << int(Qt::Key_Escape) << QStringList();
}

void tst_UndoListBox::returnAndEscape()
{
    QFETCH(bool, redo);
    QFETCH(int, key);
    QFETCH(QStringList, log);
    UndoFixture f(5);
    f.stack.undo(1);
    f.log.clear();
    f.hold(redo ? f.host.redo : f.host.undo);
    CTUndoListBox *list = redo ? f.stack.redoList() : f.stack.undoList();

    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(f.log, log);
    QVERIFY(!list->isVisible());
    QVERIFY(buttonsReleased(f.host));
}

void tst_UndoListBox::keys_data()
{
    QTest::addColumn<QList<int>>("setup");
    QTest::addColumn<bool>("currentAtTop");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("selected");
    // Held as int because a value must have exactly the type of its column; the int() casts below
    // serve the same end.
    const int down = Qt::Key_Down;
    const QList<int> threeDown {down, down, down};
    QTest::newRow("down") << QList<int>() << false << down << 1 << QList<int>({0, 1});
    QTest::newRow("down on the last row")
            << QList<int>({Qt::Key_End}) << false << down << 19 << rowRange(0, 19);
    QTest::newRow("up") << threeDown << false << int(Qt::Key_Up) << 2 << rowRange(0, 2);
    QTest::newRow("up on row 0") << QList<int>() << false << int(Qt::Key_Up) << 0 << rowRange(0, 0);
    // Space takes the current row out of the run and moves up, so from row 3 it leaves rows 0 to
    // 2. Row 0 has none above it: there Space switches the row off and, pressed again, back on.
    QTest::newRow("space") << threeDown << false << int(Qt::Key_Space) << 2 << rowRange(0, 2);
    QTest::newRow("space on row 0")
            << QList<int>() << false << int(Qt::Key_Space) << 0 << QList<int>();
    QTest::newRow("space twice on row 0")
            << QList<int>({Qt::Key_Space}) << false << int(Qt::Key_Space) << 0 << rowRange(0, 0);
    QTest::newRow("home") << threeDown << false << int(Qt::Key_Home) << 0 << rowRange(0, 0);
    QTest::newRow("home from the last row")
            << QList<int>({Qt::Key_End}) << false << int(Qt::Key_Home) << 0 << rowRange(0, 0);
    // Rows above the current one are scrolled out of sight; Home still goes to row 0.
    QTest::newRow("home with the current row on top")
            << QList<int>(10, down) << true << int(Qt::Key_Home) << 0 << rowRange(0, 0);
    QTest::newRow("end") << QList<int>({down}) << false << int(Qt::Key_End) << 19
                         << rowRange(0, 19);
    QTest::newRow("other key") << QList<int>({down}) << false << int(Qt::Key_A) << 1
                               << rowRange(0, 1);
}

void tst_UndoListBox::keys()
{
    QFETCH(QList<int>, setup);
    QFETCH(bool, currentAtTop);
    QFETCH(int, key);
    QFETCH(int, current);
    QFETCH(QList<int>, selected);
    UndoFixture f(20);
    f.hold(f.host.undo);
    CTUndoListBox *list = f.stack.undoList();
    for (int setupKey : setup)
        QTest::keyClick(list, Qt::Key(setupKey));
    // Ten Downs make row 10 current, and placing it at the top hides rows 0 to 9. Home then has to
    // reach row 0, not just the first visible row.
    if (currentAtTop)
        list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtTop);

    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(list->currentRow(), current);
    QCOMPARE(selectedRows(list), selected);
    // Moving the current row must scroll too, or the keyboard could take it out of sight.
    QVERIFY(currentVisible(list));
    QVERIFY(list->isVisible());
    QVERIFY(f.log.isEmpty());
}

void tst_UndoListBox::pageKeys()
{
    UndoFixture f(20);
    f.hold(f.host.undo);
    CTUndoListBox *list = f.stack.undoList();

    QTest::keyClick(list, Qt::Key_PageDown);
    // The page length is measured rather than fixed, because it depends on the row height and so
    // on the font.
    const int page = list->currentRow();
    // A page of the 100-pixel list is more than one row and less than all of them.
    QVERIFY(page > 1);
    QVERIFY(page < 19);
    QCOMPARE(selectedRows(list), rowRange(0, page));
    QVERIFY(currentVisible(list));

    // A page is at least two rows, so 20 presses are more than enough to reach row 19 and show
    // that further ones stay there.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(list, Qt::Key_PageDown);
    QCOMPARE(list->currentRow(), 19);
    QCOMPARE(selectedRows(list), rowRange(0, 19));

    QTest::keyClick(list, Qt::Key_PageUp);
    // PageUp goes back by the length measured above: with a page of 5, row 19 becomes 14.
    QCOMPARE(list->currentRow(), 19 - page);
    QCOMPARE(selectedRows(list), rowRange(0, 19 - page));
    QVERIFY(currentVisible(list));

    for (int i = 0; i < 20; ++i)
        QTest::keyClick(list, Qt::Key_PageUp);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(selectedRows(list), rowRange(0, 0));
    QVERIFY(f.log.isEmpty());
}

void tst_UndoListBox::widthFitsWidestName()
{
    QStringList log;
    FakeHost host;
    // The records below are given neither host nor stack, so creating them is what puts them on
    // the stack, which must exist by then. The log is declared first and so outlives the stack.
    CTUndoStack stack(10);
    new LoggingRecord(&log, "short", true, "Move");
    // The widest name is neither first nor last, so a width taken from one end of the list would
    // fail.
    new LoggingRecord(&log, "long", true, "Change the border of every selected block");
    new LoggingRecord(&log, "middle", true, "Insert Block");
    host.window.show();
    host.undo->setEnabled(true);
    QTest::mousePress(host.undo, Qt::LeftButton);
    host.undo->Timeout();

    const QFontMetrics metrics(stack.undoList()->font());
    const int widest = metrics.horizontalAdvance(
            QStringLiteral("Change the border of every selected block"));
    // The 30 pixels are room beyond the bare text. On failure the message shows the width that was
    // set.
    QVERIFY2(stack.undoList()->minimumWidth() >= widest + 30,
             qPrintable(QString::number(stack.undoList()->minimumWidth())));
    QVERIFY(stack.undoList()->width() >= widest + 30);
}

QTEST_MAIN(tst_UndoListBox)
#include "tst_undolistbox.moc"
