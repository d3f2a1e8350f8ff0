#ifndef PARVANE_UNDOSUBFRAME_H
#define PARVANE_UNDOSUBFRAME_H

// One recorded change. Subclasses store what undo() and redo() need; the frame the record joins
// owns it and deletes it.
class CTUndoSubFrame
{
public:
    // With newFrame the record opens a frame called name on the current undo stack; without, it
    // joins the last frame of that stack and the name is not used.
    CTUndoSubFrame(bool newFrame, const char *name);
    virtual ~CTUndoSubFrame();

    virtual void undo() = 0;
    virtual void redo() = 0;

    CTUndoSubFrame(const CTUndoSubFrame &) = delete;
    CTUndoSubFrame &operator=(const CTUndoSubFrame &) = delete;
};

#endif
