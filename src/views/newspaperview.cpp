/*
 * Lays the first section's pages edge to edge in a grid and sizes the view and its rulers to
 * match. slotDocumentChanged places the pages, then hands the code to the base view; drawPages
 * later goes through the same pages. columnCount and rowCount branch on the same Arrange flag: one
 * returns the stored count, the other is derived from the number of pages.
 */
#include "views/newspaperview.h"

#include "document/document.h"
#include "document/page.h"
#include "document/rounding.h"
#include "document/section.h"
#include "document/units.h"
#include "views/ruler/ruler.h"

namespace {
constexpr int unitPoint = 0;
constexpr int unitMillimetre = 3;

int ceilDiv(int a, int b) { return (a + b - 1) / b; }

// A document read from a file may carry no Column or Row value; one page across stands in for
// it rather than a division by zero.
int atLeastOne(int n) { return n < 1 ? 1 : n; }
} // namespace

CTNewsPaperView::CTNewsPaperView(QWidget *parent, const char *name) : CTDocumentView(parent, name)
{ }

CTNewsPaperView::~CTNewsPaperView() = default;

// Without Arrange the columns follow from the pages: 5 pages at 2 rows give ceilDiv(5, 2) = 3. No
// document gives 0.
int CTNewsPaperView::columnCount() const
{
    if (!document())
        return 0;
    return document()->arrange() ? atLeastOne(document()->columns())
                                 : ceilDiv(document()->pageCount(), atLeastOne(document()->rows()));
}

int CTNewsPaperView::rowCount() const
{
    if (!document())
        return 0;
    return document()->arrange()
            ? ceilDiv(document()->pageCount(), atLeastOne(document()->columns()))
            : atLeastOne(document()->rows());
}

void CTNewsPaperView::slotDocumentChanged(int code)
{
    CTSection *section = document() ? document()->firstSection() : nullptr;
    if (code <= 2 && section) {
        const int columns = columnCount();
        const int rows = rowCount();
        const int w = section->width();
        const int h = section->height();
        // Divided by the zoom so that the margin keeps its size on screen: at zoom 2 it is 25
        // units.
        const int m = int(50 / zoom());
        const int tv = roundHalfAwayFromZero(convertUnit(unitPoint, h, unitMillimetre));
        const int th = roundHalfAwayFromZero(convertUnit(unitPoint, w, unitMillimetre));
        const bool byRow = document()->arrange();
        int c = 0;
        int r = 0;
        int e = 0;
        for (CTPage *page : section->pages()) {
            ++e;
            // With 3 columns the fourth page gets c = 3 % 3 + 1 = 1 and r = ceilDiv(4, 3) = 2, the
            // start of the second row.
            if (byRow) {
                c = c % columns + 1;
                r = ceilDiv(e, columns);
            } else {
                r = r % rows + 1;
                c = ceilDiv(e, rows);
            }
            page->setPosition(m + (c - 1) * w, m + (r - 1) * h);
        }
        // Cleared first, or each change would add another set of ticks to the old ones.
        getVerticalRuler()->clearPageTicks();
        for (int i = 0; i < rows; ++i)
            getVerticalRuler()->addPageTick(tv);
        getHorizontalRuler()->clearPageTicks();
        for (int i = 0; i < columns; ++i)
            getHorizontalRuler()->addPageTick(th);
        setLayoutSize(columns * w + 2 * m, rows * h + 2 * m);
    }
    // Called for every code, and only after the new positions and size are set.
    CTDocumentView::slotDocumentChanged(code);
}

bool CTNewsPaperView::showsPage(const CTPage *page) const
{
    return page && document() && page->section() == document()->firstSection();
}

void CTNewsPaperView::drawPages(QPainter *painter, const QRect &area, int bufferX, int bufferY)
{
    CTSection *section = document() ? document()->firstSection() : nullptr;
    if (!section)
        return;
    for (CTPage *page : section->pages())
        paintPage(painter, page, area, bufferX, bufferY);
}
