/*
 * Lets the user create, move, copy, recolour, delete and snap to guide lines on the current
 * document view. The functions keep no state here: a drag lives in the CTGuides object passed in,
 * as a current guide, a new orientation and a new position. A press on a guide fills these, moves
 * draw and erase a rubber line from them, and the release changes the list, records an undo
 * subframe and ends the drag. Guides are stored relative to page 1's top-left corner, so drawing
 * and snapping add that origin while mouse input subtracts it.
 */
#include "tools/guides/guidetool.h"

#include "app/messagebox.h"
#include "colour/pickers/colordialog.h"
#include "document/document.h"
#include "document/guides.h"
#include "document/guidesundosubframe.h"
#include "document/page.h"
#include "tools/guides/copyguideline.h"
#include "views/documentview.h"
#include "views/mousestate.h"
#include "views/rasterop.h"

#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <cstdlib>

namespace {

// Repaints the whole viewport, for commands that can change guides beyond the one band that
// repaintGuide covers.
void repaintView()
{
    if (CTDocumentView *view = CTDocumentView::current())
        view->slotRepaintViewport();
}

// ---- positions

QPoint origin(const CTDocumentView *view)
{
    // Without a view or a valid page 1 the origin is (0, 0), so guide positions then equal plain
    // document coordinates.
    if (!view)
        return QPoint();
    const QRect page = view->getPageRect(1);
    return page.isValid() ? page.topLeft() : QPoint();
}

// Uses the event's local position, which is right only for events delivered in viewport
// coordinates. With page 1's left edge at 30, a press at document x 130 gives 100.
QPoint pressPoint(CTDocumentView *view, QMouseEvent *event)
{
    return view->documentPoint(event->position().toPoint()) - origin(view);
}

// Goes through the global position, so the result also holds when another widget received the
// event. Points left of or above the viewport come out as negative viewport coordinates before the
// conversion.
QPoint globalPoint(CTDocumentView *view, QMouseEvent *event)
{
    const QPoint inViewport = view->viewport()->mapFromGlobal(event->globalPosition().toPoint());
    return view->documentPoint(inViewport) - origin(view);
}

// ---- drawing

void drawRubberLine(QPainter *painter, int orientation, int absolute)
{
    // Expects an absolute document coordinate, origin already added. The painter may be null,
    // since callers pass on whatever the view gave them.
    CTDocumentView *view = CTDocumentView::current();
    if (!painter || !view)
        return;
    const QRect visible = view->getVisibleRect();
    painter->save();
    // With NotXor a second identical draw restores the pixels below, which is how mouseMove erases
    // the line. Both draws must therefore use the same pen and the same end points.
    setRasterOp(painter, RasterOp::NotXor);
    painter->setPen(QPen(Qt::black, 0, Qt::DashLine));
    if (orientation == 1)
        painter->drawLine(absolute, 0, absolute, visible.bottom());
    else
        painter->drawLine(0, absolute, visible.right(), absolute);
    painter->restore();
}

// Paints straight onto the view with a painter of its own, so a dropped guide shows at once
// instead of at the next repaint. Unlike the rubber line it takes a position relative to page 1.
void drawSolidLine(int orientation, int position, const QColor &color)
{
    CTDocumentView *view = CTDocumentView::current();
    if (!view)
        return;
    auto painter = view->getPainter();
    if (!painter)
        return;
    const QRect visible = view->getVisibleRect();
    const QPoint o = origin(view);
    painter->setPen(QPen(color, 1));
    if (orientation == 1)
        painter->drawLine(o.x() + position, 0, o.x() + position, visible.bottom());
    else
        painter->drawLine(0, o.y() + position, visible.right(), o.y() + position);
}

// Finds the nearest guide of one orientation and returns its absolute coordinate, not the
// displacement. With a snapping distance of 15 and guides at 100 and 120, the value 118 gives 120,
// because 100 is 18 away.
std::optional<int> snapAxis(const CTGuides *guides, int orientation, int value)
{
    if (!guides->snap() || guides->isEmpty())
        return std::nullopt;
    const QPoint o = origin(CTDocumentView::current());
    std::optional<int> best;
    int bestDistance = 0;
    for (const auto &g : guides->guideList()) {
        if (g->orientation != orientation)
            continue;
        const int absolute = g->position + (orientation == 1 ? o.x() : o.y());
        const int distance = std::abs(absolute - value);
        // The distance limit is inclusive. The strict comparison lets the earlier guide in the
        // list win a tie: 110 between guides at 100 and 120 snaps to 100.
        if (distance <= guides->snappingDistance() && (!best || distance < bestDistance)) {
            best = absolute;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

namespace {

// Both ends count as inside. QRect::right() is left + width - 1, so an area starting at 100 with
// width 50 takes a guide at 149 but not at 150.
bool crossesArea(int orientation, int absolute, const QRect &area)
{
    return orientation == 1 ? absolute >= area.left() && absolute <= area.right()
                            : absolute >= area.top() && absolute <= area.bottom();
}

// Shared by both draw variants. The current guide is never drawn solid: it appears as a rubber
// line, or not at all when rubberLines is false.
void drawGuides(CTGuides *guides, QPainter *painter, const QRect &area, bool rubberLines)
{
    CTDocumentView *view = CTDocumentView::current();
    if (!painter || !view)
        return;
    painter->save();
    const QRect visible = view->getVisibleRect();
    const QPoint o = origin(view);
    for (const auto &g : guides->guideList()) {
        const bool vertical = g->orientation == 1;
        const int absolute = g->position + (vertical ? o.x() : o.y());
        if (!crossesArea(g->orientation, absolute, area))
            continue;
        if (g.get() == guides->currentGuide()) {
            if (rubberLines)
                drawRubberLine(painter, g->orientation, absolute);
            continue;
        }
        painter->setPen(QPen(g->color, 1));
        if (vertical)
            painter->drawLine(absolute, 0, absolute, visible.bottom());
        else
            painter->drawLine(0, absolute, visible.right(), absolute);
    }
    // The line of a drag in progress is not in the guide list, so it is drawn separately. Position
    // -1000 means that none is on screen, and an orientation other than 0 or 1 means that no drag
    // is running.
    if (rubberLines && guides->newGuidePosition() != -1000
        && (guides->newGuideOrientation() == 0 || guides->newGuideOrientation() == 1)) {
        const bool vertical = guides->newGuideOrientation() == 1;
        const int absolute = guides->newGuidePosition() + (vertical ? o.x() : o.y());
        if (crossesArea(guides->newGuideOrientation(), absolute, area))
            drawRubberLine(painter, guides->newGuideOrientation(), absolute);
    }
    painter->restore();
}

} // namespace

void GuideTool::draw(CTGuides *guides, QPainter *painter, const QRect &area)
{
    drawGuides(guides, painter, area, true);
}

// Leaves out the traces of a drag: neither the rubber line nor the current guide is painted.
void GuideTool::drawSolid(CTGuides *guides, QPainter *painter, const QRect &area)
{
    drawGuides(guides, painter, area, false);
}

void GuideTool::repaintGuide(int orientation, int position)
{
    repaintGuide(CTDocumentView::current(), orientation, position);
}

void GuideTool::repaintGuide(CTDocumentView *view, int orientation, int position)
{
    if (!view)
        return;
    const QRect visible = view->getVisibleRect();
    const QPoint o = origin(view);
    // QRect built from two corners includes both, so the band is three units wide: a vertical
    // guide at absolute 100 repaints x from 99 to 101.
    QRect band = orientation == 1 ? QRect(QPoint(o.x() + position - 1, 0),
                                          QPoint(o.x() + position + 1, visible.bottom() - 1))
                                  : QRect(QPoint(0, o.y() + position - 1),
                                          QPoint(visible.right() - 1, o.y() + position + 1));
    view->slotRepaintContents(band);
}

// ---- mouse

bool GuideTool::mousePress(CTGuides *guides, QMouseEvent *event)
{
    CTDocumentView *view = CTDocumentView::current();
    if (!view || !event)
        return false;
    const QPoint p = pressPoint(view, event);
    if (event->button() == Qt::RightButton && guides->hitTest(p.x(), p.y(), 1)) {
        // Copied before the menu opens, because a delete command may remove the guide while exec()
        // runs and the band must still be repainted afterwards.
        const int orientation = guides->currentGuide()->orientation;
        const int position = guides->currentGuide()->position;
        // Must be set before the menu is built: contextMenu enables Copy by the page under this
        // point, and copyLine measures from that page.
        guides->setPressPos(event->position().toPoint());
        view->restoreOverrideCursor();
        guides->setCursorSet(false);
        std::unique_ptr<QMenu> menu = GuideTool::contextMenu(guides);
        menu->exec(event->globalPosition().toPoint());
        // The guide stays current while exec() blocks, since the menu commands act on the current
        // guide. It is cleared before the repaint, as drawGuides would otherwise not draw it
        // solid.
        guides->setCurrentGuide(nullptr);
        repaintGuide(orientation, position);
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    // Grabbing an existing guide sets the same orientation and position as dragging a new one from
    // a ruler, so mouseMove handles both alike. The current guide is what tells them apart at the
    // release.
    if (guides->hitTest(p.x(), p.y(), 1)) {
        guides->setNewGuideOrientation(guides->currentGuide()->orientation);
        guides->setNewGuidePosition(guides->currentGuide()->position);
        return true;
    }
    guides->setCurrentGuide(nullptr);
    return false;
}

bool GuideTool::mouseMove(CTGuides *guides, QMouseEvent *event)
{
    CTDocumentView *view = CTDocumentView::current();
    if (!view || !event)
        return false;
    // Masks out other buttons and modifiers, such as the keypad flag, before the state is
    // compared.
    const MouseState state {
            event->buttons() & (Qt::LeftButton | Qt::MiddleButton | Qt::RightButton),
            event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)};
    const QPoint p = globalPoint(view, event);
    if (state.is(Qt::LeftButton)) {
        // A left drag that began away from a guide is not taken, so the view can use it.
        if (guides->newGuideOrientation() != 0 && guides->newGuideOrientation() != 1)
            return false;
        const bool vertical = guides->newGuideOrientation() == 1;
        const QPoint o = origin(view);
        auto painter = view->getPainter();
        // Erases the previous rubber line by drawing it again at its old place. This must come
        // before the new position is stored.
        if (guides->newGuidePosition() != -1000)
            drawRubberLine(painter.get(), guides->newGuideOrientation(),
                           guides->newGuidePosition() + (vertical ? o.x() : o.y()));
        const int at = vertical ? p.x() : p.y();
        // A guide already lying there shows itself; no rubber line over it.
        if (guides->guideAt(guides->newGuideOrientation(), at)) {
            // Records that nothing is drawn, so the next move does not try to erase a line here,
            // which would paint one instead.
            guides->setNewGuidePosition(-1000);
        } else {
            drawRubberLine(painter.get(), guides->newGuideOrientation(),
                           at + (vertical ? o.x() : o.y()));
            guides->setNewGuidePosition(at);
        }
        return true;
    }
    if (state.is(Qt::NoButton)) {
        guides->setCurrentGuide(nullptr);
        if (guides->hitTest(p.x(), p.y(), 1)) {
            view->setOverrideCursor(guides->currentGuide()->orientation == 0 ? Qt::SizeVerCursor
                                                                             : Qt::SizeHorCursor);
            // hitTest made the guide current only to learn its orientation. Left current, it would
            // be painted as a rubber line although nobody is dragging it.
            guides->setCurrentGuide(nullptr);
            guides->setCursorSet(true);
            return true;
        }
        // The flag restricts the restore to a cursor set by hovering over a guide, leaving the
        // view's other cursors alone.
        if (guides->cursorSet()) {
            view->restoreOverrideCursor();
            guides->setCursorSet(false);
        }
        return false;
    }
    return false;
}

bool GuideTool::mouseRelease(CTGuides *guides, QMouseEvent *event)
{
    CTDocumentView *view = CTDocumentView::current();
    if (!view || !event)
        return false;
    const QPoint p = globalPoint(view, event);
    const QPoint inViewport = view->viewport()->mapFromGlobal(event->globalPosition().toPoint());
    bool handled = false;
    // Must be tested before the new orientation, because a press on a guide sets both. In the
    // other order, moving a guide would create a second one.
    if (guides->currentGuide()) {
        CTGuideLine *guide = guides->currentGuide();
        // Taken before the position changes: the undo subframe needs the old values and the
        // repaint below needs the old band.
        const CTGuideLine old = *guide;
        const bool vertical = guide->orientation == 1;
        guide->position = vertical ? p.x() : p.y();
        // Dropping a guide left of the viewport (vertical) or above it (horizontal) deletes it.
        // The guide already carries its new position here, so removeMatching looks for that one,
        // while undo receives the old record.
        if (vertical ? inViewport.x() < 0 : inViewport.y() < 0) {
            guides->removeMatching(*guide);
            new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::DeleteOne, "Delete Guideline", guides,
                                     {old});
        } else {
            new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::Move, "Move Guideline", guides, {old},
                                     *guide);
            drawSolidLine(guide->orientation, guide->position, guide->color);
        }
        // Drag state is cleared before the repaint so that the old band is not painted with a
        // rubber line again.
        guides->setCurrentGuide(nullptr);
        guides->setNewGuidePosition(-1000);
        repaintGuide(old.orientation, old.position);
        handled = true;
    } else if (guides->newGuideOrientation() == 0 || guides->newGuideOrientation() == 1) {
        const bool vertical = guides->newGuideOrientation() == 1;
        const bool onRulerSide = vertical ? inViewport.x() < 0 : inViewport.y() < 0;
        const int at = vertical ? p.x() : p.y();
        if (guides->newGuidePosition() != -1000)
            repaintGuide(guides->newGuideOrientation(), guides->newGuidePosition());
        // A new guide dropped back on the ruler side, or onto an existing guide, is discarded
        // without an undo step. The release still counts as handled.
        if (!onRulerSide && !guides->guideAt(guides->newGuideOrientation(), at)) {
            const CTGuideLine guide {guides->newGuideOrientation(), at, guides->defaultColor()};
            guides->appendGuide(guide);
            new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::Create, "Create Guideline", guides,
                                     {guide});
            drawSolidLine(guide.orientation, guide.position, guide.color);
        }
        handled = true;
    }
    // Runs whether or not a guide was involved, so no orientation is left over to turn a later
    // left drag into a guide drag.
    guides->endNewGuide();
    return handled;
}

// ---- context menu and its commands

std::unique_ptr<QMenu> GuideTool::contextMenu(CTGuides *guides)
{
    auto menu = std::make_unique<QMenu>();
    if (!guides->currentGuide())
        return menu;
    const bool vertical = guides->currentGuide()->orientation == 1;
    menu->addAction(QStringLiteral("Color"), guides, [guides] { colorDialog(guides); });
    menu->addSeparator();
    CTDocumentView *view = CTDocumentView::current();
    CTDocument *doc = view ? view->document() : nullptr;
    const int type = doc ? doc->docType() : 0;
    // In those layouts every page shares the coordinate, so a copy would land on itself.
    const bool shared = (!vertical && type == 2) || (vertical && type == 1);
    if (!shared) {
        QAction *copy
                = menu->addAction(QStringLiteral("Copy"), guides, [guides] { copyLine(guides); });
        copy->setData(10);
        // Copying needs a page under the press point to measure from and a second page to copy to.
        copy->setEnabled(view && doc && view->pageAt(guides->pressPos()) && doc->pageCount() >= 2);
    }
    QMenu *remove = menu->addMenu(QStringLiteral("Delete"));
    // Needs no viewport repaint when the menu comes from mousePress, which repaints this guide's
    // band itself. The group deletions below also touch guides elsewhere and repaint everything.
    remove->addAction(QStringLiteral("Current Guideline"), guides, &CTGuides::slotDelGuideLine);
    if (vertical)
        remove->addAction(QStringLiteral("Vertical Guidelines"), guides, [guides] {
            guides->slotDelVerGuides();
            repaintView();
        });
    else
        remove->addAction(QStringLiteral("Horizontal Guidelines"), guides, [guides] {
            guides->slotDelHorGuides();
            repaintView();
        });
    remove->addAction(QStringLiteral("All Guidelines"), guides, [guides] {
        guides->slotDelAllGuideLines();
        repaintView();
    });
    return menu;
}

void GuideTool::colorDialog(CTGuides *guides)
{
    if (!guides->currentGuide())
        return;
    QColor color = guides->currentGuide()->color;
    const QColor chosen = CTColorDialog::getColor(0, color, nullptr, false);
    // An invalid colour leaves the guide unchanged and records no undo step.
    if (!chosen.isValid())
        return;
    const CTGuideLine old = *guides->currentGuide();
    guides->currentGuide()->color = chosen;
    new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::Color, "Change the Guideline's Color", guides,
                             {old}, *guides->currentGuide());
    repaintView();
}

