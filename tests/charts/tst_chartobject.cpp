/*
 * Checks a chart that lives in an object block of a document: how it is written to XML and read
 * back, how it shares its view with the tool bar, and how its dialogs and slots record undo steps.
 * Nearly all tests start with insertChart(), which answers the chart wizard from a callback and
 * lets the block create the chart. The other dialogs are answered in the same way, by callbacks in
 * m_editors that edit their arguments and return true to accept. The reading tests take the
 * block's lines, often change attributes in the chart's line, and pass them to readBack(). init()
 * builds the document, the page and the block, and cleanup() takes them down again.
 */
#include "../document/blocks/testeditors.h"
#include "../document/documentfixture.h"

#include "charts/chartmodel.h"
#include "charts/chartobject.h"
#include "charts/charttoolbarhost.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "document/xml/numbertext.h"
#include "document/xml/xmlwriter.h"
#include "geometry/shape.h"

#include <QRegularExpression>
#include <QTest>

#include <map>

namespace {

// The tool bar as a chart sees it: values, enabled boxes and whether it is up.
class TestToolBar : public ChartToolBarHost
{
public:
    // The object registers itself as the current host, so it has to exist before a chart looks for
    // a tool bar; init() therefore makes it before the document.
    TestToolBar() { setCurrent(this); }

    bool objectBarEmpty() const override { return !shown; }
    // Each build starts without values and enable states, so what a test reads afterwards was set
    // since this call.
    void build(CTChartObject *) override
    {
        shown = true;
        values.clear();
        enabled.clear();
    }
    // Only the flag drops; the values stay readable until the next build().
    void clear() override { shown = false; }
    // A box that was never set reads 0, the same as one set to 0.
    int value(Box box) const override
    {
        const auto it = values.find(box);
        return it == values.end() ? 0 : it->second;
    }
    void setValue(Box box, int v) override { values[box] = v; }
    void setEnabled(Box box, bool on) override { enabled[box] = on; }
    // A box counts as enabled until it is disabled, so a true result says only that nothing has
    // switched it off since the last build().
    bool isEnabled(Box box) const
    {
        const auto it = enabled.find(box);
        return it == enabled.end() || it->second;
    }

    bool shown = false;
    std::map<Box, int> values;
    std::map<Box, bool> enabled;
};

// The space in front of the name keeps "row" from matching the tail of a longer attribute name. A
// missing attribute and an empty one both give an empty string.
QString attribute(const QString &line, const char *name)
{
    const QRegularExpression re(QStringLiteral(" %1=\"([^\"]*)\"").arg(QLatin1String(name)));
    return re.match(line).captured(1);
}

// Works on its own copy of the line. If the attribute is missing, the line comes back unchanged,
// so a test that depends on the change should compare the two.
QString withAttribute(QString line, const char *name, const QString &value)
{
    const QRegularExpression re(QStringLiteral(" %1=\"[^\"]*\"").arg(QLatin1String(name)));
    return line.replace(re, QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value));
}

} // namespace

// QTest calls init() and cleanup() around every data row, so no test sees the chart, tool bar
// values or undo frames of another.
class tst_ChartObject : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writesOneFieldPerValue();
    void penStyleCodes_data();
    void penStyleCodes();
    void readsBackWhatItWrote();
    void typedValuesKeepTheirDigits_data();
    void typedValuesKeepTheirDigits();
    void unreadableChartIsNotKept_data();
    void unreadableChartIsNotKept();
    void oneFillPerSeries_data();
    void oneFillPerSeries();
    void activationShowsTheView_data();
    void activationShowsTheView();
    void rotationWaitsForActivation();
    void widthDepthAndAnglesUndo();
    void dataChangeUndoRestoresSeries();
    void negativeDataOnlyWhereDrawn_data();
    void negativeDataOnlyWhereDrawn();
    void propertiesStyleAndFormattingUndo();
    void cancelledDialogsRecordNothing();
    void currentChartForgetsADeletedChart();

private:
    // A chart of the rows (one list of values each) in a 500 x 400 block.
    CTChartObject *insertChart(const QList<QStringList> &rows, int subtype, int type = 1);
    QStringList blockLines(CTObjectBlock *block) const;
    std::unique_ptr<CTObjectBlock> readBack(const QStringList &lines) const;
    QString chartLine(const QStringList &lines) const;
    CTUndoStack *stack() const { return m_doc->undoStack(); }

    // Declared first and so destroyed last, after the document and the helpers below it.
    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<TestEditors> m_editors;
    std::unique_ptr<TestToolBar> m_toolBar;
    // m_page and m_block are plain pointers that are not deleted here. cleanup() does not reset
    // them, so they are good only between init() and cleanup().
    CTPage *m_page = nullptr;
    CTObjectBlock *m_block = nullptr;
};

