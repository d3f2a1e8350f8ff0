/*
 * Shows a document as a picture kept in m_buffer and turns mouse, keyboard and scroll events into
 * calls on guides, the current tool or the active block. Three coordinate systems meet here:
 * document units, contents pixels (units times m_zoom) and viewport pixels (contents less the
 * scroll position). Changes mark viewport areas in m_dirty through invalidate(); paintEvent()
 * later renders those areas with renderArea() and drawPicture(), then copies the picture to the
 * viewport. m_mode decides who receives an event, and setAgent(), setActiveBlock(), setZoomMode()
 * and slotPrepareLinkBlock() change it together with the state it relies on. Document notices
 * arrive as signals connected in setDocument(), and a queued check compares what was shown with
 * what the document holds now.
 */
#include "views/documentview.h"

#include "app/parvane.h"
#include "document/blocks/block.h"
#include "document/blocks/textblock.h"
#include "document/desktop.h"
#include "document/document.h"
#include "document/guides.h"
#include "document/page.h"
#include "document/paintcontext.h"
#include "document/section.h"
#include "document/units.h"
#include "tables/table.h"
#include "text/editing/carette.h"
#include "text/editing/wordprocessor.h"
#include "text/model/textline.h"
#include "tools/agent.h"
#include "tools/guides/griddrawing.h"
#include "tools/guides/guidetool.h"
#include "tools/select.h"
#include "views/mousestate.h"
#include "views/navigation/doclayout.h"
#include "views/rasterop.h"
#include "views/ruler/ruler.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// The views lay the pages out this far from the origin whatever the zoom.
constexpr int marginPixels = 50;

// The view the static functions answer for: the one constructed last, until its own destructor
// clears it. Null means that no view is current, so users of current() have to test for it.
CTDocumentView *s_currentView = nullptr;

constexpr int rulerThickness = 25;
// Contents pixels scrolled per timer tick while a held button drags past the viewport's edge; the
// interval is in milliseconds, so 25 pixels every 100 ms make about 250 pixels a second.
constexpr int autoScrollStep = 25;
constexpr int autoScrollInterval = 100;
const QColor desktopGrey(160, 160, 160);

// Drawn in code for both signs: the horizontal stroke is common to them and the vertical one turns
// the minus into a plus.
QCursor zoomCursor(bool zoomIn)
{
    // A magnifier with a plus or minus sign; hot spot at the centre.
    QImage image(16, 16, QImage::Format_ARGB32);
    // A QImage made from a size starts with undefined pixels, so it has to be cleared before
    // anything is drawn with transparency around it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 0));
    p.drawEllipse(1, 1, 9, 9);
    p.drawLine(3, 6, 8, 6);
    if (zoomIn)
        p.drawLine(6, 3, 6, 8);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(10, 10, 15, 15);
    // The painter must let go of the image before the image is converted to a pixmap.
    p.end();
    return QCursor(QPixmap::fromImage(image), 8, 8);
}

QCursor linkCursor()
{
    // A small framed link symbol in the lower-left corner; hot spot at the centre.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    p.drawRect(0, 18, 13, 13);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(2, 22, 6, 4);
    p.drawEllipse(5, 24, 6, 4);
    p.end();
    return QCursor(QPixmap::fromImage(image), 16, 16);
}

// Null counts as neither. A single press does not enter a block with one of these flags, while a
// double click does; both handlers ask here so that they agree.
bool isHeaderOrFooter(const CTBlock *block)
{
    return block && (block->getFlags(0x80) || block->getFlags(0x100));
}

// Two different text blocks of one chain.
bool inOneChain(const CTBlock *a, const CTBlock *b)
{
    // The type tests come before the casts below, which are unchecked. A block is not in a chain
    // with itself here, so the caller can take true to mean that the text went to another block.
    if (!a || !b || a == b || !a->isTextBlock() || !b->isTextBlock())
        return false;
    const CTTextContainer *text = static_cast<const CTTextBlock *>(a)->textContainer();
    return text && text == static_cast<const CTTextBlock *>(b)->textContainer();
}

// Rounds down to a multiple of step for negative values too, where plain % would round towards
// zero: floorTo(-3, 2) has remainder -1, corrected to 1, and gives -4.
int floorTo(int value, int step) { return value - ((value % step) + step) % step; }

// The rectangle grown to widget pixels that begin and end on whole screen pixels (every second
// one at a scale of 1.5), so that pictures drawn of neighbouring areas meet without a seam. A
// scale that no short run of widget pixels fits leaves the rectangle as it is.
QRect alignedToScreenPixels(const QRect &rect, qreal ratio)
{
    constexpr int longestStep = 16;
    // Looks for the smallest number of widget pixels that makes a whole number of screen pixels.
    // At 1.25 it stops at 4, since 4 * 1.25 = 5; the tolerance absorbs floating point error in the
    // product.
    int step = 1;
    while (step <= longestStep && std::abs(step * ratio - std::round(step * ratio)) > 1e-6)
        ++step;
    if (rect.isEmpty() || step == 1 || step > longestStep)
        return rect;
    const QPoint topLeft(floorTo(rect.left(), step), floorTo(rect.top(), step));
    // QRect's right and bottom are inclusive, so the exclusive end is right + 1, rounded up to a
    // multiple of step. With step 2, a span from 3 to 6 starts at 2 and ends before floorTo(8, 2)
    // = 8, which makes it 2 to 7.
    const QPoint end(floorTo(rect.right() + step, step), floorTo(rect.bottom() + step, step));
    return QRect(topLeft, end - QPoint(1, 1));
}

} // namespace

CTDocumentView::CTDocumentView(QWidget *parent, const char *name)
    : CTScrollView(
            parent, std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Windows"))),
            std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Windows"))), {}, name),
      m_pendingRect(0, 0, -1, -1),
      m_buffer(viewport(), viewport()->size(), BackBuffer::Resolution::Screen)
{
    // The newest view becomes the current one at once, so code called from the rest of the
    // constructor already finds it.
    s_currentView = this;
    ViewHost::setCurrent(this);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, desktopGrey);
    setPalette(pal);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setFocusPolicy(Qt::ClickFocus);
    // The picture covers the whole viewport; nothing may erase it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt reports moves only while a button is down; the ruler markers and the
    // cursor shape have to follow the free mouse as well.
    viewport()->setMouseTracking(true);
    // Focus changes and input method events go to the viewport when it holds the focus;
    // eventFilter() is where the view gets to see them.
    viewport()->installEventFilter(this);
    // Characters made of a dead key and a letter reach a widget only as input method events,
    // and only when it says it takes them; the view or its viewport may hold the focus.
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_InputMethodEnabled);

    // The margins come first: they push the viewport away from the top and left edges, and
    // placeRulers() puts the rulers in the strips left free.
    setMargins(rulerThickness, rulerThickness, 0, 0);
    m_horizontalRuler = new CTRuler(CTRuler::Horizontal, rulerThickness, viewport());
    m_verticalRuler = new CTRuler(CTRuler::Vertical, rulerThickness, viewport());
    for (CTRuler *ruler : {m_horizontalRuler, m_verticalRuler}) {
        ruler->setUnit(3);
        ruler->setRangeStart(50);
        ruler->setRangeEnd(maxPageSize() * 1000 + 9000);
        ruler->setOffset(0);
        ruler->setPositionLineEnabled(true);
        ruler->show();
        connect(ruler, &CTRuler::signalMouseReleaseIn, this, &CTDocumentView::slotReleaseInRuler);
        connect(ruler, &CTRuler::signalMouseReleaseOut, this,
                &CTDocumentView::slotReleaseOutOfRuler);
        connect(ruler, &CTRuler::signalMouseMoveOut, this, &CTDocumentView::slotMoveOutOfRuler);
    }
    placeRulers();

    connect(this, &CTScrollView::contentsMoving, this, &CTDocumentView::slotContentsMoving);
    // The document tree may not exist, in which case the signal simply stays unconnected; other
    // uses of the tree test for null in the same way.
    if (CTDocLayout *tree = CTDocLayout::getDocLayout())
        connect(this, &CTDocumentView::signalDocViewCreated, tree,
                &CTDocLayout::slotDocViewCreated);
    connect(m_horizontalRuler, &CTRuler::signalMousePressIn, this,
            &CTDocumentView::slotPressOnHorRuler);
    connect(m_verticalRuler, &CTRuler::signalMousePressIn, this,
            &CTDocumentView::slotPressOnVerRuler);
}

