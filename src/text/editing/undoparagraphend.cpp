/*
 * Undo and redo run the same routine with different saved attributes: it finds the paragraph from
 * the stored position, sets its end's attributes and moves the caret there.
 */
#include "text/editing/undoparagraphend.h"

#include "text/editing/texteditor.h"
#include "text/editing/wordprocessor.h"

CTUndoParagraphEnd::CTUndoParagraphEnd(bool newFrame, const char *name,
                                       const CTTextPosition &position, const FontAttr &before,
                                       const FontAttr &after)
    : CTUndoSubFrame(newFrame, name), m_before(before), m_after(after)
{
    m_position.store(position);
}

CTUndoParagraphEnd::~CTUndoParagraphEnd() = default;

void CTUndoParagraphEnd::apply(const FontAttr &attributes)
{
    // Without a current word processor, or when the stored position no longer yields a paragraph,
    // the record leaves text and caret alone.
    CTWordProcessor *wp = CTWordProcessor::current();
    CTTextPosition position = m_position.found();
    if (!wp || !position.paragraph)
        return;
    wp->editor()->setParagraphEndAttributes(position.paragraph, attributes);
    // The end's run may have been split or joined under the caret.
    wp->setCaret(m_position.found());
}

void CTUndoParagraphEnd::undo() { apply(m_before); }

void CTUndoParagraphEnd::redo() { apply(m_after); }
