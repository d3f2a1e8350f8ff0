/*
 * Checks that sections, pages and their default blocks stay consistent while margins, page size,
 * page order and page count change, and that a section is read correctly from XML. Tests mostly
 * start from newTextDocument, make a change, and compare geometry, the chain of linked text blocks
 * and the undo frames. Where a change is undone, the same objects must come back. The expected
 * numbers rest on new pages of 638 by 825 with margins of 38.
 */
#include "document/blocks/border.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/section.h"
#include "document/undo/undostack.h"
#include "document/xml/open.h"
#include "document/xml/xmlwriter.h"
#include "geometry/rectshape.h"

#include "documentfixture.h"

#include <QFile>
#include <QPainter>
#include <QTest>

namespace {

// A document whose one section is read from these lines (the element's children).
std::unique_ptr<CTDocument> readSectionFile(const QString &file, const QStringList &pages,
                                            const QString &pageSize)
{
    // Only the page size name and the page lines vary. Width and Height stay 700 and 500, so
    // readSection can tell that the stored size counts and not the one belonging to the named
    // format.
    QStringList body {
            QStringLiteral(
                    "<Document Version=\"1\" DocType=\"TextDocument\" DocName=\"d\" Column=\"1\" "
                    "Row=\"1\" Arrange=\"0\" BorderColor=\"#000000\" "
                    "BackgroundColor=\"#ffffff\" BackgroundColorType=\"16777215\" "
                    "BlockCount=\"0\">"),
            QStringLiteral("<Section ID=\"7\" PageSize=\"%1\" Orientation=\"Landscape\" "
                           "Width=\"700\" Height=\"500\" DoubleSided=\"0\">")
                    .arg(pageSize)};
    body += pages;
    body << QStringLiteral("</Section>") << QStringLiteral("</Document>");
    // Returns null if the file cannot be written, so the caller has to check before using the
    // document.
    return writeDocumentFile(file, body) ? readDocument(file) : nullptr;
}

} // namespace

class tst_SectionPage : public QObject
{
    Q_OBJECT
private slots:
    void newPagesTakeMargins();
    void turnedPageRecentresTheDefaultBlock();
    void doubleSidedSwapsEvenPages();
    void onlyPageOfSecondSectionTakesTheSection();
    void lastPageOfTheDocumentStays();
    void removeAllBlocksKeepsTheDefaultBlock();
    void fixedBlocksAndNextBlock();
    void headersChainAcrossPages();
    void unchangedMarginsRecordNothing();
    void movePage();
    void readSection_data();
    void readSection();
    void hitTests();
    void paintsFrameAndBlocks();

private:
    DocumentEnvironment m_environment;
};

void tst_SectionPage::newPagesTakeMargins()
{
    auto doc = newTextDocument(1);
    // The order is top, bottom, left, right. The content rectangle of the next page then starts at
    // (70,50), is 638 - (70 + 80) = 488 wide and 825 - (50 + 60) = 715 high.
    QVERIFY(doc->page(1)->setMargins(50, 60, 70, 80));
    CTPage *second = doc->section(1)->appendPage(true);
    QCOMPARE(second->contentRect(), QRect(70, 50, 638 - 150, 825 - 110));
    QCOMPARE(second->defaultBlock()->boundingRect(), second->contentRect());

    // The new section takes over margins and page width as well, not just a page added to the same
    // section.
    QVERIFY(doc->insertSections(1, 1));
    CTPage *ofNewSection = doc->section(2)->page(1);
    QCOMPARE(ofNewSection->topMargin(), 50);
    QCOMPARE(ofNewSection->rightMargin(), 80);
    QCOMPARE(doc->section(2)->width(), 638);
}

