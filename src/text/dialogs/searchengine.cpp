/*
 * Searches the text chains and table cells of a document one character at a time and collects
 * matches for Replace All. The constructor lists the containers and puts m_cursor at the caret;
 * find() moves it with scanForward() or scanBack(), tries matchRest() at each place and has the
 * first match selected. collectAll() walks the containers from the start with scanCollecting(),
 * records the matches and creates the undo object, and applyAll() must follow it to change the
 * text. All scans end through m_endReached, and a search that wrapped is stopped by checkOrigin()
 * at the place remembered in reset().
 */
#include "text/dialogs/searchengine.h"

#include "document/blocks/textblock.h"
#include "document/document.h"
#include "tables/cell.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/editing/texteditor.h"
#include "text/editing/wordprocessor.h"
#include "text/model/fontattr.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"
#include "text/model/textposition.h"

#include <QChar>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

// ISO 8859-1 characters in lower case, as the toolkit lowers them.
const std::array<uchar, 256> &lowerCase()
{
    // Built once, on first use. 'A' (65) maps to 97 and 0xC0 to 0xE0; a character whose lower case
    // lay above 255 would keep its own value, so that each entry fits a byte.
    static const std::array<uchar, 256> table = [] {
        std::array<uchar, 256> t {};
        for (int c = 0; c < 256; ++c) {
            const char16_t lower = QChar(char16_t(c)).toLower().unicode();
            t[size_t(c)] = lower < 256 ? uchar(lower) : uchar(c);
        }
        return t;
    }();
    return table;
}

// Runs without characters are passed over, so that the cursor stands on a real character. Null
// when no run from here on has text.
Titbit *firstRunWithText(Titbit *run)
{
    while (run && run->count <= 0)
        run = run->next;
    return run;
}

Titbit *lastRunWithText(Titbit *run)
{
    while (run && run->count <= 0)
        run = run->prev;
    return run;
}

// Checks the text as well as the flag, so callers may read letter 0 when this answers true.
bool showsDropCap(const Paragraph *p)
{
    return p && p->hasDropCap() && !p->dropCapText().isEmpty();
}

using ContainerList = std::vector<std::shared_ptr<CTTextContainer>>;

// The chain's text, then the text of each cell of the tables it anchors, part by part and row
// by row. A cell that a merged area covers shows nothing and is left out.
void appendWithCells(ContainerList &list, QSet<const CTTextContainer *> &listed,
                     const std::shared_ptr<CTTextContainer> &container)
{
    // A container already listed is not entered again, which keeps its text from being searched
    // twice and ends the recursion.
    if (!container || listed.contains(container.get()))
        return;
    listed.insert(container.get());
    list.push_back(container);
    for (const Paragraph *p : container->paragraphs()) {
        const CTTableManager *manager = p->tableManager();
        for (int k = 0; manager && k < manager->partCount(); ++k) {
            const CTTable *part = manager->part(k);
            for (int r = 0; part && r < part->rows(); ++r) {
                for (int c = 0; c < part->columns(); ++c) {
                    const CTCell *cell = part->cell(r, c);
                    if (cell && cell->isVisible())
                        appendWithCells(list, listed, cell->sharedContainer());
                }
            }
        }
    }
}

} // namespace

// The document is reached through the caret's block. Without a word processor, find() and
// collectAll() answer false.
CTSearchEngine::CTSearchEngine() : m_wp(CTWordProcessor::current())
{
    if (m_wp && m_wp->caret().block)
        m_document = m_wp->caret().block->document();
    if (m_document)
        m_blocks = m_document->allBlocks();
    buildContainerList();
    reset();
    if (!m_wp)
        return;
    if (m_wp->hasSelection()) {
        m_wp->setSelectionFlag(false);
        m_wp->toggleSelection(&m_wp->anchor(), &m_wp->caret());
    }
    // Typing after a search must open a new undo step, not grow one from before it.
    m_wp->closeTypingRun();
}

CTSearchEngine::~CTSearchEngine() = default;

// Null for an index outside the list, so callers may pass -1 or the index of a cursor that has no
// container.
CTTextContainer *CTSearchEngine::containerAt(int index) const
{
    return index >= 0 && size_t(index) < m_containers.size() ? m_containers[size_t(index)].get()
                                                             : nullptr;
}

