/*
 * Tests CTChartGrid, which puts a CTGridControl and its row and column buttons into a wizard page
 * or, with true as third argument, into a modal dialog. Each test builds its own widget, fills
 * cells through the public grid, through key events or from a ChartDataTexts, and reads the
 * outcome back from the grid or the texts. A typed value stands in the cell editor until something
 * commits it, which readTexts() and the OK button have to do before they use the cells.
 */
#include "app/messagebox.h"
#include "charts/chartdatatexts.h"
#include "charts/dialogs/chartgrid.h"
#include "charts/grid/gridcontrol.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class tst_ChartGrid : public QObject
{
    Q_OBJECT
private slots:
    void pageStartsWithSampleValues();
    void dialogForm();
    void rowsAndColumns();
    void negativeValues_data();
    void negativeValues();
    void textsGoInAndOut();
    void okRefusesNegativesWhenAsked_data();
    void okRefusesNegativesWhenAsked();
};

void tst_ChartGrid::pageStartsWithSampleValues()
{
    CTChartGrid page(nullptr, "Data", false, 3, 6);
    QVERIFY(page.findChildren<QPushButton *>().size() == 4);
    // The cells are compared as texts, so the six decimals of the first two rows and the plain
    // integers of the third count as well as the values.
    const QStringList expected[3]
            = {{"1.000000", "2.000000", "3.000000", "4.000000", "5.000000", "6.000000"},
               {"12.000000", "10.000000", "8.000000", "6.000000", "4.000000", "2.000000"},
               {"5", "10", "15", "20", "15", "10"}};
    for (int r = 0; r < 3; ++r) {
        QStringList row;
        for (int c = 0; c < 6; ++c)
            row << page.grid->cellText(r, c);
        QCOMPARE(row, expected[r]);
    }
}

void tst_ChartGrid::dialogForm()
{
    CTChartGrid dialog(nullptr, "Chart Data ", true, 2, 2);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Chart Data "));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.size(), QSize(430, 330));
    // The grid takes 300 of the 430 pixels of width and the full height, which leaves a strip of
    // 130 pixels beside it.
    QCOMPARE(dialog.grid->size(), QSize(300, 330));
    QStringList buttons;
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        buttons << button->text();
    QCOMPARE(buttons,
             (QStringList {"Add Column", "Delete Column", "Add Row", "Delete Row", "OK", "Cancel",
                           "Help"}));
    // Nothing but what the caller puts in.
    QVERIFY(dialog.grid->cellText(0, 0).isEmpty());
}

void tst_ChartGrid::rowsAndColumns()
{
    CTChartGrid page(nullptr, "Data", false, 3, 6);
    page.addonecol();
    QCOMPARE(page.grid->numCols(), 7);
    // Indexes count from 0 and labels from 1, so the column at index 6 is labelled "7" and the row
    // at index 3 below is "4".
    QCOMPARE(page.grid->columnLabel(6), QStringLiteral("7"));
    QCOMPARE(page.grid->columnWidth(6), 100);
    page.addonerow();
    QCOMPARE(page.grid->numRows(), 4);
    QCOMPARE(page.grid->rowLabel(3), QStringLiteral("4"));
    QCOMPARE(page.grid->rowHeight(3), 20);
    // The corner cell belongs to the new column and the new row at once, so it shows that the row
    // was built across all 7 columns.
    QCOMPARE(page.grid->cellKind(3, 6), 0);

    page.delonerow();
    page.delonecol();
    QCOMPARE(page.grid->numRows(), 3);
    QCOMPARE(page.grid->numCols(), 6);
    // The last row goes, the others keep their values.
    page.delonerow();
    QCOMPARE(page.grid->numRows(), 2);
    QCOMPARE(page.grid->cellText(0, 0), QStringLiteral("1.000000"));
    QCOMPARE(page.grid->cellText(1, 0), QStringLiteral("12.000000"));

    // The only row and the only column stay.
    CTChartGrid small(nullptr, "Chart Data ", true, 1, 1);
    // The cell gets a text so that a delete that emptied the only row or column would show, even
    // if the counts stayed 1.
    small.grid->setCellText(0, 0, QStringLiteral("8"));
    small.delonerow();
    small.delonecol();
    QCOMPARE(small.grid->numRows(), 1);
    QCOMPARE(small.grid->numCols(), 1);
    QCOMPARE(small.grid->cellText(0, 0), QStringLiteral("8"));
}

void tst_ChartGrid::negativeValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allPositive");
    // A check that cut the number down to an integer would take -0.5 for 0 and let it pass.
    QTest::newRow("negative") << "-0.5" << false;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("no number") << "abc" << true;
}

