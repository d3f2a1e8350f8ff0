/*
 * Lays out a scroll area whose bars share their strips with attached widgets and drag handles.
 * Changes of size, style, margins or attachments reach layoutBars(), which works out the strips,
 * lets setHBarGeometry() and setVBarGeometry() divide them, and sets the viewport margins. The
 * viewport's own resize then brings updateScrollBars(), which derives the ranges from the contents
 * size. The bars' values are the only record of the contents position. Mouse events pass through
 * event() to the drag handlers, which share the handle rectangles and dragging flags with the
 * layout code.
 */
#include "views/scrollview.h"

#include "views/cornerwidget.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

namespace {
// Width of a drag handle across its bar, and the length a bar always keeps.
constexpr int handleSize = 5;
constexpr int minimumBarLength = 50;
constexpr int lineStep = 20;
} // namespace

CTScrollView::CTScrollView(QWidget *parent) : QAbstractScrollArea(parent) { init(); }

CTScrollView::CTScrollView(QWidget *parent, std::unique_ptr<QStyle> verticalStyle,
                           std::unique_ptr<QStyle> horizontalStyle, Qt::WindowFlags flags,
                           const char *name)
    : QAbstractScrollArea(parent),
      m_verticalStyle(std::move(verticalStyle)),
      m_horizontalStyle(std::move(horizontalStyle))
{
    if (flags)
        setWindowFlags(flags);
    if (name)
        setObjectName(QLatin1String(name));
    // setStyle() does not take ownership, so the member keeps the style alive for as long as the
    // bar uses it.
    if (m_verticalStyle)
        verticalScrollBar()->setStyle(m_verticalStyle.get());
    if (m_horizontalStyle)
        horizontalScrollBar()->setStyle(m_horizontalStyle.get());
    // Must follow the style changes: init() reads the bar thickness from a size hint that depends
    // on the style.
    init();
}

CTScrollView::~CTScrollView()
{
    // The bars outlive this destructor body; they must not keep a style that goes first.
    if (m_verticalStyle)
        verticalScrollBar()->setStyle(nullptr);
    if (m_horizontalStyle)
        horizontalScrollBar()->setStyle(nullptr);
}

void CTScrollView::init()
{
    // The bars are taken out of the toolkit's own containers and placed by layoutBars(); the
    // toolkit is told they are off so that it never places them again.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setParent(this);
        bar->setSingleStep(lineStep);
        // Changing the parent hides a widget, so each bar has to be shown again.
        bar->show();
        connect(bar, &QScrollBar::valueChanged, this,
                [this] { emit contentsMoving(contentsX(), contentsY()); });
    }

    m_barThickness = horizontalScrollBar()->sizeHint().height();
    // Without tracking, moves arrive only while a button is down and the cursor could not change
    // when merely passing over a handle.
    setMouseTracking(true);
    m_horizontal.handle = QRect(0, 0, handleSize, m_barThickness);
    m_vertical.handle = QRect(0, 0, m_barThickness, handleSize);

    // Has to exist before the first layoutBars(), which places it without a null check.
    m_corner = new CTCornerWidget(this);
    m_corner->setPalette(QPalette(QColor(155, 155, 155)));
    m_corner->setAutoFillBackground(true);
    connect(m_corner, &CTCornerWidget::signalMouseClicked, this,
            &CTScrollView::slotCornerButtonClicked);
    layoutBars();
}

void CTScrollView::attachToHorizontalBar(QWidget *widget, int minimumWidth, bool resizable)
{
    attach(Qt::Horizontal, widget, minimumWidth, resizable);
}

void CTScrollView::attachToVerticalBar(QWidget *widget, int minimumHeight, bool resizable)
{
    attach(Qt::Vertical, widget, minimumHeight, resizable);
}

