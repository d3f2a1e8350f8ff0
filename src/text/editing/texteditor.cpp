#include "text/editing/texteditor.h"

#include "document/blocks/textblock.h"
#include "geometry/shapeoutline.h"
#include "tables/tablemanager.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/inlineblock.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/runmetrics.h"
#include "text/model/textcontainer.h"
#include "text/model/textline.h"

#include <QFont>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The text's length up to the position's paragraph stays; the offsets after it are counted anew.
void lengthChanged(const CTTextPosition *position)
{
    if (position->paragraphList)
        position->paragraphList->lengthChanged(position->paragraph);
}

int widthOf(const Titbit *run, char c)
{
    return run ? CTRunMetrics(run->attributes.get()).charWidth(uchar(c)) : 0;
}

const FontAttr *fontOf(const Titbit *run) { return run ? run->fontAttr() : nullptr; }

bool sameAttributes(const Titbit *a, const Titbit *b)
{
    const FontAttr *fa = fontOf(a);
    const FontAttr *fb = fontOf(b);
    return fa && fb && fa->sameAs(*fb);
}

// Which values are inherited counts too: a letter typed again by undo keeps its own, and so
// does a paragraph end given back.
bool exactly(const Titbit *run, const FontAttr &attributes)
{
    const FontAttr *own = fontOf(run);
    return own && own->sameAs(attributes);
}

bool differs(const Titbit *run, const FontAttr &attributes) { return !exactly(run, attributes); }

bool isSpecial(const Word *word) { return word->kind < 0 || word->space < 0; }

bool joinable(const Word *a, const Word *b)
{
    return a && b && a->kind >= 0 && a->space >= 0 && b->kind >= 0 && b->space >= 0
            && (a->space == 0 || b->width == 0);
}

// The text holds Latin-1: a byte is classified as the character it stands for, not by the C
// library's locale, in which no byte from 0x80 up is a letter under UTF-8.
bool isWordChar(uchar c)
{
    const QChar ch = QChar::fromLatin1(char(c));
    return ch.isLetter() || ch.isDigit();
}

// The character after the position: the next one of its run, or the first of the next run.
uchar charAt(const CTTextPosition &p)
{
    if (!p.run)
        return 0;
    if (p.charInRun < p.run->text.size())
        return uchar(p.run->text[p.charInRun]);
    return p.run->next && !p.run->next->text.isEmpty() ? uchar(p.run->next->text[0]) : 0;
}

void setMetricsOf(Word *word, const Titbit *run)
{
    const CTRunMetrics metrics(run ? run->attributes.get() : nullptr);
    word->ascent = metrics.ascent();
    word->descent = metrics.descent();
}

void growMetrics(Word *word, const Titbit *run)
{
    const CTRunMetrics metrics(run->attributes.get());
    word->ascent = std::max(word->ascent, metrics.ascent());
    word->descent = std::max(word->descent, metrics.descent());
}

// The ascent and descent of the runs that a word's characters lie in.
void measureWord(Paragraph *paragraph, Word *word)
{
    int start = 0;
    for (const Word *w = paragraph->words().first(); w && w != word; w = w->next)
        start += w->count;
    const int end = start + std::max(word->count, 1);
    word->ascent = 0;
    word->descent = 0;
    int at = 0;
    for (const Titbit *run : paragraph->titbits()) {
        if (at + run->count > start && at < end) {
            if (run->inlineBlock())
                continue;
            growMetrics(word, run);
        }
        at += run->count;
        if (at >= end)
            break;
    }
}

// A position's normal form: never at the end of its run or word while another follows.
void normalize(CTTextPosition *p)
{
    if (p->run && p->charInRun >= p->run->count && p->run->next) {
        p->run = p->run->next;
        p->charInRun = 0;
        p->xInRun = 0;
    }
    if (p->word && p->charInWord >= p->word->count && p->word->next) {
        p->word = p->word->next;
        p->charInWord = 0;
        p->xInWord = 0;
    }
    p->updateIndexes();
}

void toWordStart(CTTextPosition *p, Word *word)
{
    p->word = word;
    p->charInWord = 0;
    p->xInWord = 0;
}

void toRunStart(CTTextPosition *p, Titbit *run)
{
    p->run = run;
    p->charInRun = 0;
    p->xInRun = 0;
}

} // namespace

CTTextEditor::CTTextEditor(CTTextPosition *caret, CTTextPosition *anchor)
    : m_caret(caret), m_anchor(anchor), m_typing(std::make_unique<FontAttr>())
{ }

CTTextEditor::~CTTextEditor() = default;

template<typename F>
auto CTTextEditor::atPosition(CTTextPosition *position, F operation)
{
    if (!position || position == m_caret)
        return operation();
    CTTextPosition *saved = m_caret;
    m_caret = position;
    struct Restore
    {
        CTTextPosition *&slot;
        CTTextPosition *value;
        ~Restore() { slot = value; }
    } restore {m_caret, saved};
    return operation();
}

bool CTTextEditor::takesDropCap(char c) { return isWordChar(uchar(c)); }

bool CTTextEditor::dropCapWaits(const Paragraph *paragraph)
{
    if (!dropCapsOn(paragraph) || paragraph->hasDropCap() || paragraph->length() < 2)
        return false;
    const Titbit *first = paragraph->titbits().first();
    return first && !first->text.isEmpty() && !takesDropCap(first->text.at(0));
}

bool CTTextEditor::dropCapsOn(const Paragraph *paragraph)
{
    return paragraph && paragraph->style()->dropCaps()
            && paragraph->style()->dropCaps()->Position != DropCapsStyle::None;
}

// ---------------------------------------------------------------------------------------------
// Hit testing

std::pair<int, int> CTTextEditor::columnAt(const CTTextBlock *block, int x) const
{
    // The inner margins stay out, as the layout leaves them out: a click lands on the
    // character drawn under it.
    const int columns = std::max(block->columns(), 1);
    CTShapeOutline *outline = block->shapeOutline();
    const int outlineWidth = outline ? outline->width() : block->boundingRect().width();
    const int w = (outlineWidth - (columns - 1) * block->columnGap()) / columns;
    // A point past the last column is in the last column: an empty right-aligned row stands
    // on the column's right edge.
    int e = w;
    for (int i = 1; i < columns && x >= e; ++i)
        e += w + block->columnGap();
    return {e - w, e};
}

std::pair<int, int> CTTextEditor::linesInColumn(const CTTextBlock *block, int start, int end) const
{
    const QList<CTTextLine> &lines = const_cast<CTTextBlock *>(block)->lines();
    if (lines.isEmpty())
        return {-1, -1};
    const int last = int(lines.size()) - 1;
    int i = 0;
    while (i < last && lines[i].x < start)
        ++i;
    if (i >= last && !(last > 0 && lines[last - 1].x >= start) && lines[i].x < start)
        return {last, last};
    if (i == last && (last == 0 || lines[last].x < start))
        return {last, last};
    // The rows go on down the column to the first that reaches its end. An empty right-aligned
    // row stands on the right edge of the text, past the column's end when the block has inner
    // margins: it still goes on down, while the next column's rows start at the top again.
    const auto inColumn = [&](int j) {
        const CTTextLine &line = lines[j];
        return line.x < end || (line.width == 0 && line.rightRest == 0 && line.y > lines[j - 1].y);
    };
    int j = i + 1;
    while (j <= last && inColumn(j))
        ++j;
    return {i, j - 1};
}

int CTTextEditor::lineAt(const CTTextBlock *block, int first, int last, int x, int y) const
{
    const QList<CTTextLine> &lines = const_cast<CTTextBlock *>(block)->lines();
    int i = first;
    while (i < last && lines[i].y + lines[i].ascent + lines[i].descent + 1 <= y)
        ++i;
    while (i < last && x >= lines[i].x + lines[i].width) {
        if (lines[i + 1].y != lines[i].y)
            break;
        ++i;
    }
    return i;
}

