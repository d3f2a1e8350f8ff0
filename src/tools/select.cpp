/*
 * Selects blocks on the view and routes mouse, key and paint events to the overlays that edit
 * them. A press either goes to an overlay, changes the selection or starts a rubber band, and
 * leaves its outcome in m_dragState; moves and the release are dispatched on that state.
 * updateTrackers() rebuilds the overlays from m_selection and m_mode and draws them in NotXor,
 * where drawing again erases. Code that changes the list therefore has to call it afterwards, or
 * clearSelection() when nothing is left.
 */
#include "tools/select.h"

#include "document/blocks/block.h"
#include "document/page.h"
#include "geometry/geometryhelpers.h"
#include "geometry/gshape.h"
#include "tools/feedback.h"
#include "tools/nodes/shapetracker.h"
#include "tools/trackers/anchorhandle.h"
#include "tools/trackers/moveresizetracker.h"
#include "tools/trackers/rotateskewtracker.h"
#include "views/documentview.h"
#include "views/mousestate.h"
#include "views/navigation/doclayout.h"
#include "views/rasterop.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int trackerHandleSize = 4;
constexpr int anchorSize = 20;

// Blocks that may share a selection: children of one parent block, or top-level blocks of one
// page.
bool sameParent(const CTBlock *a, const CTBlock *b)
{
    // As soon as one of the two is a child, both must be: a child and a top-level block never
    // match, even on the same page.
    if (a->isChild() || b->isChild())
        return a->isChild() && b->isChild() && a->parentBlock() == b->parentBlock();
    return a->page() == b->page();
}

} // namespace

CTSelect::CTSelect(CTDocumentView *view) : m_view(view)
{
    if (m_view && m_view->viewport()) {
        // Hovering needs move events without a pressed button, which Qt sends only with mouse
        // tracking on. The viewport's former setting is kept for the destructor to put back.
        m_savedMouseTracking = m_view->viewport()->hasMouseTracking();
        m_view->viewport()->setMouseTracking(true);
    }
    buildToolBar();
    updateToolBar();
}

CTSelect::~CTSelect()
{
    deleteOverlays();
    // The page shows no selection once the tool is gone (after an undo, another tool): nor
    // does the layout panel.
    if (!m_selection.isEmpty()) {
        m_selection.clear();
        mirrorToPanel(true);
    }
    if (m_view && m_view->viewport())
        m_view->viewport()->setMouseTracking(m_savedMouseTracking);
    emptyToolBar();
}

void CTSelect::deleteOverlays()
{
    m_tracker.reset();
    m_shapeTracker.reset();
    m_anchor.reset();
}

CTBlock *CTSelect::selectedBlock() const
{
    return m_selection.size() == 1 ? m_selection.first() : nullptr;
}

// With mirror false the panel is left alone, for callers that are about to set a new selection and
// report it themselves, so that it is not told of the empty state in between.
void CTSelect::mirrorToPanel(bool mirror)
{
    if (!mirror)
        return;
    if (CTDocLayout *panel = CTDocLayout::getDocLayout())
        panel->selectBlocks(m_selection);
}

// Also returns the mode to MoveResize, so a newly selected block starts with the move and resize
// tracker. The signal is sent here too: replacing a selection by a non-empty one therefore emits
// selectionChanged() twice, first for the empty list.
void CTSelect::clearSelection(bool mirror)
{
    deleteOverlays();
    m_selection.clear();
    m_mode = MoveResize;
    updateToolBar();
    mirrorToPanel(mirror);
    emit selectionChanged();
}

void CTSelect::emptySelection() { clearSelection(true); }

void CTSelect::setSelection(const QList<CTBlock *> &blocks, bool mirror)
{
    clearSelection(false);
    m_selection = blocks;
    updateTrackers(true, mirror);
}

void CTSelect::selectBlock(CTBlock *block, bool mirror)
{
    clearSelection(false);
    if (block)
        m_selection.append(block);
    updateTrackers(true, mirror);
}

// True for an empty selection as well; mousePress() asks only after finding the pressed block in
// the list.
bool CTSelect::allCanRotate() const
{
    for (const CTBlock *block : m_selection) {
        if (!block->canRotate())
            return false;
    }
    return true;
}

