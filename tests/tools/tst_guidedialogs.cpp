/*
 * Opens the grid, guideline and copy dialogs without a document and checks them through their
 * accessors and simulated input. The grid tests write a settings record into the form and read it
 * back, or look at which fields become enabled. The colour test needs an active window and
 * replaces modal windows with hooks that log to a list, so that their order can be compared. The
 * remaining tests click check boxes and radio buttons and look at the fields that depend on them.
 */
#include "tools/guides/copyguideline.h"
#include "tools/guides/gridoptdlg.h"
#include "tools/guides/guidelinesopt.h"

#include "app/messagebox.h"
#include "colour/pickers/colordialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

// The grid and guide dialogs: what their forms read back and which fields they enable.
class tst_GuideDialogs : public QObject
{
    Q_OBJECT
private slots:
    void gridFormRoundTrip();
    void gridEnabling_data();
    void gridEnabling();
    void guidelinesOptions();
    void rangeWordBeforeTheColourDialog();
    void copyDialogPageList();
};

void tst_GuideDialogs::gridFormRoundTrip()
{
    CTGridOptDlg dialog(nullptr, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Grid Options"));
    QCOMPARE(dialog.size(), QSize(270, 430));
    // Each field gets a value other than its default, so a field that the form fails to take over
    // or return shows up.
    CTGridSettings g;
    g.snap = true;
    g.horizontalSpacing = 12;
    g.verticalSpacing = 7;
    g.useMargins = false;
    g.horizontalOrigin = 4;
    g.verticalOrigin = 9;
    g.display = true;
    g.verticalLines = false;
    g.verticalEvery = 3;
    g.horizontalEvery = 0;
    dialog.setGridSettings(g);
    const CTGridSettings back = dialog.gridSettings();
    QCOMPARE(back.snap, g.snap);
    QCOMPARE(back.horizontalSpacing, 12);
    QCOMPARE(back.verticalSpacing, 7);
    QCOMPARE(back.useMargins, false);
    QCOMPARE(back.horizontalOrigin, 4);
    QCOMPARE(back.verticalOrigin, 9);
    QCOMPARE(back.display, true);
    QCOMPARE(back.verticalLines, false);
    QCOMPARE(back.verticalEvery, 3);
    QCOMPARE(back.horizontalEvery, 0);
    // The dialog lets a vertical spacing of 0 through; the record refuses it.
    dialog.verticalSpacingBox()->setValue(0);
    CTGridSettings stored;
    // The lower limit is applied by setValues, not by the form: the 0 read from the dialog is
    // stored as 1.
    stored.setValues(dialog.gridSettings());
    QCOMPARE(stored.verticalSpacing, 1);
}

void tst_GuideDialogs::gridEnabling_data()
{
    QTest::addColumn<bool>("useMargins");
    QTest::addColumn<bool>("display");
    QTest::addColumn<bool>("verticalLines");
    QTest::addColumn<bool>("originsOn");
    QTest::addColumn<bool>("everyOn");
    QTest::addColumn<bool>("verticalEveryOn");
    // Three rules lie behind the rows: the origins are enabled when margins are not used, the
    // "every" fields when the grid is displayed, and the vertical count when vertical lines are
    // switched on as well.
    QTest::newRow("defaults") << true << false << true << false << false << false;
    QTest::newRow("margins off") << false << false << true << true << false << false;
    QTest::newRow("display on") << true << true << true << false << true << true;
    QTest::newRow("display on, vertical lines off")
            << true << true << false << false << true << false;
}

void tst_GuideDialogs::gridEnabling()
{
    QFETCH(bool, useMargins);
    QFETCH(bool, display);
    QFETCH(bool, verticalLines);
    QFETCH(bool, originsOn);
    QFETCH(bool, everyOn);
    QFETCH(bool, verticalEveryOn);
    CTGridOptDlg dialog(nullptr, nullptr);
    CTGridSettings g;
    g.useMargins = useMargins;
    g.display = display;
    g.verticalLines = verticalLines;
    dialog.setGridSettings(g);
    // The slots are called directly, so the check covers what they derive from the form, whatever
    // setGridSettings has already updated.
    dialog.slotUseMarg();
    dialog.slotDisplay();
    QCOMPARE(dialog.horizontalOriginBox()->isEnabled(), originsOn);
    QCOMPARE(dialog.verticalOriginBox()->isEnabled(), originsOn);
    QCOMPARE(dialog.verticalEveryBox()->isEnabled(), everyOn);
    QCOMPARE(dialog.horizontalEverySpin()->isEnabled(), everyOn);
    QCOMPARE(dialog.horizontalEveryLabel()->isEnabled(), everyOn);
    QCOMPARE(dialog.verticalEverySpin()->isEnabled(), verticalEveryOn);
}

void tst_GuideDialogs::guidelinesOptions()
{
    CTGuideLinesOpt dialog(nullptr, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Guidelines Options"));
    // Until setOptions is called the dialog holds no colour, and an invalid QColor says so.
    QVERIFY(!dialog.color().isValid());
    dialog.setOptions(true, 22, QColor(1, 2, 3));
    QVERIFY(dialog.isSnap());
    QCOMPARE(dialog.snappingDistance(), 22);
    QCOMPARE(dialog.color(), QColor(1, 2, 3));
    // Unchecking greys the distance out but keeps it.
    dialog.snapBox()->click();
    QVERIFY(!dialog.isSnap());
    QVERIFY(!dialog.distanceBox()->isEnabled());
    QVERIFY(!dialog.distanceLabel()->isEnabled());
    QCOMPARE(dialog.snappingDistance(), 22);
    dialog.snapBox()->click();
    QVERIFY(dialog.distanceBox()->isEnabled());
}

// A distance past the range, then a click on the colour button: the range is said and the
// distance held, and the colour dialog waits for the next click; never two modal windows.
void tst_GuideDialogs::rangeWordBeforeTheColourDialog()
{
    // Both hooks write into this one list, so it records which window was asked for and in what
    // order. They return an answer at once in place of a user.
    QStringList shown;
    MessageBox::setMessageHook([&shown](const MessageBox::Request &request) {
        shown << request.text;
        return 0;
    });
    MessageBox::setDialogHook([&shown](QDialog *dialog) {
        if (qobject_cast<CTColorDialog *>(dialog))
            shown << QStringLiteral("colour dialog");
        return int(QDialog::Rejected);
    });
    CTGuideLinesOpt dialog(nullptr, "g");
    dialog.show();
    dialog.activateWindow();
    // Key events go to QApplication::focusWidget(), which is null while no window of the
    // application is active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *distance = dialog.findChild<QSpinBox *>();
    QTest::mouseClick(distance, Qt::LeftButton, {}, QPoint(10, 10));
    // Selecting all first makes the typed 500 replace the old number instead of being added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("500"));
    QPushButton *colour = nullptr;
    // The button is found by its label, as the dialog may hold other push buttons too.
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String("Set Default Color"))
            colour = b;
    }
    QVERIFY(colour);
    QTest::mouseClick(colour, Qt::LeftButton);
    // The message may arrive through the event loop, so the comparison is retried. It covers the
    // whole list, which also proves that the first click did not open the colour dialog.
    QTRY_COMPARE(shown, QStringList {QStringLiteral("Enter a number from 1 to 99.")});
    // The typed 500 is pulled back to the upper end of the range, so the second click finds a
    // valid distance and goes through.
    QCOMPARE(distance->value(), 99);
    QTest::mouseClick(colour, Qt::LeftButton);
    QCOMPARE(shown.last(), QStringLiteral("colour dialog"));
    // The hooks refer to the local list, so they have to be removed before it goes out of scope.
    MessageBox::setMessageHook({});
    MessageBox::setDialogHook({});
}

void tst_GuideDialogs::copyDialogPageList()
{
    CTCopyGuideLine dialog(nullptr, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Copy a Guideline"));
    QVERIFY(dialog.allPagesButton()->isChecked());
    QVERIFY(!dialog.comboBox()->isEnabled());
    // The page list is of use just for a single page, so it follows the radio buttons in both
    // directions.
    dialog.onePageButton()->click();
    QVERIFY(dialog.comboBox()->isEnabled());
    dialog.allPagesButton()->click();
    QVERIFY(!dialog.comboBox()->isEnabled());
}

QTEST_MAIN(tst_GuideDialogs)
#include "tst_guidedialogs.moc"
