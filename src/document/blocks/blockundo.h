#ifndef PARVANE_BLOCKUNDO_H
#define PARVANE_BLOCKUNDO_H

#include "document/blocks/blockfill.h"
#include "document/undo/undosubframe.h"

#include <QColor>

class CTBlock;
class CTDocObject;

// Undo of a change to a block as a whole: inserting or removing it, moving it to another
// parent, its border and background, its fill and its place in the painting order. Undo and
// redo swap the stored state with the block's, so one step serves both directions.
class CTBlockUndo : public CTUndoSubFrame
{
public:
    enum Kind {
        Insert = 0,
        Remove = 1,
        PageToPage = 2,
        PageToBlock = 3,
        BlockToBlock = 4,
        BlockToPage = 5,
        BorderBackground = 6,
        PictureFill = 7,
        PatternFill = 8,
        GradientFill = 9,
        SendBack = 10,
        BringForward = 11,
        LevelBack = 12,
        LevelForward = 13,
    };

    CTBlockUndo(bool newFrame, const char *name, CTBlock *block, int kind);
    ~CTBlockUndo() override;

    void undo() override;
    void redo() override;

    int kind() const { return m_kind; }
    bool ownsBlock() const { return m_ownsBlock; }
    CTBlock *block() const { return m_block; }

private:
    void step(bool undoing);
    void storePlace();
    void takeOut();
    void putBack();
    void swapParent();
    void swapAppearance();
    void restoreOrder();

    int m_kind;
    BlockFill m_fill; // kinds 7 to 9: the fill the block does not use now
    // A block on a page: its index in the page's list plus 1; a child: its child index.
    int m_position = 0;
    int m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    QColor m_backgroundColor = Qt::white;
    int m_borderPenStyle = Qt::SolidLine;
    bool m_transparent = false;
    CTBlock *m_block;
    bool m_ownsBlock = false;
    CTDocObject *m_parent = nullptr; // the page or the parent text block of the position
};

#endif
