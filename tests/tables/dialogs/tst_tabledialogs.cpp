/*
 * Drives the table dialogs through their own widgets and checks what their getters hand back. Text
 * goes in either at once, through the editor of a spin box, or key by key with Return where a rule
 * waits for the confirmed value. A test with a _data slot runs once for each of its rows, on a new
 * dialog each time, so no row sees what another one left. The last tests cover the pages for rows
 * and columns alone before the cells dialog that holds both. Dialogs stay hidden except in the
 * test for Return, which needs a real window.
 */
#include "../../text/dialogs/formdriver.h"
#include "app/widgets/spinbox.h"
#include "tables/dialogs/cellsdlg.h"
#include "tables/dialogs/columnsdlg.h"
#include "tables/dialogs/countdlg.h"
#include "tables/dialogs/insertdlg.h"
#include "tables/dialogs/propertiesdlg.h"
#include "tables/dialogs/rowsdlg.h"
#include "tables/dialogs/splitdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// What the user leaves in a field: a number, or "" for an emptied one.
void typeInto(CTSpinBox *box, const QString &text) { box->editor()->setText(text); }

// The user types over the field's value key by key and confirms it with Return.
void typeAndConfirm(CTSpinBox *box, const QString &text)
{
    // Without the selection the new digits would be added to the old text, so 20 typed over 50
    // would not give 20.
    box->editor()->selectAll();
    QTest::keyClicks(box->editor(), text);
    // Return makes a QLineEdit emit editingFinished; setText, as used in typeInto, does not.
    QTest::keyClick(box->editor(), Qt::Key_Return);
}

// The user clicks a check box.
void click(QCheckBox *box)
{
    // setChecked emits toggled but never clicked, so the second signal is sent by hand. The box
    // already has its new state by then, as after a real click.
    box->setChecked(!box->isChecked());
    emit box->clicked(box->isChecked());
}

QStringList buttonTexts(const QDialog &dialog)
{
    QStringList texts;
    // The dialog's own, not the fields' arrows.
    const QList<QPushButton *> buttons
            = dialog.findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
    for (const QPushButton *b : buttons)
        texts << b->text();
    // Sorted so that the result does not depend on the order in which the buttons were made. The
    // expected list in a test must be in sorted order too.
    texts.sort();
    return texts;
}

} // namespace

// The five table dialogs: their start values and what they hand back.
class tst_TableDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests and finds the data of a test by its name plus _data.
    // Renaming one of such a pair without the other leaves QFETCH with no data.
    void insertStartsAsANewTableWould();
    void insertHandsBack_data();
    void insertHandsBack();
    void insertColumnsBehaviour();
    void propertiesSpacing_data();
    void propertiesSpacing();
    void propertiesSizes();
    void splitStartValues_data();
    void splitStartValues();
    void countHasOnlyOk();
    void countHandsBack_data();
    void countHandsBack();
    void returnInAFieldAccepts_data();
    void returnInAFieldAccepts();
    void rowsPageKeepsHeightAndBehaviour_data();
    void rowsPageKeepsHeightAndBehaviour();
    void rowsPageCheckBox();
    void columnsPage();
    void cellsDialogForwardsToItsPages();
};

void tst_TableDialogs::insertStartsAsANewTableWould()
{
    CTInsertDlg dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Table"));
    QCOMPARE(dialog.size(), QSize(270, 350));
    QVERIFY(dialog.isModal());
    QCOMPARE(buttonTexts(dialog), (QStringList {"&Cancel", "&Help", "&OK"}));
    QCOMPARE(dialog.columnsBox()->text(), QStringLiteral("5"));
    QCOMPARE(dialog.rowsBox()->text(), QStringLiteral("4"));
    QCOMPARE(dialog.columnWidthBox()->text(), QStringLiteral("Auto"));
    QCOMPARE(dialog.rowHeightBox()->text(), QStringLiteral("Auto"));
    QCOMPARE(dialog.columnWidthBox()->step(), 10.0);
    QVERIFY(dialog.columnsBehaviourButton(0)->isChecked());
    QVERIFY(dialog.columnWidthBox()->isEnabled());
    QCOMPARE(dialog.rowsBehaviourBox()->currentText(), QStringLiteral("At Least"));
    QCOMPARE(dialog.columns(), 5);
    QCOMPARE(dialog.rows(), 4);
    // A field that shows Auto holds no number, and 0 is what the caller gets for it.
    QCOMPARE(dialog.columnWidth(), 0);
    QCOMPARE(dialog.rowHeight(), 0);
    QVERIFY(!dialog.exactRows());
    QVERIFY(!dialog.fitToWindow());
}

