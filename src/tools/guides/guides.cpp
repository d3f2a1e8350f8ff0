/*
 * Holds the guides and handles their dragging, context menu, drawing, snapping and XML.
 * Orientation 0 is horizontal and 1 vertical; positions count from the top-left corner of page 1.
 * A press on a guide picks it in m_currentGuide, moves show a NotXor rubber line at m_newPosition,
 * and the release moves, creates or deletes a guide and makes an undo frame. m_currentGuide points
 * into m_guides without owning, so code that erases a guide must clear it too.
 */
#include "tools/guides/guides.h"

#include "app/messagebox.h"
#include "colour/colordialog.h"
#include "document/colorvalue.h"
#include "document/document.h"
#include "document/fills/fillxml.h"
#include "document/page.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "tools/guides/copyguideline.h"
#include "tools/guides/guidesundosubframe.h"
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

CTGuides::CTGuides() : m_defaultColor(colorFromRgb(0, 0, 255)) { }

CTGuides::~CTGuides() = default;

// The colour plays no part in the duplicate test: a second guide at the same orientation and
// position is refused even in another colour.
bool CTGuides::addGuide(int orientation, int position, const QColor &color)
{
    const bool present = std::any_of(m_guides.cbegin(), m_guides.cend(), [&](const auto &g) {
        return g->orientation == orientation && g->position == position;
    });
    if (present)
        return false;
    m_guides.push_back(std::make_unique<CTGuideLine>(CTGuideLine {orientation, position, color}));
    return true;
}

// The order of the three attributes matters, because readXml fetches them by index: 0 orientation,
// 1 position, 2 colour.
void CTGuides::writeXml(CTXmlWriter *writer, bool) const
{
    if (!writer)
        return;
    writer->writeStartTag(writer->addElement(FillXml::element("Guides", {})));
    for (const auto &g : m_guides) {
        FillXml::writeEmpty(writer,
                            FillXml::element("GuideLine",
                                             {{"Option", NumberText::fromInt(g->orientation)},
                                              {"Position", NumberText::fromInt(g->position)},
                                              {"GuideColor", colorToRgbText(g->color)}}));
    }
    writer->writeEndTag();
}

// Appends to the guides already held and does not clear them first.
void CTGuides::readXml(CTOpen *reader, bool)
{
    if (!reader)
        return;
    const CTParserTreeItemList *children = reader->children();
    for (size_t k = 0; children && k < children->size(); ++k) {
        const CTParserTreeItem *item = (*children)[k].get();
        if (!CTOpen::isElement(item) || !CTOpen::isNotClosingTag(item)
            || CTOpen::name(item) != QLatin1String("GuideLine"))
            continue;
        // The index counts all children, skipped ones included, so it is k and not the number of
        // guides read.
        reader->child(int(k));
        const FillXml::Values values(reader->openElement());
        auto guide = std::make_unique<CTGuideLine>();
        // Any nonzero option becomes vertical, so a stored 5 is read as 1; the rest of the class
        // tests for exactly 0 or 1.
        guide->orientation = values.number(0) != 0 ? 1 : 0;
        guide->position = values.number(1);
        guide->color = colorFromRgbText(values.text(2));
        m_guides.push_back(std::move(guide));
    }
    reader->up();
}

// Puts back the values that mean nothing is being placed: 2 is neither orientation, and -1000
// tells draw and mouseMove that no rubber line is on the screen.
void CTGuides::endNewGuide()
{
    m_newOrientation = 2;
    m_newPosition = -1000;
}

// Unlike addGuide this does not look for duplicates; the drag and copy code asks guideAt first.
void CTGuides::appendGuide(const CTGuideLine &guide)
{
    m_guides.push_back(std::make_unique<CTGuideLine>(guide));
}

// The pointer stays good while the list grows, since the list holds each guide by unique_ptr. It
// dies when that guide is removed.
CTGuideLine *CTGuides::findMatching(const CTGuideLine &guide) const
{
    for (const auto &g : m_guides)
        if (*g == guide)
            return g.get();
    return nullptr;
}

