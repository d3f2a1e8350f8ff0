// Times Replace All of a common word by a longer one in a story of real words running through
// the default blocks of 5 and of 500 pages, then the undo and the redo of its frame. Each is
// given per replaced occurrence: at 500 pages it should cost at most 1.5 times what it costs at
// 5 pages. For scale, sed does the same replacement on the story's plain text.
// Usage: bench_replaceall [runs]   (default 5)

#include "../common/benchdocument.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "text/dialogs/searchengine.h"
#include "text/editing/wordprocessor.h"
#include "text/layout/wrapper.h"
#include "text/model/textcontainer.h"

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

constexpr int charactersPerPage = 3500;
const QByteArray word = "the";
const QByteArray longer = "longer";

struct Setup
{
    explicit Setup(int pages) : text(benchWordsText(pages, charactersPerPage))
    {
        CTWrapper::instance();
        document = std::make_unique<CTDocument>(QStringLiteral("bench"));
        document->initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5,
                                  pages);
        first = static_cast<CTTextBlock *>(document->page(1)->defaultBlock());
        CTTextContainer *story = first->textContainer();
        story->clear();
        story->appendPlainText(text);
        story->measureAll();
        first->resetFlowState();
        first->setWrapState(0, 0);
        first->rewrap(0, 2);
        wp = CTWordProcessor::install(document.get());
        first->activate();
        auto *middle
                = static_cast<CTTextBlock *>(document->page(uint(pages / 2 + 1))->defaultBlock());
        filled = middle->wrapState() == -1 && !middle->lines().isEmpty();
    }

    qint64 replaceAll()
    {
        QElapsedTimer timer;
        timer.start();
        CTSearchEngine engine;
        engine.reset();
        engine.collectAll(word, longer, int(longer.size() - word.size()));
        engine.applyAll(longer, int(word.size()));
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

    QString text;
    std::unique_ptr<CTDocument> document;
    CTWordProcessor *wp = nullptr;
    CTTextBlock *first = nullptr;
    int replaced = 0;
    bool filled = false;
};

double medianPerOccurrence(std::vector<qint64> times, int occurrences)
{
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2] / 1e6 / std::max(occurrences, 1);
}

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

struct Measured
{
    std::vector<qint64> times[3]; // replace all, undo, redo
    int replaced = 0;
    QString text;
    bool filled = false;
};

Measured measure(int pages, int runs)
{
    Setup setup(pages);
    Measured m;
    m.text = setup.text;
    m.filled = setup.filled;
    for (int i = 0; m.filled && i < runs; ++i) {
        m.times[0].push_back(setup.replaceAll());
        m.times[1].push_back(setup.undo());
        m.times[2].push_back(setup.redo());
        setup.undo(); // the next run starts from the same text
    }
    m.replaced = setup.replaced;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), 1) : 5;
    QTemporaryDir dir;
    useBenchFolders(dir.path());

    // One document at a time, as in the program: the newest one's word processor and undo
    // stack are the current ones.
    Measured small = measure(5, runs);
    Measured large = measure(500, runs);
    if (!small.filled || !large.filled) {
        std::fprintf(stderr, "the story does not reach the middle page\n");
        return 1;
    }
    std::printf("per replaced occurrence: %d at 5 pages, %d at 500 pages\n", small.replaced,
                large.replaced);
    std::printf("%-14s %12s %12s\n", "", "5 pages", "500 pages");
    bool ok = true;
    const char *names[] = {"replace all", "undo", "redo"};
    for (int step = 0; step < 3; ++step) {
        ok = compareTimes(names[step], medianPerOccurrence(small.times[step], small.replaced),
                          medianPerOccurrence(large.times[step], large.replaced), 1.5)
                && ok;
    }
    const qint64 sedSmall = sedTime(small.text, dir.path());
    const qint64 sedLarge = sedTime(large.text, dir.path());
    if (sedSmall > 0 && sedLarge > 0) {
        std::printf("%-14s %9.3f ms %9.3f ms   (whole text)\n", "sed", sedSmall / 1e6,
                    sedLarge / 1e6);
        std::printf("%-14s %9.3f ms %9.3f ms   (whole text)\n", "replace all",
                    medianPerOccurrence(small.times[0], 1), medianPerOccurrence(large.times[0], 1));
    }
    std::printf(ok ? "within 1.5x\n" : "NOT within 1.5x\n");
    return ok ? 0 : 2;
}
