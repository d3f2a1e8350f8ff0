/*
 * Drives CTSpinBox, and the integer WholeSpinBox, mostly through key events, and reads back text,
 * value, button states and signals. Two stages are kept apart: while keys arrive, the text is
 * filtered and valueChanged is sent, but the range is not forced; on Return, focus loss or a step
 * the field is "left", which settles the value, rewrites the text and sends leaveValue. Tests that
 * look at the first stage therefore compare before Return is pressed. Two tests need real focus
 * and are skipped where windows cannot be activated.
 */
#include "app/widgets/spinbox.h"

#include "app/widgets/numberinput.h"

#include <QDialog>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <limits>

class tst_SpinBox : public QObject
{
    Q_OBJECT
private slots:
    void typing_data();
    void typing();
    void selectAllThenType_data();
    void selectAllThenType();
    void decimalSeparator_data();
    void decimalSeparator();
    void wholeSpinBox_data();
    void wholeSpinBox();
    void leavingForcesRange_data();
    void leavingForcesRange();
    void focusLossLeavesOnce();
    void destroyedWithTheCursorInside_data();
    void destroyedWithTheCursorInside();
    void signalForms();
    void stepping_data();
    void stepping();
    void buttonsFollowValueAndRange_data();
    void buttonsFollowValueAndRange();
    void enabledButtonDrawsItsSymbolDark_data();
    void enabledButtonDrawsItsSymbolDark();
    void decorations();
    void specialValueText();
    void dragHandle();
    void decimalsAreBounded_data();
    void decimalsAreBounded();
    void hugeValueIntForm();
    void childLayout_data();
    void childLayout();
};

// The text column is what the editor shows while the cursor is still in the field, before any
// range or format is applied.
void tst_SpinBox::typing_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("checkInput");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    // A number past the range stays as typed, digit by digit, until the field is left.
    QTest::newRow("10-100: 1 5 0") << 10.0 << 100.0 << 0 << true << "150"
                                   << "150";
    QTest::newRow("2 decimals: 1.5") << 0.0 << 99.0 << 2 << true << "1.5"
                                     << "1.5";
    // Only one separator fits into a number. A second one is refused, be it point or comma, and
    // the text before it stands.
    QTest::newRow("2 decimals: second point") << 0.0 << 99.0 << 2 << true << "1.5."
                                              << "1.5";
    // The comma is turned into a point as it is typed, not only when the field is left.
    QTest::newRow("2 decimals: comma") << 0.0 << 99.0 << 2 << true << "3,9"
                                       << "3.9";
    QTest::newRow("2 decimals: comma after point") << 0.0 << 99.0 << 2 << true << "1.5,"
                                                   << "1.5";
    QTest::newRow("unchecked: comma") << 0.0 << 99.0 << 2 << false << "3,9"
                                      << "3.9";
    // The fraction's digits must not run into the whole number.
    QTest::newRow("0 decimals: point") << 0.0 << 99.0 << 0 << true << "1.5"
                                       << "1.5";
    QTest::newRow("0 decimals: comma") << 0.0 << 99.0 << 0 << true << "1,5"
                                       << "1.5";
    // Only the second point is dropped and the digit after it still goes in, so 1.5 becomes 1.55.
    // The whole part, which is all such a field keeps, remains 1.
    QTest::newRow("0 decimals: second point") << 0.0 << 99.0 << 0 << true << "1.5.5"
                                              << "1.55";
    QTest::newRow("unchecked 0 decimals: comma") << 0.0 << 99.0 << 0 << false << "7,5"
                                                 << "7.5";
    // With checking on and a minimum of 1, a leading zero does not stay in front of the number; a
    // zero after another digit, as in the next row, does.
    QTest::newRow("1-1000: zero first") << 1.0 << 1000.0 << 0 << true << "05"
                                        << "5";
    QTest::newRow("1-1000: zero later") << 1.0 << 1000.0 << 0 << true << "50"
                                        << "50";
    // The sign stays, so that the entry is refused as a whole when the field is left.
    QTest::newRow("1-1000: minus") << 1.0 << 1000.0 << 0 << true << "-5"
                                   << "-5";
    // A minus is taken only in front of the number.
    QTest::newRow("0-99: minus after a digit") << 0.0 << 99.0 << 0 << true << "5-"
                                               << "5";
    QTest::newRow("0-99 unchecked: minus") << 0.0 << 99.0 << 0 << false << "-5"
                                           << "-5";
    QTest::newRow("negative range: minus") << -10.0 << 10.0 << 0 << true << "-5"
                                           << "-5";
    QTest::newRow("negative range: below") << -10.0 << 10.0 << 0 << true << "-50"
                                           << "-50";
    // The plus is refused; the number stays, to be held to the range when the field is left.
    QTest::newRow("all negative: plus and positive") << -100.0 << -1.0 << 0 << true << "+5"
                                                     << "5";
    QTest::newRow("letters") << 0.0 << 99.0 << 0 << true << "1a2"
                             << "12";
    // Without checking, only the number validator stands in the way.
    QTest::newRow("unchecked: out of range") << 1.0 << 1000.0 << 0 << false << "2000"
                                             << "2000";
    // The counterpart of the "zero first" row: without checking, the zero stays although it lies
    // below the minimum.
    QTest::newRow("unchecked: zero and minus") << 1.0 << 1000.0 << 0 << false << "0"
                                               << "0";
}