bool CTGuides::removeMatching(const CTGuideLine &guide)
{
    const auto it = std::find_if(m_guides.begin(), m_guides.end(),
                                 [&](const auto &g) { return *g == guide; });
    if (it == m_guides.end())
        return false;
    // Must come before the erase, which destroys the guide and would leave the pointer dangling.
    if (m_currentGuide == it->get())
        m_currentGuide = nullptr;
    m_guides.erase(it);
    return true;
}

bool CTGuides::guideAt(int orientation, int position) const
{
    return std::any_of(m_guides.cbegin(), m_guides.cend(), [&](const auto &g) {
        return g->orientation == orientation && g->position == position;
    });
}

// ---- positions

QPoint CTGuides::origin(const CTDocumentView *view)
{
    // Page 1 is the zero point for all guides, whatever page they are used on. Without a view or a
    // valid page rectangle it falls back to (0, 0).
    if (!view)
        return QPoint();
    const QRect page = view->getPageRect(1);
    return page.isValid() ? page.topLeft() : QPoint();
}

// Takes the event's own position as a viewport point. With page 1 at x 20, document x 130 becomes
// 110.
QPoint CTGuides::pressPoint(CTDocumentView *view, QMouseEvent *event) const
{
    return view->documentPoint(event->position().toPoint()) - origin(view);
}

// Goes through the global position, so the result does not depend on which widget received the
// event. A pointer left of or above the viewport gives negative viewport coordinates.
QPoint CTGuides::globalPoint(CTDocumentView *view, QMouseEvent *event) const
{
    const QPoint inViewport = view->viewport()->mapFromGlobal(event->globalPosition().toPoint());
    return view->documentPoint(inViewport) - origin(view);
}

// Picks the guide as a side effect on a hit, but leaves m_currentGuide alone on a miss, so callers
// clear it themselves. Horizontal guides are tried first and win at a crossing; within one
// orientation the first in the list wins. With a tolerance of 1, a guide at 50 is hit from 49 to
// 51.
bool CTGuides::hitTest(int x, int y, int tolerance)
{
    for (int orientation : {0, 1}) {
        const int value = orientation == 0 ? y : x;
        for (const auto &g : m_guides) {
            if (g->orientation == orientation && std::abs(g->position - value) <= tolerance) {
                m_currentGuide = g.get();
                return true;
            }
        }
    }
    return false;
}

// ---- drawing

void CTGuides::drawRubberLine(QPainter *painter, int orientation, int absolute)
{
    CTDocumentView *view = CTDocumentView::current();
    if (!painter || !view)
        return;
    const QRect visible = view->getVisibleRect();
    // draw goes on using the same painter for solid guides, so the NotXor operation and dashed pen
    // must not leak out.
    painter->save();
    setRasterOp(painter, RasterOp::NotXor);
    // A width of 0 is a cosmetic pen, one pixel wide at any scale. Erasing relies on both draws
    // using the same pen and ends.
    painter->setPen(QPen(Qt::black, 0, Qt::DashLine));
    if (orientation == 1)
        painter->drawLine(absolute, 0, absolute, visible.bottom());
    else
        painter->drawLine(0, absolute, visible.right(), absolute);
    painter->restore();
}

// Paints directly on the view without waiting for a repaint. The position is relative to page 1,
// whereas drawRubberLine takes one with the origin already added.
void CTGuides::drawSolidLine(int orientation, int position, const QColor &color)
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

void CTGuides::draw(QPainter *painter, const QRect &area)
{
    CTDocumentView *view = CTDocumentView::current();
    if (!painter || !view)
        return;
    painter->save();
    const QRect visible = view->getVisibleRect();
    const QPoint o = origin(view);
    for (const auto &g : m_guides) {
        const bool vertical = g->orientation == 1;
        const int absolute = g->position + (vertical ? o.x() : o.y());
        const bool inside = vertical ? absolute >= area.left() && absolute <= area.right()
                                     : absolute >= area.top() && absolute <= area.bottom();
        if (!inside)
            continue;
        // The picked guide is shown dashed instead of in its own colour.
        if (g.get() == m_currentGuide) {
            drawRubberLine(painter, g->orientation, absolute);
            continue;
        }
        painter->setPen(QPen(g->color, 1));
        if (vertical)
            painter->drawLine(absolute, 0, absolute, visible.bottom());
        else
            painter->drawLine(0, absolute, visible.right(), absolute);
    }
    // A repaint wipes the rubber line, yet the next mouseMove will draw over m_newPosition to
    // erase it. Drawing it again here keeps that pairing; otherwise the erasing draw would leave a
    // line behind.
    if (m_newPosition != -1000 && (m_newOrientation == 0 || m_newOrientation == 1)) {
        const bool vertical = m_newOrientation == 1;
        const int absolute = m_newPosition + (vertical ? o.x() : o.y());
        const bool inside = vertical ? absolute >= area.left() && absolute <= area.right()
                                     : absolute >= area.top() && absolute <= area.bottom();
        if (inside)
            drawRubberLine(painter, m_newOrientation, absolute);
    }
    painter->restore();
}

