/*
 * Drives the chart commands behind the tool bar and checks the chart, the undo stack, the saved
 * file and the drawn labels. activeChart() places a chart with one row of values and activates its
 * block, which brings up the tool bar that clickChartButton() searches. Each dialog is answered by
 * a handler set before the click, since the click runs the whole command, and removed after it.
 * Values typed through typeValues() pass through the data grid; drawnLabels() then draws the chart
 * into a TextRecorder to read back its texts and their rectangles.
 */
#include "mainwindowfixture.h"
#include "textrecorder.h"

#include "app/dialogexec.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "charts/chartobject.h"
#include "charts/charttoolbar.h"
#include "charts/chartwizardresult.h"
#include "charts/dialogs/chartfont.h"
#include "charts/dialogs/chartgrid.h"
#include "charts/dialogs/chartstyle.h"
#include "charts/grid/gridcontrol.h"
#include "document/document.h"
#include "document/undo/undostack.h"
#include "geometry/shape.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Searches nested children too and compares the whole text, so "OK" does not find a button
// labelled "&OK". Null when no button has the text.
QPushButton *buttonOf(QDialog *dialog, const char *text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String(text))
            return button;
    }
    return nullptr;
}

} // namespace

// The chart's tool bar commands with their dialogs, through the real main window.
class tst_ChartCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_fixture.setUp()); }
    void cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }
    void init();
    void cleanup();
    void styleRefusesFullStacksOfNegatives_data();
    void styleRefusesFullStacksOfNegatives();
    void typedValuesKeepTheirDigits_data();
    void typedValuesKeepTheirDigits();
    void labelsSpanTheAxis_data();
    void labelsSpanTheAxis();
    void labelsInALargeFontDoNotOverlap();

private:
    // Valid only while the window opened by init() is open.
    CTDocument *document() const { return m_window->document(); }
    // A 500 x 400 block with a chart of one series, active with its tool bar.
    CTChartObject *activeChart(int subtype, const QStringList &values);
    void clickChartButton(int id);
    // Types the texts into the first row of "Chart Data " and takes them with OK.
    void typeValues(const QStringList &values);
    // Gives the texts in drawing order; when rects is passed, the rectangle of each text is
    // appended at the same position.
    QStringList drawnLabels(CTChartObject *chart, QList<QRectF> *rects = nullptr);

    MainWindowFixture m_fixture;
    // Lives as long as the test object, so the rows of typedValuesKeepTheirDigits() write the same
    // file name in it one after another.
    QTemporaryDir m_dir;
    CTParvane *m_window = nullptr;
    CTObjectBlock *m_block = nullptr;
};

// Each data row starts with its own window and document; when a check here fails, Qt Test does not
// run the row.
void tst_ChartCommands::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
    QVERIFY(m_fixture.newDocument(1, 1));
}

void tst_ChartCommands::cleanup()
{
    // A handler may refer to locals of the function that set it, so none is left behind for the
    // next row.
    setDialogExec({});
    MessageBox::setFileHook({});
    m_fixture.closeWindow();
}

// Null when the tool bar did not appear, so the caller's check of the chart also covers the tool
// bar that clickChartButton() relies on.
CTChartObject *tst_ChartCommands::activeChart(int subtype, const QStringList &values)
{
    CTPage *page = document()->page(1);
    m_block = new CTObjectBlock(std::make_unique<CTShape>(QPoint(60, 60), QPoint(560, 460), true),
                                page, 0);
    page->insertBlock(m_block, true);
    ChartWizardResult wizard;
    wizard.subtype = subtype;
    // One row with a column for each value: {"-10", "5"} puts "-10" into cell (0, 0) and "5" into
    // cell (0, 1).
    wizard.grid = ChartDataTexts(1, int(values.size()));
    for (int c = 0; c < values.size(); ++c)
        wizard.grid.setCellText(0, c, values.at(c));
    // release() gives up ownership, so from here on the chart belongs to the block's side and must
    // not be deleted here.
    m_block->insertChart(CTChartObject::fromWizard(m_block, wizard).release(), true);
    // Comes after the chart is inserted, since activating the block is what should bring up the
    // chart's tool bar.
    m_window->documentView()->setActiveBlock(m_block);
    return m_window->objectBar() ? m_block->chart() : nullptr;
}

void tst_ChartCommands::clickChartButton(int id)
{
    auto *button = qobject_cast<CTDockToolButton *>(m_window->objectBar()->findWidget(id));
    // A failed check here returns only from this helper. The failure is recorded, but the calling
    // test goes on to its next line.
    QVERIFY(button);
    button->click();
}