CTDocumentView::~CTDocumentView()
{
    // Tools draw on the viewport's picture; a painter left open there is the same mistake.
    if (viewport()->paintingActive() || m_buffer.image().paintingActive()) {
        std::fputs("Error You must delete painter after use !!!", stdout);
        std::fflush(stdout);
    }
    // Leaves the current mode while the view is still whole, because deactivating a block or
    // dropping a tool calls back into it. The reset after it also covers a tool kept through
    // another mode: zoom mode, for one, leaves m_agent alone.
    resetMode();
    // A tool erases its feedback when it goes, which needs the picture still there.
    m_agent.reset();
    m_desktop.reset();
    // A view constructed later may have taken over as current; it must not be cleared by the end
    // of an older one.
    if (s_currentView == this)
        s_currentView = nullptr;
    if (ViewHost::current() == this)
        ViewHost::setCurrent(nullptr);
}

CTDocumentView *CTDocumentView::current() { return s_currentView; }

// Gives the keyboard back to the current view, for instance after a floating bar was used. True
// means that a view exists and was asked to take the focus, not that its window became active.
bool CTDocumentView::takeKeysBack()
{
    CTDocumentView *view = current();
    if (!view)
        return false;
    QWidget *window = view->window();
    const QWidget *active = QApplication::activeWindow();
    // A floating bar's window that took the keyboard, or one that went with it and left no
    // window active. A menu or a dialog that is up keeps the keyboard until it closes, and then
    // hands it to the focus set here.
    const bool ownWindow
            = active && active->parentWidget() && active->parentWidget()->window() == window;
    if ((!active || ownWindow) && !QApplication::activePopupWidget()
        && !QApplication::activeModalWidget() && window->isVisible())
        window->activateWindow();
    // Done even when the window was not activated: Qt remembers the focus widget of an inactive
    // window and gives it the keys once that window is active again.
    view->setFocus(Qt::OtherFocusReason);
    return true;
}

CTDocument *CTDocumentView::currentDocument()
{
    return s_currentView ? s_currentView->m_document : nullptr;
}

