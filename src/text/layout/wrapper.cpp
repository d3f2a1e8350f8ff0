#include "text/layout/wrapper.h"

#include "document/blocks/textblock.h"
#include "geometry/shapeoutline.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/runmetrics.h"
#include "text/model/tabstyle.h"
#include "text/model/textcontainer.h"
#include "text/runinstance.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Whether no block from b on waits for layout: what the chain's count of waiting blocks must
// agree with once it says none.
bool noneWaitingFrom(const CTTextBlock *b)
{
    for (; b; b = b->nextLinked(false)) {
        if (b->wrapState() >= 0)
            return false;
    }
    return true;
}

constexpr int noTab = 5;
constexpr int growsRightFlag = 0x20;
constexpr int growsDownFlag = 0x40;
constexpr int silentFlag = 0x800;
// Lengths from a file are kept within what a line record holds, so that sums cannot overflow.
constexpr int lengthLimit = 0x7fff;
// y is a 16-bit unsigned value.
constexpr int yLimit = 0xffff;

int clampLength(long long v) { return int(std::clamp<long long>(v, -lengthLimit, lengthLimit)); }

const ParagraphStyle &styleOf(const Paragraph *p)
{
    static const ParagraphStyle fallback;
    return p->style() ? *p->style() : fallback;
}

int dropCapPosition(const Paragraph *p)
{
    const DropCapsStyle *dc = styleOf(p).dropCaps();
    return dc ? dc->Position : 0;
}

// Width of the characters from..to-1 of a run.
int measure(const Titbit *run, int from, int to)
{
    const CTRunMetrics metrics(run->attributes.get());
    int sum = 0;
    const int end = std::min<int>(to, int(run->text.size()));
    for (int i = std::max(from, 0); i < end; ++i)
        sum += metrics.charWidth(uchar(run->text[i]));
    return clampLength(sum);
}

// The run view of the position moves n characters on; dx is their width when they lie inside
// the current run (taken from the word records), else they are measured.
void advanceRuns(CTTextPosition &pos, int n, int dx)
{
    Titbit *run = pos.run;
    if (!run || n <= 0)
        return;
    if (pos.charInRun + n < run->count) {
        pos.charInRun += n;
        pos.xInRun += dx;
        return;
    }
    while (run && n > 0) {
        const int rest = run->count - pos.charInRun;
        if (n < rest) {
            pos.xInRun += measure(run, pos.charInRun, pos.charInRun + n);
            pos.charInRun += n;
            break;
        }
        n -= std::max(rest, 0);
        if (!run->next) {
            pos.charInRun = run->count;
            pos.xInRun = run->width;
            break;
        }
        run = run->next;
        pos.run = run;
        ++pos.runIndex;
        pos.charInRun = 0;
        pos.xInRun = 0;
    }
}

int wordRestWidth(const Word *w, int xInWord)
{
    return std::max(clampLength(w->width) + std::max(clampLength(w->space), 0) - xInWord, 0);
}

void enterParagraph(CTTextPosition &pos, Paragraph *p)
{
    pos.paragraph = p;
    pos.runList = &p->titbits();
    pos.wordList = &p->words();
    pos.run = p->titbits().first();
    pos.word = p->words().first();
    pos.runIndex = pos.wordIndex = 0;
    pos.charInRun = pos.xInRun = pos.charInWord = pos.xInWord = 0;
}

} // namespace

CTWrapper::CTWrapper(QObject *parent) : LayoutHost(parent) { setCurrent(this); }

CTWrapper::~CTWrapper() = default;

CTWrapper *CTWrapper::instance() { return runInstance<CTWrapper>(); }

// ---------------------------------------------------------------------------------------------
// Blocks of a chain

template<typename Test>
bool CTWrapper::wrapFrom(CTTextBlock *from, CTTextBlock *last, Test test)
{
    for (CTTextBlock *b = from; b; b = b->nextLinked(false)) {
        if (test(b->wrapState()) && wrapBlock(b, 0))
            return true;
        if (b == last)
            break;
    }
    return false;
}