void CTTextEditor::placeCaret(CTTextBlock *block, QPoint point)
{
    m_caret->block = block;
    hitTest(point, false);
}

void CTTextEditor::hitTest(QPoint point, bool passEndSymbol)
{
    CTTextBlock *block = m_caret->block;
    // 1. Nothing to hit. A block its text reaches without one line fitting (a cell narrower
    // than a letter) takes the caret at the start of its text, so that typing goes on there.
    if (!block)
        return;
    if (block->lines().isEmpty()) {
        if (block->wrapState() != -2 && block->textContainer())
            m_caret->toBlockOffset(0);
        return;
    }
    // 2. Column, its lines, the line.
    const auto [columnStart, columnEnd] = columnAt(block, point.x());
    const auto [first, last] = linesInColumn(block, columnStart, columnEnd);
    const int index = lineAt(block, first, last, point.x(), point.y());
    hitLine(index, point.x() - block->lines().at(index).x, passEndSymbol);
}

void CTTextEditor::hitLine(int index, int r, bool passEndSymbol)
{
    CTTextBlock *block = m_caret->block;
    const CTTextLine line = block->lines().at(index);
    // 3. The line's first character.
    m_caret->toBlockOffset(line.start);
    // 4. Justification.
    const bool justified = m_caret->paragraph
            && m_caret->paragraph->style()->Align == ParagraphStyle::AlignJustify;
    const double extra = line.innerBlankWidth > 0 && justified
            ? double(line.justificationExtra) / line.innerBlankWidth
            : 0;
    // 5. The characters of the line and the point's distance from its left edge.
    const QList<CTTextLine> &lines = block->lines();
    const int n = index + 1 < lines.size() ? lines[index + 1].start - line.start
                                           : block->flowState().charCount - line.start;
    // A wrapped row's closing blanks can stand past its right edge (right-aligned and
    // justified rows leave them out): a point beyond the edge is taken at the edge, so that the
    // caret is drawn there and a letter typed there joins this row.
    if (line.endMarkWidth == 0)
        r = std::min(r, line.width + line.rightRest);
    // 6. Character widths until the point is passed.
    int count = 0;
    int x = 0;
    int w = 0;
    int letters = 0;
    int blanks = 0;
    bool endMet = false;
    const Titbit *run = m_caret->run;
    int i = m_caret->charInRun;
    while (run && count < n && x < r) {
        if (i >= run->count) {
            run = run->next;
            i = 0;
            continue;
        }
        const uchar c = i < run->text.size() ? uchar(run->text[i]) : 0;
        const int fontWidth = run->inlineBlock() ? run->width : widthOf(run, char(c));
        bool blank = false;
        if (c == TextChar::tab) {
            w = line.tabGap;
        } else if (c == TextChar::lineBreak || c == TextChar::paragraphEnd) {
            w = fontWidth;
            endMet = true;
        } else if (c == TextChar::blank) {
            w = fontWidth;
            blank = true;
        } else {
            w = fontWidth;
        }
        (blank ? blanks : letters) += w;
        if (extra != 0) {
            // Only blanks are widened on the line, so only a blank's half is measured wider.
            x = letters + int((extra + 1) * blanks);
            if (blank)
                w = int((extra + 1) * w);
        } else {
            x = letters + blanks;
        }
        ++count;
        ++i;
    }
    // 7. The left half of the last character: before it. An end symbol taken back this way
    // no longer counts as met.
    if (count > 0 && x - r > w / 2) {
        --count;
        x -= w;
        endMet = false;
    }
    // 8. The caret there.
    const bool onStop = m_caret->beforeDropCap;
    int steps = count - (endMet ? 1 : 0) + (onStop ? 1 : 0);
    if (endMet)
        x -= w;
    m_caret->stepForward(steps);
    m_caret->lines = &block->lines();
    m_caret->lineIndex = index;
    m_caret->line = block->lines().data() + index;
    m_caret->xInLine = x;
    m_caret->charInLine = count - (endMet ? 1 : 0);
    m_caret->offsetInBlock = line.start + m_caret->charInLine;
    m_caret->updateIndexes();
    // 9. Past the end symbol when asked; a wrapped row has none, and the step would take the
    // next row's first character.
    if (passEndSymbol && line.endMarkWidth != 0 && !m_caret->isAtTextEnd()) {
        m_caret->next();
        m_caret->xInLine += line.endMarkWidth;
    }
    pickUpAttributes();
}

// ---------------------------------------------------------------------------------------------
// Movement

void CTTextEditor::afterStep()
{
    m_caret->locate();
    pickUpAttributes();
}

void CTTextEditor::nextChar()
{
    m_caret->next();
    afterStep();
}

void CTTextEditor::prevChar()
{
    m_caret->prev();
    afterStep();
}

void CTTextEditor::wordRight()
{
    while (isWordChar(charAt(*m_caret)) && !m_caret->isAtTextEnd())
        m_caret->next();
    m_caret->next();
    afterStep();
}

void CTTextEditor::wordLeft()
{
    if (m_caret->isAtTextStart())
        return;
    m_caret->prev();
    while (isWordChar(charAt(*m_caret)) && !m_caret->isAtTextStart())
        m_caret->prev();
    afterStep();
}

bool CTTextEditor::inUnlaidText() const
{
    const CTTextContainer *container = m_caret->block ? m_caret->block->textContainer() : nullptr;
    return !m_caret->line && container && m_caret->paragraphList
            && container->isPastLayout(m_caret->textOffset());
}

void CTTextEditor::unlaidLineStart()
{
    const Titbit *first = m_caret->paragraph ? m_caret->paragraph->titbits().first() : nullptr;
    while (m_caret->run && !(m_caret->run == first && m_caret->charInRun == 0)) {
        CTTextPosition back = *m_caret;
        back.prev();
        if (charAt(back) == uchar(TextChar::lineBreak))
            break;
        *m_caret = back;
    }
    afterStep();
}

void CTTextEditor::unlaidLineEnd(bool passEndSymbol)
{
    while (m_caret->run) {
        const uchar c = charAt(*m_caret);
        if (c == uchar(TextChar::lineBreak) || c == uchar(TextChar::paragraphEnd)) {
            if (passEndSymbol && !m_caret->isAtTextEnd())
                m_caret->next();
            break;
        }
        if (m_caret->isAtTextEnd())
            break;
        m_caret->next();
    }
    afterStep();
}

void CTTextEditor::findCaretRow()
{
    // A layout no key started can move the caret's text on into a later block of the chain,
    // and the caret keeps no row: the block's last row is another line of the text.
    if (m_caret->block && !m_caret->line && !inUnlaidText())
        m_caret->locate();
}

void CTTextEditor::lineStart()
{
    findCaretRow();
    CTTextBlock *block = m_caret->block;
    if (!block || block->lines().isEmpty())
        return;
    // The block's last row would reach back over text the user cannot see.
    if (inUnlaidText()) {
        unlaidLineStart();
        return;
    }
    const int index = m_caret->line ? m_caret->lineIndex : int(block->lines().size()) - 1;
    const CTTextLine line = block->lines().at(index);
    const int start = columnAt(block, line.x + 1).first;
    hitTest(QPoint(start - 1, line.y + 1), false);
    Paragraph *p = m_caret->paragraph;
    if (dropCapsOn(p) && p->hasDropCap() && m_caret->paragraphOffset() == 1)
        m_caret->beforeDropCap = true;
}