void tst_SectionPage::turnedPageRecentresTheDefaultBlock()
{
    auto doc = newTextDocument(1);
    CTSection *section = doc->section(1);
    const int width = section->width();
    const int height = section->height();
    // Landscape and back to portrait, as Page Setup does it.
    QVERIFY(section->setWidth(height));
    QVERIFY(section->setHeight(width));
    QVERIFY(section->setWidth(width));
    QVERIFY(section->setHeight(height));
    const CTGShape *outline = doc->page(1)->defaultBlock()->outline();
    const QRect r = outline->boundingRect();
    QCOMPARE(r, doc->page(1)->contentRect());
    // The centre is checked on its own, since a correct rectangle does not prove that the centre
    // followed the changes.
    QCOMPARE(outline->center(), QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2));
}

void tst_SectionPage::doubleSidedSwapsEvenPages()
{
    auto doc = newTextDocument(4);
    for (int n = 1; n <= 4; ++n)
        QVERIFY(doc->page(uint(n))->setMargins(-1, -1, 10 * n, 100));
    QVERIFY(doc->section(1)->setDoubleSided(true));
    // Left and right are exchanged on even pages only: page 2 goes from 20 and 100 to 100 and 20,
    // page 4 from 40 and 100 to 100 and 40, while pages 1 and 3 keep theirs.
    const QList<int> left {10, 100, 30, 100};
    const QList<int> right {100, 20, 100, 40};
    for (int n = 1; n <= 4; ++n) {
        QCOMPARE(doc->page(uint(n))->leftMargin(), left.at(n - 1));
        QCOMPARE(doc->page(uint(n))->rightMargin(), right.at(n - 1));
        QCOMPARE(doc->page(uint(n))->defaultBlock()->boundingRect().left(), left.at(n - 1));
    }
    // Setting the state it already has reports false and must not swap again. Switching it off
    // brings the original margins back.
    QVERIFY(!doc->section(1)->setDoubleSided(true));
    QVERIFY(doc->section(1)->setDoubleSided(false));
    QCOMPARE(doc->page(2)->leftMargin(), 20);
    QCOMPARE(doc->page(4)->rightMargin(), 100);
}

void tst_SectionPage::onlyPageOfSecondSectionTakesTheSection()
{
    auto doc = newTextDocument(2);
    QVERIFY(doc->insertSections(1, 1));
    doc->section(1)->appendPage(true); // section 1: pages 1 to 3, section 2: page 4
    // Page 3 lands in front of the page the second section already has. The document's page order
    // stays the same, and section 2 now holds pages 3 and 4.
    QVERIFY(doc->movePage(doc->page(3), doc->section(2), -1));
    // Taken while all four pages are present, so indices 0 to 3 stand for pages 1 to 4 in the
    // checks below, even after pages are gone.
    const QList<CTTextBlock *> chain = defaultBlocks(*doc);
    QCOMPARE(chainOf(chain.first()), chain);
    CTSection *second = doc->section(2);
    CTPage *only = doc->page(4);
    QVERIFY(second->removePage(1)); // page 3 leaves first
    // Counted after page 3 was removed, so that the difference below belongs to the last removal
    // alone.
    const int frames = doc->undoStack()->frameCount();

    // Removing the only page of a section takes the section with it, and both go into a single
    // undo frame. Pages 1 and 2 remain in the chain.
    QVERIFY(second->removePage(only));
    QCOMPARE(doc->sectionCount(), 1);
    QCOMPARE(doc->undoStack()->frameCount(), frames + 1);
    QCOMPARE(chainOf(chain.first()), chain.mid(0, 2));

    doc->undoStack()->undo(0);
    // Undo must bring back the same section and page objects, not copies. The default block of
    // page 4 is linked straight behind that of page 2, because the removal of page 3 was an
    // earlier step and is not undone.
    QCOMPARE(doc->section(2), second);
    QCOMPARE(second->pages(), QList<CTPage *> {only});
    QCOMPARE(chainOf(chain.first()),
             (QList<CTTextBlock *> {chain.at(0), chain.at(1), chain.at(3)}));
}

