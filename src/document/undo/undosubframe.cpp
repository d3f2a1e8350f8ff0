#include "document/undo/undosubframe.h"

#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"

#include <QtGlobal>

CTUndoSubFrame::CTUndoSubFrame(bool newFrame, const char *name)
{
    CTUndoStack *stack = CTUndoStack::current();
    if (!stack) {
        qWarning("CTUndoSubFrame: no current undo stack, the record is not kept");
        return;
    }
    stack->countRecord();
    // A stack that keeps no frame (level 0, or while it replays) gets no frame at all.
    if (newFrame && stack->keepsNewFrames())
        (new CTUndoFrame(name))->append(this); // the stack owns the frame it was appended to
    else if (newFrame)
        stack->park(this, true);
    else
        stack->join(this);
}

CTUndoSubFrame::~CTUndoSubFrame() = default;