void CTTextEditor::lineEnd(bool passEndSymbol)
{
    findCaretRow();
    CTTextBlock *block = m_caret->block;
    if (!block || block->lines().isEmpty())
        return;
    if (inUnlaidText()) {
        unlaidLineEnd(passEndSymbol);
        return;
    }
    const QList<CTTextLine> &lines = block->lines();
    const int index = m_caret->line ? m_caret->lineIndex : int(lines.size()) - 1;
    const CTTextLine line = lines.at(index);
    const auto [columnStart, columnEnd] = columnAt(block, line.x + 1);
    const int last = linesInColumn(block, columnStart, columnEnd).second;
    // The row's last piece in the column, passed in full: a point near the column's end may
    // fall inside the last letter of a line that reaches it, and land before that letter.
    int piece = index;
    while (piece < last && lines[piece + 1].y == line.y)
        ++piece;
    hitLine(piece, std::numeric_limits<int>::max(), passEndSymbol);
}

namespace {

// The point a vertical move aims at; y is -1 when no row lies that way.
QPoint verticalTarget(const CTTextPosition &caret, bool up)
{
    const QList<CTTextLine> &lines = caret.block->lines();
    const CTTextLine &line = lines.at(caret.lineIndex);
    // Blanks past the row's right edge would aim beyond the column, at the block's last line.
    const int x = line.x + std::min(caret.xInLine, line.width + line.rightRest) - 1;
    int i = caret.lineIndex;
    while (true) {
        i += up ? -1 : 1;
        if (i < 0 || i >= lines.size())
            return QPoint(x, -1);
        if (lines[i].y != line.y)
            return QPoint(x, lines[i].y + 1);
    }
}

} // namespace

void CTTextEditor::lineUp()
{
    if (!m_caret->line || !m_caret->block) {
        pageDown();
        return;
    }
    QPoint target = verticalTarget(*m_caret, true);
    if (target.y() == -1) {
        CTTextBlock *previous = m_caret->block->prevLinked(false);
        if (!previous || previous->wrapState() == -2 || previous->lines().isEmpty())
            return;
        m_caret->block = previous;
        target.setY(previous->lines().last().y + 1);
    }
    hitTest(QPoint(target.x() - 2, target.y()), false);
}

void CTTextEditor::lineDown()
{
    if (!m_caret->line || !m_caret->block)
        return;
    QPoint target = verticalTarget(*m_caret, false);
    if (target.y() == -1) {
        CTTextBlock *next = m_caret->block->nextLinked(false);
        if (!next || next->wrapState() == -2 || next->lines().isEmpty())
            return;
        m_caret->block = next;
        target.setY(next->lines().first().y + 1);
    }
    hitTest(QPoint(target.x() - 2, target.y()), false);
}

void CTTextEditor::toBlockStart(CTTextBlock *block)
{
    m_caret->block = block;
    m_caret->toBlockStart();
    // On the drop cap when the block's text begins with a paragraph that has one.
    m_caret->beforeDropCap = m_caret->paragraph && m_caret->paragraph->hasDropCap()
            && m_caret->run == m_caret->paragraph->titbits().first() && m_caret->charInRun == 0;
    pickUpAttributes();
}

void CTTextEditor::cornerHit(CTTextBlock *block)
{
    if (block->lines().isEmpty())
        return;
    m_caret->block = block;
    const QRect r = block->documentRect();
    hitTest(QPoint(r.width() - 1, r.height() - 1), false);
}

void CTTextEditor::pageUp()
{
    CTTextBlock *block = m_caret->block;
    if (!block)
        return;
    if (m_caret->line && m_caret->lineIndex == 0 && m_caret->xInLine == 0) {
        if (CTTextBlock *previous = block->prevLinked(true))
            toBlockStart(previous);
        return;
    }
    toBlockStart(block);
}

void CTTextEditor::pageDown()
{
    CTTextBlock *block = m_caret->block;
    if (!block || block->lines().isEmpty())
        return;
    // The end of the block is where the corner hit lands. A caret there or past it moves on to
    // the next block's end, whatever x its line gave it: justified blanks and trailing blanks
    // make that x differ from the line's width.
    const CTTextPosition before = *m_caret;
    cornerHit(block);
    if (!before.line || before.textOffset() < m_caret->textOffset())
        return;
    CTTextBlock *next = block->nextLinked(true);
    if (!next || next->lines().isEmpty()) {
        *m_caret = before;
        pickUpAttributes();
        return;
    }
    cornerHit(next);
}

void CTTextEditor::prevBlockStart()
{
    CTTextBlock *block = m_caret->block;
    if (!block)
        return;
    CTTextBlock *previous = block->prevLinked(true);
    toBlockStart(previous ? previous : block);
}

void CTTextEditor::nextBlockEnd()
{
    CTTextBlock *block = m_caret->block;
    if (!block)
        return;
    if (CTTextBlock *next = block->nextLinked(true))
        block = next;
    cornerHit(block);
}

void CTTextEditor::textStart()
{
    CTTextBlock *block = m_caret->block;
    CTTextContainer *container = block ? block->textContainer() : nullptr;
    if (!container)
        return;
    CTTextBlock *first = container->firstBlock();
    if (first && first->wrapState() == -2)
        first = first->nextLinked(true);
    if (!first)
        return;
    m_caret->block = first;
    m_caret->paragraphList = &container->paragraphs();
    m_caret->toTextStart();
    m_caret->lines = &first->lines();
    m_caret->line = first->lines().isEmpty() ? nullptr : first->lines().data();
    m_caret->lineIndex = 0;
    m_caret->offsetInBlock = 0;
    m_caret->charInLine = 0;
    m_caret->xInLine = 0;
    m_caret->beforeDropCap = dropCapsOn(m_caret->paragraph) && m_caret->paragraph->hasDropCap();
    pickUpAttributes();
}

void CTTextEditor::textEnd()
{
    CTTextBlock *block = m_caret->block;
    CTTextContainer *container = block ? block->textContainer() : nullptr;
    if (!container)
        return;
    CTTextBlock *last = container->lastBlock();
    while (last && last->wrapState() == -2)
        last = last->prevLinked(false);
    if (!last)
        return;
    m_caret->block = last;
    m_caret->paragraphList = &container->paragraphs();
    m_caret->toTextEnd();
    m_caret->lines = &last->lines();
    if (last->lines().isEmpty()) {
        m_caret->line = nullptr;
    } else {
        m_caret->lineIndex = int(last->lines().size()) - 1;
        m_caret->line = last->lines().data() + m_caret->lineIndex;
        const int charCount = last->flowState().charCount;
        m_caret->charInLine = charCount - m_caret->line->start - 1;
        m_caret->offsetInBlock = charCount - 1;
        m_caret->xInLine = m_caret->line->width;
    }
    // The end of a text that runs on past the last block is not laid out: no line holds it.
    if (container->overflows())
        m_caret->locate();
    pickUpAttributes();
}

void CTTextEditor::selectWord()
{
    if (!m_caret->word)
        return;
    const CTTextPosition from = *m_caret;
    m_caret->stepBack(m_caret->charInWord);
    *m_anchor = *m_caret;
    m_anchor->locate();
    *m_caret = from;
    m_caret->stepForward(from.word->count - from.charInWord);
    afterStep();
}

void CTTextEditor::selectChars(const CTTextPosition &start, int count)
{
    *m_caret = start;
    *m_anchor = start;
    m_caret->updatePointers();
    m_anchor->updatePointers();
    m_caret->locate();
    m_anchor->locate();
    m_caret->stepForward(count);
    afterStep();
}

void CTTextEditor::pickUpAttributes()
{
    if (const FontAttr *attributes = attributesBefore(*m_caret))
        *m_typing = *attributes;
}

const FontAttr *CTTextEditor::attributesBefore(const CTTextPosition &at)
{
    const Titbit *run = at.run;
    if (!run)
        return nullptr;
    if (at.charInRun == 0 && run->prev)
        run = run->prev;
    if (run->inlineBlock()) {
        const Titbit *source = run->prev;
        while (source && source->inlineBlock())
            source = source->prev;
        if (!source) {
            source = run->next;
            while (source && source->inlineBlock())
                source = source->next;
        }
        run = source;
    }
    return fontOf(run);
}

