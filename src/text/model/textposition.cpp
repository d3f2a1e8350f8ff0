/*
 * Keeps one place in a text in step across several views: paragraph, run and word with the offsets
 * inside them, and block and line for the layout. place() rebuilds the run and word views from one
 * character offset in the paragraph, while next() and prev() shift both views by a single
 * character. The step functions treat the spot before a drop capital as a stop of its own;
 * forward(), backward() and the text offsets count characters only. None of these moves updates
 * the line, so locate() must run afterwards to find block and line from the blocks' flow states.
 */
#include "text/model/textposition.h"

#include "document/blocks/textblock.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/runmetrics.h"
#include "text/model/textcontainer.h"
#include "text/model/textline.h"

#include <algorithm>

namespace {

int charWidth(const Titbit *run, int i)
{
    // The bound is the text's size, not the run's count, so a count larger than the text yields
    // width 0 instead of a read past the end.
    if (!run || i < 0 || i >= run->text.size())
        return 0;
    return CTRunMetrics(run->attributes.get()).charWidth(uchar(run->text[i]));
}

// The offset of a paragraph counted from the text's start, as the list's kept sums must tell
// it in debug builds: an edit that changed a length without reporting it shows there.
int walkedOffset(const CTLinkedList<Paragraph> *paragraphs, const Paragraph *paragraph)
{
    int n = 0;
    for (const Paragraph *p = paragraphs->first(); p && p != paragraph; p = p->next)
        n += p->length();
    return n;
}

// The widths of the characters from..to-1 of a paragraph, across its runs.
int widthBetween(const Paragraph *p, int from, int to)
{
    // Runs are laid end to end by their counts. With runs of 5 and 4 characters, 3..7 takes
    // characters 3 and 4 of the first run and 0 and 1 of the second.
    int sum = 0;
    int start = 0;
    for (const Titbit *run : p->titbits()) {
        const int end = start + run->count;
        if (end > from && start < to) {
            const CTRunMetrics metrics(run->attributes.get());
            const int last = std::min<int>(std::min(end, to) - start, int(run->text.size()));
            for (int i = std::max(from - start, 0); i < last; ++i)
                sum += metrics.charWidth(uchar(run->text[i]));
        }
        if (end >= to)
            break;
        start = end;
    }
    return sum;
}

} // namespace

void CTTextPosition::clear() { *this = CTTextPosition(); }

bool CTTextPosition::operator==(const CTTextPosition &other) const
{
    // Compares pointers and offsets, not the indexes, which may be stale after an edit.
    return paragraph == other.paragraph && run == other.run && word == other.word
            && charInRun == other.charInRun && charInWord == other.charInWord
            && beforeDropCap == other.beforeDropCap;
}

bool CTTextPosition::operator<(const CTTextPosition &other) const
{
    // Ordering needs indexes that match the pointers, so they are refreshed on copies and both
    // operands stay unchanged. At the same character, the spot before the drop capital sorts
    // first.
    CTTextPosition a = *this;
    CTTextPosition b = other;
    a.updateIndexes();
    b.updateIndexes();
    if (a.paragraphIndex != b.paragraphIndex)
        return a.paragraphIndex < b.paragraphIndex;
    if (a.runIndex != b.runIndex)
        return a.runIndex < b.runIndex;
    if (a.charInRun != b.charInRun)
        return a.charInRun < b.charInRun;
    return a.beforeDropCap && !b.beforeDropCap;
}

int CTTextPosition::updateIndexes()
{
    // Answers 0 and changes nothing without a list or a paragraph. Otherwise the pointers are
    // taken as right and the indexes are derived from them, the reverse of updatePointers().
    if (!paragraphList || !paragraph)
        return 0;
    paragraphIndex = paragraphList->indexOf(paragraph);
    runList = &paragraph->titbits();
    wordList = &paragraph->words();
    runIndex = runList->indexOf(run);
    wordIndex = wordList->indexOf(word);
    return 1;
}

void CTTextPosition::updatePointers()
{
    if (!block || !block->textContainer())
        return;
    // An index below 0 picks the first node; one for which the list has no node picks the last.
    // The position thus survives an edit that shortened a list.
    const auto pick = [](const auto &list, int index) {
        auto *node = list.at(std::max(index, 0));
        return node ? node : list.last();
    };
    paragraphList = &block->textContainer()->paragraphs();
    lines = &block->lines();
    // The line index is not clamped like the others: outside the list the line becomes null.
    line = lineIndex >= 0 && lineIndex < lines->size() ? lines->data() + lineIndex : nullptr;
    paragraph = pick(*paragraphList, paragraphIndex);
    if (!paragraph)
        return;
    runList = &paragraph->titbits();
    wordList = &paragraph->words();
    run = pick(*runList, runIndex);
    word = pick(*wordList, wordIndex);
}

