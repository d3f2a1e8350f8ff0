#ifndef PARVANE_UNDOPARAGRAPHSTYLE_H
#define PARVANE_UNDOPARAGRAPHSTYLE_H

#include "document/undo/undosubframe.h"
#include "text/editing/dropcapstate.h"
#include "text/editing/storedposition.h"

#include <memory>

class ParagraphStyle;

// One paragraph's style before and after a change. The records of a change made through a
// selection share a frame; only the first (on undo) or the last (on redo) lays the range out.
class CTUndoParagraphStyle : public CTUndoSubFrame
{
public:
    // Kind 0 the caret's paragraph; 1, 2, 3 the first, a middle and the last paragraph of a
    // selection from rangeStart to rangeEnd.
    CTUndoParagraphStyle(bool newFrame, const char *name, const CTTextPosition &position,
                         const CTTextPosition *rangeStart, const CTTextPosition *rangeEnd,
                         int kind);
    ~CTUndoParagraphStyle() override;

    void undo() override;
    void redo() override;

    void setOldStyle(const ParagraphStyle &style);
    void setNewStyle(const ParagraphStyle &style);
    // The drop cap the paragraph had before and after the change.
    void setDropCaps(const DropCapState &before, const DropCapState &after);

private:
    void apply(const ParagraphStyle &style, int layoutKind, const DropCapState &dropCap);

    std::unique_ptr<ParagraphStyle> m_oldStyle;
    std::unique_ptr<ParagraphStyle> m_newStyle;
    CTStoredPosition m_position;
    CTStoredPosition m_rangeStart;
    // The selection's last paragraph, for the first paragraph's record, which lays the range out
    // on undo.
    CTStoredPosition m_rangeEnd;
    int m_kind;
    bool m_hasRange = false;
    DropCapState m_dropCapBefore;
    DropCapState m_dropCapAfter;
    // Taken by the record that lays the change out on undo, before the change.
    CTStoredHeights m_heightsBefore;
};

#endif
