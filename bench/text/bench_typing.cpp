// Times one keystroke in the middle of a paragraph, from the key event until the word processor
// returns (layout, undo record, change notice and repaint request included), on the first and
// on the middle page of a story running through the default blocks of 5 and of 500 pages; the
// same for Backspace. The medians of many strokes; the 500-page stroke should cost at most 1.5
// times the 5-page one.
// Usage: bench_typing [strokes]   (default 300)

#include "../common/benchdocument.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "text/editing/wordprocessor.h"
#include "text/layout/wrapper.h"
#include "text/model/textcontainer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int charactersPerPage = 3500;

struct Setup
{
    Setup(int pages, int page)
    {
        CTWrapper::instance();
        document = std::make_unique<CTDocument>(QStringLiteral("bench"));
        document->initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5,
                                  pages);
        auto *first = static_cast<CTTextBlock *>(document->page(1)->defaultBlock());
        CTTextContainer *story = first->textContainer();
        story->clear();
        story->appendPlainText(benchWordsText(pages, charactersPerPage));
        story->measureAll();
        first->resetFlowState();
        first->setWrapState(0, 0);
        first->rewrap(0, 2);
        wp = CTWordProcessor::install(document.get());
        block = static_cast<CTTextBlock *>(document->page(uint(page))->defaultBlock());
        // The middle of the block: inside some paragraph, away from its ends.
        block->activate();
        wp->placeCaret(
                block,
                QPoint(block->boundingRect().width() / 2, block->boundingRect().height() / 2));
        filled = block->wrapState() == -1 && !block->lines().isEmpty();
    }

    void type()
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        wp->blockKeyPress(&key, block);
    }

    void erase()
    {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        wp->blockKeyPress(&key, block);
    }

    std::unique_ptr<CTDocument> document;
    CTWordProcessor *wp = nullptr;
    CTTextBlock *block = nullptr;
    bool filled = false;
};

} // namespace

// Medians in milliseconds of typing a character and of Backspace on one setup.
std::pair<double, double> strokeMedians(int pages, int page, int strokes, bool *filled)
{
    Setup setup(pages, page);
    *filled = setup.filled;
    if (!setup.filled)
        return {0, 0};
    std::vector<qint64> typed, erased;
    QElapsedTimer timer;
    for (int i = 0; i < strokes; ++i) {
        timer.start();
        setup.type();
        typed.push_back(timer.nsecsElapsed());
    }
    for (int i = 0; i < strokes; ++i) {
        timer.start();
        setup.erase();
        erased.push_back(timer.nsecsElapsed());
    }
    const auto median = [](std::vector<qint64> &times) {
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        return times[times.size() / 2] / 1e6;
    };
    return {median(typed), median(erased)};
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int strokes = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), 1) : 300;
    QTemporaryDir dir;
    useBenchFolders(dir.path());

    bool ok = true;
    for (const bool middle : {false, true}) {
        // One document at a time, as in the program: the word processor and the undo stack of
        // the newest document are the current ones.
        bool smallFilled = false;
        bool largeFilled = false;
        const auto [typeSmall, eraseSmall]
                = strokeMedians(5, middle ? 3 : 1, strokes, &smallFilled);
        const auto [typeLarge, eraseLarge]
                = strokeMedians(500, middle ? 250 : 1, strokes, &largeFilled);
        if (!smallFilled || !largeFilled) {
            std::fprintf(stderr, "the story does not reach the page\n");
            return 1;
        }
        const char *where = middle ? "middle page" : "first page";
        std::printf("%s: character %.3f ms (5 pages) %.3f ms (500 pages) ratio %.2f\n", where,
                    typeSmall, typeLarge, typeLarge / typeSmall);
        std::printf("%s: backspace %.3f ms (5 pages) %.3f ms (500 pages) ratio %.2f\n", where,
                    eraseSmall, eraseLarge, eraseLarge / eraseSmall);
        ok = ok && typeLarge <= 1.5 * typeSmall && eraseLarge <= 1.5 * eraseSmall;
    }
    std::printf(ok ? "within 1.5x\n" : "NOT within 1.5x\n");
    return ok ? 0 : 2;
}
