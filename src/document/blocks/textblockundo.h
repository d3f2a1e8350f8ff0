#ifndef PARVANE_TEXTBLOCKUNDO_H
#define PARVANE_TEXTBLOCKUNDO_H

#include "document/undo/undosubframe.h"

#include <memory>

class CTTextBlock;
class CTTextContainer;

// Undo of linking a text block into a chain or unlinking it. A block without neighbours loses
// its own text when it is linked; the record keeps that container and gives it back on undo.
class CTTextBlockUndo : public CTUndoSubFrame
{
public:
    enum Kind { LinkAfter = 0, LinkBefore = 1, Unlink = 2 };

    // other: the target of a link; for an unlink from the menu the block's previous block, for
    // an unlink on removal null.
    CTTextBlockUndo(bool newFrame, const char *name, CTTextBlock *block, CTTextBlock *other,
                    int kind);
    ~CTTextBlockUndo() override;

    void undo() override;
    void redo() override;

    int kind() const { return m_kind; }
    CTTextContainer *savedContainer() const { return m_savedContainer.get(); }

private:
    void saveLoneContainer();

    int m_kind;
    CTTextBlock *m_block;
    CTTextBlock *m_other;
    CTTextBlock *m_recordedPrev;
    CTTextBlock *m_recordedNext;
    std::shared_ptr<CTTextContainer> m_savedContainer;
};

#endif
