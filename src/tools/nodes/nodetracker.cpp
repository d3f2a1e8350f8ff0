/*
 * Edits the nodes and control points of a block's free outline with the mouse, five Object Bar
 * buttons and a popup menu. The tracker holds a working copy in document coordinates that follows
 * a drag, while the block's own outline changes on release or by a command, which also creates
 * undo records. hitTest decides at the press what is dragged, and the later moves, release and
 * menu depend on that kind. Marks are NotXor drawings: they are drawn once to erase them, the
 * state is changed, and they are drawn again. Changing the selection, the copy or the add point
 * between those passes in another order leaves stray marks.
 */
#include "tools/nodes/nodetracker.h"

#include "app/parvane.h"
#include "app/widgets/dockbar.h"
#include "app/widgets/docktoolbutton.h"
#include "document/blocks/block.h"
#include "geometry/node.h"
#include "geometry/shape.h"
#include "tools/feedback.h"
#include "tools/nodes/shapetransformundo.h"
#include "tools/trackers/handlesymbol.h"
#include "views/documentview.h"
#include "views/mousestate.h"
#include "views/rasterop.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// An outline needs two nodes to have a segment that is not a loop.
constexpr int minimumNodes = 2;

// One function shared by all trackers and empty until setPopupExec fills it; while it is empty,
// popupMenu runs the menu itself.
CTNodeTracker::PopupExec &popupExecHook()
{
    static CTNodeTracker::PopupExec exec;
    return exec;
}

// Pictures of the five buttons: a node mark with what the command does to it.
QPixmap buttonPicture(int id)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    switch (id) {
    case CTNodeTracker::AddCommand:
        // Qt counts arc angles in sixteenths of a degree, so this arc starts at 30 degrees and
        // spans 120, ending at 150.
        p.drawArc(1, 4, 14, 16, 30 * 16, 120 * 16);
        p.fillRect(6, 2, 4, 4, Qt::black);
        p.drawLine(12, 9, 12, 15);
        p.drawLine(9, 12, 15, 12);
        break;
    case CTNodeTracker::DeleteCommand:
        p.drawArc(1, 4, 14, 16, 30 * 16, 120 * 16);
        p.fillRect(6, 2, 4, 4, Qt::black);
        p.drawLine(9, 12, 15, 12);
        break;
    case CTNodeTracker::CornerCommand:
        p.drawLine(1, 14, 7, 3);
        p.drawLine(7, 3, 14, 14);
        p.drawRect(5, 1, 4, 4);
        break;
    case CTNodeTracker::SmoothCommand:
        p.drawArc(1, 3, 14, 20, 0, 180 * 16);
        p.drawLine(1, 3, 8, 3);
        p.drawRect(6, 1, 4, 4);
        p.drawRect(13, 1, 2, 2);
        break;
    default:
        p.drawArc(1, 3, 14, 20, 0, 180 * 16);
        p.drawLine(1, 3, 14, 3);
        p.drawRect(6, 1, 4, 4);
        p.drawRect(1, 1, 2, 2);
        p.drawRect(13, 1, 2, 2);
        break;
    }
    return pixmap;
}

// One row serves both the button (label) and the menu entry (item), and both are connected to the
// same slot. The slot is a string from SLOT(), so it is resolved by name at run time.
struct CommandText
{
    int id;
    const char *label;
    const char *item;
    const char *slot;
};

const CommandText commands[] = {
        {CTNodeTracker::AddCommand, "Add node", "Add", SLOT(slotAdd())},
        {CTNodeTracker::DeleteCommand, "Delete", "Delete", SLOT(slotDelete())},
        {CTNodeTracker::CornerCommand, "Set corner type", "Corner", SLOT(slotCorner())},
        {CTNodeTracker::SmoothCommand, "Set smooth type", "Smooth", SLOT(slotSmooth())},
        {CTNodeTracker::SymmetricalCommand, "Set symmetrical type", "Symmetrical",
         SLOT(slotSymmetrical())},
};

// Marks are drawn in NotXor, so a second one on the same spot would wipe the first out: nodes
// on one spot, as the padding of an outline closed after three points leaves, share a mark.
bool markOnce(QPoint at, QList<QPoint> *marked)
{
    // The list must be new for each drawing pass; one kept from the erasing pass would suppress
    // the marks of the next.
    if (marked->contains(at))
        return false;
    marked->append(at);
    return true;
}