void tst_ChartObject::init()
{
    m_editors = std::make_unique<TestEditors>();
    m_toolBar = std::make_unique<TestToolBar>();
    m_doc = newTextDocument(1);
    m_page = m_doc->page(1);
    // The corners are inclusive: 599 - 100 + 1 = 500 wide and 499 - 100 + 1 = 400 high. The
    // drawing box of 485 x 385 that a later test counts on is 15 smaller each way.
    m_block = new CTObjectBlock(std::make_unique<CTShape>(QPoint(100, 100), QPoint(599, 499), true),
                                m_page, 0);
    m_page->insertBlock(m_block, true);
}

void tst_ChartObject::cleanup()
{
    // The document goes first, so that whatever its charts do while they are destroyed still finds
    // the tool bar and the dialog callbacks.
    m_doc.reset();
    m_toolBar.reset();
    m_editors.reset();
}

// The first row sets the number of columns, so no later row may be longer. An empty list gives a
// grid of 0 x 0.
CTChartObject *tst_ChartObject::insertChart(const QList<QStringList> &rows, int subtype, int type)
{
    // The callback refers to this function's parameters, so it is good only for the
    // slotInsertChart() call below; each insertChart() installs a new one.
    m_editors->chart = [&] {
        ChartWizardResult wizard;
        wizard.type = type;
        wizard.subtype = subtype;
        wizard.grid = ChartDataTexts(int(rows.size()), int(rows.value(0).size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                wizard.grid.setCellText(r, c, rows[r][c]);
        return std::optional<ChartWizardResult>(wizard);
    };
    m_block->slotInsertChart();
    return m_block->chart();
}

QStringList tst_ChartObject::blockLines(CTObjectBlock *block) const
{
    CTXmlWriter writer;
    block->writeXml(writer, true);
    return writer.lines();
}

// Read as a pasted block: through the parser and the shipped DTD.
std::unique_ptr<CTObjectBlock> tst_ChartObject::readBack(const QStringList &lines) const
{
    // A failed read gives null. The copy belongs to the caller and is not inserted into the page,
    // so the document stays as it was.
    return CTObjectBlock::fromPayload(m_page, CTTextBlock::packLines(lines));
}

// The space after "<Chart" keeps out tags whose names merely begin that way. The whole line is
// returned, so a test can find it again with indexOf() and replace it.
QString tst_ChartObject::chartLine(const QStringList &lines) const
{
    for (const QString &line : lines)
        if (line.contains(QLatin1String("<Chart ")))
            return line;
    return QString();
}

void tst_ChartObject::writesOneFieldPerValue()
{
    CTChartObject *chart = insertChart({{"1.5", "-2"}, {"1e+06", "0"}}, 4);
    QVERIFY(chart);
    chart->seriesPens[1] = QPen(QColor(10, 20, 30), 0, Qt::DotLine);
    const QStringList lines = blockLines(m_block);
    const QString line = chartLine(lines);
    QCOMPARE(attribute(line, "row"), QStringLiteral("2"));
    QCOMPARE(attribute(line, "Xangle"), QStringLiteral("0.348"));
    QCOMPARE(attribute(line, "Depth"), QStringLiteral("100"));
    // Values are stored row by row, so the value at row r and column c is field r * columns + c:
    // 1e+06, at row 1 and column 0, is field 1 * 2 + 0 = 2.
    QCOMPARE(attribute(line, "matrix"), QStringLiteral("1.5,-2,1e+06,0"));
    // Each series takes four fields: red, green, blue and the style code. The untouched first pen
    // is black and solid (1), the second has the colour set above and is dotted (3).
    QCOMPARE(attribute(line, "pen"), QStringLiteral("0,0,0,1,10,20,30,3"));
    // The last of the 14 fields, index 13, is the style code of format.pen; penStyleCodes() picks
    // it out and replaces it.
    QCOMPARE(attribute(line, "Struct"), QStringLiteral("4,2,1,1,1,182,182,182,0,0,0,1,0,1"));
    QCOMPARE(attribute(line, "FontFamily"), QStringLiteral("times"));
    QCOMPARE(attribute(line, "Font"), QStringLiteral("14,0,1,0,0"));
    // One fill child per row, in row order, before the end tag.
    const qsizetype at = lines.indexOf(line);
    int fills = 0;
    for (qsizetype i = at + 1; i < lines.size() && !lines[i].contains(QLatin1String("</Chart>"));
         ++i)
        fills += lines[i].contains(QLatin1String("<GradientField ")) ? 1 : 0;
    QCOMPARE(fills, 2);
}

void tst_ChartObject::penStyleCodes_data()
{
    // The first two columns check writing, the last two reading. They are separate because the
    // mapping does not go both ways: a custom dash line is written as 0, and 0 reads back as no
    // pen.
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("readCode");
    QTest::addColumn<int>("readStyle");
    QTest::newRow("dash dot") << int(Qt::DashDotLine) << "4"
                              << "4" << int(Qt::DashDotLine);
    QTest::newRow("no pen") << int(Qt::NoPen) << "0"
                            << "0" << int(Qt::NoPen);
    // A style without a number of its own is stored as 0.
    QTest::newRow("custom dashes") << int(Qt::CustomDashLine) << "0"
                                   << "2" << int(Qt::DashLine);
    // Code 6 and unknown codes read as solid.
    QTest::newRow("code 6") << int(Qt::SolidLine) << "1"
                            << "6" << int(Qt::SolidLine);
    QTest::newRow("code 9") << int(Qt::SolidLine) << "1"
                            << "9" << int(Qt::SolidLine);
}

void tst_ChartObject::penStyleCodes()
{
    QFETCH(int, style);
    QFETCH(QString, code);
    QFETCH(QString, readCode);
    QFETCH(int, readStyle);
    CTChartObject *chart = insertChart({{"1"}}, 1);
    // The style goes into a series pen and into format.pen, since the two are stored in different
    // attributes but must use the same codes.
    chart->seriesPens[0].setStyle(Qt::PenStyle(style));
    chart->format.pen.setStyle(Qt::PenStyle(style));
    QStringList lines = blockLines(m_block);
    const QString line = chartLine(lines);
    // section() from field 3 runs to the end of the text. With one series the attribute has just
    // four fields, so this is the style code alone.
    QCOMPARE(attribute(line, "pen").section(QLatin1Char(','), 3), code);
    QCOMPARE(attribute(line, "Struct").section(QLatin1Char(','), 13), code);

    // The code to read is put into the line by hand, because the writer does not produce codes
    // such as 6 and 9 in these rows.
    QString changed = withAttribute(line, "pen", QStringLiteral("1,2,3,") + readCode);
    changed = withAttribute(changed, "Struct",
                            QStringLiteral("4,2,1,1,1,182,182,182,0,0,0,1,0,") + readCode);
    lines[lines.indexOf(line)] = changed;
    auto copy = readBack(lines);
    QVERIFY(copy && copy->chart());
    QCOMPARE(int(copy->chart()->seriesPens[0].style()), readStyle);
    QCOMPARE(copy->chart()->seriesPens[0].color(), QColor(1, 2, 3));
    // The attribute has no field for the width, and a QPen is 1 wide by default, so the reader has
    // to choose 0 itself.
    QCOMPARE(copy->chart()->seriesPens[0].widthF(), 0.0);
    QCOMPARE(int(copy->chart()->format.pen.style()), readStyle);
}

void tst_ChartObject::readsBackWhatItWrote()
{
    CTChartObject *chart = insertChart({{"1", "2", "3"}, {"-4", "5.25", "6"}}, 6, 2);
    // A new chart has width and depth 100 and z angle 0, so 70, 40 and 1.5 come back only if both
    // the writer and the reader carry them.
    chart->width = 70;
    chart->depth = 40;
    chart->zAngle = 1.5;
    chart->format.majorCount = 10;
    chart->format.minorCount = 5;
    chart->format.majorTickType = 3;
    chart->format.showTickLabels = false;
    chart->format.valuesOnLeft = false;
    chart->format.axisLocation = 2;
    chart->format.pen = QPen(QColor(1, 2, 3), 0, Qt::DashLine);
    chart->format.textColor = QColor(200, 100, 50);
    chart->format.font.setItalic(true);
    chart->format.font.setWeight(QFont::Normal);
    chart->format.font.setPointSize(9);
    auto pattern = std::make_unique<CTPatternEdit>();
    pattern->setPatternStyle(3);
    // The fill takes over the pattern, so the local pointer is empty from here on. Only the second
    // fill changes, which also shows that the fills keep their row order.
    chart->fills[1] = ChartFill(std::move(pattern));

    // The copy must stay alive while read is used, because read points into it.
    auto copy = readBack(blockLines(m_block));
    QVERIFY(copy);
    const CTChartObject *read = copy->chart();
    QVERIFY(read);
    QCOMPARE(read->rowCount, 2);
    QCOMPARE(read->columnCount, 3);
    QCOMPARE(read->type, 2);
    QCOMPARE(read->subtype, 6);
    QCOMPARE(read->values, chart->values);
    QCOMPARE(read->xAngle, 0.348);
    QCOMPARE(read->zAngle, 1.5);
    QCOMPARE(read->width, 70);
    QCOMPARE(read->depth, 40);
    QCOMPARE(read->seriesPens, chart->seriesPens);
    // The parts of the font are compared before the whole format, because QCOMPARE prints the
    // differing values while the QVERIFY below would only say false.
    QCOMPARE(read->format.font.family(), chart->format.font.family());
    QCOMPARE(read->format.font.pointSize(), 9);
    QCOMPARE(read->format.font.italic(), true);
    QCOMPARE(read->format.font.weight(), QFont::Normal);
    QVERIFY(read->format == chart->format);
    QCOMPARE(read->fills.size(), size_t(2));
    QCOMPARE(read->fills[1].kind(), int(ChartFill::Pattern));
    QVERIFY(read->fills == chart->fills);
    // The model follows what was read.
    QCOMPARE(read->model->widthFactor, 70.0);
    // One box per value: 2 rows x 3 columns.
    QCOMPARE(read->model->boxCount(), 6);
}

// The kept text is the number written anew, not the typed text: 2.5e-7 returns as 2.5e-07 and
// 1000000 as 1e+06, each still the same number.
void tst_ChartObject::typedValuesKeepTheirDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept"); // in the data grid and in the file
    QTest::newRow("seven digits") << "1234567"
                                  << "1234567";
    QTest::newRow("nine decimals") << "3.14159265"
                                   << "3.14159265";
    QTest::newRow("fifteen digits") << "-123456789012345"
                                    << "-123456789012345";
    QTest::newRow("a tenth") << "0.1"
                             << "0.1";
    QTest::newRow("a small exponent") << "2.5e-7"
                                      << "2.5e-07";
    QTest::newRow("ten") << "10"
                         << "10";
    QTest::newRow("a million") << "1000000"
                               << "1e+06";
}

// A typed value keeps its digits in the data grid and the file, and reads back the same.
void tst_ChartObject::typedValuesKeepTheirDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    CTChartObject *chart = insertChart({{typed, "1"}}, 1);
    QStringList shown;
    // Accepts the dialog without changing the grid; it only notes the text offered for the first
    // cell.
    m_editors->chartData = [&shown](ChartDataTexts &grid) {
        shown << grid.cellText(0, 0);
        return true;
    };
    chart->slotDGrid();
    // Comparing the whole list also proves that the dialog opened exactly once.
    QCOMPARE(shown, QStringList {kept});
    QCOMPARE(chart->values[0], NumberText::toDouble(typed));

    QStringList lines = blockLines(m_block);
    const QString line = chartLine(lines);
    QCOMPARE(attribute(line, "matrix"), kept + QStringLiteral(",1"));
    auto copy = readBack(lines);
    QVERIFY(copy && copy->chart());
    // QCOMPARE allows two doubles a tiny relative difference, but vectors are compared with ==, so
    // here each value has to come back as exactly the same double.
    QCOMPARE(copy->chart()->values, chart->values);

    // A file written with six digits reads as it stands.
    lines[lines.indexOf(line)] = withAttribute(line, "matrix", QStringLiteral("1.23457e+06,1"));
    copy = readBack(lines);
    QVERIFY(copy && copy->chart());
    QCOMPARE(copy->chart()->values[0], 1234570.0);
}

