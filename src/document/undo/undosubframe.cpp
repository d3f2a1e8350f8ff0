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
    if (newFrame)
        (new CTUndoFrame(name))->append(this); // the stack owns the frame it was appended to
    else
        stack->join(this);
}

CTUndoSubFrame::~CTUndoSubFrame() = default;