// QRect's right and bottom edges are inclusive: left 0 and width 10 give right 9 and a centre of
// 4. The division truncates toward zero.
QPoint rectCentre(const QRect &r)
{
    return QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
}

} // namespace

// freshCopy reads m_block, so the class has to declare m_block before m_workCopy, as members are
// initialised in declaration order.
CTNodeTracker::CTNodeTracker(CTDocumentView *view, CTBlock *block, int handleSize)
    : m_view(view), m_block(block), m_handleSize(handleSize), m_workCopy(freshCopy())
{
    // The buttons must exist before updateToolButtons can find and enable them.
    fillObjectBar();
    updateToolButtons();
}

CTNodeTracker::~CTNodeTracker()
{
    // Drawing the marks a second time erases them. It needs the selection and the working copy, so
    // it precedes the reset.
    if (auto painter = notXorViewPainter(m_view)) {
        drawNodes(painter.get());
        drawSelection(painter.get());
    }
    m_workCopy.reset();
    if (CTParvane *window = CTParvane::instance()) {
        window->getObjectBar(true, true);
        window->updateObjectBar();
    }
}

// The block's own outline, edited in place and not owned here. Null without a block or when the
// outline is no CTShape; the callers then give up.
CTShape *CTNodeTracker::blockShape() const
{
    return m_block ? dynamic_cast<CTShape *>(m_block->outline()) : nullptr;
}

// Never returns null: without a usable outline it gives an empty CTShape, so m_workCopy can be
// dereferenced without a check. The cast is tested before release(), so an outline of another type
// is still owned by copy and is destroyed.
std::unique_ptr<CTShape> CTNodeTracker::freshCopy() const
{
    std::unique_ptr<CTGShape> copy = m_block ? m_block->documentShape() : nullptr;
    if (!dynamic_cast<CTShape *>(copy.get()))
        return std::make_unique<CTShape>();
    return std::unique_ptr<CTShape>(static_cast<CTShape *>(copy.release()));
}

// Keeps the reach constant on screen: a handle size of 4 gives 2 document units at zoom 2 and 8 at
// zoom 0.5.
float CTNodeTracker::tolerance() const
{
    const float zoom = m_view ? m_view->zoomFactor() : 1.0f;
    return float(m_handleSize) / zoom;
}