QRect CTSelect::selectionBounds() const
{
    QRect bounds;
    for (const CTBlock *block : m_selection)
        bounds = bounds.isNull() ? block->repaintArea() : bounds.united(block->repaintArea());
    return bounds;
}

// Replaces the frame tracker to suit the current mode. With rebuildOverlays false the shape
// handles, the anchor and selectionChanged() are left out, which suits a change of mode or outline
// while the same blocks stay selected. An empty list returns at once and leaves existing overlays
// as they are.
void CTSelect::updateTrackers(bool rebuildOverlays, bool mirror)
{
    if (m_selection.isEmpty())
        return;
    // Reset explicitly, because assigning the new tracker further down would build it before the
    // old one was destroyed, and by then the old one should already be erased.
    m_tracker.reset();
    // The old overlays erase themselves through painters of their own, which cannot draw while
    // another painter is open on the view.
    if (rebuildOverlays) {
        m_shapeTracker.reset();
        m_anchor.reset();
    }
    if (m_mode == RotateSkew)
        m_tracker = std::make_unique<CTRotateSkewTracker>(m_view, this, m_selection,
                                                          trackerHandleSize);
    else
        m_tracker = std::make_unique<CTMoveResizeTracker>(m_view, this, m_selection,
                                                          trackerHandleSize);
    auto painter = m_view ? m_view->getPainter() : nullptr;
    if (painter)
        setRasterOp(painter.get(), RasterOp::NotXor);
    if (painter)
        m_tracker->draw(painter.get());
    if (rebuildOverlays) {
        CTBlock *single = selectedBlock();
        // Handles belong to one parametric outline, so a multiple selection shows none.
        if (single && single->outline() && single->outline()->isParametric()) {
            m_shapeTracker = std::make_unique<CTShapeTracker>(m_view, single, trackerHandleSize);
            if (painter)
                m_shapeTracker->draw(painter.get());
        }
        if (m_showAnchor) {
            m_anchor = std::make_unique<CTAnchorHandle>(m_view, m_selection, anchorSize);
            if (painter)
                m_anchor->draw(painter.get());
        }
        emit selectionChanged();
    }
    // Released before the tool bar and the panel are updated, as a second painter could not draw
    // on the view while this one is open.
    painter.reset();
    updateToolBar();
    mirrorToPanel(mirror);
}

void CTSelect::setShowAnchor(bool on)
{
    // An anchor already shown is dropped even when on is true, so switching on twice gives one new
    // anchor rather than toggling the old one away.
    m_anchor.reset();
    m_showAnchor = false;
    if (on) {
        if (!m_selection.isEmpty()) {
            m_anchor = std::make_unique<CTAnchorHandle>(m_view, m_selection, anchorSize);
            if (auto painter = m_view ? m_view->getPainter() : nullptr) {
                setRasterOp(painter.get(), RasterOp::NotXor);
                m_anchor->draw(painter.get());
            }
        }
        // Remembered without a selection too: updateTrackers() then creates the anchor when blocks
        // are selected.
        m_showAnchor = true;
    }
    syncAnchorButton();
}