bool CTTextPosition::hasDropCap() const { return paragraph && paragraph->hasDropCap(); }

int CTTextPosition::charsBefore() const
{
    if (!paragraph)
        return 0;
    // Counts whole runs before the current one plus the offset in it. The drop capital stop adds
    // nothing, so both spots at a paragraph's start give 0.
    int n = 0;
    for (const Titbit *r = paragraph->titbits().first(); r && r != run; r = r->next)
        n += r->count;
    return n + (run ? charInRun : 0);
}

// The caller supplies the index, which saves a search of the list. The position ends before a drop
// capital if there is one; callers that count characters only must clear that flag themselves.
void CTTextPosition::enterParagraph(Paragraph *p, int index)
{
    paragraph = p;
    paragraphIndex = index;
    runList = &p->titbits();
    wordList = &p->words();
    place(0);
    beforeDropCap = p->hasDropCap();
}

// Takes k as an offset in the current paragraph and leaves the drop capital flag and line fields
// alone. An offset on a boundary belongs to the following run or word: with runs of 3 and 4, k = 3
// is character 0 of the second. The last node has no successor, so k = 7 stays there with offset
// 4, one past its last character.
void CTTextPosition::place(int k)
{
    run = paragraph->titbits().first();
    runIndex = 0;
    int start = 0;
    while (run && k - start >= run->count && run->next) {
        start += run->count;
        run = run->next;
        ++runIndex;
    }
    charInRun = run ? k - start : 0;
    xInRun = run ? widthBetween(paragraph, start, k) : 0;

    word = paragraph->words().first();
    wordIndex = 0;
    start = 0;
    while (word && k - start >= word->count && word->next) {
        start += word->count;
        word = word->next;
        ++wordIndex;
    }
    charInWord = word ? k - start : 0;
    xInWord = word ? widthBetween(paragraph, start, k) : 0;
}

void CTTextPosition::next()
{
    if (!paragraph)
        return;
    // 1. Off the drop capital, onto the first character.
    if (hasDropCap() && beforeDropCap) {
        // Leaving the drop capital uses up the whole step; the character offsets do not move.
        beforeDropCap = false;
        return;
    }
    // The width is read before the run view moves, because the word view below adds the same
    // character's width.
    const int w = charWidth(run, charInRun);
    // 2. The run view.
    if (run && charInRun < run->count - 1) {
        xInRun += w;
        ++charInRun;
    } else if (run && run->next) {
        run = run->next;
        ++runIndex;
        charInRun = 0;
        xInRun = 0;
    } else if (paragraph->next) {
        paragraph = paragraph->next;
        ++paragraphIndex;
        runList = &paragraph->titbits();
        wordList = &paragraph->words();
        run = paragraph->titbits().first();
        runIndex = 0;
        charInRun = 0;
        xInRun = 0;
        beforeDropCap = paragraph->hasDropCap();
    } else {
        // At the text's last character neither view moves, so they stay in step.
        return;
    }
    // 3. The word view.
    if (word && charInWord < word->count - 1) {
        xInWord += w;
        ++charInWord;
    } else if (word && word->next) {
        word = word->next;
        ++wordIndex;
        charInWord = 0;
        xInWord = 0;
    } else {
        // After a change of paragraph this is already the new paragraph's first word.
        word = paragraph->words().first();
        wordIndex = 0;
        charInWord = 0;
        xInWord = 0;
    }
}

