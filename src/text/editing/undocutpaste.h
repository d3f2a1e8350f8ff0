#ifndef PARVANE_UNDOCUTPASTE_H
#define PARVANE_UNDOCUTPASTE_H

#include "document/undo/undosubframe.h"
#include "text/editing/dropcapstate.h"
#include "text/editing/storedposition.h"

#include <memory>

class CTTextContainer;

// A range of text taken out (kind 1) or put in (kind 0) as a whole. It holds the text while the
// text is out of the document.
class CTUndoCutPaste : public CTUndoSubFrame
{
public:
    enum Kind { Insertion = 0, Removal = 1 };

    CTUndoCutPaste(bool newFrame, const char *name, int kind);
    ~CTUndoCutPaste() override;

    void undo() override;
    void redo() override;

    void setRelayoutOnUndo(bool on) { m_relayoutOnUndo = on; }
    void setRelayoutOnRedo(bool on) { m_relayoutOnRedo = on; }
    void setCaretAndAnchor(const CTTextPosition &caret, const CTTextPosition &anchor);
    void setInsertPoint(const CTTextPosition &position);
    void setContainer(std::unique_ptr<CTTextContainer> container);
    CTTextContainer *container() const { return m_container.get(); }

private:
    void putBack(bool relayout);
    void takeOut(bool relayout);

    std::unique_ptr<CTTextContainer> m_container;
    CTStoredPosition m_insertPoint;
    // The drop cap the insert point's paragraph had when the text was out, and the text's first
    // and last paragraphs when it was in: a paragraph of one letter may have one or not.
    DropCapState m_insertPointDropCap;
    DropCapState m_firstDropCap;
    DropCapState m_lastDropCap;
    CTStoredPosition m_caretPos;
    CTStoredPosition m_anchorPos;
    // The chain's heights before the change and before its last undo: text taken out or put
    // back lays out anew, but a row kept tall by spacing below a line since gone does not grow.
    CTStoredHeights m_heightsBefore;
    CTStoredHeights m_heightsAfter;
    int m_kind;
    bool m_relayoutOnUndo = true;
    bool m_relayoutOnRedo = true;
};

#endif