// ---------------------------------------------------------------------------------------------
// Typing attributes

void CTTextEditor::setFontAttr(const FontAttr *attributes)
{
    if (attributes)
        *m_typing = *attributes;
}

void CTTextEditor::setFontFamily(const QString &family)
{
    m_typing->family = family;
    m_typing->Inherited &= ~BaseAttr::FamilyBit;
}

void CTTextEditor::setFontSize(int size)
{
    m_typing->pointSize = std::clamp(size, 0, 255);
    m_typing->Inherited &= ~BaseAttr::SizeBit;
}

void CTTextEditor::setItalic(bool on)
{
    m_typing->italic = on;
    m_typing->Inherited &= ~BaseAttr::ItalicBit;
}

void CTTextEditor::setBold(bool on)
{
    m_typing->weight = on ? FontAttr::boldWeight : FontAttr::normalWeight;
    m_typing->Inherited &= ~BaseAttr::BoldBit;
}

void CTTextEditor::setUnderline(bool on)
{
    m_typing->underline = on;
    m_typing->Inherited &= ~BaseAttr::UnderlineBit;
}

void CTTextEditor::setScript(int script)
{
    m_typing->Script = script;
    m_typing->Inherited &= ~BaseAttr::ScriptBit;
}

void CTTextEditor::setTextColor(const QColor &color)
{
    m_typing->color = color;
    m_typing->Inherited &= ~BaseAttr::ColorBit;
}

void CTTextEditor::setTextBackgroundColor(const QColor &color)
{
    m_typing->background = color;
    m_typing->Inherited &= ~BaseAttr::BackgroundBit;
}

// ---------------------------------------------------------------------------------------------
// Splitting and joining

Titbit *CTTextEditor::splitRun(Titbit *run, int index, int x)
{
    auto second = std::make_unique<Titbit>();
    second->text = run->text.mid(index);
    second->count = run->count - index;
    second->width = run->width - x;
    second->attributes = run->attributes ? run->attributes->clone() : nullptr;
    run->text.truncate(index);
    run->count = index;
    run->width = x;
    m_caret->paragraph->titbits().insertAfter(std::move(second), run);
    return run;
}

Word *CTTextEditor::splitWord(Word *word, int index, int x)
{
    auto second = std::make_unique<Word>();
    second->kind = word->kind;
    second->count = word->count - index;
    if (x < word->width) {
        second->width = word->width - x;
        second->space = word->space;
        word->width = x;
        word->space = 0;
    } else {
        second->width = 0;
        second->space = word->space - (x - word->width);
        word->space = x - word->width;
    }
    word->count = index;
    Paragraph *p = m_caret->paragraph;
    Word *added = p->words().insertAfter(std::move(second), word);
    measureWord(p, word);
    measureWord(p, added);
    return word;
}

void CTTextEditor::splitRunAt(CTTextPosition *position)
{
    if (!position->run || position->charInRun <= 0 || position->charInRun >= position->run->count)
        return;
    atPosition(position, [&] { splitRun(position->run, position->charInRun, position->xInRun); });
    toRunStart(position, position->run->next);
    position->updateIndexes();
}

void CTTextEditor::splitWordAt(CTTextPosition *position)
{
    Word *word = position->word;
    if (!word || isSpecial(word) || position->charInWord <= 0
        || position->charInWord >= word->count)
        return;
    atPosition(position, [&] { splitWord(word, position->charInWord, position->xInWord); });
    toWordStart(position, word->next);
    position->updateIndexes();
}

void CTTextEditor::joinWordWithNext(CTTextPosition *position)
{
    Word *word = position->word;
    Word *next = word ? word->next : nullptr;
    if (!joinable(word, next))
        return;
    const int count = word->count;
    const int x = word->width + word->space;
    word->count += next->count;
    word->width += next->width;
    word->space += next->space;
    word->ascent = std::max(word->ascent, next->ascent);
    word->descent = std::max(word->descent, next->descent);
    word->kind = next->kind;
    const bool onNext = position->word == next;
    position->paragraph->words().remove(next);
    if (onNext || (position->charInWord == count && position->xInWord == x)) {
        position->charInWord = count;
        position->xInWord = x;
    }
    position->updateIndexes();
}

void CTTextEditor::joinRunWithNext(CTTextPosition *position)
{
    Titbit *run = position->run;
    Titbit *next = run ? run->next : nullptr;
    if (!next || next->inlineBlock() || !sameAttributes(run, next))
        return;
    const int count = run->count;
    const int width = run->width;
    run->text += next->text;
    run->count += next->count;
    run->width += next->width;
    position->paragraph->titbits().remove(next);
    position->charInRun = count;
    position->xInRun = width;
    position->updateIndexes();
}

void CTTextEditor::wordMetrics()
{
    if (m_caret->paragraph && m_caret->word)
        measureWord(m_caret->paragraph, m_caret->word);
}

// ---------------------------------------------------------------------------------------------
// Inserting

void CTTextEditor::startRun(const FontAttr &attributes)
{
    Titbit *run = m_caret->run;
    if (!differs(run, attributes))
        return;
    auto fresh = std::make_unique<Titbit>();
    fresh->attributes = attributes.clone();
    CTLinkedList<Titbit> &runs = m_caret->paragraph->titbits();
    Titbit *after = nullptr;
    if (m_caret->charInRun > 0 && m_caret->charInRun < run->count)
        after = splitRun(run, m_caret->charInRun, m_caret->xInRun);
    else if (m_caret->charInRun > 0)
        after = run;
    else
        after = run->prev;
    toRunStart(m_caret, runs.insertAfter(std::move(fresh), after));
    m_caret->updateIndexes();
}

void CTTextEditor::chooseRun(bool special)
{
    const FontAttr &t = *m_typing;
    Titbit *run = m_caret->run;
    // 1. Inside or at the end of a run of other attributes.
    if (m_caret->charInRun > 0 && differs(run, t)) {
        startRun(t);
    } else if (m_caret->charInRun == 0 && differs(run, t)) {
        // 2. At the start: the predecessor when it has them.
        if (run->prev && !differs(run->prev, t)) {
            m_caret->run = run->prev;
            m_caret->charInRun = run->prev->count;
            m_caret->xInRun = run->prev->width;
            m_caret->updateIndexes();
        } else {
            startRun(t);
        }
    }
    // 3. A tab or line break joins the text before it.
    run = m_caret->run;
    if (special && m_caret->charInRun == 0 && run->count > 0 && run->prev) {
        m_caret->run = run->prev;
        m_caret->charInRun = run->prev->count;
        m_caret->xInRun = run->prev->width;
        m_caret->updateIndexes();
    }
}