// Only the waiting blocks: once the chain has none left, the blocks after need no look, which
// keeps a keystroke in a long chain from walking to its end.
void CTWrapper::wrapWaitingFrom(CTTextBlock *from)
{
    for (CTTextBlock *b = from; b; b = b->nextLinked(false)) {
        const CTTextContainer *chain = b->textContainer();
        if (chain && chain->waitingBlocks() == 0) {
            Q_ASSERT(noneWaitingFrom(b));
            return;
        }
        if (b->wrapState() >= 0 && wrapBlock(b, 0))
            return;
    }
}

void CTWrapper::wrap(CTTextBlock *block, int arg, int mode)
{
    // A slot of wrapped() must not start another layout while this one runs.
    if (!block || m_running)
        return;
    m_running = true;
    const auto predecessor = [block] {
        if (CTTextBlock *p = block->prevLinked(true))
            return p;
        CTTextBlock *first = block;
        while (CTTextBlock *p = first->prevLinked(false))
            first = p;
        return first;
    };
    const auto notEmpty = [](int state) { return state != -2; };
    switch (mode) {
    case 0: {
        CTTextBlock *p = predecessor();
        p->setWrapState(0, 1);
        wrapWaitingFrom(p);
        break;
    }
    case 1:
        wrapBlock(block, arg);
        break;
    case 2:
    case 3: {
        bool done = false;
        if (mode == 2) {
            CTTextBlock *first = block;
            while (CTTextBlock *p = first->prevLinked(false))
                first = p;
            done = wrapFrom(first, nullptr, notEmpty);
        }
        if (!done) {
            block->setWrapState(0, 1);
            done = wrapFrom(block, nullptr, notEmpty);
        }
        if (!done) {
            CTTextBlock *p = predecessor();
            p->setWrapState(0, 1);
            wrapWaitingFrom(p);
        }
        break;
    }
    case 4: {
        CTTextBlock *p = predecessor();
        p->setWrapState(0, 1);
        wrapFrom(p, block, notEmpty);
        break;
    }
    default:
        break;
    }
    m_running = false;
    // What was asked for meanwhile runs now, each chain once.
    const QList<Deferred> deferred = std::exchange(m_deferred, {});
    for (const Deferred &d : deferred) {
        if (d.block)
            wrap(d.block, d.arg, d.mode);
    }
}

void CTWrapper::wrapWhenFree(CTTextBlock *block, int arg, int mode)
{
    if (!m_running) {
        wrap(block, arg, mode);
        return;
    }
    for (const Deferred &d : std::as_const(m_deferred)) {
        if (d.block == block && d.arg == arg && d.mode == mode)
            return;
    }
    m_deferred.append({block, arg, mode});
}

bool CTWrapper::wrapBlock(CTTextBlock *block, int)
{
    // 1.
    if (!block || block->wrapState() == -2)
        return true;
    // 2.
    if (!block->prevLinked(true))
        block->resetFlowState();
    // Undo records keep the heights of the blocks that grow: the chain lists them for them, so
    // that no record walks every block of a long chain.
    if (block->isDownResizable())
        if (CTTextContainer *chain = block->textContainer())
            chain->noteGrowingBlock(block);
    // 3.
    const bool ended = layoutBlock(block);
    // 4. A chain's first block is reached by its text even when not one line of it fits (a
    // cell narrower than a letter): marked as reached by none, it would never be laid out or
    // edited again, and what is typed there would be dropped.
    const bool reached = !block->lines().isEmpty() || !block->prevLinked(false);
    block->setWrapState(reached ? -1 : -2, 1);
    block->setTextHeight(m_chars);
    if (!block->getFlags(silentFlag))
        emit wrapped(block);
    // 5. to 9.
    updateNextBlock(block, ended);
    m_block = nullptr;
    return ended;
}