void tst_SectionPage::lastPageOfTheDocumentStays()
{
    auto doc = newTextDocument(1);
    // Each refusal shows in the return value, and the page count at the end shows that none of the
    // calls changed the document.
    QVERIFY(!doc->section(1)->removePage(1));
    QVERIFY(!doc->section(1)->takePage(doc->page(1)));
    QVERIFY(!doc->section(1)->takePage(0));
    QVERIFY(!doc->section(1)->insertPage(0, doc->page(1)));
    QVERIFY(!doc->section(1)->insertPage(-1, nullptr));
    QCOMPARE(doc->pageCount(), 1);
}

void tst_SectionPage::removeAllBlocksKeepsTheDefaultBlock()
{
    auto doc = newTextDocument(2);
    CTPage *page = doc->page(1);
    page->createHeader();
    for (int i = 0; i < 3; ++i)
        drawTextBlock(page, QRect(50 + 10 * i, 50, 40, 40));
    const int frames = doc->undoStack()->frameCount();
    page->removeAllBlocks();
    // Header and drawn blocks go and the default block stays. The removal is one frame, so a
    // single undo restores all five: the default block, the header and three drawn ones.
    QCOMPARE(page->blockCount(), 1);
    QCOMPARE(doc->undoStack()->frameCount(), frames + 1);
    doc->undoStack()->undo(0);
    QCOMPARE(page->blockCount(), 5);
    QVERIFY(page->headerBlock());
}

void tst_SectionPage::fixedBlocksAndNextBlock()
{
    auto doc = newTextDocument(2);
    CTPage *page = doc->page(1);
    CTTextBlock *footerOnly = page->createFooter();
    QVERIFY(!page->footerBlock()); // a footer counts only behind a header
    // Only the default block counts as fixed at this point, although a footer block exists on the
    // page.
    QCOMPARE(page->fixedBlockCount(), 1);
    // takeBlock hands the block over to the caller, so it has to be deleted here.
    delete page->takeBlock(footerOnly);

    CTTextBlock *header = page->createHeader();
    CTTextBlock *footer = page->createFooter();
    QCOMPARE(page->headerBlock(), header);
    QCOMPARE(page->footerBlock(), footer);
    QCOMPARE(header->flags(), 0xC4 | CTBlock::VisibleFlag);
    // A QRect made from two points includes both, hence the - 1: the header covers x from 38 to
    // 599 and y from 0 to 37. The footer has the same width and covers y from 787 to 824.
    QCOMPARE(header->boundingRect(), QRect(QPoint(38, 0), QPoint(638 - 38 - 1, 37)));
    QCOMPARE(footer->boundingRect(), QRect(QPoint(38, 825 - 38), QPoint(638 - 38 - 1, 824)));
    QCOMPARE(page->fixedBlockCount(), 3);

    CTTextBlock *a = drawTextBlock(page, QRect(100, 100, 50, 50));
    CTTextBlock *b = drawTextBlock(page, QRect(200, 100, 50, 50));
    // The drawn blocks come after the three fixed ones, at places 4 and 5. nextBlock goes from the
    // last one round to the first drawn block and skips the fixed ones.
    QCOMPARE(page->nextBlock(a), b);
    QCOMPARE(page->nextBlock(b), a);
    QCOMPARE(page->nextBlock(nullptr), nullptr);
    // Places count from 1. With five blocks on the page, 0 and 6 are both outside the range and
    // give null.
    QCOMPARE(page->block(0), nullptr);
    QCOMPARE(page->block(6), nullptr);
    QCOMPARE(page->blockIndex(b), 5);
}

void tst_SectionPage::headersChainAcrossPages()
{
    auto doc = newTextDocument(3);
    // The headers are made in the order 1, 3, 2, but the chain must follow the page order. The one
    // for page 2 therefore has to be linked in between two that are already joined.
    CTTextBlock *h1 = doc->page(1)->createHeader();
    CTTextBlock *h3 = doc->page(3)->createHeader(); // last page: after page 1's chain
    CTTextBlock *h2 = doc->page(2)->createHeader(); // before page 3's header
    QCOMPARE(chainOf(h1), (QList<CTTextBlock *> {h1, h2, h3}));
    QVERIFY(!h1->isSelectable());
}