void CTTextPosition::prev()
{
    if (!paragraph)
        return;
    int w = 0;
    // 1. The run view.
    if (run && charInRun > 0) {
        --charInRun;
        w = charWidth(run, charInRun);
        xInRun -= w;
    } else if (run && run->prev) {
        run = run->prev;
        --runIndex;
        charInRun = std::max(run->count - 1, 0);
        w = charWidth(run, charInRun);
        // Run widths are kept, so the left edge of the last character is found by subtraction,
        // without measuring the run again.
        xInRun = run->width - w;
    } else if (hasDropCap() && !beforeDropCap) {
        // Going back from the first character, the spot before the drop capital comes ahead of the
        // previous paragraph.
        beforeDropCap = true;
        return;
    } else if (!paragraph->prev) {
        return;
    } else {
        paragraph = paragraph->prev;
        --paragraphIndex;
        // The previous paragraph is entered from its end, which lies behind its drop capital.
        beforeDropCap = false;
        runList = &paragraph->titbits();
        wordList = &paragraph->words();
        run = paragraph->titbits().last();
        runIndex = std::max(runList->count() - 1, 0);
        charInRun = run ? std::max(run->count - 1, 0) : 0;
        w = charWidth(run, charInRun);
        xInRun = run ? run->width - w : 0;
    }
    // 2. The word view, with the same width.
    if (word && charInWord > 0) {
        --charInWord;
        xInWord -= w;
        return;
    }
    if (word && word->prev) {
        word = word->prev;
        --wordIndex;
    } else {
        word = paragraph->words().last();
        wordIndex = std::max(wordList->count() - 1, 0);
    }
    if (word) {
        charInWord = std::max(word->count - 1, 0);
        // A word's width leaves out its space, which is added here; a negative space counts as
        // none.
        xInWord = std::max(word->space, 0) + word->width - w;
    }
}

// As many calls of next, a paragraph at a time.
void CTTextPosition::stepForward(int n)
{
    while (paragraph && n > 0) {
        if (hasDropCap() && beforeDropCap) {
            beforeDropCap = false;
            --n;
            continue;
        }
        // From offset 2 in a paragraph of 5, four steps exceed the last offset 4: three are spent
        // reaching the next paragraph's start, and one remains. That one leaves the drop capital
        // if there is one, else it moves to offset 1.
        const int k = charsBefore();
        const int last = paragraph->length() - 1;
        if (k + n <= last) {
            place(k + n);
            return;
        }
        if (!paragraph->next) {
            // In the last paragraph the surplus steps are dropped. The test keeps a position
            // already past the last character from being pulled back.
            if (k < last)
                place(last);
            return;
        }
        n -= std::max(last - k, 0) + 1;
        enterParagraph(paragraph->next, paragraphIndex + 1);
    }
}

void CTTextPosition::stepBack(int n)
{
    // Goes through prev() one step at a time, so the stop before a drop capital counts as a step
    // here too.
    for (int i = 0; i < n; ++i)
        prev();
}

void CTTextPosition::forward(int n)
{
    if (!paragraph || n <= 0)
        return;
    // Counts characters only: 4 on from offset 3 in a paragraph of 5 gives 7, which becomes offset
    // 2 in the next. Past the end of the text it stays on the last character.
    int k = charsBefore() + n;
    while (k >= paragraph->length() && paragraph->next) {
        k -= paragraph->length();
        enterParagraph(paragraph->next, paragraphIndex + 1);
    }
    place(std::clamp(k, 0, std::max(paragraph->length() - 1, 0)));
    beforeDropCap = false;
}

void CTTextPosition::backward(int n)
{
    if (!paragraph || n <= 0)
        return;
    // Going 3 back from offset 1 gives -2; a previous paragraph of 5 characters turns that into
    // offset 3. Before the text's start the result is held at 0.
    int k = charsBefore() - n;
    while (k < 0 && paragraph->prev) {
        enterParagraph(paragraph->prev, paragraphIndex - 1);
        k += paragraph->length();
    }
    place(std::max(k, 0));
    beforeDropCap = false;
}

bool CTTextPosition::nextWord()
{
    if (!paragraph || !word)
        return false;
    if (!word->next) {
        // A null word tells that the paragraph has no further word. Run and offsets stay, and
        // later calls answer false until another move sets the word again.
        word = nullptr;
        return false;
    }
    // Start of the next word in the paragraph: 7 characters before the position, 2 of them in a
    // word of 5, give 10.
    const int k = charsBefore() + word->count - charInWord;
    const int index = wordIndex + 1;
    place(k);
    // A word of no characters would leave the place's word behind; the next word it is.
    wordIndex = index;
    beforeDropCap = false;
    return true;
}

bool CTTextPosition::nextParagraph()
{
    if (!paragraph || !paragraph->next)
        return false;
    enterParagraph(paragraph->next, paragraphIndex + 1);
    return true;
}

QRect CTTextPosition::toParagraphStart()
{
    // The paragraph index is left as it was, so a caller that changes the paragraph sets the index
    // itself. The rectangle returned is the drop capital's.
    if (!paragraph)
        return QRect();
    runList = &paragraph->titbits();
    wordList = &paragraph->words();
    place(0);
    beforeDropCap = paragraph->hasDropCap();
    return paragraph->dropCapRect();
}

