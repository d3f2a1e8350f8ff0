/*
 * Drives a tab-stop dialog through its widgets and slots and checks both what it shows and what it
 * stores. The dialog edits a working copy of a TabStyle: Set and Delete change that copy and the
 * visible list, and only OK carries the stops and the default interval to the target, while Cancel
 * drops them. Tests therefore look at the position list and workingCopy() before confirmation and
 * at the TabStyle itself afterwards. Each test builds its own target and dialog, so no state
 * passes between them.
 */
#include "text/dialogs/tabdlg.h"

#include "formdriver.h"
#include "text/model/tabstyle.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Collects the entry texts in row order, so a comparison checks the order of the list as well as
// its content.
QStringList listed(const CTTabDlg &dialog)
{
    QStringList texts;
    for (int i = 0; i < dialog.positionList()->count(); ++i)
        texts << dialog.positionList()->item(i)->text();
    return texts;
}

// The counterpart of listed() for the stored stops: it takes the positions by index, so tests can
// see that model and list agree.
QList<int> positions(const TabStyle &tabs)
{
    QList<int> list;
    for (int i = 0; i < tabs.count(); ++i)
        list << tabs.tabAt(i).Position;
    return list;
}

// The user types a position, picks an alignment and presses Set.
void setStop(CTTabDlg &dialog, const QString &position, int alignment = 0)
{
    // The position has to come first: while that field is empty the alignment box and the Set
    // button are disabled, and click() on a disabled button does nothing.
    dialog.positionField()->setText(position);
    dialog.alignmentBox()->setCurrentIndex(alignment);
    dialog.setButton()->click();
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data is not a test
// itself but fills the table for the slot of the same name, which then runs once per row.
class tst_TabDlg : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheTargetsStops();
    void setKeepsTheListInOrder();
    void settingAPositionAgainChangesItsStop();
    void setBuildsTheStop_data();
    void setBuildsTheStop();
    void setWithoutAPositionDoesNothing_data();
    void setWithoutAPositionDoesNothing();
    void deleteRemovesOnlyAListedStop();
    void emptyPositionDisablesEditing();
    void clickingAnEntryShowsItsStop();
    void okWritesTheDefaultInterval_data();
    void okWritesTheDefaultInterval();
    void numberFieldsTakeOneTo999_data();
    void numberFieldsTakeOneTo999();
    void cancelLeavesTheTarget();
};

void tst_TabDlg::opensOnTheTargetsStops()
{
    TabStyle tabs;
    // The stops are added in descending order, so the expected 45, 90 shows that the dialog lists
    // them by position and not by order of insertion.
    tabs.addTab(90, 0, QChar(), 1, 0, 1, 0);
    tabs.addTab(45, 1, QChar(), 1, 0, 1, 0);
    tabs.DefaultSize = 36;
    CTTabDlg dialog(nullptr, "t", &tabs, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tabs"));
    QVERIFY(dialog.isModal());
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    QCOMPARE(listed(dialog), (QStringList {"45", "90"}));
    QCOMPARE(dialog.defaultField()->text(), QStringLiteral("36"));
    QVERIFY(dialog.positionField()->text().isEmpty());
    QVERIFY(!dialog.setButton()->isEnabled());
    QVERIFY(dialog.leaderButton(0)->isChecked());
    QVERIFY(dialog.horizontalButton()->isChecked());

    // A null target edits the fallback.
    CTTabDlg fallback(nullptr, "t", nullptr, &tabs);
    QCOMPARE(listed(fallback), (QStringList {"45", "90"}));
}

void tst_TabDlg::setKeepsTheListInOrder()
{
    TabStyle tabs;
    CTTabDlg dialog(nullptr, "t", &tabs, nullptr);
    for (const char *position : {"120", "30", "72"})
        setStop(dialog, QString::fromLatin1(position));
    // The order is numeric: sorted as text, "120" would come before "30".
    QCOMPARE(listed(dialog), (QStringList {"30", "72", "120"}));
    QCOMPARE(positions(dialog.workingCopy()), (QList<int> {30, 72, 120}));
    // The typed position is selected, ready to be typed over.
    QCOMPARE(dialog.positionField()->selectedText(), QStringLiteral("72"));
    // Nothing reaches the target before OK.
    QCOMPARE(tabs.count(), 0);
}

void tst_TabDlg::settingAPositionAgainChangesItsStop()
{
    TabStyle tabs;
    CTTabDlg dialog(nullptr, "t", &tabs, nullptr);
    setStop(dialog, QStringLiteral("72"), 0);
    setStop(dialog, QStringLiteral("72"), 2);
    QCOMPARE(listed(dialog), (QStringList {"72"}));
    // OK is needed here because the alignment is read from the target, which stays empty until
    // then. One stop with alignment 2 shows that the second Set replaced the first.
    dialog.slotOKButton();
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.tabAt(0).Alignment, 2);
}

