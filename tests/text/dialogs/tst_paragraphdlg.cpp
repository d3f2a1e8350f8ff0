/*
 * Exercises the paragraph dialog from filling to OK or Cancel, working its widgets directly and
 * never showing it. The dialog is built over a ParagraphStyle, edits a working copy, and writes to
 * the style on OK. A change mask records which groups of values were touched; setMixed, called
 * right after construction, names the values that differ within a selection and restarts that mask
 * at 0. Margins, tabs and drop caps have dialogs of their own, which a hook in MessageBox answers
 * in place of a user. Drop caps report through a separate mask that is joined into the result.
 */
#include "text/dialogs/paragraphdlg.h"

#include "app/messagebox.h"
#include "app/widgets/spinbox.h"
#include "formdriver.h"
#include "text/dialogs/dropcapsdlg.h"
#include "text/dialogs/marginsdlg.h"
#include "text/dialogs/tabdlg.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/paragraphstyle.h"
#include "text/model/tabstyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace FormDriver;

namespace {

// QLineEdit::setText replaces the whole text, px suffix included, and emits textChanged but not
// textEdited. A slot connected to textEdited alone would not run here.
void type(CTSpinBox *box, const QString &text) { box->editor()->setText(text); }

// What the user does in the dialog before OK.
enum Action {
    Hanging12,
    AlignRight,
    LineSpaceExactly,
    LineSpaceOneAndHalf,
    DontHyphenate,
    KeepSomeLines,
    FirstLineValue,
};

} // namespace

class tst_ParagraphDlg : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this after each test function and each data row, also after a failure. The
    // hooks capture locals of the test by reference, so one left behind would refer to dead
    // variables.
    void cleanup() { MessageBox::setDialogHook({}); }

    void fillsFromTheStyle_data();
    void fillsFromTheStyle();
    void okWritesAndReports_data();
    void okWritesAndReports();
    void mixedListsStartEmpty_data();
    void mixedListsStartEmpty();
    void mixedValuesOkUntouchedChangesNothing();
    void mixedKeepLinesDecidesOnClick();
    void startMovesEnd();
    void subDialogs_data();
    void subDialogs();
    void dropCapsResultJoinsTheResult();
    void dropCapsSecondOpeningKeepsTheFirstOnesValues();
    void cancelLeavesTheTarget();

private:
    // The dialog the paragraph dialog opens next goes to work, whose answer it returns.
    void onSubDialog(std::function<int(QDialog *)> work) { MessageBox::setDialogHook(work); }
};

void tst_ParagraphDlg::fillsFromTheStyle_data()
{
    QTest::addColumn<int>("lineSpaceType");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<bool>("allLines");
    QTest::addColumn<QString>("spacingText");
    QTest::addColumn<bool>("spacingEnabled");
    QTest::addColumn<QString>("firstLineChoice");
    QTest::addColumn<QString>("firstLineText");

    // A positive first line is shown as it is under First Line. The fixed line spacing shows 1 in
    // a disabled box, not the 17 stored in the style.
    QTest::newRow("single") << 0 << 10 << true << "1" << false << "First Line"
                            << "10px";
    // The special text stands in for the value, which sits at its minimum.
    QTest::newRow("1.5") << 1 << 0 << true << "1.5" << false << "First Line"
                         << "0px";
    QTest::newRow("double") << 2 << 0 << false << "2" << false << "First Line"
                            << "0px";
    // A negative first line means hanging: -12 is shown as Hanging with 12px, the sign moving into
    // the list. The multiline value is a plain number, without px.
    QTest::newRow("multiline") << 3 << -12 << false << "17" << true << "Hanging"
                               << "12px";
    QTest::newRow("exactly") << 4 << -1 << true << "17px" << true << "Hanging"
                             << "1px";
}

