/*
 * Builds the documents and texts that benchmarks time, and judges the times. buildBenchDocument()
 * spreads many short blocks over the pages, while buildBenchStory() puts one long text, such as
 * benchStoryText() or benchWordsText() returns, into the first page's default block and starts the
 * layout there. Both texts come from a generator with a fixed seed, so repeated runs work on the
 * same characters. medianMs() turns nanoseconds into the milliseconds compareTimes() prints by
 * default.
 */
#include "benchdocument.h"

#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/paths.h"
#include "geometry/rectshape.h"
#include "text/layout/wrapper.h"
#include "text/model/textcontainer.h"

#include <QCoreApplication>
#include <QDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

std::unique_ptr<CTDocument> buildBenchDocument(int pages)
{
    // The text layout is there before the first document, as in the program.
    CTWrapper::instance();
    auto doc = std::make_unique<CTDocument>(QStringLiteral("bench"));
    doc->initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, pages);
    CTTextBlock *chainEnd = nullptr;
    for (int n = 1; n <= pages; ++n) {
        CTPage *page = doc->page(uint(n));
        for (int b = 1; b < benchBlocksPerPage; ++b) {
            // Five columns and four rows with gaps of 10: block 7 lands at x 260, y 220. The count
            // starts at 1, so the first cell stays empty and the default block makes the
            // twentieth.
            const QRect r(40 + (b % 5) * 110, 40 + (b / 5) * 180, 100, 170);
            auto block = std::make_unique<CTTextBlock>(std::make_unique<CTRectShape>(r), page, 0);
            // The plain pointer is taken before release() empties the unique_ptr.
            CTTextBlock *made = block.get();
            page->insertBlock(block.release(), false);
            if (b == 1) {
                // One chain through all pages, linked as the user links blocks.
                if (chainEnd) {
                    made->slotLinkAfter();
                    made->linkTo(chainEnd);
                } else {
                    made->textContainer()->appendPlainText(
                            QStringLiteral("A story running through every page.\r"));
                }
                // The next page links to this block, so page 3 follows page 2 and not page 1.
                chainEnd = made;
            } else {
                made->textContainer()->appendPlainText(
                        QStringLiteral("Caption %1.%2\r").arg(n).arg(b));
            }
        }
    }
    return doc;
}

std::unique_ptr<CTDocument> buildBenchStory(int pages, const QString &text)
{
    CTWrapper::instance();
    auto document = std::make_unique<CTDocument>(QStringLiteral("bench"));
    document->initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, pages);
    CTTextBlock *first = benchPageBlock(document.get(), 1);
    CTTextContainer *story = first->textContainer();
    story->clear();
    story->appendPlainText(text);
    // The new text is measured before the wrap state is set back and rewrap() lays it out.
    story->measureAll();
    first->resetFlowState();
    first->setWrapState(0, 0);
    first->rewrap(0, 2);
    return document;
}

CTTextBlock *benchPageBlock(CTDocument *document, int page)
{
    // The cast is unchecked: the page must exist, counted from 1, and its default block must be a
    // text block.
    return static_cast<CTTextBlock *>(document->page(uint(page))->defaultBlock());
}

bool benchBlockFilled(CTTextBlock *block)
{
    // A block in state -1 without lines does not count, nor does one with lines in another state.
    return block->wrapState() == -1 && !block->lines().isEmpty();
}

void useBenchFolders(const QString &folder)
{
    Paths::setDataRoot(QStringLiteral(PARVANE_SOURCE_DIR "/data"));
    Paths::setVarTmp(folder);
    QDir().mkpath(Paths::runFolder(QCoreApplication::applicationPid()));
}

QString benchStoryText(int pages, int charactersPerPage)
{
    QString text;
    text.reserve(qsizetype(pages) * charactersPerPage);
    quint32 seed = 12345;
    // A linear congruential generator that relies on unsigned wrap-around. The upper 16 bits are
    // used because the low ones repeat after short periods. The first draw gives 54236, and 54236
    // % 11 = 6 makes the first word 7 letters long.
    const auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    qsizetype paragraphStart = 0;
    while (text.size() < qsizetype(pages) * charactersPerPage) {
        const int length = 1 + int(next(11));
        for (int i = 0; i < length; ++i)
            text += QChar(u'a' + char16_t(next(26)));
        const quint32 after = next(40);
        // The length is tested after a whole word, so a paragraph holds 601 to 613 characters
        // before its '\r'. Otherwise a tab, a line break and a double blank each have one chance
        // in 40.
        if (text.size() - paragraphStart > 600) {
            text += QLatin1Char('\r');
            paragraphStart = text.size();
        } else if (after == 0) {
            text += QLatin1Char('\t');
        } else if (after == 1) {
            text += QLatin1Char('\n');
        } else {
            text += after == 2 ? QLatin1String("  ") : QLatin1String(" ");
        }
    }
    return text + QLatin1Char('\r');
}

QString benchWordsText(int pages, int charactersPerPage)
{
    static const char *const words[] = {"the",  "layout", "of",     "a",       "page",   "holds",
                                        "text", "which",  "flows",  "through", "linked", "blocks",
                                        "and",  "every",  "change", "is",      "undone", "quickly"};
    QString text;
    quint32 seed = 4711;
    qsizetype paragraphStart = 0;
    while (text.size() < qsizetype(pages) * charactersPerPage) {
        seed = seed * 1103515245u + 12345u;
        text += QLatin1String(words[(seed >> 16) % std::size(words)]);
        if (text.size() - paragraphStart > 500) {
            text += QLatin1Char('\r');
            paragraphStart = text.size();
        } else {
            text += QLatin1Char(' ');
        }
    }
    return text + QLatin1Char('\r');
}

double medianMs(std::vector<qint64> times)
{
    if (times.empty())
        return 0;
    // Reorders the vector, which is why it is passed by value. With an even count the upper middle
    // value is taken: 3 ms for 1, 2, 3 and 4 ms.
    std::nth_element(times.begin(), times.begin() + qsizetype(times.size() / 2), times.end());
    return times[times.size() / 2] / 1e6;
}

void evictCaches()
{
    // Twice the last-level cache this machine reports, from 256 MB to 1 GB.
    const size_t reported = 2 * size_t(std::max(0L, sysconf(_SC_LEVEL3_CACHE_SIZE)));
    // Static, so later calls write over the same memory again. An unknown cache size counts as 0
    // and gives the 256 MB minimum.
    static std::vector<unsigned char> memory(
            std::clamp(reported, size_t(256) << 20, size_t(1) << 30));
    // One write every 64 bytes, the usual cache line, touches each line without visiting each
    // byte.
    for (size_t i = 0; i < memory.size(); i += 64)
        ++memory[i];
}

bool compareTimes(const char *what, double small, double large, double allowedRatio,
                  const char *unit)
{
    // A small time of 0 gives ratio 0 instead of a division by zero.
    const double ratio = small > 0 ? large / small : 0;
    const bool ok = ratio <= allowedRatio;
    std::printf("%-14s %9.3f %s %9.3f %s   x %.2f  %s\n", what, small, unit, large, unit, ratio,
                ok ? "ok" : "TOO SLOW");
    return ok;
}
