/*
 * Checks how the newspaper view lays the pages of a document's first section out in a grid and how
 * its rulers follow that grid. setDocument() places the pages by writing their positions into the
 * document, so the tests read the result from the pages themselves as well as from the view.
 * setZoom() lays them out again, because the margin is fixed in pixels while page positions are in
 * document units. In each test the environment is declared first, then the document, then the
 * view, so they are destroyed in the reverse order and the view goes while its document still
 * exists.
 */
#include "views/newspaperview.h"

#include "../document/documentfixture.h"
#include "document/document.h"
#include "document/page.h"
#include "document/section.h"
#include "views/ruler/ruler.h"

#include <QTest>

class tst_NewsPaperView : public QObject
{
    Q_OBJECT
private slots:
    void arrangement_data();
    void arrangement();
    void zoomKeepsMarginInPixels();
    void secondSectionLeftAlone();
    void missingColumnValueStillLaysOut();
    void rulersMeasureThePages_data();
    void rulersMeasureThePages();
};

namespace {

// A newspaper of Letter pages arranged by rows (arrange set) or by columns.
std::unique_ptr<CTDocument> newspaper(int pages, bool arrange, int columns, int rows)
{
    // With arrange set, columns fixes the row length and the number of rows follows from the page
    // count; otherwise rows fixes the column length. The tests pass 1 for the other count and
    // still get a grid of three.
    auto doc = std::make_unique<CTDocument>();
    doc->initNewDocument(3, columns, rows, arrange, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5,
                         pages);
    return doc;
}

} // namespace

void tst_NewsPaperView::arrangement_data()
{
    QTest::addColumn<bool>("arrange");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("page");
    // Grid cell of the page: column and row counted from 0.
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<QSize>("grid");
    // Page 7 has index 6, and with three columns 6 % 3 = 0 gives the column and 6 / 3 = 2 the row.
    QTest::newRow("row by row, page 7 alone in the third row")
            << true << 3 << 1 << 7 << QPoint(0, 2) << QSize(3, 3);
    QTest::newRow("row by row, page 3 ends the first row")
            << true << 3 << 1 << 3 << QPoint(2, 0) << QSize(3, 3);
    // Column by column the roles change: index 3 with three rows gives column 3 / 3 = 1 and row 3
    // % 3 = 0.
    QTest::newRow("column by column, page 4 tops the second column")
            << false << 1 << 3 << 4 << QPoint(1, 0) << QSize(3, 3);
    QTest::newRow("column by column, page 7 tops the third column")
            << false << 1 << 3 << 7 << QPoint(2, 0) << QSize(3, 3);
    QTest::newRow("column by column, page 3 ends the first column")
            << false << 1 << 3 << 3 << QPoint(0, 2) << QSize(3, 3);
}

void tst_NewsPaperView::arrangement()
{
    QFETCH(bool, arrange);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, page);
    QFETCH(QPoint, cell);
    QFETCH(QSize, grid);
    DocumentEnvironment environment;
    auto doc = newspaper(7, arrange, columns, rows);
    CTNewsPaperView view;
    view.resize(600, 500);
    view.setDocument(doc.get());

    const int w = doc->firstSection()->width();
    const int h = doc->firstSection()->height();
    const int m = 50;
    QCOMPARE(view.columnCount(), grid.width());
    QCOMPARE(view.rowCount(), grid.height());
    QCOMPARE(doc->page(uint(page))->rect().topLeft(), QPoint(m + cell.x() * w, m + cell.y() * h));
    QCOMPARE(view.layoutWidth(), grid.width() * w + 2 * m);
    QCOMPARE(view.layoutHeight(), grid.height() * h + 2 * m);
    // Pages touch: the next page of a row starts one page width further.
    if (arrange)
        QCOMPARE(doc->page(2)->rect().left(), doc->page(1)->rect().left() + w);
    // The vertical ruler has one page tick for each row of the grid, the horizontal one for each
    // column.
    QCOMPARE(view.getVerticalRuler()->pageTickCount(), grid.height());
    QCOMPARE(view.getHorizontalRuler()->pageTickCount(), grid.width());
}