void CTTextEditor::putChar(char c)
{
    Paragraph *p = m_caret->paragraph;
    Titbit *r = m_caret->run;
    const int w = widthOf(r, c);
    const bool blank = c == TextChar::blank;
    Word *e = m_caret->word;
    int g = m_caret->xInWord;
    int h = e->width;
    int l = e->space;

    // 1. At a word start a blank, or any character before a special word, belongs before it.
    if (g == 0 && m_caret->charInWord == 0 && (isSpecial(e) || (blank && h > 0))) {
        if (e->prev && isSpecial(e->prev)) {
            toWordStart(m_caret, p->words().insertAfter(std::make_unique<Word>(), e->prev));
        } else if (e->prev) {
            m_caret->word = e->prev;
            m_caret->charInWord = e->prev->count;
            m_caret->xInWord = e->prev->width + e->prev->space;
        } else {
            toWordStart(m_caret, p->words().prepend(std::make_unique<Word>()));
        }
        e = m_caret->word;
        g = m_caret->xInWord;
        h = e->width;
        l = e->space;
    }

    if (blank) {
        // 2. A blank.
        if (g > 0 && g < h) {
            splitWord(e, m_caret->charInWord, g);
            e->count += 1;
            e->space += w;
            growMetrics(e, r);
            toWordStart(m_caret, e->next);
        } else if (h <= g && g < h + l) {
            e->count += 1;
            e->space += w;
            m_caret->charInWord += 1;
            m_caret->xInWord += w;
        } else {
            e->count += 1;
            e->space += w;
            growMetrics(e, r);
            if (e->next)
                toWordStart(m_caret, e->next);
            else {
                m_caret->charInWord = e->count;
                m_caret->xInWord += w;
            }
        }
    } else if (l > 0 && g == h + l) {
        // 3. A letter after the trailing blanks: a word of its own.
        auto word = std::make_unique<Word>();
        word->count = 1;
        word->width = w;
        setMetricsOf(word.get(), r);
        Word *added = p->words().insertAfter(std::move(word), e);
        if (added->next)
            toWordStart(m_caret, added->next);
        else {
            m_caret->word = added;
            m_caret->charInWord = 1;
            m_caret->xInWord = w;
        }
    } else if (l == 0 && g == h) {
        e->count += 1;
        e->width += w;
        growMetrics(e, r);
        if (e->next)
            toWordStart(m_caret, e->next);
        else {
            m_caret->charInWord = e->count;
            m_caret->xInWord = g + w;
        }
    } else if (g > h) {
        splitWord(e, m_caret->charInWord, g);
        Word *second = e->next;
        second->count += 1;
        second->width += w;
        growMetrics(second, r);
        m_caret->word = second;
        m_caret->charInWord = 1;
        m_caret->xInWord = w;
    } else {
        e->count += 1;
        e->width += w;
        growMetrics(e, r);
        m_caret->charInWord += 1;
        m_caret->xInWord += w;
    }

    // 4. The run.
    r->text.insert(m_caret->charInRun, c);
    r->count += 1;
    lengthChanged(m_caret);
    r->width += w;
    m_caret->charInRun += 1;
    m_caret->xInRun += w;
    if (m_caret->charInRun >= r->count && r->next) {
        if (sameAttributes(r, r->next) && !r->next->inlineBlock())
            joinRunWithNext(m_caret);
        else
            toRunStart(m_caret, r->next);
    }
    m_caret->updateIndexes();
}

void CTTextEditor::insertChar(char c)
{
    Paragraph *p = m_caret->paragraph;
    if (!p)
        return;
    // 1. The paragraph's second character makes the first its drop cap.
    if (dropCapsOn(p) && !p->hasDropCap() && m_caret->paragraphLength(false) > 1
        && p->words().first() && p->words().first()->kind == Word::Ordinary
        && p->words().first()->space >= 0)
        makeDropCap(m_caret);
    // 2. Typed on the drop cap: it goes before it and becomes the drop cap itself.
    const bool onDropCap = m_caret->beforeDropCap && p->hasDropCap();
    if (onDropCap)
        releaseDropCap(m_caret);
    // 3., 4.
    chooseRun(false);
    putChar(c);
    if (onDropCap) {
        CTTextPosition here = *m_caret;
        makeDropCap(&here);
        *m_caret = here;
        m_caret->beforeDropCap = false;
    }
}

void CTTextEditor::insertSpecial(char c)
{
    if (!m_caret->paragraph)
        return;
    chooseRun(true);
    Paragraph *p = m_caret->paragraph;
    Titbit *r = m_caret->run;
    r->text.insert(m_caret->charInRun, c);
    r->count += 1;
    lengthChanged(m_caret);
    m_caret->charInRun += 1;
    if (m_caret->charInRun >= r->count && r->next)
        toRunStart(m_caret, r->next);

    auto special = Paragraph::specialWord(c);
    setMetricsOf(special.get(), r);
    Word *e = m_caret->word;
    Word *added = nullptr;
    if (m_caret->charInWord > 0 && m_caret->charInWord < e->count) {
        splitWord(e, m_caret->charInWord, m_caret->xInWord);
        added = p->words().insertAfter(std::move(special), e);
    } else if (m_caret->charInWord > 0) {
        added = p->words().insertAfter(std::move(special), e);
    } else {
        added = p->words().insertAfter(std::move(special), e->prev);
    }
    if (added->next)
        toWordStart(m_caret, added->next);
    m_caret->updateIndexes();
    pickUpAttributes();
}

void CTTextEditor::insertTab() { insertSpecial(TextChar::tab); }

void CTTextEditor::insertLineBreak() { insertSpecial(TextChar::lineBreak); }

void CTTextEditor::setParagraphEndAttributes(Paragraph *paragraph, const FontAttr &attributes)
{
    // Which values are inherited counts too: undo gives back an end whose values were only
    // made its own, and a run joined to it would take the run's mask.
    Titbit *last = paragraph->titbits().last();
    if (!last || exactly(last, attributes))
        return;
    if (last->count == 1) {
        last->attributes = attributes.clone();
        if (last->prev && exactly(last->prev, attributes)) {
            last->prev->text += last->text;
            last->prev->count += 1;
            last->prev->width += last->width;
            paragraph->titbits().remove(last);
        }
    } else {
        Paragraph *saved = m_caret->paragraph;
        m_caret->paragraph = paragraph;
        splitRun(last, last->count - 1, last->width);
        m_caret->paragraph = saved;
        last->next->attributes = attributes.clone();
        last->next->width = 0;
    }
    if (Word *end = paragraph->words().last())
        setMetricsOf(end, paragraph->titbits().last());
}

void CTTextEditor::splitParagraph()
{
    Paragraph *p = m_caret->paragraph;
    if (!p)
        return;
    auto made = std::make_unique<Paragraph>(true);
    made->setStyle(*p->style());
    if (dropCapsOn(p) && p->hasDropCap())
        releaseDropCap(m_caret);
    CTTextPosition p0 = *m_caret;
    const FontAttr a = fontOf(m_caret->run) ? *fontOf(m_caret->run) : *m_typing;
    const FontAttr t = *m_typing;
    CTLinkedList<Paragraph> &paragraphs = *m_caret->paragraphList;
    Titbit *run = m_caret->run;

    if (run == p->titbits().last() && m_caret->charInRun == run->count - 1) {
        // Before the paragraph end.
        setParagraphEndAttributes(p, t);
        Paragraph *n = paragraphs.insertAfter(std::move(made), p);
        n->titbits().first()->attributes = a.clone();
        setMetricsOf(n->words().first(), n->titbits().first());
        m_caret->paragraph = n;
        m_caret->paragraphList = &paragraphs;
        toRunStart(m_caret, n->titbits().first());
        toWordStart(m_caret, n->words().first());
        m_caret->beforeDropCap = false;
        m_caret->updateIndexes();
        if (dropCapsOn(p) && p0.paragraphLength(false) > 2)
            makeDropCap(&p0);
        return;
    }
    if (run == p->titbits().first() && m_caret->charInRun == 0) {
        // At the very start: the new paragraph goes before.
        Paragraph *n = paragraphs.insertAfter(std::move(made), p->prev);
        n->titbits().first()->attributes = t.clone();
        setMetricsOf(n->words().first(), n->titbits().first());
        // A table stands above its paragraph's text: the new paragraph comes between the two, and
        // the table keeps its place above it.
        if (CTTableManager *manager = p->tableManager()) {
            n->setTableManager(manager);
            p->setTableManager(nullptr);
            manager->setParagraph(n);
        }
        if (!n->prev && m_caret->block) {
            CTTextFlowState &flow = m_caret->block->flowState();
            flow.paragraph = n;
            flow.titbit = n->titbits().first();
            flow.word = n->words().first();
            flow.charInRun = flow.xInRun = flow.charInWord = flow.xInWord = 0;
        }
        m_caret->updateIndexes();
        if (dropCapsOn(p) && m_caret->paragraphLength(false) > 2) {
            makeDropCap(m_caret);
            m_caret->toParagraphStart();
            m_caret->updateIndexes();
        }
        return;
    }
    // Inside: the text after the caret goes to the new paragraph.
    Paragraph *n = paragraphs.insertAfter(std::move(made), p);
    splitWordAt(m_caret);
    if (m_caret->charInWord > 0 && m_caret->word->next)
        toWordStart(m_caret, m_caret->word->next);
    Word *firstMoved = m_caret->word;
    Word *keptLast = firstMoved->prev;
    n->words().remove(n->words().first());
    n->words().moveRangeToFront(p->words(), firstMoved, p->words().last());
    auto end = Paragraph::specialWord(TextChar::paragraphEnd);
    {
        const CTRunMetrics metrics(&t);
        end->ascent = metrics.ascent();
        end->descent = metrics.descent();
    }
    p->words().insertAfter(std::move(end), keptLast);

    splitRunAt(m_caret);
    Titbit *firstRun = m_caret->run;
    Titbit *before = firstRun->prev;
    n->titbits().remove(n->titbits().first());
    n->titbits().moveRangeToFront(p->titbits(), firstRun, p->titbits().last());
    before->text += char(TextChar::paragraphEnd);
    before->count += 1;
    paragraphs.lengthChanged(p);
    if (t != a)
        setParagraphEndAttributes(p, t);

    m_caret->paragraph = n;
    toRunStart(m_caret, n->titbits().first());
    toWordStart(m_caret, n->words().first());
    m_caret->beforeDropCap = false;
    m_caret->updateIndexes();
    if (dropCapsOn(n) && m_caret->paragraphLength(false) > 2) {
        makeDropCap(m_caret);
        m_caret->toParagraphStart();
        m_caret->updateIndexes();
    }
    if (dropCapsOn(p) && p->length() > 2) {
        CTTextPosition old = p0;
        old.paragraph = p;
        old.toParagraphStart();
        makeDropCap(&old);
    }
}

