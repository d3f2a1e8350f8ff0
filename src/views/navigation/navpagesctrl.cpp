/*
 * Joins the button row and the page strip: the buttons' signals scroll the strip or choose a page,
 * and the strip's signals refresh the caption and number range of the buttons. Scrolling moves the
 * strip widget itself, so its x is the scroll position, and leaves the current page alone.
 * attach() has to come first; until then the slots find null pointers and return.
 */
#include "views/navigation/navpagesctrl.h"

#include "views/navigation/navbuttonsctrl.h"
#include "views/navigation/pagectrl.h"

#include <QStringList>

CTNavPagesCtrl::CTNavPagesCtrl(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : CTWidget(parent, -1, -1, name, flags)
{ }

// Call it once for a pair, as each call adds the connections again. The buttons are raised so that
// the strip slides under them, and the caption is filled here because the strip's signals tell
// only of later changes.
void CTNavPagesCtrl::attach(CTNavButtonsCtrl *buttons, CTPageCtrl *pageCtrl)
{
    m_buttons = buttons;
    m_pageCtrl = pageCtrl;
    if (!buttons || !pageCtrl)
        return;
    buttons->move(0, 0);
    buttons->raise();
    m_stripLeft = buttons->width() + 1;
    pageCtrl->move(m_stripLeft, 0);
    m_scrollStep = pageCtrl->fixedWidth() ? pageCtrl->tabWidth() + 20 : 25;
    if (pageCtrl->pageCount() > 0)
        slotPageChanged(0, uint(pageCtrl->currentPage()));
    connect(buttons, &CTNavButtonsCtrl::signalMoveFirst, this, &CTNavPagesCtrl::slotMoveFirst);
    connect(buttons, &CTNavButtonsCtrl::signalMovePreviouse, this, &CTNavPagesCtrl::slotMovePrev);
    connect(buttons, &CTNavButtonsCtrl::signalMoveNext, this, &CTNavPagesCtrl::slotMoveNext);
    connect(buttons, &CTNavButtonsCtrl::signalMoveLast, this, &CTNavPagesCtrl::slotMoveLast);
    connect(buttons, &CTNavButtonsCtrl::signalGoto, this, &CTNavPagesCtrl::slotGoto);
    connect(pageCtrl, &CTPageCtrl::signalPageWasChanged, this, &CTNavPagesCtrl::slotPageChanged);
    connect(pageCtrl, &CTPageCtrl::signalPageWasRenamed, this,
            &CTNavPagesCtrl::slotScrollToCurrent);
    connect(pageCtrl, &CTPageCtrl::signalPageWasInserted, this, &CTNavPagesCtrl::slotPagesChanged);
    connect(pageCtrl, &CTPageCtrl::signalPagesWasDeleted, this, &CTNavPagesCtrl::slotPagesChanged);
}

// With a control 300 wide, a strip of 500 and m_stripLeft 109, x stays within -200 to 109. A strip
// of 150 is first pushed to 150 and then brought back to 109, so a short strip stays beside the
// buttons.
int CTNavPagesCtrl::clamped(int x) const
{
    const int w = width();
    const int s = m_pageCtrl->width();
    if (s + x < w)
        x = w - s; // the strip's right end never comes left of the control's right edge
    return qMin(m_stripLeft, x);
}

void CTNavPagesCtrl::moveStrip(int x)
{
    m_pageCtrl->move(x, 0);
    m_pageCtrl->update();
}

void CTNavPagesCtrl::scrollStripBy(int dx)
{
    if (m_pageCtrl)
        moveStrip(clamped(m_pageCtrl->x() + dx));
}

void CTNavPagesCtrl::slotMoveFirst()
{
    // A step of the strip's whole width overshoots, and clamped() stops it at m_stripLeft.
    if (m_pageCtrl)
        scrollStripBy(m_pageCtrl->width());
}

void CTNavPagesCtrl::slotMovePrev() { scrollStripBy(m_scrollStep); }

void CTNavPagesCtrl::slotMoveNext() { scrollStripBy(-m_scrollStep); }

void CTNavPagesCtrl::slotMoveLast()
{
    if (!m_pageCtrl)
        return;
    const int x = m_pageCtrl->x();
    const int s = m_pageCtrl->width();
    moveStrip(qMin(m_stripLeft, x < width() ? width() - s : x - s));
}

void CTNavPagesCtrl::showTab(int n)
{
    if (!m_pageCtrl)
        return;
    // n counts from 1 but tabRight() from 0; n is 0 when an empty strip has no current page.
    const int e = n == 0 ? 0 : m_pageCtrl->tabRight(n - 1);
    const int r = m_pageCtrl->x() + e;
    if (r > width())
        moveStrip(clamped(width() - e));
    else if (r < m_stripLeft)
        // The tab's text box then starts 12 pixels right of the buttons.
        moveStrip(clamped(m_stripLeft + 20 + m_pageCtrl->tabTextWidth(n - 1) - e));
}

void CTNavPagesCtrl::slotPageChanged(uint, uint to)
{
    if (!m_pageCtrl || !m_buttons)
        return;
    // The index must be the start of a spread, since spreadRange() does not align it. Indexes 1
    // and 2 show as 2,3, and an empty range shows as 0.
    const auto [first, end] = m_pageCtrl->spreadRange(int(to));
    QStringList numbers;
    for (int i = first; i < end; ++i)
        numbers.append(QString::number(i + 1));
    m_buttons->setGotoText(numbers.isEmpty() ? QStringLiteral("0")
                                             : numbers.join(QLatin1Char(',')));
    m_buttons->setPageCount(m_pageCtrl->pageCount());
}

void CTNavPagesCtrl::slotGoto(int page)
{
    if (!m_pageCtrl)
        return;
    // The button already shows the typed text, so its caption is made again from the current
    // spread.
    if (page <= 0) {
        slotPageChanged(0, uint(qMax(m_pageCtrl->currentPage(), 0)));
        return;
    }
    m_pageCtrl->setCurrentPage(page - 1);
    showTab(page);
}

void CTNavPagesCtrl::slotScrollToCurrent()
{
    if (m_pageCtrl)
        showTab(m_pageCtrl->currentPage() + 1);
}

void CTNavPagesCtrl::slotPagesChanged()
{
    // An emptied strip has the current index -1, which as uint would become a huge number.
    if (m_pageCtrl)
        slotPageChanged(0, uint(qMax(m_pageCtrl->currentPage(), 0)));
}