void tst_SpinBox::typing()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, decimals);
    QFETCH(bool, checkInput);
    QFETCH(QString, keys);
    // The arguments are minimum, maximum, step, decimals, whether there is a drag handle, parent
    // and name.
    CTSpinBox box(minimum, maximum, 1, decimals, false, nullptr, "box");
    box.setCheckInput(checkInput);
    // Emptied first, so that the keys are not mixed with the text of the starting value.
    box.clearText();
    QTest::keyClicks(box.editor(), keys);
    QTEST(box.text(), "text");
}

void tst_SpinBox::selectAllThenType_data()
{
    QTest::addColumn<bool>("checkInput");
    QTest::newRow("checked") << true;
    QTest::newRow("unchecked") << false;
}

// Ctrl+A is no letter typed into the number: it selects the field, and what is typed next
// replaces the value.
void tst_SpinBox::selectAllThenType()
{
    QFETCH(bool, checkInput);
    CTSpinBox box(0, 99, 1, 0, false, nullptr, "box");
    box.setCheckInput(checkInput);
    box.setValue(99);
    // The cursor goes between the two digits so that a Ctrl+A without effect would show: typing 50
    // there would give 9509.
    box.editor()->setCursorPosition(1);
    QTest::keyClick(box.editor(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(box.editor()->hasSelectedText());
    QTest::keyClicks(box.editor(), QStringLiteral("50"));
    QCOMPARE(box.text(), QStringLiteral("50"));
}

// intValue is what the int form of valueChanged carries while typing, cut and not rounded: 3,9
// gives 3. The text column is the display after leaving, filled up to the field's decimals: 3.90.
void tst_SpinBox::decimalSeparator_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("checkInput");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("intValue");
    QTest::addColumn<QString>("text");
    QTest::newRow("2 decimals, comma") << 2 << false << "3,9" << 3.9 << 3 << "3.90";
    QTest::newRow("2 decimals, comma, checked") << 2 << true << "1,50" << 1.5 << 1 << "1.50";
    QTest::newRow("2 decimals, point") << 2 << true << "5.5" << 5.5 << 5 << "5.50";
    QTest::newRow("whole, point") << 0 << true << "7.5" << 7.0 << 7 << "7";
    QTest::newRow("whole, comma") << 0 << true << "1,5" << 1.0 << 1 << "1";
    QTest::newRow("whole, comma, unchecked") << 0 << false << "3,7" << 3.0 << 3 << "3";
}

// A typed comma is the decimal point; a whole-number field keeps the whole part.
void tst_SpinBox::decimalSeparator()
{
    QFETCH(int, decimals);
    QFETCH(bool, checkInput);
    QFETCH(QString, keys);
    CTSpinBox box(0, 1000, 1, decimals, false, nullptr, "box");
    box.setCheckInput(checkInput);
    box.setValue(50);
    QSignalSpy changed(&box, qOverload<int>(&CTSpinBox::valueChanged));
    QSignalSpy left(&box, qOverload<double>(&CTSpinBox::leaveValue));
    box.clearText();
    QTest::keyClicks(box.editor(), keys);
    QVERIFY(!changed.isEmpty());
    // Read before Return, so that listeners to the int form get the right whole part during typing
    // and not only at the end.
    QTEST(changed.last().first().toInt(), "intValue");
    QTest::keyClick(box.editor(), Qt::Key_Return);
    QTEST(box.value(), "value");
    QTEST(box.text(), "text");
    // Return must report the leaving once, with the settled value: 7.5 in a whole-number field is
    // sent as 7.0.
    QCOMPARE(left.size(), 1);
    QTEST(left.first().first().toDouble(), "value");
}

void tst_SpinBox::wholeSpinBox_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("comma") << "" << "1,5" << 1 << "1";
    QTest::newRow("point") << "" << "7.5" << 7 << "7";
    QTest::newRow("second point") << "" << "7.5.5" << 7 << "7";
    // The suffix is not part of what is typed: selectAll() covers the number alone, and the suffix
    // is still there after 12,75 has become 12.
    QTest::newRow("with a suffix") << " %" << "12,75" << 12 << "12 %";
    QTest::newRow("whole") << "" << "42" << 42 << "42";
    // A refused sign refuses the entry: the value from before stands.
    QTest::newRow("minus") << "" << "-5" << 500 << "500";
    QTest::newRow("minus with a suffix") << " %" << "-12" << 500 << "500 %";
}