// In whole-document mode a chain is entered through its first block, and blocks linked to an
// earlier one are passed over. Otherwise the list stays empty until the end, where the caret's own
// chain becomes the only one searched.
void CTSearchEngine::buildContainerList()
{
    m_containers.clear();
    m_current = -1;
    const CTTextBlock *caretBlock = m_wp ? m_wp->caret().block : nullptr;
    std::shared_ptr<CTTextContainer> caretContainer
            = caretBlock ? caretBlock->sharedContainer() : nullptr;
    if (m_wholeDocument) {
        QSet<const CTTextContainer *> listed;
        for (CTBlock *b : std::as_const(m_blocks)) {
            if (!b->isTextBlock())
                continue;
            auto *text = static_cast<CTTextBlock *>(b);
            if (!text->prevLinked(false))
                appendWithCells(m_containers, listed, text->sharedContainer());
        }
    }
    for (size_t i = 0; i < m_containers.size(); ++i) {
        if (m_containers[i] == caretContainer)
            m_current = int(i);
    }
    // The caret's chain is searched even where the page lists do not reach it.
    if (m_current < 0 && caretContainer) {
        m_containers.insert(m_containers.begin(), caretContainer);
        m_current = 0;
    }
}

// Answers 0 to 255, or -1 where there is no character. The cast matters: where char is signed, a
// letter above 127 would come out negative and be taken for none.
int CTSearchEngine::characterAt(const Cursor &cursor) const
{
    if (cursor.dropCap)
        return showsDropCap(cursor.paragraph) ? uchar(cursor.paragraph->dropCapText().at(0)) : -1;
    if (!cursor.run || cursor.index < 0 || cursor.index >= cursor.run->text.size())
        return -1;
    return uchar(cursor.run->text.at(cursor.index));
}

// The -1 of characterAt() equals no letter. Ignoring case, both sides go through the same table,
// so it does not matter which of them is in capitals.
bool CTSearchEngine::same(int a, char b) const
{
    if (a < 0)
        return false;
    if (m_caseSensitive)
        return a == uchar(b);
    return lowerCase()[size_t(a)] == lowerCase()[uchar(b)];
}

// A first paragraph without characters leaves run null; stepping on then leads to the next
// paragraph that has some.
void CTSearchEngine::cursorToFirst(int container)
{
    m_cursor = Cursor();
    m_cursor.container = container;
    CTTextContainer *c = containerAt(container);
    m_cursor.paragraph = c ? c->paragraphs().first() : nullptr;
    if (m_cursor.paragraph)
        m_cursor.run = firstRunWithText(m_cursor.paragraph->titbits().first());
    m_cursor.dropCap = showsDropCap(m_cursor.paragraph);
}

void CTSearchEngine::cursorToLast(int container)
{
    m_cursor = Cursor();
    m_cursor.container = container;
    CTTextContainer *c = containerAt(container);
    m_cursor.paragraph = c ? c->paragraphs().last() : nullptr;
    if (m_cursor.paragraph)
        m_cursor.run = lastRunWithText(m_cursor.paragraph->titbits().last());
    // The cursor stands on the last character and not behind it: a run of 5 gives index 4.
    if (m_cursor.run)
        m_cursor.index = m_cursor.run->count - 1;
}

// Falls back to the start of a container when the caret gives no usable place: no word processor,
// a chain that is not in the list, or no paragraph.
void CTSearchEngine::cursorToCaret()
{
    if (!m_wp) {
        cursorToFirst(0);
        return;
    }
    const CTTextPosition &caret = m_wp->caret();
    const CTTextContainer *own = caret.block ? caret.block->textContainer() : nullptr;
    int index = -1;
    for (size_t i = 0; i < m_containers.size(); ++i) {
        if (m_containers[i].get() == own)
            index = int(i);
    }
    if (index < 0 || !caret.paragraph) {
        cursorToFirst(std::max(m_current, 0));
        return;
    }
    m_cursor.container = index;
    m_cursor.paragraph = caret.paragraph;
    m_cursor.run = caret.run ? caret.run : caret.paragraph->titbits().first();
    m_cursor.index = caret.run ? caret.charInRun : 0;
    // A position at the end of a run stands on the next run's first character.
    while (m_cursor.run && m_cursor.index >= m_cursor.run->count && m_cursor.run->next) {
        // Index 5 in a run of 5 becomes 0 in the next run. In the last run the index may stay
        // equal to the count, which characterAt() reads as no character.
        m_cursor.index -= m_cursor.run->count;
        m_cursor.run = m_cursor.run->next;
    }
    m_cursor.dropCap
            = caret.beforeDropCap && showsDropCap(caret.paragraph) && caret.paragraphOffset() == 0;
}

