// A 3-D chart of 100 series x 100 values in a 600 x 400 block, turned, with gradient fills,
// beside the same chart of 10 series, in turns: building the model, one turn from the tool bar
// and one full drawing. The 100-series medians must stay within 15 times the 10-series ones,
// and the 10-series drawing within 100 ms.
// Usage: bench_charts [runs]   (default 7)
#include "../common/benchdocument.h"

#include "charts/chartmodel.h"
#include "charts/chartobject.h"
#include "charts/charttoolbarhost.h"
#include "charts/chartwizardresult.h"
#include "document/blocks/objectblock.h"
#include "document/document.h"
#include "document/page.h"
#include "geometry/shape.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A tool bar whose angle boxes show the turn being asked for.
class BenchToolBar : public ChartToolBarHost
{
public:
    int value(Box box) const override { return box == XBox ? xDegrees : box == YBox ? 30 : 10; }
    int xDegrees = 20;
};

BenchToolBar *toolBar()
{
    static BenchToolBar bar;
    return &bar;
}

struct Setup
{
    explicit Setup(int series)
    {
        document.initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, 1);
        CTPage *page = document.page(1);
        block = new CTObjectBlock(std::make_unique<CTShape>(QPoint(0, 0), QPoint(599, 399), true),
                                  page, 0);
        page->insertBlock(block, true);
        ChartWizardResult wizard;
        wizard.subtype = 4;
        wizard.grid = ChartDataTexts(series, 100);
        for (int r = 0; r < series; ++r)
            for (int c = 0; c < 100; ++c)
                wizard.grid.setCellText(r, c, QString::number(1 + std::fabs(std::sin(r * 7 + c))));
        block->insertChart(CTChartObject::fromWizard(block, wizard).release(), true);
        chart = block->chart();
        chart->slotActivate();
    }

    void build() { chart->rebuildModel(); }
    void rotate()
    {
        toolBar()->xDegrees = toolBar()->xDegrees == 20 ? 25 : 20;
        chart->slotRotate(0);
    }
    void draw() { picture = chart->draw(); }

    CTDocument document;
    CTObjectBlock *block = nullptr;
    CTChartObject *chart = nullptr;
    QImage picture;
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    useBenchFolders(folder.path());
    ChartToolBarHost::setCurrent(toolBar());
    Setup small(10), large(100);
    const int runs = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), 5) : 7;
    constexpr double allowedRatio = 15;
    constexpr double drawingBoundMs = 100;
    std::printf("%d runs of each, 10 series and 100 series\n", runs);
    const auto [sBuild, lBuild] = alternatingMedians(small, large, &Setup::build, runs);
    bool ok = compareTimes("model building", sBuild, lBuild, allowedRatio);
    const auto [sTurn, lTurn] = alternatingMedians(small, large, &Setup::rotate, runs);
    ok = compareTimes("one turn", sTurn, lTurn, allowedRatio) && ok;
    const auto [sDraw, lDraw] = alternatingMedians(small, large, &Setup::draw, runs);
    ok = compareTimes("full drawing", sDraw, lDraw, allowedRatio) && ok;
    const bool quick = sDraw <= drawingBoundMs;
    std::printf("10-series drawing %.1f ms (at most %.0f ms)  %s\n", sDraw, drawingBoundMs,
                quick ? "ok" : "TOO SLOW");
    ok = ok && quick;
    return ok ? 0 : 1;
}
