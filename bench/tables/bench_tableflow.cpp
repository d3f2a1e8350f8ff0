// A table of 100 columns through the table manager in a chain of linked frames: the time and
// peak memory of creating it with 500 rows (the insertion lays it out once) and of laying the
// chain out again. Then a cell of the middle row is made 851 units high with line breaks: the
// rows after it must move on, so that no part reaches below a frame that has a next one, and
// deleting the breaks again must bring every row back to its frame. Then the medians of one
// keystroke in that cell that leaves the row's height alone (a character typed on its empty last
// line, or deleted again) and of a line break typed there (the row grows and the bands after it
// move on), against the same in a table of 50 rows. The keystroke should cost at most 1.5 times
// as much in the long table; the line break grows with the rows after the edited one.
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
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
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

    // A cell 11 units wide holds one character a line: the next would make the row taller.
    void type()
    {
        if (typed)
            wp->deleteBackward(true, true, "Typing Text ");
        else
            wp->typeCharacter('x', true);
        typed = !typed;
    }
    void lineBreak() { wp->typeCharacter('\n', true); }

    QString partRows() const
    {
        QStringList rows;
        for (int i = 0; i < manager->partCount(); ++i)
            rows << QString::number(manager->part(i)->rows());
        return rows.join(' ');
    }

    // Every part lies in a frame of the chain, visible, and inside it unless the frame is the
    // chain's last; the parts hold every row.
    bool partsInFrames(int rows) const
    {
        int held = 0;
        for (int i = 0; i < manager->partCount(); ++i) {
            const CTTable *part = manager->part(i);
            const CTTextBlock *frame = part->hostBlock();
            if (std::find(frames.begin(), frames.end(), frame) == frames.end()
                || !part->isVisible())
                return false;
            if (frame->nextLinked(false)
                && part->boundingRect().bottom() >= frame->boundingRect().height())
                return false;
            held += part->rows();
        }
        return held == rows;
    }

    // Line breaks until the row is that high, then as many deletions; false when the row
    // never got so high.
    bool growAndShrink(int rows, int height, const char *label)
    {
        const QString before = partRows();
        int breaks = 0;
        for (; cell->realHeight() < height && breaks < 500; ++breaks)
            lineBreak();
        const int grown = cell->realHeight();
        const QString moved = partRows();
        const bool inFrames = partsInFrames(rows);
        for (int i = 0; i < breaks; ++i)
            wp->deleteBackward(true, true, "Typing Text ");
        const QString back = partRows();
        const bool returned = back == before && partsInFrames(rows);
        std::printf("%s: row %d high: parts %s, inside their frames: %s\n", label, grown,
                    qPrintable(moved), inFrames ? "yes" : "NO");
        std::printf("%s: breaks deleted: parts %s, as before: %s\n", label, qPrintable(back),
                    returned ? "yes" : "NO");
        return grown >= height && inFrames && returned;
    }

    std::unique_ptr<CTDocument> document;
    CTWordProcessor *wp = nullptr;
    std::vector<CTTextBlock *> frames;
    CTTableManager *manager = nullptr; // the anchoring paragraph keeps it
    CTCell *cell = nullptr;
    bool typed = false;
    double insertMs = 0;
    double layoutMs = 0;
    long insertKb = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // The flow writes three lines per part to standard error: what a terminal or a file costs to
    // take them is not the program's speed, and the bench reports on standard output.
    if (!std::freopen("/dev/null", "w", stderr))
        return 2;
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
    const bool largeFlows = large.growAndShrink(500, 851, "500 rows");
    const bool smallFlows = small.growAndShrink(50, 851, " 50 rows");
    const int height = large.cell->realHeight();
    const auto [typeSmall, typeLarge] = alternatingMedians(small, large, &Setup::type, strokes);
    const bool typing = compareTimes("one character in the middle row", typeSmall, typeLarge, 1.5)
            && large.cell->realHeight() == height;
    const auto [breakSmall, breakLarge]
            = alternatingMedians(small, large, &Setup::lineBreak, std::max(1, strokes / 4));
    // The rows after the edited one: 250 against 25, so a linear re-flow may cost ten times.
    const bool breaks
            = compareTimes("line break in the middle row", breakSmall, breakLarge, 10.0 * 1.5);
    return largeFlows && smallFlows && typing && breaks ? 0 : 1;
}
