#include "../document/documentfixture.h"

#include "charts/chartobject.h"
#include "charts/chartwizardresult.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/page.h"
#include "geometry/shape.h"

#include <cmath>

#include <QTest>

class tst_ChartDraw : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void smallBlockShowsOnlyItsBackground();
    void zeroValueBoxDoesNotAppear_data();
    void zeroValueBoxDoesNotAppear();
    void wallsOnlyInThreeDimensions_data();
    void wallsOnlyInThreeDimensions();
    void boxPastThePictureIsFilledWhereSeen();
    void drawingStays_data();
    void drawingStays();
    void stacksPastTheLargestDoubleAreDrawn_data();
    void stacksPastTheLargestDoubleAreDrawn();
    void labelsAreNeverCut_data();
    void labelsAreNeverCut();

private:
    CTChartObject *chartIn(QRect outline, int subtype, int type, const QStringList &values);

    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
};

namespace {

int countColor(const QImage &image, QColor color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == color ? 1 : 0;
    return n;
}

} // namespace

void tst_ChartDraw::init() { m_doc = newTextDocument(1); }

void tst_ChartDraw::cleanup() { m_doc.reset(); }

CTChartObject *tst_ChartDraw::chartIn(QRect outline, int subtype, int type,
                                      const QStringList &values)
{
    CTPage *page = m_doc->page(1);
    auto *block = new CTObjectBlock(
            std::make_unique<CTShape>(outline.topLeft(), outline.bottomRight(), true), page, 0);
    page->insertBlock(block, true);
    ChartWizardResult wizard;
    wizard.subtype = subtype;
    wizard.type = type;
    wizard.grid = ChartDataTexts(1, int(values.size()));
    for (int c = 0; c < values.size(); ++c)
        wizard.grid.setCellText(0, c, values[c]);
    block->insertChart(CTChartObject::fromWizard(block, wizard).release(), true);
    return block->chart();
}

void tst_ChartDraw::smallBlockShowsOnlyItsBackground()
{
    CTChartObject *chart = chartIn(QRect(10, 10, 49, 200), 4, 1, {"1", "2"});
    const QImage picture = chart->draw();
    QCOMPARE(picture.size(), QSize(49, 200));
    QCOMPARE(countColor(picture, picture.pixelColor(0, 0)), 49 * 200);
}

void tst_ChartDraw::zeroValueBoxDoesNotAppear_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("bars") << 1;
    QTest::newRow("pyramids") << 2;
}

// One row (0, 5) in a 500 x 400 block: the axis box is the square x 114 to 385, y 64 to 335; the
// left half is the box of the 0, the right half that of the 5.
void tst_ChartDraw::zeroValueBoxDoesNotAppear()
{
    QFETCH(int, type);
    CTChartObject *chart = chartIn(QRect(0, 0, 500, 400), 1, type, {"0", "5"});
    const QImage picture = chart->draw();
    QCOMPARE(picture.size(), QSize(500, 400));
    const QColor background = picture.pixelColor(2, 2);
    QCOMPARE(picture.pixelColor(180, 250), background);
    QVERIFY(picture.pixelColor(317, 250) != background);
    // A pyramid's point is at the top middle of its slot: beside it, near the top, nothing.
    QCOMPARE(picture.pixelColor(260, 80) == background, type == 2);
}

void tst_ChartDraw::stacksPastTheLargestDoubleAreDrawn_data()
{
    QTest::addColumn<int>("subtype");
    QTest::newRow("stacked") << 2;
    QTest::newRow("stacked, 3-D") << 5;
    QTest::newRow("side by side") << 1;
}

// Rows (1e308, 1e308) and (1e308, 1e308) in a 500 x 400 block, as a file may bring them: the
// stacks add up past the largest double. Each row's stack, or bar, still stands in its slot.
void tst_ChartDraw::stacksPastTheLargestDoubleAreDrawn()
{
    QFETCH(int, subtype);
    CTPage *page = m_doc->page(1);
    auto *block = new CTObjectBlock(std::make_unique<CTShape>(QPoint(0, 0), QPoint(500, 400), true),
                                    page, 0);
    page->insertBlock(block, true);
    ChartWizardResult wizard;
    wizard.subtype = subtype;
    wizard.type = 1;
    wizard.grid = ChartDataTexts(2, 2);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c)
            wizard.grid.setCellText(r, c, QStringLiteral("1e308"));
    }
    block->insertChart(CTChartObject::fromWizard(block, wizard).release(), true);
    const QImage picture = block->chart()->draw();
    const QColor background = picture.pixelColor(2, 2);
    int drawn = 0;
    for (int x = 60; x < 440; x += 4)
        drawn += picture.pixelColor(x, 250) != background ? 1 : 0;
    QVERIFY2(drawn > 40, qPrintable(QString::number(drawn)));
}