// Remembers where the search begins, so that checkOrigin() can end it there after a wrap. m_offset
// stays 0 until then, because scanForward() counts only once wrapped.
void CTSearchEngine::reset()
{
    m_wrapped = false;
    cursorToCaret();
    CTTextContainer *container = containerAt(m_cursor.container);
    m_origin = container ? m_containers[size_t(m_cursor.container)] : nullptr;
    m_originOffset = m_wp && container ? m_wp->caret().textOffset() : 0;
    m_originOnDropCap = m_cursor.dropCap;
    m_offset = 0;
}

// Puts the cursor back on the caret after the caret or the text has changed. After a wrap the
// offset in the origin's chain is read again too, since checkOrigin() compares it.
void CTSearchEngine::syncToCaret(int count)
{
    cursorToCaret();
    if (m_wrapped && m_origin && containerAt(m_cursor.container) == m_origin.get())
        m_offset = m_wp->caret().textOffset();
    if (m_backward)
        stepBack(count);
}

void CTSearchEngine::stepBack(int n)
{
    for (int i = 0; i < n; ++i)
        scanBack();
}

void CTSearchEngine::toStart()
{
    cursorToFirst(0);
    m_offset = 0;
}

// With no containers this passes -1, which gives a cursor without a paragraph.
void CTSearchEngine::toEnd() { cursorToLast(int(m_containers.size()) - 1); }

// ---------------------------------------------------------------------------------------------
// Stepping

bool CTSearchEngine::stepInParagraph(Cursor &cursor)
{
    if (!cursor.run)
        return false;
    // On the drop cap, run and index already name the character after it, so clearing the flag is
    // the whole step.
    if (cursor.dropCap) {
        cursor.dropCap = false;
        return true;
    }
    if (cursor.index + 1 < cursor.run->count) {
        ++cursor.index;
        return true;
    }
    if (Titbit *next = firstRunWithText(cursor.run->next)) {
        cursor.run = next;
        cursor.index = 0;
        return true;
    }
    return false;
}

// The reverse of stepInParagraph(): the drop cap letter is the last place reached, and from there
// the answer is false.
bool CTSearchEngine::stepBackInParagraph(Cursor &cursor)
{
    if (!cursor.run || cursor.dropCap)
        return false;
    if (cursor.index > 0) {
        --cursor.index;
        return true;
    }
    if (Titbit *previous = lastRunWithText(cursor.run->prev)) {
        cursor.run = previous;
        cursor.index = previous->count - 1;
        return true;
    }
    // On the first character only a drop cap can still come before it. Run and index stay, so a
    // step forward returns to the same character.
    cursor.dropCap = showsDropCap(cursor.paragraph);
    return cursor.dropCap;
}

// Goes on into the next paragraph that has characters. At the chain's end it answers false and
// leaves the cursor where it was.
bool CTSearchEngine::stepInChain(Cursor &cursor)
{
    if (stepInParagraph(cursor))
        return true;
    for (Paragraph *p = cursor.paragraph ? cursor.paragraph->next : nullptr; p; p = p->next) {
        if (Titbit *run = firstRunWithText(p->titbits().first())) {
            cursor.paragraph = p;
            cursor.run = run;
            cursor.index = 0;
            cursor.dropCap = showsDropCap(p);
            return true;
        }
    }
    return false;
}

void CTSearchEngine::scanForward()
{
    // The drop cap and the character after it are one place for the caret.
    if (m_cursor.dropCap) {
        m_cursor.dropCap = false;
        return;
    }
    // The offset counts within one container and is needed only for the comparison with the
    // origin, so it runs only after a wrap.
    if (m_wrapped)
        ++m_offset;
    if (stepInChain(m_cursor))
        return;
    if (size_t(m_cursor.container + 1) < m_containers.size()) {
        cursorToFirst(m_cursor.container + 1);
        m_offset = 0;
        return;
    }
    // Wrapped once already, the scan has been everywhere: it ends rather than going round again.
    if (m_wrapAtEnd && m_wrapped) {
        m_wrapped = false;
        m_endReached = true;
        return;
    }
    // The first time the end is reached the scan goes on from the first container, with the offset
    // counted from 0 there.
    if (m_wrapAtEnd) {
        cursorToFirst(0);
        m_wrapped = true;
        m_offset = 0;
        return;
    }
    m_endReached = true;
}