// The first three columns are typed into the fields, the last three are what the getters must
// return. QTEST looks these up by name, so the names must match those in the test.
void tst_TableDialogs::insertHandsBack_data()
{
    QTest::addColumn<QString>("rowsText");
    QTest::addColumn<QString>("columnsText");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("height");

    QTest::newRow("as typed") << "12"
                              << "7"
                              << "60" << 12 << 7 << 60;
    // A part holds 100 rows at most, and the table grows from the dialog's at most 99.
    QTest::newRow("large counts") << "150"
                                  << "100"
                                  << "Auto" << 99 << 99 << 0;
    // An emptied count falls back to 1, so the dialog still describes a table with a cell in it.
    // An emptied height hands back 0, the same as Auto.
    QTest::newRow("emptied fields") << ""
                                    << ""
                                    << "" << 1 << 1 << 0;
}

void tst_TableDialogs::insertHandsBack()
{
    QFETCH(QString, rowsText);
    QFETCH(QString, columnsText);
    QFETCH(QString, heightText);
    CTInsertDlg dialog(nullptr);
    typeInto(dialog.rowsBox(), rowsText);
    typeInto(dialog.columnsBox(), columnsText);
    typeInto(dialog.rowHeightBox(), heightText);
    QTEST(dialog.rows(), "rows");
    QTEST(dialog.columns(), "columns");
    QTEST(dialog.rowHeight(), "height");
    // Entry 1 is the exact height in this list. The list on the rows page has the opposite order,
    // with Exact at 0 and At Least at 1.
    FormDriver::choose(dialog.rowsBehaviourBox(), 1);
    QVERIFY(dialog.exactRows());
}

void tst_TableDialogs::insertColumnsBehaviour()
{
    CTInsertDlg dialog(nullptr);
    typeInto(dialog.columnWidthBox(), QStringLiteral("80"));
    dialog.columnsBehaviourButton(1)->click();
    QVERIFY(!dialog.columnWidthBox()->isEnabled());
    // Fitting to the window disables the width field but does not clear it: the 80 typed before is
    // handed back in both states. A caller has to ask fitToWindow() and cannot tell the choice
    // from columnWidth().
    QVERIFY(dialog.fitToWindow());
    QCOMPARE(dialog.columnWidth(), 80);
    dialog.columnsBehaviourButton(0)->click();
    QVERIFY(dialog.columnWidthBox()->isEnabled());
    QVERIFY(!dialog.fitToWindow());
    QCOMPARE(dialog.columnWidth(), 80);
}

void tst_TableDialogs::propertiesSpacing_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("clickBox");
    QTest::addColumn<QString>("typed"); // null: left alone
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("spacing");

    QTest::newRow("no spacing") << 0 << false << QString() << false << 0;
    // The field is disabled while spacing is not allowed, so the 7 in it does not count and 0 is
    // handed back.
    QTest::newRow("no spacing, value typed") << 0 << false << "7" << false << 0;
    // Checking the box gives a spacing of 1 at once, since 0 would mean no spacing while the box
    // says there is some.
    QTest::newRow("spacing allowed by the user") << 0 << true << QString() << true << 1;
    QTest::newRow("spacing allowed and typed") << 0 << true << "6" << true << 6;
    QTest::newRow("spacing kept") << 4 << false << QString() << true << 4;
    // An emptied field goes to 1 and leaves the box checked; it takes a click on the box to get
    // back to 0, as in the next row.
    QTest::newRow("spacing emptied") << 4 << false << "" << true << 1;
    QTest::newRow("spacing taken away") << 4 << true << QString() << false << 0;
}

void tst_TableDialogs::propertiesSpacing()
{
    QFETCH(int, start);
    QFETCH(bool, clickBox);
    QFETCH(QString, typed);
    QFETCH(bool, checked);
    CTPropertiesDlg dialog(nullptr);
    dialog.setSpacing(start);
    // setSpacing also sets the state of the field: a start of 0 leaves it disabled, a start of 4
    // enables it. This is checked before the click below can change it.
    QCOMPARE(dialog.spacingBox()->isEnabled(), start != 0);
    if (clickBox)
        click(dialog.allowSpacingBox());
    // QString() and "" are both empty, but just the first is null. Testing with isEmpty() would
    // skip the row in which the user empties the field.
    if (!typed.isNull())
        typeInto(dialog.spacingBox(), typed);
    QCOMPARE(dialog.allowSpacingBox()->isChecked(), checked);
    QCOMPARE(dialog.spacingBox()->isEnabled(), checked);
    QTEST(dialog.spacing(), "spacing");
}