void GuideTool::copyLine(CTGuides *guides)
{
    CTDocumentView *view = CTDocumentView::current();
    CTDocument *doc = view ? view->document() : nullptr;
    if (!guides->currentGuide() || !doc)
        return;
    CTCopyGuideLine dialog(nullptr, "Copy a Guideline");
    const int pages = doc->pageCount();
    for (int n = 1; n <= pages; ++n)
        dialog.comboBox()->addItem(QString::number(n));
    if (MessageBox::exec(&dialog) != QDialog::Accepted)
        return;
    CTPage *source = view->pageAt(guides->pressPos());
    if (!source)
        return;
    QList<int> targets;
    // Either the one page chosen in the combo box or every page, the source page included; the
    // loop below drops the source again.
    if (dialog.onePageButton()->isChecked())
        targets.append(dialog.comboBox()->currentText().toInt());
    else
        for (int n = 1; n <= pages; ++n)
            targets.append(n);
    const CTGuideLine guide = *guides->currentGuide();
    const bool vertical = guide.orientation == 1;
    const QRect from = view->pageRect(source);
    QList<CTGuideLine> copies;
    for (int n : std::as_const(targets)) {
        // The clamp keeps a negative number from turning into a huge one in the unsigned cast.
        CTPage *target = doc->page(uint(std::max(n, 0)));
        if (!target)
            continue;
        const QRect to = view->pageRect(target);
        // Keeps the guide's distance from its page edge. With the guide at 50, the source page's
        // left edge at 10 and the target's at 710, the copy lies at 750.
        const int position
                = guide.position + (vertical ? to.left() - from.left() : to.top() - from.top());
        // On the source page the offset is zero, so the copy would coincide with the original and
        // is skipped. Pages that share the coordinate likewise get one guide between them.
        if (guides->guideAt(guide.orientation, position))
            continue;
        const CTGuideLine copy {guide.orientation, position, guide.color};
        guides->appendGuide(copy);
        copies.append(copy);
    }
    // With nothing added there is nothing to undo, so no subframe is created.
    if (copies.isEmpty())
        return;
    new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::Copy, "Copy Guideline", guides, copies);
    // The copies lie on other pages, away from the band repainted after the menu.
    view->slotRepaintViewport();
}

