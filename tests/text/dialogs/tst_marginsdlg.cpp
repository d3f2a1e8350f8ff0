/*
 * Drives the margins dialog through its boxes and buttons without showing it. The constructor
 * fills the boxes from a Margins record, the test types over them, and OK or Cancel decides
 * whether the numbers reach the record. One record serves as both pointer arguments, so the tests
 * read the results from the record they filled.
 */
#include "text/dialogs/marginsdlg.h"

#include "app/widgets/spinbox.h"
#include "formdriver.h"
#include "text/model/paragraphstyle.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class tst_MarginsDlg : public QObject
{
    Q_OBJECT
private slots:
    void fillsAndWritesTheFourMargins();
    void typingStaysWithinTheRange_data();
    void typingStaysWithinTheRange();
    void cancelLeavesTheMargins();
};

void tst_MarginsDlg::fillsAndWritesTheFourMargins()
{
    Margins margins;
    margins.Top = 1;
    margins.Bottom = 2;
    margins.Left = 3;
    margins.Right = 4;
    CTMarginsDlg dialog(nullptr, "m", &margins, &margins);
    // The editor's text carries the px suffix, while value() gives the bare number.
    QCOMPARE(dialog.topBox()->editor()->text(), QStringLiteral("1px"));
    QCOMPARE(dialog.bottomBox()->value(), 2.0);
    QCOMPARE(dialog.leftBox()->value(), 3.0);
    QCOMPARE(dialog.rightBox()->value(), 4.0);

    dialog.topBox()->editor()->setText(QStringLiteral("10"));
    dialog.bottomBox()->editor()->setText(QStringLiteral("20"));
    dialog.leftBox()->editor()->setText(QStringLiteral("30"));
    dialog.rightBox()->editor()->setText(QStringLiteral("40"));
    dialog.slotOKButton();
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(margins.Top, 10);
    QCOMPARE(margins.Bottom, 20);
    QCOMPARE(margins.Left, 30);
    QCOMPARE(margins.Right, 40);
}

void tst_MarginsDlg::typingStaysWithinTheRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");

    QTest::newRow("largest") << "99" << 99;
    // A number past the range is held to the nearer bound, as every field holds it.
    QTest::newRow("too large") << "150" << 99;
    // An empty field is stored as 0, not skipped.
    QTest::newRow("empty") << "" << 0;
}

void tst_MarginsDlg::typingStaysWithinTheRange()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);

    Margins margins;
    // 7 differs from both expected results, 99 and 0, so a field that OK failed to write would
    // show up.
    margins.Left = 7;
    CTMarginsDlg dialog(nullptr, "m", &margins, &margins);
    dialog.leftBox()->editor()->setText(typed);
    dialog.slotOKButton();
    QCOMPARE(margins.Left, stored);
}

void tst_MarginsDlg::cancelLeavesTheMargins()
{
    Margins margins;
    margins.Right = 12;
    CTMarginsDlg dialog(nullptr, "m", &margins, &margins);
    dialog.rightBox()->editor()->setText(QStringLiteral("50"));
    // The click runs the slot before it returns, so the result can be read at once. The typed 50
    // is dropped and 12 stays.
    FormDriver::buttonOf(&dialog, QStringLiteral("&Cancel"))->click();
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(margins.Right, 12);
}

QTEST_MAIN(tst_MarginsDlg)
#include "tst_marginsdlg.moc"
