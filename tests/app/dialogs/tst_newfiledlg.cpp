/*
 * Drives the new file dialog through its fields, buttons and keys, and checks the paper format,
 * the preview, the orientation picture and what OK accepts. Each test gets a fresh dialog from
 * init(), which also installs a message hook that records messages as "caption|text" instead of
 * letting a message box wait for an answer. Tests that only set values work on the hidden dialog;
 * those about keys, focus or mouse clicks first show it and wait for its window. The helpers in
 * the unnamed namespace find widgets that are looked up by title or caption.
 */
#include "app/dialogs/newfiledlg.h"
#include "app/dialogs/preview.h"

#include "app/messagebox.h"
#include "app/widgets/spinbox.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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
    void manyPagesShowPagesOrNoPreview_data();
    void manyPagesShowPagesOrNoPreview();
    void orientationTurnsSheet();
    void keysForAnOpenListStayInTheList_data();
    void keysForAnOpenListStayInTheList();
    void tabVisitsTheFieldsBeforeTheButtons();
    void okAfterARefusedEntrySaysWhy_data();
    void okAfterARefusedEntrySaysWhy();

private:
    std::unique_ptr<CTNewFileDlg> m_dlg;
    QStringList m_messages;
};

void tst_NewFileDlg::init()
{
    // Done before the dialog is constructed, so that values left by an earlier test cannot become
    // this one's starting values.
    CTNewFileDlg::resetRemembered();
    m_messages.clear();
    MessageBox::setMessageHook([this](const MessageBox::Request &r) {
        m_messages << r.caption + QLatin1Char('|') + r.text;
        return 0;
    });
    m_dlg = std::make_unique<CTNewFileDlg>();
    // The sizes and margins expected by the tests are figures in this unit.
    m_dlg->setUnit(2);
    m_dlg->initDocType();
}

void tst_NewFileDlg::cleanup()
{
    // The dialog goes first, while the hook that records its messages is still in place.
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
    // The height is Letter's but the width is not: one matching side does not select a format.
    QTest::newRow("other") << 8.00 << 11.16 << QStringLiteral("Custom");
}

void tst_NewFileDlg::typedSizeSelectsFormat()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, format);
    // The two sides are set one after the other, so the format is compared only once both are in.
    m_dlg->widthBox()->setValue(width);
    m_dlg->heightBox()->setValue(height);
    QCOMPARE(m_dlg->formatBox()->currentText(), format);
}

void tst_NewFileDlg::badValuesKeepDialogOpen()
{
    // 6 and 5.16 add up to 11.16, the whole height of the Letter sheet, so nothing is left between
    // the margins. With 1 in the second field, 4.16 remains and OK goes through.
    m_dlg->marginBox(0)->setValue(6);
    m_dlg->marginBox(1)->setValue(5.16);
    m_dlg->slotOnOK();
    QCOMPARE(m_messages, QStringList {QStringLiteral("Error|Bad values")});
    // Rejected is 0, which is also the result of a dialog that has not been closed, so this only
    // says that OK did not accept.
    QCOMPARE(m_dlg->result(), int(QDialog::Rejected));
    m_dlg->marginBox(1)->setValue(1);
    m_dlg->slotOnOK();
    QCOMPARE(m_dlg->result(), int(QDialog::Accepted));
}

void tst_NewFileDlg::emptySizeShowsNoPreview()
{
    QVERIFY(!m_dlg->preview()->picture().isNull());
    // grab() makes the hidden preview paint itself; the title is read only after that, here and
    // below.
    m_dlg->preview()->grab();
    QCOMPARE(m_dlg->preview()->windowTitle(), QStringLiteral("  Preview:  100 %"));
    m_dlg->widthBox()->clearText();
    m_dlg->widthBox()->setValue(0);
    m_dlg->heightBox()->setValue(0);
    QVERIFY(m_dlg->preview()->picture().isNull());
    m_dlg->preview()->grab();
    QCOMPARE(m_dlg->preview()->windowTitle(), QStringLiteral(" Preview "));
}

