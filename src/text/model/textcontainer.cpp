#include "text/model/textcontainer.h"

#include "document/blocks/textblock.h"
#include "document/fills/fillxml.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmltext.h"
#include "document/xml/xmlwriter.h"
#include "tables/tablemanager.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/inlineblock.h"
#include "text/model/paragraphstyle.h"
#include "text/model/runmetrics.h"
#include "text/model/textposition.h"

#include <algorithm>
#include <charconv>
#include <limits>

using namespace TextChar;

namespace {

bool isChildElement(const CTParserTreeItem *item)
{
    return CTOpen::isElement(item) && CTOpen::isNotClosingTag(item);
}

// Calls read(item) for every child of the reader's current element, with the cursor on that
// child, and returns to the element.
template<typename Read>
void readChildren(CTOpen *reader, Read read)
{
    const CTParserTreeItemList *children = reader->children();
    for (size_t k = 0; children && k < children->size(); ++k) {
        const CTParserTreeItem *item = (*children)[k].get();
        reader->child(int(k));
        read(item);
    }
    reader->up();
}

// The text lines between a start tag and its end tag on lines of their own. The lines keep
// their line feeds; the first is the rest of the start tag's line and the last, when blank, the
// end tag's indentation, which takes the line feed before it along.
QByteArray textOf(const QStringList &lines)
{
    QByteArray text;
    for (qsizetype i = 1; i < lines.size(); ++i)
        text += lines[i].toLatin1();
    const QString &last = lines.isEmpty() ? QString() : lines.last();
    const bool indentation = lines.size() > 1
            && std::all_of(last.cbegin(), last.cend(),
                           [](QChar c) { return c == u'\t' || c == u' '; });
    if (indentation) {
        text.chop(last.size());
        if (text.endsWith('\n'))
            text.chop(1);
    }
    // A text never holds a paragraph end before a line break: such a pair is a line end of a
    // file whose line ends were made two characters.
    text.replace("\r\n", "\n");
    return text;
}

int specialKind(char c)
{
    switch (c) {
    case tab:
        return Word::Tab;
    case lineBreak:
        return Word::LineBreak;
    case paragraphEnd:
        return Word::ParagraphEnd;
    default:
        return Word::Ordinary;
    }
}

// The words of a file must cut the text as the editor would: every special character a word of
// its own kind, no special character inside an ordinary word, and the counts adding up.
bool wordsMatchText(const Paragraph *paragraph)
{
    const QByteArray text = paragraph->text();
    qsizetype at = 0;
    for (const Word *word : paragraph->words()) {
        if (word->count <= 0 || word->count > text.size() - at)
            return false;
        if (word->kind < 0) {
            if (word->count != 1 || specialKind(text[at]) != word->kind)
                return false;
        } else if (word->kind != Word::Ordinary) {
            return false;
        } else {
            for (qsizetype i = at; i < at + word->count; ++i) {
                if (specialKind(text[i]) != Word::Ordinary)
                    return false;
            }
        }
        at += word->count;
    }
    return at == text.size();
}

// The ascent and descent of a word being built, raised by every character's run.
struct WordSums
{
    int ascent = 0;
    int descent = 0;
    int width = 0;
    int space = 0;
    bool special = false;

