#include "text/editing/undotyping.h"

#include "text/editing/texteditor.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"

CTUndoTyping::CTUndoTyping(bool newFrame, const char *name, const FontAttr &attributes)
    : CTUndoSubFrame(newFrame, name), m_attributes(attributes)
{ }

CTUndoTyping::~CTUndoTyping() = default;

void CTUndoTyping::setStart(const CTTextPosition &position)
{
    m_start.store(position);
    m_startHeights.store(position);
    m_startDropCap = CTTextEditor::dropCapOf(position.paragraph);
}

void CTUndoTyping::setEnd(const CTTextPosition &position)
{
    m_end.store(position);
    m_endDropCap = CTTextEditor::dropCapOf(position.paragraph);
}

void CTUndoTyping::addCharacter(char c, int kind, const DropCapState &joinedDropCap,
                                const FontAttr *deletedAttributes)
{
    if (kind == 2) {
        m_typed.append(c);
    } else if (kind == 1 && m_typed.isEmpty()) {
        m_deleted.prepend(c);
        m_deletedAttributes.prepend(deletedAttributes ? *deletedAttributes : m_attributes);
        if (c == TextChar::paragraphEnd)
            m_joinedDropCaps.prepend(joinedDropCap);
    } else if (kind == 1) {
        m_typed.chop(1); // the deletion took back a typed character
    }
}

// Taking the letters out may have released the paragraph's drop cap, as typing over it does, and
// taking out a paragraph end makes one; the paragraph has one when it had one there, and only then,
// of the size it had.
void CTUndoTyping::settleDropCap(CTWordProcessor *wp, const DropCapState &dropCap)
{
    CTTextPosition at = wp->caret();
    wp->editor()->settleDropCap(&at, dropCap);
}

// Splitting a paragraph again makes or releases drop caps by the length of each part, which need
// not give back what the joined paragraphs had; the positions the records keep count no drop cap
// letters, so a drop cap that changes moves every later one.
void CTUndoTyping::settleJoinedDropCaps(CTWordProcessor *wp) const
{
    // The caret stands in the paragraph after the last paragraph end put back.
    Paragraph *p = wp->caret().paragraph;
    for (qsizetype i = m_joinedDropCaps.size() - 1; i >= 0 && p && p->prev; --i) {
        p = p->prev;
        CTTextPosition at = wp->caret();
        at.paragraph = p;
        at.toParagraphStart();
        at.beforeDropCap = false;
        at.updateIndexes();
        wp->editor()->settleDropCap(&at, m_joinedDropCaps.at(i));
    }
}

void CTUndoTyping::undo()
{
    CTWordProcessor *wp = CTWordProcessor::current();
    if (!wp)
        return;
    // 1.
    wp->setSelectionFlag(false);
    wp->setTypingAttributes(m_attributes);
    // 2.
    const CTTextPosition end = m_end.found();
    // Deleting kept a cell as tall as its last line's spacing reached, and typing on did not grow
    // it past that; laid out anew, redo would take the spacing below the new lines too.
    m_endHeights.store(end);
    wp->setCaret(end);
    // 3., 4.
    if (!m_typed.isEmpty())
        wp->editor()->deleteTextBefore(nullptr, int(m_typed.size()));
    if (!m_deleted.isEmpty()) {
        wp->editor()->putBackText(m_deleted, m_deletedAttributes);
        wp->editor()->setFontAttr(&m_attributes);
        settleJoinedDropCaps(wp);
    }
    settleDropCap(wp, m_startDropCap);
    // 5.
    const CTTextPosition start = m_start.found();
    wp->relayoutAfterUndo(&start, 0);
    m_startHeights.giveBack(start);
}

void CTUndoTyping::redo()
{
    CTWordProcessor *wp = CTWordProcessor::current();
    if (!wp)
        return;
    wp->setSelectionFlag(false);
    wp->setCaret(m_start.found());
    wp->setTypingAttributes(m_attributes);
    if (!m_deleted.isEmpty())
        wp->editor()->deleteTextBefore(nullptr, int(m_deleted.size()));
    if (!m_typed.isEmpty())
        wp->editor()->insertText(nullptr, m_typed);
    settleDropCap(wp, m_endDropCap);
    const CTTextPosition end = m_end.found();
    wp->relayoutAfterUndo(&end, 0);
    m_endHeights.giveBack(end);
}