void CTSelect::mousePress(QMouseEvent *event, const QPoint &pos)
{
    m_pressPoint = pos;
    // The block lookup uses the event's own position, while the overlays and the drag logic work
    // with pos.
    CTBlock *block = m_view ? m_view->blockAt(event->position().toPoint()) : nullptr;
    // The right button on a block always asks for its menu, selected or not; the overlays
    // only take the left.
    const bool menuPress = event->button() == Qt::RightButton && block && block->isSelectable();
    if (!m_selection.isEmpty() && !menuPress) {
        // The order decides who wins where overlays overlap: a shape handle first, then the frame
        // tracker, then the anchor. The first to accept the press owns the whole drag.
        if (m_shapeTracker && m_shapeTracker->mousePress(event, pos)) {
            m_dragState = ShapeHandleDrag;
            return;
        }
        if (m_tracker && m_tracker->mousePress(event, pos)) {
            m_dragState = TrackerDrag;
            return;
        }
        if (m_showAnchor && m_anchor && m_anchor->press(event, pos)) {
            m_dragState = AnchorDrag;
            return;
        }
    }
    if (!block || !block->isSelectable()) {
        emptySelection();
        m_dragState = RubberBand;
        m_bandReference = nullptr;
        // A band end equal to the press point means that no band is on the screen; updateBand(),
        // endBand() and paint() all test for this before they draw the old band.
        m_bandEnd = pos;
        return;
    }
    if (menuPress) {
        emptySelection();
        m_selection.append(block);
        updateTrackers(true, true);
        // An auto-shape's handles are off the screen while its menu runs: "Convert to curve"
        // leaves a shape without handles, which could no longer erase those drawn.
        const bool handles = m_shapeTracker != nullptr;
        m_shapeTracker.reset();
        // The block fills the menu and shows it; the menu is of no use afterwards.
        QMenu menu;
        block->insertMenuItems(event->globalPosition().toPoint(), &menu);
        // The menu's command has already run by now, so the handles return only if this block is
        // still the sole selection and its outline is still parametric. The list is compared
        // first, before the block is used again.
        if (handles && m_selection == QList<CTBlock *> {block} && block->outline()
            && block->outline()->isParametric()) {
            m_shapeTracker = std::make_unique<CTShapeTracker>(m_view, block, trackerHandleSize);
            if (auto painter = m_view ? m_view->getPainter() : nullptr) {
                setRasterOp(painter.get(), RasterOp::NotXor);
                m_shapeTracker->draw(painter.get());
            }
        }
        return;
    }
    // A shift click only edits the list and sets no drag state, so moving on with the button held
    // does not drag the blocks.
    if (mouseStateBefore(event).is(Qt::ShiftModifier)) {
        shiftClick(block);
        return;
    }
    if (m_selection.contains(block)) {
        // A press on a selected block switches between the two modes. Leaving RotateSkew happens
        // at once, and the new tracker is given the press so that the same gesture can move the
        // blocks.
        if (m_mode == RotateSkew) {
            m_mode = MoveResize;
            updateTrackers(true, true);
            m_tracker->mousePress(event, pos);
        } else if (allCanRotate()) {
            // Only the mode changes here; the old tracker stays and has already been offered this
            // press above, so it can still carry out a move. If the pointer does move, the release
            // sets the mode back to MoveResize.
            m_mode = RotateSkew; // the tracker changes at the release
        }
    } else {
        emptySelection();
        m_selection.append(block);
        updateTrackers(true, true);
        // This tracker was made after the press arrived, so it is handed the press in order to
        // drag the block without a second click.
        m_tracker->mousePress(event, pos);
    }
    m_dragState = BlockPress;
}

void CTSelect::shiftClick(CTBlock *block)
{
    if (m_selection.isEmpty()) {
        m_selection.append(block);
    } else if (m_selection.contains(block)) {
        m_selection.removeOne(block);
        // updateTrackers() ignores an empty list and would leave the old frame standing, so
        // removing the last block goes through emptySelection().
        if (m_selection.isEmpty()) {
            emptySelection();
            return;
        }
    } else if (sameParent(block, m_selection.first())) {
        // Comparing with the first block is enough, since the blocks added here all had to match
        // it.
        m_selection.append(block);
    } else {
        return;
    }
    updateTrackers(true, true);
}

void CTSelect::mouseMove(QMouseEvent *event, const QPoint &pos)
{
    const MouseState state = mouseStateBefore(event);
    // A move has no button of its own: its buttons are those held.
    const Qt::MouseButtons held = event->buttons();
    // The first overlay that claims the point ends the search. The frame tracker comes last, after
    // the shape handles have set the arrow cursor on a miss, so it can still choose its own.
    if (held == Qt::NoButton && state.modifiers == Qt::NoModifier) {
        if (m_anchor) {
            if (m_anchor->hover(pos))
                return;
        }
        if (m_shapeTracker && m_shapeTracker->hover(pos))
            return;
        if (m_tracker)
            m_tracker->mouseHover(pos);
        return;
    }
    if (held == Qt::RightButton && state.modifiers == Qt::NoModifier)
        return;
    switch (m_dragState) {
    // Both states drag the frame tracker; they differ only at the release, where a BlockPress
    // without movement may change the mode.
    case BlockPress:
    case TrackerDrag:
        if (m_tracker)
            m_tracker->mouseDrag(event, pos);
        break;
    case RubberBand:
        updateBand(pos);
        break;
    case AnchorDrag:
        if (m_anchor)
            m_anchor->drag(event, pos);
        break;
    case ShapeHandleDrag:
        if (m_shapeTracker)
            m_shapeTracker->mouseMove(event, pos);
        break;
    default:
        break;
    }
}

