// Times building the layout panel's tree of a text document of many pages with 20 blocks each,
// and the notice of a block moved to the next page or back (change code 3), against the same on
// a 10-page document. The build is linear in the blocks and the notice makes two pages' block
// items again: the large document's median time per page must stay within 1.5 times the small
// one's. The panel shows the current view's document, so
// each document lives with its view in a process of its own; the two are asked in turns.
// Usage: bench_layouttree [pages] [runs]   (default 1000 and 11); run with
// QT_QPA_PLATFORM=offscreen

#include "../common/benchdocument.h"
#include "../common/benchworker.h"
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
constexpr double allowedRatio = 1.5;

int countItems(const QTreeWidgetItem *item)
{
    int n = 1;
    for (int i = 0; i < item->childCount(); ++i)
        n += countItems(item->child(i));
    return n;
}

int serve(int pages)
{
    auto doc = buildBenchDocument(pages);
    CTTextDocView view;
    view.setDocument(doc.get());
    CTDocLayout tree;
    tree.slotDocViewCreated();
    CTPage *home = doc->page(uint(pages / 2));
    CTPage *next = doc->page(uint(pages / 2 + 1));
    CTBlock *moved = home->blocks().last();
    QElapsedTimer timer;
    return serveBenchSteps([&](const QByteArray &step) -> qint64 {
        if (step == "build") {
            timer.start();
            tree.slotDocumentChanged(CTDocument::SectionsChanged);
            return timer.nsecsElapsed();
        }
        if (step == "notice") {
            // To the next page and back in turns.
            moved->moveToPage(moved->page() == home ? next : home, false);
            timer.start();
            tree.slotDocumentChanged(CTDocument::BlocksChanged);
            return timer.nsecsElapsed();
        }
        if (step == "items") // not a time: the items of the tree
            return tree.topLevelItem(0) ? countItems(tree.topLevelItem(0)) : 0;
        return -1;
    });
}

bool compare(const char *what, double small, double large, int pages)
{
    // Per page, so that a linear cost gives a ratio of 1; in microseconds.
    return compareTimes(what, small * 1000 / smallPages, large * 1000 / pages, allowedRatio, "us");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    useBenchFolders(dir.path());
    if (isBenchWorker(argc, argv))
        return argc > 2 ? serve(QByteArray(argv[2]).toInt()) : 1;
    const int pages = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), smallPages) : 1000;
    const int runs = argc > 2 ? std::max(QByteArray(argv[2]).toInt(), 5) : 11;

    BenchWorker small({QString::number(smallPages)});
    BenchWorker large({QString::number(pages)});
    BenchWorker *workers[2] = {&small, &large};
    std::vector<qint64> builds[2], notices[2];
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            builds[k].push_back(workers[k]->run("build"));
            notices[k].push_back(workers[k]->run("notice"));
        }
    }
    const qint64 items[2] = {small.run("items"), large.run("items")};
    for (BenchWorker *w : workers) {
        if (!w->failed().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(w->failed()));
            return 1;
        }
    }
    const int expected = 1 + 1 + pages + pages * (benchBlocksPerPage - 1);
    if (items[1] < expected) {
        std::fprintf(stderr, "the tree lacks items: %lld of %d\n", static_cast<long long>(items[1]),
                     expected);
        return 1;
    }
    std::printf("%d runs at %d pages (%lld items) and at %d pages (%lld items), per page\n", runs,
                smallPages, static_cast<long long>(items[0]), pages,
                static_cast<long long>(items[1]));
    bool ok = compare("build", medianMs(builds[0]), medianMs(builds[1]), pages);
    ok = compare("code 3 notice", medianMs(notices[0]), medianMs(notices[1]), pages) && ok;
    return ok ? 0 : 1;
}