void tst_ChartDraw::wallsOnlyInThreeDimensions_data()
{
    QTest::addColumn<int>("subtype");
    QTest::addColumn<bool>("walls");
    QTest::newRow("flat") << 1 << false;
    QTest::newRow("3-D") << 4 << true;
}

// Only the walls depend on the number of major divisions once ticks and labels are off.
void tst_ChartDraw::wallsOnlyInThreeDimensions()
{
    QFETCH(int, subtype);
    QFETCH(bool, walls);
    // The box of the 0 leaves the floor under it in sight.
    CTChartObject *chart = chartIn(QRect(0, 0, 500, 400), subtype, 1, {"0", "2"});
    chart->format.pen = QPen(Qt::red, 0);
    chart->format.majorTickType = 0;
    chart->format.minorTickType = 0;
    chart->format.showTickLabels = false;
    chart->format.majorCount = 2;
    const int few = countColor(chart->draw(), Qt::red);
    chart->format.majorCount = 20;
    const int many = countColor(chart->draw(), Qt::red);
    QVERIFY(few > 0);
    QCOMPARE(many > few, walls);
}

// A 100 % stacked row (1, -10) in a 500 x 400 block: the axis box is the square y 64 to 335,
// the 1 fills it and the -10 hangs ten times its height below, far past the picture. Its fill
// is laid over the part that can be seen, so that no box costs more than the picture.
void tst_ChartDraw::boxPastThePictureIsFilledWhereSeen()
{
    CTChartObject *chart = chartIn(QRect(0, 0, 500, 400), 3, 1, {"1", "-10"});
    Gradient *cell = chart->fills.at(0).gradient()->cell(0, 0);
    cell->Color_1 = Qt::red;
    cell->Color_2 = Qt::blue;
    cell->Angle = 90; // from red at the top to blue at the bottom
    cell->Width = 100;
    const QImage picture = chart->draw();
    const QColor top = picture.pixelColor(250, 340);
    const QColor bottom = picture.pixelColor(250, 397);
    QVERIFY2(top.red() > top.blue(), qPrintable(top.name()));
    QVERIFY2(bottom.blue() > bottom.red(), qPrintable(bottom.name()));
}

void tst_ChartDraw::drawingStays_data()
{
    QTest::addColumn<int>("subtype");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("values");
    QTest::addColumn<bool>("pattern"); // the second series filled with a pattern
    QTest::addColumn<int>("angle"); // every gradient turned so, or -1 for the starting fills
    QTest::addColumn<int>("style"); // with an angle: 0 linear, 1 radial, 2 square
    QTest::addColumn<bool>("grid"); // with an angle: 2 x 2 cells, each turned 70 more
    QTest::addColumn<bool>("aside"); // with an angle: pivot off centre, full band, mid at 30
    QTest::addColumn<bool>("turned"); // the view turned about all three axes
    QTest::newRow("bars-3d-deep") << 4 << 1 << 6 << 20 << false << -1 << 0 << false << false
                                  << false;
    QTest::newRow("bars-3d-pattern-between")
            << 4 << 1 << 3 << 8 << true << -1 << 0 << false << false << false;
    QTest::newRow("stacked-3d") << 5 << 1 << 4 << 10 << false << -1 << 0 << false << false << false;
    QTest::newRow("bars-3d-level")
            << 4 << 1 << 5 << 12 << false << 0 << 0 << false << false << false;
    QTest::newRow("bars-3d-upright")
            << 4 << 1 << 5 << 12 << false << 90 << 0 << false << false << false;
    QTest::newRow("bars-3d-aside")
            << 4 << 1 << 5 << 12 << true << 45 << 0 << false << true << false;
    QTest::newRow("bars-3d-grid") << 4 << 1 << 4 << 9 << false << 200 << 0 << true << false
                                  << false;
    QTest::newRow("bars-3d-radial")
            << 4 << 1 << 4 << 9 << false << 30 << 1 << false << false << false;
    QTest::newRow("bars-3d-squares-turned")
            << 4 << 1 << 4 << 9 << false << 135 << 2 << false << false << true;
    QTest::newRow("pyramids-3d-turned")
            << 4 << 2 << 5 << 12 << false << -1 << 0 << false << false << true;
    QTest::newRow("percent-3d") << 6 << 1 << 4 << 10 << false << 320 << 0 << false << false
                                << false;
    QTest::newRow("bars-flat") << 1 << 1 << 4 << 10 << true << -1 << 0 << false << false << false;
    QTest::newRow("stacked-flat") << 2 << 1 << 4 << 10 << false << 10 << 0 << false << false
                                  << false;
}