void tst_TabDlg::setBuildsTheStop_data()
{
    QTest::addColumn<QString>("fill");
    QTest::addColumn<int>("leader");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("fillType");
    QTest::addColumn<QChar>("fillCharacter");
    QTest::addColumn<int>("linePosition");

    // An empty fill field gives fill type 1 and a null character, while "." gives fill type 0 and
    // keeps the character. The last column is 1 for horizontal and 0 for vertical.
    QTest::newRow("leader line") << "" << 1 << false << 1 << QChar() << 1;
    QTest::newRow("fill character") << "." << 0 << false << 0 << QChar('.') << 1;
    QTest::newRow("vertical dashes") << "" << 3 << true << 1 << QChar() << 0;
}

void tst_TabDlg::setBuildsTheStop()
{
    QFETCH(QString, fill);
    QFETCH(int, leader);
    QFETCH(bool, vertical);
    QFETCH(int, fillType);
    QFETCH(QChar, fillCharacter);
    QFETCH(int, linePosition);

    TabStyle tabs;
    CTTabDlg dialog(nullptr, "t", &tabs, nullptr);
    dialog.positionField()->setText(QStringLiteral("25"));
    dialog.fillField()->setText(fill);
    dialog.leaderButton(leader)->click();
    (vertical ? dialog.verticalButton() : dialog.horizontalButton())->click();
    dialog.alignmentBox()->setCurrentIndex(1);
    dialog.setButton()->click();

    // QCOMPARE leaves the function on failure, so a missing stop ends the test here, before
    // tabAt(0) is reached.
    QCOMPARE(dialog.workingCopy().count(), 1);
    const CTTabItem &stop = dialog.workingCopy().tabAt(0);
    QCOMPARE(stop.Position, 25);
    QCOMPARE(stop.Alignment, 1);
    QCOMPARE(stop.FillType, fillType);
    QCOMPARE(stop.FillCharacter, fillCharacter);
    QCOMPARE(stop.LineType, leader);
    QCOMPARE(stop.LinePosition, linePosition);
    QCOMPARE(stop.LineWidth, 0);
}

void tst_TabDlg::setWithoutAPositionDoesNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("zero") << "0";
    QTest::newRow("empty") << "";
}

void tst_TabDlg::setWithoutAPositionDoesNothing()
{
    QFETCH(QString, typed);
    TabStyle tabs;
    CTTabDlg dialog(nullptr, "t", &tabs, nullptr);
    dialog.positionField()->setText(typed);
    // The slot is called directly because the Set button is disabled for an empty position and a
    // click would never reach the code under test.
    dialog.slotSetButton();
    QCOMPARE(dialog.workingCopy().count(), 0);
    QCOMPARE(dialog.positionList()->count(), 0);
}

void tst_TabDlg::deleteRemovesOnlyAListedStop()
{
    TabStyle tabs;
    CTTabDlg dialog(nullptr, "t", &tabs, nullptr);
    setStop(dialog, QStringLiteral("30"));
    setStop(dialog, QStringLiteral("60"));

    // 45 lies between the two stops but matches neither, so Delete must leave both in place.
    dialog.positionField()->setText(QStringLiteral("45"));
    dialog.deleteButton()->click();
    QCOMPARE(listed(dialog), (QStringList {"30", "60"}));

    dialog.positionField()->setText(QStringLiteral("30"));
    dialog.deleteButton()->click();
    QCOMPARE(listed(dialog), (QStringList {"60"}));
    QCOMPARE(positions(dialog.workingCopy()), (QList<int> {60}));
}

void tst_TabDlg::emptyPositionDisablesEditing()
{
    TabStyle tabs;
    CTTabDlg dialog(nullptr, "t", &tabs, nullptr);
    const QList<QWidget *> editing {dialog.setButton(),        dialog.deleteButton(),
                                    dialog.alignmentBox(),     dialog.fillField(),
                                    dialog.leaderButton(0),    dialog.leaderButton(3),
                                    dialog.horizontalButton(), dialog.verticalButton()};
    // Everything must first be enabled, otherwise the checks after clear() could pass without the
    // clearing having had any effect.
    dialog.positionField()->setText(QStringLiteral("5"));
    for (QWidget *w : editing)
        QVERIFY(w->isEnabled());
    dialog.positionField()->clear();
    for (QWidget *w : editing)
        QVERIFY(!w->isEnabled());
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    // The captions of the alignment and fill controls must be disabled along with them; other
    // labels are passed over.
    for (QLabel *label : labels) {
        if (label->text() == QStringLiteral("&Alignment") || label->text() == "&Fill Char")
            QVERIFY(!label->isEnabled());
    }
}