void tst_ParagraphDlg::fillsFromTheStyle()
{
    QFETCH(int, lineSpaceType);
    QFETCH(int, firstLine);
    QFETCH(bool, allLines);
    QFETCH(QString, spacingText);
    QFETCH(bool, spacingEnabled);
    QFETCH(QString, firstLineChoice);
    QFETCH(QString, firstLineText);

    ParagraphStyle style;
    style.LineSpaceType = lineSpaceType;
    // The same 17 goes into every row, but only types 3 and 4 show it; the fixed spacings ignore
    // it.
    style.LineSpace = 17;
    style.FirstLine = firstLine;
    style.Align = ParagraphStyle::AlignCenter;
    style.KeepLine = true;
    style.AllLines = allLines;
    style.StartKeepLine = 3;
    style.EndKeepLine = 7;
    CTParagraphDlg dialog(nullptr, "p", &style);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Paragraph Formatting"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.alignmentBox()->currentText(), QStringLiteral("Center"));
    QCOMPARE(dialog.lineSpaceBox()->currentIndex(), lineSpaceType);
    QCOMPARE(dialog.lineSpaceValueBox()->editor()->text(), spacingText);
    QCOMPARE(dialog.lineSpaceValueBox()->isEnabled(), spacingEnabled);
    QCOMPARE(dialog.firstLineBox()->currentText(), firstLineChoice);
    QCOMPARE(dialog.firstLineValueBox()->editor()->text(), firstLineText);
    QVERIFY(dialog.hyphenateButton()->isChecked());
    QVERIFY(dialog.keepLinesBox()->isChecked());
    QVERIFY(dialog.keepLinesFrame()->isEnabled());
    QCOMPARE(dialog.keepAllLinesButton()->isChecked(), allLines);
    // The line numbers can be edited only when not all lines are kept together, yet the boxes are
    // filled with 3 and 7 either way.
    QCOMPARE(dialog.startBox()->isEnabled(), !allLines);
    QCOMPARE(dialog.startBox()->value(), 3.0);
    QCOMPARE(dialog.endBox()->value(), 7.0);
    // Filling the widgets must not count as a change. The mask keeps its starting 1 and gains no
    // other bit.
    QCOMPARE(dialog.changeMask(), 1);
}

void tst_ParagraphDlg::okWritesAndReports_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("bit");

    // The kind of first line and its size share one bit, since both end up in the single signed
    // FirstLine.
    QTest::newRow("hanging 12") << int(Hanging12) << 0x80;
    QTest::newRow("first line value") << int(FirstLineValue) << 0x80;
    QTest::newRow("alignment right") << int(AlignRight) << 0x20;
    QTest::newRow("exactly") << int(LineSpaceExactly) << 0x40;
    QTest::newRow("1.5 line") << int(LineSpaceOneAndHalf) << 0x40;
    QTest::newRow("don't hyphenate") << int(DontHyphenate) << 0x100;
    QTest::newRow("keep some lines") << int(KeepSomeLines) << 0x400;
}

