#ifndef PARVANE_UNDOTYPING_H
#define PARVANE_UNDOTYPING_H

#include "document/undo/undosubframe.h"
#include "text/editing/storedposition.h"
#include "text/model/fontattr.h"

#include <QByteArray>
#include <QList>
#include <QSize>

#include <optional>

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
    // the size of the drop cap the paragraph it ended had before the join, if it had one. A
    // deleted character comes back with the attributes given, else with the record's.
    void addCharacter(char c, int kind, std::optional<QSize> joinedDropCap = std::nullopt,
                      const FontAttr *deletedAttributes = nullptr);
    void setStart(const CTTextPosition &position);
    void setEnd(const CTTextPosition &position);

    QByteArray typed() const { return m_typed; }
    QByteArray deleted() const { return m_deleted; }
    // The typing attributes the record types its characters with on redo.
    const FontAttr &attributes() const { return m_attributes; }

private:
    // Gives the caret's paragraph a drop cap of the size given when it had one at that end of
    // the run (a size is given), else none.
    static void settleDropCap(CTWordProcessor *wp, std::optional<QSize> dropCap);
    // Gives the paragraphs that the deleted paragraph ends close again the drop caps they had, of
    // the sizes they had.
    void settleJoinedDropCaps(CTWordProcessor *wp) const;
    QByteArray m_typed;
    QByteArray m_deleted;
    // One per paragraph end in m_deleted, in the same order: the size of the drop cap the
    // paragraph it ended had, if it had one.
    QList<std::optional<QSize>> m_joinedDropCaps;
    // One per character in m_deleted: the attributes it had, which need not be the typing ones.
    QList<FontAttr> m_deletedAttributes;
    FontAttr m_attributes;
    CTStoredPosition m_end;
    CTStoredPosition m_start;
    // Taken where the run started, and where it ended each time it is undone.
    CTStoredHeights m_startHeights;
    CTStoredHeights m_endHeights;
    // The size of the drop cap the paragraph had at each end of the run, if it had one.
    std::optional<QSize> m_startDropCap;
    std::optional<QSize> m_endDropCap;
};

#endif
