#ifndef PARVANE_AUTOSHAPETRANSFORMUNDO_H
#define PARVANE_AUTOSHAPETRANSFORMUNDO_H

#include "document/undo/undosubframe.h"

class CTBlock;

// Undo of a change made to a block's auto-shape outline: a handle moved (kind 0) or the shape
// converted to a plain curve (kind 1). It looks at the block's outline each time it runs.
class CTAutoShapeTransformUndo : public CTUndoSubFrame
{
public:
    enum Kind { HandleMove = 0, Conversion = 1 };

    // A conversion.
    CTAutoShapeTransformUndo(bool newFrame, const char *name, CTBlock *block);
    // A move of handle index, which stood at (x, y) before.
    CTAutoShapeTransformUndo(bool newFrame, const char *name, CTBlock *block, int index, int x,
                             int y);

    void undo() override;
    void redo() override;

    int kind() const { return m_kind; }

private:
    void swapHandle();

    CTBlock *m_block;
    int m_index = 0;
    int m_x = 0;
    int m_y = 0;
    int m_kind;
};

// Turns the block's parametric outline into a plain curve, in its own undo frame
// "Convert to curve". Nothing happens for an outline that is not parametric.
void convertToCurve(CTBlock *block);

#endif