// Goes backward through paragraphs and containers and never wraps. Past the very beginning it ends
// the scan and leaves the cursor on the first place.
void CTSearchEngine::scanBack()
{
    if (stepBackInParagraph(m_cursor))
        return;
    for (Paragraph *p = m_cursor.paragraph ? m_cursor.paragraph->prev : nullptr; p; p = p->prev) {
        if (Titbit *run = lastRunWithText(p->titbits().last())) {
            m_cursor.paragraph = p;
            m_cursor.run = run;
            m_cursor.index = run->count - 1;
            m_cursor.dropCap = false;
            return;
        }
    }
    if (m_cursor.container > 0) {
        cursorToLast(m_cursor.container - 1);
        return;
    }
    m_endReached = true;
    cursorToFirst(0);
    m_offset = 0;
}

// Offsets always count here; each container's matches are closed when the cursor leaves it.
void CTSearchEngine::scanCollecting()
{
    // A drop cap letter has no offset of its own: it shares its paragraph's first one.
    if (m_cursor.dropCap) {
        m_cursor.dropCap = false;
        ++m_capsPassed;
        return;
    }
    const int here = m_offset;
    ++m_offset;
    if (stepInChain(m_cursor))
        return;
    // A chain's final paragraph end stays, whatever replaces it: the latest match is dropped
    // when it ends there. A drop cap letter takes no offset.
    const auto endsHere = [&] {
        const FoundText &found = m_found.first();
        const int letters = int(found.text.size()) - (found.onDropCap ? 1 : 0);
        // A match of 3 letters from offset 10 ends at 12, or at 11 when its first letter is the
        // drop cap. It is compared with here, since m_offset has already moved on.
        return int(m_offsets.first()) + letters - 1 == here;
    };
    if (!m_offsets.isEmpty() && endsHere()) {
        m_offsets.removeFirst();
        m_found.removeFirst();
    }
    if (!m_offsets.isEmpty()) {
        m_total += int(m_offsets.size());
        // Records are put in front, so applyAll() handles the last container first. Each one
        // shares ownership of its container.
        m_records.prepend(SAll {m_containers[size_t(m_cursor.container)], m_offsets, m_found});
    }
    m_offsets.clear();
    m_found.clear();
    // The count of drop cap letters applies to one container, like the offset it is added to.
    m_capsPassed = 0;
    if (size_t(m_cursor.container + 1) < m_containers.size()) {
        cursorToFirst(m_cursor.container + 1);
        m_offset = 0;
        return;
    }
    m_endReached = true;
}