void CTWrapper::updateNextBlock(CTTextBlock *block, bool ended)
{
    CTTextBlock *next = block->nextLinked(false);
    if (!next)
        return;
    if (ended) {
        next->setWrapState(-2, 0);
        return;
    }
    CTTextFlowState &f = next->flowState();
    const CTTextPosition &c = m_cursor;
    // The next block's old place is compared, never followed: its records may be gone.
    const bool sameWord = c.word && f.paragraph == c.paragraph && f.word == c.word;
    // A block that took no line holds none of the text: the change that had it laid out lies
    // in the blocks after it, which must be laid out too.
    if (sameWord && !block->lines().isEmpty() && c.charInWord == 0 && f.charInWord == 0
        && m_tableRow == 0
        && !(c.word == c.paragraph->words().first() && c.paragraph->tableManager())) {
        // The next block starts with the same word: it keeps its lines, and so do the blocks
        // after it. Only the run offsets of those starting in the same run or word change.
        const Titbit *oldRun = f.titbit;
        const Word *oldWord = f.word;
        const int dChar = c.charInRun - f.charInRun;
        const int dX = c.xInRun - f.xInRun;
        const int dXWord = c.xInWord - f.xInWord;
        f.titbit = c.run;
        f.charInRun = c.charInRun;
        f.xInRun = c.xInRun;
        f.charInWord = c.charInWord;
        f.xInWord = c.xInWord;
        for (CTTextBlock *b = next->nextLinked(true); b; b = b->nextLinked(true)) {
            CTTextFlowState &g = b->flowState();
            const bool sameRun = g.titbit == oldRun;
            const bool sameWord = g.word == oldWord;
            if (!sameRun && !sameWord)
                break;
            if (sameRun) {
                g.titbit = c.run;
                g.charInRun += dChar;
                g.xInRun += dX;
            }
            if (sameWord)
                g.xInWord += dXWord;
        }
        return;
    }
    f.paragraph = c.paragraph;
    f.titbit = c.run;
    f.word = c.word;
    f.charInRun = c.charInRun;
    f.xInRun = c.xInRun;
    f.charInWord = c.charInWord;
    f.xInWord = c.xInWord;
    f.tableRow = m_tableRow;
    next->setWrapState(0, 1);
}

// ---------------------------------------------------------------------------------------------
// One block

void CTWrapper::setY(long long y) { m_y = int(std::clamp<long long>(y, 0, yLimit)); }

bool CTWrapper::layoutBlock(CTTextBlock *block)
{
    // 1.
    m_block = block;
    const CTTextFlowState &flow = block->flowState();
    m_cursor = CTTextPosition();
    m_cursor.block = block;
    m_cursor.paragraphList = block->paragraphs();
    m_cursor.lines = &block->lines();
    m_chars = m_lineStartChars = m_pieceFirstChar = m_pieceX = 0;
    m_pieces.clear();
    m_tableRow = flow.tableRow;
    block->lines().clear();
    block->setLaidOutEnd(0);
    m_y = 1;
    if (!flow.paragraph)
        return true;
    Paragraph *p = flow.paragraph;
    enterParagraph(m_cursor, p);
    if (flow.word) {
        m_cursor.run = flow.titbit;
        m_cursor.word = flow.word;
        m_cursor.charInRun = flow.charInRun;
        m_cursor.xInRun = flow.xInRun;
        m_cursor.charInWord = flow.charInWord;
        m_cursor.xInWord = flow.xInWord;
    }
    m_lineStart = m_cursor;
    m_outline = block->shapeOutline();
    if (!m_outline)
        return false;

    // 2.
    bool ended = false;
    for (;;) {
        if (p->tableManager() && !placeTableRows(p))
            break;
        const ParagraphStyle &style = styleOf(p);
        const Margins margins = style.margins() ? *style.margins() : Margins();
        m_outline->setTextMargins(unsigned(std::clamp(margins.Left, 0, lengthLimit)),
                                  unsigned(std::clamp(margins.Right, 0, lengthLimit)));
        setY(qint64(m_y) + margins.Top);
        m_lineSpaceExtra = 0;
        setupKeepLines(p);
        m_alignFactor = style.Align == ParagraphStyle::AlignRight ? 1.0
                : style.Align == ParagraphStyle::AlignCenter      ? 0.5
                                                                  : 0.0;
        p->setDropCapBottom(0);

        const bool fits = layoutParagraphLines(p);
        if (dropCapPosition(p) != 0 && m_y < p->dropCapBottom())
            setY(p->dropCapBottom());
        if (!fits) {
            takeBackKeptLines();
            if (!block->nextLinked(false))
                placeTablesPastTheEnd(p->next);
            break;
        }
        m_tableRow = 0;
        setY(qint64(m_y) + margins.Bottom);
        if (!p->next) {
            ended = true;
            break;
        }
        p = p->next;
        enterParagraph(m_cursor, p);
    }
    // 3.
    fitBlockToText();
    return ended;
}