void tst_ParagraphDlg::okWritesAndReports()
{
    QFETCH(int, action);
    QFETCH(int, bit);

    ParagraphStyle style;
    // 23 lets the test tell a kept line spacing from a rewritten one.
    style.LineSpace = 23;
    style.FirstLine = 4;
    style.KeepLine = true;
    ParagraphStyle expected = style;
    CTParagraphDlg dialog(nullptr, "p", &style);
    switch (action) {
    case Hanging12:
        choose(dialog.firstLineBox(), 1);
        type(dialog.firstLineValueBox(), QStringLiteral("12"));
        // The box holds 12 and the list says Hanging, so OK has to join them into -12.
        expected.FirstLine = -12;
        break;
    case FirstLineValue:
        type(dialog.firstLineValueBox(), QStringLiteral("30"));
        expected.FirstLine = 30;
        break;
    case AlignRight:
        choose(dialog.alignmentBox(), 1);
        expected.Align = ParagraphStyle::AlignRight;
        break;
    case LineSpaceExactly:
        choose(dialog.lineSpaceBox(), 4);
        // Switching to Exactly brings up the 23 of the style, with its suffix, and opens the box
        // for typing.
        QCOMPARE(dialog.lineSpaceValueBox()->editor()->text(), QStringLiteral("23px"));
        QVERIFY(dialog.lineSpaceValueBox()->isEnabled());
        expected.LineSpaceType = ParagraphStyle::Exact;
        break;
    case LineSpaceOneAndHalf:
        choose(dialog.lineSpaceBox(), 1);
        QCOMPARE(dialog.lineSpaceValueBox()->editor()->text(), QStringLiteral("1.5"));
        QVERIFY(!dialog.lineSpaceValueBox()->isEnabled());
        expected.LineSpaceType = ParagraphStyle::OneAndHalf;
        // 1.5 is only the text shown for the box's minimum. OK therefore stores 0 as the value,
        // and LineSpaceType alone tells that the spacing is one and a half.
        expected.LineSpace = 0;
        break;
    case DontHyphenate:
        dialog.dontHyphenateButton()->click();
        expected.Hyphenate = false;
        break;
    case KeepSomeLines:
        QVERIFY(!dialog.startBox()->isEnabled());
        dialog.keepSomeLinesButton()->click();
        QVERIFY(dialog.startBox()->isEnabled());
        QVERIFY(dialog.endBox()->isEnabled());
        expected.AllLines = false;
        break;
    default:
        // QFAIL returns from the test function, so nothing below runs with an unknown action.
        QFAIL("no such action");
    }
    // OK writes the line spacing even when the action was about something else: 23 becomes 1 for
    // the untouched fixed spacing and stays 23 only for Exactly.
    if (action != LineSpaceOneAndHalf)
        expected.LineSpace = action == LineSpaceExactly ? 23 : 1;
    dialog.slotOKButton();

    // Without a selection the mask starts at 1.
    QCOMPARE(dialog.result(), 1 | bit);
    // The result joins this dialog's own mask with that of the drop caps. No drop caps dialog was
    // opened, so the second is 0 and the first equals the result.
    QCOMPARE(dialog.resultMask(), 1 | bit);
    QCOMPARE(dialog.dropCapsResultMask(), 0);
    QCOMPARE(style.Align, expected.Align);
    QCOMPARE(style.FirstLine, expected.FirstLine);
    QCOMPARE(style.LineSpaceType, expected.LineSpaceType);
    QCOMPARE(style.LineSpace, expected.LineSpace);
    QCOMPARE(style.Hyphenate, expected.Hyphenate);
    QCOMPARE(style.AllLines, expected.AllLines);
    // Every value was written: no bit of the record is inherited any more.
    QCOMPARE(style.Inherited & (0x20 | 0x40 | 0x80 | 0x100 | 0x400), 0);
}

void tst_ParagraphDlg::mixedListsStartEmpty_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("list"); // 0 alignment, 1 line space, 2 first line
    QTest::addColumn<int>("pick"); // index among the entries shown with the empty one
    QTest::addColumn<QString>("picked");
    QTest::addColumn<int>("expectedMask");

    // The empty entry sits in front and moves the real ones down by one: Right is index 1 in a
    // plain list and index 2 here.
    QTest::newRow("alignment right") << 0x20 << 0 << 2 << "Right" << 0x20;
    // Choosing the empty entry again is no decision, so the mask stays 0.
    QTest::newRow("alignment empty again") << 0x20 << 0 << 0 << "" << 0;
    QTest::newRow("line space double") << 0x40 << 1 << 3 << "Double" << 0x40;
    QTest::newRow("line space empty again") << 0x40 << 1 << 0 << "" << 0;
    QTest::newRow("first line hanging") << 0x80 << 2 << 2 << "Hanging" << 0x80;
}

void tst_ParagraphDlg::mixedListsStartEmpty()
{
    QFETCH(int, mask);
    QFETCH(int, list);
    QFETCH(int, pick);
    QFETCH(QString, picked);
    QFETCH(int, expectedMask);

    ParagraphStyle style;
    CTParagraphDlg dialog(nullptr, "p", &style);
    dialog.setMixed(mask, 0);
    QComboBox *combo = list == 0 ? dialog.alignmentBox()
            : list == 1          ? dialog.lineSpaceBox()
                                 : dialog.firstLineBox();
    // The index is 0 and not -1: the empty text is an entry of the list, not a missing selection.
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->currentText(), QString());
    if (list == 1)
        QCOMPARE(dialog.lineSpaceValueBox()->editor()->text(), QStringLiteral("Auto"));
    // Counted before the choice, because choosing a real entry removes the empty one and shortens
    // the list.
    const int before = combo->count();

    choose(combo, pick);
    QCOMPARE(combo->currentText(), picked);
    // A real entry takes the empty one's place for good.
    QCOMPARE(combo->count(), picked.isEmpty() ? before : before - 1);
    // setMixed took away the starting 1, so the mask holds just the bit of the list that was used.
    QCOMPARE(dialog.changeMask(), expectedMask);
    if (list == 1 && picked.isEmpty())
        QCOMPARE(dialog.lineSpaceValueBox()->editor()->text(), QStringLiteral("Auto"));
}