// Series behind series, mostly hidden: the picture is the one drawn before the hidden parts
// were left undrawn, pixel for pixel.
void tst_ChartDraw::drawingStays()
{
    QFETCH(int, subtype);
    QFETCH(int, type);
    QFETCH(int, series);
    QFETCH(int, values);
    QFETCH(bool, pattern);
    QFETCH(int, angle);
    QFETCH(int, style);
    QFETCH(bool, grid);
    QFETCH(bool, aside);
    QFETCH(bool, turned);
    CTPage *page = m_doc->page(1);
    auto *block = new CTObjectBlock(std::make_unique<CTShape>(QPoint(0, 0), QPoint(239, 179), true),
                                    page, 0);
    page->insertBlock(block, true);
    ChartWizardResult wizard;
    wizard.subtype = subtype;
    wizard.type = type;
    wizard.grid = ChartDataTexts(series, values);
    for (int r = 0; r < series; ++r)
        for (int c = 0; c < values; ++c)
            wizard.grid.setCellText(r, c, QString::number(1 + std::fabs(std::sin(r * 7 + c))));
    block->insertChart(CTChartObject::fromWizard(block, wizard).release(), true);
    CTChartObject *chart = block->chart();
    for (int r = 0; angle >= 0 && r < series; ++r) {
        CTGradientFieldEdit *field = chart->fills[size_t(r)].gradient();
        const int cells = grid ? 2 : 1;
        field->setGrid(cells, cells);
        for (int i = 0; i < cells; ++i) {
            for (int j = 0; j < cells; ++j) {
                const QRect rect = CTGradientFieldEdit::evenCellRect(i, j, cells, cells);
                field->setCellRect(rect.left(), rect.top(), rect.right(), rect.bottom(), i, j);
                Gradient *cell = field->cell(i, j);
                cell->Color_1 = QColor(40 * r, 200, 255 - 30 * r);
                cell->Color_2 = QColor(250, 20 * r, 60);
                cell->Angle = (angle + 70 * (i + 2 * j)) % 360;
                cell->Style = style;
                if (aside) {
                    cell->Point = QPoint(20, 80);
                    cell->Width = 100;
                    cell->Offset = 30;
                }
            }
        }
    }
    if (pattern)
        chart->fills[1] = ChartFill(std::make_unique<CTPatternEdit>());
    if (turned)
        chart->rotateModel(0.6, -0.5, 0.2);
    const QImage picture = chart->draw().convertToFormat(QImage::Format_RGB32);
    const QImage stored
            = QImage(QStringLiteral(PARVANE_SOURCE_DIR "/tests/charts/drawings/")
                     + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png"))
                      .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture, stored);
}

void tst_ChartDraw::labelsAreNeverCut_data()
{
    QTest::addColumn<QRect>("outline");
    QTest::addColumn<int>("subtype");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("zDegrees");
    QTest::addColumn<int>("fontPixels"); // 0: the chart's own font
    QTest::newRow("large values") << QRect(0, 0, 300, 400) << 1
                                  << QStringList {"1000000", "2500000"} << 0 << 0;
    QTest::newRow("huge values") << QRect(0, 0, 200, 400) << 1 << QStringList {"1e15", "3e15"} << 0
                                 << 0;
    QTest::newRow("turned 45 degrees about Z")
            << QRect(0, 0, 300, 300) << 4 << QStringList {"1", "2"} << 45 << 0;
    QTest::newRow("small block") << QRect(0, 0, 170, 170) << 4 << QStringList {"1", "2"} << 0 << 0;
    // A file may set the labels a font far too large for any picture.
    QTest::newRow("a font of a thousand pixels")
            << QRect(0, 0, 300, 400) << 1 << QStringList {"1", "2"} << 0 << 1000;
}

// The labels are the difference between the picture with them and without them: some are
// drawn, and none reaches the picture's edge, where it would be cut.
void tst_ChartDraw::labelsAreNeverCut()
{
    QFETCH(QRect, outline);
    QFETCH(int, subtype);
    QFETCH(QStringList, values);
    QFETCH(int, zDegrees);
    QFETCH(int, fontPixels);
    CTChartObject *chart = chartIn(outline, subtype, 1, values);
    if (fontPixels)
        chart->format.font.setPixelSize(fontPixels);
    if (zDegrees) {
        chart->zAngle = zDegrees * 3.14 / 180;
        chart->rotateModel(chart->xAngle, chart->yAngle, chart->zAngle);
    }
    const QImage with = chart->draw();
    chart->format.showTickLabels = false;
    const QImage without = chart->draw();
    QCOMPARE(with.size(), without.size());
    int ink = 0;
    QList<QPoint> atEdge;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ++ink;
            if (x == 0 || y == 0 || x == with.width() - 1 || y == with.height() - 1)
                atEdge << QPoint(x, y);
        }
    }
    QVERIFY(ink > 0);
    QVERIFY2(atEdge.isEmpty(), qPrintable(QString::number(atEdge.size())));
}

QTEST_MAIN(tst_ChartDraw)
#include "tst_chartdraw.moc"
