/*
 * Undoes and redoes one action on the guides of a document. Creating and deleting are each other's
 * reverse, so undo and redo call the same helpers crosswise, while a colour or position change is
 * its own reverse and both call exchange. The copies tell which guides to add, remove or restore.
 */
#include "document/guidesundosubframe.h"

#include <utility>

CTGuidesUndoSubFrame::CTGuidesUndoSubFrame(Kind kind, const char *name, CTGuides *guides,
                                           const QList<CTGuideLine> &copies,
                                           const CTGuideLine &changed)
    : CTUndoSubFrame(true, name),
      m_kind(kind),
      m_guides(guides),
      m_copies(copies),
      m_changed(changed)
{ }

void CTGuidesUndoSubFrame::undo()
{
    if (!m_guides || m_copies.isEmpty())
        return;
    switch (m_kind) {
    case Create:
        m_guides->removeMatching(m_copies.first());
        break;
    case Copy:
        removeAll();
        break;
    case DeleteOne:
        m_guides->appendGuide(m_copies.first());
        break;
    case DeleteSeveral:
        appendAll();
        break;
    case Color:
    case Move:
        exchange();
        break;
    }
}

void CTGuidesUndoSubFrame::redo()
{
    if (!m_guides || m_copies.isEmpty())
        return;
    switch (m_kind) {
    case Create:
        m_guides->appendGuide(m_copies.first());
        break;
    case Copy:
        appendAll();
        break;
    case DeleteOne:
        m_guides->removeMatching(m_copies.first());
        break;
    case DeleteSeveral:
        removeAll();
        break;
    case Color:
    case Move:
        exchange();
        break;
    }
}

void CTGuidesUndoSubFrame::appendAll()
{
    for (const CTGuideLine &copy : std::as_const(m_copies))
        m_guides->appendGuide(copy);
}

void CTGuidesUndoSubFrame::removeAll()
{
    for (const CTGuideLine &copy : std::as_const(m_copies))
        m_guides->removeMatching(copy);
}

void CTGuidesUndoSubFrame::exchange()
{
    // After a move from 100 to 250 the first copy holds 100 and the changed copy 250. Undo finds
    // the guide at 250 and swaps, leaving the guide at 100 and the copy at 250.
    CTGuideLine *guide = m_guides->findMatching(m_changed);
    if (!guide)
        return;
    CTGuideLine &old = m_copies.first();
    if (m_kind == Color) {
        std::swap(guide->color, old.color);
        // The changed copy must follow the guide, or the next undo or redo would search for a
        // state the guide has left.
        m_changed.color = guide->color;
    } else {
        std::swap(guide->position, old.position);
        m_changed.position = guide->position;
    }
}
