// Times Select All and one drag step of the move tracker with 100 blocks selected, on a document
// of many pages against one of 10. A drag step draws only the dotted copies of the selected
// outlines, so the large document's step must stay within 1.5 times the small one's; Select All
// touches every block and is shown per block. Each figure is the median of several runs.
// Usage: bench_select [pages]   (default 1000); run with QT_QPA_PLATFORM=offscreen

#include "../common/benchdocument.h"
#include "document/blocks/block.h"
#include "document/document.h"
#include "tools/select.h"
#include "tools/trackers/moveresizetracker.h"
#include "views/textdocview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int smallPages = 10;
constexpr int runs = 51;
constexpr int selectedForDrag = 100;
constexpr double allowedRatio = 1.5;

struct Setup
{
    explicit Setup(int pages) : doc(buildBenchDocument(pages))
    {
        view.resize(1000, 800);
        view.show();
        QCoreApplication::processEvents();
        view.setDocument(doc.get());
        select = new CTSelect(&view);
        view.setAgent(select); // the view owns its tool
        QCoreApplication::processEvents();
        // 100 blocks from the middle of the document, where the view stands.
        const QList<CTBlock *> all = doc->userBlocks();
        const qsizetype first = std::max<qsizetype>(0, all.size() / 2 - selectedForDrag / 2);
        dragged = all.mid(first, selectedForDrag);
        view.scrollToPage(dragged.first()->page());
        tracker = std::make_unique<CTMoveResizeTracker>(&view, select, dragged, 4);
        const QPoint inside = dragged.first()->documentRect().center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(), QPointF(), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        tracker->mousePress(&press, inside);
        pressPoint = inside;
    }

    void selectAll()
    {
        select->setSelection(doc->userBlocks(), false);
        select->clearSelection(false);
    }

    void dragStep()
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(), QPointF(), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        step = step == 3 ? -3 : 3;
        tracker->mouseDrag(&move, pressPoint + QPoint(step, step));
    }

    std::unique_ptr<CTDocument> doc;
    CTTextDocView view;
    CTSelect *select = nullptr;
    QList<CTBlock *> dragged;
    std::unique_ptr<CTMoveResizeTracker> tracker;
    QPoint pressPoint;
    int step = 3;
};

std::pair<double, double> medians(Setup &small, Setup &large, void (Setup::*step)())
{
    return alternatingMedians(small, large, step, runs);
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
    std::printf("%-16s %12d pages %6d pages\n", "", smallPages, pages);

    auto [sAll, lAll] = medians(small, large, &Setup::selectAll);
    const double smallBlocks = double(small.doc->userBlocks().size());
    const double largeBlocks = double(large.doc->userBlocks().size());
    std::printf("%-16s %9.3f ms %9.3f ms\n", "select all", sAll, lAll);
    std::printf("%-16s %9.3f us %9.3f us\n", "  per block", 1000 * sAll / smallBlocks,
                1000 * lAll / largeBlocks);

    auto [sDrag, lDrag] = medians(small, large, &Setup::dragStep);
    const double ratio = sDrag > 0 ? lDrag / sDrag : 0;
    const bool ok = ratio <= allowedRatio;
    std::printf("%-16s %9.3f ms %9.3f ms   x %.2f  %s\n", "drag step (100)", sDrag, lDrag, ratio,
                ok ? "ok" : "TOO SLOW");
    return ok ? 0 : 1;
}