// ---------------------------------------------------------------------------------------------
// Deleting

int CTTextEditor::deleteBefore()
{
    CTTextPosition *c = m_caret;
    Paragraph *p = c->paragraph;
    if (!p || !c->run || !c->word)
        return 1;
    // 1. Onto the ends of the predecessors.
    if (c->charInWord == 0 && c->word->prev) {
        Word *w = c->word->prev;
        c->word = w;
        c->charInWord = w->count;
        c->xInWord = w->width + (w->kind >= 0 && w->space >= 0 ? w->space : 0);
    }
    if (c->charInRun == 0 && c->run->prev) {
        Titbit *r = c->run->prev;
        c->run = r;
        c->charInRun = r->count;
        c->xInRun = r->width;
    }
    c->updateIndexes();
    // 2. Which case.
    const bool join = p->prev && c->run == p->titbits().first() && c->charInRun == 0;
    if (join) {
        // 8. The paragraph joins the previous one.
        Paragraph *previous = p->prev;
        Titbit *lastRun = previous->titbits().last();
        lastRun->text.chop(1);
        lastRun->count -= 1;
        Word *endWord = previous->words().last();
        Word *lastKeptWord = endWord->prev;
        previous->words().remove(endWord);
        Titbit *firstMovedRun = p->titbits().first();
        Word *firstMovedWord = p->words().first();
        previous->titbits().moveRangeAfter(p->titbits(), firstMovedRun, p->titbits().last(),
                                           lastRun);
        previous->words().moveRangeAfter(p->words(), firstMovedWord, p->words().last(),
                                         lastKeptWord);
        c->paragraph = previous;
        toRunStart(c, firstMovedRun);
        toWordStart(c, firstMovedWord);
        // The run that held only the paragraph end goes; the moved text then joins the run
        // before it when their attributes are equal, as it stood before the paragraph was split.
        Titbit *kept = lastRun;
        if (lastRun->count == 0) {
            kept = lastRun->prev;
            previous->titbits().remove(lastRun);
        }
        if (kept && !kept->inlineBlock() && !firstMovedRun->inlineBlock()
            && sameAttributes(kept, firstMovedRun)) {
            c->run = kept;
            joinRunWithNext(c);
        }
        if (firstMovedWord->prev && joinable(firstMovedWord->prev, firstMovedWord)) {
            Word *w = firstMovedWord->prev;
            c->word = w;
            c->charInWord = w->count;
            c->xInWord = w->width + w->space;
            joinWordWithNext(c);
        }
        c->paragraphList->remove(p);
        c->beforeDropCap = false;
        c->updateIndexes();
        wordMetrics();
        normalize(c);
        return TextChar::paragraphEnd;
    }
    Word *e = c->word;
    Titbit *r = c->run;
    const int g = c->xInWord;
    const int h = e->width;
    const int l = e->space;
    enum { Blank, Letter, Special, None } kind = None;
    if (h < g && g <= h + l)
        kind = Blank;
    else if (g <= h && l >= 0 && !(e->kind < 0))
        kind = Letter;
    else if ((g <= h && l < 0) || (g > h + l && (l < 0 || e->kind != 0)))
        kind = Special;
    // A special word stands at its end with x 0: it is special whatever its width.
    if (isSpecial(e) && c->charInWord > 0)
        kind = Special;
    if (kind == None || c->charInRun <= 0)
        return 1;

    // 3. Out of the run.
    int result = 0;
    int w = 0;
    if (r->inlineBlock()) {
        e->width = 0;
        r->width = 0;
        result = 2;
    } else {
        const char removed = r->text.at(c->charInRun - 1);
        w = removed == TextChar::tab || removed == TextChar::lineBreak
                        || removed == TextChar::paragraphEnd
                ? 0
                : widthOf(r, removed);
        r->text.remove(c->charInRun - 1, 1);
        result = uchar(removed);
    }

    if (kind == Blank || kind == Letter) {
        // 4., 5.
        (kind == Blank ? e->space : e->width) -= w;
        c->xInWord -= w;
        r->width -= w;
        c->xInRun -= w;
        r->count -= 1;
        e->count -= 1;
        c->charInWord -= 1;
        c->charInRun -= 1;
        if (e->count == 0) {
            Word *next = e->next;
            p->words().remove(e);
            toWordStart(c, next);
        } else if (kind == Blank && e->space == 0 && e->next && e->next->space >= 0
                   && e->next->kind >= 0) {
            joinWordWithNext(c);
        } else if (kind == Letter && e->width == 0 && e->prev && e->prev->space >= 0
                   && e->prev->kind >= 0) {
            Word *previous = e->prev;
            const int at = c->charInWord;
            const int joined = e->count; // the join frees e
            c->word = previous;
            c->charInWord = previous->count;
            c->xInWord = previous->width + previous->space;
            joinWordWithNext(c);
            c->charInWord = previous->count - joined + at;
        }
    } else {
        // 6. The special word goes.
        r->count -= 1;
        c->charInRun -= 1;
        Word *previous = e->prev;
        Word *next = e->next;
        p->words().remove(e);
        toWordStart(c, next);
        if (previous && next && joinable(previous, next)) {
            c->word = previous;
            c->charInWord = previous->count;
            c->xInWord = previous->width + previous->space;
            joinWordWithNext(c);
        }
    }
    lengthChanged(c);
    // 7. An emptied run goes; equal neighbours join.
    if (r->count == 0) {
        Titbit *next = r->next;
        Titbit *previous = r->prev;
        p->titbits().remove(r);
        if (next) {
            toRunStart(c, next);
            if (previous && !next->inlineBlock() && sameAttributes(previous, next)) {
                c->run = previous;
                joinRunWithNext(c);
            }
        } else if (previous) {
            c->run = previous;
            c->charInRun = previous->count;
            c->xInRun = previous->width;
        }
    }
    // 9.
    c->updateIndexes();
    wordMetrics();
    normalize(c);
    return result;
}