    void raiseTo(const CTRunMetrics &metrics)
    {
        ascent = std::max(ascent, metrics.ascent());
        descent = std::max(descent, metrics.descent());
    }
};

// A paragraph end belongs at the end of the text and nowhere else. One that went missing (tools
// that settle line ends took the carriage return a file held at the end of a line) is put back
// when the paragraph must have one; stray ones inside the text are dropped.
void repairParagraphEnd(Paragraph *paragraph, bool needsEnd)
{
    Titbit *endRun = nullptr; // the run of the text's last character
    for (Titbit *run : paragraph->titbits()) {
        if (!run->text.isEmpty())
            endRun = run;
    }
    const bool hadEnd = endRun && endRun->text.endsWith(paragraphEnd);
    for (Titbit *run : paragraph->titbits()) {
        const bool endsIt = hadEnd && run == endRun;
        const qsizetype inside = run->text.size() - (endsIt ? 1 : 0);
        const qsizetype stray = run->text.indexOf(paragraphEnd);
        if (stray < 0 || stray >= inside)
            continue;
        run->text.truncate(inside);
        run->text.replace(QByteArray(1, paragraphEnd), QByteArray());
        if (endsIt)
            run->text += paragraphEnd;
        run->count = int(run->text.size());
    }
    if (hadEnd || !needsEnd)
        return;
    Titbit *last = paragraph->titbits().last();
    if (!last) {
        auto run = std::make_unique<Titbit>();
        run->attributes = std::make_unique<FontAttr>();
        last = paragraph->titbits().append(std::move(run));
    }
    last->text += paragraphEnd;
    last->count = int(last->text.size());
}

// Where a tool that trims the ends of lines took the blanks and tabs before a line break, the
// runs count more characters than they hold and the words still say which: they are put back
// where the words have them. A text the words do not explain that way is left as it is.
void restoreTrimmedLineEnds(Paragraph *paragraph)
{
    bool trimmed = false;
    for (const Titbit *run : paragraph->titbits())
        trimmed = trimmed || (run->count > run->text.size() && run->text.contains(lineBreak));
    if (!trimmed)
        return;
    const QByteArray text = paragraph->text();
    QList<std::pair<qsizetype, char>> missing; // where in the text, which character
    qsizetype at = 0;
    for (const Word *word : paragraph->words()) {
        const bool beforeBreak = at < text.size() && text[at] == lineBreak;
        if (word->kind == Word::Tab && beforeBreak) {
            missing.append({at, tab});
        } else if (word->kind < 0) {
            if (at >= text.size() || specialKind(text[at]) != word->kind)
                return;
            ++at;
        } else {
            qsizetype held = 0;
            while (held < word->count && at < text.size()
                   && specialKind(text[at]) == Word::Ordinary) {
                ++held;
                ++at;
            }
            if (held < word->count && (at >= text.size() || text[at] != lineBreak))
                return;
            for (; held < word->count; ++held)
                missing.append({at, blank});
        }
    }
    if (missing.isEmpty() || at != text.size())
        return;
    // Each run takes what is missing before its own line breaks, and must come out whole.
    QList<QByteArray> restored;
    qsizetype runStart = 0;
    qsizetype next = 0;
    for (const Titbit *run : paragraph->titbits()) {
        const qsizetype runEnd = runStart + run->text.size();
        QByteArray whole;
        qsizetype copied = runStart;
        for (; next < missing.size() && missing[next].first < runEnd; ++next) {
            whole += text.mid(copied, missing[next].first - copied);
            whole += missing[next].second;
            copied = missing[next].first;
        }
        whole += text.mid(copied, runEnd - copied);
        if (whole.size() != run->count)
            return;
        restored.append(whole);
        runStart = runEnd;
    }
    qsizetype k = 0;
    for (Titbit *run : paragraph->titbits())
        run->text = restored[k++];
}

// A drop cap with no placement is drawn nowhere: its letters go back to the front of the text,
// where a file written after the drop cap was switched off still holds them.
void restoreUnplacedDropCap(Paragraph *paragraph)
{
    const DropCapsStyle *caps = paragraph->style()->dropCaps();
    Titbit *first = paragraph->titbits().first();
    if (paragraph->dropCapText().isEmpty() || !first || !first->fontAttr()
        || (caps && caps->Position != DropCapsStyle::None))
        return;
    QByteArray letters;
    for (const char c : paragraph->dropCapText()) {
        if (specialKind(c) == Word::Ordinary)
            letters += c;
    }
    first->text.prepend(letters);
    first->count += int(letters.size());
    paragraph->setDropCapText(QByteArray());
    paragraph->setHasDropCap(false);
}

} // namespace