// Tables anchored in text past the chain's end are out of sight like that text: their rows go
// below the last block's bottom, not left where the last layout (or the reader) put them, over
// the text shown.
void CTWrapper::placeTablesPastTheEnd(Paragraph *from)
{
    const int y = m_y;
    const int tableRow = m_tableRow;
    for (Paragraph *p = from; p; p = p->next) {
        if (!p->tableManager())
            continue;
        setY(qint64(m_outline->height()) + 1);
        m_tableRow = 0;
        placeTableRows(p);
    }
    m_y = y;
    m_tableRow = tableRow;
}

bool CTWrapper::placeTableRows(Paragraph *paragraph)
{
    CTTableManager *manager = paragraph->tableManager();
    CTTableRowLayout &layout = manager->rowLayout();
    const int count = layout.bandCount;
    // A block that begins after the table (inside the paragraph's own lines) places no band.
    if (count > 0 && m_tableRow >= count)
        return true;
    // A pass that reaches the table's first band again finds the flow where the last pass left
    // it when the table did not fit the chain.
    if (m_tableRow <= 0) {
        m_tableRow = 0;
        if (manager->flowStart() != 0)
            manager->restartFlow();
    } else {
        manager->resumeFlow(m_tableRow);
    }
    // The chain's last block keeps what no block has room for, reaching below its end.
    const bool lastBlock = !m_block->nextLinked(false);
    // A band holds the spacing above its rows: the part ending in this block reaches a spacing
    // further down, below its last band, and that must fit too, or the block shows it cut.
    const CTTable *first = manager->part(0);
    const int below = first ? first->space() : 0;
    int left = 0;
    const int firstHere = m_tableRow;
    // Whether a later block of the chain, empty, has the height for a band.
    const auto laterBlockHolds = [this](int height) {
        for (CTTextBlock *b = m_block->nextLinked(false); b; b = b->nextLinked(false)) {
            if (CTShapeOutline *o = b->shapeOutline(); o && o->height() >= height)
                return true;
        }
        return false;
    };
    for (int k = m_tableRow; k < count && size_t(k) < layout.bands.size(); ++k) {
        CTRowBand &band = layout.bands[size_t(k)];
        Span span;
        const int needed = clampLength(qint64(band.height) + below);
        if (askSpan(m_y, needed, 2, &span)) {
            left = span.left;
        } else if (k == firstHere && (m_block->lines().isEmpty() || !laterBlockHolds(needed))) {
            // Not even an empty frame has room for the band: it takes this one, below what the
            // frame holds already, cut at its bottom, and the bands after it go on into the next
            // frames. Passed on, it would leave this frame without it, or push the rest of the
            // table out of every frame.
            left = askSpan(m_y, std::max(m_outline->height() - m_y, 1), 2, &span) ? span.left : 0;
        } else if (!lastBlock) {
            m_tableRow = k;
            manager->updateTableFlow(m_block, k);
            return false;
        }
        band.frame = m_block;
        band.x = layout.xOffset + left;
        band.y = m_y;
        setY(qint64(m_y) + band.height);
    }
    m_tableRow = count;
    manager->updateTableFlow(m_block, count);
    return true;
}

bool CTWrapper::layoutParagraphLines(Paragraph *paragraph)
{
    while (m_cursor.word) {
        // 1.
        m_lineStart = m_cursor;
        m_pieceX = 0;
        m_lineStartChars = m_pieceFirstChar = m_chars;
        m_pending = m_committed = Metrics();
        m_tabState = noTab;
        m_wordSplit = false;
        m_endedByBreak = false;
        const int startY = m_y;
        // 2.
        if (!computeIndent(paragraph))
            return false;
        // 3.
        addWord();
        m_committed = m_pending;
        // 4.
        if (!fitLine() && !splitWord())
            return false;
        // 5.
        if (!m_wordSplit) {
            while (m_pending.width <= m_span.width()) {
                if (!tallerWord())
                    break;
                const Word *w = m_cursor.word;
                if (w->kind == Word::Tab && w != m_lineStart.word)
                    closeTabPiece();
                m_chars += std::max(w->count - m_cursor.charInWord, 0);
                m_committed = m_pending;
                const bool lineBreak = w->kind == Word::LineBreak;
                moveToNextWord();
                if (lineBreak) {
                    m_endedByBreak = true;
                    break;
                }
                if (!m_cursor.word)
                    break;
                addWord();
                widenBlock();
                if (m_pending.width > m_span.width() || m_wordSplit)
                    break;
            }
        }
        // A line that took no character and did not move down (a word of height 0 that
        // could not be placed) would be laid out again forever: the paragraph does not fit.
        const bool stuck = m_chars == m_lineStartChars && m_cursor.word == m_lineStart.word
                && m_cursor.charInWord == m_lineStart.charInWord;
        // 6.
        m_wordSplit = false;
        emitLine();
        // 7.
        setY(qint64(m_lineSpaceExtra) + m_span.bottom + 1);
        if (stuck && m_y <= startY)
            return false;
    }
    return true;
}