void tst_NewFileDlg::manyPagesShowPagesOrNoPreview_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("arrangement");
    QTest::addColumn<bool>("shown");
    // The same page count fails or works by its arrangement: one column means 999 rows, while 32
    // columns need only 32 rows, since 31 rows hold 992 pages.
    QTest::newRow("999 in one column") << 999 << 1 << false;
    QTest::newRow("999 in 32 columns") << 999 << 32 << true;
    QTest::newRow("6 in 2 columns") << 6 << 2 << true;
}

// A newspaper's layout is drawn page by page, or the preview says it is not available: it is
// never left blank.
void tst_NewFileDlg::manyPagesShowPagesOrNoPreview()
{
    QFETCH(int, pages);
    QFETCH(int, arrangement);
    QFETCH(bool, shown);
    m_dlg->slotSetDocType(2);
    // The slot counts the kinds from 0 and documentType() from 1, so 2 comes back as 3.
    QCOMPARE(m_dlg->documentType(), 3);
    m_dlg->showLayoutBox()->setChecked(true);
    m_dlg->arrangementBox()->setValue(arrangement);
    m_dlg->pageCountBox()->setValue(pages);
    const QPixmap picture = m_dlg->preview()->picture();
    QCOMPARE(!picture.isNull(), shown);
    if (shown) {
        const QImage image = picture.toImage();
        // A picture that is not null could still be blank, so its white pixels are counted; qRgb()
        // is fully opaque, so transparent pixels do not count.
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                white += image.pixel(x, y) == qRgb(255, 255, 255);
        QVERIFY(white > 0);
    } else {
        m_dlg->preview()->grab();
        QCOMPARE(m_dlg->preview()->windowTitle(), QStringLiteral(" Preview "));
    }
}

namespace {

// The extent of the sheet's black outline in the orientation picture.
QRect sheetOutline(const CTNewFileDlg &dlg)
{
    QGroupBox *group = nullptr;
    for (QGroupBox *g : dlg.findChildren<QGroupBox *>())
        if (g->title() == QStringLiteral(" Orientation "))
            group = g;
    const QList<QLabel *> labels = group ? group->findChildren<QLabel *>() : QList<QLabel *>();
    // Without exactly one label in the group the result is a null rectangle, which fails the
    // comparisons in the test.
    if (labels.size() != 1)
        return QRect();
    const QImage image = labels.first()->pixmap().toImage();
    // Uniting a null rectangle with a pixel gives that pixel, so the outline starts empty and
    // grows to the bounding box of all black pixels.
    QRect outline;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0))
                outline |= QRect(x, y, 1, 1);
    return outline;
}

// The caption has to match exactly; the result is null when no button has it.
QRadioButton *radioButton(const CTNewFileDlg &dlg, const char *text)
{
    for (QRadioButton *b : dlg.findChildren<QRadioButton *>())
        if (b->text() == QLatin1String(text))
            return b;
    return nullptr;
}

} // namespace

void tst_NewFileDlg::orientationTurnsSheet()
{
    // The 10 x 14 sheet three times its size, upright at (10, 10) less the square's (5, 5).
    QCOMPARE(sheetOutline(*m_dlg), QRect(15, 15, 30, 42));
    // Turning the sheet swaps the two fields, 8.64 x 11.16 becoming 11.16 x 8.64, and the outline
    // turns from 30 x 42 to 42 x 30.
    radioButton(*m_dlg, "Landscape")->click();
    QCOMPARE(sheetOutline(*m_dlg).size(), QSize(42, 30));
    QCOMPARE(m_dlg->widthBox()->value(), 11.16);
    QCOMPARE(m_dlg->heightBox()->value(), 8.64);
    radioButton(*m_dlg, "Portrait")->click();
    QCOMPARE(sheetOutline(*m_dlg), QRect(15, 15, 30, 42));
}

