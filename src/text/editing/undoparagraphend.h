#ifndef PARVANE_UNDOPARAGRAPHEND_H
#define PARVANE_UNDOPARAGRAPHEND_H

#include "document/undo/undosubframe.h"
#include "text/editing/storedposition.h"
#include "text/model/fontattr.h"

// The attributes of one paragraph's end character before and after a change. It lays nothing
// out: the records around it in its frame do.
class CTUndoParagraphEnd : public CTUndoSubFrame
{
public:
    // position lies in the paragraph; the caret is put there whenever the record is applied.
    CTUndoParagraphEnd(bool newFrame, const char *name, const CTTextPosition &position,
                       const FontAttr &before, const FontAttr &after);
    ~CTUndoParagraphEnd() override;

    void undo() override;
    void redo() override;

private:
    void apply(const FontAttr &attributes);

    CTStoredPosition m_position;
    FontAttr m_before;
    FontAttr m_after;
};

#endif