void tst_SectionPage::unchangedMarginsRecordNothing()
{
    auto doc = newTextDocument(1);
    QVERIFY(!doc->page(1)->setMargins(-1, -1, -1, -1));
    // These are the margins a new page has, so this too is no change: the call returns false and
    // no undo frame is made.
    QVERIFY(!doc->page(1)->setMargins(38, 38, 38, 38));
    QCOMPARE(doc->undoStack()->frameCount(), 0);
    doc->page(1)->setLeftMargin(40);
    QCOMPARE(doc->page(1)->contentRect().left(), 40);
    QCOMPARE(frameNames(doc->undoStack()), QStringList {QStringLiteral("Set Margins")});
}

void tst_SectionPage::movePage()
{
    auto doc = newTextDocument(3);
    CTPage *first = doc->page(1);
    // The position counts from 1 and is the one the page has afterwards. The page is renamed to
    // match, here as page 3 of section 1, and the default blocks are linked anew in page order.
    QVERIFY(doc->section(1)->movePage(first, 3));
    QCOMPARE(doc->page(3), first);
    QCOMPARE(first->objectName(), QStringLiteral("Page 1.3"));
    QCOMPARE(chainOf(defaultBlocks(*doc).first()), defaultBlocks(*doc));
    QCOMPARE(frameNames(doc->undoStack()).last(), QStringLiteral("Move page"));
    doc->undoStack()->undo(0);
    QCOMPARE(doc->page(1), first);
    QCOMPARE(chainOf(defaultBlocks(*doc).first()), defaultBlocks(*doc));
    // The section has three pages, so 4 is out of range. A move without a target section is
    // refused as well.
    QVERIFY(!doc->section(1)->movePage(first, 4));
    QVERIFY(!doc->movePage(first, nullptr, 0));

    // The only page of a section stays where it is, and so does its section.
    QVERIFY(doc->insertSections(1, 1));
    CTPage *only = doc->section(2)->page(1);
    // Moving a page to where it already is counts as success. The section must not be dropped on
    // the way for being empty for a moment.
    QVERIFY(doc->section(2)->movePage(only, 1));
    QVERIFY(doc->movePage(only, doc->section(2), 0));
    QCOMPARE(doc->sectionCount(), 2);
    QCOMPARE(doc->page(4), only);
}

void tst_SectionPage::readSection_data()
{
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("pageSize");
    QTest::addColumn<int>("format");
    // The number of blocks expected on the page. -1 means that the section has no page at all,
    // while 0 means a page without blocks.
    QTest::addColumn<int>("blocks");

    QTest::newRow("A4, a page with no blocks")
            << QStringList {QStringLiteral("<Page ID=\"8\" TopMargin=\"1\" BottomMargin=\"2\" "
                                           "LeftMargin=\"3\" RightMargin=\"4\" />")}
            << QStringLiteral("A4") << 0 << 0;
    // "Custom" has no size: the section keeps the format it had.
    QTest::newRow("Custom keeps the format")
            << QStringList() << QStringLiteral("Custom") << 2 << -1;
    QTest::newRow("an object block child")
            << QStringList {QStringLiteral("<Page ID=\"8\" TopMargin=\"1\" BottomMargin=\"2\" "
                                           "LeftMargin=\"3\" RightMargin=\"4\">"),
                            QStringLiteral("<ObjectBlock ID=\"9\" Flags=\"2\" Attach=\"Clip\" "
                                           "BkgColor=\"#ffffff\">"),
                            QStringLiteral("<Shape cX=\"5\" cY=\"5\" />"),
                            QStringLiteral("</ObjectBlock>"), QStringLiteral("</Page>")}
            << QStringLiteral("B5") << 1 << 1;
}

