#ifndef PARVANE_SHAPETRANSFORMUNDO_H
#define PARVANE_SHAPETRANSFORMUNDO_H

#include "document/undo/undosubframe.h"

#include <QList>
#include <QPoint>

#include <memory>

class CTBlock;
class CTNode;
class CTShape;

// Undo of one change to a block's free outline. Moves keep their offset and move back;
// structural changes swap whole nodes between the outline and the record, so that every node
// belongs to exactly one of them whatever the order of undo, redo and deletion. The outline's
// centre point is given back as it was, not worked out again from the nodes: a record is made
// before the change recentres the outline, and keeps the centre it finds then for undo and
// the one it finds at undo for redo.
class CTShapeTransformUndo : public CTUndoSubFrame
{
public:
    enum Kind {
        MoveNodes = 0,
        MoveOutgoing = 1,
        MoveIncoming = 2,
        AddNode = 3,
        DeleteNode = 4,
        ChangeType = 5
    };

    // Moves: the indices moved and the offset.
    CTShapeTransformUndo(bool newFrame, const char *name, CTBlock *block, int kind,
                         const QList<int> &indices, QPoint offset);
    // Commands: one index and the record's nodes (taken over). AddNode: copies of the nodes
    // before and after the added one as they were before; DeleteNode: the node taken out;
    // ChangeType: a copy of the node before the change.
    CTShapeTransformUndo(bool newFrame, const char *name, CTBlock *block, int kind, int index,
                         CTNode *first, CTNode *second = nullptr);
    ~CTShapeTransformUndo() override;

    void undo() override;
    void redo() override;

    int kind() const { return m_kind; }
    QList<int> indices() const { return m_indices; }
    QPoint offset() const { return m_offset; }

private:
    CTShape *shape() const;
    void replay(bool back);
    void move(int sign);
    // The node swaps of undo and redo; false when the record is not in the state for them.
    bool restoreNodes(CTShape *shape, int index);
    bool repeatNodes(CTShape *shape, int index);
    void swapNeighbours(CTShape *shape, int index);
    void setCentre(QPoint centre);

    int m_kind;
    QList<int> m_indices;
    CTBlock *m_block; // not owned
    QPoint m_offset;
    QPoint m_centreBefore; // the outline's centre point before the change
    QPoint m_centreAfter; // and after it, known once the record was undone
    // What the record owns in its current state: AddNode keeps the old neighbours in
    // m_nodes while done and the added node with the new neighbours in m_saved* while undone;
    // DeleteNode keeps the node in m_nodes[0] while done; ChangeType the old node in m_nodes[0]
    // while done and the new one in m_savedNode while undone.
    std::unique_ptr<CTNode> m_nodes[2];
    std::unique_ptr<CTNode> m_savedNode;
    std::unique_ptr<CTNode> m_savedPrev;
    std::unique_ptr<CTNode> m_savedNext;
};

// The outline's centre point becomes the centre of the smallest frame at the outline's angle
// that holds it.
void recentreOnFrame(CTBlock *block);

#endif
