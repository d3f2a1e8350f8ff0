// Opens a book of many pages with 20 blocks each in the book view and times turning one spread
// (the Go to command through the strip, the navigation and the view, with the strip and the view
// painted) and one full repaint, against the same on a 10-page book. Only the shown spread is
// painted and hit, and the strip lays its tabs out only when its pages change, so the large
// book's figures must stay within 1.5 times the small one's. Each figure is a median.
// Usage: bench_bookview [pages]   (default 1000); run with QT_QPA_PLATFORM=offscreen

#include "../common/benchdocument.h"
#include "document/document.h"
#include "views/bookview.h"
#include "views/navigation/navpagesctrl.h"
#include "views/navigation/pagectrl.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int smallPages = 10;
constexpr int runs = 101;
constexpr double allowedRatio = 1.5;

// One book in its own view, turning between two spreads in its middle.
struct Setup
{
    explicit Setup(int pages) : doc(buildBenchDocument(pages))
    {
        doc->setDocType(2);
        view.resize(1000, 800);
        view.show();
        QCoreApplication::processEvents();
        view.setDocument(doc.get());
        QCoreApplication::processEvents();
        middle = pages / 2 - pages / 2 % 2; // an even page starts a spread
        view.navPagesCtrl()->slotGoto(middle);
        QCoreApplication::processEvents();
        layouts = view.pageCtrl()->layoutCount();
    }

    // To the next spread and back in turns.
    void turn()
    {
        view.navPagesCtrl()->slotGoto(forward ? middle + 2 : middle);
        forward = !forward;
        view.navPagesCtrl()->repaint();
        view.viewport()->repaint();
    }

    // A full repaint, painted at once as the event loop would.
    void repaintAll()
    {
        view.slotRepaintViewport();
        view.viewport()->repaint();
    }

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
    CTBookView view;
    int middle = 2;
    int layouts = 0;
    bool forward = true;
};

bool compare(const char *what, double small, double large)
{
    return compareTimes(what, small, large, allowedRatio);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), smallPages) : 1000;
    QTemporaryDir dir;
    useBenchFolders(dir.path());

    Setup small(smallPages);
    Setup large(pages);
    std::printf("%-14s %12d pages %6d pages\n", "", smallPages, pages);
    auto [sTurn, lTurn] = alternatingMedians(small, large, &Setup::turn, runs);
    for (const Setup *s : {&small, &large}) {
        if (s->view.pageCtrl()->layoutCount() != s->layouts) {
            std::fprintf(stderr, "turning a page laid the strip out again\n");
            return 1;
        }
    }
    auto [sPaint, lPaint] = alternatingMedians(small, large, &Setup::repaintAll, runs);
    if (!small.showsPages() || !large.showsPages()) {
        std::fprintf(stderr, "no page in sight\n");
        return 1;
    }
    bool ok = compare("turn a spread", sTurn, lTurn);
    ok = compare("repaint", sPaint, lPaint) && ok;
    return ok ? 0 : 1;
}
