/*
 * Checks an alignment dialog from outside: what it offers for a given selection, and which integer
 * a chosen button hands back. Both tests are data-driven, so Qt Test runs the _data method first
 * and then calls the test once per row, with a new dialog each time. Buttons are looked up by the
 * same codes that the dialog returns, which ties ids, labels and results together.
 */
#include "tools/aligndlg.h"

#include <QRadioButton>
#include <QTest>

class tst_AlignDlg : public QObject
{
    Q_OBJECT
private slots:
    void options_data();
    void options();
    void choicesGiveTheirCodes_data();
    void choicesGiveTheirCodes();
};

void tst_AlignDlg::options_data()
{
    QTest::addColumn<bool>("several");
    QTest::addColumn<bool>("hasParent");
    QTest::addColumn<int>("alignTo");
    QTest::addColumn<bool>("selectionEnabled");
    QTest::addColumn<bool>("parentEnabled");
    QTest::addColumn<bool>("distributeEnabled");
    QTest::newRow("one block on a page") << false << false << 2 << false << false << false;
    // Distribution follows the number of blocks, not the parent: a single child block can align to
    // its parent (1) but has nothing to be distributed with.
    QTest::newRow("one child block") << false << true << 1 << false << true << false;
    QTest::newRow("several on a page") << true << false << 0 << true << false << true;
    // When both references are enabled, the parent (1) is the expected preselection, not the
    // selection (0).
    QTest::newRow("several children") << true << true << 1 << true << true << true;
}

void tst_AlignDlg::options()
{
    QFETCH(bool, several);
    QFETCH(bool, hasParent);
    QFETCH(int, alignTo);
    QFETCH(bool, selectionEnabled);
    QFETCH(bool, parentEnabled);
    QFETCH(bool, distributeEnabled);
    CTAlignDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Alignment"));
    dialog.setOptions(several, hasParent);
    QCOMPARE(dialog.alignTo(), alignTo);
    QCOMPARE(dialog.referenceButton(0)->isEnabled(), selectionEnabled);
    QCOMPARE(dialog.referenceButton(1)->isEnabled(), parentEnabled);
    QCOMPARE(dialog.horizontalButton(6)->isEnabled(), distributeEnabled);
    QCOMPARE(dialog.verticalButton(6)->isEnabled(), distributeEnabled);
    // Unchanged choices: no change on either axis.
    QCOMPARE(dialog.horizontalAlignment(), 0);
    QCOMPARE(dialog.verticalAlignment(), 0);
}

void tst_AlignDlg::choicesGiveTheirCodes_data()
{
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<QString>("vertical");
    QTest::addColumn<int>("horizontalCode");
    QTest::addColumn<int>("verticalCode");
    // Codes 1 and 2 belong to the horizontal axis and 3 and 4 to the vertical one, while 5 and 6
    // mean the same on both.
    QTest::newRow("left top") << "Left"
                              << "Top" << 1 << 3;
    QTest::newRow("right bottom") << "Right"
                                  << "Bottom" << 2 << 4;
    QTest::newRow("centre") << "Center"
                            << "Center" << 5 << 5;
    QTest::newRow("distribute") << "Distribute"
                                << "Distribute" << 6 << 6;
}

void tst_AlignDlg::choicesGiveTheirCodes()
{
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);
    QFETCH(int, horizontalCode);
    QFETCH(int, verticalCode);
    CTAlignDlg dialog;
    // The ids skip 3 and 4, which are vertical codes. A label that matches no button leaves the
    // choice unchanged, so the code stays 0 and the comparison below fails.
    for (int code : {0, 1, 2, 5, 6}) {
        if (dialog.horizontalButton(code)->text() == horizontal)
            dialog.horizontalButton(code)->setChecked(true);
    }
    for (int code : {0, 3, 4, 5, 6}) {
        if (dialog.verticalButton(code)->text() == vertical)
            dialog.verticalButton(code)->setChecked(true);
    }
    QCOMPARE(dialog.horizontalAlignment(), horizontalCode);
    QCOMPARE(dialog.verticalAlignment(), verticalCode);
}

QTEST_MAIN(tst_AlignDlg)
#include "tst_aligndlg.moc"
