#include "text/model/paragraph.h"

#include "tables/tablemanager.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/inlineblock.h"
#include "text/model/paragraphstyle.h"
#include "text/model/runmetrics.h"

using namespace TextChar;

Titbit::Titbit(const Titbit &other)
    : CTListNode<Titbit>(other),
      text(other.text),
      width(other.width),
      count(other.count),
      attributes(other.attributes ? other.attributes->clone() : nullptr)
{ }

FontAttr *Titbit::fontAttr() const { return dynamic_cast<FontAttr *>(attributes.get()); }

InlineBlock *Titbit::inlineBlock() const { return dynamic_cast<InlineBlock *>(attributes.get()); }

std::unique_ptr<Word> Paragraph::specialWord(char c)
{
    auto word = std::make_unique<Word>();
    word->kind = c == tab ? Word::Tab : c == lineBreak ? Word::LineBreak : Word::ParagraphEnd;
    word->space = word->kind;
    word->count = 1;
    return word;
}

Paragraph::Paragraph(bool withDefault) : m_style(std::make_unique<ParagraphStyle>())
{
    if (!withDefault)
        return;
    auto run = std::make_unique<Titbit>();
    run->text = QByteArray(1, paragraphEnd);
    run->count = 1;
    run->attributes = std::make_unique<FontAttr>();
    const CTRunMetrics metrics(run->attributes.get());
    auto word = specialWord(paragraphEnd);
    word->ascent = metrics.ascent();
    word->descent = metrics.descent();
    m_titbits.append(std::move(run));
    m_words.append(std::move(word));
}

Paragraph::Paragraph(const Paragraph &other)
    : CTListNode<Paragraph>(other),
      m_tableId(other.m_tableId),
      m_style(std::make_unique<ParagraphStyle>(*other.m_style)),
      m_tableManager(other.m_tableManager),
      m_dropCapRect(other.m_dropCapRect),
      m_dropCapText(other.m_dropCapText),
      m_dropCapFont(other.m_dropCapFont),
      m_dropCapBottom(other.m_dropCapBottom),
      m_hasDropCap(other.m_hasDropCap)
{
    m_titbits.copyRange(other.m_titbits.first(), other.m_titbits.last());
    m_words.copyRange(other.m_words.first(), other.m_words.last());
    if (m_tableManager)
        m_tableManager->hold();
}

Paragraph::~Paragraph()
{
    if (m_tableManager)
        m_tableManager->release();
}

void Paragraph::setTableManager(CTTableManager *manager)
{
    if (manager == m_tableManager)
        return;
    if (manager)
        manager->hold();
    CTTableManager *old = std::exchange(m_tableManager, manager);
    if (old)
        old->release();
}

void Paragraph::setStyle(const ParagraphStyle &style) { *m_style = style; }

QByteArray Paragraph::text() const
{
    QByteArray text;
    for (const Titbit *run : m_titbits)
        text += run->text;
    return text;
}

int Paragraph::length() const
{
    int n = 0;
    for (const Titbit *run : m_titbits)
        n += run->count;
    return n;
}

// A word is its non-blank characters and the blanks after them; blanks at the start, or after
// a special word, make a word of their own.
void Paragraph::rebuildWords()
{
    m_words.clear();
    auto word = std::make_unique<Word>();
    bool inBlanks = false;
    const auto finish = [&] {
        if (word->count > 0) {
            m_words.append(std::move(word));
            word = std::make_unique<Word>();
        }
        inBlanks = false;
    };
    for (const char c : text()) {
        if (c == tab || c == lineBreak || c == paragraphEnd) {
            finish();
            m_words.append(specialWord(c));
        } else if (c == blank) {
            ++word->count;
            inBlanks = true;
        } else {
            if (inBlanks)
                finish();
            ++word->count;
        }
    }
    finish();
}

QSize Paragraph::measuredDropCapSize() const
{
    if (m_dropCapText.isEmpty())
        return m_dropCapRect.size();
    const ParagraphStyle *style = m_style.get();
    const auto spaced = [style](qint64 h) {
        switch (style->LineSpaceType) {
        case ParagraphStyle::OneAndHalf:
            return h + h / 2;
        case ParagraphStyle::Double:
            return h + h;
        case ParagraphStyle::Multiple:
            return h + h * style->LineSpace;
        case ParagraphStyle::Exact:
            return h + style->LineSpace;
        default:
            return h;
        }
    };
    // From the capital's own font: wherever the caret stands, the drop cap keeps its size.
    const CTRunMetrics body(&m_dropCapFont);
    const DropCapsStyle *caps = style->dropCaps();
    // Many lines of wide spacing make a size that a saved file could not give back; a line
    // held first keeps the product within 64 bits.
    // Lines as far apart as layout sets them: a font's leading, above or below 0, moves none.
    const qint64 line = heldDropCapSize(spaced(qint64(body.ascent()) + body.descent()));
    // Over no lines the letter would not show at all: it spans one at least.
    const int lines = caps ? std::max(caps->LineCount, 1) : 2;
    const int height = heldDropCapSize(lines * line);
    FontAttr capFont = m_dropCapFont;
    capFont.family = caps ? caps->FontName : capFont.family;
    capFont.weight = FontAttr::normalWeight;
    capFont.italic = false;
    // As wide as the letter drawn: from the capitals of the first line down to the baseline of
    // the last.
    capFont.pointSize = capitalFontSize(capFont, (lines - 1) * line + body.capHeight());
    const int width = heldDropCapSize(CTRunMetrics(&capFont).charWidth(uchar(m_dropCapText.at(0))));
    return QSize(width, height);
}

int Paragraph::capitalFontSize(FontAttr font, long long capitalHeight)
{
    // Measured large, where the rounding of whole pixels weighs least.
    constexpr int measuredAt = 200;
    font.pointSize = measuredAt;
    const int measured = CTRunMetrics(&font).capHeight();
    if (measured <= 0)
        return std::max(heldDropCapSize(capitalHeight), 1);
    return std::max(heldDropCapSize((capitalHeight * measuredAt + measured / 2) / measured), 1);
}

QRect Paragraph::placedDropCap() const
{
    const QRect &r = m_dropCapRect;
    if (r.height() <= 0 || m_dropCapBottom < r.top() || m_dropCapBottom >= r.bottom())
        return r;
    const int height = m_dropCapBottom - r.top() + 1;
    // Narrowed as the letter is, rounded up so that the text does not touch it.
    const int width = int((qint64(r.width()) * height + r.height() - 1) / r.height());
    return QRect(r.left(), r.top(), width, height);
}
