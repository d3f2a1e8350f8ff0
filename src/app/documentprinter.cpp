#include "app/documentprinter.h"

#include "document/document.h"
#include "document/page.h"
#include "document/units.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace {

// The page's own size; an exact match keeps a landscape page from turning into a standard
// portrait format.
QPageLayout sheetFor(const CTPage &page)
{
    const double perInch = pointsPerInch();
    const QPageSize size(QSizeF(page.width() / perInch, page.height() / perInch),
                         QPageSize::Inch, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF());
}

} // namespace

bool printDocument(const CTDocument &document, QPrinter &printer)
{
    const int pages = document.pageCount();
    if (pages <= 0)
        return false;
    printer.setFullPage(true);
    QPainter painter;
    for (int n = 1; n <= pages; ++n) {
        CTPage *page = document.page(uint(n));
        // A new layout takes effect with the next page begun.
        printer.setPageLayout(sheetFor(*page));
        if (n == 1 ? !painter.begin(&printer) : !printer.newPage())
            return false;
        painter.save();
        painter.setWindow(0, 0, page->width(), page->height());
        painter.setViewport(printer.pageLayout().fullRectPixels(printer.resolution()));
        page->drawBlocks(QRect(0, 0, page->width(), page->height()), &painter);
        painter.restore();
    }
    return painter.end();
}
