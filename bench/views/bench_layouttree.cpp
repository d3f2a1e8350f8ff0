// Times building the layout panel's tree of a text document of many pages with 20 blocks each,
// and the rebuild of its block items after a block moved (change code 3), against the same on a
// 10-page document. Both are linear in the blocks: the large document's time per page must stay
// within 1.5 times the small one's. Each figure is the median of several runs.
// Usage: bench_layouttree [pages]   (default 1000); run with QT_QPA_PLATFORM=offscreen

#include "../common/benchdocument.h"
#include "document/blocks/block.h"
#include "document/document.h"
#include "document/page.h"
#include "views/navigation/doclayout.h"
#include "views/textdocview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int smallPages = 10;
constexpr int runs = 11;
constexpr double allowedRatio = 1.5;

struct Figures
{
    double build = 0; // ms
    double blocksNotice = 0; // ms
    int items = 0;
};

double median(std::vector<qint64> &times)
{
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2] / 1e6;
}

int countItems(const QTreeWidgetItem *item)
{
    int n = 1;
    for (int i = 0; i < item->childCount(); ++i)
        n += countItems(item->child(i));
    return n;
}

Figures measure(int pages)
{
    auto doc = buildBenchDocument(pages);
    CTTextDocView view;
    view.setDocument(doc.get());
    CTDocLayout tree;
    tree.slotDocViewCreated();
    std::vector<qint64> builds, notices;
    QElapsedTimer timer;
    CTBlock *moved = doc->page(uint(pages / 2))->blocks().last();
    for (int i = 0; i < runs; ++i) {
        timer.start();
        tree.slotDocumentChanged(CTDocument::SectionsChanged);
        builds.push_back(timer.nsecsElapsed());
        moved->moveBy(i % 2 ? -1 : 1, 0);
        timer.start();
        tree.slotDocumentChanged(CTDocument::BlocksChanged);
        notices.push_back(timer.nsecsElapsed());
    }
    Figures f;
    f.build = median(builds);
    f.blocksNotice = median(notices);
    f.items = tree.topLevelItem(0) ? countItems(tree.topLevelItem(0)) : 0;
    return f;
}

bool compare(const char *what, double small, double large, int pages)
{
    // Per page, so that a linear cost gives a ratio of 1.
    const double ratio = small > 0 ? (large / pages) / (small / smallPages) : 0;
    const bool ok = ratio <= allowedRatio;
    std::printf("%-16s %9.3f ms %9.3f ms   per page x %.2f  %s\n", what, small, large, ratio,
                ok ? "ok" : "TOO SLOW");
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), smallPages) : 1000;
    QTemporaryDir dir;
    useBenchFolders(dir.path());

    const Figures small = measure(smallPages);
    const Figures large = measure(pages);
    std::printf("%-16s %12d pages %6d pages\n", "", smallPages, pages);
    std::printf("%-16s %12d items %6d items\n", "", small.items, large.items);
    const int expected = 1 + 1 + pages + pages * (benchBlocksPerPage - 1);
    if (large.items < expected) {
        std::fprintf(stderr, "the tree lacks items: %d of %d\n", large.items, expected);
        return 1;
    }
    bool ok = compare("build", small.build, large.build, pages);
    ok = compare("code 3 notice", small.blocksNotice, large.blocksNotice, pages) && ok;
    return ok ? 0 : 1;
}