void tst_TableDialogs::propertiesSizes()
{
    CTPropertiesDlg dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Table Properties"));
    QCOMPARE(dialog.size(), QSize(210, 250));
    // The second argument decides whether the user may edit the width. The value is kept either
    // way, so 390 comes back from a disabled field.
    dialog.setWidth(390, false);
    dialog.setHeight(156);
    QVERIFY(!dialog.widthBox()->isEnabled());
    // These two getters give the size of the table, not of the window, which is 210 by 250.
    QCOMPARE(dialog.width(), 390);
    QCOMPARE(dialog.height(), 156);
    dialog.setWidth(200, true);
    QVERIFY(dialog.widthBox()->isEnabled());
    // An emptied width and a height of 0 both come back as 1, so a table always keeps some extent.
    typeInto(dialog.widthBox(), QString());
    typeInto(dialog.heightBox(), QStringLiteral("0"));
    QCOMPARE(dialog.width(), 1);
    QCOMPARE(dialog.height(), 1);
}

void tst_TableDialogs::splitStartValues_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("shown");
    // Counts are held between 1 and 100: 0 is shown as 1 and 150 as 100. The test compares the
    // text of the rows field as well, so the limit must apply when the value is set and not just
    // when it is read.
    QTest::newRow("inside") << 3 << 3;
    QTest::newRow("below") << 0 << 1;
    QTest::newRow("above") << 150 << 100;
}

void tst_TableDialogs::splitStartValues()
{
    QFETCH(int, start);
    QFETCH(int, shown);
    CTSplitDlg dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Split Cells"));
    QCOMPARE(dialog.size(), QSize(200, 160));
    dialog.setRows(start);
    dialog.setColumns(start);
    QCOMPARE(dialog.rowsBox()->text(), QString::number(shown));
    QCOMPARE(dialog.rows(), shown);
    QCOMPARE(dialog.columns(), shown);
}