CTTextContainer::CTTextContainer(CTTextBlock *block, bool withDefault)
    : m_firstBlock(block), m_lastBlock(block)
{
    if (withDefault)
        m_paragraphs.append(std::make_unique<Paragraph>(true));
}

CTTextContainer::CTTextContainer(CTTextBlock *firstBlock, CTTextBlock *lastBlock)
    : m_firstBlock(firstBlock), m_lastBlock(lastBlock)
{ }

CTTextContainer::~CTTextContainer() = default;

// ---------------------------------------------------------------------------------------------
// Blocks of the chain

int CTTextContainer::blockIndex(const CTTextBlock *block) const
{
    int i = 0;
    for (const CTTextBlock *b = m_firstBlock; b; b = b->nextLinked(false), ++i) {
        if (b == block)
            return i;
    }
    return -1;
}

// Line layout keeps the blocks' starting paragraphs in text order, so the search may begin at
// any block before the answer: it goes back from the given block to one that starts before the
// paragraph and runs forward from there.
CTTextBlock *CTTextContainer::blockOfParagraph(const Paragraph *paragraph, bool atStart,
                                               CTTextBlock *near) const
{
    const int k = m_paragraphs.indexOf(paragraph);
    if (atStart && k == 0)
        return m_firstBlock;
    // A block's starting paragraph is kept from its last layout: an edit since may have
    // destroyed it, so it is looked for, never read.
    const auto startIndex = [this](const CTTextBlock *b) {
        return m_paragraphs.indexOfKept(b->flowState().paragraph);
    };
    CTTextBlock *from = near && near->textContainer() == this ? near : m_firstBlock;
    while (from && from != m_firstBlock && (from->wrapState() == -2 || startIndex(from) >= k))
        from = from->prevLinked(false);
    if (!from)
        from = m_firstBlock;
    CTTextBlock *answer = nullptr;
    for (CTTextBlock *b = from; b; b = b->nextLinked(false)) {
        if (b->wrapState() == -2)
            continue;
        const int j = startIndex(b);
        if (j < 0) // its start is gone: the next layout tells where it begins
            continue;
        if (j > k)
            break;
        if (j == k && atStart) {
            if (b->flowState().word == paragraph->words().first())
                answer = b;
            break;
        }
        answer = b;
    }
    return answer ? answer : m_firstBlock;
}

int CTTextContainer::laidOutLength() const
{
    CTTextBlock *last = m_lastBlock;
    while (last && last->wrapState() == -2)
        last = last->prevLinked(false);
    if (!last || last->wrapState() != -1)
        return -1;
    CTTextPosition start;
    start.block = last;
    start.toBlockStart();
    return start.textOffset() + last->flowState().charCount;
}

bool CTTextContainer::overflows() const
{
    const int laidOut = laidOutLength();
    return laidOut >= 0 && laidOut < length();
}

bool CTTextContainer::isPastLayout(int textOffset) const
{
    const int laidOut = laidOutLength();
    return laidOut >= 0 && laidOut < length() && textOffset >= laidOut;
}

int CTTextContainer::length() const
{
    const Paragraph *last = m_paragraphs.last();
    return last ? m_paragraphs.offsetOf(last) + last->length() : 0;
}

void CTTextContainer::noteGrowingBlock(CTTextBlock *block)
{
    m_growingBlocks.removeAll(nullptr);
    if (block && !m_growingBlocks.contains(block))
        m_growingBlocks.append(block);
}

void CTTextContainer::splitAfter(CTTextBlock *block)
{
    if (block && block->textContainer() == this)
        block->splitChainAfter();
}

void CTTextContainer::join(CTTextContainer *other)
{
    if (other && other != this && m_lastBlock && other->m_firstBlock)
        m_lastBlock->joinChain(other->m_firstBlock);
}