// The integer spin box of the dialogs takes a typed fraction's whole part: the comma is no
// thousands separator and the fraction's digits do not run into the number.
void tst_SpinBox::wholeSpinBox()
{
    QFETCH(QString, suffix);
    QFETCH(QString, keys);
    WholeSpinBox box;
    box.setRange(0, 1000);
    box.setSuffix(suffix);
    // None of the accepted entries gives 500, so reading 500 afterwards can only mean that the
    // entry was refused.
    box.setValue(500);
    box.selectAll();
    QTest::keyClicks(&box, keys);
    // Checked twice: here while the text is still as typed, and after Return, when it has been
    // rewritten to the whole number.
    QTEST(box.value(), "value");
    QTest::keyClick(&box, Qt::Key_Return);
    QTEST(box.value(), "value");
    QTEST(box.text(), "text");
}

void tst_SpinBox::leavingForcesRange_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("below") << "5" << 10.0 << "10";
    // Typed digit by digit, a number past the range is held to the nearer bound, not cut.
    QTest::newRow("above") << "150" << 100.0 << "100";
    // Larger than a 32-bit int can hold (2147483647), so it also shows that the number is held to
    // the range and does not wrap on the way.
    QTest::newRow("far above") << "99999999999" << 100.0 << "100";
    // Nothing typed changes nothing.
    QTest::newRow("empty") << "" << 50.0 << "50";
    QTest::newRow("inside") << "42" << 42.0 << "42";
    // A sign the range has no room for refuses the entry: the value from before stands.
    QTest::newRow("negative") << "-5" << 50.0 << "50";
    // A lone minus is no number, so it is treated like any other refused entry.
    QTest::newRow("sign alone") << "-" << 50.0 << "50";
    QTest::newRow("negative fraction") << "-5.5" << 50.0 << "50";
}

