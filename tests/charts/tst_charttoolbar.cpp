/*
 * Tests the chart's fields on the main window's Object Bar in both directions: chart values shown
 * in the fields, and field edits reaching the chart and the undo stack. init() gives each test,
 * and each data row, a fresh window and document with one block holding a chart. A test activates
 * the block first, since that puts the fields on the bar, and then finds them by id. Undo takes
 * the chart's fields down again, so a test must activate the block anew before it reads one
 * afterwards.
 */
#include "../app/mainwindowfixture.h"
#include "../document/documentfixture.h"

#include "app/widgets/dockbar.h"
#include "charts/chartobject.h"
#include "charts/charttoolbar.h"
#include "charts/chartwizardresult.h"
#include "document/document.h"
#include "document/undo/undostack.h"
#include "geometry/shape.h"

#include <QLabel>
#include <QSpinBox>
#include <QTest>

// The chart tool bar on the main window's Object Bar.
class tst_ChartToolBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup() { m_fixture.closeWindow(); }
    void activationFillsTheObjectBar();
    void boxesChangeTheChart();
    void undoTakesOnlyTheChartBarDown();
    void typedValueIsOneStep_data();
    void typedValueIsOneStep();

private:
    // Null when there is no bar or no spin box with this id, which tests also use to check that a
    // field is gone.
    QSpinBox *field(int id) const;

    MainWindowFixture m_fixture;
    CTParvane *m_window = nullptr;
    CTObjectBlock *m_block = nullptr;
    CTChartObject *m_chart = nullptr;
};

void tst_ChartToolBar::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    QVERIFY(m_fixture.newDocument(1, 1));
    CTPage *page = m_window->document()->page(1);
    m_block = new CTObjectBlock(std::make_unique<CTShape>(QPoint(50, 50), QPoint(349, 249), true),
                                page, 0);
    page->insertBlock(m_block, true);
    ChartWizardResult wizard;
    wizard.subtype = 4;
    // Only the two cells on the diagonal get a text; the other two stay as the grid makes them.
    wizard.grid = ChartDataTexts(2, 2);
    wizard.grid.setCellText(0, 0, QStringLiteral("3"));
    wizard.grid.setCellText(1, 1, QStringLiteral("5"));
    // release() gives up the smart pointer's ownership, so the block has to take the chart over
    // here.
    m_block->insertChart(CTChartObject::fromWizard(m_block, wizard).release(), false);
    m_chart = m_block->chart();
}

QSpinBox *tst_ChartToolBar::field(int id) const
{
    // The bar is asked for on each call, because its widgets come and go with activation, undo and
    // tools.
    CTDockBar *bar = m_window->objectBar();
    return bar ? qobject_cast<QSpinBox *>(bar->findWidget(id)) : nullptr;
}

void tst_ChartToolBar::activationFillsTheObjectBar()
{
    m_block->activate();
    CTDockBar *bar = m_window->objectBar();
    QVERIFY(bar);
    QStringList labels;
    for (int id : {CTChartToolBar::WidthLabel, CTChartToolBar::DepthLabel, CTChartToolBar::XLabel,
                   CTChartToolBar::YLabel, CTChartToolBar::ZLabel})
        labels << qobject_cast<QLabel *>(bar->findWidget(id))->text();
    QCOMPARE(labels, QStringList({"Width:", "Depth:", "X:", "Y:", "Z:"}));
    QList<int> shown;
    for (int id : {CTChartToolBar::WidthField, CTChartToolBar::DepthField, CTChartToolBar::XField,
                   CTChartToolBar::YField, CTChartToolBar::ZField})
        shown << field(id)->value();
    // In the order of the ids above: sizes in per cent, then the angles in degrees, though the
    // chart stores radians.
    QCOMPARE(shown, QList<int>({100, 100, 20, 20, 0}));
    QCOMPARE(field(CTChartToolBar::WidthField)->minimum(), 30);
    QCOMPARE(field(CTChartToolBar::WidthField)->suffix(), QStringLiteral(" %"));
    QCOMPARE(field(CTChartToolBar::ZField)->maximum(), 360);
    for (int id : {CTChartToolBar::PropertiesButton, CTChartToolBar::DataButton,
                   CTChartToolBar::StyleButton, CTChartToolBar::FormattingButton})
        QVERIFY(bar->findWidget(id));
    // A press on the active chart with its bar up builds nothing new.
    QSpinBox *width = field(CTChartToolBar::WidthField);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    m_chart->mousePress(&press, 5, 5);
    // Compares pointers: the same widget must still be there, not a new one with the same value.
    QCOMPARE(field(CTChartToolBar::WidthField), width);
    m_block->deactivate();
    // The bar outlives the deactivation; only the chart's widgets leave it.
    QVERIFY(!bar->findWidget(CTChartToolBar::WidthField));
}