// The widget is not reparented, yet it is placed in the scroll view's coordinates, so it should
// already be a child of this view. A widget attached earlier is only forgotten: it is neither
// hidden nor deleted.
void CTScrollView::attach(Qt::Orientation side, QWidget *widget, int minimum, bool resizable)
{
    const bool horizontal = side == Qt::Horizontal;
    Attachment &a = horizontal ? m_horizontal : m_vertical;
    a.widget = widget;
    a.attached = widget != nullptr;
    a.minimum = minimum;
    a.resizable = resizable;
    // The widget is placed along the bar, the bar thickness across it.
    const int least = m_barThickness + minimum + minimumBarLength;
    if (horizontal) {
        horizontalScrollBar()->raise();
        if (widget)
            widget->setGeometry(0, 0, minimum, m_barThickness);
        // With a bar 16 thick and a minimum of 100 the view stays at least 16 + 100 + 50 = 166
        // wide.
        setMinimumWidth(least);
    } else {
        verticalScrollBar()->raise();
        if (widget)
            widget->setGeometry(0, 0, m_barThickness, minimum);
        setMinimumHeight(least);
    }
    layoutBars();
}

void CTScrollView::attachToBars(QWidget *horizontal, QWidget *vertical, int horizontalMinimum,
                                int verticalMinimum, bool horizontalResizable,
                                bool verticalResizable)
{
    attachToHorizontalBar(horizontal, horizontalMinimum, horizontalResizable);
    attachToVerticalBar(vertical, verticalMinimum, verticalResizable);
}

void CTScrollView::slotCornerButtonClicked(bool left) { emit signalOnCornerClicked(left); }

void CTScrollView::resizeContents(int width, int height)
{
    // Negative sizes count as empty contents.
    m_contentsSize = QSize(qMax(0, width), qMax(0, height));
    updateScrollBars();
}

int CTScrollView::contentsX() const { return horizontalScrollBar()->value(); }

int CTScrollView::contentsY() const { return verticalScrollBar()->value(); }