void CTGuides::repaintGuide(int orientation, int position)
{
    CTDocumentView *view = CTDocumentView::current();
    if (!view)
        return;
    const QRect visible = view->getVisibleRect();
    const QPoint o = origin(view);
    // Three pixels across, one on either side of the line: position 50 with the origin at 20
    // covers 69 to 71.
    QRect band = orientation == 1 ? QRect(QPoint(o.x() + position - 1, 0),
                                          QPoint(o.x() + position + 1, visible.bottom() - 1))
                                  : QRect(QPoint(0, o.y() + position - 1),
                                          QPoint(visible.right() - 1, o.y() + position + 1));
    view->slotRepaintContents(band);
}

// ---- mouse

bool CTGuides::mousePress(QMouseEvent *event)
{
    CTDocumentView *view = CTDocumentView::current();
    if (!view || !event)
        return false;
    const QPoint p = pressPoint(view, event);
    if (event->button() == Qt::RightButton && hitTest(p.x(), p.y(), 1)) {
        // Copied before the menu runs, because a delete command destroys the guide while its band
        // still has to be repainted.
        const int orientation = m_currentGuide->orientation;
        const int position = m_currentGuide->position;
        // Kept for the Copy command, which needs to know the page that was clicked.
        m_pressPos = event->position().toPoint();
        view->restoreOverrideCursor();
        m_cursorSet = false;
        std::unique_ptr<QMenu> menu = contextMenu();
        menu->exec(event->globalPosition().toPoint());
        // The chosen command's slot has run by the time exec returns, so the pick can go now but
        // not earlier.
        m_currentGuide = nullptr;
        // Shows the outcome of a colour change or removes the line of a deleted guide; those slots
        // do not repaint this band themselves.
        repaintGuide(orientation, position);
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    if (hitTest(p.x(), p.y(), 1)) {
        m_newOrientation = m_currentGuide->orientation;
        m_newPosition = m_currentGuide->position;
        return true;
    }
    // A leftover pick would make the release treat this press as a move of that guide.
    m_currentGuide = nullptr;
    return false;
}

bool CTGuides::mouseMove(QMouseEvent *event)
{
    CTDocumentView *view = CTDocumentView::current();
    if (!view || !event)
        return false;
    const MouseState state {
            event->buttons() & (Qt::LeftButton | Qt::MiddleButton | Qt::RightButton),
            event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)};
    const QPoint p = globalPoint(view, event);
    if (state.is(Qt::LeftButton)) {
        // The button is down but no guide is being placed or moved.
        if (m_newOrientation != 0 && m_newOrientation != 1)
            return false;
        const bool vertical = m_newOrientation == 1;
        const QPoint o = origin(view);
        auto painter = view->getPainter();
        // Drawing the same line a second time erases it.
        if (m_newPosition != -1000)
            drawRubberLine(painter.get(), m_newOrientation,
                           m_newPosition + (vertical ? o.x() : o.y()));
        const int at = vertical ? p.x() : p.y();
        // A guide already lying there shows itself; no rubber line over it.
        if (guideAt(m_newOrientation, at)) {
            // Records that no line is on the screen, so the next move has nothing to erase.
            m_newPosition = -1000;
        } else {
            drawRubberLine(painter.get(), m_newOrientation, at + (vertical ? o.x() : o.y()));
            m_newPosition = at;
        }
        return true;
    }
    if (state.is(Qt::NoButton)) {
        m_currentGuide = nullptr;
        if (hitTest(p.x(), p.y(), 1)) {
            view->setOverrideCursor(m_currentGuide->orientation == 0 ? Qt::SizeVerCursor
                                                                     : Qt::SizeHorCursor);
            // The hit was wanted only for the cursor shape. Left set, the pick would make draw
            // show the guide dashed and a release move it.
            m_currentGuide = nullptr;
            m_cursorSet = true;
            return true;
        }
        // Restores only after a cursor was set here, leaving an override set elsewhere in place.
        if (m_cursorSet) {
            view->restoreOverrideCursor();
            m_cursorSet = false;
        }
        return false;
    }
    return false;
}