// ---- snapping

std::optional<int> GuideTool::snapX(const CTGuides *guides, int x)
{
    return snapAxis(guides, 1, x);
}

std::optional<int> GuideTool::snapY(const CTGuides *guides, int y)
{
    return snapAxis(guides, 0, y);
}

// Returns a displacement, unlike snapPoint. For edges at 103 and 198 with guides at 100 and 200 in
// reach, the candidates are -3 and +2, so the rectangle moves by +2 and keeps its size.
std::optional<QPoint> GuideTool::snapRect(const CTGuides *guides, const QPoint &topLeft,
                                          const QPoint &bottomRight)
{
    if (!guides->snap() || guides->isEmpty())
        return std::nullopt;
    // The smaller displacement of the two edges; the first edge's at a tie.
    auto axis = [](std::optional<int> first, int firstValue, std::optional<int> second,
                   int secondValue, bool &snapped) {
        const std::optional<int> a = first ? std::optional<int>(*first - firstValue) : std::nullopt;
        const std::optional<int> b
                = second ? std::optional<int>(*second - secondValue) : std::nullopt;
        // Accumulates over both axes, so a hit on one is enough for a result; the axis without a
        // hit contributes 0. The flag also separates no snap from an edge already lying on a
        // guide, which gives a displacement of 0.
        snapped = snapped || a || b;
        if (a && b)
            return std::abs(*b) < std::abs(*a) ? *b : *a;
        return a ? *a : b ? *b : 0;
    };
    bool snapped = false;
    const int dx = axis(snapX(guides, topLeft.x()), topLeft.x(), snapX(guides, bottomRight.x()),
                        bottomRight.x(), snapped);
    const int dy = axis(snapY(guides, topLeft.y()), topLeft.y(), snapY(guides, bottomRight.y()),
                        bottomRight.y(), snapped);
    if (!snapped)
        return std::nullopt;
    return QPoint(dx, dy);
}

// Returns the snapped position itself. An axis without a guide in reach keeps its input: (98, 40)
// with only a vertical guide at 100 gives (100, 40).
std::optional<QPoint> GuideTool::snapPoint(const CTGuides *guides, int x, int y)
{
    const std::optional<int> sx = snapX(guides, x);
    const std::optional<int> sy = snapY(guides, y);
    if (!sx && !sy)
        return std::nullopt;
    return QPoint(sx.value_or(x), sy.value_or(y));
}