// Divides a rectangle and grows the result, so that rounding does not cut off pixels at its edges.
// For 10 to 109 and a divisor of 2, the left side is 5 and the right one int(111 / 2 + 0.5) = 56.
// Dividing contents pixels by the zoom gives document units; toContentsPixels() passes 1 / zoom to
// go the other way.
QRect CTDocumentView::scaleRect(const QRect &rect, double divisor)
{
    // No division by zero; the answer is a rectangle of negative size, which isEmpty() recognises.
    if (divisor == 0)
        return QRect(0, 0, -1, -1);
    const QRect r = rect.normalized();
    const int left = int(r.left() / divisor);
    const int top = int(r.top() / divisor);
    const int right = int((r.right() + 2) / divisor + 0.5);
    const int bottom = int((r.bottom() + 2) / divisor + 0.5);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// ---- document, modes and the active block

CTBlock *CTDocumentView::getActiveBlock() const { return m_activeBlock; }

CTTextBlock *CTDocumentView::linkSource() const { return m_linkSource; }

// Moves the view to another document, or to none with null. The order matters: old signals are cut
// and old pointers dropped before the new document is stored, then its blocks are registered, its
// signals connected, and size and zoom set before the first block is activated. Setting the same
// document again keeps the active block.
void CTDocumentView::setDocument(CTDocument *document)
{
    if (m_document) {
        // Cuts each connection from the old document to this view. Without it, setting the same
        // document twice would connect the slots twice and run them twice for one signal.
        disconnect(m_document, nullptr, this, nullptr);
        if (CTWordProcessor *wp = CTWordProcessor::of(m_document))
            disconnect(wp, nullptr, this, nullptr);
    }
    // The desktop indexes blocks of one document; a document read or made before it was shown
    // here reported its own to no view.
    m_desktop.reset();
    if (document != m_document) {
        // The old document's blocks go with it.
        m_activeBlock = nullptr;
        m_blockToUpdate = nullptr;
        m_linkSource = nullptr;
    }
    // These remember what the last check saw in the previous document; kept, they would be
    // compared with blocks and guides they have nothing to do with.
    m_shownBlocks.clear();
    m_shownGuides.clear();
    m_document = document;
    if (!document)
        return;
    // Blocks put on the desktop before the connection below existed announced themselves to nobody
    // here, so they are collected once by hand; later ones come through slotBlockOnDesktop().
    for (CTSection *section : document->sections())
        for (CTPage *page : section->pages())
            for (CTBlock *block : page->desktopBlocks())
                putOnDesktop(block);
    connect(document, &CTDocument::signalBlockOnDesktop, this, &CTDocumentView::slotBlockOnDesktop);
    connect(document, &CTDocument::signalDocumentChanged, this,
            &CTDocumentView::slotDocumentChanged);
    connect(document, &CTDocument::signalLinkBlock, this, &CTDocumentView::slotPrepareLinkBlock);
    connect(document, &CTDocument::signalBlockWrapped, this, &CTDocumentView::slotSetBlockToUpdate);
    connect(document, &CTDocument::signalEndWrape, this, &CTDocumentView::slotUpdateView);
    // Whatever a command changed, its notice brings the picture up to date.
    connect(document, &CTDocument::signalDocumentChanged, this,
            &CTDocumentView::scheduleBlockCheck);
    connect(document, &CTDocument::signalEndWrape, this, &CTDocumentView::scheduleBlockCheck);
    // The slot answers through the signal's bool reference, which the sender can read as soon as
    // the emit returns. A queued call would run too late for that, hence the direct connection.
    if (CTWordProcessor *wp = CTWordProcessor::of(document))
        connect(wp, &CTWordProcessor::CarretePosChanged, this,
                &CTDocumentView::slotCarettePosChanged, Qt::DirectConnection);
    m_horizontalRuler->setUnit(document->unit());
    m_verticalRuler->setUnit(document->unit());
    // Called explicitly because setZoom(100) returns at once when the zoom is 100 already, and the
    // contents would then keep the size of the previous document.
    slotDocumentChanged(0);
    setZoom(100);
    if (CTPage *first = document->page(1))
        setActiveBlock(first->block(1));
    emit signalDocViewCreated();
}

// Takes ownership of the tool and destroys the one before it. ToolMode is entered with a tool
// present, which lets the event handlers use m_agent without testing it; null leads to NoTool
// instead.
void CTDocumentView::setAgent(CTAgent *agent)
{
    // Resetting an owning pointer to the object it already holds would destroy that object, so
    // setting the same tool again only renews the mode and the cursor.
    if (m_agent.get() != agent)
        m_agent.reset(agent);
    m_mode = agent ? ToolMode : NoTool;
    setViewportCursor(Qt::ArrowCursor);
    emit signalAgentChanged();
}

// Undoes what entering the current mode set up, then ends in NoTool. Calling it again is harmless,
// since NoTool falls through to the default case.
void CTDocumentView::resetMode()
{
    switch (m_mode) {
    case ToolMode:
        m_agent.reset();
        setViewportCursor(Qt::ArrowCursor);
        emit signalAgentChanged();
        break;
    case EditMode:
        // setActiveBlock() deactivates the block and puts the mode back itself, so nothing else is
        // needed here.
        setActiveBlock(nullptr);
        break;
    case ZoomMode:
        setZoomMode(false);
        break;
    case LinkMode:
        m_agent.reset();
        setViewportCursor(Qt::ArrowCursor);
        emit signalAgentChanged();
        m_linkSource = nullptr;
        break;
    default:
        break;
    }
    m_mode = NoTool;
}

// Switching off leads to NoTool, not to the mode before. The tool object, if there is one, is
// neither used nor destroyed by either direction.
void CTDocumentView::setZoomMode(bool on)
{
    if (on) {
        setViewportCursor(zoomCursor(true));
        // The keyboard is needed as well as the mouse: holding Shift turns the magnifier's plus
        // into a minus in keyPressEvent(), and releasing it turns it back.
        viewport()->setFocus();
        m_mode = ZoomMode;
    } else {
        m_mode = NoTool;
        setViewportCursor(Qt::ArrowCursor);
    }
}

// Ends the editing of one block and begins that of another, keeping the mode, the editor tool bar
// and the document tree in step. Null ends editing and leaves NoTool. Asking for the block that is
// already active does nothing, so no signal is sent for it.
void CTDocumentView::setActiveBlock(CTBlock *block)
{
    if (block == m_activeBlock)
        return;
    CTParvane *window = CTParvane::instance();
    CTDocLayout *tree = CTDocLayout::getDocLayout();
    CTBlock *previous = m_activeBlock;
    if (!block) {
        // previous cannot be null here: block is null and differs from m_activeBlock. The tool bar
        // goes while the block's kind can still be asked for.
        if (window && previous->isTextBlock())
            window->initEditorToolBar(false);
        previous->deactivate();
        m_activeBlock = nullptr;
        m_mode = NoTool;
        if (tree)
            tree->clearSelection();
        emit signalActiveBlockChanged();
        return;
    }
    m_mode = EditMode;
    if (previous)
        previous->deactivate();
    // The editor tool bar is touched only on a change between text and something else; going from
    // one text block to the next leaves it standing.
    const bool wasText = previous && previous->isTextBlock();
    if (window && block->isTextBlock() && !wasText)
        window->initEditorToolBar(true);
    else if (window && !block->isTextBlock() && wasText)
        window->initEditorToolBar(false);
    // Set before activate(), because activation can move the caret, and slotCarettePosChanged()
    // may then replace m_activeBlock with another block of the chain. After that call the two may
    // differ, so code that follows an activation should read m_activeBlock again.
    m_activeBlock = block;
    // A cell activates its table part, whose status word tells the window which table
    // commands apply.
    if (window && block->kind() == CTDocObject::KindTableCell) {
        // Entering cell after cell of one table comes through here each time; the unique
        // connection keeps the window from being told the same status several times.
        if (CTTable *part = static_cast<CTCell *>(block)->table())
            connect(part, &CTTable::statusChanged, window, &CTParvane::slotTableStatusChanged,
                    Qt::UniqueConnection);
    }
    block->activate();
    emit signalActiveBlockChanged();
    if (tree)
        tree->selectBlock(block);
}

// Starts the choice of a link target; the next press in mousePressEvent() completes or refuses the
// link and leaves the mode again.
void CTDocumentView::slotPrepareLinkBlock(CTTextBlock *block)
{
    if (!block)
        return;
    m_linkSource = block;
    // A second request while one is open must not store LinkMode as the mode to go back to, or the
    // return to editing after the link would be lost.
    if (m_mode != LinkMode)
        m_modeBeforeLink = m_mode;
    m_mode = LinkMode;
    setViewportCursor(Qt::UpArrowCursor);
}

// While the override lasts, mouse moves leave the cursor alone and a press does not change the
// active block. There is room for one saved cursor, so each call needs its restoreOverrideCursor()
// before the next.
void CTDocumentView::setOverrideCursor(const QCursor &cursor)
{
    m_cursorOverridden = true;
    m_savedCursor = viewport()->cursor();
    viewport()->setCursor(cursor);
}

void CTDocumentView::restoreOverrideCursor()
{
    m_cursorOverridden = false;
    viewport()->setCursor(m_savedCursor);
}

void CTDocumentView::setViewportCursor(const QCursor &cursor) { viewport()->setCursor(cursor); }

void CTDocumentView::slotBlockOnDesktop(CTBlock *block, bool on)
{
    if (on)
        putOnDesktop(block);
    else
        takeFromDesktop(block);
}

// The desktop exists only while it holds blocks: the first one creates it here and
// takeFromDesktop() drops it with the last. Other methods therefore treat a null m_desktop as "no
// blocks there".
void CTDocumentView::putOnDesktop(CTBlock *block)
{
    if (!block)
        return;
    if (!m_desktop)
        m_desktop = std::make_unique<CTDesktop>(QStringLiteral("Desktop"));
    m_desktop->addBlock(block);
}

void CTDocumentView::takeFromDesktop(CTBlock *block)
{
    if (!block || !m_desktop)
        return;
    m_desktop->removeBlock(block);
    if (m_desktop->count() == 0)
        m_desktop.reset();
}

// A press in a ruler starts a guide, 0 from the horizontal ruler and 1 from the vertical one. The
// moves and the release that follow still come from that ruler, which is why they have slots of
// their own further down.
void CTDocumentView::slotPressOnHorRuler()
{
    if (CTDocument *doc = currentDocument())
        doc->guides()->startNewGuide(0);
}

void CTDocumentView::slotPressOnVerRuler()
{
    if (CTDocument *doc = currentDocument())
        doc->guides()->startNewGuide(1);
}

void CTDocumentView::slotReleaseInRuler()
{
    if (CTDocument *doc = currentDocument())
        doc->guides()->endNewGuide();
}

void CTDocumentView::slotReleaseOutOfRuler(QMouseEvent *event)
{
    if (CTDocument *doc = currentDocument())
        GuideTool::mouseRelease(doc->guides(), event);
}

void CTDocumentView::slotMoveOutOfRuler(QMouseEvent *event)
{
    if (CTDocument *doc = currentDocument())
        GuideTool::mouseMove(doc->guides(), event);
}

// The answer goes back through the reference; this view has no objection, whatever the page
// numbers.
void CTDocumentView::slotCanDeletePages(uint, uint, bool &allow) { allow = true; }

void CTDocumentView::removeBlocks(QList<CTBlock *> *blocks)
{
    // The list belongs to this method from here on and is deleted on each way out, the early
    // returns included; callers hand over a list made with new.
    std::unique_ptr<QList<CTBlock *>> owned(blocks);
    if (!blocks || blocks->isEmpty() || !m_document)
        return;
    CTParvane *window = CTParvane::instance();
    // The select tool has to let go of its selection while the blocks it points at are still in
    // the document.
    if (window && window->toolMode() == 4)
        if (auto *select = dynamic_cast<CTSelect *>(m_agent.get()))
            select->clearSelection(true);
    m_document->beginUpdate();
    QRect area;
    bool first = true;
    for (CTBlock *block : std::as_const(*blocks)) {
        // Collected before the removal, since afterwards the block can no longer be relied on to
        // say where it was.
        area = area.united(block->repaintArea());
        // A child block is taken out through its parent, any other through its page. The flag
        // first is true for the first block of the list alone, including when that block has
        // neither parent nor page.
        if (block->isChild() && block->parentBlock())
            block->parentBlock()->removeChild(block, first, true);
        else if (CTPage *page = block->page())
            page->removeBlock(block, first);
        first = false;
    }
    m_document->endUpdate();
    // Repainted once for the union of the areas, after endUpdate(), so that the picture shows the
    // finished state and not the steps to it.
    slotRepaintContents(area);
}

// Desktop blocks are asked first because they can lie outside the pages, where the search by page
// finds nothing. The result is null when there is no block at the point.
CTBlock *CTDocumentView::blockAt(const QPoint &viewportPoint)
{
    const QPoint p = documentPoint(viewportPoint);
    if (m_desktop)
        if (CTBlock *block = m_desktop->blockAt(p))
            return block;
    CTPage *page = pageAt(viewportPoint);
    return page ? page->blockAt(p.x(), p.y()) : nullptr;
}

// contentsPoint tells whether the point is in contents pixels already; otherwise it is taken as a
// viewport point and the scroll position is added. Null means no document, no zoom, or a point
// beside the pages.
CTPage *CTDocumentView::pageAt(const QPoint &point, bool contentsPoint)
{
    if (!m_document || m_zoom == 0)
        return nullptr;
    const QPoint c = contentsPoint ? point : viewportToContents(point);
    const QPoint p(int(c.x() / m_zoom), int(c.y() / m_zoom));
    for (CTSection *section : m_document->sections())
        for (CTPage *page : section->pages())
            if (page->rect().contains(p))
                return page;
    return nullptr;
}

// The list is new on each call and belongs to the caller; it is empty, never null, when nothing is
// hit. The rectangle is in document units.
QList<CTBlock *> *CTDocumentView::blocksInRect(const QRect &rect)
{
    auto *blocks = new QList<CTBlock *>;
    if (m_document)
        for (CTSection *section : m_document->sections())
            for (CTPage *page : section->pages())
                if (page->rect().intersects(rect))
                    page->blocksInRect(rect, blocks);
    if (m_desktop)
        m_desktop->blocksInRect(rect, blocks);
    return blocks;
}

bool CTDocumentView::isPageVisible(const CTPage *page)
{
    return page && pageScreenRect(page).intersects(visibleContentsRect());
}

// ---- mapping

QPoint CTDocumentView::documentPoint(const QPoint &viewportPoint) const
{
    // Adds the scroll position, then divides by the zoom and drops the fraction. Scrolled by 100
    // at a zoom of 1.5, a viewport x of 50 is contents x 150 and document x 100.
    const QPoint c = viewportToContents(viewportPoint);
    return QPoint(int(c.x() / m_zoom), int(c.y() / m_zoom));
}

QPoint CTDocumentView::relativeTo(const CTBlock *block, const QPoint &viewportPoint) const
{
    // Blocks take mouse positions in document units from their own top left corner. The block must
    // not be null.
    return documentPoint(viewportPoint) - block->documentRect().topLeft();
}

// The result is in contents pixels, in spite of the name; callers add contentsToViewport(QPoint(0,
// 0)) to get viewport pixels. The corner is cut to whole pixels and the size rounded: at 1.25, a
// page at 50 that is 595 wide begins at 62 and is int(743.75 + 0.5) = 744 wide. Clips and painters
// use this one method, so that their edges agree.
QRect CTDocumentView::pageScreenRect(const CTPage *page) const
{
    const QRect r = page->rect();
    return QRect(int(m_zoom * r.left()), int(m_zoom * r.top()), int(m_zoom * r.width() + 0.5),
                 int(m_zoom * r.height() + 0.5));
}

QRect CTDocumentView::visibleContentsRect() const
{
    return QRect(contentsX(), contentsY(), visibleWidth(), visibleHeight());
}

QRect CTDocumentView::getVisibleRect() const { return scaleRect(visibleContentsRect(), m_zoom); }

QRect CTDocumentView::getPageRect(uint number) const
{
    return pageRect(m_document ? m_document->page(number) : nullptr);
}

QRect CTDocumentView::pageRect(const CTPage *page) const
{
    return page ? page->rect() : QRect(0, 0, -1, -1);
}

// Takes a point in document units from the page's corner to a pixel of the picture being rendered.
// It depends on m_bufferOrigin, which drawPicture() sets, so the result fits the picture drawn
// last.
QPoint CTDocumentView::mapToPaintBuffer(const QPoint &point, const CTPage *page) const
{
    const QPoint onPage(int(point.x() * m_zoom), int(point.y() * m_zoom));
    return contentsToViewport(onPage + pageScreenRect(page).topLeft()) - m_bufferOrigin;
}

// Uses scaleRect() with the inverse zoom and so inherits its outward rounding: at a zoom of 2, a
// span from 10 to 19 becomes 20 to int(21 / 0.5 + 0.5) = 42. A repaint may cover a little too
// much, but leaves no strip behind.
QRect CTDocumentView::toContentsPixels(const QRect &documentRect) const
{
    return m_zoom == 0 ? QRect(0, 0, -1, -1) : scaleRect(documentRect, 1 / m_zoom);
}

// A painter on the kept picture that takes document units over the whole layout. What it draws
// goes straight into m_buffer and lasts until that area is rendered again.
std::unique_ptr<QPainter> CTDocumentView::getPainter()
{
    const QRect viewportRect(contentsToViewport(QPoint(0, 0)),
                             QSize(int(m_layoutWidth * m_zoom), int(m_layoutHeight * m_zoom)));
    return mappedPainter(QRect(0, 0, m_layoutWidth, m_layoutHeight), viewportRect);
}

// Like getPainter(), but with its origin at the page's corner. Null comes back for no page or one
// without size on screen, so the result must be tested before use. It does not clip against other
// pages; pagePainter() adds that.
std::unique_ptr<QPainter> CTDocumentView::getPagePainter(const CTPage *page)
{
    if (!page)
        return nullptr;
    const QRect onScreen = pageScreenRect(page);
    if (onScreen.isEmpty())
        return nullptr;
    return mappedPainter(QRect(0, 0, page->width(), page->height()),
                         onScreen.translated(contentsToViewport(QPoint(0, 0))));
}

std::unique_ptr<QPainter> CTDocumentView::mappedPainter(const QRect &window, const QRect &target)
{
    if (window.isEmpty())
        return nullptr;
    return m_buffer.plainPainter(window, target);
}

QPixmap CTDocumentView::grabViewportRect(const QRect &contentsRect) const
{
    // Copies the picture as it stands, with the tool's feedback and guides in it; picture() is the
    // one that renders anew. The image counts screen pixels, so at a ratio of 1.5 a width of 100
    // is read as 150.
    const QRect r = contentsRect.translated(contentsToViewport(QPoint(0, 0)));
    const qreal ratio = m_buffer.ratio();
    return QPixmap::fromImage(m_buffer.image().copy(
            QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio)
                    .toAlignedRect()));
}