void tst_SpinBox::leavingForcesRange()
{
    QFETCH(QString, keys);
    CTSpinBox box(10, 100, 1, 0, false, nullptr, "box");
    box.setCheckInput(true);
    // The value that the empty and the refused rows must come back to. Emptying the text below
    // must not make the field forget it.
    box.setValue(50);
    QSignalSpy left(&box, qOverload<double>(&CTSpinBox::leaveValue));
    box.clearText();
    QTest::keyClicks(box.editor(), keys);
    QTest::keyClick(box.editor(), Qt::Key_Return);
    QTEST(box.value(), "value");
    QTEST(box.text(), "text");
    // Leaving is reported once in every row, refused and empty entries included, and the signal
    // carries the corrected value, not the typed one.
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().first().toDouble(), box.value());
}

void tst_SpinBox::focusLossLeavesOnce()
{
    QWidget window;
    auto *box = new CTSpinBox(10, 100, 1, 0, false, &window, "box");
    auto *other = new QLineEdit(&window);
    other->move(0, 40);
    box->setCheckInput(true);
    window.show();
    window.activateWindow();
    // Qt gives keyboard focus only within an active window; without one, the focus checks below
    // would fail for reasons outside the spin box.
    if (!QTest::qWaitForWindowActive(&window))
        QSKIP("the platform does not activate windows");
    // Focus given to the spin box has to land in its editor, where the typing goes.
    box->setFocus();
    QVERIFY(box->editor()->hasFocus());
    QSignalSpy left(box, qOverload<double>(&CTSpinBox::leaveValue));

    box->clearText();
    QTest::keyClicks(box->editor(), "7");
    other->setFocus();
    QCOMPARE(left.size(), 1);
    // Losing the focus forces the range just as Return does: the typed 7 is raised to the minimum
    // of 10.
    QCOMPARE(box->value(), 10.0);

    // Return leaves through the focus change; the leaving steps must not run twice.
    box->setFocus();
    QTest::keyClick(box->editor(), Qt::Key_Return);
    // The count runs on from the first leaving, so 2 means that Return added exactly one. Handling
    // both the key and the focus loss it causes would make it 3.
    QCOMPARE(left.size(), 2);
    QVERIFY(!box->editor()->hasFocus());
}

void tst_SpinBox::destroyedWithTheCursorInside_data()
{
    // Chooses what is deleted: the field alone, or the dialog with the field still in it.
    QTest::addColumn<bool>("wholeDialog");
    QTest::addColumn<int>("leaves");

    // The field's editor goes while it has the focus: its focus-out comes from its own
    // destructor and must reach neither the editor nor the field's listeners.
    QTest::newRow("the field") << false << 0;
    // The dialog hides itself before its children go, which leaves the field as any closing
    // dialog does.
    QTest::newRow("its dialog") << true << 1;
}

void tst_SpinBox::destroyedWithTheCursorInside()
{
    QFETCH(bool, wholeDialog);
    QFETCH(int, leaves);

    auto *dialog = new QDialog;
    auto *box = new CTSpinBox(10, 100, 1, 0, true, dialog, "box");
    auto *other = new QLineEdit(dialog);
    other->move(0, 40);
    box->setCheckInput(true);
    dialog->show();
    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog))
        QSKIP("the platform does not activate windows");
    box->setFocus();
    QVERIFY(box->editor()->hasFocus());
    box->clearText();
    // 5 is below the minimum of 10, so there is an unsettled entry at the moment the field goes
    // away.
    QTest::keyClicks(box->editor(), "5");
    int left = 0;
    // The connection is tied to this object. It is declared after the counter and so is destroyed
    // first, which ends the connection before the counter goes.
    QObject listener;
    connect(box, qOverload<double>(&CTSpinBox::leaveValue), &listener, [&left] { ++left; });

    // A deleted child takes itself out of its parent's list, so deleting the dialog afterwards
    // does not delete the field twice.
    if (!wholeDialog)
        delete box;
    delete dialog;
    QCOMPARE(left, leaves);
}

