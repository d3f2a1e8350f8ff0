/*
 * Checks that mouseStateBefore() works out which buttons and modifiers were down just before a
 * mouse event, although Qt reports the buttons as they are after it. The first test feeds single
 * events from a table and compares both fields of the result. The second checks is(), which
 * accepts a state only when the modifiers match exactly and no button is held. The events are
 * built by hand and passed straight to the function, so no widget or event loop takes part.
 */
#include "views/mousestate.h"

#include <QMouseEvent>
#include <QTest>

class tst_MouseState : public QObject
{
    Q_OBJECT
private slots:
    void stateBeforeTheEvent_data();
    void stateBeforeTheEvent();
    void exactRules_data();
    void exactRules();
};

void tst_MouseState::stateBeforeTheEvent_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Qt::MouseButtons>("expectedButtons");
    QTest::addColumn<Qt::KeyboardModifiers>("expectedModifiers");

    // QTest expects each value streamed into a row to have the type of its column. These constants
    // turn plain enumerators into int or flag sets; two enumerators joined with | are a flag set
    // already.
    const int press = QEvent::MouseButtonPress;
    const int release = QEvent::MouseButtonRelease;
    const int move = QEvent::MouseMove;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::MouseButtons left = Qt::LeftButton;
    const Qt::MouseButtons noButton = Qt::NoButton;

    // A press does not count its own button yet.
    QTest::newRow("left press") << press << Qt::LeftButton << left << none << noButton << none;
    // Only the pressed button is taken out: left and right, less left, leaves right.
    QTest::newRow("left press, right held")
            << press << Qt::LeftButton << (Qt::LeftButton | Qt::RightButton) << none
            << Qt::MouseButtons(Qt::RightButton) << none;
    QTest::newRow("double click") << int(QEvent::MouseButtonDblClick) << Qt::LeftButton << left
                                  << none << noButton << none;
    // A release still counts it.
    QTest::newRow("left release") << release << Qt::LeftButton << noButton << none << left << none;
    // A move has no button of its own, so the held buttons pass through unchanged.
    QTest::newRow("move while held") << move << Qt::NoButton << left << none << left << none;
    QTest::newRow("shift press") << press << Qt::LeftButton << left
                                 << Qt::KeyboardModifiers(Qt::ShiftModifier) << noButton
                                 << Qt::KeyboardModifiers(Qt::ShiftModifier);
    // Only Shift, Control and Alt, and the three buttons, take part.
    QTest::newRow("meta and keypad dropped")
            << press << Qt::LeftButton << left
            << (Qt::ControlModifier | Qt::MetaModifier | Qt::KeypadModifier) << noButton
            << Qt::KeyboardModifiers(Qt::ControlModifier);
    // Counting the released button, as for the left one, would give the back button here, but it
    // is not one of the three and the result stays empty.
    QTest::newRow("back button dropped")
            << release << Qt::BackButton << noButton << none << noButton << none;
}

void tst_MouseState::stateBeforeTheEvent()
{
    QFETCH(int, type);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Qt::MouseButtons, expectedButtons);
    QFETCH(Qt::KeyboardModifiers, expectedModifiers);

    const QMouseEvent event(QEvent::Type(type), QPointF(5, 5), QPointF(5, 5), button, buttons,
                            modifiers);
    const MouseState state = mouseStateBefore(&event);
    QCOMPARE(state.buttons, expectedButtons);
    QCOMPARE(state.modifiers, expectedModifiers);
}

void tst_MouseState::exactRules_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("exactlyShift");
    QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("shift and control") << (Qt::ShiftModifier | Qt::ControlModifier) << false;
    QTest::newRow("nothing") << Qt::KeyboardModifiers() << false;
}

// A zoom click with Shift zooms out; Shift with Control is not "exactly Shift".
void tst_MouseState::exactRules()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, exactlyShift);
    // The left button is the one being pressed, so it does not count as held and the modifiers
    // alone decide the result.
    const QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                            Qt::LeftButton, modifiers);
    QCOMPARE(mouseStateBefore(&press).is(Qt::ShiftModifier), exactlyShift);

    // With the right button still held, is() must fail even in the "shift" row, where the
    // modifiers match; in the other rows they would already rule it out.
    const QMouseEvent rightHeld(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1),
                                Qt::LeftButton, Qt::LeftButton | Qt::RightButton, modifiers);
    QVERIFY(!mouseStateBefore(&rightHeld).is(Qt::ShiftModifier));
}

QTEST_MAIN(tst_MouseState)
#include "tst_mousestate.moc"