// bufferX and bufferY are the viewport position of the target's top left pixel; they are 0 when
// the target is the whole viewport and the corner of the area when it is a smaller picture.
void CTDocumentView::mapPainterToPage(QPainter *painter, const CTPage *page, int bufferX,
                                      int bufferY) const
{
    painter->setWindow(0, 0, page->width(), page->height());
    painter->setViewport(pageScreenRect(page).translated(contentsToViewport(QPoint(0, 0))
                                                         - QPoint(bufferX, bufferY)));
}

bool CTDocumentView::paintPage(QPainter *painter, CTPage *page, const QRect &area, int bufferX,
                               int bufferY)
{
    // paintedRect() is tested too, because blocks reaching out beyond the sheet can show in an
    // area that the sheet itself does not touch.
    if (!page || !(page->rect().intersects(area) || page->paintedRect().intersects(area)))
        return false;
    // What the page's blocks reach out to shows beside the pages, never over another page:
    // over each page lies what its sheet shows.
    const QPaintDevice *device = painter->device();
    // width() and height() of the device are in its own pixels; divided by the ratio they give
    // widget pixels, rounded up so that a partly covered last pixel is not clipped away.
    const qreal ratio = device->devicePixelRatio();
    const QRect buffer(QPoint(bufferX, bufferY),
                       QSize(int(std::ceil(device->width() / ratio)),
                             int(std::ceil(device->height() / ratio))));
    painter->save();
    // The clip region is in pixels, while the painter may be mapped to document units. The mapping
    // is off while the clip is set, or the region would be scaled by the zoom; intersecting keeps
    // a clip the caller has set.
    painter->setViewTransformEnabled(false);
    painter->setClipRegion(besidePages(buffer, page).translated(-buffer.topLeft()),
                           Qt::IntersectClip);
    painter->setViewTransformEnabled(true);
    mapPainterToPage(painter, page, bufferX, bufferY);
    page->paint(area.translated(-page->rect().topLeft()), painter);
    painter->restore();
    // drawDesktop() skips the pages noted here, since a painted page has drawn its own desktop
    // blocks.
    m_paintedPages.append(page);
    return true;
}

// ---- repainting

void CTDocumentView::invalidate(const QRect &viewportRect)
{
    // Cut to the viewport, as the picture is no larger than that; an area scrolled out of sight
    // needs no work now because scrolling renders everything again.
    const QRect r = viewportRect & viewport()->rect();
    if (r.isEmpty())
        return;
    // Both steps are needed. update() alone makes paintEvent() copy the old picture again, and
    // m_dirty alone waits until something else causes a paint.
    m_dirty += r;
    viewport()->update(r);
}

void CTDocumentView::repaintBlock(CTBlock *block)
{
    if (!block)
        return;
    const QRect contents = toContentsPixels(block->documentBorderRect(5, 5));
    invalidate(contents.translated(contentsToViewport(QPoint(0, 0))));
}

void CTDocumentView::slotBlockChanged(const CTTextBlock *block)
{
    repaintBlock(const_cast<CTTextBlock *>(block));
}

// Gathers the blocks a layout touches until slotUpdateView() repaints them. One notice is kept as
// a block, so that its place is read at the time of the repaint; from the second on, even for the
// same block, the united rectangle is used instead.
void CTDocumentView::slotSetBlockToUpdate(CTBlock *block)
{
    if (!block)
        return;
    // Has to be worked out before the rectangle grows below, because an empty m_pendingRect is
    // part of what marks the first notice.
    const bool first = !m_blockToUpdate && m_pendingRect.isEmpty();
    if (first)
        m_blockToUpdate = block;
    else
        m_blockToUpdate = nullptr;
    m_pendingRect = m_pendingRect.united(block->documentBorderRect(5, 5));
    // Typing ends its layout with a notice that repaints at once; a layout that ends without
    // one (a table deleted from the menu, say) is repainted once control is back in the event
    // loop, not left on screen until something else repaints there.
    if (first)
        QMetaObject::invokeMethod(this, &CTDocumentView::slotUpdateView, Qt::QueuedConnection);
}

// Runs both from signalEndWrape and from the queued call. Whichever comes second finds neither a
// block nor a rectangle and repaints nothing.
void CTDocumentView::slotUpdateView()
{
    if (m_blockToUpdate)
        repaintBlock(m_blockToUpdate);
    else if (!m_pendingRect.isEmpty())
        slotRepaintContents(m_pendingRect);
    m_blockToUpdate = nullptr;
    m_pendingRect = QRect(0, 0, -1, -1);
}

void CTDocumentView::slotRepaintContents(QRect &rect)
{
    // Takes along whatever was still waiting, so that one repaint serves both; the pending
    // rectangle is then spent. The caller's rectangle, in document units, is left as it was.
    const QRect area = rect.united(m_pendingRect);
    invalidate(toContentsPixels(area).translated(contentsToViewport(QPoint(0, 0))));
    m_pendingRect = QRect(0, 0, -1, -1);
}

void CTDocumentView::repaintContents(const QRect &documentRect)
{
    QRect area = documentRect;
    slotRepaintContents(area);
}