// ---------------------------------------------------------------------------------------------
// Taking, copying and inserting text

std::unique_ptr<CTTextContainer> CTTextContainer::takeRange(const CTTextPosition &start,
                                                            const CTTextPosition &end)
{
    Paragraph *a = start.paragraph;
    Paragraph *b = end.paragraph;
    auto taken = std::make_unique<CTTextContainer>(start.block, end.block);
    if (!a || !b || !start.run || !start.word)
        return taken;
    auto first = std::make_unique<Paragraph>(false);
    first->setStyle(*a->style());
    Titbit *lastRun = a == b ? end.run : a->titbits().last();
    Word *lastWord = a == b ? end.word : a->words().last();
    first->titbits().moveRangeToFront(a->titbits(), start.run, lastRun);
    first->words().moveRangeToFront(a->words(), start.word, lastWord);
    Paragraph *p = taken->m_paragraphs.append(std::move(first));

    if (a != b) {
        taken->m_paragraphs.moveRangeAfter(m_paragraphs, a->next, b, p);
        if (end.run)
            a->titbits().moveRangeAfter(b->titbits(), end.run->next, b->titbits().last(),
                                        a->titbits().last());
        if (end.word)
            a->words().moveRangeAfter(b->words(), end.word->next, b->words().last(),
                                      a->words().last());
    }

    m_paragraphs.lengthChanged(a);
    const Word *lastLeft = a->words().last();
    if (lastLeft && lastLeft->kind == Word::ParagraphEnd)
        return taken;
    // The range took this paragraph's end: the next paragraph's text joins it.
    Paragraph *n = a->next;
    if (!n)
        return taken;
    a->titbits().moveRangeAfter(n->titbits(), n->titbits().first(), n->titbits().last(),
                                a->titbits().last());
    a->words().moveRangeAfter(n->words(), n->words().first(), n->words().last(), a->words().last());
    taken->m_paragraphs.append(m_paragraphs.take(n));
    return taken;
}

std::unique_ptr<CTTextContainer> CTTextContainer::copy() const
{
    auto copy = std::make_unique<CTTextContainer>(nullptr, nullptr);
    copy->m_paragraphs.copyRange(m_paragraphs.first(), m_paragraphs.last());
    return copy;
}

CTTextPosition CTTextContainer::insertContainer(const CTTextPosition &at,
                                                CTTextContainer *container)
{
    CTTextPosition after = at;
    Paragraph *p = at.paragraph;
    Paragraph *f = container ? container->m_paragraphs.first() : nullptr;
    Paragraph *l = container ? container->m_paragraphs.last() : nullptr;
    if (!p || !f)
        return after;
    // Before the run and word that begin at the position; at the end when there are none.
    Titbit *runAnchor = at.run ? at.run->prev : p->titbits().last();
    Word *wordAnchor = at.word ? at.word->prev : p->words().last();
    p->titbits().moveRangeAfter(f->titbits(), f->titbits().first(), f->titbits().last(), runAnchor);
    p->words().moveRangeAfter(f->words(), f->words().first(), f->words().last(), wordAnchor);
    m_paragraphs.lengthChanged(p);
    if (f != l) {
        if (at.run)
            l->titbits().moveRangeAfter(p->titbits(), at.run, p->titbits().last(),
                                        l->titbits().last());
        if (at.word)
            l->words().moveRangeAfter(p->words(), at.word, p->words().last(), l->words().last());
        m_paragraphs.moveRangeAfter(container->m_paragraphs, f->next, l, p);
        after.paragraph = l;
        after.runList = &l->titbits();
        after.wordList = &l->words();
    }
    after.charInRun = 0;
    after.xInRun = 0;
    after.charInWord = 0;
    after.xInWord = 0;
    return after;
}

// ---------------------------------------------------------------------------------------------
// Plain text

QString CTTextContainer::plainText() const
{
    QByteArray text;
    for (const Paragraph *paragraph : m_paragraphs)
        text += paragraph->text();
    return QString::fromLatin1(text);
}