void tst_ParagraphDlg::mixedValuesOkUntouchedChangesNothing()
{
    ParagraphStyle style;
    // These values differ from what an empty widget would give, so an unwanted write on OK would
    // be noticed.
    style.Align = ParagraphStyle::AlignJustify;
    style.LineSpaceType = ParagraphStyle::Double;
    style.LineSpace = 2;
    style.FirstLine = 8;
    style.margins()->Left = 7;
    style.tabs()->addTab(40, 1, QChar(), 1, 0, 1, 0);
    CTParagraphDlg dialog(nullptr, "p", &style);
    // The first mask covers alignment, line space, first line, hyphenation, margins and tabs; the
    // second belongs to the drop caps and uses its own numbering.
    dialog.setMixed(0x20 | 0x40 | 0x80 | 0x100 | 0x10 | 0x8, 0x2);

    // Neither button is checked while the hyphenation is mixed, which leaves the question open
    // until the user clicks one.
    QVERIFY(!dialog.hyphenateButton()->isChecked());
    QVERIFY(!dialog.dontHyphenateButton()->isChecked());
    // Mixed margins and tabs are blank in the working copy: Left goes from 7 to 0 and the one tab
    // is gone.
    QCOMPARE(dialog.workingCopy().margins()->Left, 0);
    QCOMPARE(dialog.workingCopy().tabs()->count(), 0);
    QCOMPARE(dialog.changeMask(), 0);

    dialog.slotOKButton();
    // OK with nothing touched gives 0, the same result as Cancel, so a caller can take 0 as
    // nothing to apply.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(dialog.resultMask(), 0);
    // The lists still on their empty entries left their values alone.
    QCOMPARE(style.Align, ParagraphStyle::AlignJustify);
    QCOMPARE(style.LineSpaceType, ParagraphStyle::Double);
    QCOMPARE(style.FirstLine, 8);
}

void tst_ParagraphDlg::mixedKeepLinesDecidesOnClick()
{
    ParagraphStyle style;
    CTParagraphDlg dialog(nullptr, "p", &style);
    dialog.setMixed(0x400, 0);
    QVERIFY(dialog.keepLinesBox()->isTristate());
    QCOMPARE(dialog.keepLinesBox()->checkState(), Qt::PartiallyChecked);
    QVERIFY(!dialog.keepLinesFrame()->isEnabled());

    // A tristate QCheckBox goes from partly checked to checked on a click. The dialog then turns
    // tristate off, so further clicks switch between on and off and cannot lead back to mixed.
    dialog.keepLinesBox()->click();
    QVERIFY(!dialog.keepLinesBox()->isTristate());
    QCOMPARE(dialog.keepLinesBox()->checkState(), Qt::Checked);
    QVERIFY(dialog.keepLinesFrame()->isEnabled());
    QCOMPARE(dialog.changeMask(), 0x400);

    dialog.keepLinesBox()->click();
    QCOMPARE(dialog.keepLinesBox()->checkState(), Qt::Unchecked);
    QVERIFY(!dialog.keepLinesFrame()->isEnabled());
    dialog.slotOKButton();
    QVERIFY(!style.KeepLine);
}