void tst_NewsPaperView::zoomKeepsMarginInPixels()
{
    DocumentEnvironment environment;
    auto doc = newspaper(4, true, 2, 1);
    CTNewsPaperView view;
    view.resize(600, 500);
    view.setDocument(doc.get());
    // At 200 % a margin of 50 pixels is 50 / 2 = 25 document units, and scaling back to the screen
    // gives 50 again.
    view.setZoom(200);
    QCOMPARE(doc->page(1)->rect().topLeft(), QPoint(25, 25));
    QCOMPARE(view.pageScreenRect(doc->page(1)).topLeft(), QPoint(50, 50));
}

void tst_NewsPaperView::secondSectionLeftAlone()
{
    DocumentEnvironment environment;
    auto doc = newspaper(2, true, 2, 1);
    CTSection *second = doc->appendSection();
    second->setWidth(100);
    second->setHeight(100);
    CTPage *extra = second->appendPage(true);
    // Set before setDocument(), which does the layout, so that a view that also arranged later
    // sections would move this page away from (7, 7).
    extra->setPosition(7, 7);
    CTNewsPaperView view;
    view.resize(600, 500);
    view.setDocument(doc.get());
    QCOMPARE(extra->rect().topLeft(), QPoint(7, 7));
}

void tst_NewsPaperView::missingColumnValueStillLaysOut()
{
    DocumentEnvironment environment;
    // A column count of 0 acts as 1, so the three pages stand in one column and page 3 starts two
    // page heights below the margin.
    auto doc = newspaper(3, true, 0, 0);
    CTNewsPaperView view;
    view.resize(600, 500);
    view.setDocument(doc.get());
    QCOMPARE(view.columnCount(), 1);
    QCOMPARE(view.rowCount(), 3);
    QCOMPARE(doc->page(3)->rect().top(), 50 + 2 * doc->firstSection()->height());
}

void tst_NewsPaperView::rulersMeasureThePages_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("100 %") << 100;
    QTest::newRow("200 %") << 200;
}

void tst_NewsPaperView::rulersMeasureThePages()
{
    QFETCH(int, zoom);
    DocumentEnvironment environment;
    // Landscape A4, three pages to a row, two rows.
    auto doc = std::make_unique<CTDocument>();
    // The sizes come out at 75 document units for each unit given here: 11.88 * 75 = 891 and 8.4 *
    // 75 = 630.
    doc->initNewDocument(3, 3, 1, true, 8.4, 11.88, 1, 0, false, 0.5, 0.5, 0.5, 0.5, 6);
    QCOMPARE(doc->firstSection()->width(), 891);
    QCOMPARE(doc->firstSection()->height(), 630);
    CTNewsPaperView view;
    view.resize(600, 500);
    view.setDocument(doc.get());
    view.setZoom(zoom);
    const double factor = zoom / 100.0;

    // Each ruler restarts its numbering exactly where a page begins, in contents pixels.
    for (CTRuler *ruler : {view.getHorizontalRuler(), view.getVerticalRuler()}) {
        const bool horizontal = ruler == view.getHorizontalRuler();
        QCOMPARE(ruler->pixelsPerMillimetre(), float(3 * factor));
        double start = ruler->rangeStart();
        for (int i = 1; i <= ruler->pageTickCount(); ++i) {
            // Along the top, tick i belongs to page i of the first row. Down the side it belongs
            // to the first page of row i, so i = 2 gives page 3 * 1 + 1 = 4.
            const CTPage *page = doc->page(uint(horizontal ? i : 3 * (i - 1) + 1));
            const int edge = horizontal ? page->rect().left() : page->rect().top();
            QCOMPARE(start, edge * factor);
            // A page tick is a length in millimetres, so it is scaled to pixels before it is
            // added. At 200 % the first page starts at 50 and is 891 * 2 = 1782 wide, so the
            // second must start at 1832.
            start += ruler->pageTick(i) * ruler->pixelsPerMillimetre();
        }
        // An inch of the page is an inch of the ruler: 75 document units.
        ruler->setUnit(2);
        // Eight tick spacings make up the inch in this unit: 75 / 8 = 9.375 pixels each at 100 %,
        // 18.75 at 200 %.
        QCOMPARE(ruler->tickSpacing() * 8, 75 * factor);
    }
}

QTEST_MAIN(tst_NewsPaperView)
#include "tst_newspaperview.moc"