void tst_SectionPage::readSection()
{
    QFETCH(QStringList, pages);
    QFETCH(QString, pageSize);
    QFETCH(int, format);
    QFETCH(int, blocks);
    auto doc = readSectionFile(m_environment.path(QStringLiteral("section.xml")), pages, pageSize);
    QVERIFY(doc);
    CTSection *section = doc->section(1);
    QCOMPARE(section->id(), 7u);
    QCOMPARE(section->pageFormat(), format);
    QCOMPARE(section->orientation(), 1);
    QCOMPARE(section->width(), 700);
    QCOMPARE(section->height(), 500);
    QCOMPARE(section->pageCount(), blocks < 0 ? 0 : 1);
    // Reading is not an edit: the document must be unmodified, with nothing to undo.
    QVERIFY(!doc->isModified());
    QCOMPARE(doc->undoStack()->frameCount(), 0);
    // Rows without a page end here, because everything below looks at page 1.
    if (blocks < 0)
        return;
    CTPage *page = section->page(1);
    QCOMPARE(page->id(), 8u);
    // The margins in the file are 1 top, 2 bottom, 3 left and 4 right. The rectangle starts at
    // (3,1) and is 700 - 7 = 693 wide and 500 - 3 = 497 high.
    QCOMPARE(page->contentRect(), QRect(3, 1, 700 - 7, 500 - 3));
    // A page read without blocks stays without any; no default block is added for it.
    QCOMPARE(page->blockCount(), blocks);
    if (blocks)
        QCOMPARE(page->block(1)->id(), 9u);
}

void tst_SectionPage::hitTests()
{
    auto doc = newTextDocument(2);
    CTPage *page = doc->page(2);
    page->setPosition(0, 900);
    CTTextBlock *lower = drawTextBlock(page, QRect(100, 100, 100, 100));
    CTTextBlock *upper = drawTextBlock(page, QRect(150, 150, 100, 100));
    // The page starts at y 900, and hit tests take positions that include this offset. (160,1060)
    // is (160,160) on the page, inside both drawn blocks, and the one added later wins. (110,1010)
    // is (110,110), inside the lower one only.
    QCOMPARE(page->blockAt(160, 1060), upper);
    QCOMPARE(page->blockAt(110, 1010), lower);
    QCOMPARE(page->blockAt(5, 905), nullptr);
    QList<CTBlock *> inside;
    // On the page this rectangle runs from (90,90) to (209,209). It encloses the lower block,
    // which ends at 199, but only overlaps the upper one, which reaches 249. A block must lie
    // wholly inside to be listed.
    page->blocksInRect(QRect(90, 990, 120, 120), &inside);
    QCOMPARE(inside, QList<CTBlock *> {lower});
}

void tst_SectionPage::paintsFrameAndBlocks()
{
    auto doc = newTextDocument(1);
    CTPage *page = doc->page(1);
    CTTextBlock *block = drawTextBlock(page, QRect(100, 100, 50, 50));
    block->border()->color() = Qt::red;
    QImage image(700, 900, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    // Window and viewport have the same size, so the page is shifted by 10 pixels in each
    // direction and not scaled. A page position is found in the image by adding 10 to both
    // coordinates.
    painter.setWindow(0, 0, 638, 825);
    painter.setViewport(10, 10, 638, 825);
    page->paint(QRect(0, 0, 638, 825), &painter);
    // Painting is finished before the pixels are read.
    painter.end();
    QCOMPARE(image.pixelColor(10 + 300, 10 + 300), QColor(Qt::white)); // the page
    // The page begins at x 10 in the image, so x 9 shows that the frame is drawn just outside the
    // page and covers none of it.
    QCOMPARE(image.pixelColor(9, 300), QColor(Qt::black)); // its frame
    QCOMPARE(image.pixelColor(10 + 100, 10 + 120), QColor(Qt::red)); // the block's border
}

QTEST_MAIN(tst_SectionPage)
#include "tst_sectionpage.moc"
