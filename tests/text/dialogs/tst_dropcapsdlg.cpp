/*
 * Works the drop cap dialog through its widgets and checks what it writes into the style it was
 * opened on. The tests build a DropCapsStyle on the stack, pass that one object as both style
 * arguments, change fields, and close the dialog by its OK slot or by a button. The result after
 * OK is the mask of the fields the user changed, the same bits that changeMask() gives while the
 * dialog is open and that setMixed() takes. The hook for nested dialogs is the one piece of state
 * that outlives a test, so cleanup() takes it out after every row.
 */
#include "text/dialogs/dropcapsdlg.h"

#include "app/messagebox.h"
#include "app/widgets/spinbox.h"
#include "colour/pickers/colordialog.h"
#include "document/colorvalue.h"
#include "formdriver.h"
#include "text/model/dropcapsstyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The three states as one list, so that a single comparison shows both which button is on and that
// the others are off.
QList<bool> positionsOn(const CTDropCapsDlg &dialog)
{
    return {dialog.positionButton(0)->isChecked(), dialog.positionButton(1)->isChecked(),
            dialog.positionButton(2)->isChecked()};
}

} // namespace

class tst_DropCapsDlg : public QObject
{
    Q_OBJECT
private slots:
    // The hook set in colour() captures locals by reference, so it must not stay installed once
    // that function has returned.
    void cleanup() { MessageBox::setDialogHook({}); }

    void fillsFromTheTarget();
    void positionButtonsExcludeEachOther_data();
    void positionButtonsExcludeEachOther();
    void okUntouchedWritesButReportsNothing();
    void fieldsReportTheirBits_data();
    void fieldsReportTheirBits();
    void mixedValues();
    void mixedFontNameEmptyEntryReportsNothing();
    void typedFontName_data();
    void typedFontName();
    void colour_data();
    void colour();
    void cancelLeavesTheTarget();
};

void tst_DropCapsDlg::fillsFromTheTarget()
{
    // Three different numbers, so that a value shown in the wrong box fails the test.
    DropCapsStyle caps;
    caps.LineCount = 3;
    caps.Distance = 4;
    caps.VerticalPos = 5;
    caps.Position = DropCapsStyle::Outside;
    caps.FontName = QStringLiteral("no such family");
    CTDropCapsDlg dialog(nullptr, "d", &caps, &caps);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Drop Cap"));
    QVERIFY(dialog.isModal());
    QCOMPARE(positionsOn(dialog), (QList<bool> {false, false, true}));
    // The style starts with a CharacterCount of 0, yet the box shows 1 and is locked.
    QCOMPARE(dialog.characterCountBox()->editor()->text(), QStringLiteral("1"));
    QVERIFY(!dialog.characterCountBox()->isEnabled());
    QCOMPARE(dialog.lineCountBox()->editor()->text(), QStringLiteral("3"));
    QCOMPARE(dialog.distanceBox()->editor()->text(), QStringLiteral("4px"));
    QCOMPARE(dialog.verticalPositionBox()->editor()->text(), QStringLiteral("5px"));
    // A family the font list lacks is kept as it is.
    QCOMPARE(dialog.fontNameBox()->currentText(), QStringLiteral("no such family"));
    QVERIFY(dialog.fontNameBox()->count() > 0);
    // Filling the fields from the style must not count as a change by the user.
    QCOMPARE(dialog.changeMask(), 0);
}

void tst_DropCapsDlg::positionButtonsExcludeEachOther_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("pressed");

    QTest::newRow("none to dropped") << 0 << 1;
    QTest::newRow("dropped to in margin") << 1 << 2;
    QTest::newRow("in margin to none") << 2 << 0;
    // Pressing the button that is on leaves it on.
    QTest::newRow("dropped again") << 1 << 1;
}

void tst_DropCapsDlg::positionButtonsExcludeEachOther()
{
    QFETCH(int, from);
    QFETCH(int, pressed);

    DropCapsStyle caps;
    // The position values and the button indexes are the same numbers, so one column serves for
    // both.
    caps.Position = from;
    CTDropCapsDlg dialog(nullptr, "d", &caps, &caps);
    dialog.positionButton(pressed)->click();
    QList<bool> expected {false, false, false};
    expected[pressed] = true;
    QCOMPARE(positionsOn(dialog), expected);

    dialog.slotOKButton();
    // A press reports the position even in the row "dropped again", where the value stays 1.
    QCOMPARE(dialog.result(), 0x8);
    QCOMPARE(caps.Position, pressed);
    QCOMPARE(caps.CharacterCount, 1);
    QVERIFY(!caps.isInherited(DropCapsStyle::PositionBit | DropCapsStyle::CharacterCountBit));
}