// valueChanged exists in several forms, each for a different kind of listener, so every spy names
// its overload. The steps check which forms are sent, and with what, as text, value, decorations
// and checking change.
void tst_SpinBox::signalForms()
{
    CTSpinBox box(10, 100, 1, 0, false, nullptr, "box");
    QSignalSpy withState(&box, qOverload<double, CTSpinBox::State>(&CTSpinBox::valueChanged));
    QSignalSpy asInt(&box, qOverload<int>(&CTSpinBox::valueChanged));
    QSignalSpy asText(&box, qOverload<const QString &>(&CTSpinBox::valueChanged));

    box.clearText();
    QTest::keyClicks(box.editor(), "5");
    // The state tells a readable number outside the range from no number at all: 5 is below 10 and
    // so too small, and once it is erased the empty text is invalid.
    QCOMPARE(withState.last().at(1).value<CTSpinBox::State>(), CTSpinBox::TooSmall);
    QTest::keyClick(box.editor(), Qt::Key_Backspace);
    QCOMPARE(withState.last().at(1).value<CTSpinBox::State>(), CTSpinBox::Invalid);
    QCOMPARE(asText.last().first().toString(), QString());

    // The int forms truncate toward zero; the display rounds.
    box.setDecimals(1);
    // With checking off, setValue() takes a number below the minimum as it is and reports it as
    // too small. Cut toward zero it is -2, where rounding would give -3.
    box.setValue(-2.7);
    QCOMPARE(asInt.last().first().toInt(), -2);
    QCOMPARE(withState.last().at(1).value<CTSpinBox::State>(), CTSpinBox::TooSmall);

    // New decorations on the same value report nothing.
    const qsizetype before = asInt.size();
    box.setSuffix("pt");
    box.setPrefix("~");
    QCOMPARE(asInt.size(), before);

    // With checking on only the forms without state are sent.
    box.setCheckInput(true);
    // The number of state signals is noted after checking is turned on, so the comparison covers
    // the setValue() below alone.
    const qsizetype stateForms = withState.size();
    box.setValue(20);
    QCOMPARE(withState.size(), stateForms);
    QCOMPARE(asInt.last().first().toInt(), 20);
}

void tst_SpinBox::stepping_data()
{
    QTest::addColumn<bool>("wrapping");
    QTest::addColumn<bool>("up");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("downEnabled");
    QTest::newRow("up inside") << false << true << 10.0 << 12.5 << true << true;
    QTest::newRow("up at maximum") << false << true << 20.0 << 20.0 << false << true;
    // Wrapping goes from one bound straight to the other, 20 to 0, and keeps both buttons enabled,
    // since a step is possible in either direction at a bound.
    QTest::newRow("up wraps") << true << true << 20.0 << 0.0 << true << true;
    QTest::newRow("down at minimum") << false << false << 0.0 << 0.0 << true << false;
    QTest::newRow("down wraps") << true << false << 0.0 << 20.0 << true << true;
    // A step that would pass the bound stops on it when wrapping is off: 1 - 2.5 = -1.5 is held to
    // 0, and the down button goes off.
    QTest::newRow("down to minimum") << false << false << 1.0 << 0.0 << true << false;
}

void tst_SpinBox::stepping()
{
    QFETCH(bool, wrapping);
    QFETCH(bool, up);
    QFETCH(double, start);
    CTSpinBox box(0, 20, 2.5, 1, false, nullptr, "box");
    box.setWrapping(wrapping);
    box.setValue(start);
    QSignalSpy left(&box, qOverload<double>(&CTSpinBox::leaveValue));
    QTest::keyClick(box.editor(), up ? Qt::Key_Up : Qt::Key_Down);
    QTEST(box.value(), "value");
    QTEST(box.upButton()->isEnabled(), "upEnabled");
    QTEST(box.downButton()->isEnabled(), "downEnabled");
    // An arrow key counts as leaving the field and is reported even when the value stays at its
    // bound.
    QCOMPARE(left.size(), 1);
}

