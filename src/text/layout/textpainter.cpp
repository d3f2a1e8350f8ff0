#include "text/layout/textpainter.h"

#include "document/blocks/textblock.h"
#include "document/colorvalue.h"
#include "document/paintcontext.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/inlineblock.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/runmetrics.h"
#include "text/model/tabstyle.h"
#include "text/model/textcontainer.h"
#include "text/runinstance.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr uchar pilcrow = 182;

// The baseline of the last of the count lines beside the drop cap, whose lines begin at first.
// A paragraph shorter than the drop cap gets the lines it would have, spaced as its own.
int dropCapBaseline(const QList<CTTextLine> &lines, qsizetype first, const QRect &rect, int count)
{
    int firstTop = 0;
    int lastTop = 0;
    int ascent = 0;
    int descent = 0;
    int rows = 0;
    for (qsizetype i = first; i < lines.size() && lines.at(i).y < rect.bottom(); ++i) {
        const CTTextLine &line = lines.at(i);
        if (rows > 0 && line.y == lastTop) { // a further tab piece of the same line
            ascent = std::max(ascent, line.ascent);
            descent = std::max(descent, line.descent);
            continue;
        }
        if (rows == count)
            break;
        if (rows == 0)
            firstTop = line.y;
        ++rows;
        lastTop = line.y;
        ascent = line.ascent;
        descent = line.descent;
    }
    if (rows == 0)
        return rect.bottom();
    const qint64 pitch
            = rows > 1 ? (qint64(lastTop) - firstTop) / (rows - 1) : qint64(ascent) + descent;
    // A line's last row is its top + ascent + descent - 1.
    if (pitch <= 0 || rows >= count
        || qint64(lastTop) + pitch + ascent + descent - 1 > rect.bottom())
        return lastTop + ascent;
    // Lines the paragraph would have are no lines of the block: the rectangle's bottom is the
    // lowest the letter goes.
    qint64 top = lastTop;
    for (; rows < count && top + pitch + ascent + descent - 1 <= rect.bottom(); ++rows)
        top += pitch;
    return int(std::min<qint64>(top + ascent, rect.bottom()));
}

bool isJustified(const Paragraph *p)
{
    return p->style() && p->style()->Align == ParagraphStyle::AlignJustify;
}

QString latin1(uchar c) { return QString(QChar(c)); }

// Under a zoom the font engine snaps each glyph to a whole device pixel and draws it at its
// hinted width: at small zooms a blank of two pixels comes and goes, and words run together.
// The glyph's outline, filled, keeps the fractional place and the scaled width of the layout.
void drawGlyph(QPainter *painter, QPoint at, const QString &glyph, bool outline)
{
    if (!outline) {
        painter->drawText(at, glyph);
        return;
    }
    QPainterPath path;
    path.addText(at, painter->font(), glyph);
    const bool smooth = painter->testRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, painter->pen().color());
    painter->setRenderHint(QPainter::Antialiasing, smooth);
}

QByteArray capitalsOf(const QByteArray &text)
{
    QByteArray upper = text;
    for (char &c : upper) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return upper;
}

} // namespace

// What the drawing of one line carries from chunk to chunk.
struct CTTextPainter::LineState
{
    int xReached = 0;
    int carry = 0; // extra x of justified blanks drawn so far in the line
    int skip = 0; // the line's opening tab, not drawn
    double ratio = 0; // justification extra per unit of blank width
};

CTTextPainter::CTTextPainter(QObject *parent) : QObject(parent) { }

bool CTTextPainter::showsMarks() const { return !m_hideMarks && !PaintContext::printing(); }

CTTextPainter *CTTextPainter::instance() { return runInstance<CTTextPainter>(); }

void CTTextPainter::setBlock(CTTextBlock *block, int)
{
    m_block = block;
    m_flow = block ? &block->flowState() : nullptr;
    m_lines = block ? &block->lines() : nullptr;
    m_paragraphs = block ? block->paragraphs() : nullptr;
}