void tst_TableDialogs::countHasOnlyOk()
{
    CTCountDlg dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add"));
    QCOMPARE(dialog.size(), QSize(150, 120));
    QCOMPARE(buttonTexts(dialog), QStringList {"&OK"});
    // The dialog is not shown here, so its result code is what tells that the button accepted it.
    FormDriver::buttonOf(&dialog, QStringLiteral("&OK"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void tst_TableDialogs::countHandsBack_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("count");
    QTest::newRow("typed") << "5" << 5;
    // An emptied field and a typed 0 both count as 1: there is no adding of nothing.
    QTest::newRow("emptied") << "" << 1;
    QTest::newRow("zero") << "0" << 1;
}

void tst_TableDialogs::countHandsBack()
{
    QFETCH(QString, typed);
    CTCountDlg dialog(nullptr);
    dialog.setCount(1);
    QCOMPARE(dialog.count(), 1);
    typeInto(dialog.countBox(), typed);
    QTEST(dialog.count(), "count");
}

void tst_TableDialogs::returnInAFieldAccepts_data()
{
    QTest::addColumn<QString>("dialogName");
    // An index into the list of fields that the test builds. The count dialog has a single field
    // and does not look at it.
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("expected");
    // Insert Table: columns, rows and column width; Add: the count.
    QTest::newRow("insert, columns") << "insert" << 0 << 7;
    QTest::newRow("insert, rows") << "insert" << 1 << 7;
    QTest::newRow("insert, column width") << "insert" << 2 << 7;
    QTest::newRow("add count") << "count" << 0 << 7;
}

// Typing a number and Return: the dialog closes as by its OK button.
void tst_TableDialogs::returnInAFieldAccepts()
{
    QFETCH(QString, dialogName);
    QFETCH(int, field);
    QFETCH(int, expected);
    // Owns whichever dialog the row asks for. The typed pointers below are just borrowed and stay
    // valid until the end of the test.
    std::unique_ptr<QDialog> dialog;
    CTSpinBox *box = nullptr;
    std::function<int()> result;
    if (dialogName == "insert") {
        auto *insert = new CTInsertDlg(nullptr);
        dialog.reset(insert);
        box = QList<CTSpinBox *> {insert->columnsBox(), insert->rowsBox(), insert->columnWidthBox()}
                      .at(field);
        // The pointer and the index are captured by value because both the local pointer and this
        // branch are gone when the function is called. The same holds for the count dialog.
        result = [insert, field] {
            return field == 0    ? insert->columns()
                    : field == 1 ? insert->rows()
                                 : insert->columnWidth();
        };
    } else {
        auto *count = new CTCountDlg(nullptr);
        dialog.reset(count);
        box = count->countBox();
        result = [count] { return count->count(); };
    }
    dialog->show();
    // Focus and the handling of Return need a window that is really on screen. Waiting here also
    // makes the later check mean something: a dialog that never appeared would be invisible as
    // well.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    box->editor()->setFocus();
    box->editor()->selectAll();
    QTest::keyClicks(box->editor(), QString::number(expected));
    QTest::keyClick(box->editor(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The value is read after the dialog has closed, when a caller would ask for it.
    QCOMPARE(result(), expected);
}

// A behaviour of 0 stands for an exact height, a larger number for the least height of the row.
// The value column is that number after the steps, and handedHeight is what rowHeight() returns
// then.
void tst_TableDialogs::rowsPageKeepsHeightAndBehaviour_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("behaviour");
    QTest::addColumn<QStringList>("steps"); // "h<n>": height typed, "c<i>": list entry chosen
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valueEnabled");
    QTest::addColumn<int>("handedHeight");

    QTest::newRow("start at least") << 50 << 30 << QStringList() << "At Least" << 30 << true << 50;
    QTest::newRow("start exact") << 50 << 0 << QStringList() << "Exact" << 0 << false << 50;
    // The least height follows the height down: with 50 and a least of 30, typing 20 makes both
    // 20.
    QTest::newRow("height lowered below the least")
            << 50 << 30 << QStringList {"h20"} << "At Least" << 20 << true << 20;
    // A height of 0 leaves no room for a least height, so the list moves to Exact and the value
    // field is disabled.
    QTest::newRow("height lowered to nothing")
            << 50 << 30 << QStringList {"h0"} << "Exact" << 0 << false << 0;
    // Raising the height leaves the least height alone: 80 typed over 50 keeps the 30.
    QTest::newRow("height raised")
            << 50 << 30 << QStringList {"h80"} << "At Least" << 30 << true << 80;
    // The rule for a height below the least one waits for the typed height: its first digit
    // alone is below.
    QTest::newRow("height typed over the least")
            << 40 << 40 << QStringList {"h60"} << "At Least" << 40 << true << 60;
    // Choosing Exact drops the least height from 30 to 0 but keeps the height of 50.
    QTest::newRow("exact chosen") << 50 << 30 << QStringList {"c0"} << "Exact" << 0 << false << 50;
    // Coming from Exact there is no least height to go back to, so the height of 50 is taken for
    // it.
    QTest::newRow("at least chosen takes the height")
            << 50 << 0 << QStringList {"c1"} << "At Least" << 50 << true << 50;
    // A least height above the height raises what is handed back.
    QTest::newRow("least above the height")
            << 20 << 60 << QStringList() << "At Least" << 60 << true << 60;
}

void tst_TableDialogs::rowsPageKeepsHeightAndBehaviour()
{
    QFETCH(int, height);
    QFETCH(int, behaviour);
    QFETCH(QStringList, steps);
    QFETCH(int, value);
    CTRowsDlg page(nullptr);
    page.setRowsChecked(true);
    page.setRowHeight(height);
    // A least height above the height is not cut down here. With 20 and 60 the value field shows
    // 60, and rowHeight() answers 60 instead of 20.
    page.setRowBehaviour(behaviour);
    // The steps run in their order on one page. A height is typed key by key, so h60 passes
    // through 6, which must not pull a least height of 40 down with it.
    for (const QString &step : std::as_const(steps)) {
        const int n = step.mid(1).toInt();
        if (step.startsWith(QLatin1Char('h')))
            typeAndConfirm(page.heightBox(), QString::number(n));
        else
            FormDriver::choose(page.behaviourBox(), n);
    }
    QTEST(page.behaviourBox()->currentText(), "shown");
    QCOMPARE(page.behaviourValueBox()->text(), QString::number(value));
    QTEST(page.behaviourValueBox()->isEnabled(), "valueEnabled");
    QCOMPARE(page.rowBehaviour(), value);
    QTEST(page.rowHeight(), "handedHeight");
    // The rule behind all the rows: the height handed back is never below the least height handed
    // back with it.
    QVERIFY(page.rowHeight() >= page.rowBehaviour());
}

void tst_TableDialogs::rowsPageCheckBox()
{
    CTRowsDlg page(nullptr);
    page.setRowsChecked(false);
    page.setRowHeight(45);
    // The page holds a height of 45 from here on, but with the box unchecked and a behaviour of 0
    // there is no least height yet.
    page.setRowBehaviour(0);
    QVERIFY(!page.rowsChecked());
    for (const QWidget *w :
         QList<const QWidget *> {page.heightBox(), page.behaviourBox(), page.behaviourValueBox()})
        QVERIFY(!w->isEnabled());

    // Checking it applies the height as the least height, and the list says so.
    click(page.specifyHeightBox());
    QVERIFY(page.rowsChecked());
    QVERIFY(page.heightBox()->isEnabled());
    QVERIFY(page.behaviourBox()->isEnabled());
    QVERIFY(page.behaviourValueBox()->isEnabled());
    QCOMPARE(page.rowBehaviour(), 45);
    QCOMPARE(page.behaviourBox()->currentText(), QStringLiteral("At Least"));

    // Unchecking takes back what checking did: the least height goes from 45 to 0 and the list
    // returns to Exact.
    click(page.specifyHeightBox());
    QVERIFY(!page.heightBox()->isEnabled());
    QVERIFY(!page.behaviourValueBox()->isEnabled());
    QCOMPARE(page.rowBehaviour(), 0);
    QCOMPARE(page.behaviourBox()->currentText(), QStringLiteral("Exact"));
}

void tst_TableDialogs::columnsPage()
{
    CTColumnsDlg page(nullptr);
    page.setColumnsChecked(false);
    page.setColumnWidth(70);
    QVERIFY(!page.widthBox()->isEnabled());
    click(page.specifyWidthBox());
    QVERIFY(page.columnsChecked());
    QVERIFY(page.widthBox()->isEnabled());
    // The width set while the box was unchecked has been kept, so checking it brings up 70 and not
    // some start value.
    QCOMPARE(page.columnWidth(), 70);
    // As with the other sizes, a width of 0 comes back as 1.
    typeInto(page.widthBox(), QStringLiteral("0"));
    QCOMPARE(page.columnWidth(), 1);
    click(page.specifyWidthBox());
    QVERIFY(!page.widthBox()->isEnabled());
}

void tst_TableDialogs::cellsDialogForwardsToItsPages()
{
    CTCellsDlg dialog(nullptr);
    // The space at each end belongs to the title and has to match.
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" Cells Properties "));
    QCOMPARE(dialog.size(), QSize(220, 250));
    QCOMPARE(dialog.pages()->count(), 2);
    QCOMPARE(dialog.pages()->tabText(0), QStringLiteral("Rows"));
    QCOMPARE(dialog.pages()->tabText(1), QStringLiteral("Columns"));
    QCOMPARE(dialog.rowsPage()->size(), QSize(200, 120));
    QVERIFY(dialog.buttons()->button(QDialogButtonBox::Help));

    dialog.setRowsChecked(true);
    dialog.setRowHeight(40);
    // 25 lies below the height of 40, so the rules of the rows page change neither number and both
    // come back as set.
    dialog.setRowBehaviour(25);
    dialog.setColumnsChecked(true);
    dialog.setColumnWidth(77);
    QVERIFY(dialog.rowsChecked());
    QCOMPARE(dialog.rowHeight(), 40);
    QCOMPARE(dialog.rowBehaviour(), 25);
    QVERIFY(dialog.columnsChecked());
    QCOMPARE(dialog.columnWidth(), 77);
    // Reading the fields of the pages proves that the values went there and were not just stored
    // in the dialog.
    QCOMPARE(dialog.rowsPage()->heightBox()->text(), QStringLiteral("40"));
    QCOMPARE(dialog.columnsPage()->widthBox()->text(), QStringLiteral("77"));

    dialog.buttons()->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// QTEST_MAIN makes the QApplication that widgets need. The class is declared in a .cpp file, so
// its generated meta-object code has to be included after it.
QTEST_MAIN(tst_TableDialogs)
#include "tst_tabledialogs.moc"