void tst_ChartObject::unreadableChartIsNotKept_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("no rows") << "row"
                             << "0";
    QTest::newRow("rows beyond 1000") << "row"
                                      << "1001";
    // 2000000000 still fits a 32-bit int, but times the 3 columns it does not, so testing only an
    // int product of rows and columns would not be enough.
    QTest::newRow("two thousand million rows") << "row"
                                               << "2000000000";
    QTest::newRow("negative columns") << "col"
                                      << "-3";
    // The test sets the columns to 400 as well: 400 x 400 = 160000 values, although each count on
    // its own is below 1000.
    QTest::newRow("more than 100000 values") << "row"
                                             << "400";
    QTest::newRow("not a number") << "matrix"
                                  << "1,nan,3";
    QTest::newRow("infinite") << "matrix"
                              << "inf,2,3";
    // 1e999 is well formed but beyond the range of a double, so the check has to look at the
    // converted value and not just at the spelling.
    QTest::newRow("overflowing") << "matrix"
                                 << "1,2,1e999";
}

// A damaged chart is a failed read: the block is not inserted.
void tst_ChartObject::unreadableChartIsNotKept()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    insertChart({{"1", "2", "3"}}, 4);
    QStringList lines = blockLines(m_block);
    const QString line = chartLine(lines);
    QString changed = withAttribute(line, qPrintable(name), value);
    if (value == QLatin1String("400"))
        changed = withAttribute(changed, "col", value);
    // withAttribute() returns the line as it was when it finds no such attribute, and the test
    // would then damage nothing.
    QVERIFY(changed != line);
    // The unchanged lines must read, so that the failure below can come only from the changed
    // attributes.
    QVERIFY(readBack(lines));
    lines[lines.indexOf(line)] = changed;
    QVERIFY(!readBack(lines));
}