// Each row starts from a box of 1 to 98 at 1, disabled while it was laid out, as a dialog
// makes it, then enabled.
void tst_SpinBox::buttonsFollowValueAndRange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("downEnabled");
    QTest::newRow("as made") << "" << true << false;
    QTest::newRow("minimum lowered") << "min 0" << true << true;
    // Minimum and maximum are now both 1, so there is nowhere to step and both buttons go off.
    QTest::newRow("maximum lowered to the value") << "max 1" << false << false;
    QTest::newRow("range around the value") << "range 0 2" << true << true;
    QTest::newRow("typed in the middle") << "type 50" << true << true;
    QTest::newRow("typed the maximum") << "type 98" << false << true;
    // The text is still 120 at this point, as the field has not been left. The buttons must
    // already treat it as being at the top: no up, but down.
    QTest::newRow("typed past the maximum") << "type 120" << false << true;
    QTest::newRow("value set to the maximum") << "value 98" << false << true;
}

void tst_SpinBox::buttonsFollowValueAndRange()
{
    QFETCH(QString, change);
    QWidget window;
    // Disabled before the box is made, so the box works out its button states while its parent is
    // off. They must be right once the window is enabled again.
    window.setEnabled(false);
    CTSpinBox box(0, 99, 1, 0, true, &window, "box");
    box.setGeometry(10, 10, 80, 30);
    box.setValue(1);
    box.setRange(1, 98);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setEnabled(true);

    // The row's text is a small command: a word and up to two numbers. The empty row gives an
    // empty list and leaves the box as it was made.
    const QStringList words = change.split(' ', Qt::SkipEmptyParts);
    if (!words.isEmpty()) {
        const double first = words.value(1).toDouble();
        if (words.first() == "min") {
            box.setMinValue(first);
        } else if (words.first() == "max") {
            box.setMaxValue(first);
        } else if (words.first() == "range") {
            box.setRange(first, words.value(2).toDouble());
        } else if (words.first() == "value") {
            box.setValue(first);
        } else {
            // The remaining command is "type". The field is not left afterwards, so the buttons
            // have to follow the typing itself.
            box.editor()->selectAll();
            QTest::keyClicks(box.editor(), words.value(1));
        }
    }
    QTEST(box.upButton()->isEnabled(), "upEnabled");
    QTEST(box.downButton()->isEnabled(), "downEnabled");
}

void tst_SpinBox::enabledButtonDrawsItsSymbolDark_data()
{
    QTest::addColumn<bool>("madeDisabled");
    QTest::newRow("made enabled") << false;
    QTest::newRow("made disabled, then enabled") << true;
}

