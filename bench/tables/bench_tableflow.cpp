// A table of 100 columns through the table manager in a chain of linked frames: the time and
// peak memory of creating it with 500 rows (the insertion lays it out once) and of laying the
// chain out again; then the medians of one character typed into a cell of the middle row and
// of a line break typed there (the row grows and the bands after it move on), against the same
// in a table of 50 rows. The character should cost at most 1.5 times as much in the long table;
// the line break grows with the rows after the edited one.
// Usage: bench_tableflow [strokes]   (default 40)

#include "../common/benchdocument.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "geometry/rectshape.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/editing/wordprocessor.h"
#include "text/layout/wrapper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr int columns = 100;
constexpr int frameCount = 12;

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Setup
{
    explicit Setup(int rows)
    {
        CTWrapper::instance();
        document = std::make_unique<CTDocument>(QStringLiteral("bench"));
        document->initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, 1);
        wp = CTWordProcessor::install(document.get());
        CTPage *page = document->page(1);
        for (int i = 0; i < frameCount; ++i) {
            auto frame = std::make_unique<CTTextBlock>(
                    std::make_unique<CTRectShape>(QRect(0, i * 2010, 1100, 2000)), page, 0);
            page->insertBlock(frame.get(), false);
            if (!frames.empty())
                frames.front()->appendToChain(frame.get(), false);
            frames.push_back(frame.release()); // the page owns it
        }
        frames.front()->rewrap(0, 2);
        wp->activateBlock(frames.front(), QPoint(0, 0), true);

        const long before = peakKilobytes();
        QElapsedTimer timer;
        timer.start();
        manager = new CTTableManager(frames.front(), rows, columns, 40, 0, false, false, 0);
        insertMs = timer.nsecsElapsed() / 1e6;
        insertKb = peakKilobytes() - before;
        timer.start();
        frames.front()->rewrap(0, 2);
        layoutMs = timer.nsecsElapsed() / 1e6;

        cell = cellOfRow(rows / 2);
        if (cell) {
            wp->activateBlock(cell, QPoint(0, 0), true);
            // Filled to its height: every further line break makes the row taller.
            for (int i = 0; i < 3; ++i)
                lineBreak();
        }
    }

    CTCell *cellOfRow(int row) const
    {
        for (int i = 0; i < manager->partCount(); ++i) {
            CTTable *part = manager->part(i);
            if (row < part->rows())
                return part->cell(row, 0);
            row -= part->rows();
        }
        return nullptr;
    }

    void type() { wp->typeCharacter('x', true); }
    void lineBreak() { wp->typeCharacter('\n', true); }

    std::unique_ptr<CTDocument> document;
    CTWordProcessor *wp = nullptr;
    std::vector<CTTextBlock *> frames;
    CTTableManager *manager = nullptr; // the anchoring paragraph keeps it
    CTCell *cell = nullptr;
    double insertMs = 0;
    double layoutMs = 0;
    long insertKb = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    useBenchFolders(folder.path());
    const int strokes = argc > 1 ? std::max(1, atoi(argv[1])) : 40;

    Setup large(500);
    Setup small(50);
    std::printf("500 rows: insertion %.1f ms, peak memory +%ld kB, layout again %.1f ms, %d "
                "parts\n",
                large.insertMs, large.insertKb, large.layoutMs, large.manager->partCount());
    std::printf(" 50 rows: insertion %.1f ms, layout again %.1f ms, %d parts\n", small.insertMs,
                small.layoutMs, small.manager->partCount());
    if (!large.cell || !small.cell) {
        std::printf("no cell to type into\n");
        return 1;
    }
    const auto [typeSmall, typeLarge] = alternatingMedians(small, large, &Setup::type, strokes);
    const bool typing = compareTimes("one character in the middle row", typeSmall, typeLarge, 1.5);
    const auto [breakSmall, breakLarge]
            = alternatingMedians(small, large, &Setup::lineBreak, std::max(1, strokes / 4));
    // The rows after the edited one: 250 against 25, so a linear re-flow may cost ten times.
    const bool breaks
            = compareTimes("line break in the middle row", breakSmall, breakLarge, 10.0 * 1.5);
    return typing && breaks ? 0 : 1;
}