void tst_ChartObject::oneFillPerSeries_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("children");
    QTest::newRow("missing children") << 3 << 1;
    QTest::newRow("surplus children") << 1 << 3;
}

void tst_ChartObject::oneFillPerSeries()
{
    QFETCH(int, rows);
    QFETCH(int, children);
    insertChart({{"1", "2"}}, 1);
    QStringList lines = blockLines(m_block);
    const qsizetype at = lines.indexOf(chartLine(lines));
    lines[at] = withAttribute(lines[at], "row", QString::number(rows));
    // The column count stays 2, so 3 rows use all six values and 1 row needs only the first two.
    // The pen attribute still holds a single pen, so the 3-row chart must also read with too few
    // pens.
    lines[at] = withAttribute(lines[at], "matrix", QStringLiteral("1,2,3,4,5,6"));
    // The one gradient child becomes as many pattern children as wanted.
    qsizetype end = at + 1;
    while (!lines[end].contains(QLatin1String("</Chart>")))
        ++end;
    // Removes the lines strictly between the chart's line and its end tag: with the tag at at + 4,
    // that is 3 lines.
    lines.remove(at + 1, end - at - 1);
    CTXmlWriter patternWriter;
    CTPatternEdit().writeXml(&patternWriter);
    for (int i = 0; i < children; ++i) {
        const QStringList pattern = patternWriter.lines();
        // Every line goes in at the same place, so they are inserted from last to first to end up
        // in their right order.
        for (qsizetype k = pattern.size() - 1; k >= 0; --k)
            lines.insert(at + 1, pattern[k]);
    }
    auto copy = readBack(lines);
    QVERIFY(copy && copy->chart());
    const CTChartObject *chart = copy->chart();
    QCOMPARE(chart->fills.size(), size_t(rows));
    // A new chart's first fill is a gradient, so a pattern here must come from the child that was
    // read.
    QCOMPARE(chart->fills[0].kind(), int(ChartFill::Pattern));
    // A row without its child gets the gradient a new chart gives that row.
    for (int r = children; r < rows; ++r)
        QVERIFY(chart->fills[size_t(r)] == CTChartObject::startingFill(r));
}

