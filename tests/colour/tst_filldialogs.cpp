#include "colour/gradientdlg.h"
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
    void gradientStartsFromTheGivenOne();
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
    CTGradientDlg gradient(nullptr, pick, nullptr);
    for (QDialog *dialog : {static_cast<QDialog *>(&pattern), static_cast<QDialog *>(&gradient)}) {
        QVERIFY(dialog->isModal());
        QCOMPARE(buttonTexts(*dialog), buttons);
        dialog->setResult(-1);
        QCOMPARE(clicked(*dialog, close), result);
    }
    QCOMPARE(pattern.windowTitle(), QStringLiteral("Pattern Editor"));
    QCOMPARE(gradient.windowTitle(), QStringLiteral("Gradient Editor"));
}

void tst_FillDialogs::patternGoesInAndOut()
{
    CTPatternEdit chosen;
    chosen.setPatternStyle(12);
    chosen.setPenFColor(Qt::red);
    CTPatternDlg dialog(nullptr, true, nullptr, true);
    dialog.pattern = chosen;
    QCOMPARE(clicked(dialog, QStringLiteral("&OK")), int(QDialog::Accepted));
    CTPatternEdit taken;
    taken = dialog.pattern;
    QVERIFY(taken == chosen);
}

void tst_FillDialogs::gradientStartsFromTheGivenOne()
{
    CTGradientFieldEdit start;
    start.setName(QStringLiteral("sunset"));
    start.setGrid(2, 3);
    CTGradientDlg given(nullptr, true, &start);
    QVERIFY(given.field == start);
    CTGradientDlg none(nullptr, true, nullptr);
    QVERIFY(none.field == CTGradientFieldEdit());
}

QTEST_MAIN(tst_FillDialogs)
#include "tst_filldialogs.moc"