void CTScrollView::setContentsPos(int x, int y)
{
    // Each bar reports its own change, so a diagonal move emits contentsMoving twice: going from
    // (0, 0) to (30, 40) gives (30, 0) and then (30, 40).
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void CTScrollView::scrollBy(int dx, int dy) { setContentsPos(contentsX() + dx, contentsY() + dy); }

int CTScrollView::visibleWidth() const { return viewport()->width(); }

int CTScrollView::visibleHeight() const { return viewport()->height(); }

// In a viewport 400 wide, x = 500 puts the left edge at 300, while x = 100 asks for -100 and ends
// at 0.
void CTScrollView::center(int x, int y)
{
    // The scroll bars clamp the position to what the contents allow.
    setContentsPos(x - visibleWidth() / 2, y - visibleHeight() / 2);
}

QPoint CTScrollView::viewportToContents(QPoint p) const
{
    return p + QPoint(contentsX(), contentsY());
}

QPoint CTScrollView::contentsToViewport(QPoint p) const
{
    return p - QPoint(contentsX(), contentsY());
}

void CTScrollView::setMargins(int left, int top, int right, int bottom)
{
    // Kept apart from the room for the bars, which layoutBars() adds, so that margins() returns
    // just what was set here.
    m_margins = QMargins(left, top, right, bottom);
    layoutBars();
}

void CTScrollView::updateScrollBars()
{
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    // Contents 1000 wide in a viewport of 400 scroll from 0 to 600; contents that fit get the
    // range 0 to 0. A shrinking range pulls the value back with it, which also emits
    // contentsMoving.
    h->setRange(0, qMax(0, contentsWidth() - visibleWidth()));
    h->setPageStep(qMax(1, visibleWidth()));
    v->setRange(0, qMax(0, contentsHeight() - visibleHeight()));
    v->setPageStep(qMax(1, visibleHeight()));
}

// Bars, corner and viewport as the toolkit's scroll view had them: the bars along the bottom
// and right inside the frame, the corner button between them, the viewport in the rest less
// the margins.
void CTScrollView::layoutBars()
{
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    const int hExtent = h->sizeHint().height();
    const int vExtent = v->sizeHint().width();
    const QRect r = contentsRect();
    // QRect::right() is the last pixel inside, hence the + 1: for a rectangle from 0 to 299 and a
    // bar 16 wide the corner starts at 284.
    const int cornerX = r.right() + 1 - vExtent;
    const int cornerY = r.bottom() + 1 - hExtent;

    // These two are virtual, but the first layout runs inside the constructor, where an override
    // in a subclass is not yet reached; it takes part from the next layout on.
    setHBarGeometry(*h, r.left(), cornerY, cornerX - r.left(), hExtent);
    setVBarGeometry(*v, cornerX, r.top(), vExtent, cornerY - r.top());
    m_corner->setGeometry(cornerX, cornerY, vExtent, hExtent);

    // Also places the viewport again, after a frame change too.
    setViewportMargins(m_margins + QMargins(0, 0, vExtent, hExtent));
}

void CTScrollView::setHBarGeometry(QScrollBar &bar, int x, int y, int w, int h)
{
    // The QPointer turns null when the widget is deleted elsewhere, and the next layout then gives
    // the bar its whole strip back.
    if (m_horizontal.attached && m_horizontal.widget) {
        QWidget *widget = m_horizontal.widget;
        const int handleWidth = m_horizontal.resizable ? handleSize : 0;
        // Counts the widget's current width, not its minimum, so a width chosen by dragging
        // survives a new layout.
        const int need = widget->width() + minimumBarLength + handleWidth;
        if (need <= w) {
            widget->move(0, y);
            m_horizontal.handle = QRect(widget->width(), y, handleWidth, h);
            // With x = 0, w = 284 and a widget 100 wide, the handle covers 100 to 104 and the bar
            // runs from 105, 179 wide.
            x += m_horizontal.handle.x() + m_horizontal.handle.width();
            w -= x;
        } else {
            // Too narrow: the bar keeps its last 50 pixels and the widget is squeezed.
            x = w - minimumBarLength;
            w = minimumBarLength;
            // With w = 140 the same widget needs 155: the bar starts at 90, the handle covers 85
            // to 89 and the widget shrinks to 85.
            m_horizontal.handle = QRect(x - handleWidth, y, handleWidth, h);
            const QRect squeezed(0, y, m_horizontal.handle.x(), widget->height());
            if (widget->geometry() != squeezed)
                widget->setGeometry(squeezed);
        }
    }
    bar.setGeometry(x, y, w, h);
}

void CTScrollView::setVBarGeometry(QScrollBar &bar, int x, int y, int w, int h)
{
    if (m_vertical.attached && m_vertical.widget) {
        QWidget *widget = m_vertical.widget;
        const int handleHeight = m_vertical.resizable ? handleSize : 0;
        const int need = widget->height() + minimumBarLength + handleHeight;
        if (need <= h) {
            // The bar stays on top and only loses height. With y = 0, h = 284 and a widget 60
            // high, the bar keeps 219, the handle covers 219 to 223 and the widget starts at 224.
            h -= widget->height() + handleHeight;
            m_vertical.handle = QRect(x, h, w, handleHeight);
            widget->move(x, m_vertical.handle.y() + m_vertical.handle.height());
        } else {
            // Too short: the bar keeps its first 50 pixels, the widget gets the rest.
            m_vertical.handle = QRect(x, minimumBarLength, w, handleHeight);
            const int top = m_vertical.handle.y() + m_vertical.handle.height();
            // With h = 100 the handle covers 50 to 54, and the widget starts at 55 and is 45 high.
            widget->setGeometry(x, top, widget->width(), h - top);
            h = minimumBarLength;
        }
    }
    bar.setGeometry(x, y, w, h);
}

bool CTScrollView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press on a handle is consumed here; moves and releases still go on to the base class.
        if (handlePress(static_cast<QMouseEvent *>(event)))
            return true;
        break;
    case QEvent::MouseMove:
        handleMove(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        handleRelease(static_cast<QMouseEvent *>(event));
        break;
    default:
        break;
    }
    // The base class does its own placing for some of these events, so layoutBars() has to come
    // afterwards to have the last word.
    const bool result = QAbstractScrollArea::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::StyleChange:
    case QEvent::LayoutRequest:
    case QEvent::ContentsRectChange:
        layoutBars();
        break;
    default:
        break;
    }
    return result;
}