void tst_ChartObject::activationShowsTheView_data()
{
    QTest::addColumn<int>("subtype");
    QTest::addColumn<QList<int>>("shown"); // width, depth, x, y, z
    QTest::addColumn<bool>("threeD");
    // The 20 is the starting angle of 0.348 in degrees, rounded: 0.348 * 180 / 3.14 = 19.95.
    // Cutting off the decimals would show 19.
    QTest::newRow("inserted 3-D") << 4 << QList<int> {100, 100, 20, 20, 0} << true;
    QTest::newRow("flat") << 2 << QList<int> {100, 100, 0, 0, 0} << false;
}

void tst_ChartObject::activationShowsTheView()
{
    QFETCH(int, subtype);
    QFETCH(QList<int>, shown);
    QFETCH(bool, threeD);
    CTChartObject *chart = insertChart({{"1", "2"}}, subtype);
    if (!threeD)
        chart->xAngle = 0.5; // kept, though shown as 0
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The press goes through the block, so this also covers the way from a click to the chart's
    // activation.
    m_block->mousePress(&press, 5, 5);
    QVERIFY(m_toolBar->shown);
    QCOMPARE(CTChartObject::currentChart(), chart);
    QList<int> values;
    for (auto box : {ChartToolBarHost::WidthBox, ChartToolBarHost::DepthBox, ChartToolBarHost::XBox,
                     ChartToolBarHost::YBox, ChartToolBarHost::ZBox})
        values << m_toolBar->value(box);
    // For the flat chart the stored x angle of 0.5 would show as about 29 degrees; the 0 expected
    // here means that the angle is hidden, and the check further down that it is not lost.
    QCOMPARE(values, shown);
    QCOMPARE(m_toolBar->isEnabled(ChartToolBarHost::XBox), threeD);
    QCOMPARE(m_toolBar->isEnabled(ChartToolBarHost::YBox), threeD);
    QCOMPARE(m_toolBar->isEnabled(ChartToolBarHost::DepthBox), threeD);
    if (!threeD)
        QCOMPARE(chart->xAngle, 0.5);
    m_block->deactivate();
    QVERIFY(!m_toolBar->shown);

    // A flat chart switched to a 3-D subtype gets its boxes back and stays untilted.
    m_block->activate();
    // Only the subtype is changed; the unnamed first argument, the type, keeps its value.
    m_editors->chartStyle = [](int &, int &subtype) {
        subtype = 5;
        return true;
    };
    chart->slotDStyle();
    QVERIFY(m_toolBar->isEnabled(ChartToolBarHost::XBox));
    QVERIFY(m_toolBar->isEnabled(ChartToolBarHost::DepthBox));
    // The y angle is the one to look at, because the test itself set x to 0.5 on the flat chart. A
    // chart that was already 3-D keeps its tilt of 0.348.
    QCOMPARE(chart->yAngle, threeD ? 0.348 : 0.0);
}