void CTTextPosition::toParagraphOffset(int n)
{
    // Reverses paragraphOffset(): with a drop capital, 0 is the spot before it and 1 the first
    // character. A larger n runs on into the following paragraphs.
    toParagraphStart();
    stepForward(n);
}

int CTTextPosition::paragraphOffset() const
{
    return charsBefore() + (hasDropCap() && !beforeDropCap ? 1 : 0);
}

int CTTextPosition::paragraphLength(bool withDropCap) const
{
    if (!paragraph)
        return 0;
    return paragraph->length() + (withDropCap && paragraph->hasDropCap() ? 1 : 0);
}

bool CTTextPosition::isAtParagraphStart() const
{
    if (!paragraph || run != paragraph->titbits().first() || charInRun != 0)
        return false;
    // With a drop capital, the first character behind it does not count as the start.
    return !hasDropCap() || beforeDropCap;
}

bool CTTextPosition::isAtTextStart() const
{
    return paragraphList && paragraph == paragraphList->first() && isAtParagraphStart();
}

bool CTTextPosition::isAtTextEnd() const
{
    // The end is the last character itself, not a spot behind it, matching where toTextEnd()
    // lands.
    return paragraphList && paragraph && paragraph == paragraphList->last()
            && run == paragraph->titbits().last() && (!run || charInRun >= run->count - 1);
}

void CTTextPosition::toTextStart()
{
    if (!paragraphList || !paragraphList->first())
        return;
    paragraphIndex = 0;
    paragraph = paragraphList->first();
    toParagraphStart();
}

void CTTextPosition::toTextEnd()
{
    if (!paragraphList || !paragraphList->last())
        return;
    paragraph = paragraphList->last();
    paragraphIndex = paragraphList->indexOf(paragraph);
    runList = &paragraph->titbits();
    wordList = &paragraph->words();
    place(std::max(paragraph->length() - 1, 0));
    beforeDropCap = false;
}

int CTTextPosition::textOffset() const
{
    if (!paragraphList)
        return 0;
    // The list's kept sums spare a walk over the paragraphs; debug builds check them against that
    // walk.
    const int n = paragraphList->offsetOf(paragraph);
    Q_ASSERT(n == walkedOffset(paragraphList, paragraph));
    return n + charsBefore();
}

void CTTextPosition::setTextOffset(int n)
{
    if (!paragraphList || paragraphList->isEmpty() || n <= 0) {
        toTextStart();
        forward(n);
        // The text start stands before a drop cap; offset 0 is the first letter after it.
        beforeDropCap = false;
        return;
    }
    int start = 0;
    Paragraph *p = paragraphList->atOffset(n, &start);
    Q_ASSERT(start == walkedOffset(paragraphList, p));
    paragraph = p;
    paragraphIndex = paragraphList->indexOf(p);
    runList = &p->titbits();
    wordList = &p->words();
    // An offset beyond the paragraph is held on its last character.
    place(std::clamp(n - start, 0, std::max(p->length() - 1, 0)));
    beforeDropCap = false;
}

// ---------------------------------------------------------------------------------------------
// Layout

void CTTextPosition::toBlockStart()
{
    if (!block || !block->textContainer())
        return;
    // A block may begin in the middle of a run or word, so the offsets and widths inside them are
    // copied along with the pointers.
    const CTTextFlowState &flow = block->flowState();
    paragraphList = &block->textContainer()->paragraphs();
    paragraph = flow.paragraph;
    run = flow.titbit;
    word = flow.word;
    charInRun = flow.charInRun;
    xInRun = flow.xInRun;
    charInWord = flow.charInWord;
    xInWord = flow.xInWord;
    lines = &block->lines();
    line = lines->isEmpty() ? nullptr : lines->data();
    lineIndex = 0;
    offsetInBlock = 0;
    charInLine = 0;
    xInLine = 0;
    updateIndexes();
    // The block starts before the drop capital only if it also starts the paragraph, not when it
    // continues one from an earlier block.
    beforeDropCap = paragraph && paragraph->hasDropCap() && run == paragraph->titbits().first()
            && xInRun == 0;
}

void CTTextPosition::toBlockOffset(int n)
{
    toBlockStart();
    forward(n);
}

void CTTextPosition::toBlockEnd()
{
    toBlockStart();
    if (!paragraph)
        return;
    // Spends the block's character count paragraph by paragraph. A block starting at offset 3 of a
    // 10-character paragraph with 12 characters uses 7 there and ends at offset 5 of the next.
    int r = block->flowState().charCount;
    while (r >= paragraph->length() - charsBefore() && paragraph->next) {
        r -= paragraph->length() - charsBefore();
        enterParagraph(paragraph->next, paragraphIndex + 1);
        beforeDropCap = false;
    }
    if (r > 0) {
        // Unlike forward(), this may stop one past the last character, because the block's end
        // lies behind its text.
        place(std::min(charsBefore() + r, paragraph->length()));
        beforeDropCap = false;
    }
    toLastLine();
}