bool CTGuides::mouseRelease(QMouseEvent *event)
{
    CTDocumentView *view = CTDocumentView::current();
    if (!view || !event)
        return false;
    const QPoint p = globalPoint(view, event);
    // Tells whether the pointer was let go beyond the left or top edge, where a vertical or
    // horizontal guide respectively is dropped to delete it.
    const QPoint inViewport = view->viewport()->mapFromGlobal(event->globalPosition().toPoint());
    bool handled = false;
    if (m_currentGuide) {
        CTGuideLine *guide = m_currentGuide;
        // Taken before the position changes; both the undo frame and the repaint of the old place
        // need it.
        const CTGuideLine old = *guide;
        const bool vertical = guide->orientation == 1;
        guide->position = vertical ? p.x() : p.y();
        if (vertical ? inViewport.x() < 0 : inViewport.y() < 0) {
            // Do not read guide after this call. The undo frame gets old, which has the position
            // from before the drag.
            removeMatching(*guide);
            new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::DeleteOne, "Delete Guideline", this,
                                     {old});
        } else {
            new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::Move, "Move Guideline", this, {old},
                                     *guide);
            drawSolidLine(guide->orientation, guide->position, guide->color);
        }
        m_currentGuide = nullptr;
        m_newPosition = -1000;
        repaintGuide(old.orientation, old.position);
        handled = true;
    } else if (m_newOrientation == 0 || m_newOrientation == 1) {
        // No guide is picked but an orientation is set, so a new guide is being dragged out.
        const bool vertical = m_newOrientation == 1;
        const bool onRulerSide = vertical ? inViewport.x() < 0 : inViewport.y() < 0;
        const int at = vertical ? p.x() : p.y();
        if (m_newPosition != -1000)
            repaintGuide(m_newOrientation, m_newPosition);
        // Nothing is created when the pointer is let go beyond the edge or where a guide of this
        // orientation already lies.
        if (!onRulerSide && !guideAt(m_newOrientation, at)) {
            const CTGuideLine guide {m_newOrientation, at, m_defaultColor};
            appendGuide(guide);
            new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::Create, "Create Guideline", this,
                                     {guide});
            drawSolidLine(guide.orientation, guide.position, guide.color);
        }
        handled = true;
    }
    // Runs whichever branch was taken, so no placement outlives the release.
    endNewGuide();
    return handled;
}

// ---- context menu and its commands

std::unique_ptr<QMenu> CTGuides::contextMenu()
{
    // The caller owns the menu. Its actions work on m_currentGuide, and without a picked guide it
    // stays empty.
    auto menu = std::make_unique<QMenu>();
    if (!m_currentGuide)
        return menu;
    const bool vertical = m_currentGuide->orientation == 1;
    menu->addAction(QStringLiteral("Color"), this, &CTGuides::slotColorDlg);
    menu->addSeparator();
    CTDocumentView *view = CTDocumentView::current();
    CTDocument *doc = view ? view->document() : nullptr;
    // Type 0 stands in when there is no document; it matches neither layout below, so Copy is
    // listed but disabled.
    const int type = doc ? doc->docType() : 0;
    // In those layouts every page shares the coordinate, so a copy would land on itself.
    const bool shared = (!vertical && type == 2) || (vertical && type == 1);
    if (!shared) {
        QAction *copy = menu->addAction(QStringLiteral("Copy"), this, &CTGuides::slotCopyLine);
        copy->setData(10);
        // A copy needs a clicked page to measure from and a second page to go to.
        copy->setEnabled(view && doc && view->pageAt(m_pressPos) && doc->pageCount() >= 2);
    }
    QMenu *remove = menu->addMenu(QStringLiteral("Delete"));
    remove->addAction(QStringLiteral("Current Guideline"), this, &CTGuides::slotDelGuideLine);
    // Of the two orientations, only the clicked guide's own is offered for deletion.
    if (vertical)
        remove->addAction(QStringLiteral("Vertical Guidelines"), this, &CTGuides::slotDelVerGuides);
    else
        remove->addAction(QStringLiteral("Horizontal Guidelines"), this,
                          &CTGuides::slotDelHorGuides);
    remove->addAction(QStringLiteral("All Guidelines"), this, &CTGuides::slotDelAllGuideLines);
    return menu;
}