void tst_ParagraphDlg::startMovesEnd()
{
    ParagraphStyle style;
    style.KeepLine = true;
    style.AllLines = false;
    style.StartKeepLine = 1;
    style.EndKeepLine = 3;
    CTParagraphDlg dialog(nullptr, "p", &style);

    type(dialog.startBox(), QStringLiteral("5"));
    // The end must lie at least one line after the start. Typing 5 raises the end's minimum to 6,
    // and the old end of 3 is pulled up with it, while the maximum stays 99.
    QCOMPARE(dialog.endBox()->value(), 6.0);
    QCOMPARE(dialog.endBox()->minValue(), 6.0);
    QCOMPARE(dialog.endBox()->maxValue(), 99.0);
    // Tested with & because without setMixed the mask also carries its starting 1.
    QVERIFY(dialog.changeMask() & 0x400);

    // Below the end, the start only narrows the end's range.
    type(dialog.startBox(), QStringLiteral("2"));
    QCOMPARE(dialog.endBox()->value(), 6.0);
    QCOMPARE(dialog.endBox()->minValue(), 3.0);
    dialog.slotOKButton();
    // The end stays at the 6 it was pushed to; lowering the start to 2 does not bring back the
    // original 3.
    QCOMPARE(style.StartKeepLine, 2);
    QCOMPARE(style.EndKeepLine, 6);
}

void tst_ParagraphDlg::subDialogs_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("bit");

    QTest::newRow("margins accepted") << "&Margins..." << true << 0x10;
    QTest::newRow("margins cancelled") << "&Margins..." << false << 0;
    QTest::newRow("tabs accepted") << "&Tabs..." << true << 0x8;
    QTest::newRow("tabs cancelled") << "&Tabs..." << false << 0;
}

void tst_ParagraphDlg::subDialogs()
{
    QFETCH(QString, button);
    QFETCH(bool, accept);
    QFETCH(int, bit);

    ParagraphStyle style;
    style.margins()->Top = 4;
    CTParagraphDlg dialog(nullptr, "p", &style);
    // Nothing is mixed here, but the call clears the starting 1, so the mask can be compared with
    // the bare bit.
    dialog.setMixed(0, 0);
    QStringList seen;
    bool parentSeen = false;
    double topSeen = -1;
    // The hook runs inside the click below, while the captured locals are alive. What it returns
    // is the answer the paragraph dialog gets from the sub-dialog.
    onSubDialog([&](QDialog *sub) {
        seen << sub->objectName() << sub->windowTitle();
        parentSeen = sub->parentWidget() == &dialog;
        if (auto *margins = qobject_cast<CTMarginsDlg *>(sub)) {
            topSeen = margins->topBox()->value();
            type(margins->leftBox(), QStringLiteral("9"));
            // The 9 is typed in both rows, so the cancelled one proves that reject() drops an edit
            // that was really made.
            accept ? margins->slotOKButton() : margins->reject();
        } else if (auto *tabs = qobject_cast<CTTabDlg *>(sub)) {
            tabs->positionField()->setText(QStringLiteral("64"));
            // The tab is set before the answer is given, so the cancelled row too has something to
            // throw away.
            tabs->slotSetButton();
            accept ? tabs->slotOKButton() : tabs->reject();
        }
        return sub->result();
    });
    buttonOf(&dialog, button)->click();
    // value() gives an empty string when the list is too short, so a hook that never ran fails the
    // comparison instead of reading out of bounds.
    QCOMPARE(seen.value(0), QStringLiteral(" Paragraph "));
    QCOMPARE(seen.value(1),
             button == "&Margins..." ? QStringLiteral("Margins") : QStringLiteral("Tabs"));
    QVERIFY(parentSeen);
    if (button == "&Margins...")
        QCOMPARE(topSeen, 4.0);
    // The bit is set as soon as the sub-dialog is accepted, before the paragraph dialog's own OK.
    QCOMPARE(dialog.changeMask(), bit);

    dialog.slotOKButton();
    QCOMPARE(style.margins()->Left, bit == 0x10 ? 9 : 0);
    QCOMPARE(style.tabs()->count(), bit == 0x8 ? 1 : 0);
}

