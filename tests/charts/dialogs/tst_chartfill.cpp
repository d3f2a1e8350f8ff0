/*
 * Checks the dialog that formats the series of a chart by pen and fill. Each test fills it with
 * the same three series, chooses which one is shown and which are selected, and then works the pen
 * box, the colour button or the fill buttons. The shown series supplies what the controls and
 * editors start with; the selected ones receive the change. Editors opened by a button are
 * answered by a MessageBox hook, which edits them and then accepts or cancels, and which must be
 * set before the click.
 */
#include "app/messagebox.h"
#include "charts/dialogs/chartfill.h"
#include "colour/fills/gradientdlg.h"
#include "colour/fills/patterndlg.h"
#include "colour/pickers/colordialog.h"
#include "document/paths.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Three series: a pattern of style 4 with a dashed red pen, then two gradients with black pens.
void fillThreeSeries(CTChartFill &dialog)
{
    for (const char *label : {"1", "2", "3"})
        dialog.seriesList->addItem(QLatin1String(label));
    // Makes room for three series; the assignments to fills below index into it.
    dialog.allocate(3);
    auto pattern = std::make_unique<CTPatternEdit>();
    pattern->setPatternStyle(4);
    dialog.fills[0] = ChartFill(std::move(pattern));
    for (int i = 1; i < 3; ++i) {
        auto gradient = std::make_unique<CTGradientFieldEdit>();
        // Angles of 100 and 200 make the two gradients unequal, so a mix-up between series shows.
        gradient->createCell(0, 0)->Angle = 100 * i;
        dialog.fills[size_t(i)] = ChartFill(std::move(gradient));
    }
    dialog.seriesPens
            = {QPen(QColor(255, 0, 0), 0, Qt::DashLine), QPen(Qt::black, 0), QPen(Qt::black, 0)};
    // Comes last, because selecting the row makes the dialog show series 0 and its pen and fill
    // must be there by then.
    dialog.seriesList->setCurrentRow(0);
}

// Changes the selection but not the current row, so the series shown can differ from the ones that
// will be edited.
void selectSeries(CTChartFill &dialog, const QList<int> &rows)
{
    dialog.seriesList->clearSelection();
    for (int row : rows)
        dialog.seriesList->item(row)->setSelected(true);
}

} // namespace

class tst_ChartFill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // The hooks capture locals of a test by reference and must not outlive it.
    void cleanup() { MessageBox::setDialogHook({}); }
    void showsTheHighlightedSeries();
    void penStyleReachesTheSelectedSeriesOnly();
    void fillEditors_data();
    void fillEditors();
    void penColor_data();
    void penColor();
};

// The pattern editor lists the user's libraries: folders of the test's own.
void tst_ChartFill::initTestCase()
{
    Paths::setHome(QDir::homePath());
    Paths::setDataRoot(QDir::homePath());
}

void tst_ChartFill::showsTheHighlightedSeries()
{
    CTChartFill dialog(nullptr, "Chart Formatting");
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Chart Formatting"));
    QCOMPARE(dialog.size(), QSize(210, 280));
    QCOMPARE(dialog.seriesList->selectionMode(), QAbstractItemView::ExtendedSelection);
    fillThreeSeries(dialog);
    QCOMPARE(dialog.penBox()->currentText(), QStringLiteral("DashLine"));
    QCOMPARE(dialog.currentColor, QColor(255, 0, 0));
    QCOMPARE(dialog.fillGroup()->checkedId(), 0);
    // Only the kind of fill the shown series has is marked valid; moving to series 2, a gradient,
    // turns both flags round.
    QVERIFY(dialog.lastPatternValid && !dialog.lastGradientValid);
    QCOMPARE(dialog.lastPattern.patternStyle(), 4);

    dialog.seriesList->setCurrentRow(2);
    QCOMPARE(dialog.penBox()->currentText(), QStringLiteral("SolidLine"));
    QCOMPARE(dialog.currentColor, QColor(Qt::black));
    QCOMPARE(dialog.fillGroup()->checkedId(), 1);
    QVERIFY(!dialog.lastPatternValid && dialog.lastGradientValid);
    QVERIFY(dialog.lastGradient == *dialog.fills[2].gradient());
}

void tst_ChartFill::penStyleReachesTheSelectedSeriesOnly()
{
    CTChartFill dialog(nullptr, "Chart Formatting");
    fillThreeSeries(dialog);
    selectSeries(dialog, {0, 2});
    // Emitted by hand, since setting the index from code does not emit activated(). Entry 3 is the
    // dotted line; colour and width of each pen must stay, and series 1 is not selected.
    emit dialog.penBox()->activated(3);
    QCOMPARE(dialog.seriesPens[0], QPen(QColor(255, 0, 0), 0, Qt::DotLine));
    QCOMPARE(dialog.seriesPens[1], QPen(Qt::black, 0));
    QCOMPARE(dialog.seriesPens[2], QPen(Qt::black, 0, Qt::DotLine));
}