void CTWrapper::moveToNextWord()
{
    Word *w = m_cursor.word;
    advanceRuns(m_cursor, std::max(w->count - m_cursor.charInWord, 0),
                wordRestWidth(w, m_cursor.xInWord));
    m_cursor.word = w->next;
    ++m_cursor.wordIndex;
    m_cursor.charInWord = 0;
    m_cursor.xInWord = 0;
}

bool CTWrapper::computeIndent(Paragraph *paragraph)
{
    const ParagraphStyle &style = styleOf(paragraph);
    const int f = clampLength(style.FirstLine);
    const bool firstLine
            = m_lineStart.word == paragraph->words().first() && m_lineStart.charInWord == 0;
    const auto plainIndent = [&] {
        if (firstLine)
            return f > 0 ? f : 0;
        return f < 0 ? -f : 0;
    };
    const DropCapsStyle *dc = style.dropCaps();
    if (!dc || dc->Position == DropCapsStyle::None || !paragraph->hasDropCap()) {
        m_indent = plainIndent();
        return true;
    }
    QRect &rect = paragraph->dropCapRect();
    if (firstLine) {
        // A block that grows to its text grows to hold the drop cap too, or a drop cap taller
        // than the room left would push its paragraph out of the block.
        const bool grows = m_block->getFlags(growsDownFlag) || m_block->getFlags(growsRightFlag);
        if (grows)
            autoSizeLine(clampLength(rect.height()),
                         clampLength(rect.width() + 1LL + std::max(f, 0)));
        // Moved on past the chain's last block the paragraph would show nowhere: there the
        // drop cap is drawn as large as the room allows, its first word beside it.
        const bool lastBlock = !m_block->nextLinked(false);
        const Word *first = m_lineStart.word;
        const qint64 beside = lastBlock && !grows && first
                ? qint64(std::max(first->width, 0)) + std::max(dc->Distance, 0) + std::max(f, 0)
                : 0;
        Span span;
        int height = clampLength(rect.height());
        if (!askSpan(m_y, height, clampLength(rect.width() + 1LL + beside), &span)) {
            if (!lastBlock)
                return false;
            height = smallerDropCapHeight(paragraph, beside, &span);
            if (height <= 0)
                return false;
        }
        m_span = span;
        rect.moveTopLeft(QPoint(span.left + std::max(f, 0), span.top));
        setY(qint64(rect.top()) + dc->VerticalPos);
        paragraph->setDropCapBottom(clampLength(qint64(rect.top()) + height - 1));
    }
    const int dcWidth = clampLength(paragraph->placedDropCap().width());
    if (m_y < paragraph->dropCapBottom()) {
        m_indent = clampLength(qint64(dcWidth) + dc->Distance + std::max(f, 0));
    } else {
        m_indent = plainIndent();
        if (dc->Position == DropCapsStyle::Outside)
            m_indent = clampLength(qint64(m_indent) + dcWidth);
    }
    return true;
}

