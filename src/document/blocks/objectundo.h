#ifndef PARVANE_OBJECTUNDO_H
#define PARVANE_OBJECTUNDO_H

#include "document/undo/undosubframe.h"

#include <QPoint>
#include <QPointer>

class CTObjectBlock;
class QObject;

// Undo of a change of an object block's held object, picture mode or picture offset. The
// record and the block swap state on every undo and redo; what the record keeps (an object,
// a mode, an offset) is what the opposite step needs, and a kept object is owned by the record.
class CTObjectUndo : public CTUndoSubFrame
{
public:
    enum Kind {
        Remove = 0,
        MoveImage = 1,
        InsertImage = 2,
        InsertChart = 3,
        InsertCalendar = 4,
        InsertArtText = 6,
        ClipImage = 7,
        ScaleImage = 8,
        StretchImage = 9
    };

    // Recorded before the change: keeps the mode, and for a move the offset, otherwise the
    // held object, which the change is about to replace or remove.
    CTObjectUndo(bool newFrame, const char *name, CTObjectBlock *block, int kind);
    ~CTObjectUndo() override;

    void undo() override;
    void redo() override;

    int kind() const { return m_kind; }
    int keptKind() const { return m_keptKind; }
    QObject *kept() const { return m_kept; }

private:
    // The block's held object, now the record's; a picture's display data is dropped.
    QObject *take(int heldKind);
    // Gives the block the kept object back without recording.
    void restore(bool deactivate);
    void swapOffsets();
    // Undo deactivates the block first, redo does not.
    void swapHeld(bool deactivate);

    int m_oldMode;
    int m_kind;
    CTObjectBlock *m_block;
    int m_keptKind;
    QPoint m_keptOffset;
    QObject *m_kept = nullptr;
};

#endif