// Fills cells from the grid's current one to the right. Cells beyond the given values keep what
// they held, so typing one value into a chart of "3" and "5" leaves the "5".
void tst_ChartCommands::typeValues(const QStringList &values)
{
    setDialogExec([&values](QDialog *dialog) {
        auto *data = qobject_cast<CTChartGrid *>(dialog);
        if (!data)
            return int(QDialog::Rejected);
        CTGridControl *grid = data->grid;
        for (const QString &value : values) {
            // Clears the old value first, so that only the typed text can end up in the cell.
            QTest::keyClick(grid, Qt::Key_Delete);
            // The first key opens the cell's editor, which takes the others.
            QTest::keyClicks(grid, value.left(1));
            // For "1e-320" the grid gets "1" and the editor "e-320". If no editor opened, the rest
            // is not typed and the caller's comparison shows it.
            if (QLineEdit *editor = grid->cellEditor()) {
                QTest::keyClicks(editor, value.mid(1));
                QTest::keyClick(grid, Qt::Key_Return);
            }
            QTest::keyClick(grid, Qt::Key_Right);
        }
        buttonOf(data, "OK")->click();
        return data->result();
    });
    clickChartButton(CTChartToolBar::DataButton);
    setDialogExec({});
}

// Takes all the text the chart draws, not just axis labels, so a test that compares the whole list
// also notices an extra text.
QStringList tst_ChartCommands::drawnLabels(CTChartObject *chart, QList<QRectF> *rects)
{
    TextRecorder recorder;
    QPainter painter(&recorder);
    chart->drawOn(&painter);
    painter.end();
    QStringList texts;
    // as_const keeps the loop from detaching, and so copying, the shared list.
    for (const TextRecorder::Piece &piece : std::as_const(recorder.pieces)) {
        texts << piece.text;
        if (rects)
            rects->append(piece.rect);
    }
    return texts;
}

void tst_ChartCommands::styleRefusesFullStacksOfNegatives_data()
{
    // Counted from 1 like the chart's own subtype, while the rows of the dialog's list count from
    // 0: subtype 3 is row 2.
    QTest::addColumn<int>("chosen"); // the subtype picked in the dialog
    QTest::addColumn<bool>("refused");
    QTest::newRow("100 % stacked") << 3 << true;
    QTest::newRow("100 % stacked in 3-D") << 6 << true;
    QTest::newRow("stacked") << 2 << false;
    QTest::newRow("3-D columns") << 7 << false;
}

// A chart with a negative value is not made 100 % stacked by Chart Style: OK warns as the
// wizard and Chart Data do, the dialog stays, and its Cancel leaves the chart as it was.
void tst_ChartCommands::styleRefusesFullStacksOfNegatives()
{
    QFETCH(int, chosen);
    QFETCH(bool, refused);
    CTChartObject *chart = activeChart(1, {"-10", "5"});
    QVERIFY(chart);
    // Taken after the chart was inserted, so that only the style command can add to the count.
    const int done = document()->undoStack()->doneCount();

    QList<MessageBox::Request> boxes;
    // Records the box and answers it at once, so a refusal does not stop the test waiting for a
    // click.
    MessageBox::setMessageHook([&boxes](const MessageBox::Request &request) {
        boxes << request;
        return 0;
    });
    bool stayed = false;
    setDialogExec([&](QDialog *dialog) {
        auto *style = qobject_cast<CTChartStyle *>(dialog);
        if (!style)
            return int(QDialog::Rejected);
        style->subtypeView->setCurrentRow(chosen - 1);
        buttonOf(style, "OK")->click();
        // A dialog that has not been closed still has the result Rejected, so anything but
        // Accepted after OK means it stayed open. Cancel then ends it as a user would.
        if (style->result() != QDialog::Accepted) {
            stayed = true;
            buttonOf(style, "Cancel")->click();
        }
        return style->result();
    });
    clickChartButton(CTChartToolBar::StyleButton);
    setDialogExec({});

    QCOMPARE(stayed, refused);
    // The chart starts with subtype 1, so a refused choice must leave 1, while choosing 2 must
    // give 2 and exactly one more undo step.
    QCOMPARE(chart->subtype, refused ? 1 : chosen);
    QCOMPARE(document()->undoStack()->doneCount(), refused ? done : done + 1);
    // Also guards the reads of boxes[0] below, because a failed comparison leaves the test here.
    QCOMPARE(boxes.size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(boxes[0].caption, QStringLiteral("Error"));
        QCOMPARE(boxes[0].text,
                 QStringLiteral("Please Input + numbers \n this diagam not building diagram \n\n"));
        QCOMPARE(boxes[0].buttons, QStringList {QStringLiteral("Try again")});
    }
}

void tst_ChartCommands::typedValuesKeepTheirDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Numbers below the smallest normal double are held with fewer bits than they show.
    QTest::newRow("1e-320") << "1e-320"
                            << "1e-320";
    // The smallest positive double is about 4.94e-324; "5e-324" is the shortest text that reads
    // back as the same number.
    QTest::newRow("smallest double") << "5e-324"
                                     << "5e-324";
    QTest::newRow("2.5e-310") << "2.5e-310"
                              << "2.5e-310";
    QTest::newRow("a tenth") << "0.1"
                             << "0.1";
    QTest::newRow("ten") << "10"
                         << "10";
    // Still a normal double, with full precision, as a contrast to the rows below that range.
    QTest::newRow("1e-300") << "1e-300"
                            << "1e-300";
    // Nine significant digits, more than the six that Qt's number formatting keeps by default,
    // which would give 0.123457.
    QTest::newRow("many digits") << "0.123456789"
                                 << "0.123456789";
}