// Ends a wrapped search once the cursor is back where it began: with the origin at 40, a match
// starting at 39 is still found and 40 ends the scan. A drop cap letter shares its offset with the
// next character, so on equal offsets the letter is still tried unless the search began on it.
void CTSearchEngine::checkOrigin()
{
    if (m_wrapped && m_wrapAtEnd && m_origin && containerAt(m_cursor.container) == m_origin.get()
        && (m_offset > m_originOffset
            || (m_offset == m_originOffset && (!m_cursor.dropCap || m_originOnDropCap)))) {
        m_wrapped = false;
        m_endReached = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Matching

bool CTSearchEngine::matchRest()
{
    // The first letter has already matched in the caller. The rest is followed on a copy of the
    // cursor, so a failed attempt leaves m_cursor in place.
    Cursor c = m_matchStart;
    int span = 1;
    for (qsizetype i = 1; i < m_text.size(); ++i) {
        // Skip characters between letters are stepped over but counted: "ab" found with one of
        // them in between gives a length of 3. A step that fails means the paragraph is over, so a
        // match stays within one paragraph.
        do {
            if (!stepInParagraph(c))
                return false;
            ++span;
        } while (characterAt(c) == uchar(skipCharacter));
        if (!same(characterAt(c), m_text.at(i)))
            return false;
    }
    // The characters passed over belong to the match: it is selected and replaced whole.
    m_matchLength = span;
    if (m_collecting) {
        // Put in front, so a container's offsets run from its last match to its first. Replacing
        // in that order does not move the matches still to come.
        m_offsets.prepend(uint(m_offset));
        m_found.prepend(textAtMatch());
    } else {
        selectMatch();
    }
    return true;
}

// Keeps what a replacement would destroy: the letters with their attributes, and the paragraph's
// drop cap. These go through the records to the undo object.
FoundText CTSearchEngine::textAtMatch() const
{
    FoundText found;
    Cursor c = m_matchStart;
    for (int i = 0; i < m_matchLength; ++i) {
        found.text += char(characterAt(c));
        const FontAttr *attributes = c.dropCap ? &c.paragraph->dropCapFont() : c.run->fontAttr();
        found.attributes.append(attributes ? *attributes : FontAttr());
        if (!stepInParagraph(c))
            break;
    }
    found.dropCap = CTTextEditor::dropCapOf(m_matchStart.paragraph);
    found.onDropCap = m_matchStart.dropCap;
    const Paragraph *next = m_matchStart.paragraph ? m_matchStart.paragraph->next : nullptr;
    // Character 13 ends a paragraph, so replacing it joins the next paragraph to this one. The
    // style, drop cap and table of that next paragraph are held for this case.
    if (found.text.endsWith(char(13)) && next && next->style()) {
        found.joinedStyle = std::make_shared<const ParagraphStyle>(*next->style());
        found.joinedDropCap = CTTextEditor::dropCapOf(next);
    }
    if (found.text.endsWith(char(13)) && next)
        found.table = CTUndoReplaceAll::holdTable(next->tableManager());
    return found;
}

void CTSearchEngine::selectMatch()
{
    if (m_wp->hasSelection()) {
        m_wp->setSelectionFlag(false);
        m_wp->toggleSelection(&m_wp->anchor(), &m_wp->caret());
    }
    CTTextContainer *container = containerAt(m_matchStart.container);
    CTTextPosition caret = m_wp->caret();
    // The caret may stand in another chain, so the block and paragraph list are switched to the
    // match's container before the offset is set.
    caret.block = container->firstBlock();
    caret.paragraphList = &container->paragraphs();
    // The caret goes where the cursor found the match, not by the characters the cursor moved:
    // a search that ran out leaves the cursor at an end of the text and the caret at the last
    // match, and counting from the caret would select text that does not match.
    caret.setTextOffset(textOffset(m_matchStart));
    // A match on a drop cap letter starts on the drop-cap stop; any other never does.
    caret.beforeDropCap = m_matchStart.dropCap;
    caret.updateIndexes();
    m_wp->selectRange(&caret, m_matchLength);
}

// The paragraph's offset, plus the runs before the cursor, plus the index: 100 with runs of 5 and
// 4 and index 2 gives 111. A drop cap letter gets the offset of its paragraph's start.
int CTSearchEngine::textOffset(const Cursor &cursor) const
{
    const CTTextContainer *container = containerAt(cursor.container);
    if (!container || !cursor.paragraph)
        return 0;
    int offset = container->paragraphs().offsetOf(cursor.paragraph);
    for (const Titbit *run = cursor.paragraph->titbits().first(); run && run != cursor.run;
         run = run->next)
        offset += run->count;
    return offset + (cursor.dropCap ? 0 : cursor.index);
}

// A hit leaves m_cursor on its first letter, so a forward search tests that place again unless
// syncToCaret() has moved the cursor in between.
bool CTSearchEngine::find(const QByteArray &text)
{
    if (!m_wp || text.isEmpty() || m_containers.empty())
        return false;
    // 1.
    m_endReached = false;
    m_text = text;
    // The first place tried is one whose match would end before the cursor: from 10 with a text of
    // 3 it is 7. If that runs past the beginning, m_endReached is set and the loop below does not
    // start.
    if (m_backward)
        stepBack(int(text.size()));
    // 2.
    checkOrigin();
    // 3.
    while (!m_endReached) {
        if (same(characterAt(m_cursor), text.at(0))) {
            m_matchStart = m_cursor;
            if (matchRest())
                return true;
        }
        if (m_backward)
            scanBack();
        else
            scanForward();
        checkOrigin();
    }
    // 4.
    return false;
}

void CTSearchEngine::replaceCurrent(const QByteArray &replacement, int lengthDifference)
{
    if (!m_wp || !m_wp->hasSelection())
        return;
    m_wp->replaceSelectionText(replacement);
    // After a wrap the replaced text lies before the origin in that chain and moves it: with the
    // origin at 40, changing 3 letters to 5 makes it 42.
    if (m_wrapped && m_origin && containerAt(m_cursor.container) == m_origin.get())
        m_originOffset += lengthDifference;
}

// ---------------------------------------------------------------------------------------------
// Replace All

bool CTSearchEngine::collectAll(const QByteArray &text, const QByteArray &replacement,
                                int lengthDifference)
{
    // Only gathers the matches; false means there are none and no undo object was made. Old
    // results go first, so a call that stops early leaves nothing for applyAll().
    m_records.clear();
    m_offsets.clear();
    m_found.clear();
    m_total = 0;
    if (!m_wp || text.isEmpty() || m_containers.empty())
        return false;
    // 2.
    m_endReached = false;
    m_wrapped = false;
    // Makes matchRest() store each match instead of selecting it.
    m_collecting = true;
    m_text = text;
    m_replacement = replacement;
    cursorToFirst(0);
    m_offset = 0;
    m_capsPassed = 0;
    // The caret's place counts drop cap letters: a match that begins on one replaces it, and
    // whether the replacement's first letter becomes the drop cap again is the paragraph's say.
    const CTTextPosition &caret = m_wp->caret();
    const bool caretInOrigin = caret.block && caret.block->textContainer() == m_origin.get();
    m_placeBefore = caretInOrigin ? CTUndoReplaceAll::placeOf(caret) : m_originOffset;
    int shift = 0;
    int inside = -1; // where the caret goes when it stood inside a match
    while (!m_endReached) {
        if (same(characterAt(m_cursor), text.at(0))) {
            m_matchStart = m_cursor;
            if (matchRest()) {
                if (containerAt(m_cursor.container) == m_origin.get()) {
                    // Matches before the caret move it by the length difference; one it
                    // stood inside leaves it after the replacement.
                    const int start = m_offset + m_capsPassed;
                    // With the caret at 20 and 3 letters becoming 5, a match at 5 adds 2, so the
                    // caret goes to 22. If another match at 19 surrounds the caret, it goes to 19
                    // + 2 + 5 = 26, behind the replacement.
                    if (start + m_matchLength <= m_placeBefore)
                        shift += lengthDifference;
                    else if (start < m_placeBefore)
                        inside = start + shift + int(replacement.size());
                }
                // Walks over the rest of the match, so that matches do not overlap: "aa" is found
                // twice in "aaaa". The step off the first letter is the call below.
                for (int i = 1; i < m_matchLength && !m_endReached; ++i)
                    scanCollecting();
            }
        }
        scanCollecting();
    }
    m_collecting = false;
    // A caret that stood inside a match takes the place worked out for that; otherwise it moves by
    // the sum of the changes before it.
    m_placeAfter = inside >= 0 ? inside : m_placeBefore + shift;
    // 4.
    if (m_records.isEmpty())
        return false;
    m_wp->closeTypingRun();
    new CTUndoReplaceAll(m_records, text, replacement, m_origin, m_placeBefore,
                         m_placeAfter); // its frame owns it
    return true;
}

// Carries out what collectAll() recorded and relies on its m_records and m_placeAfter.
void CTSearchEngine::applyAll(const QByteArray &replacement, int searchLength)
{
    if (!m_wp)
        return;
    m_wp->setSelectionFlag(false);
    // The replacements take the attributes of the text they replace; the typing attributes
    // stay the user's.
    const FontAttr typing = *m_wp->editor()->fontAttr();
    // 5.
    for (const SAll &record : std::as_const(m_records)) {
        // The record keeps its container alive, so the question can be asked even when the
        // container has left the document; it is then passed over.
        if (!CTUndoReplaceAll::isInDocument(record.container.get()))
            continue;
        const CTTextPosition end
                = CTUndoReplaceAll::replaceDescending(record, searchLength, replacement);
        // The caret's chain is laid out once, below.
        if (record.container != m_origin) {
            // The other chains are laid out one by one with the caret moved into each; the caret
            // returns to its own chain after the loop.
            m_wp->setAnchor(end);
            m_wp->relayoutAndShowCaret(&end, 2);
        }
    }
    m_wp->editor()->setFontAttr(&typing);
    // 6.
    if (CTUndoReplaceAll::isInDocument(m_origin.get())) {
        const CTTextPosition caret
                = CTUndoReplaceAll::positionAtPlace(m_origin.get(), m_placeAfter);
        // Anchor and caret get the same position, so no text lies between them.
        m_wp->setAnchor(caret);
        m_wp->relayoutAndShowCaret(&caret, 2);
        const CTTextPosition &now = m_wp->caret();
        // The replacements may have moved the origin, so it is read again from the new caret for
        // searches that follow.
        m_originOffset = now.textOffset();
        m_originOnDropCap = now.beforeDropCap && now.paragraph && now.paragraph->hasDropCap();
    }
    // A count of 0 puts the cursor on the caret itself, even when searching backward.
    syncToCaret(0);
    // Lets go of the containers, and a second call without a new collectAll() replaces nothing.
    m_records.clear();
}
