// Line layout of a story running through the default blocks of a text document, all linked into
// one chain, in the window system's fonts:
// - the whole story laid out from its first block, as after opening, at 50 and at 500 pages, in
//   pages per second; the two rates should stay within 1.5x of each other;
// - one character typed into (and taken out of) a word in the middle of a paragraph on the first
//   and on the middle page, laid out again from its block as typing does, median time at 5 and
//   at 500 pages; the 500-page time should stay within 1.5x of the 5-page one.
// Usage: bench_layout [runs]   (default 200)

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

    // Seconds for the whole chain, from its first block.
    double layOutAll()
    {
        QElapsedTimer timer;
        timer.start();
        first->setWrapState(0, 1);
        CTWrapper::instance()->wrap(first, 0, 2);
        return timer.nsecsElapsed() / 1e9;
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

// One character typed into a word in the middle of the first paragraph that begins in the block
// of a page, and taken out again at the next step; each time the block is laid out again.
class Typing
{
public:
    Typing(Story &story, int page)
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
    const int runs = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), 2) : 200;
    QTemporaryDir dir;
    useBenchFolders(dir.path());
    // The layout is there before the first document, as in the program.
    CTWrapper::instance();

    double rate[2] = {0, 0};
    int i = 0;
    for (int pages : {50, 500}) {
        Story story(pages);
        const double seconds = story.layOutAll();
        rate[i++] = story.filledBlocks() / seconds;
        std::printf("whole story, %3d pages: %d blocks in the chain, %d filled, %.3f s, "
                    "%.1f pages/s\n",
                    pages, story.chainLength(), story.filledBlocks(), seconds, rate[i - 1]);
    }
    std::printf("rate at 50 / rate at 500: %.2f\n", rate[0] / rate[1]);

    Story small(5);
    Story large(500);
    small.layOutAll();
    large.layOutAll();
    for (const auto &[name, smallPage, largePage] :
         {std::tuple("first page", 1, 1), std::tuple("middle page", 3, 250)}) {
        Typing smallTyping(small, smallPage);
        Typing largeTyping(large, largePage);
        const auto [smallMs, largeMs]
                = alternatingMedians(smallTyping, largeTyping, &Typing::step, runs);
        std::printf("one character on the %s: %.3f ms at 5 pages, %.3f ms at 500 pages, "
                    "ratio %.2f\n",
                    name, smallMs, largeMs, largeMs / smallMs);
    }
    return 0;
}
