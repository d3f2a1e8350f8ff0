// Times Replace All of a common word by a longer one in a story of real words running through
// the default blocks of 5 and of 500 pages, then the undo and the redo of its frame. Each is
// given per replaced occurrence: at 500 pages it must cost at most 1.5 times what it costs at 5
// pages, medians compared. The two documents live in processes of their own and are asked in
// turns. For scale, sed does the same replacement on the story's plain text (no bound).
// Then the same in one paragraph of 20,000 and of 200,000 "a" on a page, "aaaa" replaced
// by "b" (5,000 and 50,000 matches): per match, the long paragraph within 1.5x of the short one.
// Usage: bench_replaceall [runs]   (default 5)

#include "../common/benchdocument.h"
#include "../common/benchworker.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/undo/undostack.h"
#include "text/dialogs/searchengine.h"
#include "text/editing/wordprocessor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QByteArray word = "the";
const QByteArray longer = "longer";
const QByteArray run = "aaaa";
const QByteArray shorter = "b";
constexpr int paragraphPages = 1;

struct Setup
{
    // A story of words through the pages, or, given a paragraph length, one paragraph of "a"
    // on one page.
    Setup(int pages, int paragraph)
        : document(buildBenchStory(paragraph > 0 ? paragraphPages : pages,
                                   paragraph > 0
                                           ? QString(paragraph, QLatin1Char('a'))
                                           : benchWordsText(pages, benchFilledPageCharacters))),
          wp(CTWordProcessor::install(document.get())),
          search(paragraph > 0 ? run : word),
          replacement(paragraph > 0 ? shorter : longer)
    {
        benchPageBlock(document.get(), 1)->activate();
        ready = benchBlockFilled(
                benchPageBlock(document.get(), paragraph > 0 ? paragraphPages : pages));
    }

    qint64 replaceAll()
    {
        QElapsedTimer timer;
        timer.start();
        CTSearchEngine engine;
        engine.reset();
        engine.collectAll(search, replacement, int(replacement.size() - search.size()));
        engine.applyAll(replacement, int(search.size()));
        replaced = engine.total();
        return timer.nsecsElapsed();
    }

    qint64 undo()
    {
        QElapsedTimer timer;
        timer.start();
        document->undoStack()->slotUndo();
        return timer.nsecsElapsed();
    }

    qint64 redo()
    {
        QElapsedTimer timer;
        timer.start();
        document->undoStack()->slotRedo();
        return timer.nsecsElapsed();
    }

    std::unique_ptr<CTDocument> document;
    CTWordProcessor *wp = nullptr;
    QByteArray search;
    QByteArray replacement;
    int replaced = 0;
    bool ready = false;
};

int serve(int pages, int paragraph)
{
    Setup setup(pages, paragraph);
    if (!setup.ready)
        return refuseBenchSteps(QStringLiteral("the story does not fill the %1 pages")
                                        .arg(paragraph > 0 ? paragraphPages : pages));
    return serveBenchSteps([&setup](const QByteArray &step) -> qint64 {
        if (step == "replace")
            return setup.replaceAll();
        if (step == "undo")
            return setup.undo();
        if (step == "redo")
            return setup.redo();
        if (step == "replaced") // not a time: the occurrences the last Replace All changed
            return setup.replaced;
        return -1;
    });
}

double medianPerOccurrence(std::vector<qint64> times, qint64 occurrences)
{
    return medianMs(std::move(times)) / double(std::max<qint64>(occurrences, 1));
}