void tst_DropCapsDlg::okUntouchedWritesButReportsNothing()
{
    DropCapsStyle caps;
    caps.LineCount = 4;
    CTDropCapsDlg dialog(nullptr, "d", &caps, &caps);
    dialog.slotOKButton();
    // OK with nothing changed gives 0, the same number that Cancel leaves, though the style is
    // written all the same.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(caps.CharacterCount, 1);
    QCOMPARE(caps.LineCount, 4);
    QCOMPARE(caps.FontName, QStringLiteral("helvetica"));
    // Inherited starts at -1, with every bit set. OK clears the low seven bits, so the fields
    // become the style's own even where none was changed.
    QCOMPARE(caps.Inherited & 0x7f, 0);
}

void tst_DropCapsDlg::fieldsReportTheirBits_data()
{
    QTest::addColumn<int>("field"); // 0 line count, 1 distance, 2 vertical position
    QTest::addColumn<int>("bit");

    QTest::newRow("line count") << 0 << 0x2;
    QTest::newRow("distance") << 1 << 0x4;
    QTest::newRow("vertical position") << 2 << 0x10;
}

void tst_DropCapsDlg::fieldsReportTheirBits()
{
    QFETCH(int, field);
    QFETCH(int, bit);

    DropCapsStyle caps;
    CTDropCapsDlg dialog(nullptr, "d", &caps, &caps);
    CTSpinBox *boxes[]
            = {dialog.lineCountBox(), dialog.distanceBox(), dialog.verticalPositionBox()};
    // The bare number is taken also in the boxes that show their value with "px".
    boxes[field]->editor()->setText(QStringLiteral("7"));
    dialog.slotOKButton();
    QCOMPARE(dialog.result(), bit);
    // In the order of boxes above, so that field picks the value belonging to the edited box.
    const qint32 stored[] = {caps.LineCount, caps.Distance, caps.VerticalPos};
    QCOMPARE(stored[field], 7);
}

void tst_DropCapsDlg::mixedValues()
{
    DropCapsStyle caps;
    caps.Position = DropCapsStyle::Inside;
    caps.LineCount = 2;
    CTDropCapsDlg dialog(nullptr, "d", &caps, &caps);
    // Line count, distance, position and vertical position: no button is on and the boxes read
    // "Auto", whatever the style holds.
    dialog.setMixed(0x2 | 0x4 | 0x8 | 0x10);
    QCOMPARE(positionsOn(dialog), (QList<bool> {false, false, false}));
    QCOMPARE(dialog.lineCountBox()->editor()->text(), QStringLiteral("Auto"));
    QCOMPARE(dialog.distanceBox()->editor()->text(), QStringLiteral("Auto"));
    QCOMPARE(dialog.verticalPositionBox()->editor()->text(), QStringLiteral("Auto"));
    QCOMPARE(dialog.changeMask(), 0);

    dialog.lineCountBox()->editor()->setText(QStringLiteral("3"));
    // Only the field that was given a value comes back in the result. The boxes still at "Auto"
    // add no bit.
    dialog.slotOKButton();
    QCOMPARE(dialog.result(), 0x2);
    QCOMPARE(caps.LineCount, 3);
    // No position chosen: the target keeps its own.
    QCOMPARE(caps.Position, int(DropCapsStyle::Inside));
}

void tst_DropCapsDlg::mixedFontNameEmptyEntryReportsNothing()
{
    DropCapsStyle caps;
    CTDropCapsDlg dialog(nullptr, "d", &caps, &caps);
    dialog.setMixed(0x20);
    QComboBox *fonts = dialog.fontNameBox();
    // A mixed font is shown by an empty entry at the head of the list, so the first family is at
    // index 1.
    QCOMPARE(fonts->currentIndex(), 0);
    QVERIFY(fonts->currentText().isEmpty());

    FormDriver::choose(fonts, 0);
    QCOMPARE(dialog.changeMask(), 0);
    FormDriver::choose(fonts, 1);
    QCOMPARE(dialog.changeMask(), 0x20);
    dialog.slotOKButton();
    QCOMPARE(caps.FontName, fonts->itemText(1));
}

