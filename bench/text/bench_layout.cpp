// Line layout of a story running through the default blocks of a text document, all linked into
// one chain and all filled, in the window system's fonts:
// - the whole story laid out from its first block, as after opening, at 50 and at 500 pages in
//   turns; the median time per page at 500 pages must stay within 1.5 times that at 50;
// - a block laid out again after a run of it grew, or shrank back, by one character in a word
//   in the middle of a paragraph, on the first and on the middle page: the layout's share of a
//   keystroke, without the editing, the undo record and the notices (bench_typing times the
//   whole keystroke). The median at 500 pages must stay within 1.5 times that at 5 pages.
// Usage: bench_layout [runs]   (default 200 relayouts; the whole story a twentieth as often, at
// least 5 times)

#include "../common/benchdocument.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "text/layout/wrapper.h"
#include "text/model/paragraph.h"
#include "text/model/runmetrics.h"
#include "text/model/textcontainer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// More than the pages hold: every block of the chain is filled.
constexpr int charactersPerPage = 6000;

struct Story
{
    explicit Story(int pages) : pages(pages)
    {
        doc = std::make_unique<CTDocument>(QStringLiteral("bench"));
        doc->initNewDocument(1, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, pages);
        first = static_cast<CTTextBlock *>(doc->page(1)->defaultBlock());
        CTTextContainer *text = first->textContainer();
        text->paragraphs().clear();
        text->appendPlainText(benchStoryText(pages, charactersPerPage));
        text->measureAll();
        first->resetFlowState();
    }

    // Nanoseconds for the whole chain, from its first block.
    qint64 layOutAll()
    {
        QElapsedTimer timer;
        timer.start();
        first->setWrapState(0, 1);
        CTWrapper::instance()->wrap(first, 0, 2);
        return timer.nsecsElapsed();
    }

    int chainLength() const
    {
        int n = 0;
        for (CTTextBlock *b = first; b; b = b->nextLinked(false))
            ++n;
        return n;
    }

    int filledBlocks() const
    {
        int n = 0;
        for (CTTextBlock *b = first; b; b = b->nextLinked(false))
            n += !b->lines().isEmpty();
        return n;
    }

    int pages;
    std::unique_ptr<CTDocument> doc;
    CTTextBlock *first = nullptr;
};

// A word in the middle of the first paragraph that begins in the block of a page grows by one
// character, straight in its run and word, and shrinks back at the next step; each time the
// block is laid out again.
class Relayout
{
public:
    Relayout(Story &story, int page)
    {
        m_block = static_cast<CTTextBlock *>(story.doc->page(uint(page))->defaultBlock());
        Paragraph *p = m_block->flowState().paragraph;
        if (p && p->next && m_block->flowState().charInRun > 0)
            p = p->next;
        m_run = p->titbits().first();
        int offset = 0;
        m_word = p->words().first();
        for (int i = p->words().count() / 2; i > 0 && m_word->next; --i) {
            offset += m_word->count;
            m_word = m_word->next;
        }
        m_at = offset + 1;
        m_width = CTRunMetrics(m_run->attributes.get()).charWidth('x');
    }

    void step()
    {
        const int sign = m_typed ? -1 : 1;
        if (m_typed)
            m_run->text.remove(m_at, 1);
        else
            m_run->text.insert(m_at, 'x');
        m_run->count += sign;
        m_run->width += sign * m_width;
        m_word->count += sign;
        m_word->width += sign * m_width;
        m_typed = !m_typed;
        m_block->relayout();
    }

private:
    CTTextBlock *m_block = nullptr;
    Titbit *m_run = nullptr;
    Word *m_word = nullptr;
    int m_at = 0;
    int m_width = 0;
    bool m_typed = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), 5) : 200;
    QTemporaryDir dir;
    useBenchFolders(dir.path());
    // The layout is there before the first document, as in the program.
    CTWrapper::instance();
    constexpr double allowedRatio = 1.5;
    bool ok = true;

    {
        Story small(50);
        Story large(500);
        std::vector<qint64> times[2];
        for (int i = 0; i < std::max(runs / 20, 5); ++i) {
            times[0].push_back(small.layOutAll());
            times[1].push_back(large.layOutAll());
        }
        for (const Story *story : {&small, &large}) {
            if (story->filledBlocks() != story->chainLength()) {
                std::fprintf(stderr, "%d of the %d blocks are filled\n", story->filledBlocks(),
                             story->chainLength());
                return 1;
            }
        }
        std::printf("whole story, %zu times at 50 and at 500 pages, per page\n", times[0].size());
        ok = compareTimes("layout", medianMs(times[0]) / 50, medianMs(times[1]) / 500,
                          allowedRatio);
    }

    Story small(5);
    Story large(500);
    small.layOutAll();
    large.layOutAll();
    std::printf("one block laid out again after a run changed, %d times at 5 and at 500 pages\n",
                runs);
    for (const auto &[name, smallPage, largePage] :
         {std::tuple("first page", 1, 1), std::tuple("middle page", 3, 250)}) {
        Relayout smallRelayout(small, smallPage);
        Relayout largeRelayout(large, largePage);
        const auto [smallMs, largeMs]
                = alternatingMedians(smallRelayout, largeRelayout, &Relayout::step, runs);
        ok = compareTimes(name, smallMs, largeMs, allowedRatio) && ok;
    }
    std::printf(ok ? "within 1.5x\n" : "NOT within 1.5x\n");
    return ok ? 0 : 1;
}