void CTTextPosition::toLastLine()
{
    if (!block)
        return;
    lines = &block->lines();
    if (lines->isEmpty()) {
        line = nullptr;
        lineIndex = -1;
        return;
    }
    lineIndex = int(lines->size()) - 1;
    line = lines->data() + lineIndex;
    // Line starts count from the block's first character, as the character count does, so the
    // difference is the length of the last line.
    charInLine = block->flowState().charCount - line->start;
    xInLine = line->width;
}

int CTTextPosition::blockStartToParagraph() const { return blockStartToParagraph(block); }

int CTTextPosition::blockStartToParagraph(CTTextBlock *b) const
{
    if (!b)
        return 0;
    const CTTextFlowState &flow = b->flowState();
    if (!flow.paragraph)
        return 0;
    // Within the same paragraph the result is zero or negative: a block starting 2 characters into
    // a run that follows one of 4 gives -6. Adding charsBefore() then gives the offset from the
    // block's start.
    int n = -flow.charInRun;
    if (flow.paragraph == paragraph) {
        for (const Titbit *r = paragraph->titbits().first(); r && r != flow.titbit; r = r->next)
            n -= r->count;
        return n;
    }
    // The block's run is kept from its last layout and may be gone: it is looked for among the
    // paragraph's runs, never read.
    bool counting = false;
    for (const Titbit *r = flow.paragraph->titbits().first(); r; r = r->next) {
        counting = counting || r == flow.titbit;
        if (counting)
            n += r->count;
    }
    for (const Paragraph *p = flow.paragraph->next; p && p != paragraph; p = p->next)
        n += p->length();
    return n;
}

bool CTTextPosition::locate()
{
    // 1. The block in which the paragraph begins, searched from the position's own block.
    CTTextContainer *container = block ? block->textContainer() : nullptr;
    CTTextBlock *b = container && paragraph ? container->blockOfParagraph(paragraph, true, block)
                                            : nullptr;
    if (!b) {
        line = nullptr;
        return false;
    }
    // 2. Characters on from that block's start, block by block.
    int n = blockStartToParagraph(b) + charsBefore();
    // An offset equal to the count already belongs to the next block. With 100 characters in the
    // first block, offset 130 becomes 30 in the second. The member block changes only once a block
    // is found.
    while (n >= b->flowState().charCount) {
        n -= b->flowState().charCount;
        b = b->nextLinked(true);
        if (!b) {
            line = nullptr;
            lineIndex = -1;
            return false;
        }
    }
    // 3. The line.
    block = b;
    lines = &b->lines();
    lineIndex = -1;
    // The last line starting at or before the offset wins, so of several pieces with the same
    // start the later one is taken.
    for (int i = 0; i < lines->size(); ++i) {
        if ((*lines)[i].start <= n)
            lineIndex = i;
    }
    if (lineIndex < 0) {
        line = nullptr;
        return false;
    }
    line = lines->data() + lineIndex;
    offsetInBlock = n;
    charInLine = n - line->start;
    // 4. The characters of the line before the position: blanks and the others apart.
    int blanks = 0;
    int others = 0;
    // Walks back from the position to the line's start through the runs. Blanks are summed apart
    // because justification stretches only them.
    int left = charInLine;
    const Titbit *r = run;
    int i = charInRun;
    while (r && left > 0) {
        const CTRunMetrics metrics(r->attributes.get());
        while (i > 0 && left > 0) {
            --i;
            --left;
            const uchar c = i < r->text.size() ? uchar(r->text[i]) : 0;
            (c == ' ' ? blanks : others) += metrics.charWidth(c);
        }
        r = r->prev;
        i = r ? r->count : 0;
    }
    // 5. Tab gap and justification.
    xInLine = others + (charInLine != 0 ? line->tabGap : 0);
    const bool justified = paragraph->style()->Align == ParagraphStyle::AlignJustify;
    // The zero test also guards the division below. With 40 of inner blanks and 20 extra, blanks
    // of width 10 before the position take up 15.
    if (line->innerBlankWidth == 0 || !justified)
        xInLine += blanks;
    else
        xInLine += int(blanks * (1.0 + double(line->justificationExtra) / line->innerBlankWidth));
    return true;
}