// The darkest pixel of a button shows its symbol's colour: the text colour when enabled.
void tst_SpinBox::enabledButtonDrawsItsSymbolDark()
{
    QFETCH(bool, madeDisabled);
    // The arrow pictures are shared through this cache, so one drawn by an earlier test could
    // otherwise stand in for the one under test.
    QPixmapCache::clear();
    QWidget window;
    CTSpinBox box(0, 10, 1, 0, false, &window, "box");
    box.setEnabled(!madeDisabled);
    box.setGeometry(10, 10, 80, 30);
    box.setValue(5);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box.setEnabled(true);
    QVERIFY(box.upButton()->isEnabled());

    // Leaves out a border of 2 pixels so that dark frame lines do not count. The darkest pixel is
    // the symbol only while the symbol is darker than the button's face, as in a light palette.
    auto darkest = [](QWidget *button) {
        const QImage image = button->grab().toImage();
        int least = 255;
        for (int y = 2; y < image.height() - 2; ++y) {
            for (int x = 2; x < image.width() - 2; ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        }
        return least;
    };
    // Asks for the active colour group by name, so the expected value does not depend on whether
    // the window is active or the button enabled.
    const int text
            = qGray(box.upButton()->palette().color(QPalette::Active, QPalette::ButtonText).rgb());
    QCOMPARE(darkest(box.upButton()), text);
    QCOMPARE(darkest(box.downButton()), text);

    // A button at its bound is drawn as disabled: lighter than the enabled one.
    box.setValue(10);
    QVERIFY(!box.upButton()->isEnabled());
    // The gap of 40 grey levels, out of 255, keeps a slight difference in drawing from passing as
    // the disabled look.
    QVERIFY(darkest(box.upButton()) > text + 40);
}

void tst_SpinBox::decorations()
{
    CTSpinBox box(0, 99, 1, 0, false, nullptr, "box");
    box.setCheckInput(true);
    box.setSuffix("px");
    box.setValue(12);
    // text() is the display with its decorations and valueText() the bare number; code that parses
    // the number wants the second.
    QCOMPARE(box.text(), QStringLiteral("12px"));
    QCOMPARE(box.valueText(), QStringLiteral("12"));
    QCOMPARE(box.state(), CTSpinBox::Valid);
    // The new minimum lies above the current 12, so after Return both value and display must have
    // moved up to 20.
    box.setMinValue(20);
    QTest::keyClick(box.editor(), Qt::Key_Return);
    QCOMPARE(box.value(), 20.0);
    QCOMPARE(box.text(), QStringLiteral("20px"));

    // A prefix must not make the number unreadable when the field is left.
    CTSpinBox priced(5, 100, 1, 0, false, nullptr, "priced");
    priced.setCheckInput(true);
    priced.setPrefix("$");
    priced.setValue(12);
    // Leaving reads the display back, so the "$" has to be taken off before parsing; 12 is inside
    // the range and must come through unchanged.
    QTest::keyClick(priced.editor(), Qt::Key_Return);
    QCOMPARE(priced.value(), 12.0);
    QCOMPARE(priced.text(), QStringLiteral("$12"));
}

void tst_SpinBox::specialValueText()
{
    CTSpinBox box(0, 10, 1, 0, false, nullptr, "box");
    box.setSpecialValueText("Auto");
    // The special text stands for the minimum: it shows at 0 and gives way to the number for any
    // other value.
    QCOMPARE(box.text(), QStringLiteral("Auto"));
    box.setValue(3);
    QCOMPARE(box.text(), QStringLiteral("3"));
    // It works in the other direction too: typed text that matches it, with the spaces around it
    // ignored, sets the minimum, and valueText() gives it back trimmed.
    box.editor()->setText(" Auto ");
    QCOMPARE(box.value(), 0.0);
    QCOMPARE(box.valueText(), QStringLiteral("Auto"));
}

void tst_SpinBox::dragHandle()
{
    CTSpinBox box(0, 100, 0.5, 1, true, nullptr, "box");
    box.setValue(10);
    // The handle exists because the constructor was asked for one with its fifth argument.
    QPushButton *handle = box.spinHandle();
    QVERIFY(handle);
    // The local position is the same in every event, so only the global one can tell the handle
    // how far it was dragged. As in real move events, the held button is given in the button set
    // and not as the button that caused the event.
    auto send = [handle](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(1, 1), QPointF(global),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &event);
    };
    QSignalSpy changed(&box, qOverload<double>(&CTSpinBox::valueChanged));
    send(QEvent::MouseButtonPress, {100, 200}, Qt::LeftButton);
    send(QEvent::MouseMove, {140, 197}, Qt::LeftButton);
    // One step for each pixel upward: from 200 to 197 is 3 x 0.5 = 1.5 on top of 10. The 40 pixels
    // sideways do not count.
    QCOMPARE(box.value(), 11.5);
    QCOMPARE(box.text(), QStringLiteral("11.5"));
    QCOMPARE(changed.last().first().toDouble(), 11.5);
    send(QEvent::MouseMove, {140, 199}, Qt::LeftButton);
    // Now 199, one pixel above the press, so 10 + 0.5. Moving back down takes the value back with
    // it.
    QCOMPARE(box.value(), 10.5);
    QCOMPARE(box.text(), QStringLiteral("10.5"));
    send(QEvent::MouseButtonRelease, {140, 199}, Qt::NoButton);
    // After the release a move must do nothing; a drag still running would read 100 pixels and
    // give 60.
    send(QEvent::MouseMove, {140, 100}, Qt::NoButton);
    QCOMPARE(box.value(), 10.5);
}