// The reach is a square with its border included. With a tolerance of 2, an offset of (2,-2) is
// near and (3,0) is not.
bool CTNodeTracker::isNear(QPoint q, QPoint point) const
{
    const float t = tolerance();
    return std::abs(q.x() - point.x()) <= t && std::abs(q.y() - point.y()) <= t;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CTNodeTracker::drawNodes(QPainter *painter) const
{
    if (!painter)
        return;
    // The marks come from the block's outline and not from the working copy, so they stay at the
    // old positions during a drag. To erase them, this must run before the block's outline is
    // changed.
    const std::unique_ptr<CTShape> shape = freshCopy();
    // Unlike drawSelection, this sets no raster op; the caller must pass a painter already in
    // NotXor for a second drawing to erase the first.
    painter->save();
    const CTHandleSymbol reference(6);
    const CTHandleSymbol plain(5);
    QList<QPoint> marked;
    for (int i = 0; i < shape->nodeCount(); ++i) {
        const CTNode *node = shape->node(i);
        const QPoint at = node->position();
        if (!markOnce(at, &marked))
            continue;
        (node->state() ? reference : plain).draw(at.x(), at.y(), m_handleSize, painter);
    }
    painter->restore();
}

// Draws from the working copy, so the symbols follow a drag. A second call erases the first as
// long as the selection, the copy and the add point are unchanged in between.
void CTNodeTracker::drawSelection(QPainter *painter) const
{
    if (!painter)
        return;
    painter->save();
    setRasterOp(painter, RasterOp::NotXor);
    painter->setPen(feedbackPen(Qt::DotLine));
    const CTHandleSymbol selected(8);
    QList<QPoint> marked;
    for (int i : m_selection) {
        if (i < 0 || i >= m_workCopy->nodeCount())
            continue;
        const QPoint at = m_workCopy->node(i)->position();
        if (markOnce(at, &marked))
            selected.draw(at.x(), at.y(), m_handleSize, painter);
    }
    // Control points are shown for a single selected node. One that coincides with its node gets
    // no line or symbol.
    if (m_selection.size() == 1 && m_selection.first() < m_workCopy->nodeCount()) {
        const CTNode *node = m_workCopy->node(m_selection.first());
        const CTHandleSymbol control(7);
        for (const QPoint &point : {node->alpha(), node->beta()}) {
            if (point == node->position())
                continue;
            painter->setPen(feedbackPen(Qt::DotLine));
            painter->drawLine(node->position(), point);
            control.draw(point.x(), point.y(), m_handleSize, painter);
        }
    }
    if (m_addPointShown)
        CTHandleSymbol(9).draw(m_addPoint.x(), m_addPoint.y(), m_handleSize, painter);
    painter->restore();
}

void CTNodeTracker::drawDragSegments(QPainter *painter) const
{
    const CTShape &shape = *m_workCopy;
    if (m_hitKind == HitNode) {
        for (int i : m_selection) {
            // Each selected node covers the stretch from its predecessor to its successor. If the
            // predecessor is selected too, its own turn covers the shared segment, which a second
            // NotXor drawing would wipe out. With nodes 2 and 3 selected, 2 draws from 1 to 3, and
            // 3 draws from 3 to 4.
            const int prev = shape.prevNodeIndex(i);
            const int next = shape.nextNodeIndex(i);
            shape.drawSegments(painter, m_selection.contains(prev) ? i : prev, next);
        }
        return;
    }
    if (m_selection.size() != 1)
        return;
    const int n = m_selection.first();
    // A corner's control point bends the segment on its own side; for the other types both
    // neighbouring segments are redrawn. Dragging the outgoing point of node 3 draws from 3 to 4
    // for a corner, and from 2 to 4 otherwise.
    const bool corner = shape.nodeType(n) == CTNode::Corner;
    if (m_hitKind == HitOutgoing)
        shape.drawSegments(painter, corner ? n : shape.prevNodeIndex(n), shape.nextNodeIndex(n));
    else if (m_hitKind == HitIncoming)
        shape.drawSegments(painter, shape.prevNodeIndex(n), corner ? n : shape.nextNodeIndex(n));
}

void CTNodeTracker::paint(QPainter *painter) const
{
    if (!painter)
        return;
    painter->save();
    setRasterOp(painter, RasterOp::NotXor);
    drawNodes(painter);
    drawSelection(painter);
    // During a drag the segments belong to the feedback too. Restoring them lets the next move
    // erase them as usual.
    if (m_moved) {
        painter->setPen(feedbackPen(Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        drawDragSegments(painter);
    }
    painter->restore();
}

// ---------------------------------------------------------------------------------------------
// Hit test and mouse

int CTNodeTracker::hitTest(QPoint p, int *index) const
{
    // Returns the first match, so the order sets the priority: control points of a single selected
    // node, nodes, add point, outline. The add point lies on the outline and would be hidden by it
    // if tested later.
    if (m_selection.size() == 1 && m_selection.first() < m_workCopy->nodeCount()) {
        const CTNode *node = m_workCopy->node(m_selection.first());
        if (isNear(p, node->alpha()))
            return HitOutgoing;
        if (isNear(p, node->beta()))
            return HitIncoming;
    }
    // Among several nodes in reach the lowest index wins. For a node the result is a node index.
    for (int i = 0; i < m_workCopy->nodeCount(); ++i) {
        if (isNear(p, m_workCopy->node(i)->position())) {
            if (index)
                *index = i;
            return HitNode;
        }
    }
    if (m_addPointShown && isNear(p, m_addPoint))
        return HitAddPoint;
    // Here the index is a step of the flattened outline, not a node; mousePress turns it into a
    // segment with segmentOfPoint.
    const int step = m_workCopy->outlineStepAt(p);
    if (step >= 0) {
        if (index)
            *index = step;
        return HitOutline;
    }
    return HitNothing;
}

// Compares exact positions, without tolerance, so the result includes index itself.
QList<int> CTNodeTracker::nodesOnSpot(int index) const
{
    const QPoint at = m_workCopy->node(index)->position();
    QList<int> spot;
    for (int i = 0; i < m_workCopy->nodeCount(); ++i) {
        if (m_workCopy->node(i)->position() == at)
            spot.append(i);
    }
    return spot;
}

void CTNodeTracker::hideAddPoint(QPainter *painter)
{
    if (!m_addPointShown)
        return;
    // The first pass erases with the add point still flagged, the second restores the selection
    // without it.
    drawSelection(painter);
    m_addPointShown = false;
    drawSelection(painter);
}

// Returns false when nothing was hit, after clearing the selection; CTNodeSelect then looks for a
// block or starts a rubber band. True means the press is taken and m_hitKind governs the drag that
// may follow.
bool CTNodeTracker::mousePress(QMouseEvent *event, QPoint p)
{
    m_pressPoint = p;
    int index = -1;
    m_hitKind = hitTest(p, &index);
    auto painter = notXorViewPainter(m_view);
    const bool right = event && event->button() == Qt::RightButton;
    const bool shift = event && (mouseStateBefore(event).modifiers & Qt::ShiftModifier);
    switch (m_hitKind) {
    case HitNode:
        // A plain press on a selected node keeps the selection, so that all of it is dragged.
        if (shift || !m_selection.contains(index)) {
            // Erases the old symbols while the selection still matches them; the call after the
            // change draws the new ones.
            drawSelection(painter.get());
            // Nodes on one spot are taken together: a corner of a triangle, whose last node the
            // outline repeats, moves as one.
            const QList<int> spot = nodesOnSpot(index);
            // A plain press replaces the selection, and a shift press toggles the whole spot: if
            // nodes 2 and 3 share it, both are added or both removed.
            if (!shift) {
                m_selection = spot;
            } else if (m_selection.contains(index)) {
                for (int i : spot)
                    m_selection.removeAll(i);
            } else {
                for (int i : spot) {
                    if (!m_selection.contains(i))
                        m_selection.append(i);
                }
            }
            m_addPointShown = false;
            drawSelection(painter.get());
        } else {
            hideAddPoint(painter.get());
        }
        break;
    case HitOutgoing:
    case HitIncoming:
        hideAddPoint(painter.get());
        break;
    case HitOutline: {
        drawSelection(painter.get());
        // The node goes where the click meets the pressed segment, which on a straight
        // segment lies anywhere between its ends.
        m_addSegment = std::max(0, m_workCopy->segmentOfPoint(index));
        m_addParameter = m_workCopy->nearestParameter(m_addSegment, p);
        m_addPoint = m_workCopy->segmentPoint(m_addSegment, m_addParameter);
        m_addPointShown = true;
        m_selection.clear();
        drawSelection(painter.get());
        break;
    }
    case HitAddPoint:
        break;
    default:
        hideAddPoint(painter.get());
        // The painter is closed first, since clearSelection opens one of its own on the same view.
        painter.reset();
        clearSelection();
        updateToolButtons();
        return false;
    }
    m_dragPoint = p;
    // Closed before the popup, whose commands open their own painters while the menu runs.
    painter.reset();
    updateToolButtons();
    // A right press on a control point is taken but opens no menu.
    if (right && m_hitKind != HitOutgoing && m_hitKind != HitIncoming) {
        const QPoint global = event->globalPosition().toPoint();
        popupMenu(global.x(), global.y());
    }
    return true;
}

// Moves the working copy by the step since the last event and leaves the block's outline alone
// until the release. Hits that cannot be dragged just update the drag point.
void CTNodeTracker::mouseMove(QMouseEvent *, QPoint p)
{
    if (m_hitKind != HitNode && m_hitKind != HitOutgoing && m_hitKind != HitIncoming) {
        m_dragPoint = p;
        return;
    }
    auto painter = notXorViewPainter(m_view);
    m_moved = true;
    const QPoint d = p - m_dragPoint;
    if (painter)
        drawSelection(painter.get());
    if (painter) {
        painter->setPen(feedbackPen(Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // From the second move on, this takes back the segments drawn by the move before; the pass
        // after the change draws them at the new place.
        drawDragSegments(painter.get());
    }
    if (m_hitKind == HitNode) {
        for (int i : std::as_const(m_selection))
            m_workCopy->moveNode(i, d.x(), d.y());
    } else if (m_selection.size() == 1) {
        if (m_hitKind == HitOutgoing)
            m_workCopy->moveNodeAlpha(m_selection.first(), d.x(), d.y());
        else
            m_workCopy->moveNodeBeta(m_selection.first(), d.x(), d.y());
    }
    if (painter) {
        drawDragSegments(painter.get());
        drawSelection(painter.get());
    }
    m_dragPoint = p;
}

// Applies the whole displacement from the press to the block's outline in one go, so a drag makes
// one undo record. Press at (10,10), move to (13,10) and (15,12), release there: the copy moved by
// (3,0) and (2,2), the outline moves by (5,2).
void CTNodeTracker::mouseRelease(QMouseEvent *event, QPoint p)
{
    // Cleared before the early returns, so that a repaint after the release draws no drag
    // segments.
    m_moved = false;
    if (!event || event->button() != Qt::LeftButton)
        return;
    CTShape *shape = blockShape();
    if (!shape)
        return;
    const QPoint d = p - m_pressPoint;
    if (m_hitKind == HitNode && !m_selection.isEmpty()) {
        for (int i : std::as_const(m_selection))
            shape->moveNode(i, d.x(), d.y());
        new CTShapeTransformUndo(true, "Move node(s)", m_block, CTShapeTransformUndo::MoveNodes,
                                 m_selection, d);
    } else if ((m_hitKind == HitOutgoing || m_hitKind == HitIncoming) && m_selection.size() == 1) {
        const int n = m_selection.first();
        const bool outgoing = m_hitKind == HitOutgoing;
        if (outgoing)
            shape->moveNodeAlpha(n, d.x(), d.y());
        else
            shape->moveNodeBeta(n, d.x(), d.y());
        new CTShapeTransformUndo(true, "Move node control point", m_block,
                                 outgoing ? CTShapeTransformUndo::MoveOutgoing
                                          : CTShapeTransformUndo::MoveIncoming,
                                 QList<int> {n}, d);
    }
    // Must precede the setCenter below, which reads the centre this leaves. With the block's
    // origin at (100,50) and an outline centre of (20,10), the copy's centre becomes (120,60).
    recentreOnFrame(m_block);
    // The working copy follows the centre too, so that a later recentring compares like with
    // like.
    m_workCopy->setCenter(shape->center() + m_block->mapToDocument(0, 0));
}

void CTNodeTracker::hover(QPoint p) const
{
    const int kind = hitTest(p, nullptr);
    const bool over
            = kind == HitNode || kind == HitOutgoing || kind == HitIncoming || kind == HitOutline;
    if (m_view && m_view->viewport())
        m_view->viewport()->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Adds the nodes inside or on the edge of the rectangle to the selection without clearing it. The
// contains test keeps indices unique; a node listed twice would be moved twice by a drag.
void CTNodeTracker::selectInRect(const QRect &rect)
{
    auto painter = notXorViewPainter(m_view);
    drawSelection(painter.get());
    for (int i = 0; i < m_workCopy->nodeCount(); ++i) {
        if (rect.contains(m_workCopy->node(i)->position()) && !m_selection.contains(i))
            m_selection.append(i);
    }
    drawSelection(painter.get());
    painter.reset();
    updateToolButtons();
}

// Erases the symbols before the list they are drawn from is emptied. The buttons are left to the
// caller.
void CTNodeTracker::clearSelection()
{
    if (auto painter = notXorViewPainter(m_view))
        drawSelection(painter.get());
    m_selection.clear();
}

// ---------------------------------------------------------------------------------------------
// Buttons and popup menu

bool CTNodeTracker::allSelectedOfType(int type) const
{
    return std::all_of(m_selection.cbegin(), m_selection.cend(),
                       [&](int i) { return m_workCopy->nodeType(i) == type; });
}

// Reference corners stay, and an outline keeps at least two nodes: fewer would leave it
// without a segment to flatten, draw or index round.
bool CTNodeTracker::canDelete() const
{
    // With 5 nodes, 3 selected ones may go, leaving 2; selecting 4 would leave 1 and is refused.
    if (m_selection.isEmpty() || m_workCopy->nodeCount() - m_selection.size() < minimumNodes)
        return false;
    return std::none_of(m_selection.cbegin(), m_selection.cend(),
                        [&](int i) { return m_workCopy->node(i)->state(); });
}

// One selected node of another type is enough to offer the type.
bool CTNodeTracker::canSetType(int type) const
{
    return !m_selection.isEmpty() && !allSelectedOfType(type);
}

void CTNodeTracker::fillObjectBar()
{
    CTParvane *window = CTParvane::instance();
    if (!window)
        return;
    CTDockBar *bar = window->getObjectBar(true, true);
    if (!bar)
        return;
    for (const CommandText &command : commands) {
        auto *button = new CTDockToolButton(buttonPicture(command.id),
                                            QString::fromLatin1(command.label), this, command.slot,
                                            bar->contentWidget());
        button->setTextLabel(QString::fromLatin1(command.label), true);
        // The command id given here is the key by which updateToolButtons finds the button again.
        bar->addWidget(button, 20, 20, command.id);
        if (command.id == DeleteCommand)
            bar->addSeparator();
    }
    window->updateObjectBar();
}

// Has to run after changes to the selection, the add point or a node type, on which the enabled
// states depend. Without a window or bar it does nothing.
void CTNodeTracker::updateToolButtons()
{
    CTParvane *window = CTParvane::instance();
    CTDockBar *bar = window ? window->getObjectBar(false, true) : nullptr;
    if (!bar)
        return;
    // Indexed by the distance from AddCommand, so the command ids must be consecutive and in this
    // order: add, delete, corner, smooth, symmetrical. A new command needs an entry here as well
    // as in the table.
    const bool enabled[] = {canAdd(), canDelete(), canSetType(CTNode::Corner),
                            canSetType(CTNode::Smooth), canSetType(CTNode::Symmetrical)};
    for (const CommandText &command : commands) {
        if (QWidget *button = bar->findWidget(command.id))
            button->setEnabled(enabled[command.id - AddCommand]);
    }
}

// Returns the menu unshown and owned by the caller, with its entries already connected to this
// tracker.
std::unique_ptr<QMenu> CTNodeTracker::createPopupMenu()
{
    auto menu = std::make_unique<QMenu>();
    for (const CommandText &command : commands) {
        QAction *action = menu->addAction(QString::fromLatin1(command.item));
        action->setData(command.id);
        connect(action, SIGNAL(triggered()), this, command.slot);
        if (command.id == DeleteCommand)
            menu->addSeparator();
    }
    const QList<QAction *> actions = menu->actions();
    // Returns null for an unknown id. The callers below use the result unchecked, which holds as
    // long as the commands table contains each id they ask for.
    auto item = [&](int id) -> QAction * {
        for (QAction *action : actions) {
            if (action->data().toInt() == id)
                return action;
        }
        return nullptr;
    };
    if (!m_selection.isEmpty()) {
        item(DeleteCommand)->setEnabled(canDelete());
        item(CornerCommand)->setEnabled(canSetType(CTNode::Corner));
        item(SmoothCommand)->setEnabled(canSetType(CTNode::Smooth));
        item(SymmetricalCommand)->setEnabled(canSetType(CTNode::Symmetrical));
    }
    // Add and the node commands exclude each other: a press on the outline or the add point
    // disables the four node commands, and any other press disables Add.
    if (m_hitKind == HitOutline || m_hitKind == HitAddPoint) {
        for (int id : {DeleteCommand, CornerCommand, SmoothCommand, SymmetricalCommand})
            item(id)->setEnabled(false);
    } else {
        item(AddCommand)->setEnabled(false);
    }
    return menu;
}

// Replaces the way menus are run for all trackers; passing an empty function brings back the
// menu's own exec.
void CTNodeTracker::setPopupExec(PopupExec exec) { popupExecHook() = std::move(exec); }

void CTNodeTracker::popupMenu(int globalX, int globalY)
{
    // The menu is destroyed on return, so a replacement function must finish with it before
    // returning and must not keep the pointer.
    const std::unique_ptr<QMenu> menu = createPopupMenu();
    if (popupExecHook())
        popupExecHook()(menu.get(), QPoint(globalX, globalY));
    else
        menu->exec(QPoint(globalX, globalY));
}

// ---------------------------------------------------------------------------------------------
// Commands

void CTNodeTracker::recentreOnRect()
{
    // moveCenter is given a displacement: a rectangle centred on (60,40) and a copy centred on
    // (50,40) move the centre by (10,0). The copy must still hold the old centre, so slotAdd and
    // slotDelete refresh it afterwards.
    m_block->moveCenter(rectCentre(m_block->documentRect()) - m_workCopy->center());
}

void CTNodeTracker::slotAdd()
{
    CTShape *shape = blockShape();
    // An outline without nodes has to be refused here, as the node count is the divisor of the
    // modulo below.
    if (!m_addPointShown || !shape || shape->nodeCount() == 0)
        return;
    auto painter = notXorViewPainter(m_view);
    // Both sets of marks are erased in their old state, before the outline and the copy change
    // under them.
    drawNodes(painter.get());
    drawSelection(painter.get());

    // The segment and parameter of the press that showed the add point: a later press on
    // the add point may lie beside it, or on no step at all.
    const int n = m_addSegment % shape->nodeCount();
    const double t = m_addParameter;
    // Both ends of the segment are copied before insertNode, so that the record holds them as they
    // were before the split.
    auto *before = new CTNode(*shape->node(n));
    auto *after = new CTNode(*shape->node(shape->nextNodeIndex(n)));
    shape->insertNode(n, t);
    // The record keeps the centre from before the recentring.
    new CTShapeTransformUndo(true, "Add node", m_block, CTShapeTransformUndo::AddNode, n + 1,
                             before, after);
    recentreOnRect();
    m_block->invalidate(true);
    m_workCopy = freshCopy();

    // Showing the add point emptied the selection, so the new node, which follows node n, becomes
    // the single selected one.
    m_selection.append(n + 1);
    m_addPointShown = false;
    drawNodes(painter.get());
    drawSelection(painter.get());
    painter.reset();
    updateToolButtons();
}

void CTNodeTracker::slotDelete()
{
    CTShape *shape = blockShape();
    if (!shape || !canDelete())
        return;
    // The repaint area from before the deletion, since the shortened outline may no longer cover
    // all of the old picture.
    QRect area = m_block->repaintArea();
    auto painter = notXorViewPainter(m_view);
    drawNodes(painter.get());
    drawSelection(painter.get());

    // Highest index first keeps the indices still to delete valid.
    const qsizetype count = m_selection.size();
    for (qsizetype k = 0; k < count; ++k) {
        // With 1 and 4 selected, 4 goes first and 1 still names its node; the other way round,
        // node 4 would have become 3. The first record gets true and the others false, which marks
        // where the command begins.
        const int m = *std::max_element(m_selection.cbegin(), m_selection.cend());
        new CTShapeTransformUndo(k == 0, "Delete node(s)", m_block,
                                 CTShapeTransformUndo::DeleteNode, m, shape->takeNode(m));
        m_selection.removeOne(m);
    }
    recentreOnRect();

    m_workCopy = freshCopy();
    m_block->invalidate(true);
    drawNodes(painter.get());
    drawSelection(painter.get());
    area = area.united(m_block->repaintArea());
    if (m_view)
        m_view->slotRepaintContents(area);
    painter.reset();
    updateToolButtons();
}

// Changes the type in the block's outline and in the working copy alike, so the copy need not be
// made anew.
void CTNodeTracker::changeType(int type)
{
    CTShape *shape = blockShape();
    if (!shape || m_selection.isEmpty())
        return;
    QRect area = m_block->repaintArea();
    // Setting corners is treated as moving no point: without a painter the symbols stay as they
    // are, and recentring and repainting are skipped below.
    auto painter = type == CTNode::Corner ? nullptr : notXorViewPainter(m_view);
    drawSelection(painter.get());
    bool pointMoved = type == CTNode::Symmetrical;
    bool first = true;
    for (int i : std::as_const(m_selection)) {
        // The record copies the node before its type is set. It is made ahead of the skip below,
        // so a Smooth node that stays Smooth gets a record too.
        new CTShapeTransformUndo(first, "Change node(s) type", m_block,
                                 CTShapeTransformUndo::ChangeType, i, new CTNode(*shape->node(i)));
        first = false;
        const int old = m_workCopy->nodeType(i);
        // A Smooth node stays as it is; Symmetrical to Smooth moves no point.
        if (type == CTNode::Smooth && old == CTNode::Smooth)
            continue;
        if (type == CTNode::Smooth && old == CTNode::Corner)
            pointMoved = true;
        m_workCopy->setNodeType(i, type);
        shape->setNodeType(i, type);
    }
    if (type != CTNode::Corner) {
        recentreOnRect();
        drawSelection(painter.get());
        // Symmetrical, or a corner made Smooth, may have reshaped the outline, so the old and new
        // areas are repainted together.
        if (pointMoved) {
            m_block->invalidate(true);
            area = area.united(m_block->repaintArea());
            if (m_view)
                m_view->slotRepaintContents(area);
        }
    }
    painter.reset();
    updateToolButtons();
}

void CTNodeTracker::slotCorner() { changeType(CTNode::Corner); }

void CTNodeTracker::slotSmooth() { changeType(CTNode::Smooth); }

void CTNodeTracker::slotSymmetrical() { changeType(CTNode::Symmetrical); }