// Finds desktop blocks of other pages whose repaint area reaches over this sheet. Being near is
// not enough: liesBeside() has to allow the block's home page to show there.
QList<CTBlock *> CTDocumentView::blocksOverPage(const CTPage *page) const
{
    QList<CTBlock *> over;
    if (!m_desktop || !page)
        return over;
    const QRect sheet = page->rect();
    for (CTBlock *block : m_desktop->blocks()) {
        const CTPage *home = block->page();
        if (home && home != page && liesBeside(home, page)
            && block->repaintArea().intersects(sheet))
            over.append(block);
    }
    return over;
}

std::unique_ptr<QPainter> CTDocumentView::pagePainter(const CTPage *page)
{
    // What a block draws straight onto the picture keeps off the pages its blocks cannot lie
    // over, as a repaint does.
    std::unique_ptr<QPainter> painter = getPagePainter(page);
    if (!painter || !m_document)
        return painter;
    // Starts with the area that no other shown page covers, the block's own page included, and
    // adds the pages its blocks may lie over. The painter can then not leave marks that the next
    // repaint would render differently.
    QRegion reach = besidePages(viewport()->rect(), page);
    const QPoint origin = contentsToViewport(QPoint(0, 0));
    for (const CTSection *section : m_document->sections()) {
        for (const CTPage *other : section->pages()) {
            if (liesBeside(page, other))
                reach += pageScreenRect(other).translated(origin) & viewport()->rect();
        }
    }
    // The region is in viewport pixels, so it is set with the mapping to page units switched off,
    // as in paintPage().
    painter->setViewTransformEnabled(false);
    painter->setClipRegion(reach);
    painter->setViewTransformEnabled(true);
    return painter;
}

void CTDocumentView::setRasterOp(QPainter *painter, RasterOp op) { ::setRasterOp(painter, op); }

MouseState CTDocumentView::mouseState(const QMouseEvent *event) const
{
    return mouseStateBefore(event);
}

void CTDocumentView::drawGrid(QPainter *painter, CTGridSettings *grid, const QRect &area)
{
    ::drawGrid(grid, painter, area);
}

void CTDocumentView::slotRepaintViewport(QRect &rect)
{
    rect = toContentsPixels(rect);
    invalidate(rect);
}

void CTDocumentView::slotRepaintViewport() { invalidate(viewport()->rect()); }

void CTDocumentView::scrollContentsBy(int, int)
{
    // The whole picture moves, feedback included: render it again at the new position.
    invalidate(viewport()->rect());
}

// One command can send many notices. The flag lets the first of them queue a check and the rest
// join it, and the check runs once control is back in the event loop.
void CTDocumentView::scheduleBlockCheck()
{
    if (m_blockCheckPending)
        return;
    m_blockCheckPending = true;
    QMetaObject::invokeMethod(this, &CTDocumentView::repaintChangedBlocks, Qt::QueuedConnection);
}

void CTDocumentView::repaintChangedBlocks()
{
    // Cleared before the work starts, so that a change reported during the check queues another
    // one and is not lost.
    m_blockCheckPending = false;
    if (!m_document)
        return;
    const QPoint origin = contentsToViewport(QPoint(0, 0));
    for (const QRect &area : m_shownBlocks.takeChanges(*m_document))
        invalidate(toContentsPixels(area).translated(origin));
    // A guide lies across every page: one that came, went, moved or took another colour is
    // repainted along its whole line, whichever command changed it.
    QList<CTGuideLine> guides;
    // Copied by value: a list of pointers would change along with the guides, and the comparison
    // below would find no difference after a move.
    if (const CTGuides *shown = m_document->guides())
        for (const auto &line : shown->guideList())
            guides.append(*line);
    if (guides != m_shownGuides) {
        // Lines missing from the new list are repainted at their old place and lines missing from
        // the old one at their new place. A guide moved from 100 to 120 appears in both loops,
        // once for each position.
        for (const CTGuideLine &line : std::as_const(m_shownGuides))
            if (!guides.contains(line))
                GuideTool::repaintGuide(this, line.orientation, line.position);
        for (const CTGuideLine &line : std::as_const(guides))
            if (!m_shownGuides.contains(line))
                GuideTool::repaintGuide(this, line.orientation, line.position);
        m_shownGuides = std::move(guides);
    }
    // Comes last, because takeChanges() above has looked at the blocks as they are now and the
    // size depends on how far they reach.
    fitContents();
}

// The area in document units where blocks may be put: a little above and left of the outermost
// page corners, and practically without end to the right and below. Without pages the corner is
// taken from the origin.
QRect CTDocumentView::reachableArea() const
{
    QPoint origin(0, 0);
    bool first = true;
    if (m_document) {
        for (const CTSection *section : m_document->sections()) {
            for (const CTPage *page : section->pages()) {
                const QPoint corner = page->rect().topLeft();
                origin = first ? corner
                               : QPoint(std::min(origin.x(), corner.x()),
                                        std::min(origin.y(), corner.y()));
                first = false;
            }
        }
    }
    // The layout margin as measured at the largest zoom, where it covers the fewest document
    // units. With a maximum of 400 percent this would be int(50 * 100 / 400) = 12 units, so a
    // block held there is within the margin at smaller zooms too.
    const int margin = int(marginPixels * 100.0 / m_maxZoom);
    // A quarter of the largest int leaves room for sums and differences with these coordinates
    // before they overflow.
    const int far = std::numeric_limits<int>::max() / 4;
    return QRect(origin - QPoint(margin, margin), QPoint(far, far));
}

void CTDocumentView::fitContents()
{
    // Blocks are held right of and below reachableArea()'s corner; past the pages' right and
    // bottom edges the contents grow to take them in, with the grey margin the pages have, so
    // that the handles round a block there show whole.
    const QRect reach = m_shownBlocks.reach();
    // Pixels turned into document units. At a zoom of 2 the margin is 25 units, so a block
    // reaching to 899 asks for 899 + 1 + 25 = 925 units, or 1850 pixels. If the reach is not
    // valid, the layout size alone decides.
    const int margin = int(marginPixels / m_zoom);
    const int width = std::max(m_layoutWidth, reach.isValid() ? reach.right() + 1 + margin : 0);
    const int height = std::max(m_layoutHeight, reach.isValid() ? reach.bottom() + 1 + margin : 0);
    const QSize size(int(m_zoom * width), int(m_zoom * height));
    // This runs after each change of the document, so the contents are resized only when the size
    // really differs.
    if (size != QSize(contentsWidth(), contentsHeight()))
        resizeContents(size.width(), size.height());
}

void CTDocumentView::paintEvent(QPaintEvent *event)
{
    if (m_buffer.ratioOutdated()) {
        // On a screen of another scale: the whole picture is drawn again at its resolution.
        m_buffer.resize(viewport()->size(), desktopGrey);
        m_dirty = viewport()->rect();
    }
    if (m_document && m_paintingEnabled) {
        // Only what this event asks for is rendered; the rest of m_dirty stays marked for a later
        // event. While setZoom() has painting switched off, the old picture is shown and nothing
        // is taken off m_dirty.
        const QRegion stale = m_dirty & event->region();
        for (const QRect &r : stale)
            renderArea(r, event);
        m_dirty -= stale;
        redrawGuides(event->region());
    }
    m_buffer.paint(event);
}

void CTDocumentView::redrawGuides(const QRegion &region)
{
    // A render puts the guides over the tool's feedback, while feedback drawn or erased straight
    // onto the picture inverts them: drawn over again, they stay whole whatever came and went.
    CTGuides *guides = m_document->guides();
    const QRect bounds = region.boundingRect() & viewport()->rect();
    if (!guides || guides->isEmpty() || bounds.isEmpty())
        return;
    auto painter = m_buffer.paintEventPainter();
    if (!painter)
        return;
    // The clip is set before the window and viewport, while logical units still equal pixels;
    // after them the region would be read in document units.
    painter->setClipRegion(region);
    painter->setWindow(0, 0, m_layoutWidth, m_layoutHeight);
    painter->setViewport(QRect(contentsToViewport(QPoint(0, 0)),
                               QSize(int(m_layoutWidth * m_zoom), int(m_layoutHeight * m_zoom))));
    GuideTool::drawSolid(
            guides, painter.get(),
            scaleRect(QRect(viewportToContents(bounds.topLeft()), bounds.size()), m_zoom));
}

