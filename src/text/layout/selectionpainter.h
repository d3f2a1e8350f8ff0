#ifndef PARVANE_SELECTIONPAINTER_H
#define PARVANE_SELECTIONPAINTER_H

#include <QRect>

class CTTextBlock;
class CTTextPosition;
class QPainter;

// Shows a text selection as blue rectangles drawn with NotXor over the painted lines and drop
// capitals. It holds nothing: the word processor hands it caret, anchor and selection flag.
// A selection is never drawn outside a block's painting: changing it asks the blocks to
// repaint the lines between two positions, and each repaint draws it anew.
class CTSelectionPainter
{
public:
    // The selection between caret and anchor, drawn into a block while it paints the area (block
    // coordinates); nothing unless selected and the block shares the caret's chain.
    void drawSelection(CTTextBlock *block, QPainter *painter, QRect area,
                       const CTTextPosition &caret, const CTTextPosition &anchor,
                       bool selected) const;
    // Asks the blocks to repaint the lines and drop capitals between the two positions, in
    // either order.
    void repaintRange(const CTTextPosition &a, const CTTextPosition &b) const;

    // Lines of the block from the line of the first position to that of the second, cut to
    // their x in the first and last line.
    void drawLines(CTTextBlock *block, QPainter *painter, QRect area, const CTTextPosition &from,
                   const CTTextPosition &to) const;
    // Drop capitals of the block's paragraphs from the first position's to the second's.
    void drawDropCaps(CTTextBlock *block, QPainter *painter, QRect area, const CTTextPosition &from,
                      const CTTextPosition &to) const;

    // The one drawing primitive: a blue rectangle, NotXor, the painter restored afterwards.
    static void drawSelectionRect(QPainter *painter, const QRect &rect);
    // The same rectangle straight onto the block through a painter of its own (block
    // coordinates).
    static void drawSelectionRectOnBlock(CTTextBlock *block, const QRect &rect);
};

#endif
