/*
 * Drives the undo and redo tool bar buttons through presses, holds and releases and checks what
 * reaches the stack. A press starts a timer; a release before it fires steps once, while a hold
 * opens a popup list below the button and leaves the choice to that list. FakeHost supplies the
 * buttons, and UndoFixture joins it to a stack and a log of the actions carried out. The log is
 * cleared after the undo done as setup, so that it holds only what the button caused.
 */
#include "undotestsupport.h"

#include <QTest>
#include <QTimer>
#include <QWindow>

class tst_UndoButton : public QObject
{
    Q_OBJECT
private slots:
    void constructedInToolBar();
    void shortClickStepsOnce_data();
    void shortClickStepsOnce();
    void holdOpensListBelowButton_data();
    void holdOpensListBelowButton();
    void releaseAfterListClosedDoesNothing_data();
    void releaseAfterListClosedDoesNothing();
};

void tst_UndoButton::constructedInToolBar()
{
    FakeHost host;
    QCOMPARE(host.undo->text(), QStringLiteral("Undo"));
    QCOMPARE(host.redo->text(), QStringLiteral("Redo"));
    QCOMPARE(host.undo->parentWidget(), host.toolBar);
    QVERIFY(host.toolBar->actions().size() == 2);
}

void tst_UndoButton::shortClickStepsOnce_data()
{
    QTest::addColumn<bool>("redo");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("done");
    // Five actions, the last two undone first.
    QTest::newRow("undo") << false << QStringList({"undo 2"}) << 2;
    QTest::newRow("redo") << true << QStringList({"redo 3"}) << 4;
}

void tst_UndoButton::shortClickStepsOnce()
{
    QFETCH(bool, redo);
    QFETCH(QStringList, log);
    QFETCH(int, done);
    UndoFixture f(5);
    // The argument is a list row counted from 0, so two actions, 4 and 3, are undone. Actions 0 to
    // 2 stay done: undo takes back 2 next, and redo brings back 3.
    f.stack.undo(1);
    f.log.clear();
    CTUndoButton *button = redo ? f.host.redo : f.host.undo;
    auto *timer = button->findChild<QTimer *>();
    QVERIFY(timer);

    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(button->isDown());
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    // Half a second separates a click from a hold. Nothing may be logged yet, because the press
    // alone does not tell which of the two it will be.
    QCOMPARE(timer->interval(), 500);
    QVERIFY(f.log.isEmpty());

    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(f.log, log);
    QCOMPARE(f.stack.doneCount(), done);
    QVERIFY(!button->isDown());
    // A timer left running would open the list after the click is over.
    QVERIFY(!timer->isActive());
    QVERIFY(!f.stack.undoList()->isVisible());
    QVERIFY(!f.stack.redoList()->isVisible());
}

void tst_UndoButton::holdOpensListBelowButton_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("undo") << "undo";
    QTest::newRow("redo") << "redo";
    QTest::newRow("a button of no stack") << "other";
}

void tst_UndoButton::holdOpensListBelowButton()
{
    QFETCH(QString, which);
    UndoFixture f(5);
    f.stack.undo(1);
    f.log.clear();
    // A button tied to no stack. It is declared after f and so destroyed before f, whose tool bar
    // it was given.
    CTUndoButton other(QIcon(), "Other", nullptr, nullptr, nullptr, f.host.toolBar, nullptr);
    CTUndoButton *button = which == "undo" ? f.host.undo : which == "redo" ? f.host.redo : &other;
    CTUndoListBox *list = which == "undo" ? f.stack.undoList()
            : which == "redo"             ? f.stack.redoList()
                                          : nullptr;

    f.hold(button);
    QVERIFY(f.log.isEmpty());
    QVERIFY(button->isDown());
    if (!list) {
        QVERIFY(!f.stack.undoList()->isVisible());
        QVERIFY(!f.stack.redoList()->isVisible());
        return;
    }
    QVERIFY(list->isVisible());
    CTUndoListBox *otherList = list == f.stack.undoList() ? f.stack.redoList() : f.stack.undoList();
    QVERIFY(!otherList->isVisible());
    QVERIFY(list->windowFlags().testFlag(Qt::Popup));
    // pos() is relative to the parent, so the tool bar does the mapping to screen coordinates.
    const QPoint corner = f.host.toolBar->mapToGlobal(button->pos());
    // The platform may put a frame around the popup; its outer corner is the placed one.
    QCOMPARE(list->windowHandle()->framePosition(),
             QPoint(corner.x(), corner.y() + button->height()));
    QCOMPARE(list->height(), 100);
    // Row 0 is chosen from the start, so accepting the list as it opens takes one step.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(selectedRows(list), QList<int>({0}));
}

void tst_UndoButton::releaseAfterListClosedDoesNothing_data()
{
    QTest::addColumn<bool>("redo");
    QTest::addColumn<bool>("escape");
    QTest::newRow("undo, Escape") << false << true;
    QTest::newRow("redo, Escape") << true << true;
    QTest::newRow("undo, click outside") << false << false;
}

void tst_UndoButton::releaseAfterListClosedDoesNothing()
{
    QFETCH(bool, redo);
    QFETCH(bool, escape);
    UndoFixture f(5);
    f.stack.undo(1);
    f.log.clear();
    CTUndoButton *button = redo ? f.host.redo : f.host.undo;
    CTUndoListBox *list = redo ? f.stack.redoList() : f.stack.undoList();

    f.hold(button);
    QVERIFY(list->isVisible());
    // Both ways close the list without a choice. The click lands 50 pixels left of the list and 50
    // below it, clear of the button as well.
    if (escape)
        QTest::keyClick(list, Qt::Key_Escape);
    else
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(-50, list->height() + 50));
    QVERIFY(!list->isVisible());
    // The held button is let go over itself once the list is gone.
    QTest::mouseRelease(button, Qt::LeftButton);
    QVERIFY(f.log.isEmpty());
    QCOMPARE(f.stack.doneCount(), 3);
    QVERIFY(!button->isDown());

    // The next short click steps again.
    QTest::mouseClick(button, Qt::LeftButton);
    // Only the size is compared, since the entry is "undo 2" or "redo 3" depending on the row.
    QCOMPARE(f.log.size(), 1);
}

QTEST_MAIN(tst_UndoButton)
#include "tst_undobutton.moc"
