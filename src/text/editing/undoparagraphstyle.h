#ifndef PARVANE_UNDOPARAGRAPHSTYLE_H
#define PARVANE_UNDOPARAGRAPHSTYLE_H

#include "document/undo/undosubframe.h"
#include "text/editing/storedposition.h"

#include <memory>

class ParagraphStyle;

// One paragraph's style before and after a change. The records of a change made through a
// selection share a frame; only the first (on undo) or the last (on redo) lays the range out.
class CTUndoParagraphStyle : public CTUndoSubFrame
{
public:
    // Kind 0 the caret's paragraph; 1, 2, 3 the first, a middle and the last paragraph of a
    // selection starting at rangeStart.
    CTUndoParagraphStyle(bool newFrame, const char *name, const CTTextPosition &position,
                         const CTTextPosition *rangeStart, int kind);
    ~CTUndoParagraphStyle() override;

    void undo() override;
    void redo() override;

    void setOldStyle(const ParagraphStyle &style);
    void setNewStyle(const ParagraphStyle &style);
    // Whether the paragraph had a drop cap before and after the change.
    void setDropCaps(bool before, bool after);

private:
    void apply(const ParagraphStyle &style, int layoutKind, bool dropCap);

    std::unique_ptr<ParagraphStyle> m_oldStyle;
    std::unique_ptr<ParagraphStyle> m_newStyle;
    CTStoredPosition m_position;
    CTStoredPosition m_rangeStart;
    int m_kind;
    bool m_hasRange = false;
    bool m_dropCapBefore = false;
    bool m_dropCapAfter = false;
};

#endif