void tst_DropCapsDlg::typedFontName_data()
{
    QTest::addColumn<bool>("listed"); // typed as a listed family, in another case
    QTest::newRow("listed family, another case") << true;
    QTest::newRow("family the list lacks") << false;
}

// A font name typed into the box, not chosen from the list, is what OK gives the capital: a
// listed family matched in any case, as the font dialog matches it, else the name as typed.
void tst_DropCapsDlg::typedFontName()
{
    QFETCH(bool, listed);
    DropCapsStyle caps;
    CTDropCapsDlg dialog(nullptr, "d", &caps, &caps);
    dialog.show();
    dialog.activateWindow();
    // The keys below go to the focus widget, which exists only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QComboBox *fonts = dialog.fontNameBox();
    QVERIFY(fonts->count() > 1);
    const QString family = fonts->itemText(1);
    const QString typed = listed ? family.toUpper() : QStringLiteral("NoSuchFont");
    QTest::mouseClick(fonts->lineEdit(), Qt::LeftButton);
    // Selects the name already there, so that the typed one replaces it instead of being added to
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QPushButton *ok = nullptr;
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String("&OK"))
            ok = b;
    }
    QVERIFY(ok);
    // OK follows the typing directly, with no Return and no entry chosen, so the dialog has to
    // take the name from the field itself.
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), 0x20);
    QCOMPARE(caps.FontName, listed ? family : typed);
}

void tst_DropCapsDlg::colour_data()
{
    QTest::addColumn<int>("answer"); // 0 cancel, 1 a colour, 2 transparent
    QTest::addColumn<int>("mask");
    QTest::addColumn<uint>("pixel");

    QTest::newRow("cancelled") << 0 << 0 << uint(0x000000);
    // The colour the hook answers with, QColor(200, 0, 0): 200 is 0xc8 and lands in the red byte,
    // giving 0xc80000.
    QTest::newRow("red") << 1 << 0x40 << uint(0xc80000);
    QTest::newRow("transparent") << 2 << 0x40 << uint(noColorPixel);
}

void tst_DropCapsDlg::colour()
{
    QFETCH(int, answer);
    QFETCH(int, mask);
    QFETCH(uint, pixel);

    DropCapsStyle caps;
    CTDropCapsDlg dialog(nullptr, "d", &caps, &caps);
    bool offered = false;
    // Answers in place of the user when the nested colour dialog would be shown; the number
    // returned is taken as that dialog's result.
    MessageBox::setDialogHook([&](QDialog *shown) {
        auto *colours = qobject_cast<CTColorDialog *>(shown);
        if (!colours)
            return int(QDialog::Rejected);
        // Kept for a check after the click, because QVERIFY returns without a value and so can't
        // stand in a lambda that returns int. If the hook isn't called, offered stays false and
        // the test fails.
        offered = colours->transparentBox() && colours->parentWidget() == &dialog;
        if (answer == 0)
            return int(QDialog::Rejected);
        if (answer == 2)
            colours->transparentBox()->setChecked(true);
        // Set in the transparent row too, where the ticked box must win over the colour.
        colours->color = QColor(200, 0, 0);
        return int(QDialog::Accepted);
    });
    dialog.colorButton()->click();
    QVERIFY(offered);
    QCOMPARE(dialog.changeMask(), mask);
    dialog.slotOKButton();
    QCOMPARE(uint(colorToPixel(caps.Color)), pixel);
}

void tst_DropCapsDlg::cancelLeavesTheTarget()
{
    DropCapsStyle caps;
    // A copy taken before the dialog opens, since the dialog works on caps itself.
    const DropCapsStyle before = caps;
    CTDropCapsDlg dialog(nullptr, "d", &caps, &caps);
    dialog.positionButton(2)->click();
    dialog.lineCountBox()->editor()->setText(QStringLiteral("9"));
    FormDriver::buttonOf(&dialog, QStringLiteral("&Cancel"))->click();
    QCOMPARE(dialog.result(), 0);
    QVERIFY(caps == before);
    QCOMPARE(caps.CharacterCount, 0);
    // Still -1: the edits stayed in the widgets, and no inherited bit was cleared as OK would do.
    QCOMPARE(caps.Inherited, -1);
}

// QTEST_MAIN creates the QApplication the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_DropCapsDlg)
#include "tst_dropcapsdlg.moc"