int CTTextEditor::backspace()
{
    Paragraph *p = m_caret->paragraph;
    if (!p)
        return 1;
    const bool atParagraphStart = m_caret->run == p->titbits().first() && m_caret->charInRun == 0;
    const bool on = dropCapsOn(p) && p->hasDropCap();
    const auto deleteDropCapChar = [&] {
        // 4. The drop cap itself goes; the next character takes its place.
        QByteArray text = p->dropCapText();
        const int removed = text.isEmpty() ? 1 : uchar(text.at(0));
        p->setDropCapText(text.mid(1));
        p->setHasDropCap(false);
        m_caret->beforeDropCap = false;
        if (m_caret->paragraphLength(false) >= 3) {
            makeDropCap(m_caret);
            m_caret->toParagraphStart();
            m_caret->updateIndexes();
        }
        return removed;
    };
    if (atParagraphStart && !p->prev) {
        // 1. The start of the text.
        if (on)
            return deleteDropCapChar();
        return 1;
    }
    if (atParagraphStart && on) {
        // 2. A later paragraph with its drop cap.
        if (!m_caret->beforeDropCap)
            return deleteDropCapChar();
        releaseDropCap(m_caret);
        m_caret->toParagraphStart();
        m_caret->beforeDropCap = false;
        m_caret->updateIndexes();
    }
    // 3.
    const int removed = deleteBefore();
    Paragraph *now = m_caret->paragraph;
    if (dropCapsOn(now) && !now->hasDropCap()) {
        makeDropCap(m_caret);
    } else if (dropCapsOn(now) && now->hasDropCap() && now->length() <= 1
               && removed != TextChar::paragraphEnd) {
        // A join keeps the drop cap; a removed letter, whichever, gives it back to the text.
        releaseDropCap(m_caret);
    }
    pickUpAttributes();
    return removed;
}

void CTTextEditor::insertText(CTTextPosition *position, const QByteArray &text,
                              const QList<FontAttr> &attributes)
{
    atPosition(position, [&] { typeText(text, attributes, false); });
}

void CTTextEditor::putBackText(const QByteArray &text, const QList<FontAttr> &attributes)
{
    typeText(text, attributes, true);
}

void CTTextEditor::typeText(const QByteArray &text, const QList<FontAttr> &attributes,
                            bool beforeDropCaps)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!attributes.isEmpty())
            *m_typing = attributes.at(std::min(i, attributes.size() - 1));
        const char c = text.at(i);
        const bool special = c == TextChar::tab || c == TextChar::lineBreak;
        // Typed on a drop cap, a tab goes after its letter; put back, it goes before it, where
        // it stood when the letter was no drop cap.
        if (special && beforeDropCaps && m_caret->beforeDropCap && m_caret->paragraph
            && m_caret->paragraph->hasDropCap())
            releaseDropCap(m_caret);
        if (c == TextChar::tab)
            insertTab();
        else if (c == TextChar::lineBreak)
            insertLineBreak();
        else if (c == TextChar::paragraphEnd)
            splitParagraph();
        else
            insertChar(c);
    }
}

QByteArray CTTextEditor::deleteTextBefore(CTTextPosition *position, int count)
{
    return atPosition(position, [&] {
        QByteArray removed;
        for (int i = 0; i < count; ++i) {
            const int c = backspace();
            if (c == 1 || c == 2)
                continue;
            removed.prepend(char(c));
        }
        return removed;
    });
}

void CTTextEditor::replaceText(CTTextPosition *position, int count, const QByteArray &text,
                               const QList<FontAttr> &attributes, bool inOrder)
{
    atPosition(position, [&] {
        for (int i = 0; i < count; ++i) {
            m_caret->next();
            backspace();
        }
        typeText(text, attributes, inOrder);
    });
}

// ---------------------------------------------------------------------------------------------
// Ranges

std::unique_ptr<CTTextContainer> CTTextEditor::takeSelection()
{
    CTTextContainer *container = m_caret->block ? m_caret->block->textContainer() : nullptr;
    if (!container)
        return nullptr;
    std::unique_ptr<CTTextContainer> taken = takeSelectionFrom(container);
    // A table goes with the paragraph that anchors it.
    for (Paragraph *p : taken->paragraphs()) {
        if (CTTableManager *manager = p->tableManager())
            manager->leaveText();
    }
    return taken;
}

namespace {

// The same character in a copy of the position's paragraphs.
CTTextPosition samePlaceIn(const CTTextPosition &position, CTTextContainer *copy)
{
    CTTextPosition there;
    there.paragraphList = &copy->paragraphs();
    there.setTextOffset(position.textOffset());
    there.beforeDropCap = position.beforeDropCap;
    there.updateIndexes();
    return there;
}

} // namespace

std::unique_ptr<CTTextContainer> CTTextEditor::copySelection() const
{
    const CTTextContainer *own = m_caret->block ? m_caret->block->textContainer() : nullptr;
    if (!own || *m_caret == *m_anchor)
        return nullptr;
    // Taken out of a copy of the whole text: the chain's own runs, words and lines stay as
    // they are laid out.
    std::unique_ptr<CTTextContainer> whole = own->copy();
    CTTextPosition caret = samePlaceIn(*m_caret, whole.get());
    CTTextPosition anchor = samePlaceIn(*m_anchor, whole.get());
    CTTextEditor engine(&caret, &anchor);
    return engine.takeSelectionFrom(whole.get());
}

std::unique_ptr<CTTextContainer> CTTextEditor::takeSelectionFrom(CTTextContainer *container)
{
    // 1. The anchor is the earlier end.
    if (*m_caret < *m_anchor)
        std::swap(*m_caret, *m_anchor);
    // 2. Drop caps inside the range go back into the text.
    if (m_anchor->beforeDropCap && m_anchor->paragraph->hasDropCap()) {
        // The letters go back before the caret's run: a caret in the same paragraph keeps its
        // place in the text, else the range ended short by them.
        const bool caretThere = m_caret->paragraph == m_anchor->paragraph;
        const int caretOffset = m_caret->paragraphOffset();
        atPosition(m_anchor, [&] { releaseDropCap(m_anchor); });
        if (caretThere) {
            m_caret->toParagraphOffset(caretOffset);
            m_caret->beforeDropCap = false;
            m_caret->updateIndexes();
        }
    }
    if (m_caret->paragraph != m_anchor->paragraph && m_caret->paragraph->hasDropCap())
        releaseDropCap(m_caret);
    // 3. Both ends on run and word boundaries.
    splitWordAt(m_caret);
    splitRunAt(m_caret);
    if (m_anchor->paragraph == m_caret->paragraph) {
        // Splitting the anchor's run or word moves what the caret points into.
        const int offset = m_caret->paragraphOffset();
        splitWordAt(m_anchor);
        splitRunAt(m_anchor);
        m_caret->toParagraphOffset(offset);
        m_caret->updateIndexes();
    } else {
        splitWordAt(m_anchor);
        splitRunAt(m_anchor);
    }
    // 4. The range out, up to its last character.
    m_anchor->updateIndexes();
    const int paragraphIndex = m_anchor->paragraphIndex;
    const int offset = m_anchor->paragraphOffset();
    CTTextPosition start = *m_anchor;
    CTTextPosition end = *m_caret;
    end.prev();
    std::unique_ptr<CTTextContainer> taken = container->takeRange(start, end);
    // 5. The seam: words, then runs. The caret stands where the range began, in that block: the
    // layout starts from the caret's block, and the blocks before the range's end would keep
    // the lines of the text taken out.
    m_caret->block = start.block;
    m_caret->paragraphList = &container->paragraphs();
    m_caret->paragraph = container->paragraphs().at(paragraphIndex);
    // The offset counts the drop cap as one place, as toParagraphOffset does.
    m_caret->toParagraphOffset(offset);
    m_caret->updateIndexes();
    if (m_caret->charInWord == 0 && m_caret->word && m_caret->word->prev
        && joinable(m_caret->word->prev, m_caret->word)) {
        Word *w = m_caret->word->prev;
        m_caret->word = w;
        m_caret->charInWord = w->count;
        m_caret->xInWord = w->width + w->space;
        joinWordWithNext(m_caret);
    }
    if (m_caret->charInRun == 0 && m_caret->run && m_caret->run->prev
        && !m_caret->run->inlineBlock() && sameAttributes(m_caret->run->prev, m_caret->run)) {
        m_caret->run = m_caret->run->prev;
        joinRunWithNext(m_caret);
    }
    normalize(m_caret);
    // 6.
    if (dropCapsOn(m_caret->paragraph) && m_caret->paragraphLength(false) >= 3)
        makeDropCap(m_caret);
    *m_anchor = *m_caret;
    return taken;
}

