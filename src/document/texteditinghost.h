#ifndef PARVANE_TEXTEDITINGHOST_H
#define PARVANE_TEXTEDITINGHOST_H

#include <QPoint>
#include <QRect>

class CTTableManager;
class CTBlock;
class CTTextBlock;
class CTTextPosition;
class QKeyEvent;
class QMouseEvent;
class QPainter;

// Text editing as text blocks see it: the document's word processor, which a block enters and
// leaves and to which it hands the events and the painting of its selection. The program
// installs one into every document it makes; the newest one alive is current. Without one (a
// model used alone) blocks are drawn and laid out but nothing edits them.
class TextEditingHost
{
public:
    TextEditingHost();
    virtual ~TextEditingHost();
    TextEditingHost(const TextEditingHost &) = delete;
    TextEditingHost &operator=(const TextEditingHost &) = delete;

    // -2, changing nothing, when no text reaches the block; else 0.
    virtual int activateBlock(CTTextBlock *block, QPoint point, bool relayout) = 0;
    virtual void deactivateBlock() = 0;
    // The block leaves the document (an undo or a deletion takes it out): editing in it or in a
    // block inside it ends, so that nothing goes on in text the document no longer holds.
    virtual void forgetBlock(const CTBlock *block) = 0;
    // The block's text was laid out again: the caret is found anew and shown.
    virtual void updateCaret(bool afterRepaint) = 0;
    virtual void blockKeyPress(QKeyEvent *event, CTTextBlock *block) = 0;
    // Positions in the block's coordinates.
    virtual void blockMousePress(QMouseEvent *event, int x, int y, CTTextBlock *block) = 0;
    virtual void blockMouseMove(QMouseEvent *event, int x, int y, CTTextBlock *block) = 0;
    virtual void blockMouseDoubleClick(QMouseEvent *event, int x, int y, CTTextBlock *block) = 0;
    // Paints the block's part of the selection over its text; the area in block coordinates.
    virtual void drawSelection(CTTextBlock *block, QPainter *painter, QRect area) = 0;
    // Splits the paragraph at the caret and anchors the table in the part that holds the caret;
    // answers the caret, without a paragraph when there was no caret to take the table.
    virtual CTTextPosition insertTable(CTTableManager *manager) = 0;

    // Null when no word processor exists.
    static TextEditingHost *current();
    // The block leaves the document or its text becomes another: the view lets go of it when it
    // is the active block, and editing in it ends, so that the caret never stands in a text the
    // block no longer shows.
    static void endEditingIn(CTBlock *block);
};

#endif
