// Opens a text document of many pages with 20 blocks each in the text document view and times
// one full repaint of the viewport at 100 % and at 25 %, and one scroll step, against the same on
// a 10-page document. Painting touches only what is in sight, so the large document's figures
// must stay within 1.5 times the small one's. Each figure is the median of several runs.
// Usage: bench_views [pages]   (default 1000); run with QT_QPA_PLATFORM=offscreen

#include "../common/benchdocument.h"
#include "document/document.h"
#include "views/ruler/ruler.h"
#include "views/textdocview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int smallPages = 10;
constexpr int runs = 101;
constexpr double allowedRatio = 1.5;

// One document shown in its own view, standing in the middle of the document, where the pages
// before and after the ones in sight are the most.
struct Setup
{
    explicit Setup(int pages) : doc(buildBenchDocument(pages))
    {
        view.resize(1000, 800);
        view.show();
        QCoreApplication::processEvents();
        view.setDocument(doc.get());
        QCoreApplication::processEvents();
    }

    void goToMiddle()
    {
        view.scrollToPage(doc->page(uint(doc->pageCount() / 2)));
        QCoreApplication::processEvents();
    }

    // A full repaint, painted at once as the event loop would.
    void repaintAll()
    {
        view.slotRepaintViewport();
        view.viewport()->repaint();
    }

    // Down and back up in turns, so that the view stays where it was.
    void scrollStep()
    {
        view.scrollBy(0, direction * view.verticalScrollBar()->singleStep());
        view.viewport()->repaint();
        // The rulers follow the scroll; their numbering restarts at every page.
        view.getVerticalRuler()->repaint();
        view.getHorizontalRuler()->repaint();
        direction = -direction;
    }

    // Whether the picture shows paper, so that a view that painted nothing cannot look fast.
    bool showsPages() const
    {
        const QImage &image = view.backBuffer();
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                if (image.pixel(x, y) == qRgb(255, 255, 255))
                    return true;
        return false;
    }

    std::unique_ptr<CTDocument> doc;
    CTTextDocView view;
    int direction = 1;
};

std::pair<double, double> medians(Setup &small, Setup &large, void (Setup::*step)())
{
    return alternatingMedians(small, large, step, runs);
}

bool compare(const char *what, double small, double large)
{
    return compareTimes(what, small, large, allowedRatio);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int pages = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    QTemporaryDir dir;
    useBenchFolders(dir.path());

    Setup small(smallPages);
    Setup large(pages);
    std::printf("%-14s %12d pages %6d pages\n", "", smallPages, pages);
    bool ok = true;
    for (Setup *s : {&small, &large}) {
        s->view.setZoom(100);
        s->goToMiddle();
    }
    auto [s100, l100] = medians(small, large, &Setup::repaintAll);
    if (!small.showsPages() || !large.showsPages()) {
        std::fprintf(stderr, "no page in sight\n");
        return 1;
    }
    ok = compare("repaint 100 %", s100, l100) && ok;
    for (Setup *s : {&small, &large}) {
        s->view.setZoom(25);
        s->goToMiddle();
    }
    auto [s25, l25] = medians(small, large, &Setup::repaintAll);
    if (!small.showsPages() || !large.showsPages()) {
        std::fprintf(stderr, "no page in sight\n");
        return 1;
    }
    ok = compare("repaint 25 %", s25, l25) && ok;
    for (Setup *s : {&small, &large}) {
        s->view.setZoom(100);
        s->goToMiddle();
    }
    auto [sScroll, lScroll] = medians(small, large, &Setup::scrollStep);
    ok = compare("scroll step", sScroll, lScroll) && ok;
    return ok ? 0 : 1;
}