void CTTextPainter::setRunFont(QPainter *painter, const Titbit *run)
{
    const FontAttr *attributes = run ? run->fontAttr() : nullptr;
    m_useCapitals = attributes && (attributes->Cap == 1 || attributes->Cap == 2);
    m_capitals = m_useCapitals ? capitalsOf(run->text) : QByteArray();
    if (!attributes)
        return;
    const CTRunMetrics metrics(attributes);
    painter->setPen(QPen(attributes->color, 0));
    m_baselineShift = -metrics.baselineShift();
    painter->setFont(metrics.font());
}

void CTTextPainter::paintBlock(QPainter *painter, CTTextBlock *block, int wrapState, int)
{
    if (!painter || !block || wrapState == -2 || block->lines().isEmpty())
        return;
    if (block != m_block)
        setBlock(block, wrapState);
    const QList<CTTextLine> &lines = *m_lines;
    // 1.
    Paragraph *paragraph = m_flow->paragraph;
    if (!paragraph)
        return;
    painter->save();
    Titbit *run = m_flow->titbit;
    int charInRun = m_flow->charInRun;
    int xInRun = m_flow->xInRun;
    if (m_flow->word == paragraph->words().first() && m_flow->charInWord == 0)
        drawDropCap(painter, paragraph, 0);
    setRunFont(painter, run);

    // 2.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const CTTextLine &line = lines.at(i);
        // 2.1
        if (!run) {
            paragraph = paragraph->next;
            if (!paragraph)
                break;
            run = paragraph->titbits().first();
            charInRun = xInRun = 0;
            drawDropCap(painter, paragraph, i);
            setRunFont(painter, run);
            if (!run)
                continue;
        }
        // 2.2
        const int end = i + 1 < lines.size() ? lines.at(i + 1).start : m_flow->charCount;
        int left = end - line.start;
        LineState state;
        state.skip = line.tabGap > 0 ? 1 : 0;
        if (isJustified(paragraph) && line.innerBlankWidth > 0)
            state.ratio = double(line.justificationExtra) / line.innerBlankWidth;
        const int height = line.ascent + line.descent + 1;
        const FontAttr *attributes = run->fontAttr();
        // 2.3
        if (attributes && !isNoColor(attributes->background) && line.tabGap > 0)
            painter->fillRect(line.x, line.y, line.tabGap, height, attributes->background);
        // 2.4
        if (showsMarks())
            drawTabArrow(painter, line.x, line.tabGap,
                         line.y + (line.ascent + 1 + line.descent) / 2 + m_baselineShift);
        // 2.5
        drawTabLeader(painter, line, paragraph);
        // 2.6 to 2.9
        while (run) {
            int count = run->count - charInRun;
            int width = run->width - xInRun;
            const bool endsInside = left < count;
            if (endsInside) {
                count = std::max(left, 0);
                width = line.width - state.xReached - line.tabGap;
            }
            drawChunkBackground(painter, line, run, width, state);
            if (run->inlineBlock())
                run->inlineBlock()->paint(painter);
            else
                drawChunk(painter, line, run, charInRun, count, width, state);
            if (endsInside) {
                charInRun += count;
                xInRun += width;
                break;
            }
            left -= count;
            state.xReached += width;
            state.skip = 0;
            run = run->next;
            charInRun = xInRun = 0;
            setRunFont(painter, run);
            if (left <= 0)
                break;
        }
    }
    painter->restore();
}

void CTTextPainter::drawChunkBackground(QPainter *painter, const CTTextLine &line,
                                        const Titbit *run, int width, const LineState &state)
{
    const FontAttr *attributes = run->fontAttr();
    if (!attributes || isNoColor(attributes->background))
        return;
    const int x = line.x + line.tabGap + state.xReached + state.carry;
    if (state.ratio != 0) {
        const CTRunMetrics metrics(attributes);
        const int blanks = int(run->text.left(run->count).count(' '));
        width += int(std::trunc(state.ratio * blanks * metrics.charWidth(' ')));
    }
    const int limit = line.x + line.width + line.rightRest;
    if (x >= limit || width + line.tabGap <= 0)
        return;
    width = std::min(width, limit - x);
    painter->fillRect(x, line.y, width, line.ascent + line.descent + 1, attributes->background);
}

