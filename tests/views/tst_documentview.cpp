#include "views/documentview.h"

#include <QPainter>
#include <QTest>

namespace {
// Stand for a page and blocks: the view only passes the pointers on.
const CTPage *const page = reinterpret_cast<const CTPage *>(quintptr(0x1000));
CTBlock *const block = reinterpret_cast<CTBlock *>(quintptr(0x2000));
CTBlock *const other = reinterpret_cast<CTBlock *>(quintptr(0x3000));
CTTextBlock *const textBlock = reinterpret_cast<CTTextBlock *>(quintptr(0x4000));
} // namespace

class tst_DocumentView : public QObject
{
    Q_OBJECT
private slots:
    void newestViewIsCurrent();
    void pagePainterIsMappedToThePage_data();
    void pagePainterIsMappedToThePage();
    void recordsRepaints();
    void activeBlockAndModes();
};

void tst_DocumentView::newestViewIsCurrent()
{
    QCOMPARE(CTDocumentView::current(), nullptr);
    auto first = std::make_unique<CTDocumentView>();
    CTDocumentView second;
    QCOMPARE(CTDocumentView::current(), &second);
    first.reset();
    QCOMPARE(CTDocumentView::current(), &second);
}

void tst_DocumentView::pagePainterIsMappedToThePage_data()
{
    QTest::addColumn<QRect>("pageRect");
    QTest::addColumn<bool>("painter");
    QTest::newRow("page on screen") << QRect(50, 100, 200, 300) << true;
    QTest::newRow("empty page") << QRect(50, 100, 0, 300) << false;
}

void tst_DocumentView::pagePainterIsMappedToThePage()
{
    QFETCH(QRect, pageRect);
    QFETCH(bool, painter);
    CTDocumentView view(QSize(400, 500));
    QCOMPARE(view.getPagePainter(page), nullptr); // no layout yet: no page on screen
    view.setPageRect([&](const CTPage *p) { return p == page ? pageRect : QRect(); });
    QCOMPARE(view.getPagePainter(nullptr), nullptr);
    std::unique_ptr<QPainter> p = view.getPagePainter(page);
    QCOMPARE(bool(p), painter);
    if (!p)
        return;
    // (0, 0) of the page is its top-left corner on screen.
    p->fillRect(QRect(0, 0, 10, 10), Qt::red);
    p->end();
    QCOMPARE(view.backBuffer().pixel(50, 100), qRgb(255, 0, 0));
    QCOMPARE(view.backBuffer().pixel(59, 109), qRgb(255, 0, 0));
    QCOMPARE(view.backBuffer().pixel(49, 100), qRgb(255, 255, 255));
    QCOMPARE(view.backBuffer().pixel(60, 109), qRgb(255, 255, 255));
}

void tst_DocumentView::recordsRepaints()
{
    CTDocumentView view;
    view.repaintBlock(nullptr);
    view.repaintBlock(block);
    QRect area(2, 2, 116, 66);
    view.slotRepaintContents(area);
    QCOMPARE(view.repaintedBlocks(), QList<CTBlock *>({block}));
    QCOMPARE(view.repaintedContents(), QList<QRect>({area}));
    view.clearRecords();
    QVERIFY(view.repaintedBlocks().isEmpty());
    QVERIFY(view.repaintedContents().isEmpty());
}

void tst_DocumentView::activeBlockAndModes()
{
    CTDocumentView view;
    view.setActiveBlock(block);
    view.setActiveBlock(other);
    QCOMPARE(view.activeBlock(), other);
    QCOMPARE(view.mode(), int(CTDocumentView::EditMode));
    view.setActiveBlock(nullptr);
    QCOMPARE(view.activeBlock(), nullptr);
    QCOMPARE(view.mode(), int(CTDocumentView::NoTool));
    QCOMPARE(view.activeBlockCalls(), QList<CTBlock *>({block, other, nullptr}));

    view.slotPrepareLinkBlock(nullptr);
    QCOMPARE(view.mode(), int(CTDocumentView::NoTool));
    view.slotPrepareLinkBlock(textBlock);
    QCOMPARE(view.mode(), int(CTDocumentView::LinkMode));
    QCOMPARE(view.linkSource(), textBlock);
}

QTEST_MAIN(tst_DocumentView)
#include "tst_documentview.moc"
