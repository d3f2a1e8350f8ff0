#include "text/editing/undoparagraphstyle.h"

#include "text/editing/texteditor.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"

CTUndoParagraphStyle::CTUndoParagraphStyle(bool newFrame, const char *name,
                                           const CTTextPosition &position,
                                           const CTTextPosition *rangeStart,
                                           const CTTextPosition *rangeEnd, int kind)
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
    // Stored before any paragraph of the range changes: undone, the text is as it is now.
    if (kind == 1 && rangeEnd)
        storeStart(m_rangeEnd, *rangeEnd);
    if (kind == 0 || kind == 1)
        m_heightsBefore.store(position);
}

CTUndoParagraphStyle::~CTUndoParagraphStyle() = default;

void CTUndoParagraphStyle::setOldStyle(const ParagraphStyle &style) { *m_oldStyle = style; }

void CTUndoParagraphStyle::setNewStyle(const ParagraphStyle &style) { *m_newStyle = style; }

void CTUndoParagraphStyle::setDropCaps(const DropCapState &before, const DropCapState &after)
{
    m_dropCapBefore = before;
    m_dropCapAfter = after;
}

void CTUndoParagraphStyle::apply(const ParagraphStyle &style, int layoutKind,
                                 const DropCapState &dropCap)
{
    CTWordProcessor *wp = CTWordProcessor::current();
    if (!wp)
        return;
    // 1.
    CTTextPosition position = m_position.found();
    if (!position.paragraph)
        return;
    // 2., 3.
    wp->keepingAnchor(position.paragraph, [&] {
        position.paragraph->setStyle(style);
        wp->syncDropCap(&position);
        // A style asking for a drop cap makes one of a paragraph's single letter, which typing
        // does not: the paragraph gets back the drop cap it had, not one the style would make.
        // The style sizes it again from its letter's font, which a reopened file guesses from
        // the text after it: it gets back the size it had, with a drop cap or without.
        wp->editor()->settleDropCap(&position, dropCap);
    });
    // 4. A range is laid out once, by the record that comes last in this direction.
    if (!m_hasRange) {
        wp->relayoutParagraph(&position, false);
    } else if (m_kind == layoutKind) {
        const CTTextPosition start = m_rangeStart.found();
        // Undone, the first paragraph's record comes last and lays out down to the last one:
        // the paragraphs after its own have their old styles back too.
        const CTTextPosition end = m_rangeEnd.isSet() ? m_rangeEnd.found() : CTTextPosition();
        wp->relayoutRange(&start, end.paragraph ? &end : &position, false);
    } else {
        return;
    }
    if (layoutKind == 1)
        m_heightsBefore.giveBack(position);
    // The layout notice is what marks the document modified: without it, a style undone after a
    // save would leave the document looking saved.
    emit wp->endWrape();
}

void CTUndoParagraphStyle::undo() { apply(*m_oldStyle, 1, m_dropCapBefore); }

void CTUndoParagraphStyle::redo() { apply(*m_newStyle, 3, m_dropCapAfter); }
