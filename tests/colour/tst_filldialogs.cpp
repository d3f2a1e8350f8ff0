#include "colour/gradientdlg.h"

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
    CTGradientDlg gradient(nullptr, pick, nullptr);
    QVERIFY(gradient.isModal());
    QCOMPARE(buttonTexts(gradient), buttons);
    gradient.setResult(-1);
    QCOMPARE(clicked(gradient, close), result);
    QCOMPARE(gradient.windowTitle(), QStringLiteral("Gradient Editor"));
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
