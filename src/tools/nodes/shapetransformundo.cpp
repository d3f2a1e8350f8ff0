/*
 * Replays one recorded change to a block's free outline backwards or forwards and then sets the
 * outline's centre point. Both directions go through replay(), which shifts nodes or control
 * points by the stored offset, or hands the structural kinds to restoreNodes() and repeatNodes().
 * Those two pass nodes between outline and record, and which of the record's pointers are filled
 * decides which direction can run next. recentreOnFrame() is a separate helper that uses no
 * record.
 */
#include "tools/nodes/shapetransformundo.h"

#include "document/blocks/block.h"
#include "geometry/node.h"
#include "geometry/prlgramm.h"
#include "geometry/shape.h"

void recentreOnFrame(CTBlock *block)
{
    CTGShape *outline = block ? block->outline() : nullptr;
    if (!outline)
        return;
    const QPolygon points = outline->polygon();
    if (points.isEmpty())
        return;
    const QPoint centre = CTPrlgramm(points, 0, outline->angle()).center();
    // moveCenter() takes an offset, not a position: a frame centre of (50, 40) and an outline
    // centre of (47, 40) give (3, 0).
    block->moveCenter(centre - outline->center());
}

CTShapeTransformUndo::CTShapeTransformUndo(bool newFrame, const char *name, CTBlock *block,
                                           int kind, const QList<int> &indices, QPoint offset)
    : CTUndoSubFrame(newFrame, name),
      m_kind(kind),
      m_indices(indices),
      m_block(block),
      m_offset(offset)
{
    if (CTGShape *outline = block ? block->outline() : nullptr)
        m_centreBefore = outline->center();
}

CTShapeTransformUndo::CTShapeTransformUndo(bool newFrame, const char *name, CTBlock *block,
                                           int kind, int index, CTNode *first, CTNode *second)
    : CTUndoSubFrame(newFrame, name), m_kind(kind), m_indices({index}), m_block(block)
{
    if (CTGShape *outline = block ? block->outline() : nullptr)
        m_centreBefore = outline->center();
    m_nodes[0].reset(first);
    m_nodes[1].reset(second);
}

CTShapeTransformUndo::~CTShapeTransformUndo() = default;

// The block's outline while it is still a free outline; the node tracker records nothing else.
CTShape *CTShapeTransformUndo::shape() const
{
    return m_block ? dynamic_cast<CTShape *>(m_block->outline()) : nullptr;
}

void CTShapeTransformUndo::move(int sign)
{
    CTShape *s = shape();
    if (!s)
        return;
    // Undo passes -1, so a recorded offset of (5, -3) moves the nodes by (-5, 3).
    const int dx = sign * m_offset.x();
    const int dy = sign * m_offset.y();
    for (int i : std::as_const(m_indices)) {
        if (i < 0 || i >= s->nodeCount())
            continue;
        if (m_kind == MoveNodes)
            s->moveNode(i, dx, dy);
        else if (m_kind == MoveOutgoing)
            s->moveNodeAlpha(i, dx, dy);
        else
            s->moveNodeBeta(i, dx, dy);
    }
}

// Swaps the nodes on either side of index with the ones the record holds for them. With two
// nodes the node before and the node after are the same, and it is swapped once.
void CTShapeTransformUndo::swapNeighbours(CTShape *s, int index)
{
    const int p = s->prevNodeIndex(index);
    const int q = s->nextNodeIndex(index);
    // The four references are bound before any node moves, because the calls below change whether
    // m_nodes[0] is filled. Filled means undo: the old neighbours go in and the present ones are
    // kept in m_saved*. Empty means redo, with the roles reversed.
    std::unique_ptr<CTNode> &outPrev = m_nodes[0] ? m_savedPrev : m_nodes[0];
    std::unique_ptr<CTNode> &inPrev = m_nodes[0] ? m_nodes[0] : m_savedPrev;
    std::unique_ptr<CTNode> &outNext = m_nodes[0] ? m_savedNext : m_nodes[1];
    std::unique_ptr<CTNode> &inNext = m_nodes[0] ? m_nodes[1] : m_savedNext;
    outPrev.reset(s->takeNode(p));
    // The replacement goes in at the index just vacated, so q still names the right node for the
    // second swap.
    s->insertNodeAt(p, inPrev.release());
    if (q != p && inNext) {
        outNext.reset(s->takeNode(q));
        s->insertNodeAt(q, inNext.release());
    }
}

void CTShapeTransformUndo::undo() { replay(true); }

void CTShapeTransformUndo::redo() { replay(false); }

void CTShapeTransformUndo::replay(bool back)
{
    CTShape *s = shape();
    const int n = m_indices.value(0, -1);
    if (!s || n < 0)
        return;
    // Read before the nodes change, since this is the centre that redo has to bring back.
    if (back)
        m_centreAfter = s->center();
    if (m_kind == MoveNodes || m_kind == MoveOutgoing || m_kind == MoveIncoming)
        move(back ? -1 : 1);
    else if (!(back ? restoreNodes(s, n) : repeatNodes(s, n)))
        return;
    setCentre(back ? m_centreBefore : m_centreAfter);
}

// Each swap only runs in the state it belongs to, so a node is never held twice.
bool CTShapeTransformUndo::restoreNodes(CTShape *s, int n)
{
    const int count = s->nodeCount();
    switch (m_kind) {
    case AddNode:
        if (!m_nodes[0] || n >= count || count < 2)
            return false;
        // The neighbours are looked up from n, so the added node must still be in place here and
        // is taken out afterwards.
        swapNeighbours(s, n);
        m_savedNode.reset(s->takeNode(n));
        return true;
    case DeleteNode:
        // n may equal the count, as the last node goes back at the end: node 3 of four leaves
        // three nodes and is inserted at 3.
        if (!m_nodes[0] || n > count)
            return false;
        s->insertNodeAt(n, m_nodes[0].release());
        return true;
    case ChangeType:
        if (!m_nodes[0] || n >= count)
            return false;
        m_savedNode.reset(s->takeNode(n));
        s->insertNodeAt(n, m_nodes[0].release());
        return true;
    default:
        return false;
    }
}

bool CTShapeTransformUndo::repeatNodes(CTShape *s, int n)
{
    const int count = s->nodeCount();
    switch (m_kind) {
    case AddNode:
        if (!m_savedNode || n > count)
            return false;
        // The reverse of the undo order: only once the node is back at n are the nodes around it
        // its neighbours.
        s->insertNodeAt(n, m_savedNode.release());
        swapNeighbours(s, n);
        return true;
    case DeleteNode:
        // A filled m_nodes[0] means the node is already out, so a repeated redo changes nothing.
        if (m_nodes[0] || n >= count)
            return false;
        m_nodes[0].reset(s->takeNode(n));
        return true;
    case ChangeType:
        if (!m_savedNode || n >= count)
            return false;
        m_nodes[0].reset(s->takeNode(n));
        s->insertNodeAt(n, m_savedNode.release());
        return true;
    default:
        return false;
    }
}

void CTShapeTransformUndo::setCentre(QPoint centre)
{
    m_block->moveCenter(centre - m_block->outline()->center());
    m_block->invalidate(true);
}
