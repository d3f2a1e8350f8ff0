#ifndef PARVANE_UNDOTYPING_H
#define PARVANE_UNDOTYPING_H

#include "document/undo/undosubframe.h"
#include "text/editing/dropcapstate.h"
#include "text/editing/storedposition.h"
#include "text/model/fontattr.h"

#include <QByteArray>
#include <QList>

// A run of typed and backspaced characters: what was typed, what was deleted beyond it, and
// the caret at both ends.
class CTWordProcessor;

class CTUndoTyping : public CTUndoSubFrame
{
public:
    CTUndoTyping(bool newFrame, const char *name, const FontAttr &attributes);
    ~CTUndoTyping() override;

    void undo() override;
    void redo() override;

    // Kind 2 typed, kind 1 deleted by Backspace. For a deleted paragraph end, joinedDropCap is
    // the drop cap the paragraph it ended had before the join. A deleted character comes back
    // with the attributes given, else with the record's.
    void addCharacter(char c, int kind, const DropCapState &joinedDropCap = {},
                      const FontAttr *deletedAttributes = nullptr);
    void setStart(const CTTextPosition &position);
    void setEnd(const CTTextPosition &position);

    QByteArray typed() const { return m_typed; }
    QByteArray deleted() const { return m_deleted; }
    // The typing attributes the record types its characters with on redo.
    const FontAttr &attributes() const { return m_attributes; }

private:
    // Gives the caret's paragraph the drop cap it had at that end of the run, or none, and the
    // drop cap size it had.
    static void settleDropCap(CTWordProcessor *wp, const DropCapState &dropCap);
    // Gives the paragraphs that the deleted paragraph ends close again the drop caps they had, of
    // the sizes they had.
    void settleJoinedDropCaps(CTWordProcessor *wp) const;
    QByteArray m_typed;
    QByteArray m_deleted;
    // One per paragraph end in m_deleted, in the same order: the drop cap the paragraph it ended
    // had.
    QList<DropCapState> m_joinedDropCaps;
    // One per character in m_deleted: the attributes it had, which need not be the typing ones.
    QList<FontAttr> m_deletedAttributes;
    FontAttr m_attributes;
    CTStoredPosition m_end;
    CTStoredPosition m_start;
    // Taken where the run started, and where it ended each time it is undone.
    CTStoredHeights m_startHeights;
    CTStoredHeights m_endHeights;
    // The drop cap the paragraph had at each end of the run.
    DropCapState m_startDropCap;
    DropCapState m_endDropCap;
};

#endif