void CTDocumentView::renderArea(const QRect &area, QPaintEvent *event)
{
    // The aligned area can be larger than the stale one. Drawing the extra pixels again does no
    // harm, while a stale area ending within a screen pixel would leave a seam.
    const QRect r = alignedToScreenPixels(area & viewport()->rect(), m_buffer.ratio());
    if (r.isEmpty())
        return;
    // Kept between paints: most repaints are of the whole viewport, and a new picture each time
    // costs an allocation of its size.
    const qreal ratio = m_buffer.ratio();
    const QSize pixels(qRound(r.width() * ratio), qRound(r.height() * ratio));
    if (m_paintBuffer.size() != pixels || m_paintBuffer.devicePixelRatio() != ratio) {
        m_paintBuffer = QImage(pixels, QImage::Format_RGB32);
        m_paintBuffer.setDevicePixelRatio(ratio);
    }
    m_paintBuffer.fill(desktopGrey);
    // Rendered apart and copied over in one step, so that the picture does not pass through a
    // half-drawn state. The caret goes on last, since the fresh pixels have wiped it out.
    drawPicture(&m_paintBuffer, r, event);

    auto out = m_buffer.paintEventPainter();
    out->drawImage(r.topLeft(), m_paintBuffer);
    redrawCaret(out.get(), r);
}

void CTDocumentView::drawPicture(QImage *image, const QRect &area, QPaintEvent *event)
{
    // Tools and blocks that call mapToPaintBuffer() during this pass need the corner of the
    // picture in progress, so it is set before any of them paints.
    m_bufferOrigin = area.topLeft();
    const QRect d = scaleRect(QRect(viewportToContents(area.topLeft()), area.size()), m_zoom);
    QPainter painter(image);
    // The list holds for one pass only; it tells drawDesktop() which pages are done, and clearing
    // it afterwards leaves no page pointers behind.
    m_paintedPages.clear();
    drawPages(&painter, d, m_bufferOrigin.x(), m_bufferOrigin.y());
    drawDesktop(&painter, area);
    m_paintedPages.clear();
    // The document alone: the tool's feedback and the guides are for the screen.
    if (PaintContext::printing())
        return;
    // The pages have left the painter mapped to their own corners. Tool and guides expect units of
    // the whole layout, measured from its origin.
    painter.setWindow(0, 0, m_layoutWidth, m_layoutHeight);
    painter.setViewport(QRect(contentsToViewport(QPoint(0, 0)) - m_bufferOrigin,
                              QSize(int(m_layoutWidth * m_zoom), int(m_layoutHeight * m_zoom))));
    if (m_agent)
        m_agent->paint(event, d, &painter);
    GuideTool::draw(m_document->guides(), &painter, d);
}

void CTDocumentView::drawDesktop(QPainter *painter, const QRect &area)
{
    if (!m_desktop)
        return;
    // A page drawn has drawn its own. Of a page out of the area only the part beside the pages
    // reaches into it: over a page lies what that page's sheet shows.
    painter->save();
    painter->setViewTransformEnabled(false);
    // In pixels of the picture, hence the shift by the area's corner and the mapping switched off
    // around it.
    painter->setClipRegion(besidePages(area, nullptr).translated(-area.topLeft()));
    painter->setViewTransformEnabled(true);
    for (CTBlock *block : m_desktop->blocks()) {
        CTPage *page = block->page();
        // Skips blocks without a page, which cannot be mapped, and those of pages that paintPage()
        // has already drawn, which would otherwise be painted twice.
        if (!page || !paintsDesktopBlock(block) || m_paintedPages.contains(page))
            continue;
        mapPainterToPage(painter, page, area.x(), area.y());
        // Saved for each block, so that the shift made by translatePainter() does not add up from
        // one block to the next.
        painter->save();
        block->translatePainter(painter);
        block->paint(painter);
        painter->restore();
    }
    painter->restore();
}

// The given viewport area less the sheets of the shown pages. The page named in except is left in,
// so that its own blocks can be drawn on it; null takes out all shown pages.
QRegion CTDocumentView::besidePages(const QRect &area, const CTPage *except) const
{
    QRegion beside(area);
    if (!m_document)
        return beside;
    const QPoint origin = contentsToViewport(QPoint(0, 0));
    for (const CTSection *section : m_document->sections()) {
        for (const CTPage *page : section->pages()) {
            if (page != except && showsPage(page))
                beside -= pageScreenRect(page).translated(origin);
        }
    }
    return beside;
}

// Renders a part of the contents into an image of its own, one image pixel for each contents
// pixel, without touching m_buffer or m_dirty. The result is plain grey without a document and
// null for an empty rectangle.
QImage CTDocumentView::picture(const QRect &contentsRect)
{
    QImage image(contentsRect.size(), QImage::Format_RGB32);
    image.fill(desktopGrey);
    if (!m_document || image.isNull())
        return image;
    const QRect area = contentsRect.translated(contentsToViewport(QPoint(0, 0)));
    // drawPicture() moves the origin to this image. It is put back afterwards, so that
    // mapToPaintBuffer() still fits the picture on screen.
    const QPoint origin = m_bufferOrigin;
    // Tools are handed a paint event when they draw, and there is none outside a real paint, so
    // one is made for the area.
    QPaintEvent event(area);
    drawPicture(&image, area, &event);
    m_bufferOrigin = origin;
    return image;
}

void CTDocumentView::redrawCaret(QPainter *painter, const QRect &area)
{
    // The caret draws straight onto the picture, inverting it; what was rendered afresh must show
    // it again as it stands, mapped exactly as the block's own painter maps it.
    CTWordProcessor *wp = CTWordProcessor::of(m_document);
    CTCarette *caret = wp ? wp->carette() : nullptr;
    CTTextBlock *block = caret && caret->isVisible() ? caret->block() : nullptr;
    // The caret is drawn only if its block is also the one of the word processor's text position;
    // while the two disagree, the caret is between places and would be painted where it no longer
    // belongs.
    if (!block || block != wp->caret().block)
        return;
    const CTPage *page = block->page();
    const QRect onScreen = page ? pageScreenRect(page) : QRect();
    if (onScreen.isEmpty())
        return;
    painter->save();
    painter->setClipRect(area);
    painter->setWindow(0, 0, page->width(), page->height());
    painter->setViewport(onScreen.translated(contentsToViewport(QPoint(0, 0))));
    caret->paintInto(painter);
    painter->restore();
}

// ---- zoom, scrolling and layout

int CTDocumentView::zoomPercent() const { return int(m_zoom * 100 + 0.5); }

// Keeps the document point under the mouse and brings it to the middle of the view at the new
// scale. Percentages outside the limits, and the present one, are ignored, so callers may step
// past the ends without testing.
void CTDocumentView::setZoom(int percent)
{
    if (percent < m_minZoom || percent > m_maxZoom || percent == int(m_zoom * 100))
        return;
    // Worked out with the old zoom, before m_zoom changes. At 100 percent, contents x 400 is
    // document x 400, which at 125 percent is centred at contents x 500.
    const QPoint c = viewportToContents(viewport()->mapFromGlobal(QCursor::pos()));
    const QPoint p(int(c.x() / m_zoom), int(c.y() / m_zoom));
    m_paintingEnabled = false;
    m_zoom = percent / 100.0;
    // The contents must have their new size before center() is called, or the scroll range of the
    // old zoom would limit where the view can go.
    slotDocumentChanged(0);
    m_horizontalRuler->setZoom(percent);
    m_verticalRuler->setZoom(percent);
    viewport()->setUpdatesEnabled(false);
    m_paintingEnabled = true;
    center(int(p.x() * m_zoom), int(p.y() * m_zoom));
    viewport()->setUpdatesEnabled(true);
    slotRepaintViewport();
}

void CTDocumentView::slotDocumentChanged(int code)
{
    // Codes above 2 need neither a new size nor a full repaint here. The block check is connected
    // to the same signal separately and runs for them as well.
    if (code > 2)
        return;
    viewport()->setUpdatesEnabled(false);
    fitContents();
    // A command from a menu or bar may have taken the focus; while a block is being edited the
    // next keys should reach it.
    if (m_activeBlock && !viewport()->hasFocus())
        viewport()->setFocus();
    viewport()->setUpdatesEnabled(true);
    // Asked for after updates are on again, because update() does nothing on a widget whose
    // updates are disabled.
    slotRepaintViewport();
}

// Puts the page's corner 9 pixels inside the view's, so that a strip of grey shows round it, and
// ends any selection or editing, which belonged to the place left behind.
void CTDocumentView::scrollToPage(CTPage *page)
{
    if (!page)
        return;
    if (auto *select = dynamic_cast<CTSelect *>(m_agent.get()))
        select->clearSelection(false);
    const QRect r = pageScreenRect(page);
    setContentsPos(r.left() - 9, r.top() - 9);
    if (m_activeBlock)
        setActiveBlock(nullptr);
}