void CTTextPainter::drawChunk(QPainter *painter, const CTTextLine &line, const Titbit *run,
                              int from, int count, int width, LineState &state)
{
    const QByteArray &text = m_useCapitals ? m_capitals : run->text;
    const int x0 = line.x + state.xReached + line.tabGap;
    const int baseline = line.y + line.ascent + m_baselineShift;
    const CTRunMetrics metrics(run->attributes.get());
    const int to = std::min<int>(from + count, int(text.size()));
    const uchar last = to > from ? uchar(text[to - 1]) : 0;
    const bool endMark = last == TextChar::paragraphEnd || last == TextChar::lineBreak;
    // Glyphs are placed one by one at the layout's widths, so that caret, hit testing and
    // selection meet the drawn characters exactly.
    const bool outlines = !PaintContext::printing()
            && painter->deviceTransform().type() > QTransform::TxTranslate;
    int advance = 0;
    int blankWidth = 0;
    const auto xAt = [&] {
        return x0 + state.carry + advance + int(std::trunc(state.ratio * blankWidth));
    };
    for (int i = from + state.skip; i < to; ++i) {
        const uchar c = uchar(text[i]);
        const int w = metrics.charWidth(c);
        if (c != TextChar::tab && c != TextChar::lineBreak && c != TextChar::paragraphEnd)
            drawGlyph(painter, QPoint(xAt(), baseline), latin1(c), outlines);
        advance += w;
        if (c == TextChar::blank)
            blankWidth += w;
    }
    if (endMark && showsMarks()) {
        const int x = state.ratio != 0 ? xAt() : x0 + width;
        drawMark(painter, char(last), x, baseline);
    }
    state.carry += int(std::trunc(state.ratio * blankWidth));
}

void CTTextPainter::drawTabArrow(QPainter *painter, int x, int gap, int y)
{
    if (gap <= 0)
        return;
    const int h = std::min(gap, 10) / 2;
    const int centre = x + gap / 2;
    const int right = centre + h;
    const int e = gap > 3 ? 4 : gap / 2;
    const QPen pen = painter->pen();
    painter->setPen(QPen(Qt::black, 0));
    painter->drawLine(centre - h, y, right, y);
    painter->setBrush(Qt::black);
    painter->drawPolygon(QPolygon(
            {QPoint(right, y), QPoint(right - e, y + e / 2), QPoint(right - e, y - e / 2)}));
    painter->setBrush(Qt::NoBrush);
    painter->setPen(pen);
}

void CTTextPainter::drawMark(QPainter *painter, char c, int x, int y)
{
    const QPen pen = painter->pen();
    painter->setPen(QPen(Qt::black, 0));
    if (c == TextChar::lineBreak) {
        painter->drawLine(x, y, x + 10, y);
        painter->drawLine(x + 10, y - 2, x + 10, y - 4);
        painter->setBrush(Qt::black);
        painter->drawPolygon(QPolygon({QPoint(x, y), QPoint(x + 4, y + 2), QPoint(x + 4, y - 2)}));
        painter->setBrush(Qt::NoBrush);
    } else {
        painter->drawText(QPoint(x + 5, y), latin1(pilcrow));
    }
    painter->setPen(pen);
}

