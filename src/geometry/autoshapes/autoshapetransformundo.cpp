/*
 * Undoes and redoes two changes to a block's auto-shape: a moved handle and the conversion to a
 * curve. A handle move is reversed by swapping the stored position with the current one, so undo
 * and redo share one routine; a conversion flips the parametric flag.
 */
#include "geometry/autoshapes/autoshapetransformundo.h"

#include "document/blocks/block.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/node.h"

namespace {
CTAutoShape *autoShapeOf(CTBlock *block)
{
    return block ? dynamic_cast<CTAutoShape *>(block->outline()) : nullptr;
}
} // namespace

CTAutoShapeTransformUndo::CTAutoShapeTransformUndo(bool newFrame, const char *name, CTBlock *block)
    : CTUndoSubFrame(newFrame, name), m_block(block), m_kind(Conversion)
{ }

CTAutoShapeTransformUndo::CTAutoShapeTransformUndo(bool newFrame, const char *name, CTBlock *block,
                                                   int index, int x, int y)
    : CTUndoSubFrame(newFrame, name),
      m_block(block),
      m_index(index),
      m_x(x),
      m_y(y),
      m_kind(HandleMove)
{ }

// With the handle at x = 40 and 25 stored, undo moves it to 25 and keeps 40, and redo swaps them
// back.
void CTAutoShapeTransformUndo::swapHandle()
{
    CTAutoShape *shape = autoShapeOf(m_block);
    if (!shape || m_index < 0 || m_index >= shape->handles().size())
        return;
    const QPoint now = shape->handles().at(m_index)->position();
    shape->moveControlPointTo(m_index, m_x, m_y);
    m_x = now.x();
    m_y = now.y();
}

void CTAutoShapeTransformUndo::undo()
{
    if (CTAutoShape *shape = autoShapeOf(m_block)) {
        if (m_kind == HandleMove) {
            swapHandle();
        } else {
            // The flag comes first, so the shape follows its kind again when the layout recomputes
            // its nodes. Redo needs no layout, as converting leaves the nodes in place.
            shape->convertToCurve(false);
            shape->relayout(true);
        }
    }
    if (m_block)
        m_block->invalidate(true);
}

void CTAutoShapeTransformUndo::redo()
{
    if (CTAutoShape *shape = autoShapeOf(m_block)) {
        if (m_kind == HandleMove)
            swapHandle();
        else
            shape->convertToCurve(true);
    }
    if (m_block)
        m_block->invalidate(true);
}

void convertToCurve(CTBlock *block)
{
    CTAutoShape *shape = autoShapeOf(block);
    if (!shape || !shape->isParametric())
        return;
    shape->convertToCurve(true);
    new CTAutoShapeTransformUndo(true, "Convert to curve", block); // the undo stack owns it
}
