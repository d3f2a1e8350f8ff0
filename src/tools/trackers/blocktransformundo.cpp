/*
 * Replays a move, resize, rotation or skew on a set of blocks, forwards for redo and inverted for
 * undo. Both go through apply() and then restore the matching snapshot, which replaces the
 * computed outlines with exact ones. Without a snapshot from before the change, both snapshots
 * stay empty and the transform alone does the work.
 */
#include "tools/trackers/blocktransformundo.h"

#include "document/blocks/block.h"

CTBlockTransformUndo::Values CTBlockTransformUndo::Values::move(int dx, int dy)
{
    Values v;
    v.dx = dx;
    v.dy = dy;
    return v;
}

// Neither factor may be zero, because undo divides by them.
CTBlockTransformUndo::Values CTBlockTransformUndo::Values::resize(const CTPrlgramm &frame,
                                                                  double sx, double sy)
{
    Values v;
    v.frame = frame;
    v.x = sx;
    v.y = sy;
    return v;
}

CTBlockTransformUndo::Values CTBlockTransformUndo::Values::rotate(QPoint centre, double angle)
{
    Values v;
    v.centre = centre;
    v.angle = angle;
    return v;
}

// x and y hold offsets here, not factors, so undo negates them.
CTBlockTransformUndo::Values CTBlockTransformUndo::Values::skew(const CTPrlgramm &frame, double dx,
                                                                double dy)
{
    Values v;
    v.frame = frame;
    v.x = dx;
    v.y = dy;
    return v;
}

CTBlockTransformUndo::CTBlockTransformUndo(bool newFrame, const char *name,
                                           const QList<CTBlock *> &blocks, int kind,
                                           const Values &values, AutoShapeSnapshot before)
    : CTUndoSubFrame(newFrame, name),
      m_kind(kind),
      m_blocks(blocks),
      m_values(values),
      m_before(std::move(before))
{
    // The state after is read from the blocks now, so the record must be created once the change
    // has been applied. The test uses m_before because the parameter has been moved from.
    if (!m_before.isEmpty())
        m_after = AutoShapeSnapshot(m_blocks);
}

// Passes no snapshot, so undo and redo of this record rest on the transform alone.
CTBlockTransformUndo::CTBlockTransformUndo(bool newFrame, const char *name, CTBlock *block,
                                           int kind, const Values &values)
    : CTBlockTransformUndo(newFrame, name, QList<CTBlock *> {block}, kind, values)
{ }

void CTBlockTransformUndo::undo()
{
    apply(true);
    // Has to follow apply(), which would otherwise transform the restored outlines once more.
    m_before.restore();
}

void CTBlockTransformUndo::redo()
{
    apply(false);
    m_after.restore();
}

void CTBlockTransformUndo::apply(bool inverse)
{
    const Values &v = m_values;
    for (CTBlock *block : std::as_const(m_blocks)) {
        switch (m_kind) {
        case Move:
            if (inverse)
                block->moveBy(-v.dx, -v.dy);
            else
                block->moveBy(v.dx, v.dy);
            break;
        case Resize:
            // A resize by 2.0 is undone with 0.5, against the same frame as the original.
            if (inverse)
                block->resize(v.frame, 1.0 / v.x, 1.0 / v.y);
            else
                block->resize(v.frame, v.x, v.y);
            break;
        case Rotate:
            block->rotate(v.centre, inverse ? -v.angle : v.angle);
            break;
        case Skew:
            if (inverse)
                block->skew(v.frame, -v.x, -v.y);
            else
                block->skew(v.frame, v.x, v.y);
            break;
        default:
            break;
        }
    }
}