void tst_TabDlg::clickingAnEntryShowsItsStop()
{
    TabStyle tabs;
    // The two stops differ in alignment, fill, leader and line direction, so the second selection
    // must reset every control the first one set.
    tabs.addTab(20, 2, QChar('-'), 0, 2, 0, 0);
    tabs.addTab(80, 1, QChar(), 1, 3, 1, 0);
    CTTabDlg dialog(nullptr, "t", &tabs, nullptr);

    dialog.slotListBox(dialog.positionList()->item(0));
    QCOMPARE(dialog.positionField()->text(), QStringLiteral("20"));
    QCOMPARE(dialog.positionField()->selectedText(), QStringLiteral("20"));
    QCOMPARE(dialog.fillField()->text(), QStringLiteral("-"));
    QCOMPARE(dialog.alignmentBox()->currentText(), QStringLiteral("Center"));
    QVERIFY(dialog.leaderButton(2)->isChecked());
    QVERIFY(dialog.verticalButton()->isChecked());
    QVERIFY(dialog.setButton()->isEnabled());

    dialog.slotListBox(dialog.positionList()->item(1));
    QCOMPARE(dialog.positionField()->text(), QStringLiteral("80"));
    QVERIFY(dialog.fillField()->text().isEmpty());
    QCOMPARE(dialog.alignmentBox()->currentText(), QStringLiteral("Right"));
    QVERIFY(dialog.leaderButton(3)->isChecked());
    QVERIFY(dialog.horizontalButton()->isChecked());
    // Compares addresses, not values: the current tab must be the very element held in the working
    // copy.
    QCOMPARE(dialog.workingCopy().currentTab(), &dialog.workingCopy().tabAt(1));
}

void tst_TabDlg::okWritesTheDefaultInterval_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");

    // The target starts at 10, so the 50 expected for empty or zero input is a fallback value and
    // not the old interval kept.
    QTest::newRow("typed") << "25" << 25;
    QTest::newRow("empty") << "" << 50;
    QTest::newRow("zero") << "0" << 50;
}

void tst_TabDlg::okWritesTheDefaultInterval()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);

    TabStyle tabs;
    tabs.DefaultSize = 10;
    CTTabDlg dialog(nullptr, "t", &tabs, nullptr);
    setStop(dialog, QStringLiteral("40"));
    // setText() bypasses any validator on the field, so "0" can reach OK here although it cannot
    // be typed.
    dialog.defaultField()->setText(typed);
    dialog.slotOKButton();
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(tabs.DefaultSize, stored);
    QCOMPARE(positions(tabs), (QList<int> {40}));
}

void tst_TabDlg::numberFieldsTakeOneTo999_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero") << "0" << "";
    QTest::newRow("leading zero") << "012" << "12";
    QTest::newRow("sign") << "+5" << "5";
    // A number past the top stands until it is confirmed, which holds it to 999 and says so.
    QTest::newRow("above") << "1000" << "1000";
    QTest::newRow("inside") << "999" << "999";
}

// What is typed into the default and position fields can only be an interval of 1 to 999.
void tst_TabDlg::numberFieldsTakeOneTo999()
{
    QFETCH(QString, keys);
    TabStyle tabs;
    tabs.DefaultSize = 10;
    CTTabDlg dialog(nullptr, "t", &tabs, nullptr);
    for (QLineEdit *field : {dialog.defaultField(), dialog.positionField()}) {
        field->clear();
        // Sends single key presses, so that input filtering applies to each one. For "012" the 0
        // is refused while the field is empty, then 1 and 2 are accepted, leaving "12".
        QTest::keyClicks(field, keys);
        // QTEST compares with the "shown" column of the current row, which is why that column is
        // not fetched above.
        QTEST(field->text(), "shown");
    }
}

void tst_TabDlg::cancelLeavesTheTarget()
{
    TabStyle tabs;
    tabs.addTab(33, 0, QChar(), 1, 0, 1, 0);
    CTTabDlg dialog(nullptr, "t", &tabs, nullptr);
    // Makes three kinds of change, a new stop, a new alignment for the existing stop at 33 and a
    // new interval, each matched by a check after Cancel.
    setStop(dialog, QStringLiteral("10"));
    setStop(dialog, QStringLiteral("33"), 1);
    dialog.defaultField()->setText(QStringLiteral("7"));
    FormDriver::buttonOf(&dialog, QStringLiteral("&Cancel"))->click();
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(positions(tabs), (QList<int> {33}));
    QCOMPARE(tabs.tabAt(0).Alignment, 0);
    // This test never sets DefaultSize, so 50 is the value a new TabStyle starts with.
    QCOMPARE(tabs.DefaultSize, 50);
}

// Supplies main() with an application object, which widgets need. The moc file is included
// afterwards because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_TabDlg)
#include "tst_tabdlg.moc"