// Decimals are held to 0 to 6 when they are set, so a caller may pass anything and should read the
// result back.
void tst_SpinBox::decimalsAreBounded_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("stored");
    QTest::newRow("nine") << 9 << 6;
    QTest::newRow("six") << 6 << 6;
    QTest::newRow("negative") << -1 << 0;
}

void tst_SpinBox::decimalsAreBounded()
{
    QFETCH(int, decimals);
    CTSpinBox box;
    box.setDecimals(decimals);
    QTEST(box.decimals(), "stored");
    // A third has no end in decimals, so the text shows how many are really used: 0.333333 for
    // six.
    box.setValue(1.0 / 3.0);
    QCOMPARE(box.valueText(), CTSpinBox::formatValue(1.0 / 3.0, box.decimals()));
}

void tst_SpinBox::hugeValueIntForm()
{
    CTSpinBox box;
    QSignalSpy asInt(&box, qOverload<int>(&CTSpinBox::valueChanged));
    // Converting a double beyond the int range to int is undefined in C++, so the int form has to
    // stop at the limits while value() keeps the full number.
    box.editor()->setText("1e300");
    QCOMPARE(box.value(), 1e300);
    QCOMPARE(asInt.last().first().toInt(), std::numeric_limits<int>::max());
    box.editor()->setText("-1e300");
    QCOMPARE(asInt.last().first().toInt(), std::numeric_limits<int>::min());
}

void tst_SpinBox::childLayout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("handle");
    QTest::addColumn<QRect>("up");
    QTest::addColumn<QRect>("down");
    QTest::addColumn<QRect>("editor");
    // Windows style, 100 x 30, frame width 2.
    QTest::newRow("stacked") << 0 << false << QRect(78, 2, 20, 13) << QRect(78, 15, 20, 13)
                             << QRect(2, 2, 76, 26);
    // The handle takes the 4 pixels between the buttons: 11 + 4 + 11 = 26. The buttons are 17 wide
    // here, so the editor gains 3.
    QTest::newRow("stacked with handle")
            << 0 << true << QRect(81, 2, 17, 11) << QRect(81, 17, 17, 11) << QRect(2, 2, 79, 26);
    // Each button is 44 wide, 10 to 54 and 54 to 98, which leaves the editor 8.
    QTest::newRow("side by side") << 1 << false << QRect(10, 2, 44, 28) << QRect(54, 2, 44, 28)
                                  << QRect(2, 2, 8, 26);
}

void tst_SpinBox::childLayout()
{
    QFETCH(int, layout);
    QFETCH(bool, handle);
    // setStyle() does not take ownership, so the style is declared before the box and outlives it.
    // Naming the style fixes the frame width that the expected rectangles are built on.
    std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
    QVERIFY(windows);
    CTSpinBox box(0, 99, 1, 0, handle, nullptr, "box");
    box.setStyle(windows.get());
    box.setButtonLayout(layout);
    box.resize(100, 30);
    box.show();
    QTEST(box.upButton()->geometry(), "up");
    QTEST(box.downButton()->geometry(), "down");
    QTEST(box.editor()->geometry(), "editor");
    // The arrows are drawn once per size and then shared.
    QPixmap cached;
    // The key contains the button's height, 13 giving "^v13$up", so another size gets its own
    // entry. It repeats the key used by the spin box, and the two have to be changed together.
    QVERIFY(QPixmapCache::find(QStringLiteral("^v%1$up").arg(box.upButton()->height()), &cached));
}

QTEST_MAIN(tst_SpinBox)
#include "tst_spinbox.moc"