void CTGuides::slotDelGuideLine()
{
    if (!m_currentGuide)
        return;
    // A copy by value, since removeMatching destroys the original before the undo frame is made.
    const CTGuideLine copy = *m_currentGuide;
    removeMatching(copy);
    new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::DeleteOne, "Delete Guideline", this, {copy});
}

// Collects the removed guides by value, so that a single undo frame covers them all.
void CTGuides::deleteOrientation(int orientation, const char *name)
{
    QList<CTGuideLine> copies;
    for (auto it = m_guides.begin(); it != m_guides.end();) {
        if ((*it)->orientation == orientation) {
            copies.append(**it);
            if (m_currentGuide == it->get())
                m_currentGuide = nullptr;
            // erase invalidates the iterator and returns the next one, hence no increment on this
            // branch.
            it = m_guides.erase(it);
        } else {
            ++it;
        }
    }
    if (!copies.isEmpty())
        new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::DeleteSeveral, name, this, copies);
    // Only the clicked guide's band is repainted after the menu; the others went too.
    if (CTDocumentView *view = CTDocumentView::current())
        view->slotRepaintViewport();
}

void CTGuides::slotDelVerGuides() { deleteOrientation(1, "Delete Vertical Guidelines"); }

void CTGuides::slotDelHorGuides() { deleteOrientation(0, "Delete Horizontal Guidelines"); }

void CTGuides::slotDelAllGuideLines()
{
    QList<CTGuideLine> copies;
    for (const auto &g : m_guides)
        copies.append(*g);
    // Only after the copies are taken, as this destroys the guides and leaves the picked pointer
    // invalid until the next line.
    m_guides.clear();
    m_currentGuide = nullptr;
    if (!copies.isEmpty())
        new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::DeleteSeveral, "Delete Guidelines", this,
                                 copies);
    if (CTDocumentView *view = CTDocumentView::current())
        view->slotRepaintViewport();
}

void CTGuides::slotColorDlg()
{
    if (!m_currentGuide)
        return;
    QColor color = m_currentGuide->color;
    const QColor chosen = CTColorDialog::getColor(0, color, nullptr, false);
    if (!chosen.isValid())
        return;
    // The old state is saved before the colour changes, so the undo frame receives both.
    const CTGuideLine old = *m_currentGuide;
    m_currentGuide->color = chosen;
    new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::Color, "Change the Guideline's Color", this,
                             {old}, *m_currentGuide);
}

void CTGuides::slotCopyLine()
{
    CTDocumentView *view = CTDocumentView::current();
    CTDocument *doc = view ? view->document() : nullptr;
    if (!m_currentGuide || !doc)
        return;
    CTCopyGuideLine dialog(nullptr, "Copy a Guideline");
    const int pages = doc->pageCount();
    // Pages count from 1, and the entry's text is turned back into the page number below.
    for (int n = 1; n <= pages; ++n)
        dialog.comboBox()->addItem(QString::number(n));
    if (MessageBox::exec(&dialog) != QDialog::Accepted)
        return;
    // A guide runs across the whole view and stores no page, so the clicked point decides which
    // page it is copied from.
    CTPage *source = view->pageAt(m_pressPos);
    if (!source)
        return;
    QList<int> targets;
    if (dialog.onePageButton()->isChecked())
        targets.append(dialog.comboBox()->currentText().toInt());
    else
        for (int n = 1; n <= pages; ++n)
            targets.append(n);
    const CTGuideLine guide = *m_currentGuide;
    const bool vertical = guide.orientation == 1;
    const QRect from = view->pageRect(source);
    QList<CTGuideLine> copies;
    for (int n : std::as_const(targets)) {
        // Without max, a negative number would wrap to a huge unsigned one.
        CTPage *target = doc->page(uint(std::max(n, 0)));
        if (!target)
            continue;
        const QRect to = view->pageRect(target);
        // Keeps the distance from the page's edge by adding the offset between the two pages. A
        // vertical guide at 30, copied from a page with its left edge at 0 to one at 600, lands at
        // 630.
        const int position
                = guide.position + (vertical ? to.left() - from.left() : to.top() - from.top());
        // Also skips the source page when all pages are chosen, since its offset is 0 and the
        // guide is already there.
        if (guideAt(guide.orientation, position))
            continue;
        const CTGuideLine copy {guide.orientation, position, guide.color};
        appendGuide(copy);
        copies.append(copy);
    }
    if (copies.isEmpty())
        return;
    new CTGuidesUndoSubFrame(CTGuidesUndoSubFrame::Copy, "Copy Guideline", this, copies);
    // The copies lie on other pages, away from the band repainted after the menu.
    view->slotRepaintViewport();
}