void CTSelect::drawBand(QPoint from, QPoint to)
{
    auto painter = m_view ? m_view->getPainter() : nullptr;
    if (!painter)
        return;
    drawBandOn(painter.get(), from, to);
}

void CTSelect::drawBandOn(QPainter *painter, QPoint from, QPoint to) const
{
    painter->save();
    setRasterOp(painter, RasterOp::NotXor);
    painter->setPen(feedbackPen(Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    drawBandRect(painter, from, to);
    painter->restore();
}

// Erases the band of the previous move, draws the new one and keeps the reference block up to
// date. For a press at (10, 10) and moves to (20, 20) and (30, 25), the first move only draws; the
// second draws the band to (20, 20) again to erase it, then the one to (30, 25).
void CTSelect::updateBand(QPoint pos)
{
    if (m_bandEnd != m_pressPoint)
        drawBand(m_pressPoint, m_bandEnd);
    drawBand(m_pressPoint, pos);
    m_bandEnd = pos;
    if (!m_view)
        return;
    // The list belongs to the caller, so the smart pointer frees it on return.
    std::unique_ptr<QList<CTBlock *>> inside(
            m_view->blocksInRect(normalizedRect(QRect(m_pressPoint, pos))));
    CTBlock *candidate = nullptr;
    if (inside) {
        for (CTBlock *block : std::as_const(*inside)) {
            if (block->isSelectable()) {
                candidate = block;
                break;
            }
        }
    }
    // The reference block settles which parent or page the band selects from. It stays the same
    // while the band still holds it, gives way to the first selectable block once it has left, and
    // is dropped when no selectable block is inside.
    if (!candidate)
        m_bandReference = nullptr;
    else if (!m_bandReference || !inside->contains(m_bandReference))
        m_bandReference = candidate;
}

void CTSelect::mouseRelease(QMouseEvent *event, const QPoint &pos)
{
    // Returns without touching m_dragState, so a right click during a left drag does not end that
    // drag.
    if (event->button() == Qt::RightButton)
        return;
    switch (m_dragState) {
    case BlockPress:
        if (pos != m_pressPoint) {
            // Taken before the tracker changes the blocks, because their old place has to be
            // repainted along with the new one.
            const QRect oldArea = selectionBounds();
            // The handles are toggled off while the block is still in its old state and toggled on
            // again after the change; a single redraw afterwards would leave the old marks behind.
            if (m_shapeTracker)
                m_shapeTracker->redraw();
            if (m_tracker)
                m_tracker->mouseRelease(event, pos);
            if (m_shapeTracker)
                m_shapeTracker->redraw();
            repaintUnion(oldArea);
            m_mode = MoveResize;
            updateToolBar();
        } else if (m_mode == RotateSkew) {
            // A click without movement on a selected block ends here: the mode was set at the
            // press, and now the rotate and skew tracker replaces the frame while handles and
            // anchor stay.
            updateTrackers(false, true);
        }
        break;
    case TrackerDrag: {
        const QRect oldArea = selectionBounds();
        if (m_shapeTracker)
            m_shapeTracker->redraw();
        const bool applied = m_tracker && m_tracker->mouseRelease(event, pos);
        if (m_shapeTracker)
            m_shapeTracker->redraw();
        if (applied) {
            repaintUnion(oldArea);
            updateToolBar();
        }
        break;
    }
    case RubberBand:
        if (pos != m_pressPoint)
            endBand(pos);
        break;
    case AnchorDrag:
        if (m_anchor)
            m_anchor->release(event, pos);
        break;
    case ShapeHandleDrag: {
        const QRect oldArea = selectionBounds();
        if (m_shapeTracker && m_shapeTracker->mouseRelease(event, pos)) {
            repaintUnion(oldArea);
            // The outline has changed, so the frame is built anew. The shape tracker is kept, as
            // it has already redrawn its own handles.
            updateTrackers(false, true);
        }
        break;
    }
    default:
        break;
    }
    m_dragState = NoDrag;
}

void CTSelect::endBand(QPoint pos)
{
    // The band shown is that of the last move: the view may have scrolled under the pointer
    // since (autoscroll), which moves the release point but draws no band for it.
    if (m_bandEnd != m_pressPoint)
        drawBand(m_pressPoint, m_bandEnd);
    if (!m_bandReference || !m_view)
        return;
    // The blocks are collected for the release point, while the reference block dates from the
    // last move. With a reference at the top level of one page, a band reaching over two pages
    // takes only that page's top-level blocks and leaves out children and def blocks.
    std::unique_ptr<QList<CTBlock *>> inside(
            m_view->blocksInRect(normalizedRect(QRect(m_pressPoint, pos))));
    if (inside) {
        for (CTBlock *block : std::as_const(*inside)) {
            if (!block->isDefBlock() && sameParent(block, m_bandReference)
                && !m_selection.contains(block))
                m_selection.append(block);
        }
    }
    updateTrackers(true, true);
}

void CTSelect::repaintUnion(QRect oldArea)
{
    if (!m_view)
        return;
    // Covers the blocks before and after the change, so that nothing remains of them at the old
    // place.
    QRect area = oldArea.united(selectionBounds());
    m_view->slotRepaintContents(area);
}

void CTSelect::keyPress(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
        if (CTBlock *single = selectedBlock()) {
            CTBlock *next = single->nextBlock();
            // A block that is its own successor keeps its selection, which avoids rebuilding the
            // overlays for nothing.
            if (next && next != single) {
                clearSelection(false);
                m_selection.append(next);
                updateTrackers(true, true);
            }
        }
        break;
    case Qt::Key_Delete:
        // Ignored while a block is held with the mouse, since the drag in progress still works on
        // the selected blocks.
        if (m_dragState != BlockPress && m_view && !m_selection.isEmpty()) {
            // The view deletes the list; the selection must not outlive the blocks.
            auto *blocks = new QList<CTBlock *>(m_selection);
            clearSelection(true);
            m_view->removeBlocks(blocks);
        }
        break;
    case Qt::Key_Left:
        if (!m_selection.isEmpty())
            slotXDown();
        break;
    case Qt::Key_Right:
        if (!m_selection.isEmpty())
            slotXUp();
        break;
    case Qt::Key_Up:
        if (!m_selection.isEmpty())
            slotYDown();
        break;
    case Qt::Key_Down:
        if (!m_selection.isEmpty())
            slotYUp();
        break;
    default:
        break;
    }
    // Comes after the selection keys on purpose: after Tab the key reaches the tracker of the
    // newly selected block, and after Delete there is no tracker left to receive it.
    if (m_tracker)
        m_tracker->keyPress(event);
}

void CTSelect::keyRelease(QKeyEvent *event)
{
    if (m_tracker)
        m_tracker->keyRelease(event);
}

// Draws the overlays on the painter of a repaint, in the state they have now, so that later NotXor
// draws still cancel out. The anchor gets its raster operation here, whereas the shape tracker and
// the band set their own.
void CTSelect::paint(QPaintEvent *, QRect, QPainter *painter)
{
    if (!painter)
        return;
    if (m_tracker)
        m_tracker->paint(painter);
    if (m_shapeTracker)
        m_shapeTracker->paint(painter);
    if (m_anchor) {
        painter->save();
        setRasterOp(painter, RasterOp::NotXor);
        m_anchor->paint(painter);
        painter->restore();
    }
    // The same test as in updateBand(): a band that has not left the press point is not on the
    // screen and must not be added.
    if (m_dragState == RubberBand && m_bandEnd != m_pressPoint)
        drawBandOn(painter, m_pressPoint, m_bandEnd);
}
