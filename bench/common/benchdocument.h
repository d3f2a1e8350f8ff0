#ifndef PARVANE_BENCH_BENCHDOCUMENT_H
#define PARVANE_BENCH_BENCHDOCUMENT_H

#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class CTDocument;
class CTTextBlock;
class QString;

// Blocks on every page of a benchmark document: the page's default block and 19 drawn ones.
constexpr int benchBlocksPerPage = 20;

// A text document of Letter pages built through the model's own operations: on each page the
// default block and 19 drawn text blocks, one of them in a chain running through every page.
std::unique_ptr<CTDocument> buildBenchDocument(int pages);

// A text document of Letter pages whose default blocks run as one chain holding the text,
// measured in the window system's fonts and laid out from the first block.
std::unique_ptr<CTDocument> buildBenchStory(int pages, const QString &text);
// The default block of the page.
CTTextBlock *benchPageBlock(CTDocument *document, int page);
// Whether the block is laid out and holds lines.
bool benchBlockFilled(CTTextBlock *block);

// Plain text of about charactersPerPage characters a page: words of 1 to 11 letters, single and
// double blanks, now and then a tab or a line break, and paragraphs of about 600 characters. The
// same text every run.
QString benchStoryText(int pages, int charactersPerPage);

// Words of the language, single blanks and now and then a paragraph end after about 500
// characters: about charactersPerPage characters a page. The same text every run.
// benchFilledPageCharacters a page fill every default block of a Letter page, not much more.
QString benchWordsText(int pages, int charactersPerPage);
constexpr int benchFilledPageCharacters = 4300;

// Points the data root at the source tree's data and the temporary folders into `folder`, and
// makes this run's folder there, so a benchmark touches nothing installed.
void useBenchFolders(const QString &folder);

// The median of times in nanoseconds, in milliseconds; 0 for none.
double medianMs(std::vector<qint64> times);

// The medians, in milliseconds, of one step's times on two setups; the runs alternate between
// the two so that the load of the machine weighs on both alike.
template<typename Setup>
std::pair<double, double> alternatingMedians(Setup &small, Setup &large, void (Setup::*step)(),
                                             int runs)
{
    std::vector<qint64> smallTimes, largeTimes;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        for (Setup *s : {&small, &large}) {
            timer.start();
            (s->*step)();
            (s == &small ? smallTimes : largeTimes).push_back(timer.nsecsElapsed());
        }
    }
    return {medianMs(std::move(smallTimes)), medianMs(std::move(largeTimes))};
}

// Writes over more memory than the processor's caches hold, so that what is timed next finds
// none of its data there, whatever ran before it.
void evictCaches();

// Prints the two times (in the unit named) and their ratio; true when the large one is within
// the allowed ratio.
bool compareTimes(const char *what, double small, double large, double allowedRatio,
                  const char *unit = "ms");

#endif