void tst_ChartToolBar::boxesChangeTheChart()
{
    m_block->activate();
    field(CTChartToolBar::WidthField)->setValue(60);
    QCOMPARE(m_chart->width, 60);
    field(CTChartToolBar::ZField)->setValue(90);
    // The chart converts with 3.14, so 90 degrees is 1.57. The comparison is too fine to accept
    // the value computed from a more exact pi.
    QCOMPARE(m_chart->zAngle, 90 * 3.14 / 180);
    QCOMPARE(m_chart->xAngle, 20 * 3.14 / 180);
    const QStringList frames = frameNames(m_window->document()->undoStack());
    // Only the last two frames are compared, so steps recorded during the set-up do not matter.
    QCOMPARE(frames.mid(frames.size() - 2), QStringList({"Chart Width", "Chart Angle"}));
}

void tst_ChartToolBar::undoTakesOnlyTheChartBarDown()
{
    m_block->activate();
    field(CTChartToolBar::DepthField)->setValue(50);
    m_window->document()->undoStack()->undo(0);
    // Read through the same pointer as before, so undo has to restore the chart in place.
    QCOMPARE(m_chart->depth, 100);
    QVERIFY(!field(CTChartToolBar::DepthField));
    // Another tool's bar stays when the chart takes its own down.
    m_block->activate();
    CTSelect *select = m_fixture.selectWithTool({m_block});
    QVERIFY(select);
    const int count = m_window->objectBar()->count();
    // Without widgets on the bar the comparison below would prove nothing.
    QVERIFY(count > 1);
    m_chart->slotDeactivate();
    QCOMPARE(m_window->objectBar()->count(), count);
}

void tst_ChartToolBar::typedValueIsOneStep_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed"); // keys into the field; empty: none
    QTest::addColumn<int>("finish"); // Return or Up; 0: the field is left
    QTest::addColumn<int>("value"); // the field's value afterwards
    QTest::addColumn<int>("steps"); // undo steps recorded
    QTest::newRow("X typed, Return")
            << int(CTChartToolBar::XField) << "45" << int(Qt::Key_Return) << 45 << 1;
    QTest::newRow("Width typed, field left")
            << int(CTChartToolBar::WidthField) << "60" << 0 << 60 << 1;
    QTest::newRow("Z stepped by an arrow")
            << int(CTChartToolBar::ZField) << "" << int(Qt::Key_Up) << 1 << 1;
    QTest::newRow("Return on an unchanged value")
            << int(CTChartToolBar::DepthField) << "" << int(Qt::Key_Return) << 100 << 0;
    QTest::newRow("the same value typed again")
            << int(CTChartToolBar::YField) << "20" << int(Qt::Key_Return) << 20 << 0;
}

// A value typed into a field of the bar is one undo step, taken when the field is left, Return
// is pressed or an arrow steps it; undoing it gives back the value from before the typing.
void tst_ChartToolBar::typedValueIsOneStep()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(int, finish);
    QFETCH(int, value);
    QFETCH(int, steps);
    m_block->activate();
    // The fetched column "field" hides the method of that name, hence this->.
    QSpinBox *box = this->field(field);
    QVERIFY(box);
    const int before = box->value();
    const auto shown = [this] {
        // Rounding removes the error of the way to radians and back, so that 20 degrees reads as
        // 20 again.
        const auto degrees = [](double radians) { return qRound(radians * 180 / 3.14); };
        return QList<int> {m_chart->width, m_chart->depth, degrees(m_chart->xAngle),
                           degrees(m_chart->yAngle), degrees(m_chart->zAngle)};
    };
    const QList<int> chartBefore = shown();
    CTUndoStack *stack = m_window->document()->undoStack();
    // The set-up may have left steps on the stack, so only the difference counts.
    const int done = stack->doneCount();
    m_window->activateWindow();
    // Only an active window gives its widgets keyboard focus, and without focus the field could
    // not lose it later.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    box->setFocus();
    QVERIFY(box->hasFocus());
    if (!typed.isEmpty()) {
        // The keys replace the old value. Typing "45" passes through 4, yet must record a single
        // step.
        box->selectAll();
        QTest::keyClicks(box, typed);
    }
    if (finish)
        QTest::keyClick(box, Qt::Key(finish));
    else
        box->clearFocus();
    QCOMPARE(box->value(), value);
    QCOMPARE(stack->doneCount() - done, steps);
    // With nothing recorded, an undo here would take back some earlier step instead.
    if (steps == 0) {
        QCOMPARE(shown(), chartBefore);
        return;
    }
    QVERIFY(shown() != chartBefore);
    stack->undo(0);
    QCOMPARE(shown(), chartBefore);
    // The undo took the bar's fields down, so box is not used again and the field is looked up
    // anew.
    m_block->activate();
    QCOMPARE(this->field(field)->value(), before);
}

QTEST_MAIN(tst_ChartToolBar)
#include "tst_charttoolbar.moc"