void CTTextContainer::appendPlainText(const QString &text, const FontAttr &attributes)
{
    const QByteArray bytes = text.toLatin1();
    const CTRunMetrics metrics(&attributes);
    const int ascent = metrics.ascent();
    const int descent = metrics.descent();
    const auto newWord = [&] {
        auto word = std::make_unique<Word>();
        word->ascent = ascent;
        word->descent = descent;
        return word;
    };

    qsizetype start = 0;
    bool endedParagraph = false;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf(paragraphEnd, start);
        end = end < 0 ? bytes.size() : end + 1;
        auto paragraph = std::make_unique<Paragraph>(false);
        auto run = std::make_unique<Titbit>();
        run->text = bytes.mid(start, end - start);
        run->attributes = std::make_unique<FontAttr>(attributes);
        auto word = newWord();
        bool inBlanks = false;
        const auto finish = [&] {
            if (word->count > 0) {
                paragraph->words().append(std::move(word));
                word = newWord();
            }
            inBlanks = false;
        };
        for (const char c : std::as_const(run->text)) {
            ++run->count;
            if (c == tab || c == lineBreak || c == paragraphEnd) {
                finish();
                auto special = Paragraph::specialWord(c);
                special->ascent = ascent;
                special->descent = descent;
                paragraph->words().append(std::move(special));
            } else if (c == blank) {
                const int w = metrics.charWidth(uchar(c));
                run->width += w;
                word->space += w;
                ++word->count;
                inBlanks = true;
            } else {
                if (inBlanks)
                    finish();
                const int w = metrics.charWidth(uchar(c));
                ++word->count;
                word->width += w;
                run->width += w;
            }
        }
        finish();
        endedParagraph = paragraph->words().last()
                && paragraph->words().last()->kind == Word::ParagraphEnd;
        paragraph->titbits().append(std::move(run));
        m_paragraphs.append(std::move(paragraph));
        start = end;
    }
    if (endedParagraph)
        m_paragraphs.append(std::make_unique<Paragraph>(false));
}

// ---------------------------------------------------------------------------------------------
// Measuring and merging

bool CTTextContainer::measureParagraph(Paragraph *paragraph)
{
    Word *word = paragraph->words().first();
    int missing = word ? word->count : 0;
    WordSums sums;
    const auto store = [&](Word *w) {
        w->ascent = sums.ascent;
        w->descent = sums.descent;
        if (!sums.special) {
            w->width = sums.width;
            w->space = sums.space;
        }
    };
    // Makes the next word with characters current, storing the gathered metrics first.
    const auto nextWord = [&] {
        while (word && missing == 0) {
            store(word);
            word = word->next;
            missing = word ? word->count : 0;
            sums = WordSums();
        }
    };

    for (Titbit *run : paragraph->titbits()) {
        if (run->inlineBlock()) {
            // The block's word keeps the metrics it got when the block was put in.
            nextWord();
            if (word) {
                word = word->next;
                missing = word ? word->count : 0;
                sums = WordSums();
            }
            continue;
        }
        const CTRunMetrics metrics(run->attributes.get());
        run->width = 0;
        const qsizetype n = std::min<qsizetype>(run->count, run->text.size());
        for (qsizetype i = 0; i < n; ++i) {
            nextWord();
            if (!word)
                break; // words shorter than the runs: nothing left to measure into
            const char c = run->text[i];
            sums.raiseTo(metrics);
            if (c == tab || c == lineBreak || c == paragraphEnd) {
                sums.special = true;
            } else {
                const int w = metrics.charWidth(uchar(c));
                if (c == blank)
                    sums.space += w;
                else
                    sums.width += w;
                run->width += w;
            }
            --missing;
        }
    }
    if (!word)
        return false;
    word->ascent = sums.ascent;
    word->descent = sums.descent;
    const bool sized = sums.width != 0 || sums.space != 0;
    if (sized && !sums.special) {
        word->width = sums.width;
        word->space = sums.space;
    }
    return sized;
}