void tst_ParagraphDlg::dropCapsResultJoinsTheResult()
{
    ParagraphStyle style;
    CTParagraphDlg dialog(nullptr, "p", &style);
    dialog.setMixed(0, 0x2);
    onSubDialog([](QDialog *sub) {
        auto *dropCaps = qobject_cast<CTDropCapsDlg *>(sub);
        if (!dropCaps)
            return 0;
        // The mask of the selection reaches the drop caps dialog.
        if (dropCaps->lineCountBox()->editor()->text() != QStringLiteral("Auto"))
            return 0;
        dropCaps->lineCountBox()->editor()->setText(QStringLiteral("3"));
        dropCaps->fontNameBox()->setEditText(QStringLiteral("courier"));
        // QComboBox emits no activated signal for text set from code, so the test calls the slot
        // itself.
        dropCaps->slotFontNameComboBox(0);
        dropCaps->slotOKButton();
        return dropCaps->result();
    });
    buttonOf(&dialog, QStringLiteral("&Drop Cap..."))->click();
    dialog.slotOKButton();

    // 0x4 from the paragraph mask and 0x22 from the drop caps mask make 0x26. In the joined number
    // 0x20 is ambiguous, being the alignment in one mask and the font name in the other, so the
    // two masks are checked separately below.
    QCOMPARE(dialog.result() & 0x26, 0x26);
    QCOMPARE(dialog.resultMask(), 0x4);
    QCOMPARE(dialog.dropCapsResultMask(), 0x22);
    QCOMPARE(style.dropCaps()->LineCount, 3);
    QCOMPARE(style.dropCaps()->FontName, QStringLiteral("courier"));
}

void tst_ParagraphDlg::dropCapsSecondOpeningKeepsTheFirstOnesValues()
{
    ParagraphStyle style;
    CTParagraphDlg dialog(nullptr, "p", &style);
    dialog.setMixed(0, 0x2 | 0x10);
    int opening = 0;
    QString secondLineCount;
    QString secondVertical;
    onSubDialog([&](QDialog *sub) {
        auto *dropCaps = qobject_cast<CTDropCapsDlg *>(sub);
        if (!dropCaps)
            return 0;
        // The first opening sets only the line count. The second reads what is shown and changes
        // only the position, so each leaves a different bit.
        if (++opening == 1) {
            dropCaps->lineCountBox()->editor()->setText(QStringLiteral("3"));
        } else {
            secondLineCount = dropCaps->lineCountBox()->editor()->text();
            secondVertical = dropCaps->verticalPositionBox()->editor()->text();
            dropCaps->positionButton(1)->click();
        }
        dropCaps->slotOKButton();
        return dropCaps->result();
    });
    // Each click returns only after the hook has answered, so the two openings run one after the
    // other on the same paragraph dialog.
    QPushButton *button = buttonOf(&dialog, QStringLiteral("&Drop Cap..."));
    button->click();
    button->click();
    dialog.slotOKButton();

    // The line count set in the first opening is shown and kept, the one still mixed is not.
    QCOMPARE(secondLineCount, QStringLiteral("3"));
    QCOMPARE(secondVertical, QStringLiteral("Auto"));
    // The masks of both openings add up: 0x2 for the line count from the first and 0x8 for the
    // position from the second. 0x10 is absent because the vertical position stayed on Auto.
    QCOMPARE(dialog.dropCapsResultMask(), 0x2 | 0x8);
    QCOMPARE(style.dropCaps()->LineCount, 3);
    QCOMPARE(style.dropCaps()->Position, 1);
}

void tst_ParagraphDlg::cancelLeavesTheTarget()
{
    ParagraphStyle style;
    style.FirstLine = 5;
    const ParagraphStyle before = style;
    CTParagraphDlg dialog(nullptr, "p", &style);
    onSubDialog([](QDialog *sub) {
        if (auto *margins = qobject_cast<CTMarginsDlg *>(sub)) {
            type(margins->topBox(), QStringLiteral("20"));
            // Accepting the margins puts the 20 into the working copy only; the Cancel of the
            // paragraph dialog must drop it as well.
            margins->slotOKButton();
        }
        return sub->result();
    });
    buttonOf(&dialog, QStringLiteral("&Margins..."))->click();
    // With OK this would turn the first line of 5 into a hanging one, stored as -5.
    choose(dialog.firstLineBox(), 1);
    buttonOf(&dialog, QStringLiteral("&Cancel"))->click();
    QCOMPARE(dialog.result(), 0);
    QVERIFY(style == before);
    // -1 has all bits set, so no value has been marked as written. OK would have cleared bits such
    // as 0x80.
    QCOMPARE(style.Inherited, -1);
}

// The test class is declared in a .cpp, so its moc output has to be included after it; without
// that, the Q_OBJECT members would have no definitions.
QTEST_MAIN(tst_ParagraphDlg)
#include "tst_paragraphdlg.moc"
