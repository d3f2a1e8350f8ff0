/*
 * Tests CTChartWizard, which leads through the Style, Data and Formatting pages and hands their
 * contents back in a ChartWizardResult. Each test calls restart() first, since a QWizard has no
 * current page before that, and then moves with next() and back(). Next on the Data page checks
 * the numbers against the chosen subtype, so the Style page has to be set before it. Warnings go
 * to a message hook that records or counts them.
 */
#include "app/messagebox.h"
#include "charts/chartwizardresult.h"
#include "charts/dialogs/chartfont.h"
#include "charts/dialogs/chartgrid.h"
#include "charts/dialogs/chartstyle.h"
#include "charts/dialogs/chartwizard.h"
#include "charts/grid/gridcontrol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>

class tst_ChartWizard : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and data row, also after a failed check, so a
    // hook that refers to a finished test's local variables is gone before the next one runs.
    void cleanup() { MessageBox::setMessageHook({}); }
    void pagesInOrder();
    void stackedToTheTopNeedsPositiveData_data();
    void stackedToTheTopNeedsPositiveData();
    void finishIsEnabledOnceFormattingIsShown();
    void handsBackWhatThePagesHold();
    void styleChoicesAreShownWhole_data();
    void styleChoicesAreShownWhole();
};

namespace {

// Whether the widget lies whole inside every widget it is in, up to the window.
bool shownWhole(QWidget *widget)
{
    // A widget's geometry is in its parent's coordinates, so each step compares it with the
    // parent's own rect. The climb ends at the window, whose geometry is in screen coordinates.
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (!w->parentWidget()->rect().contains(w->geometry()))
            return false;
    }
    return true;
}

// Whether every item of the list lies whole in the list's width.
bool itemsShownWhole(QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i) {
        // visualItemRect() is in viewport coordinates, and right() is the last pixel inside: in a
        // viewport 100 wide, 99 still fits and 100 does not. Top and bottom are left out, since
        // the lists may scroll down.
        const QRect r = list->visualItemRect(list->item(i));
        if (r.left() < 0 || r.right() >= list->viewport()->width())
            return false;
    }
    return true;
}

} // namespace

void tst_ChartWizard::pagesInOrder()
{
    CTChartWizard wizard(nullptr, "Diagram Wizard ");
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Diagram Wizard "));
    // Equal minimum and maximum sizes mean that the user cannot resize the wizard.
    QCOMPARE(wizard.minimumSize(), QSize(430, 410));
    QCOMPARE(wizard.maximumSize(), QSize(430, 410));
    QVERIFY(wizard.isModal());
    wizard.restart();
    QCOMPARE(wizard.currentId(), int(CTChartWizard::StylePage));
    QCOMPARE(wizard.currentPage()->title(), QStringLiteral("Style"));
    QCOMPARE(wizard.button(QWizard::BackButton)->text(), QStringLiteral("Back"));
    QCOMPARE(wizard.button(QWizard::NextButton)->text(), QStringLiteral("Next"));
    wizard.next();
    QCOMPARE(wizard.currentPage()->title(), QStringLiteral("Data"));
    QCOMPARE(wizard.dataPage->grid->numRows(), 3);
    QCOMPARE(wizard.dataPage->grid->numCols(), 6);
    wizard.next();
    QCOMPARE(wizard.currentPage()->title(), QStringLiteral("Formatting"));
    QCOMPARE(wizard.formattingPage->format, ChartFormat());
}

void tst_ChartWizard::stackedToTheTopNeedsPositiveData_data()
{
    QTest::addColumn<int>("subtype");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("refused");
    // Negative numbers are refused for subtypes 3 and 6, the ones stacked to 100 %. An empty cell
    // is not negative and passes even there.
    QTest::newRow("stacked to 100 %, negative") << 3 << "-1" << true;
    QTest::newRow("3-D stacked to 100 %, negative") << 6 << "-0.5" << true;
    QTest::newRow("side by side, negative") << 1 << "-1" << false;
    QTest::newRow("stacked to 100 %, empty") << 3 << "" << false;
}

void tst_ChartWizard::stackedToTheTopNeedsPositiveData()
{
    QFETCH(int, subtype);
    QFETCH(QString, cell);
    QFETCH(bool, refused);
    CTChartWizard wizard(nullptr, "Diagram Wizard ");
    wizard.restart();
    // Subtypes count from 1 and rows from 0: subtype 3 is row 2.
    wizard.stylePage->subtypeView->setCurrentRow(subtype - 1);
    wizard.next();
    wizard.dataPage->grid->setCellText(1, 2, cell);
    QList<MessageBox::Request> boxes;
    MessageBox::setMessageHook([&boxes](const MessageBox::Request &request) {
        boxes << request;
        return 0;
    });
    wizard.next();
    if (!refused) {
        QVERIFY(boxes.isEmpty());
        QCOMPARE(wizard.currentId(), int(CTChartWizard::FormattingPage));
        return;
    }
    // A refused next() leaves the wizard on the page whose data is wrong, after exactly one
    // warning.
    QCOMPARE(wizard.currentId(), int(CTChartWizard::DataPage));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].icon, MessageBox::Icon::Warning);
    QCOMPARE(boxes[0].caption, QStringLiteral("Error"));
    QCOMPARE(boxes[0].text,
             QStringLiteral("Please Input + numbers \n this diagam not building diagram \n\n"));
    QCOMPARE(boxes[0].buttons, QStringList {QStringLiteral("Try again")});
}