void CTWrapper::addWord()
{
    const Word *w = m_cursor.word;
    // 1.
    if (w->kind == Word::Tab) {
        const int x = m_committed.lastBlank + m_committed.width + m_indent;
        if (TabStyle *tabs = styleOf(m_cursor.paragraph).tabs()) {
            tabs->findNextTab(x);
            const CTTabItem *stop = tabs->currentTab();
            m_tabDistance = clampLength(qint64(stop->Position) - x);
            m_tabState = stop->Alignment;
        } else {
            m_tabDistance = 0;
            m_tabState = 0;
        }
    }
    // 2.
    m_pending.descent = std::max(m_pending.descent, std::clamp(w->descent, 0, 255));
    m_pending.ascent = std::max(m_pending.ascent, std::clamp(w->ascent, 0, 255));
    // 3.
    if (w->kind == Word::ParagraphEnd)
        return;
    // 4.
    const int s = std::max(clampLength(w->space), 0);
    m_pending.lastBlank = s;
    m_pending.blankSum = clampLength(qint64(m_pending.blankSum) + s);
    const int width = std::max(clampLength(w->width) - m_cursor.xInWord, 0);
    const int b = m_committed.lastBlank;
    const bool isTab = w->kind == Word::Tab;
    // 5.
    switch (m_tabState) {
    case noTab:
        m_pending.width = clampLength(qint64(m_pending.width) + width + b);
        break;
    case 0:
        m_tabState = noTab;
        m_pending.tabGap = m_tabDistance;
        m_pending.width = clampLength(qint64(m_pending.width) + m_tabDistance + width + b);
        break;
    case 1:
        if (isTab) {
            m_pending.width = clampLength(qint64(m_pending.width) + m_tabDistance + b);
            m_pending.tabGap = m_tabDistance - width;
        } else {
            m_pending.tabGap = clampLength(qint64(m_pending.tabGap) - width - b);
        }
        break;
    case 2:
        if (isTab) {
            m_centreSum = width;
            m_pending.width = clampLength(qint64(m_pending.width) + m_tabDistance + b + width / 2);
            m_pending.tabGap = m_tabDistance - width / 2;
        } else {
            m_centreSum = clampLength(qint64(m_centreSum) + width + b);
            const int h = m_centreSum / 2;
            m_pending.width = clampLength(qint64(m_tabDistance) + m_pieceX + h);
            m_pending.tabGap = m_tabDistance - h;
        }
        break;
    default:
        break;
    }
    // 6.
    if ((m_tabState == 1 || m_tabState == 2) && m_pending.tabGap < 1) {
        m_pending.width = clampLength(qint64(m_pending.width) - m_pending.tabGap);
        m_pending.tabGap = 0;
        m_tabState = noTab;
    }
}

int CTWrapper::smallerDropCapHeight(const Paragraph *paragraph, qint64 beside, Span *span)
{
    const QRect &rect = paragraph->dropCapRect();
    const auto widthFor = [&](qint64 height) {
        return clampLength((qint64(rect.width()) * height + rect.height() - 1) / rect.height() + 1
                           + beside);
    };
    // Never smaller than the first line beside it, which needs that room anyway.
    const Word *first = m_lineStart.word;
    int fits = std::max(first ? first->ascent + first->descent : 1, 1);
    if (fits >= rect.height() || !askSpan(m_y, fits, widthFor(fits), span))
        return 0;
    int tooTall = clampLength(rect.height());
    while (tooTall - fits > 1) {
        const int height = fits + (tooTall - fits) / 2;
        if (askSpan(m_y, height, widthFor(height), span))
            fits = height;
        else
            tooTall = height;
    }
    askSpan(m_y, fits, widthFor(fits), span);
    return fits;
}

bool CTWrapper::askSpan(int top, int height, int minWidth, Span *span)
{
    const QRect r = m_outline->lineRect(top, height, minWidth);
    if (r.width() <= 0)
        return false;
    *span = {r.left(), r.top(), r.right(), r.bottom()};
    return true;
}

bool CTWrapper::fitLine()
{
    // 1.
    const int height = m_pending.ascent + m_pending.descent;
    int top = m_y;
    QRect r = m_outline->lineRect(top, height, clampLength(qint64(m_indent) + m_pending.width));
    // 2.
    const Paragraph *p = m_cursor.paragraph;
    if (dropCapPosition(p) != 0 && m_y < p->dropCapBottom()
        && r.left() + m_indent < p->placedDropCap().right()) {
        m_indent = clampLength(qint64(m_indent) - p->placedDropCap().width());
        top = p->dropCapBottom();
        r = m_outline->lineRect(top, height, clampLength(qint64(m_indent) + m_pending.width));
    }
    // 3.
    if (m_block->getFlags(growsDownFlag) || m_block->getFlags(growsRightFlag)) {
        autoSizeLine(height, clampLength(qint64(m_indent) + m_pending.width));
        r = m_outline->lineRect(top, height, clampLength(qint64(m_indent) + m_pending.width + 1));
    }
    // 4.
    if (r.width() <= 0)
        return false;
    m_span = {clampLength(qint64(r.left()) + m_indent), r.top(), r.right(), r.bottom()};
    return true;
}

