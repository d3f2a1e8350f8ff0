/*
 * Keeps one cut or paste so it can be undone and redone by moving the text between the document
 * and a held container. A removal's undo and an insertion's redo put the text back in; the other
 * two take it out. The container is filled exactly while the record holds the text, so the two
 * directions must alternate. Positions are stored and looked up again at each step, and drop cap
 * states are settled after the text moves.
 */
#include "text/editing/undocutpaste.h"

#include "text/editing/texteditor.h"
#include "text/editing/wordprocessor.h"
#include "text/model/paragraph.h"
#include "text/model/textcontainer.h"

CTUndoCutPaste::CTUndoCutPaste(bool newFrame, const char *name, int kind)
    : CTUndoSubFrame(newFrame, name), m_kind(kind)
{ }

CTUndoCutPaste::~CTUndoCutPaste() = default;

void CTUndoCutPaste::setCaretAndAnchor(const CTTextPosition &caret, const CTTextPosition &anchor)
{
    m_caretPos.store(caret);
    m_anchorPos.store(anchor);
    // For an insertion the earlier heights come from setInsertPoint instead.
    if (m_kind == Removal)
        m_heightsBefore.store(caret);
    // Given while the text is in.
    const bool caretFirst = caret < anchor;
    // Ordered by text position: with the caret behind the anchor, the first state is the anchor
    // paragraph's.
    m_firstDropCap = CTTextEditor::dropCapOf((caretFirst ? caret : anchor).paragraph);
    m_lastDropCap = CTTextEditor::dropCapOf((caretFirst ? anchor : caret).paragraph);
}

void CTUndoCutPaste::setInsertPoint(const CTTextPosition &position)
{
    m_insertPoint.store(position);
    m_insertPointDropCap = CTTextEditor::dropCapOf(position.paragraph);
    if (m_kind == Insertion)
        m_heightsBefore.store(position);
}

void CTUndoCutPaste::setContainer(std::unique_ptr<CTTextContainer> container)
{
    m_container = std::move(container);
}

// The held text goes back in at the insert point.
void CTUndoCutPaste::putBack(bool relayout)
{
    CTWordProcessor *wp = CTWordProcessor::current();
    if (!wp || !m_container)
        return;
    wp->setCaret(m_insertPoint.found());
    CTTextPosition first = wp->editor()->putContainer(m_container.get());
    // Emptied so that a later takeOut, which refuses while text is held, can run.
    m_container.reset();
    // Putting text in makes drop caps where the paragraphs ask for one, though a paragraph
    // whose one letter was typed had none.
    wp->editor()->settleDropCap(&first, m_firstDropCap);
    // Text within one paragraph has one drop cap, already settled above.
    if (wp->caret().paragraph != first.paragraph) {
        CTTextPosition last = wp->caret();
        wp->editor()->settleDropCap(&last, m_lastDropCap);
    }
    if (relayout) {
        const CTTextPosition at = m_insertPoint.found();
        wp->relayoutAfterUndo(&at, 0);
    }
    wp->setAnchor(m_anchorPos.found());
}

// The range between the stored caret and anchor comes out into the record.
void CTUndoCutPaste::takeOut(bool relayout)
{
    CTWordProcessor *wp = CTWordProcessor::current();
    if (!wp || m_container)
        return;
    wp->setAnchor(m_anchorPos.found());
    wp->setCaret(m_caretPos.found());
    m_container = wp->editor()->takeSelection();
    wp->setSelectionFlag(false);
    CTTextPosition seam = wp->caret();
    // The seam's paragraph regains the state recorded at the insert point.
    wp->editor()->settleDropCap(&seam, m_insertPointDropCap);
    if (relayout) {
        const CTTextPosition at = m_insertPoint.found();
        wp->relayoutAfterUndo(&at, 0);
    }
}

void CTUndoCutPaste::undo()
{
    // Taken before the text changes, for redo to give back.
    m_heightsAfter.store(m_insertPoint.found());
    if (m_kind == Removal)
        putBack(m_relayoutOnUndo);
    else
        takeOut(m_relayoutOnUndo);
    if (m_relayoutOnUndo)
        m_heightsBefore.giveBack(m_insertPoint.found());
}

void CTUndoCutPaste::redo()
{
    if (m_kind == Insertion)
        putBack(m_relayoutOnRedo);
    else
        takeOut(m_relayoutOnRedo);
    // Follows the relayout done inside putBack or takeOut.
    if (m_relayoutOnRedo)
        m_heightsAfter.giveBack(m_insertPoint.found());
}