void CTScrollView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

bool CTScrollView::handlePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const QPoint p = event->position().toPoint();
    // The second argument leaves out the edge pixels: a handle covering 100 to 104 reacts from 101
    // to 103. The empty handle of a side that is not resizable contains no point.
    if (m_horizontal.resizable && m_horizontal.handle.contains(p, true)) {
        m_horizontal.dragging = true;
        setCursor(Qt::SizeHorCursor);
        return true;
    }
    if (m_vertical.resizable && m_vertical.handle.contains(p, true)) {
        m_vertical.dragging = true;
        setCursor(Qt::SizeVerCursor);
        return true;
    }
    return false;
}

void CTScrollView::handleMove(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Positions beyond the limits are skipped, not clamped, so the handle rests at the last
    // accepted one. A minimum of 100 in a view 300 wide with bars 16 thick accepts 100 to 234.
    if (m_horizontal.dragging && p.x() >= m_horizontal.minimum
        && p.x() <= width() - (m_barThickness + minimumBarLength)) {
        QScrollBar *bar = horizontalScrollBar();
        QRect g = bar->geometry();
        if (g.left() != p.x() + handleSize) {
            // Moves the left edge alone; the right edge stays at the corner, so the bar shrinks as
            // the widget grows.
            g.setLeft(p.x() + handleSize);
            bar->setGeometry(g);
        }
        if (m_horizontal.widget && m_horizontal.widget->width() != p.x())
            m_horizontal.widget->resize(p.x(), m_barThickness);
        m_horizontal.handle = QRect(p.x(), bar->geometry().top(), handleSize, m_barThickness);
    }
    // Here the pointer marks the widget's top edge: at y = 200 the handle covers 195 to 199 and
    // the widget starts at 200.
    if (m_vertical.dragging && p.y() >= minimumBarLength
        && p.y() <= height() - m_vertical.minimum) {
        QScrollBar *bar = verticalScrollBar();
        QRect g = bar->geometry();
        g.setBottom(p.y() - handleSize);
        bar->setGeometry(g);
        // The height stops short of the corner button: 300 - 200 - 16 = 84 in a view 300 high.
        if (m_vertical.widget)
            m_vertical.widget->setGeometry(g.left(), p.y(), m_barThickness,
                                           height() - p.y() - m_barThickness);
        m_vertical.handle = QRect(g.left(), p.y() - handleSize, m_barThickness, handleSize);
    }
    // Comes last so that the test uses the handles where the drag has just put them.
    updateCursor(p);
}

void CTScrollView::handleRelease(QMouseEvent *)
{
    // The release of any button ends both drags.
    m_horizontal.dragging = false;
    m_vertical.dragging = false;
    setCursor(Qt::ArrowCursor);
}

void CTScrollView::updateCursor(QPoint p)
{
    // The dragging flag keeps the resize cursor when the pointer runs ahead of the handle.
    if (m_vertical.resizable && (m_vertical.handle.contains(p, true) || m_vertical.dragging))
        setCursor(Qt::SizeVerCursor);
    else if (m_horizontal.resizable
             && (m_horizontal.handle.contains(p, true) || m_horizontal.dragging))
        setCursor(Qt::SizeHorCursor);
    else
        setCursor(Qt::ArrowCursor);
}
