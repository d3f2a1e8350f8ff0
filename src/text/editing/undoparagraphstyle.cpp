#include "text/editing/undoparagraphstyle.h"

#include "document/blocks/textblock.h"
#include "text/editing/texteditor.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"

#include <algorithm>

CTUndoParagraphStyle::CTUndoParagraphStyle(bool newFrame, const char *name,
                                           const CTTextPosition &position,
                                           const CTTextPosition *rangeStart, int kind)
    : CTUndoSubFrame(newFrame, name),
      m_oldStyle(std::make_unique<ParagraphStyle>()),
      m_newStyle(std::make_unique<ParagraphStyle>()),
      m_kind(kind)
{
    // Paragraphs are found again by the offsets of their starts: a drop cap made or released
    // moves every offset inside its paragraph, and one near the end would land in the next.
    const auto storeStart = [](CTStoredPosition &stored, CTTextPosition at) {
        at.toParagraphStart();
        stored.store(at);
    };
    storeStart(m_position, position);
    if (kind != 0 && rangeStart) {
        storeStart(m_rangeStart, *rangeStart);
        m_hasRange = true;
    }
    if (kind == 0 || kind == 1)
        m_heightsBefore = chainHeights(position);
}

CTUndoParagraphStyle::~CTUndoParagraphStyle() = default;

void CTUndoParagraphStyle::setOldStyle(const ParagraphStyle &style) { *m_oldStyle = style; }

void CTUndoParagraphStyle::setNewStyle(const ParagraphStyle &style) { *m_newStyle = style; }

void CTUndoParagraphStyle::setDropCaps(std::optional<QSize> before, std::optional<QSize> after)
{
    m_dropCapBefore = before;
    m_dropCapAfter = after;
}

QList<int> CTUndoParagraphStyle::chainHeights(const CTTextPosition &position)
{
    QList<int> heights;
    const CTTextContainer *container = position.block ? position.block->textContainer() : nullptr;
    for (CTTextBlock *b = container ? container->firstBlock() : nullptr; b;
         b = b->nextLinked(false))
        heights << (b->isDownResizable() ? b->boundingRect().height() : -1);
    return heights;
}

// A block grows to hold a taller line, but a layout shrinks it only down to the space after its
// last line: line spacing or a bottom margin that reaches past its bottom keeps it tall once the
// line is gone. The style given back must give back the heights it found, down to what the
// text still takes.
void CTUndoParagraphStyle::giveBackHeights(const CTTextPosition &position) const
{
    const CTTextContainer *container = position.block ? position.block->textContainer() : nullptr;
    const QList<int> now = chainHeights(position);
    if (!container || now.size() != m_heightsBefore.size())
        return;
    qsizetype i = 0;
    for (CTTextBlock *b = container->firstBlock(); b; b = b->nextLinked(false), ++i) {
        if (m_heightsBefore.at(i) < 0 || now.at(i) <= m_heightsBefore.at(i))
            continue;
        const int bottom = b->textBottom();
        const int wanted = std::max(m_heightsBefore.at(i), bottom > 0 ? bottom + 1 : 0);
        if (wanted < now.at(i))
            b->resizeBy(0, wanted - now.at(i));
    }
}

void CTUndoParagraphStyle::apply(const ParagraphStyle &style, int layoutKind,
                                 std::optional<QSize> dropCap)
{
    CTWordProcessor *wp = CTWordProcessor::current();
    if (!wp)
        return;
    // 1.
    CTTextPosition position = m_position.found();
    if (!position.paragraph)
        return;
    // 2., 3.
    position.paragraph->setStyle(style);
    wp->syncDropCap(&position);
    // A style asking for a drop cap makes one of a paragraph's single letter, which typing
    // does not: the paragraph gets back the drop cap it had, not one the style would make. The
    // style sizes it again from its letter's font, which a reopened file guesses from the text
    // after it: it gets back the size it had.
    wp->editor()->settleDropCap(&position, dropCap.has_value(), dropCap);
    // 4. A range is laid out once, by the record that comes last in this direction.
    if (!m_hasRange) {
        wp->relayoutParagraph(&position, false);
    } else if (m_kind == layoutKind) {
        const CTTextPosition start = m_rangeStart.found();
        wp->relayoutRange(&start, &position, false);
    } else {
        return;
    }
    if (layoutKind == 1)
        giveBackHeights(position);
    // The layout notice is what marks the document modified: without it, a style undone after a
    // save would leave the document looking saved.
    emit wp->endWrape();
}

void CTUndoParagraphStyle::undo() { apply(*m_oldStyle, 1, m_dropCapBefore); }

void CTUndoParagraphStyle::redo() { apply(*m_newStyle, 3, m_dropCapAfter); }