void tst_ChartObject::rotationWaitsForActivation()
{
    CTChartObject *chart = insertChart({{"1", "2"}}, 4);
    const int frames = stack()->frameCount();
    // The chart has not been activated, so the boxes do not describe it, and the 90 must neither
    // reach the angle nor leave an undo frame.
    m_toolBar->values[ChartToolBarHost::XBox] = 90;
    chart->slotRotate(0);
    QCOMPARE(chart->xAngle, 0.348);
    QCOMPARE(stack()->frameCount(), frames);
}

void tst_ChartObject::widthDepthAndAnglesUndo()
{
    CTChartObject *chart = insertChart({{"1", "2"}, {"3", "4"}}, 4);
    chart->slotActivate();
    // The right edge of the first box shows whether the model follows, not just the width stored
    // in the chart.
    const double firstRight = chart->model->box(0).vertex(1).x;
    chart->slotWidth(50);
    chart->slotDepth(30);
    m_toolBar->values[ChartToolBarHost::XBox] = 90;
    // The rotation is read from all three boxes, and activation left the starting 20 degrees in
    // this one.
    m_toolBar->values[ChartToolBarHost::YBox] = 0;
    m_toolBar->values[ChartToolBarHost::ZBox] = 45;
    chart->slotRotate(0);
    // The expected value uses 3.14 as the chart does: 90 degrees become 1.57. With a more exact pi
    // the comparison would fail.
    QCOMPARE(chart->xAngle, 90 * 3.14 / 180);
    QCOMPARE(chart->zAngle, 45 * 3.14 / 180);
    // The three boxes together make one frame, so a rotation is undone in a single step.
    QCOMPARE(frameNames(stack()).mid(frameNames(stack()).size() - 3),
             QStringList({"Chart Width", "Chart Depth", "Chart Angle"}));

    stack()->undo(0);
    QCOMPARE(chart->xAngle, 0.348);
    QCOMPARE(chart->zAngle, 0.0);
    // Undo takes the tool bar down; activating again shows the state restored.
    QVERIFY(!m_toolBar->shown);
    // Frames come back in reverse order: the angles went first, now the depth, then the width.
    stack()->undo(0);
    QCOMPARE(chart->depth, 100);
    stack()->undo(0);
    QCOMPARE(chart->width, 100);
    // The geometry has to return along with the number; the margin leaves room for rounding.
    QVERIFY(std::fabs(chart->model->box(0).vertex(1).x - firstRight) < 0.01);
    chart->slotActivate();
    QCOMPARE(m_toolBar->value(ChartToolBarHost::WidthBox), 100);

    stack()->redo(0);
    stack()->redo(0);
    stack()->redo(0);
    QCOMPARE(chart->width, 50);
    QCOMPARE(chart->depth, 30);
    QCOMPARE(chart->xAngle, 90 * 3.14 / 180);
}

