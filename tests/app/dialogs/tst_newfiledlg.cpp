#include "app/dialogs/newfiledlg.h"

#include "app/messagebox.h"
#include "app/widgets/spinbox.h"

#include <QComboBox>
#include <QTest>

class tst_NewFileDlg : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void letterInInches();
    void typedSizeSelectsFormat_data();
    void typedSizeSelectsFormat();
    void badValuesKeepDialogOpen();
    void emptySizeShowsNoPreview();

private:
    std::unique_ptr<CTNewFileDlg> m_dlg;
    QStringList m_messages;
};

void tst_NewFileDlg::init()
{
    CTNewFileDlg::resetRemembered();
    m_messages.clear();
    MessageBox::setMessageHook([this](const MessageBox::Request &r) {
        m_messages << r.caption + QLatin1Char('|') + r.text;
        return 0;
    });
    m_dlg = std::make_unique<CTNewFileDlg>();
    m_dlg->setUnit(2);
    m_dlg->initDocType();
}

void tst_NewFileDlg::cleanup()
{
    m_dlg.reset();
    MessageBox::setMessageHook({});
}

void tst_NewFileDlg::letterInInches()
{
    QCOMPARE(m_dlg->formatBox()->currentText(), QStringLiteral("Letter"));
    QCOMPARE(m_dlg->widthBox()->value(), 8.64);
    QCOMPARE(m_dlg->heightBox()->value(), 11.16);
    const double margins[] = {0.80, 0.80, 1.40, 1.20};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(m_dlg->marginBox(i)->value(), margins[i]);
}

void tst_NewFileDlg::typedSizeSelectsFormat_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("format");
    QTest::newRow("A4") << 8.40 << 11.88 << QStringLiteral("A4");
    QTest::newRow("Letter") << 8.64 << 11.16 << QStringLiteral("Letter");
    QTest::newRow("other") << 8.00 << 11.16 << QStringLiteral("Custom");
}

void tst_NewFileDlg::typedSizeSelectsFormat()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, format);
    m_dlg->widthBox()->setValue(width);
    m_dlg->heightBox()->setValue(height);
    QCOMPARE(m_dlg->formatBox()->currentText(), format);
}

void tst_NewFileDlg::badValuesKeepDialogOpen()
{
    m_dlg->marginBox(0)->setValue(6);
    m_dlg->marginBox(1)->setValue(5.16);
    m_dlg->slotOnOK();
    QCOMPARE(m_messages, QStringList {QStringLiteral("Error|Bad values")});
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
    m_dlg->marginBox(1)->setValue(1);
    m_dlg->slotOnOK();
    QCOMPARE(m_dlg->result(), int(QDialog::Accepted));
}

void tst_NewFileDlg::emptySizeShowsNoPreview()
{
    QVERIFY(!m_dlg->preview()->picture().isNull());
    m_dlg->widthBox()->clearText();
    m_dlg->widthBox()->setValue(0);
    m_dlg->heightBox()->setValue(0);
    QVERIFY(m_dlg->preview()->picture().isNull());
}

QTEST_MAIN(tst_NewFileDlg)
#include "tst_newfiledlg.moc"