void tst_ChartWizard::finishIsEnabledOnceFormattingIsShown()
{
    CTChartWizard wizard(nullptr, "Diagram Wizard ");
    wizard.restart();
    QAbstractButton *finish = wizard.button(QWizard::FinishButton);
    // Finish stays off on the Style and the Data page until the Formatting page has been reached.
    QVERIFY(!finish->isEnabled());
    wizard.next();
    QVERIFY(!finish->isEnabled());
    wizard.next();
    QVERIFY(finish->isEnabled());
    // Going back keeps it: the format has been seen.
    wizard.back();
    QCOMPARE(wizard.currentId(), int(CTChartWizard::DataPage));
    QVERIFY(finish->isEnabled());
    // Finish from there takes the data as it stands: only Next checks it.
    wizard.back();
    // Row 2 is subtype 3, for which next() refuses a negative number. With subtype 1 the missing
    // warning below would prove nothing.
    wizard.stylePage->subtypeView->setCurrentRow(2);
    wizard.next();
    wizard.dataPage->grid->setCellText(0, 0, QStringLiteral("-1"));
    int boxes = 0;
    // The comma operator counts the box and then gives 0 as the answer.
    MessageBox::setMessageHook([&boxes](const MessageBox::Request &) { return ++boxes, 0; });
    finish->click();
    QCOMPARE(boxes, 0);
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
}

void tst_ChartWizard::handsBackWhatThePagesHold()
{
    CTChartWizard wizard(nullptr, "Diagram Wizard ");
    wizard.restart();
    wizard.stylePage->typeList->setCurrentRow(1);
    wizard.stylePage->subtypeView->setCurrentRow(6);
    wizard.next();
    wizard.dataPage->addonerow();
    wizard.dataPage->grid->setCellText(3, 0, QStringLiteral("42"));
    wizard.next();
    // The 3 rows the page starts with and the added one make 4; the wizard has taken over the size
    // by the time the Formatting page is shown.
    QCOMPARE(wizard.gridRows, 4);
    QCOMPARE(wizard.gridColumns, 6);
    wizard.formattingPage->majorSpinBox()->setValue(8);
    wizard.button(QWizard::FinishButton)->click();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));

    ChartWizardResult result;
    wizard.readResult(result);
    // The rows chosen above were 1 and 6, handed back as type 2 and subtype 7.
    QCOMPARE(result.type, 2);
    QCOMPARE(result.subtype, 7);
    QCOMPARE(result.format.majorCount, 8);
    QCOMPARE(result.grid.numRows(), 4);
    QCOMPARE(result.grid.numCols(), 6);
    QCOMPARE(result.grid.cellText(0, 0), QStringLiteral("1.000000"));
    QCOMPARE(result.grid.cellText(3, 0), QStringLiteral("42"));
}

void tst_ChartWizard::styleChoicesAreShownWhole_data()
{
    QTest::addColumn<bool>("inWizard");
    QTest::newRow("wizard page") << true;
    QTest::newRow("dialog") << false;
}

// With the program's font, given in pixels: every type name and subtype picture can be seen
// whole, scrolling down at most, and the wizard's page title is as high as its text.
void tst_ChartWizard::styleChoicesAreShownWhole()
{
    QFETCH(bool, inWizard);
    const QFont before = QApplication::font();
    // The font belongs to the whole application, so the guard puts it back even when a failed
    // check leaves the function early.
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    QFont font(QStringLiteral("helvetica"));
    font.setPixelSize(12);
    // Set before the widgets are built, so that they are laid out with this font from the start.
    QApplication::setFont(font);
    CTChartWizard wizard(nullptr, "Diagram Wizard ");
    CTChartStyle dialog(nullptr, "Chart Style ", true);
    // The cast gives both branches a common type, as pointers to the wizard and to the dialog do
    // not convert into each other.
    QWidget *window = inWizard ? static_cast<QWidget *>(&wizard) : &dialog;
    CTChartStyle *style = inWizard ? wizard.stylePage : &dialog;
    if (inWizard)
        wizard.restart();
    window->show();
    // The geometry is dependable only once the window has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The widget starts on type 0, so going to 1 first makes both steps real changes that refill
    // the subtypes.
    for (int type : {1, 0}) {
        style->typeList->setCurrentRow(type);
        QVERIFY(shownWhole(style->typeList));
        QVERIFY(itemsShownWhole(style->typeList));
        QVERIFY(shownWhole(style->subtypeView));
        QVERIFY(itemsShownWhole(style->subtypeView));
    }
    if (inWizard) {
        QLabel *title = nullptr;
        for (QLabel *label : wizard.findChildren<QLabel *>()) {
            // QWizard does not hand out its title label, so it is found by its text; hidden labels
            // are passed over.
            if (label->isVisible() && label->text() == QLatin1String("Style"))
                title = label;
        }
        QVERIFY(title);
        QVERIFY(title->height() >= QFontMetrics(font).height());
    }
}

QTEST_MAIN(tst_ChartWizard)
#include "tst_chartwizard.moc"