CTTextPosition CTTextEditor::putContainer(CTTextContainer *container)
{
    Paragraph *p = m_caret->paragraph;
    CTTextContainer *own = m_caret->block ? m_caret->block->textContainer() : nullptr;
    if (!p || !container || !own)
        return *m_caret;
    // 1.
    if (p->hasDropCap()
        && (m_caret->beforeDropCap || (dropCapsOn(p) && m_caret->paragraphOffset() <= 1)))
        releaseDropCap(m_caret);
    // 2.
    const bool atStart = m_caret->isAtTextStart();
    const int startOffset = m_caret->textOffset();
    // 3.
    splitWordAt(m_caret);
    splitRunAt(m_caret);
    // 4. The paragraphs after the first go into the chain whole, with their tables; a block
    // that cannot take Insert Table takes no table either.
    CTTextBlock *block = m_caret->block;
    const bool takesTables
            = block->kind() == CTDocObject::KindTextBlock && !block->isRightResizable();
    std::vector<Paragraph *> anchoring;
    const Paragraph *first = container->paragraphs().first();
    for (Paragraph *q = first ? first->next : nullptr; q; q = q->next) {
        if (!q->tableManager())
            continue;
        if (takesTables)
            anchoring.push_back(q);
        else
            q->setTableManager(nullptr);
    }
    CTTextPosition end = own->insertContainer(*m_caret, container);
    for (Paragraph *q : anchoring)
        q->tableManager()->enterText(block, q);
    end.block = m_caret->block;
    end.paragraphList = &own->paragraphs();
    end.updateIndexes();
    const int endOffset = end.textOffset();
    // 5. The seams joined where they may be.
    const auto joinAt = [this](int offset) {
        CTTextPosition at = *m_caret;
        at.paragraphList = m_caret->paragraphList;
        at.setTextOffset(offset);
        at.updateIndexes();
        if (at.charInWord == 0 && at.word && at.word->prev) {
            Word *w = at.word->prev;
            at.word = w;
            at.charInWord = w->count;
            at.xInWord = w->width + w->space;
            joinWordWithNext(&at);
        }
        if (at.charInRun == 0 && at.run && at.run->prev && !at.run->inlineBlock()
            && sameAttributes(at.run->prev, at.run)) {
            at.run = at.run->prev;
            joinRunWithNext(&at);
        }
    };
    if (!atStart)
        joinAt(startOffset);
    joinAt(endOffset);
    // 6.
    m_caret->setTextOffset(endOffset);
    m_caret->updateIndexes();
    CTTextPosition s = *m_caret;
    s.setTextOffset(startOffset);
    s.updateIndexes();
    // 7.
    if (dropCapsOn(s.paragraph) && !s.paragraph->hasDropCap())
        makeDropCap(&s);
    if (dropCapsOn(m_caret->paragraph) && !m_caret->paragraph->hasDropCap())
        makeDropCap(m_caret);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Drop caps

void CTTextEditor::makeDropCap(CTTextPosition *position)
{
    Paragraph *p = position->paragraph;
    if (!p || !p->dropCapText().isEmpty() || p->length() < 2)
        return;
    const Word *first = p->words().first();
    if (!first || first->kind != Word::Ordinary || first->space < 0)
        return;
    // Only a letter or a digit stands as a drop cap; a paragraph that begins with a blank or a
    // mark shows none until a letter comes first.
    const Titbit *firstRun = p->titbits().first();
    if (!firstRun || firstRun->text.isEmpty() || !takesDropCap(firstRun->text.at(0)))
        return;
    CTTextPosition saved = *m_caret;
    if (position != m_caret && m_caret->paragraph != p)
        *m_caret = *position;
    const int caretOffset = m_caret->paragraphOffset();
    const int positionOffset = position->paragraphOffset();
    m_caret->toParagraphStart();
    Titbit *run = p->titbits().first();
    if (const FontAttr *attributes = fontOf(run))
        p->dropCapFont() = *attributes;
    p->setDropCapText(run->text.left(1) + p->dropCapText());
    m_caret->next();
    m_caret->updateIndexes();
    deleteBefore();
    p->setHasDropCap(true);
    dropCapSize(m_caret);
    // The drop cap counts as one place: everybody stays where they were.
    if (saved.paragraph == p || position == m_caret) {
        m_caret->toParagraphOffset(caretOffset);
    } else {
        *m_caret = saved;
    }
    m_caret->updateIndexes();
    if (position != m_caret) {
        position->toParagraphOffset(positionOffset);
        position->updateIndexes();
    }
}

void CTTextEditor::releaseDropCap(CTTextPosition *position)
{
    Paragraph *p = position->paragraph;
    if (!p || p->dropCapText().isEmpty())
        return;
    const int caretOffset = m_caret->paragraph == p ? m_caret->paragraphOffset() : -1;
    const int positionOffset = position->paragraphOffset();
    CTTextPosition saved = *m_caret;
    if (m_caret->paragraph != p)
        *m_caret = *position;
    m_caret->toParagraphStart();
    const char c = p->dropCapText().at(0);
    p->setDropCapText(p->dropCapText().mid(1));
    p->setHasDropCap(false);
    m_caret->toParagraphStart();
    position->beforeDropCap = false;
    const FontAttr typing = *m_typing;
    *m_typing = p->dropCapFont();
    chooseRun(false);
    putChar(c);
    *m_typing = typing;
    if (caretOffset >= 0) {
        m_caret->toParagraphOffset(caretOffset);
        m_caret->beforeDropCap = false;
    } else {
        *m_caret = saved;
    }
    m_caret->updateIndexes();
    if (position != m_caret) {
        position->toParagraphOffset(positionOffset);
        position->beforeDropCap = false;
        position->updateIndexes();
    }
}

void CTTextEditor::settleDropCap(CTTextPosition *position, const DropCapState &state)
{
    Paragraph *p = position->paragraph;
    if (!p)
        return;
    if (!state.shown && p->hasDropCap())
        releaseDropCap(position);
    else if (state.shown && !p->hasDropCap() && dropCapsOn(p))
        makeDropCap(position);
    if (state.size.isValid() && p->hasDropCap() == state.shown)
        p->dropCapRect().setSize(state.size);
}

DropCapState CTTextEditor::dropCapOf(const Paragraph *paragraph)
{
    if (!paragraph)
        return DropCapState();
    return DropCapState {paragraph->hasDropCap(), paragraph->dropCapRect().size()};
}

void CTTextEditor::dropCapSize(CTTextPosition *position)
{
    Paragraph *p = position->paragraph;
    if (!p || p->dropCapText().isEmpty())
        return;
    p->dropCapRect().setSize(p->measuredDropCapSize());
}