// A small and a large document, each in a worker of its own, asked in turns: the times of each
// step and the occurrences replaced.
struct Comparison
{
    bool run(std::pair<int, int> smallSize, std::pair<int, int> largeSize, int runs)
    {
        const auto arguments = [](std::pair<int, int> size) {
            return QStringList {QString::number(size.first), QString::number(size.second)};
        };
        BenchWorker small(arguments(smallSize));
        BenchWorker large(arguments(largeSize));
        BenchWorker *workers[2] = {&small, &large};
        const char *steps[] = {"replace", "undo", "redo"};
        for (int i = 0; i < runs; ++i) {
            for (int k = 0; k < 2; ++k) {
                for (int step = 0; step < 3; ++step)
                    times[k][step].push_back(workers[k]->run(steps[step]));
                replaced[k] = workers[k]->run("replaced");
                workers[k]->run("undo"); // the next run starts from the same text
            }
        }
        for (BenchWorker *w : workers) {
            if (!w->failed().isEmpty()) {
                std::fprintf(stderr, "%s\n", qPrintable(w->failed()));
                return false;
            }
        }
        return true;
    }

    // Each step per occurrence, the large within 1.5x of the small.
    bool compare() const
    {
        bool ok = true;
        const char *names[] = {"replace all", "undo", "redo"};
        for (int step = 0; step < 3; ++step) {
            ok = compareTimes(names[step], medianPerOccurrence(times[0][step], replaced[0]),
                              medianPerOccurrence(times[1][step], replaced[1]), 1.5)
                    && ok;
        }
        return ok;
    }

    std::vector<qint64> times[2][3];
    qint64 replaced[2] = {0, 0};
};

// The time sed takes on the same text, one line per paragraph; 0 when it did not run.
qint64 sedTime(const QString &text, const QString &folder)
{
    const QString input = folder + QStringLiteral("/story.txt");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    QByteArray bytes = text.toLatin1();
    bytes.replace('\r', '\n');
    file.write(bytes);
    file.close();
    QProcess sed;
    sed.setStandardOutputFile(folder + QStringLiteral("/replaced.txt"));
    QElapsedTimer timer;
    timer.start();
    sed.start(QStringLiteral("sed"),
              {QStringLiteral("s/") + QString::fromLatin1(word) + QLatin1Char('/')
                       + QString::fromLatin1(longer) + QStringLiteral("/g"),
               input});
    if (!sed.waitForFinished(-1) || sed.exitCode() != 0)
        return 0;
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    useBenchFolders(dir.path());
    if (isBenchWorker(argc, argv))
        return argc > 3 ? serve(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt()) : 1;
    const int runs = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), 5) : 5;

    const int sizes[2] = {5, 500};
    Comparison story;
    if (!story.run({sizes[0], 0}, {sizes[1], 0}, runs))
        return 1;
    std::printf("per replaced occurrence: %lld at 5 pages, %lld at 500 pages\n",
                static_cast<long long>(story.replaced[0]),
                static_cast<long long>(story.replaced[1]));
    std::printf("%-14s %12s %12s\n", "", "5 pages", "500 pages");
    bool ok = story.compare();
    const qint64 sedSmall
            = sedTime(benchWordsText(sizes[0], benchFilledPageCharacters), dir.path());
    const qint64 sedLarge
            = sedTime(benchWordsText(sizes[1], benchFilledPageCharacters), dir.path());
    if (sedSmall > 0 && sedLarge > 0) {
        std::printf("%-14s %9.3f ms %9.3f ms   (whole text)\n", "sed", sedSmall / 1e6,
                    sedLarge / 1e6);
        std::printf("%-14s %9.3f ms %9.3f ms   (whole text)\n", "replace all",
                    medianMs(story.times[0][0]), medianMs(story.times[1][0]));
    }

    Comparison paragraph;
    const int lengths[2] = {20000, 200000};
    if (!paragraph.run({0, lengths[0]}, {0, lengths[1]}, runs))
        return 1;
    std::printf("one paragraph, per replaced occurrence: %lld in %d characters, %lld in %d\n",
                static_cast<long long>(paragraph.replaced[0]), lengths[0],
                static_cast<long long>(paragraph.replaced[1]), lengths[1]);
    std::printf("%-14s %12s %12s\n", "", "20,000", "200,000");
    ok = paragraph.compare() && ok;
    std::printf(ok ? "within 1.5x\n" : "NOT within 1.5x\n");
    return ok ? 0 : 1;
}