void tst_NewFileDlg::keysForAnOpenListStayInTheList_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("index"); // the paper size chosen
    QTest::newRow("Escape") << QList<int> {Qt::Key_Escape} << 0;
    // The list opens at entry 0 and each Down moves one entry on, so the index equals the number
    // of Down keys, provided Return or Enter confirms it.
    QTest::newRow("Down, Return") << QList<int> {Qt::Key_Down, Qt::Key_Return} << 1;
    QTest::newRow("Down, Down, Enter") << QList<int> {Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}
                                       << 2;
}

// Keys that reach the combo box while its list is open, as they do when the window manager
// leaves the keyboard with the dialog, work the list: they neither cancel nor accept the dialog.
void tst_NewFileDlg::keysForAnOpenListStayInTheList()
{
    QFETCH(QList<int>, keys);
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    QComboBox *formats = m_dlg->formatBox();
    formats->setCurrentIndex(0);
    formats->showPopup();
    // The window of the view is the popup that holds the list, not the dialog.
    QWidget *list = formats->view()->window();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    for (int key : keys)
        QTest::keyClick(formats, Qt::Key(key));
    QVERIFY(!list->isVisible());
    QVERIFY(m_dlg->isVisible());
    // A cancelled dialog has result 0 as well; the visibility check above is what rules that out.
    QCOMPARE(m_dlg->result(), 0);
    QTEST(formats->currentIndex(), "index");
}

void tst_NewFileDlg::tabVisitsTheFieldsBeforeTheButtons()
{
    m_dlg->show();
    m_dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
    // From where the dialog opens.
    QVERIFY(QApplication::focusWidget());
    QList<QWidget *> visited;
    // Follows Tab until a widget comes round again, so each is noted once in visiting order; 20
    // steps are the limit if the round does not close.
    for (int i = 0; i < 20 && !visited.contains(QApplication::focusWidget()); ++i) {
        visited << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const auto firstButton = std::find_if(visited.cbegin(), visited.cend(), [](QWidget *w) {
        return qobject_cast<QPushButton *>(w) != nullptr;
    });
    // A round without any push button would make the order checks below pass for nothing.
    QVERIFY(firstButton != visited.cend());
    const QList<QWidget *> fields {m_dlg->widthBox()->editor(), m_dlg->heightBox()->editor(),
                                   m_dlg->marginBox(0)->editor(), m_dlg->marginBox(3)->editor()};
    for (QWidget *field : fields) {
        const auto at = std::find(visited.cbegin(), visited.cend(), field);
        QVERIFY(at != visited.cend());
        QVERIFY(at < firstButton);
    }
}

void tst_NewFileDlg::okAfterARefusedEntrySaysWhy_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("height");
    // A refused entry leaves the former height, 11.16, while one past the range is held at the
    // upper limit, 1189.
    QTest::newRow("minus") << "-3" << 11.16;
    QTest::newRow("past the range") << "5000" << 1189.0;
}

// OK takes what the field shows, or says why not and waits: a refused or held entry is shown
// and said before the dialog goes on.
void tst_NewFileDlg::okAfterARefusedEntrySaysWhy()
{
    QFETCH(QString, typed);
    QFETCH(double, height);
    m_dlg->show();
    m_dlg->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
    QLineEdit *field = m_dlg->heightBox()->editor();
    // A real click moves the focus into the field. The keys then go to whatever has the focus, as
    // they would from the keyboard.
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), field);
    field->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QPushButton *ok = nullptr;
    for (QPushButton *b : m_dlg->findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String("OK"))
            ok = b;
    }
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    // The comparison is retried while events are processed, so the message may also arrive after
    // the click has returned.
    QTRY_COMPARE(m_messages,
                 QStringList {QStringLiteral("Warning|Enter a number from 1.00 to 1189.00.")});
    QVERIFY(m_dlg->isVisible());
    QCOMPARE(m_dlg->result(), 0);
    QCOMPARE(m_dlg->heightBox()->value(), height);
    // The first click replaced the bad entry with a valid value, so the second one accepts the
    // dialog with that height.
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(m_dlg->result(), int(QDialog::Accepted));
    QCOMPARE(m_dlg->pageHeight(), height);
}

QTEST_MAIN(tst_NewFileDlg)
#include "tst_newfiledlg.moc"