void tst_ChartObject::dataChangeUndoRestoresSeries()
{
    CTChartObject *chart = insertChart({{"1", "2"}, {"3", "4"}, {"5", "6"}}, 1);
    auto pattern = std::make_unique<CTPatternEdit>();
    pattern->setPatternStyle(7);
    chart->fills[1] = ChartFill(std::move(pattern));
    chart->seriesPens[2] = QPen(Qt::red, 0, Qt::DotLine);
    // These copies hold the state before the change, to compare with what undo restores.
    const std::vector<ChartFill> fills = chart->fills;
    const std::vector<QPen> pens = chart->seriesPens;
    const std::vector<double> values = chart->values;

    QStringList seen;
    m_editors->chartData = [&seen](ChartDataTexts &grid) {
        for (int r = 0; r < grid.numRows(); ++r)
            for (int c = 0; c < grid.numCols(); ++c)
                seen << grid.cellText(r, c);
        // The new grid has one row more, and each cell holds r * 10 + c, so a value tells where it
        // came from.
        ChartDataTexts larger(4, 2);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c)
                larger.setCellText(r, c, QString::number(r * 10 + c));
        grid = larger;
        return true;
    };
    chart->slotDGrid();
    QCOMPARE(seen, QStringList({"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(frameNames(stack()).last(), QStringLiteral("Chart Data"));
    QCOMPARE(chart->rowCount, 4);
    // Index 7 is row 3, column 1 (3 * 2 + 1), whose text was 3 * 10 + 1 = 31.
    QCOMPARE(chart->values[7], 31.0);
    // Old rows keep their fills; the new one gets the pattern of its index.
    QVERIFY(std::equal(fills.begin(), fills.end(), chart->fills.begin()));
    QCOMPARE(chart->fills[3].kind(), int(ChartFill::Pattern));
    // A row added through the data dialog gets a pattern, here style 3 for row index 3, while a
    // row of a new chart starts with a gradient.
    QCOMPARE(chart->fills[3].pattern()->patternStyle(), 3);
    QCOMPARE(chart->seriesPens[3], QPen(Qt::black, 0));
    const ChartFill fourth = chart->fills[3];

    stack()->undo(0);
    QCOMPARE(chart->rowCount, 3);
    QCOMPARE(chart->values, values);
    QVERIFY(chart->fills == fills);
    QCOMPARE(chart->seriesPens, pens);
    // One box per value shows that the model was rebuilt: 3 x 2 = 6 after undo, 4 x 2 = 8 after
    // redo.
    QCOMPARE(chart->model->boxCount(), 6);
    stack()->redo(0);
    QCOMPARE(chart->rowCount, 4);
    QVERIFY(chart->fills[3] == fourth);
    QCOMPARE(chart->model->boxCount(), 8);
}

void tst_ChartObject::negativeDataOnlyWhereDrawn_data()
{
    QTest::addColumn<int>("subtype");
    QTest::addColumn<bool>("taken");
    QTest::newRow("100 % stacked") << 3 << false;
    QTest::newRow("100 % stacked, 3-D") << 6 << false;
    QTest::newRow("stacked") << 2 << true;
    QTest::newRow("3-D columns") << 7 << true;
}

// A 100 % stacked chart fills its axis with each series' positive values: the data dialog is
// told so, and a negative value it hands back anyway changes nothing.
void tst_ChartObject::negativeDataOnlyWhereDrawn()
{
    QFETCH(int, subtype);
    QFETCH(bool, taken);
    CTChartObject *chart = insertChart({{"1", "2"}}, subtype);
    const int frames = stack()->frameCount();
    // Starts as true, so the false expected for subtypes 3 and 6 can only come from the dialog.
    // For the others, the -2 found in the values proves that it opened.
    bool told = true;
    m_editors->chartData = [&told](ChartDataTexts &grid) {
        told = grid.takesNegatives();
        grid.setCellText(0, 1, QStringLiteral("-2"));
        return true;
    };
    chart->slotDGrid();
    QCOMPARE(told, taken);
    QCOMPARE(chart->values, (std::vector<double> {1, taken ? -2.0 : 2.0}));
    // A refused change must leave no frame either, or the user would undo a step that did nothing.
    QCOMPARE(stack()->frameCount(), frames + (taken ? 1 : 0));
}

void tst_ChartObject::propertiesStyleAndFormattingUndo()
{
    CTChartObject *chart = insertChart({{"1", "2"}}, 4);
    const ChartFormat first = chart->format;
    // A full copy with two fields changed, so comparing the whole format also shows that the other
    // fields are left alone.
    ChartFormat set = first;
    set.majorCount = 7;
    set.textColor = Qt::blue;
    m_editors->chartFormat = [&set](ChartFormat &format) {
        format = set;
        return true;
    };
    chart->slotFontline();
    QVERIFY(chart->format == set);
    stack()->undo(0);
    QVERIFY(chart->format == first);
    stack()->redo(0);
    QVERIFY(chart->format == set);

    // From 3-D to flat and back: the model is rebuilt for the block each time.
    m_editors->chartStyle = [](int &type, int &subtype) {
        type = 2;
        subtype = 1;
        return true;
    };
    // Going flat also sets the angles to 0, so undo has to bring back 0.348 together with the type
    // and subtype.
    chart->slotDStyle();
    QCOMPARE(chart->xAngle, 0.0);
    QCOMPARE(chart->model->size().z, 0.0);
    stack()->undo(0);
    QCOMPARE(chart->type, 1);
    QCOMPARE(chart->subtype, 4);
    QCOMPARE(chart->xAngle, 0.348);
    QCOMPARE(chart->model->size().x, 221.0); // the cube of the 485 x 385 drawing box
    stack()->redo(0);
    QCOMPARE(chart->type, 2);
    QCOMPARE(chart->model->size().z, 0.0);

    const ChartFill before = chart->fills[0];
    // The dialog edits the fills and the pens in one go; a single undo below must restore both.
    m_editors->chartFills = [](std::vector<ChartFill> &fills, std::vector<QPen> &pens) {
        fills[0] = ChartFill(std::make_unique<CTPatternEdit>());
        pens[0].setStyle(Qt::DashLine);
        return true;
    };
    chart->slotDFill();
    QCOMPARE(frameNames(stack()).last(), QStringLiteral("Chart Formatting"));
    QCOMPARE(chart->fills[0].kind(), int(ChartFill::Pattern));
    QCOMPARE(chart->seriesPens[0].style(), Qt::DashLine);
    stack()->undo(0);
    QVERIFY(chart->fills[0] == before);
    QCOMPARE(chart->seriesPens[0].style(), Qt::SolidLine);
}

void tst_ChartObject::cancelledDialogsRecordNothing()
{
    CTChartObject *chart = insertChart({{"1", "2"}}, 4);
    const int frames = stack()->frameCount();
    const ChartFormat format = chart->format;
    // init() made new editors and no callback is set for these four dialogs, so each one counts as
    // cancelled.
    chart->slotFontline();
    chart->slotDGrid();
    chart->slotDStyle();
    chart->slotDFill();
    QCOMPARE(stack()->frameCount(), frames);
    QVERIFY(chart->format == format);
    // Without this check the test would also pass if the slots opened no dialog at all. Only the
    // last four names count, as inserting the chart comes before them.
    QCOMPARE(m_editors->opened.mid(m_editors->opened.size() - 4),
             QStringList({"chart properties", "chart data", "chart style", "chart formatting"}));
}

void tst_ChartObject::currentChartForgetsADeletedChart()
{
    // The chart needs no block here: constructing it makes it the current one, and destroying it
    // must clear that pointer so that it does not dangle.
    auto chart = std::make_unique<CTChartObject>(nullptr);
    QCOMPARE(CTChartObject::currentChart(), chart.get());
    chart.reset();
    QCOMPARE(CTChartObject::currentChart(), nullptr);
}

// The charts use fonts, which need a GUI application; QTEST_MAIN creates one, unlike
// QTEST_GUILESS_MAIN.
QTEST_MAIN(tst_ChartObject)
#include "tst_chartobject.moc"
