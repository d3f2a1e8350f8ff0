#ifndef PARVANE_BLOCKTRANSFORMUNDO_H
#define PARVANE_BLOCKTRANSFORMUNDO_H

#include "document/undo/undosubframe.h"
#include "geometry/prlgramm.h"
#include "tools/trackers/autoshapesnapshot.h"

#include <QList>
#include <QPoint>

class CTBlock;

// Undo of a geometric change to a set of blocks. It keeps the transformation, not the old
// geometry: undo applies the inverse to the blocks as they are now, so a resize is always
// followed by the move that completed it in the same frame. Auto-shape outlines are the
// exception: given their state from before the change, the record keeps it and the state
// after, and puts them back exactly.
class CTBlockTransformUndo : public CTUndoSubFrame
{
public:
    enum Kind { Move = 0, Resize = 1, Rotate = 2, Skew = 3 };

    // The parameters of the kind: Move (dx, dy); Resize (frame, sx, sy); Rotate (centre,
    // angle in radians); Skew (frame, dx, dy).
    struct Values
    {
        int dx = 0;
        int dy = 0;
        CTPrlgramm frame;
        double x = 1.0;
        double y = 1.0;
        QPoint centre;
        double angle = 0.0;

        static Values move(int dx, int dy);
        static Values resize(const CTPrlgramm &frame, double sx, double sy);
        static Values rotate(QPoint centre, double angle);
        static Values skew(const CTPrlgramm &frame, double dx, double dy);
    };

    // before: the blocks' auto-shapes as they were before the change, taken by the recorder.
    CTBlockTransformUndo(bool newFrame, const char *name, const QList<CTBlock *> &blocks, int kind,
                         const Values &values, AutoShapeSnapshot before = {});
    CTBlockTransformUndo(bool newFrame, const char *name, CTBlock *block, int kind,
                         const Values &values);

    void undo() override;
    void redo() override;

    int kind() const { return m_kind; }
    const Values &values() const { return m_values; }
    QList<CTBlock *> blocks() const { return m_blocks; }

private:
    void apply(bool inverse);

    int m_kind;
    QList<CTBlock *> m_blocks; // not owned
    Values m_values;
    AutoShapeSnapshot m_before;
    AutoShapeSnapshot m_after;
};

#endif