// ---- snapping

std::optional<int> CTGuides::snapAxis(int orientation, int value) const
{
    // Value and result are both document coordinates. The nearest guide within the snapping
    // distance wins, the earlier one at a tie: with a distance of 15, guides at 100 and 120 and a
    // value of 112, the distances are 12 and 8, so 120 is returned.
    if (!m_snap || m_guides.empty())
        return std::nullopt;
    const QPoint o = origin(CTDocumentView::current());
    std::optional<int> best;
    int bestDistance = 0;
    for (const auto &g : m_guides) {
        if (g->orientation != orientation)
            continue;
        const int absolute = g->position + (orientation == 1 ? o.x() : o.y());
        const int distance = std::abs(absolute - value);
        if (distance <= m_snappingDistance && (!best || distance < bestDistance)) {
            best = absolute;
            bestDistance = distance;
        }
    }
    return best;
}

// An x coordinate is measured against vertical guides, whose orientation is 1.
std::optional<int> CTGuides::snapX(int x) const { return snapAxis(1, x); }

std::optional<int> CTGuides::snapY(int y) const { return snapAxis(0, y); }

// Returns the displacement that moves the whole rectangle, not a new corner, so its size is kept.
// With vertical guides at 100 and 203, a distance of 15 and edges at 95 and 205, the offsets are 5
// and -2, and the rectangle moves by -2.
std::optional<QPoint> CTGuides::snapRect(const QPoint &topLeft, const QPoint &bottomRight) const
{
    if (!m_snap || m_guides.empty())
        return std::nullopt;
    // The smaller displacement of the two edges; the first edge's at a tie.
    auto axis = [](std::optional<int> first, int firstValue, std::optional<int> second,
                   int secondValue, bool &snapped) {
        const std::optional<int> a = first ? std::optional<int>(*first - firstValue) : std::nullopt;
        const std::optional<int> b
                = second ? std::optional<int>(*second - secondValue) : std::nullopt;
        // A flag is needed because a displacement of 0 is ambiguous: an edge may already lie on a
        // guide, which counts as snapped, or no guide may be near.
        snapped = snapped || a || b;
        if (a && b)
            return std::abs(*b) < std::abs(*a) ? *b : *a;
        return a ? *a : b ? *b : 0;
    };
    bool snapped = false;
    const int dx = axis(snapX(topLeft.x()), topLeft.x(), snapX(bottomRight.x()), bottomRight.x(),
                        snapped);
    const int dy = axis(snapY(topLeft.y()), topLeft.y(), snapY(bottomRight.y()), bottomRight.y(),
                        snapped);
    if (!snapped)
        return std::nullopt;
    return QPoint(dx, dy);
}

// Gives the snapped point itself, unlike snapRect. An axis with no guide near keeps its value:
// (52, 80) near a vertical guide at 50 alone becomes (50, 80).
std::optional<QPoint> CTGuides::snapPoint(int x, int y) const
{
    const std::optional<int> sx = snapX(x);
    const std::optional<int> sy = snapY(y);
    if (!sx && !sy)
        return std::nullopt;
    return QPoint(sx.value_or(x), sy.value_or(y));
}
