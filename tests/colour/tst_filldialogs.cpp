/*
 * Checks the pattern dialog without ever showing it: clicked() presses a button found by its
 * label, and the tests compare the result code and the pattern left in the dialog's public member.
 */
#include "colour/patterndlg.h"

#include <QPushButton>
#include <QTest>

namespace {

QStringList buttonTexts(const QDialog &dialog)
{
    QStringList texts;
    for (const QPushButton *b : dialog.findChildren<QPushButton *>())
        texts << b->text();
    return texts;
}

// click() runs the connected slots at once, so the result is already set when it is read. If no
// button has the label, the earlier result comes back unchanged.
int clicked(QDialog &dialog, const QString &text)
{
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        if (b->text() == text)
            b->click();
    }
    return dialog.result();
}

} // namespace

class tst_FillDialogs : public QObject
{
    Q_OBJECT
private slots:
    void pickerButtons_data();
    void pickerButtons();
    void patternGoesInAndOut();
};

void tst_FillDialogs::pickerButtons_data()
{
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("close");
    QTest::addColumn<int>("result");
    QTest::newRow("picker, OK") << true
                                << QStringList {QStringLiteral("&OK"), QStringLiteral("&Cancel")}
                                << QStringLiteral("&OK") << int(QDialog::Accepted);
    QTest::newRow("picker, Cancel")
            << true << QStringList {QStringLiteral("&OK"), QStringLiteral("&Cancel")}
            << QStringLiteral("&Cancel") << int(QDialog::Rejected);
    // With nothing to pick there is no OK, and closing counts as Rejected.
    QTest::newRow("library editing") << false << QStringList {QStringLiteral("&Close")}
                                     << QStringLiteral("&Close") << int(QDialog::Rejected);
}

void tst_FillDialogs::pickerButtons()
{
    QFETCH(bool, pick);
    QFETCH(QStringList, buttons);
    QFETCH(QString, close);
    QFETCH(int, result);
    CTPatternDlg pattern(nullptr, pick);
    QVERIFY(pattern.isModal());
    QCOMPARE(buttonTexts(pattern), buttons);
    // A new dialog's result is 0, the same as Rejected, so a Cancel or Close button that did
    // nothing would pass. -1 is neither Rejected nor Accepted.
    pattern.setResult(-1);
    QCOMPARE(clicked(pattern, close), result);
    QCOMPARE(pattern.windowTitle(), QStringLiteral("Pattern Editor"));
}

void tst_FillDialogs::patternGoesInAndOut()
{
    CTPatternEdit chosen;
    chosen.setPatternStyle(12);
    chosen.setPenFColor(Qt::red);
    CTPatternDlg dialog(nullptr, true, nullptr, true);
    // The pattern goes in through the public member before the click and is read from the same
    // member afterwards.
    dialog.pattern = chosen;
    QCOMPARE(clicked(dialog, QStringLiteral("&OK")), int(QDialog::Accepted));
    CTPatternEdit taken;
    taken = dialog.pattern;
    QVERIFY(taken == chosen);
}

QTEST_MAIN(tst_FillDialogs)
#include "tst_filldialogs.moc"
