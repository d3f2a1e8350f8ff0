#ifndef PARVANE_UNDOREPLACEALL_H
#define PARVANE_UNDOREPLACEALL_H

#include "document/undo/undosubframe.h"
#include "text/editing/dropcapstate.h"
#include "text/model/fontattr.h"

#include <QByteArray>
#include <QList>

#include <memory>

class CTTableManager;
class CTTextContainer;
class ParagraphStyle;
class CTTextPosition;

// The text a match replaced, which a search that ignores case cannot tell from the search
// text, with the attributes of each of its characters, so that undo puts it back as it was.
struct FoundText
{
    QByteArray text;
    QList<FontAttr> attributes; // one per character of text
    // A match ending in a paragraph end joins the next paragraph to its own, which takes the
    // style of the first: the style the next one had, for undo to give back.
    std::shared_ptr<const ParagraphStyle> joinedStyle;
    DropCapState joinedDropCap; // and the drop cap it had
    // The drop cap of the match's paragraph; one shown is left out of the offsets.
    DropCapState dropCap;
    // The match began on that drop cap's letter, at the offset of the paragraph's start.
    bool onDropCap = false;
    // The table of the next paragraph, which a match ending in a paragraph end takes out of the
    // text, as BackSpace there does; kept for undo to give back.
    std::shared_ptr<CTTableManager> table;
};

// The matches of a search in one chain's text: character offsets from the start of the text,
// latest match first, and what stood at each. The container is shared with the chain's blocks,
// so that a record that outlives the chain never reaches freed text.
struct SAll
{
    std::shared_ptr<CTTextContainer> container;
    QList<uint> offsets;
    QList<FoundText> found; // one per offset, in the same order
};

// A Replace All as one undoable step: every recorded match of every chain, and where the caret
// stood in the chain it started from, before and after, as places (placeOf).
class CTUndoReplaceAll : public CTUndoSubFrame
{
public:
    // Opens the frame "Replace All".
    CTUndoReplaceAll(const QList<SAll> &records, const QByteArray &search,
                     const QByteArray &replacement, std::shared_ptr<CTTextContainer> origin,
                     int originBefore, int originAfter);
    ~CTUndoReplaceAll() override;

    void undo() override;
    void redo() override;

    // Replaces each match of the record by the text, the largest offset first, so that every
    // smaller offset stays valid. A match is searchLength characters, or as long as its found
    // text when characters were passed over inside it. The text takes the attributes of the
    // first character it replaces. Answers the position after the last replacement made.
    static CTTextPosition replaceDescending(const SAll &record, int searchLength,
                                            const QByteArray &text);
    // The inverse: the found text put back at each offset with its own attributes, the
    // smallest offset first, each paragraph with the drop cap it had or had not when found.
    static CTTextPosition restoreAscending(const SAll &record, const QByteArray &replacement);
    // The character at the offset of the container's text; never the drop-cap stop, which
    // shares its offset with the paragraph's first character.
    static CTTextPosition positionAt(CTTextContainer *container, int offset);
    // Characters before the position in its text, drop cap letters counted: a position on a
    // drop cap stands before its letter, any other after it.
    static int placeOf(const CTTextPosition &position);
    // The position at that place, on the drop cap where the place is a paragraph's first.
    static CTTextPosition positionAtPlace(CTTextContainer *container, int place);
    // The offsets leave out the drop cap the match's paragraph had when found: the paragraph
    // at the position gets that drop cap, or none, again, and the position goes back to the
    // offset.
    static void settleFoundDropCap(CTTextPosition &position, CTTextContainer *container, int offset,
                                   const FoundText &found);
    // The container's text is still that of its first block's chain.
    static bool isInDocument(const CTTextContainer *container);
    // Keeps the manager alive as long as the pointer answered lives.
    static std::shared_ptr<CTTableManager> holdTable(CTTableManager *manager);

private:
    QList<SAll> m_records;
    QByteArray m_search;
    QByteArray m_replacement;
    std::shared_ptr<CTTextContainer> m_origin;
    int m_originBefore;
    int m_originAfter;
};

#endif