void tst_ChartGrid::negativeValues()
{
    QFETCH(QString, text);
    QFETCH(bool, allPositive);
    CTChartGrid page(nullptr, "Data", false, 3, 6);
    // The sample values must pass first, otherwise a false below could come from some other cell.
    QVERIFY(page.matotrit());
    // This is the last cell of the 3 by 6 grid, so a scan that stops one row or column short would
    // miss it.
    page.grid->setCellText(2, 5, text);
    QCOMPARE(page.matotrit(), allPositive);
}

void tst_ChartGrid::textsGoInAndOut()
{
    ChartDataTexts texts(2, 3);
    texts.setCellText(0, 1, QStringLiteral("1.5"));
    texts.setCellText(1, 2, QStringLiteral("-2"));
    CTChartGrid dialog(nullptr, "Chart Data ", true, 2, 3);
    dialog.showTexts(texts);
    QCOMPARE(dialog.grid->cellText(1, 2), QStringLiteral("-2"));
    dialog.addonecol();
    dialog.grid->setCellText(0, 3, QStringLiteral("4"));
    // A value still in the cell editor counts.
    QTest::keyClick(dialog.grid, Qt::Key_9);
    // The typed 9 is in the editor only, the cell is still empty.
    QVERIFY(dialog.grid->cellText(0, 0).isEmpty());
    // The receiver starts as 1 by 1, so the 2 by 4 size below can only come from readTexts().
    ChartDataTexts out(1, 1);
    dialog.readTexts(out);
    QCOMPARE(out.numRows(), 2);
    QCOMPARE(out.numCols(), 4);
    QCOMPARE(out.cellText(0, 1), QStringLiteral("1.5"));
    QCOMPARE(out.cellText(1, 2), QStringLiteral("-2"));
    QCOMPARE(out.cellText(0, 3), QStringLiteral("4"));
    QCOMPARE(out.cellText(0, 0), QStringLiteral("9"));
    QVERIFY(out.isCommitted());
}

void tst_ChartGrid::okRefusesNegativesWhenAsked_data()
{
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<QString>("typed"); // into the cell editor of cell (0, 0), left open
    QTest::addColumn<bool>("accepted");
    // The rows change one thing at a time: the sign of the typed value, then whether the grid
    // refuses negatives.
    QTest::newRow("refused negative") << true << "-1" << false;
    QTest::newRow("positive where negatives are refused") << true << "1" << true;
    QTest::newRow("negative where they are taken") << false << "-1" << true;
}

// OK on a grid for a chart that cannot draw negative values warns as the wizard does and keeps
// the dialog open.
void tst_ChartGrid::okRefusesNegativesWhenAsked()
{
    QFETCH(bool, refuses);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QList<MessageBox::Request> boxes;
    // The hook keeps a reference to the local list, so it must not outlive this function.
    MessageBox::setMessageHook([&boxes](const MessageBox::Request &request) {
        boxes << request;
        return 0;
    });
    CTChartGrid dialog(nullptr, "Chart Data ", true, 1, 2);
    dialog.grid->setCellText(0, 1, QStringLiteral("2"));
    dialog.refusesNegatives = refuses;
    // The first key opens the cell editor, which takes the others.
    QTest::keyClicks(dialog.grid, typed.left(1));
    QVERIFY(dialog.grid->cellEditor());
    // For "-1" the minus has opened the editor and the 1 goes in here; for "1" nothing is left to
    // type.
    QTest::keyClicks(dialog.grid->cellEditor(), typed.mid(1));
    QCOMPARE(dialog.grid->cellEditor()->text(), typed);
    QPushButton *ok = nullptr;
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == QLatin1String("OK"))
            ok = button;
    QVERIFY(ok);
    ok->click();
    MessageBox::setMessageHook({});
    // A QDialog starts with the result Rejected, so a refused OK leaves it there.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    // OK commits the editor in either case: a refused -1 stays in its cell.
    QCOMPARE(dialog.grid->cellText(0, 0), typed);
    QCOMPARE(boxes.size(), accepted ? 0 : 1);
    if (!accepted) {
        QCOMPARE(boxes[0].icon, MessageBox::Icon::Warning);
        QCOMPARE(boxes[0].caption, QStringLiteral("Error"));
        QCOMPARE(boxes[0].text,
                 QStringLiteral("Please Input + numbers \n this diagam not building diagram \n\n"));
        QCOMPARE(boxes[0].buttons, QStringList {QStringLiteral("Try again")});
    }
}

QTEST_MAIN(tst_ChartGrid)
#include "tst_chartgrid.moc"