void CTDocumentView::centerOnBlock(CTBlock *block)
{
    if (!block)
        return;
    const QRect r = block->documentRect();
    // A block that is wholly in view causes no scrolling; otherwise its middle, scaled to contents
    // pixels, is centred.
    if (!getVisibleRect().contains(r))
        center(int((r.left() + r.right()) / 2 * m_zoom), int((r.top() + r.bottom()) / 2 * m_zoom));
    auto *select = dynamic_cast<CTSelect *>(m_agent.get());
    // With the select tool on, the block becomes the selection unless it is a default block or
    // selected already. With no tool at all, editing ends. Any other tool keeps its state.
    if (select && !block->isDefBlock() && select->selectedBlock() != block)
        select->selectBlock(block, false);
    else if (!m_agent && m_activeBlock)
        setActiveBlock(nullptr);
}

// dx and dy, in document units, lead from the block's corner to the point that must show. The
// result says that a block was given, not whether the view moved.
bool CTDocumentView::ensureBlockVisible(CTBlock *block, int dx, int dy)
{
    if (!block)
        return false;
    const QPoint p = block->documentRect().topLeft() + QPoint(dx, dy);
    if (!getVisibleRect().contains(p)) {
        viewport()->setUpdatesEnabled(false);
        center(int(p.x() * m_zoom), int(p.y() * m_zoom));
        viewport()->setUpdatesEnabled(true);
        slotRepaintViewport();
    }
    if (m_activeBlock)
        if (CTDocLayout *tree = CTDocLayout::getDocLayout())
            tree->selectBlock(m_activeBlock);
    return true;
}

namespace {

// The row of the position's line from its x to the other x, in document units.
QRect rowOf(const CTTextPosition &position, int otherX)
{
    const CTTextLine &line = *position.line;
    const QPoint origin = position.block->documentRect().topLeft();
    const int x = line.x + position.xInLine;
    return QRect(origin + QPoint(std::min(x, otherX), line.y),
                 origin + QPoint(std::max(x, otherX), line.y + line.ascent + line.descent));
}

} // namespace

// Scrolls up or down so that a window lying at globalArea, in screen coordinates, does not cover
// the row the caret is in. Nothing happens without a caret position or when the two do not
// overlap.
void CTDocumentView::keepSelectionClearOf(const QRect &globalArea)
{
    CTWordProcessor *wp = CTWordProcessor::of(m_document);
    const CTTextPosition *caret = wp ? &wp->caret() : nullptr;
    if (!caret || !caret->block || !caret->line)
        return;
    const CTTextPosition &anchor = wp->anchor();
    // When the selection lies within one row, the stretch from anchor to caret is kept clear. If
    // the anchor is in another row or block, both x values are the caret's, and only its own place
    // counts.
    const bool sameRow
            = anchor.block == caret->block && anchor.line && anchor.lineIndex == caret->lineIndex;
    const int otherX = sameRow ? anchor.line->x + anchor.xInLine : caret->line->x + caret->xInLine;
    const QRect row
            = toContentsPixels(rowOf(*caret, otherX)).translated(contentsToViewport(QPoint(0, 0)));
    const QRect area(viewport()->mapFromGlobal(globalArea.topLeft()), globalArea.size());
    if (!row.intersects(area))
        return;
    // A row's height of room between the text and the area.
    const int gap = row.height();
    // Above the area is tried first, then below; if neither has room the view stays. With a row 20
    // high ending at 330 and an area from 300, the row should end at 280, so dy is 50 and the
    // contents move up by that much. Below the area dy comes out negative when the row has to move
    // down.
    int dy = 0;
    if (area.top() - gap - row.height() >= 0)
        dy = row.bottom() - (area.top() - gap);
    else if (area.bottom() + gap + row.height() < visibleHeight())
        dy = row.top() - (area.bottom() + gap);
    else
        return;
    viewport()->setUpdatesEnabled(false);
    scrollBy(0, dy);
    viewport()->setUpdatesEnabled(true);
    slotRepaintViewport();
}

void CTDocumentView::showRulers()
{
    m_horizontalRuler->show();
    m_verticalRuler->show();
    // Before placeRulers(), which reads the viewport's geometry; the margins are what shifts it.
    setMargins(rulerThickness, rulerThickness, 0, 0);
    placeRulers();
}

void CTDocumentView::hideRulers()
{
    m_horizontalRuler->hide();
    m_verticalRuler->hide();
    setMargins(0, 0, 0, 0);
}

void CTDocumentView::placeRulers()
{
    const QRect v = viewport()->geometry();
    m_horizontalRuler->setGeometry(v.left(), v.top() - m_horizontalRuler->thickness(), v.width(),
                                   m_horizontalRuler->thickness());
    m_verticalRuler->setGeometry(v.left() - m_verticalRuler->thickness(), v.top(),
                                 m_verticalRuler->thickness(), v.height());
}

void CTDocumentView::resizeEvent(QResizeEvent *event)
{
    // The base class lays out the viewport first; rulers and picture are then fitted to the size
    // it ends up with.
    CTScrollView::resizeEvent(event);
    placeRulers();
    m_buffer.resize(viewport()->size(), desktopGrey);
    // The resized picture cannot be relied on to hold the old content, so the whole of it is
    // marked for rendering.
    invalidate(viewport()->rect());
}

// The rulers scroll by the difference from their own offset, not to a position, so an axis that
// did not move is left alone.
void CTDocumentView::slotContentsMoving(int x, int y)
{
    if (m_horizontalRuler->offset() != x)
        m_horizontalRuler->scrollBy(x - m_horizontalRuler->offset());
    if (m_verticalRuler->offset() != y)
        m_verticalRuler->scrollBy(y - m_verticalRuler->offset());
}

bool CTDocumentView::paintsDesktopBlock(CTBlock *) { return true; }

// ---- events

bool CTDocumentView::takenByGuides(QMouseEvent *event, int kind)
{
    CTDocument *doc = currentDocument();
    if (!doc)
        return false;
    switch (kind) {
    case 0:
        return GuideTool::mousePress(doc->guides(), event);
    case 1:
        return GuideTool::mouseMove(doc->guides(), event);
    default:
        return GuideTool::mouseRelease(doc->guides(), event);
    }
}

// The mode chooses the receiver. Apart from zooming and linking, the guides come first, then the
// tool or the block under the mouse, which becomes the active one before it gets the press.
void CTDocumentView::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Arms the automatic scrolling in mouseMoveEvent(); the release or a change of focus disarms
    // it.
    if (event->button() == Qt::LeftButton)
        m_buttonHeld = true;
    switch (m_mode) {
    case ToolMode:
        if (!takenByGuides(event, 0)) {
            m_agent->mousePress(event, documentPoint(p));
            emit signalEndDraw();
        }
        break;
    case ZoomMode: {
        // Rounded, because percent / 100.0 is seldom exact in binary. A left press steps by 25, or
        // by -25 with Shift, so 100 goes to 125 or 75; a right press returns to 100. setZoom()
        // ignores steps past the limits.
        const int z = int(m_zoom * 100 + 0.5);
        if (event->button() == Qt::LeftButton)
            setZoom(mouseStateBefore(event).is(Qt::ShiftModifier) ? z - 25 : z + 25);
        else if (event->button() == Qt::RightButton && z != 100)
            setZoom(100);
        break;
    }
    case LinkMode: {
        CTBlock *target = blockAt(p);
        // canLinkTo() has to agree before the cast, which does not test that the target is a text
        // block.
        if (m_linkSource && target && m_linkSource->canLinkTo(target))
            m_linkSource->linkTo(static_cast<CTTextBlock *>(target));
        else
            QApplication::beep();
        m_linkSource = nullptr;
        // Back to what was on: the editing of a block whose caret still shows takes the next
        // keys, which were lost with the caret drawn. Without that block, the tool if there is
        // one; Link... from a block's menu while text was edited leaves none.
        if (m_modeBeforeLink == EditMode && m_activeBlock)
            m_mode = EditMode;
        else
            m_mode = m_agent ? ToolMode : NoTool;
        setViewportCursor(Qt::ArrowCursor);
        break;
    }
    default:
        if (takenByGuides(event, 0))
            break;
        // Starts as the block already active. It stays so while the cursor is overridden, and when
        // a header or footer is pressed, which takes a double click to enter.
        CTBlock *pressed = m_activeBlock.data();
        if (!m_cursorOverridden) {
            CTBlock *block = blockAt(p);
            if (!block) {
                setActiveBlock(nullptr);
            } else if (!isHeaderOrFooter(block)) {
                // Entering shows the caret on the block's first character; following it
                // there would scroll the pressed point away before the press places the caret.
                const QScopedValueRollback entering(m_enteringByPress, true);
                setActiveBlock(block);
                // A block its chain's text does not reach hands the caret to another block
                // of the chain, and the view follows the caret; the press is still its own.
                pressed = inOneChain(block, m_activeBlock) ? block : m_activeBlock.data();
            }
        }
        // Both are tested: after a press on empty ground pressed still holds the block that was
        // active, but m_activeBlock is null by then, and a block just left must not get the press.
        if (pressed && m_activeBlock) {
            const QPoint r = relativeTo(pressed, p);
            pressed->mousePress(event, r.x(), r.y());
        }
        break;
    }
    CTScrollView::mousePressEvent(event);
}