bool CTWrapper::tallerWord()
{
    if (m_span.height() >= m_pending.ascent + m_pending.descent)
        return true;
    if (!fitLine())
        return false;
    // The line starts again with the taller height.
    m_cursor = m_lineStart;
    m_chars = m_lineStartChars;
    m_pieceFirstChar = m_lineStartChars;
    m_pieceX = 0;
    m_pieces.clear();
    const int ascent = m_pending.ascent;
    const int descent = m_pending.descent;
    m_committed = Metrics();
    m_pending = Metrics();
    m_pending.ascent = ascent;
    m_pending.descent = descent;
    m_tabState = noTab;
    addWord();
    return true;
}

bool CTWrapper::splitWord()
{
    const ParagraphStyle &style = styleOf(m_cursor.paragraph);
    Word *w = m_cursor.word;
    if (!style.Hyphenate || w->space < 0 || !m_cursor.run)
        return false;
    // 1.
    const Titbit *run = m_cursor.run;
    m_pending.width = m_cursor.charInRun < run->count
            ? measure(run, m_cursor.charInRun, m_cursor.charInRun + 1)
            : 0;
    if (!fitLine())
        return false;
    // 2. Never beyond the word's last letter, so that the rest starts the next line.
    const int avail = m_span.right - m_span.left;
    const int letters = std::max(w->count - m_cursor.charInWord - 1, 0);
    int taken = 0;
    int sum = 0;
    int i = m_cursor.charInRun;
    while (run && taken < letters) {
        if (i >= run->count) {
            run = run->next;
            i = 0;
            continue;
        }
        const int cw = measure(run, i, i + 1);
        if (sum + cw > avail)
            break;
        sum += cw;
        ++taken;
        ++i;
    }
    if (taken > 0) {
        advanceRuns(m_cursor, taken, sum);
        m_cursor.charInWord += taken;
        m_cursor.xInWord += sum;
    }
    // 3.
    m_pending.blankSum = m_pending.tabGap = m_pending.lastBlank = 0;
    m_wordSplit = true;
    m_pending.width = m_cursor.xInWord - m_lineStart.xInWord;
    m_chars += m_cursor.charInWord - m_lineStart.charInWord;
    m_committed = m_pending;
    return true;
}

void CTWrapper::closeTabPiece()
{
    CTTextLine piece;
    piece.start = m_pieceFirstChar;
    piece.width = m_committed.lastBlank + m_committed.width - m_pieceX;
    piece.ascent = m_committed.ascent;
    piece.descent = m_committed.descent;
    piece.tabGap = m_committed.tabGap;
    piece.y = m_y;
    piece.x = m_pieceX + m_span.left;
    m_pieces.append(piece);
    m_pending.blankSum = m_pending.lastBlank;
    m_pieceX = m_committed.lastBlank + m_committed.width;
    m_pieceFirstChar = m_chars;
}

void CTWrapper::emitLine()
{
    QList<CTTextLine> &lines = m_block->lines();
    const int firstPiece = int(lines.size());
    const int free = m_span.right - m_span.left - m_committed.width;
    const int offset = int(std::trunc(free * m_alignFactor));
    // 1.
    for (CTTextLine &piece : m_pieces) {
        piece.x += offset;
        lines.append(piece);
    }
    // 2.
    CTTextLine line;
    line.start = m_pieceFirstChar;
    line.y = m_span.top;
    line.x = m_pieceX + m_span.left + offset;
    line.width = m_committed.lastBlank + m_committed.width - m_pieceX;
    line.descent = m_committed.descent;
    line.ascent = m_committed.ascent;
    line.tabGap = m_committed.tabGap;
    line.rightRest = m_span.right - line.width - line.x;
    // 3.
    const Paragraph *p = m_cursor.paragraph;
    if (!m_cursor.word) {
        const Titbit *last = p->titbits().last();
        const int pilcrow = last ? CTRunMetrics(last->attributes.get()).charWidth(182) : 0;
        line.endMarkWidth = pilcrow + 5;
    } else {
        line.innerBlankWidth = m_committed.blankSum - m_committed.lastBlank;
        if (styleOf(p).Align == ParagraphStyle::AlignJustify)
            line.justificationExtra = free;
    }
    // 4.
    if (m_endedByBreak)
        line.endMarkWidth = 10;
    // 5.
    lines.append(line);
    m_pieces.clear();
    m_pieceX = 0;
    m_pieceFirstChar = m_lineStartChars;
    // 6.
    if (m_keepMode == 2 && m_paragraphLines == m_firstKept) {
        m_keepPoint = m_lineStart;
        m_keepLineIndex = firstPiece;
    }
    ++m_paragraphLines;
    // 7.
    m_lineSpaceExtra = lineSpaceExtra(styleOf(p), m_committed.ascent + m_committed.descent);
}