bool CTTextContainer::measureAll()
{
    bool result = false;
    for (Paragraph *paragraph : m_paragraphs)
        result = measureParagraph(paragraph);
    return result;
}

void CTTextContainer::mergeRuns(Paragraph *paragraph)
{
    for (Titbit *run = paragraph->titbits().first(); run; run = run->next) {
        const FontAttr *attributes = run->fontAttr();
        if (!attributes)
            continue;
        while (Titbit *next = run->next) {
            const FontAttr *nextAttributes = next->fontAttr();
            if (!nextAttributes || !nextAttributes->sameAs(*attributes))
                break;
            run->width += next->width;
            run->count += next->count;
            run->text += next->text;
            paragraph->titbits().remove(next);
        }
    }
}

void CTTextContainer::mergeAllRuns()
{
    for (Paragraph *paragraph : m_paragraphs)
        mergeRuns(paragraph);
}

void CTTextContainer::applyFontAttr(const FontAttr &attributes, quint16 mask)
{
    if (mask == 0)
        return;
    for (Paragraph *paragraph : m_paragraphs) {
        for (Titbit *run : paragraph->titbits()) {
            if (FontAttr *own = run->fontAttr())
                own->merge(&attributes, mask);
        }
    }
}

std::pair<qint32, qint32> CTTextContainer::paragraphStyleMask(const CTTextPosition &a,
                                                              const CTTextPosition &b,
                                                              bool whole) const
{
    const Paragraph *reference = nullptr;
    const Paragraph *last = nullptr;
    if (whole) {
        reference = m_paragraphs.first();
        last = m_paragraphs.last();
    } else {
        CTTextPosition first = a;
        CTTextPosition second = b;
        if (second < first)
            std::swap(first, second);
        reference = first.paragraph;
        last = second.paragraph;
    }
    std::pair<qint32, qint32> masks {0, 0};
    if (!reference || reference == last)
        return masks;
    for (const Paragraph *p = reference->next; p; p = p->next) {
        const auto [style, dropCaps] = reference->style()->difference(p->style());
        masks.first |= style;
        masks.second |= dropCaps;
        if (p == last)
            break;
    }
    return masks;
}

void CTTextContainer::clear() { m_paragraphs.clear(); }

// ---------------------------------------------------------------------------------------------
// XML

void CTTextContainer::writeXml(CTXmlWriter *writer, bool) const
{
    if (!writer)
        return;
    writer->writeStartTag(writer->addElement(FillXml::element("TextContainer", {})));
    for (const Paragraph *paragraph : m_paragraphs)
        writeParagraph(writer, paragraph);
    writer->writeEndTag();
}

void CTTextContainer::writeParagraph(CTXmlWriter *writer, const Paragraph *paragraph)
{
    using NumberText::fromInt;
    const QRect &dropCap = paragraph->dropCapRect();
    // The drop cap text is typed by the user: escaped like text, so that a quote cannot end
    // the attribute.
    const QString dropCapData = fromInt(dropCap.height()) + QLatin1Char(',')
            + fromInt(dropCap.width()) + QLatin1Char(',') + fromInt(paragraph->hasDropCap() ? 1 : 0)
            + QLatin1Char(',') + CTXmlWriter::escape(QString::fromLatin1(paragraph->dropCapText()));
    writer->writeStartTag(writer->addElement(
            FillXml::element("Paragraph",
                             {{"TableID", NumberText::fromUInt(paragraph->tableId())},
                              {"DropCapData", dropCapData}})));
    paragraph->style()->writeXml(writer);
    for (const Titbit *run : paragraph->titbits())
        writeTitbit(writer, run);
    for (const Word *word : paragraph->words())
        writeWord(writer, word);
    if (const CTTableManager *manager = paragraph->tableManager())
        manager->writeXml(writer);
    writer->writeEndTag();
}

