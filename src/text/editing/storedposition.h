#ifndef PARVANE_STOREDPOSITION_H
#define PARVANE_STOREDPOSITION_H

#include "text/model/textposition.h"

#include <QList>
#include <QPointer>

// A position kept by an undo record. The runs and words it pointed to may have been rebuilt
// since, so it is found again by its character offset in the text, which survives that.
class CTStoredPosition
{
public:
    void store(const CTTextPosition &position);
    // The position in today's text; without a block or paragraph nothing is found.
    CTTextPosition found() const;
    bool isSet() const { return m_set; }

private:
    CTTextPosition m_position;
    int m_offset = 0;
    bool m_set = false;
};

// The heights of the blocks of a chain that grow with their text, kept by an undo record. A block
// grows to hold a taller line, but a layout shrinks it only down to the space after its last
// line: line spacing or a bottom margin that reaches past its bottom keeps it tall once the line
// is gone. An undo gives back the heights it found, down to what the text still takes.
class CTStoredHeights
{
public:
    // Only the growing blocks the chain lists: a key that opens a record costs the same however
    // many blocks the chain has.
    void store(const CTTextPosition &position);
    // After the undone change is laid out: every block kept that is still in the position's chain
    // gets back the height it had. A cell shrinks through its table, which keeps its other
    // cells' text.
    void giveBack(const CTTextPosition &position) const;

private:
    struct Kept
    {
        QPointer<CTTextBlock> block;
        int height;
    };
    QList<Kept> m_heights;
};

#endif