int CTWrapper::lineSpaceExtra(const ParagraphStyle &style, int height)
{
    long long extra = 0;
    switch (style.LineSpaceType) {
    case ParagraphStyle::OneAndHalf:
        extra = height / 2;
        break;
    case ParagraphStyle::Double:
        extra = height;
        break;
    case ParagraphStyle::Multiple:
        extra = qint64(style.LineSpace) * height;
        break;
    case ParagraphStyle::Exact:
        extra = style.LineSpace;
        break;
    default:
        break;
    }
    return int(std::clamp<long long>(extra, -0x8000, 0x7fff));
}

// ---------------------------------------------------------------------------------------------
// Keeping lines together

void CTWrapper::setupKeepLines(Paragraph *paragraph)
{
    const ParagraphStyle &style = styleOf(paragraph);
    m_keepMode = !style.KeepLine ? 0 : style.AllLines ? 1 : 2;
    // Counted from 0; any value a file holds.
    m_firstKept = int(std::max<qint64>(qint64(style.StartKeepLine) - 1, INT_MIN));
    m_lastKept = int(std::max<qint64>(qint64(style.EndKeepLine) - 1, INT_MIN));
    m_paragraphLines = 0;
    m_keepPoint = m_cursor;
    m_keepLineIndex = int(m_block->lines().size());
}

void CTWrapper::takeBackKeptLines()
{
    const bool keep = m_keepMode == 1
            || (m_keepMode == 2 && m_paragraphLines > m_firstKept
                && m_paragraphLines <= m_lastKept);
    if (!keep)
        return;
    QList<CTTextLine> &lines = m_block->lines();
    if (m_keepLineIndex < lines.size()) {
        m_chars = lines.at(m_keepLineIndex).start;
        lines.resize(m_keepLineIndex);
    }
    m_cursor = m_keepPoint;
}

// ---------------------------------------------------------------------------------------------
// Auto-sizing blocks

void CTWrapper::autoSizeLine(int height, int width)
{
    const int dy = m_block->getFlags(growsDownFlag) ? m_y + height - m_outline->height() + 1 : 0;
    const int dx = m_block->getFlags(growsRightFlag) ? width - m_outline->width() + 1 : 0;
    if (dy > 0 || dx > 0) {
        m_block->resizeBy(std::max(dx, 0), std::max(dy, 0));
        if (CTShapeOutline *o = m_block->shapeOutline())
            m_outline = o;
    }
}

void CTWrapper::widenBlock()
{
    if (!m_block->getFlags(growsRightFlag))
        return;
    const int dx = m_indent + m_pending.width - m_outline->width() + 1;
    if (dx <= 0 || !m_block->resizeBy(dx, 0))
        return;
    if (CTShapeOutline *o = m_block->shapeOutline())
        m_outline = o;
    Span span;
    if (askSpan(m_span.top, m_span.height(), m_span.width() + dx, &span))
        m_span = {span.left + m_indent, span.top, span.right, span.bottom};
}

void CTWrapper::fitBlockToText()
{
    const bool down = m_block->getFlags(growsDownFlag);
    const bool right = m_block->getFlags(growsRightFlag);
    if (!m_outline || (!down && !right))
        return;
    const int height = m_pending.ascent + m_pending.descent;
    m_block->setLaidOutEnd(m_y + 1);
    const int dy = down ? m_y + height - m_outline->height() + 1 : 0;
    const int dx = right ? m_indent + m_pending.width - m_outline->width() + 1 : 0;
    if (dy - height < 0 || dx < 0)
        m_block->resizeBy(dx, down ? dy - height : 0);
}
