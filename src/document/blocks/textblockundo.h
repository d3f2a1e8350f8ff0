#ifndef PARVANE_TEXTBLOCKUNDO_H
#define PARVANE_TEXTBLOCKUNDO_H

#include "document/undo/undosubframe.h"

#include <memory>

class CTTextBlock;
class CTTextContainer;
class Paragraph;

// Undo of linking a text block into a chain or unlinking it. A block without neighbours gives
// up its own container when it is linked: its paragraphs go into the chain's text where the
// block's share of it begins, and the record keeps the emptied container, to give both back on
// undo.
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

    // Links the block to the other block as the kind says. A block that was alone brings its
    // text: it goes into the chain's text where the block now stands in the chain, in place of
    // that text when the chain held no more than an empty paragraph.
    void link();
    // Takes the block out of its chain with a text of its own, which redo gives back to it:
    // later records of that text (a Replace All) find it again.
    void detach();

private:
    void saveLoneContainer();
    // Puts the block back between its recorded neighbours; false when it had none.
    bool returnToRecordedPlace();
    void carryLoneText();
    // The chain's paragraph after which the block's own text goes; null for the chain's start.
    Paragraph *carriedTextAnchor() const;
    void returnCarriedText();
    void chainsChanged();

    int m_kind;
    CTTextBlock *m_block;
    CTTextBlock *m_other;
    CTTextBlock *m_recordedPrev;
    CTTextBlock *m_recordedNext;
    std::shared_ptr<CTTextContainer> m_savedContainer;
    std::shared_ptr<CTTextContainer> m_detachedContainer;
    // How many paragraphs went to the target's chain, from which index, and the empty
    // paragraph they replaced.
    int m_carried = 0;
    int m_carriedAt = 0;
    std::unique_ptr<Paragraph> m_replacedEmpty;
};

#endif