// The text goes on lines of its own, cut at its line feeds; the reader joins the lines with
// their line feeds, so that a line break inside a run survives.
void CTTextContainer::writeTitbit(CTXmlWriter *writer, const Titbit *run)
{
    writer->writeStartTag(writer->addElement(
            FillXml::element("Titbit", {{"TitbitData", NumberText::fromUInt(uint(run->count))}})));
    // An inline block has no form in a file; its character is kept with plain attributes.
    if (const FontAttr *attributes = run->fontAttr())
        attributes->writeXml(writer);
    else
        FontAttr().writeXml(writer);
    // The paragraph end is written as a reference: a raw carriage return ends its line, and
    // tools that settle line ends or trim the ends of lines take it away. So are the blanks and
    // tabs that end a line, before a line break or the run's end, which such tools trim.
    auto text = std::make_unique<CTXmlElement>();
    for (const QByteArray &line : run->text.split('\n')) {
        QString written = CTXmlWriter::escape(QString::fromLatin1(line))
                                  .replace(QLatin1Char(paragraphEnd), QLatin1String("&#13;"));
        qsizetype kept = written.size();
        while (kept > 0 && (written[kept - 1] == u' ' || written[kept - 1] == u'\t'))
            --kept;
        if (kept < written.size()) {
            QString trailing;
            for (qsizetype i = kept; i < written.size(); ++i)
                trailing += written[i] == u' ' ? QLatin1String("&#x20;") : QLatin1String("&#x9;");
            written.replace(kept, written.size() - kept, trailing);
        }
        text->addText(written);
    }
    writer->writeStartTag(writer->addElement(std::move(text)));
    writer->up();
    writer->writeEndTag();
}

// A text has many words: each goes straight to the output, without an element of its own.
void CTTextContainer::writeWord(CTXmlWriter *writer, const Word *word)
{
    char data[3 * 12];
    char *end = data;
    for (const int value : {word->space, word->count, word->kind}) {
        if (end != data)
            *end++ = ',';
        end = std::to_chars(end, data + sizeof data, value).ptr;
    }
    writer->writeEmptyElement(QLatin1StringView("Word"), QLatin1StringView("WordData"),
                              QByteArrayView(data, end - data));
}

void CTTextContainer::readXml(CTOpen *reader, bool takeIds)
{
    if (!reader)
        return;
    readChildren(reader, [&](const CTParserTreeItem *item) {
        if (!isChildElement(item) || CTOpen::name(item).startsWith(QLatin1Char('\n')))
            return;
        Paragraph *paragraph = m_paragraphs.append(std::make_unique<Paragraph>(false));
        readParagraph(reader, paragraph, takeIds);
        restoreTrimmedLineEnds(paragraph);
        // A paragraph end was written where the words have one, or where a run counts more
        // characters than it holds: a tool that settles line ends took it.
        bool ended = false;
        for (const Titbit *run : paragraph->titbits())
            ended = ended || run->count > run->text.size();
        for (const Word *word : paragraph->words())
            ended = ended || word->kind == Word::ParagraphEnd;
        trimRunTexts(paragraph);
        repairParagraphEnd(paragraph, ended);
        restoreUnplacedDropCap(paragraph);
        // A file keeps no font for the capital: it was taken from the text it heads.
        if (!paragraph->dropCapText().isEmpty() && paragraph->titbits().first()
            && paragraph->titbits().first()->fontAttr())
            paragraph->dropCapFont() = *paragraph->titbits().first()->fontAttr();
        // A drop cap stored with no size (a line count of 0 once made one) would hide its
        // letter: it is sized as a new one is.
        const QRect &dropCap = paragraph->dropCapRect();
        if (!paragraph->dropCapText().isEmpty() && (dropCap.height() < 1 || dropCap.width() < 1))
            paragraph->dropCapRect().setSize(paragraph->measuredDropCapSize());
        // Words that do not cut the text as the editor would are made anew from it.
        if (!wordsMatchText(paragraph))
            paragraph->rebuildWords();
        for (Word *word : paragraph->words()) {
            if (word->isSpecial())
                word->space = word->kind;
        }
        measureParagraph(paragraph);
    });
}

