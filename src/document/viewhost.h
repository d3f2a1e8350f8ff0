#ifndef PARVANE_VIEWHOST_H
#define PARVANE_VIEWHOST_H

#include <QList>
#include <Qt>

#include <memory>

class CTBlock;
class CTPage;
class QCursor;
class QMouseEvent;
class QPainter;
class QRect;
struct CTGridSettings;

// How feedback is combined with what is already drawn. Xor, NotXor and Invert figures are
// erased by drawing them again. Or adds the source's bits, NotCopy draws the source inverted,
// Invert inverts what lies below whatever the source.
enum class RasterOp { Copy, Xor, NotXor, Or, NotCopy, Invert };

// The mouse buttons and keyboard modifiers as they stood just before an event: a press does not
// yet count its own button, a release still does. Rules such as "exactly the left button" or
// "exactly Shift" compare against this, never against the event's own buttons().
struct MouseState
{
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;

    // Exactly these buttons and modifiers, nothing else held.
    bool is(Qt::MouseButtons b, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        return buttons == b && modifiers == m;
    }
    bool is(Qt::KeyboardModifiers m) const { return is(Qt::NoButton, m); }

    friend bool operator==(const MouseState &, const MouseState &) = default;
};

// What blocks and pages ask of whatever shows the document. The document view implements it
// and makes itself current; without it (tests, fuzzing, a document read for printing) every
// request does nothing: no repaint, no painter, no button held.
class ViewHost
{
public:
    virtual ~ViewHost();

    // Marks the block's repaint area (border and handles included) for repainting.
    virtual void repaintBlock(CTBlock *block);
    // Marks a rectangle in document units for repainting.
    virtual void repaintContents(const QRect &documentRect);
    // A painter on the page's part of the view's picture, window set to the page; null when the
    // page is not on screen.
    virtual std::unique_ptr<QPainter> pagePainter(const CTPage *page);
    // The block being edited, or null; the undo records clear and set it.
    virtual void setActiveBlock(CTBlock *block);
    virtual CTBlock *getActiveBlock() const;
    // Sets the raster operation of a painter that pagePainter() gave.
    virtual void setRasterOp(QPainter *painter, RasterOp op);
    // The buttons and modifiers held before the event, for the drags of blocks.
    virtual MouseState mouseState(const QMouseEvent *event) const;
    virtual void setOverrideCursor(const QCursor &cursor);
    virtual void restoreOverrideCursor();
    // Draws the document's grid over a page's text area (page coordinates) while the page
    // paints: after its frame, before its blocks.
    virtual void drawGrid(QPainter *painter, CTGridSettings *grid, const QRect &area);
    // The blocks of the pages laid out beside this one that stick out of their own page over its
    // sheet, in the order they are drawn: the sheet shows them as the screen does. None without
    // a view, which alone lays the pages out.
    virtual QList<CTBlock *> blocksOverPage(const CTPage *page) const;

    // Never null: without a view the do-nothing host.
    static ViewHost *current();
    static void setCurrent(ViewHost *host);
};

#endif