// A value typed into "Chart Data " is saved and shown again as typed.
void tst_ChartCommands::typedValuesKeepTheirDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    CTChartObject *chart = activeChart(1, {"3", "5"});
    QVERIFY(chart);
    // Only the first cell is typed over; the second keeps "5", which the saved matrix must then
    // show as well.
    typeValues({typed});

    const QString path = m_dir.filePath(QStringLiteral("typed.pvd"));
    MessageBox::setFileHook([path](const MessageBox::FileRequest &) { return path; });
    m_window->slotFileSaveAs();
    MessageBox::setFileHook({});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The opening quote and the comma enclose the value, so added or lost digits fail too: for
    // "0.1" the file must hold matrix="0.1,5".
    QVERIFY2(saved.contains("matrix=\"" + kept.toLatin1() + ",5\""), saved.constData());

    QString shown;
    // Opens the dialog a second time only to read the cell and then rejects it. If another dialog
    // came up, shown would stay empty and the comparison fail.
    setDialogExec([&shown](QDialog *dialog) {
        if (auto *data = qobject_cast<CTChartGrid *>(dialog))
            shown = data->grid->cellText(0, 0);
        return int(QDialog::Rejected);
    });
    clickChartButton(CTChartToolBar::DataButton);
    setDialogExec({});
    QCOMPARE(shown, kept);
}

void tst_ChartCommands::labelsSpanTheAxis_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("labels");
    // Five labels make four equal steps from 0 to the largest value: 5 / 4 = 1.25, hence two
    // decimals on each label.
    QTest::newRow("ordinary") << QStringList {"3", "5"}
                              << QStringList {"0.00", "1.25", "2.50", "3.75", "5.00"};
    // Steps of 100 / 4 = 25 are whole, so the labels carry no decimals.
    QTest::newRow("whole numbers")
            << QStringList {"30", "100"} << QStringList {"0", "25", "50", "75", "100"};
    QTest::newRow("near the largest double")
            << QStringList {"1e308", "9e307"}
            << QStringList {"0", "2.5e+307", "5e+307", "7.5e+307", "1e+308"};
    // Next to steps of 2.5e+307 the lower end counts as zero, and its label must not keep the
    // minus sign.
    QTest::newRow("from a tiny negative to the largest double")
            << QStringList {"-1e-300", "1e308"}
            << QStringList {"0", "2.5e+307", "5e+307", "7.5e+307", "1e+308"};
    QTest::newRow("tiny values") << QStringList {"1e-300", "4e-300"}
                                 << QStringList {"0", "1e-300", "2e-300", "3e-300", "4e-300"};
    // With two decimals -0.001 rounds to zero, where plain formatting would write "-0.00".
    QTest::newRow("a small negative")
            << QStringList {"-0.001", "5"} << QStringList {"0.00", "1.25", "2.50", "3.75", "5.00"};
    // Without decimals -0.3 rounds to zero and would otherwise read "-0".
    QTest::newRow("negative whole numbers")
            << QStringList {"-0.3", "100"} << QStringList {"0", "25", "50", "75", "100"};
}

// Values typed into "Chart Data " give an axis labelled over their range, never "-0".
void tst_ChartCommands::labelsSpanTheAxis()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, labels);
    // Starts from other values than any row uses, so the expected labels can only come from what
    // is typed.
    CTChartObject *chart = activeChart(1, {"1", "2"});
    QVERIFY(chart);
    typeValues(values);
    QCOMPARE(drawnLabels(chart), labels);
}

// A large label font over many divisions is drawn smaller, or with fewer labels, so that no
// label covers another.
void tst_ChartCommands::labelsInALargeFontDoNotOverlap()
{
    CTChartObject *chart = activeChart(4, {"3", "5"});
    QVERIFY(chart);
    // Seven divisions have up to eight labels at their ends, which at this size compete for the
    // room in a 500 x 400 block.
    chart->format.font.setPointSize(72);
    setDialogExec([](QDialog *dialog) {
        auto *properties = qobject_cast<CTChartFont *>(dialog);
        if (!properties)
            return int(QDialog::Rejected);
        properties->majorSpinBox()->setValue(7);
        buttonOf(properties, "OK")->click();
        return properties->result();
    });
    clickChartButton(CTChartToolBar::PropertiesButton);
    setDialogExec({});
    // Makes sure the dialog's value reached the chart; with fewer divisions the labels might fit
    // without any adjustment.
    QCOMPARE(chart->format.majorCount, 7);

    QList<QRectF> rects;
    const QStringList labels = drawnLabels(chart, &rects);
    // With one label or none there would be no pair to compare, and the loops below would pass
    // without checking anything.
    QVERIFY(labels.size() > 1);
    for (qsizetype i = 0; i < rects.size(); ++i) {
        // Each pair is compared once. Rectangles that merely share an edge do not intersect for
        // QRectF, so labels may touch.
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            QVERIFY2(!rects[i].intersects(rects[j]),
                     qPrintable(labels.at(i) + QLatin1String(" / ") + labels.at(j)));
    }
}

QTEST_MAIN(tst_ChartCommands)
#include "tst_chartcommands.moc"