void CTTextContainer::readParagraph(CTOpen *reader, Paragraph *paragraph, bool takeIds)
{
    const FillXml::Values values(reader->openElement());
    paragraph->setTableId(NumberText::toUInt(values.text(0)));
    // Three numbers, then the drop cap text: all the rest, commas included.
    const QString dropCapData = values.text(1);
    QRect &rect = paragraph->dropCapRect();
    const auto dropCapSize = [&dropCapData](int k) {
        return Paragraph::heldDropCapSize(
                NumberText::toInt(fieldViewAt(dropCapData, k, QLatin1Char(','), 1)));
    };
    rect.setHeight(dropCapSize(0));
    rect.setWidth(dropCapSize(1));
    paragraph->setHasDropCap(NumberText::toInt(fieldViewAt(dropCapData, 2, QLatin1Char(','), 1))
                             != 0);
    const int third = findNth(dropCapData, QLatin1Char(','), 2);
    QString dropCapText = third < 0 ? QString() : dropCapData.mid(third + 1);
    decodeCharacterEntities(dropCapText);
    paragraph->setDropCapText(dropCapText.toLatin1());

    readChildren(reader, [&](const CTParserTreeItem *item) {
        if (!isChildElement(item))
            return;
        const QString name = CTOpen::name(item);
        if (name == QLatin1String("Titbit")) {
            auto run = std::make_unique<Titbit>();
            run->attributes = std::make_unique<FontAttr>();
            readTitbit(reader, paragraph->titbits().append(std::move(run)));
        } else if (name == QLatin1String("Word")) {
            readWord(reader, paragraph->words().append(std::make_unique<Word>()));
        } else if (name == QLatin1String("ParagraphStyle")) {
            paragraph->style()->readXml(reader);
        } else if (name == QLatin1String("TableManager")) {
            auto *manager = new CTTableManager; // the paragraph keeps it
            manager->setFirstFrame(m_firstBlock);
            manager->readXml(reader, takeIds);
            manager->setParagraph(paragraph);
            paragraph->setTableManager(manager);
        }
    });
}

void CTTextContainer::readTitbit(CTOpen *reader, Titbit *run)
{
    const FillXml::Values values(reader->openElement());
    bool ok = false;
    const uint count = NumberText::toUInt(values.text(0), &ok);
    // A count that is no number or 0 is refused: the run keeps the text it carries.
    const bool counted = ok && count > 0;
    run->count = int(qMin(count, uint(std::numeric_limits<int>::max())));
    readChildren(reader, [&](const CTParserTreeItem *item) {
        if (!CTOpen::isElement(item)) {
            run->text = textOf(CTOpen::text(item));
        } else if (CTOpen::isNotClosingTag(item)
                   && CTOpen::name(item) == QLatin1String("FontAttr")) {
            FontAttr *attributes = run->fontAttr();
            attributes->readXml(reader);
            // A file holds no inline blocks: whatever its Type says, the run is text.
            attributes->Type = BaseAttr::TextKind;
        }
    });
    if (!counted)
        run->count = int(run->text.size());
}

void CTTextContainer::readWord(CTOpen *reader, Word *word)
{
    const FillXml::Values values(reader->openElement());
    word->space = values.field(0, 0);
    word->count = values.field(0, 1);
    word->kind = values.field(0, 2);
}

void CTTextContainer::trimRunTexts(Paragraph *paragraph)
{
    for (Titbit *run : paragraph->titbits()) {
        run->text.truncate(run->count);
        run->count = int(run->text.size());
    }
}