void CTTextPainter::drawTabLeader(QPainter *painter, const CTTextLine &line,
                                  const Paragraph *paragraph)
{
    const int gap = line.tabGap;
    TabStyle *tabs = paragraph->style() ? paragraph->style()->tabs() : nullptr;
    if (gap <= 0 || !tabs)
        return;
    // The stop is looked up at the piece's x in the block, as it was always drawn.
    tabs->findNextTab(line.x);
    const CTTabItem *stop = tabs->currentTab();
    if (!stop)
        return;
    const int x = line.x;
    const int baseline = line.y + line.ascent + m_baselineShift;
    if (stop->FillType == 1) {
        if (stop->LineType == 0)
            return;
        const QPen saved = painter->pen();
        // One unit of the document wide, not one device pixel: a printer's pixels are too small
        // to show the dots and dashes of a pattern measured in them.
        painter->setPen(QPen(saved.color(), 1,
                             stop->LineType == 1           ? Qt::DotLine
                                     : stop->LineType == 3 ? Qt::DashLine
                                                           : Qt::SolidLine,
                             Qt::FlatCap));
        if (stop->LinePosition == 1)
            painter->drawLine(x, baseline, x + gap, baseline);
        else
            painter->drawLine(x + gap - 1, line.y, x + gap - 1,
                              line.y + line.ascent + line.descent + 1);
        painter->setPen(saved);
        return;
    }
    const ushort code = stop->FillCharacter.unicode();
    const uchar fill = code <= 0xff ? uchar(code) : 0;
    const int w = fill ? QFontMetrics(painter->font()).horizontalAdvance(QChar(fill)) : 0;
    // A fill character without width would be repeated for ever: the gap stays empty.
    if (w <= 0)
        return;
    for (int at = x; at + w <= x + gap; at += w)
        painter->drawText(QPoint(at, baseline), latin1(fill));
}

void CTTextPainter::drawDropCap(QPainter *painter, const Paragraph *paragraph, qsizetype firstLine)
{
    const DropCapsStyle *dc = paragraph->style() ? paragraph->style()->dropCaps() : nullptr;
    if (!dc || dc->Position == DropCapsStyle::None || paragraph->dropCapText().isEmpty())
        return;
    const QRect rect = paragraph->placedDropCap();
    const qint64 size = qint64(rect.bottom()) - rect.top();
    if (size <= 0)
        return;
    const QString text = QString::fromLatin1(paragraph->dropCapText());
    // The letter stands on the last line it drops beside, like the text of that line, and its
    // capital height reaches up to the capitals of the first line. No part of it rises above
    // the first line's top: an accent would reach into the line before, or out of the block.
    // Baselines as the text's own: a line's ascent holds the font's leading above the letters.
    const CTRunMetrics body(&paragraph->dropCapFont());
    const int baseline = dropCapBaseline(*m_lines, firstLine, rect, std::max(dc->LineCount, 1))
            - body.baselineShift();
    const qint64 firstBaseline = (firstLine < m_lines->size() ? qint64(m_lines->at(firstLine).y)
                                                  + m_lines->at(firstLine).ascent
                                                              : qint64(rect.top()) + body.ascent())
            - body.baselineShift();
    const qint64 capitalTop = std::max<qint64>(firstBaseline - body.capHeight(), rect.top());
    FontAttr attributes;
    attributes.family = dc->FontName;
    attributes.weight = FontAttr::normalWeight;
    attributes.italic = false;
    int pixels = baseline > capitalTop
            ? Paragraph::capitalFontSize(attributes, baseline - capitalTop)
            : int(std::min<qint64>(size, INT_MAX));
    QFont capFont;
    for (int tries = 0; tries < 8; ++tries) {
        attributes.pointSize = pixels;
        capFont = CTRunMetrics(&attributes).font();
        const QFontMetricsF metrics(capFont);
        const QRectF ink = metrics.tightBoundingRect(text);
        const double room = baseline - rect.top();
        const double rise = -ink.top();
        const double wide = metrics.horizontalAdvance(text);
        if (pixels <= 1 || (rise <= room && wide <= rect.width()))
            break;
        // Glyphs grow with the size: the size in proportion, less one for the rounding.
        const double scale
                = std::min(rise > 0 ? room / rise : 1.0, wide > 0 ? rect.width() / wide : 1.0);
        pixels = std::clamp(int(pixels * std::max(scale, 0.0)), 1, pixels - 1);
    }
    const QPen pen = painter->pen();
    const QFont font = painter->font();
    painter->setFont(capFont);
    painter->setPen(QPen(dc->paintColor(), 0));
    painter->drawText(QPoint(rect.left(), baseline), text);
    painter->setFont(font);
    painter->setPen(pen);
}