void CTDocumentView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (m_verticalRuler->isVisible())
        m_verticalRuler->setMousePosition(p.y());
    if (m_horizontalRuler->isVisible())
        m_horizontalRuler->setMousePosition(p.x());
    if (m_buttonHeld) {
        // Past the top or left edge the step is negative, past the far edge positive, in between
        // 0. In a viewport 600 high, y = -1 gives -25 and y = 601 gives 25. The timer goes on
        // scrolling while the mouse rests outside.
        m_autoScrollY = p.y() < 0 ? -autoScrollStep : p.y() > visibleHeight() ? autoScrollStep : 0;
        m_autoScrollX = p.x() < 0 ? -autoScrollStep : p.x() > visibleWidth() ? autoScrollStep : 0;
        if (m_autoScrollX || m_autoScrollY) {
            if (!m_autoScrollTimer)
                m_autoScrollTimer = startTimer(autoScrollInterval);
        } else {
            stopAutoScroll();
        }
    }
    // Tool, zoom and link modes return from the switch, since they set the cursor themselves;
    // going on would replace it with the shape for the block underneath.
    switch (m_mode) {
    case ToolMode:
        if (!takenByGuides(event, 1))
            m_agent->mouseMove(event, documentPoint(p));
        return;
    case ZoomMode:
        return;
    case LinkMode: {
        CTBlock *target = blockAt(p);
        // The cursor answers in advance what a press would do, by the same test the press makes.
        setViewportCursor(m_linkSource && target && m_linkSource->canLinkTo(target)
                                  ? linkCursor()
                                  : QCursor(Qt::ForbiddenCursor));
        return;
    }
    case EditMode:
        if (!takenByGuides(event, 1)) {
            const QPoint r = relativeTo(m_activeBlock, p);
            m_activeBlock->mouseMove(event, r.x(), r.y());
        }
        break;
    default:
        takenByGuides(event, 1);
        break;
    }
    if (!m_cursorOverridden) {
        CTBlock *block = blockAt(p);
        setViewportCursor(!block                         ? Qt::ArrowCursor
                                  : block->isTextBlock() ? Qt::IBeamCursor
                                                         : Qt::SizeAllCursor);
    }
    CTScrollView::mouseMoveEvent(event);
}

// Goes to whoever the mode names, as the press did. Scrolling stops first, whatever the mode and
// whichever button was released.
void CTDocumentView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_buttonHeld = false;
    stopAutoScroll();
    if (m_mode == ToolMode) {
        if (!takenByGuides(event, 2)) {
            m_agent->mouseRelease(event, documentPoint(p));
            emit signalEndDraw();
        }
    } else if (m_mode == EditMode) {
        if (!takenByGuides(event, 2)) {
            const QPoint r = relativeTo(m_activeBlock, p);
            m_activeBlock->mouseRelease(event, r.x(), r.y());
        }
    } else if (m_mode == NoTool) {
        // Zoom and link modes end with their press; a release there is nobody's.
        takenByGuides(event, 2);
    }
    CTScrollView::mouseReleaseEvent(event);
}

void CTDocumentView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_mode != ToolMode && m_mode != ZoomMode && m_mode != LinkMode) {
        const QPoint p = event->position().toPoint();
        CTBlock *block = blockAt(p);
        const bool headerOrFooter = isHeaderOrFooter(block);
        // A double click is the way into a header or footer. The block then gets a plain press,
        // which places the caret, where other blocks get the double click itself.
        if (headerOrFooter)
            setActiveBlock(block);
        if (m_activeBlock) {
            const QPoint r = relativeTo(m_activeBlock, p);
            if (headerOrFooter)
                m_activeBlock->mousePress(event, r.x(), r.y());
            else
                m_activeBlock->mouseDoubleClick(event, r.x(), r.y());
        }
    }
    CTScrollView::mouseDoubleClickEvent(event);
}

// An id of 0 stands for "no timer", which makes a second call harmless and lets the next move
// outside the viewport start a fresh one.
void CTDocumentView::stopAutoScroll()
{
    if (m_autoScrollTimer)
        killTimer(m_autoScrollTimer);
    m_autoScrollTimer = 0;
}

void CTDocumentView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_autoScrollTimer)
        scrollBy(m_autoScrollX, m_autoScrollY);
    else
        CTScrollView::timerEvent(event);
}

void CTDocumentView::keyPressEvent(QKeyEvent *event)
{
    if (m_mode == ToolMode) {
        m_agent->keyPress(event);
    } else if (m_mode == EditMode) {
        m_activeBlock->keyPress(event);
    } else if (m_mode == ZoomMode && event->key() == Qt::Key_Shift) {
        setViewportCursor(zoomCursor(false));
        // Returning here leaves the event accepted. The other paths end in ignore(), so a key goes
        // on to the parent widget even after a tool or block has acted on it.
        return;
    }
    event->ignore();
}

void CTDocumentView::keyReleaseEvent(QKeyEvent *event)
{
    if (m_mode == ToolMode)
        m_agent->keyRelease(event);
    else if (m_mode == EditMode)
        m_activeBlock->keyRelease(event);
    else if (m_mode == ZoomMode && event->key() == Qt::Key_Shift)
        setViewportCursor(zoomCursor(true));
    CTScrollView::keyReleaseEvent(event);
}

void CTDocumentView::inputMethodEvent(QInputMethodEvent *event) { typeCommitted(event); }

// Turns committed text into one key press per character, so that tools and blocks need no code for
// input methods. Text still being composed is not used.
void CTDocumentView::typeCommitted(QInputMethodEvent *event)
{
    event->accept();
    // Split into code points, not QChars: a character outside the basic plane takes two QChars and
    // would otherwise arrive as two broken halves.
    const QList<uint> characters = event->commitString().toUcs4();
    for (const uint c : characters) {
        const char32_t code = c;
        // No key code belongs to such a character, so the key is 0 and the receiver has to go by
        // the event's text.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&code, 1));
        keyPressEvent(&key);
    }
}

bool CTDocumentView::eventFilter(QObject *watched, QEvent *event)
{
    // The release may go to another widget once the focus changes; a button still counted as held
    // would let later moves start scrolling on their own.
    if (watched == viewport()
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_buttonHeld = false;
    // The viewport leaves input method events unanswered; they do not travel on to the view.
    if (watched == viewport() && event->type() == QEvent::InputMethod) {
        typeCommitted(static_cast<QInputMethodEvent *>(event));
        // True ends the event here. Passed on, it would reach the viewport's own handling after
        // the text had already been typed.
        return true;
    }
    return CTScrollView::eventFilter(watched, event);
}

// Follows the caret: the active block is brought up to date, the view scrolls to it if needed, and
// visible tells the sender whether the caret may be drawn. top and bottom are the caret's ends in
// document units from the block's corner.
void CTDocumentView::slotCarettePosChanged(CTTextBlock *block, QPoint top, QPoint bottom,
                                           bool &visible)
{
    if (!block)
        return;
    // Text can carry the caret into another block of its chain. The pointer just moves along,
    // without setActiveBlock(), so nothing is deactivated in the middle of typing. With no active
    // block, a caret change does not begin editing.
    if (m_activeBlock)
        m_activeBlock = block;
    const QPoint o = block->documentRect().topLeft();
    const QRect seen = getVisibleRect();
    // Entered by a press, the caret goes next to where it was pressed, which is in view.
    if (!m_enteringByPress) {
        // The top end has priority; the bottom is looked at only if the top is in view already, so
        // one call scrolls at most once.
        if (!seen.contains(o + top))
            ensureBlockVisible(block, top.x(), top.y());
        else if (!seen.contains(o + bottom))
            ensureBlockVisible(block, bottom.x(), bottom.y());
    }
    const auto underCaret = [&](QPoint q) {
        // Goes from document units through contents pixels to viewport pixels, after any scrolling
        // above, since blockAt() expects the present scroll position.
        const QPoint c(int((o + q).x() * m_zoom), int((o + q).y() * m_zoom));
        return blockAt(contentsToViewport(c));
    };
    // The caret shows only if the active block is the topmost hit at both ends; with another block
    // lying over either of them, it would be drawn across that block.
    visible = underCaret(top) == m_activeBlock && underCaret(bottom) == m_activeBlock;
}