void tst_ChartFill::fillEditors_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("current"); // the series shown, selected with series 0 or 1
    QTest::addColumn<int>("checked"); // the fill button checked afterwards
    // Kind and checked use the button ids, 0 for pattern and 1 for gradient. Series 0 starts as a
    // pattern and series 1 as a gradient, so after a cancel checked is the old kind of the series
    // shown.
    QTest::newRow("pattern accepted") << 0 << true << 0 << 0;
    QTest::newRow("pattern cancelled") << 0 << false << 0 << 0;
    QTest::newRow("gradient accepted") << 1 << true << 0 << 1;
    QTest::newRow("gradient cancelled") << 1 << false << 0 << 0;
    QTest::newRow("pattern accepted on a gradient") << 0 << true << 1 << 0;
    QTest::newRow("pattern cancelled on a gradient") << 0 << false << 1 << 1;
}

// An accepted editor gives the selected series its fill; accepted or not, the editor's fill is
// what the next editor starts from, and the fill buttons show the fill the series has.
void tst_ChartFill::fillEditors()
{
    QFETCH(int, kind);
    QFETCH(bool, accept);
    QFETCH(int, current);
    QFETCH(int, checked);
    CTChartFill dialog(nullptr, "Chart Formatting");
    fillThreeSeries(dialog);
    dialog.seriesList->setCurrentRow(current);
    selectSeries(dialog, {0, 1});
    // A full copy, to prove later that a cancel changed no fill and that series 2 was left alone.
    const std::vector<ChartFill> before = dialog.fills;

    CTGradientFieldEdit edited;
    edited.createCell(0, 0)->Angle = 45;
    int startStyle = -1;
    // Edits the dialog's fill before answering, even when the answer is a cancel. That lets the
    // test tell what is remembered for the next editor from what is given to the series.
    MessageBox::setDialogHook([&](QDialog *shown) {
        if (auto *patterns = qobject_cast<CTPatternDlg *>(shown)) {
            startStyle = patterns->pattern.patternStyle();
            patterns->pattern.setPatternStyle(9);
        } else if (auto *gradients = qobject_cast<CTGradientDlg *>(shown)) {
            gradients->field = edited;
        } else {
            return int(QDialog::Rejected);
        }
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    dialog.fillGroup()->button(kind)->click();
    QCOMPARE(dialog.fillGroup()->checkedId(), checked);

    if (kind == 0) {
        // The pattern of the series last shown was offered.
        if (current == 0)
            QCOMPARE(startStyle, 4);
        // These checks hold for a cancelled editor too: style 9 is remembered although no series
        // got it.
        QCOMPARE(dialog.lastPattern.patternStyle(), 9);
        QVERIFY(dialog.lastPatternValid && !dialog.lastGradientValid);
    } else {
        QVERIFY(dialog.lastGradient == edited);
        QVERIFY(dialog.lastGradientValid && !dialog.lastPatternValid);
    }
    if (!accept) {
        QVERIFY(dialog.fills == before);
        return;
    }
    // One series had the other kind of fill before, so this also covers replacing a pattern by a
    // gradient and the reverse.
    for (int i : {0, 1}) {
        QCOMPARE(dialog.fillKind(i), kind);
        if (kind == 0)
            QCOMPARE(dialog.fills[size_t(i)].pattern()->patternStyle(), 9);
        else
            QVERIFY(*dialog.fills[size_t(i)].gradient() == edited);
    }
    QVERIFY(dialog.fills[2] == before[2]);
}

void tst_ChartFill::penColor_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("chosen") << true;
    QTest::newRow("cancelled") << false;
}

void tst_ChartFill::penColor()
{
    QFETCH(bool, accept);
    CTChartFill dialog(nullptr, "Chart Formatting");
    fillThreeSeries(dialog);
    selectSeries(dialog, {0, 1});
    QColor shown;
    MessageBox::setDialogHook([&](QDialog *d) {
        auto *colours = qobject_cast<CTColorDialog *>(d);
        if (!colours)
            return int(QDialog::Rejected);
        // Noted before it is overwritten: the dialog must open with the pen colour of series 0,
        // the one shown, even though series 1 is selected as well.
        shown = colours->color;
        colours->color = QColor(0, 200, 0);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    });
    dialog.penColorButton()->click();
    QCOMPARE(shown, QColor(255, 0, 0));
    // A cancelled colour dialog keeps every pen's colour.
    const QColor first = accept ? QColor(0, 200, 0) : QColor(255, 0, 0);
    // Series 1 had a black pen, so after a cancel it must be black again and not the red that the
    // dialog opened with.
    const QColor second = accept ? QColor(0, 200, 0) : QColor(Qt::black);
    // Only the colour may change; the dashes of series 0 stay.
    QCOMPARE(dialog.seriesPens[0], QPen(first, 0, Qt::DashLine));
    QCOMPARE(dialog.seriesPens[1], QPen(second, 0));
    QCOMPARE(dialog.seriesPens[2], QPen(Qt::black, 0));
}

QTEST_MAIN(tst_ChartFill)
#include "tst_chartfill.moc"
