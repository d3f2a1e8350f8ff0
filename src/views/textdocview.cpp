/*
 * Lays the pages of a text document out in one column, paints those an area reaches, and names the
 * current page in a label while the vertical slider is dragged. The document change handler sets
 * page positions, ruler ticks and the layout size; painting and the label both rely on those
 * positions. The label lives only from slider press to release, so the move handler returns early
 * without it.
 */
#include "views/textdocview.h"

#include "document/document.h"
#include "document/page.h"
#include "document/rounding.h"
#include "document/section.h"
#include "document/units.h"
#include "views/ruler/ruler.h"

#include <QPainter>
#include <QScrollBar>

namespace {
constexpr int pageGap = 9;
constexpr int unitPoint = 0;
constexpr int unitMillimetre = 3;
} // namespace

CTPageLabel::CTPageLabel(QWidget *parent) : QLabel(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 180));
    setPalette(pal);
    // Inside a scroll area's viewport a widget paints with the viewport's role (Base) unless told.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

// QWidget::move() is not virtual, so only calls made through a CTPageLabel end here; setGeometry()
// still places the label.
void CTPageLabel::move(int, int) { }

CTTextDocView::CTTextDocView(QWidget *parent, const char *name) : CTDocumentView(parent, name)
{
    QScrollBar *bar = verticalScrollBar();
    connect(bar, &QScrollBar::sliderPressed, this, &CTTextDocView::slotSliderPressed);
    connect(bar, &QScrollBar::sliderReleased, this, &CTTextDocView::slotSliderReleased);
    connect(bar, &QScrollBar::sliderMoved, this, &CTTextDocView::slotSliderMoved);
}

CTTextDocView::~CTTextDocView() = default;

void CTTextDocView::slotSliderPressed()
{
    m_label = std::make_unique<CTPageLabel>(viewport());
    m_label->setGeometry(visibleWidth() - 125, 50, 100, 25);
    // Fills in and shows the label at once, before the slider has moved.
    slotSliderMoved(verticalScrollBar()->value());
}

void CTTextDocView::slotSliderMoved(int value)
{
    if (!m_label || !document())
        return;
    const int maximum = verticalScrollBar()->maximum();
    const int v = qMax(value, verticalScrollBar()->value());
    // The product is taken in 64 bits because height times value can overflow an int. A height of
    // 3000, a maximum of 2400 and a value of 1200 give 1500; a maximum of 0 gives the top instead
    // of a division by zero.
    const int y = maximum > 0 ? int(qint64(contentsHeight()) * v / maximum) : 0;
    if (CTPage *page = pageAt(QPoint(50, y), true)) {
        m_label->setText(QString::asprintf("  Page:  %u", unsigned(document()->pageNumber(page))));
        if (m_label->isHidden())
            m_label->show();
    }
}

void CTTextDocView::slotSliderReleased() { m_label.reset(); }

void CTTextDocView::slotDocumentChanged(int code)
{
    if (code <= 2 && document()) {
        // Dividing by the zoom keeps the margin at 50 pixels on screen: at zoom 2 it is 25 units.
        const int m = int(50 / zoom());
        int y = m;
        int widest = 0;
        getVerticalRuler()->clearPageTicks();
        for (CTSection *section : document()->sections()) {
            const int w = section->width();
            const int h = section->height();
            widest = qMax(widest, w);
            // Height and gap are rounded once, as a sum, so a tick is off by at most half a
            // millimetre.
            const int tick
                    = roundHalfAwayFromZero(convertUnit(unitPoint, h, unitMillimetre)
                                            + convertUnit(unitPoint, pageGap, unitMillimetre));
            for (CTPage *page : section->pages()) {
                page->setPosition(m, y);
                y += h + pageGap;
                getVerticalRuler()->addPageTick(tick);
            }
        }
        setLayoutSize(widest + 2 * m, y + m);
    }
    // The base class runs last, when the pages already have their new positions, and it runs for
    // codes that skip the layout too.
    CTDocumentView::slotDocumentChanged(code);
}

void CTTextDocView::drawPages(QPainter *painter, const QRect &area, int bufferX, int bufferY)
{
    if (!document())
        return;
    for (CTSection *section : document()->sections()) {
        for (CTPage *page : section->pages()) {
            // One column: once a page starts below the area, the rest of the section does too.
            if (page->rect().top() > area.bottom())
                break;
            paintPage(painter, page, area, bufferX, bufferY);
        }
    }
}
