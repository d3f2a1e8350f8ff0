// Times one keystroke through the word processor, from the key event until it returns (layout,
// undo record, change notice and repaint request included), in a story of real words running
// through the default blocks of 5 and of 500 pages, every one of them filled. Each stroke goes
// into another place of the first or of the middle page, clicked at as a user would: a
// character is typed there, then taken out again with Backspace. The two documents live in
// processes of their own and are asked in turns. The medians of the typed characters and of
// the Backspaces at 500 pages must stay within 1.2 times those at 5 pages.
// Usage: bench_typing [strokes]   (default 300 a size and page)

#include "../common/benchdocument.h"
#include "../common/benchworker.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "text/editing/wordprocessor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double allowedRatio = 1.2;

struct Setup
{
    Setup(int pages, int page)
        : document(buildBenchStory(pages, benchWordsText(pages, benchFilledPageCharacters))),
          wp(CTWordProcessor::install(document.get())),
          block(benchPageBlock(document.get(), page))
    {
        block->activate();
        ready = benchBlockFilled(block) && benchBlockFilled(benchPageBlock(document.get(), pages));
    }

    // The caret into the next place of a walk over the block: the same places at every size.
    void place()
    {
        const QRect box = block->boundingRect();
        seed = seed * 1103515245u + 12345u;
        const int x = int(box.width() * (0.05 + 0.9 * ((seed >> 8) % 1000) / 1000.0));
        const int y = int(box.height() * (0.05 + 0.9 * ((seed >> 18) % 1000) / 1000.0));
        wp->closeTypingRun();
        wp->placeCaret(block, QPoint(x, y));
    }

    qint64 key(Qt::Key key, const QString &text)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QElapsedTimer timer;
        timer.start();
        wp->blockKeyPress(&event, block);
        return timer.nsecsElapsed();
    }

    std::unique_ptr<CTDocument> document;
    CTWordProcessor *wp = nullptr;
    CTTextBlock *block = nullptr;
    quint32 seed = 2024;
    bool ready = false;
};

int serve(int pages, int page)
{
    Setup setup(pages, page);
    if (!setup.ready)
        return refuseBenchSteps(QStringLiteral("the story does not fill the %1 pages").arg(pages));
    return serveBenchSteps([&setup](const QByteArray &step) -> qint64 {
        if (step == "place") {
            setup.place();
            return 0;
        }
        if (step == "type")
            return setup.key(Qt::Key_X, QStringLiteral("x"));
        if (step == "erase")
            return setup.key(Qt::Key_Backspace, QString());
        return -1;
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    useBenchFolders(dir.path());
    if (isBenchWorker(argc, argv))
        return argc > 3 ? serve(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt()) : 1;
    const int strokes = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), 5) : 300;

    bool ok = true;
    for (const bool middle : {false, true}) {
        BenchWorker small({QStringLiteral("5"), QString::number(middle ? 3 : 1)});
        BenchWorker large({QStringLiteral("500"), QString::number(middle ? 250 : 1)});
        std::vector<qint64> typed[2], erased[2];
        BenchWorker *workers[2] = {&small, &large};
        for (int i = 0; i < strokes; ++i) {
            for (int k = 0; k < 2; ++k) {
                workers[k]->run("place");
                typed[k].push_back(workers[k]->run("type"));
                erased[k].push_back(workers[k]->run("erase"));
            }
        }
        for (BenchWorker *w : workers) {
            if (!w->failed().isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(w->failed()));
                return 1;
            }
        }
        std::printf("%s, %d strokes at %d and at %d pages\n", middle ? "middle page" : "first page",
                    strokes, 5, 500);
        ok = compareTimes("character", medianMs(typed[0]), medianMs(typed[1]), allowedRatio) && ok;
        ok = compareTimes("backspace", medianMs(erased[0]), medianMs(erased[1]), allowedRatio)
                && ok;
    }
    std::printf(ok ? "within 1.2x\n" : "NOT within 1.2x\n");
    return ok ? 0 : 1;
}
