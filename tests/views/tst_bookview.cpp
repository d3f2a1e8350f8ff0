/*
 * Opens books in a book view and checks which pages it shows, where they lie, and whether view,
 * page strip and document stay in step. Tests turn pages through the navigation control, or change
 * pages on one side and compare the other. Page 1 stands alone; after it, an even page shares a
 * spread with the odd page that follows. All spreads take the same place in the layout, so hidden
 * pages must be kept out of hit tests and painting. The view works on a document it does not own,
 * so the view goes first when both are dropped.
 */
#include "views/bookview.h"

#include "../document/documentfixture.h"
#include "app/messagebox.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/rounding.h"
#include "document/section.h"
#include "document/undo/undostack.h"
#include "document/units.h"
#include "views/navigation/navbuttonsctrl.h"
#include "views/navigation/navpagesctrl.h"
#include "views/navigation/pagectrl.h"
#include "views/navigation/pagerenamedlg.h"
#include "views/ruler/ruler.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class tst_BookView : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void spreads_data();
    void spreads();
    void spreadsLieSideBySide();
    void hiddenPagesAreNeverHit();
    void onlyTheSpreadIsPainted();
    void documentChangesGrowStripOnce();
    void stripChangesReachDocument();
    void sectionWithoutPages();
    void bookWithoutPages();
    void turningToEditedTextKeepsEditing();
    void turnsToWhatIsShown_data();
    void turnsToWhatIsShown();
    void savedBookShowsSameSpreads_data();
    void savedBookShowsSameSpreads();
    void keysGoToTheViewAfterGoTo_data();
    void keysGoToTheViewAfterGoTo();
    void pageNamesBelongToTheirBook();

private:
    void open(std::unique_ptr<CTDocument> document);
    QPoint viewportPoint(const QPoint &documentPoint) const;

    DocumentEnvironment m_environment;
    // Declared before the view and therefore destroyed after it, since the view holds a plain
    // pointer to it.
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<CTBookView> m_view;
};

namespace {

// A book as File > New makes it: Letter in inches, half-inch margins.
std::unique_ptr<CTDocument> newBook(int pages)
{
    auto document = std::make_unique<CTDocument>();
    document->initNewDocument(2, 1, 1, false, 11.0, 8.5, 0, 2, false, 0.5, 0.5, 0.5, 0.5, pages);
    return document;
}

// Where the ruler's 0 belongs: the width of one page, in whole units of 3, the ruler's
// millimetres. A width of 612 points is 215.9 mm and gives 216.
int originOf(const CTSection *section)
{
    return roundHalfAwayFromZero(convertUnit(0, section->width(), 3));
}

} // namespace

// Takes over the document and shows it in a new view. The old view is destroyed first, while the
// document it points to still exists.
void tst_BookView::open(std::unique_ptr<CTDocument> document)
{
    m_view.reset();
    m_doc = std::move(document);
    m_view = std::make_unique<CTBookView>();
    m_view->resize(900, 700);
    m_view->setDocument(m_doc.get());
}

// QTest calls this after every test function and data row, so none inherits a view or a book from
// the one before.
void tst_BookView::cleanup()
{
    m_view.reset();
    m_doc.reset();
}

// Turns a point in document units into one in the viewport: scaled by the zoom and cut to whole
// pixels, then shifted by the scroll position. The result holds only for the zoom and scroll
// position at the time of the call.
QPoint tst_BookView::viewportPoint(const QPoint &documentPoint) const
{
    const double z = m_view->zoom();
    return m_view->contentsToViewport(
            QPoint(int(documentPoint.x() * z), int(documentPoint.y() * z)));
}

// Going to "page" must make "current" the left page of its spread; -1 stands for no facing page.
// Going to page 5 of 5 gives current 4, facing 5 and the text "4,5", while page 4 of 4 has nothing
// beside it.
void tst_BookView::spreads_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("facing");
    QTest::addColumn<QString>("gotoText");
    QTest::newRow("page 1 alone") << 5 << 1 << 1 << -1 << "1";
    QTest::newRow("page 2 with 3") << 5 << 2 << 2 << 3 << "2,3";
    QTest::newRow("page 4 with 5") << 5 << 4 << 4 << 5 << "4,5";
    QTest::newRow("page 5 shows its spread") << 5 << 5 << 4 << 5 << "4,5";
    QTest::newRow("last page alone") << 4 << 4 << 4 << -1 << "4";
    QTest::newRow("one-page book") << 1 << 1 << 1 << -1 << "1";
}

void tst_BookView::spreads()
{
    QFETCH(int, pages);
    QFETCH(int, page);
    QFETCH(int, current);
    QFETCH(int, facing);
    QFETCH(QString, gotoText);
    open(newBook(pages));
    // Start away from the page, so that going there turns.
    m_view->navPagesCtrl()->slotGoto(page == 1 ? pages : 1);
    m_view->navPagesCtrl()->slotGoto(page);
    QCOMPARE(m_view->currentPageNumber(), current);
    QCOMPARE(m_view->currentPage(), m_doc->page(uint(current)));
    QCOMPARE(m_view->facingPageNumber(), facing);
    QCOMPARE(m_view->facingPage(), facing < 0 ? nullptr : m_doc->page(uint(facing)));
    QCOMPARE(m_view->navButtons()->gotoText(), gotoText);
    // Number 0 of the ruler lies at the spine, between two facing pages.
    CTRuler *ruler = m_view->getHorizontalRuler();
    // Page 1 shows no spine and so has no origin; in a spread the spine lies one page width in, at
    // the right edge of the left page.
    QCOMPARE(ruler->hasBookOrigin(), current != 1);
    if (current != 1)
        QCOMPARE(ruler->bookOrigin(), originOf(m_doc->firstSection()));
}

void tst_BookView::spreadsLieSideBySide()
{
    open(newBook(5));
    const int w = m_doc->firstSection()->width();
    const int h = m_doc->firstSection()->height();
    // Page 1 takes the left place although it stands alone; 3 and 5 lie one page width further
    // right, with no gap between.
    const QList<int> left {1, 2, 4};
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(m_doc->page(uint(i))->rect().topLeft(),
                 QPoint(left.contains(i) ? 50 : 50 + w, 50));
    // Two pages side by side and 50 at either edge, but only one page high, however many spreads
    // the book has.
    QCOMPARE(m_view->layoutWidth(), 2 * w + 100);
    QCOMPARE(m_view->layoutHeight(), h + 100);
    QCOMPARE(m_view->pageCtrl()->pageCount(), 5);
    QCOMPARE(m_view->navPagesCtrl()->parentWidget(), m_view.get());
    QCOMPARE(m_view->horizontalWidget(), m_view->navPagesCtrl());
    QCOMPARE(m_view->horizontalMinimum(), 250);
}

void tst_BookView::hiddenPagesAreNeverHit()
{
    open(newBook(5));
    // Page 4 lies exactly where page 2 does; only one of them is ever shown.
    CTPage *page2 = m_doc->page(2);
    CTPage *page4 = m_doc->page(4);
    // The two blocks lie far apart on their pages, so finding one of them at the wrong time shows
    // that a hidden page was searched.
    CTTextBlock *onPage4 = drawTextBlock(page4, QRect(300, 300, 60, 60));
    CTTextBlock *onPage2 = drawTextBlock(page2, QRect(20, 20, 60, 60));
    const QPoint over4 = viewportPoint(onPage4->documentRect().center());
    const QPoint over2 = viewportPoint(onPage2->documentRect().center());

    m_view->navPagesCtrl()->slotGoto(2);
    QCOMPARE(m_view->pageAt(over4), page2);
    // A new page may carry a text block of its own, so a hit is allowed here as long as it is on
    // page 2.
    CTBlock *hit = m_view->blockAt(over4);
    QVERIFY(!hit || hit->page() == page2);
    QCOMPARE(m_view->blockAt(over2), onPage2);
    // The caller has to delete the returned list; the blocks it points to are not deleted with it.
    std::unique_ptr<QList<CTBlock *>> inRect(m_view->blocksInRect(m_view->layoutRect()));
    QVERIFY(inRect->contains(onPage2));
    for (CTBlock *block : *inRect)
        QVERIFY(block->page() == page2 || block->page() == m_doc->page(3));
    QVERIFY(!m_view->isPageVisible(page4));

    m_view->navPagesCtrl()->slotGoto(4);
    QCOMPARE(m_view->blockAt(over4), onPage4);
    // Not compared with null, because page 4 may have a block of its own at this point.
    QVERIFY(m_view->blockAt(over2) != onPage2);
    inRect.reset(m_view->blocksInRect(m_view->layoutRect()));
    QVERIFY(inRect->contains(onPage4));
    QVERIFY(!inRect->contains(onPage2));
}

void tst_BookView::onlyTheSpreadIsPainted()
{
    open(newBook(3));
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    const int w = m_doc->firstSection()->width();
    // Inside the right-hand page's place: grey desktop while page 1 stands alone.
    const QPoint right = viewportPoint(QPoint(50 + w + 20, 60));
    const QColor desktop(160, 160, 160);
    // repaint() paints before it returns, so the back buffer can be read at once; update() would
    // only queue the paint.
    m_view->viewport()->repaint();
    QCOMPARE(m_view->backBuffer().pixelColor(right), desktop);
    m_view->navPagesCtrl()->slotGoto(2);
    m_view->viewport()->repaint();
    QVERIFY(m_view->backBuffer().pixelColor(right) != desktop);
}

// A change in the document reaches the strip, and a change in the strip reaches the document. If
// the first were echoed back as the second, two inserted pages would become four and the count 9
// instead of 7. Undo and redo are held to the same counts.
void tst_BookView::documentChangesGrowStripOnce()
{
    open(newBook(5));
    QVERIFY(m_doc->insertPages(1, 2));
    QCOMPARE(m_doc->pageCount(), 7);
    QCOMPARE(m_view->pageCtrl()->pageCount(), 7);
    m_doc->undoStack()->undo(0);
    QCOMPARE(m_doc->pageCount(), 5);
    QCOMPARE(m_view->pageCtrl()->pageCount(), 5);
    m_doc->undoStack()->redo(0);
    QCOMPARE(m_doc->pageCount(), 7);
    QCOMPARE(m_view->pageCtrl()->pageCount(), 7);
}

void tst_BookView::stripChangesReachDocument()
{
    open(newBook(5));
    m_view->navPagesCtrl()->slotGoto(4);
    QVERIFY(m_view->pageCtrl()->insertPages(5, 2));
    QCOMPARE(m_doc->pageCount(), 7);
    QCOMPARE(m_view->pageCtrl()->pageCount(), 7);
    // Page 5 now has a facing page.
    QCOMPARE(m_view->facingPage(), m_doc->page(5));
    // Four pages from page 4 on: 4 to 7 go, 1 to 3 stay, and 2,3 becomes the last spread.
    QVERIFY(m_view->pageCtrl()->deletePages(4, 4));
    QCOMPARE(m_doc->pageCount(), 3);
    QCOMPARE(m_view->pageCtrl()->pageCount(), 3);
    // The spread that was shown went: the last one is shown instead.
    QCOMPARE(m_view->currentPageNumber(), 2);
    QCOMPARE(m_view->currentPage(), m_doc->page(2));
    QCOMPARE(m_view->navButtons()->gotoText(), QStringLiteral("2,3"));
}

void tst_BookView::sectionWithoutPages()
{
    auto book = newBook(3);
    CTSection *empty = book->insertSection(0);
    QVERIFY(empty);
    // Laid out by the size of this first section, the view would be 2 * 100 + 100 = 300 wide; the
    // check below expects the width of the section that has pages.
    empty->setWidth(100);
    empty->setHeight(100);
    QCOMPARE(empty->pageCount(), 0);
    open(std::move(book));
    // Sections count from 1 and the empty one now stands first, so the pages are in number 2.
    const CTSection *pages = m_doc->section(2);
    QCOMPARE(m_view->pageCtrl()->pageCount(), 3);
    QCOMPARE(m_view->layoutWidth(), 2 * pages->width() + 100);
    m_view->navPagesCtrl()->slotGoto(2);
    QCOMPARE(m_view->currentPage(), m_doc->page(2));
    QCOMPARE(m_view->facingPage(), m_doc->page(3));
    QCOMPARE(m_view->getHorizontalRuler()->bookOrigin(), originOf(pages));
    m_view->show();
    // Nothing is compared after this: the paint only has to get through with an empty section in
    // the book.
    m_view->viewport()->repaint();
}

void tst_BookView::bookWithoutPages()
{
    open(newBook(3));
    m_view->navPagesCtrl()->slotGoto(2);
    // The document keeps its last page: the strip follows the document, not its own wish.
    m_view->pageCtrl()->deletePages(1, 3);
    QCOMPARE(m_doc->pageCount(), 1);
    QCOMPARE(m_view->pageCtrl()->pageCount(), 1);
    QCOMPARE(m_view->currentPage(), m_doc->page(1));
    QCOMPARE(m_view->navButtons()->gotoText(), QStringLiteral("1"));

    // A book read from a file may hold a single section without pages.
    auto book = newBook(2);
    // The empty section goes in first, which makes the one with the pages number 2; removing that
    // leaves a section but no page.
    QVERIFY(book->insertSection(0));
    QVERIFY(book->removeSection(2));
    QCOMPARE(book->pageCount(), 0);
    open(std::move(book));
    QCOMPARE(m_view->pageCtrl()->pageCount(), 0);
    QCOMPARE(m_view->currentPage(), nullptr);
    QCOMPARE(m_view->facingPageNumber(), -1);
    QCOMPARE(m_view->navButtons()->gotoText(), QStringLiteral("0"));
    m_view->show();
    m_view->viewport()->repaint();
    // Inside the place page 1 would take, which starts at 50, 50, so a page or block left over
    // would be hit.
    QCOMPARE(m_view->blockAt(viewportPoint(QPoint(100, 100))), nullptr);
    QCOMPARE(m_view->pageAt(viewportPoint(QPoint(100, 100))), nullptr);
    // Tried while there is no page to go to, so that a wrong position left behind would show in
    // the checks after the insertion.
    m_view->navPagesCtrl()->slotGoto(1);
    // Pages coming in are shown from the first spread.
    QVERIFY(m_doc->insertPages(0, 2));
    QCOMPARE(m_view->pageCtrl()->pageCount(), 2);
    QCOMPARE(m_view->currentPage(), m_doc->page(1));
    QCOMPARE(m_view->navButtons()->gotoText(), QStringLiteral("1"));
}

// Two ways of turning have opposite effects on the active block: following the caret keeps it,
// going to a page through the navigation control clears it.
void tst_BookView::turningToEditedTextKeepsEditing()
{
    open(newBook(5));
    auto *onPage4 = static_cast<CTTextBlock *>(m_doc->page(4)->block(1));
    // The cast does not check the type, so the test does before it edits the block.
    QVERIFY(onPage4 && onPage4->isTextBlock());
    m_view->setActiveBlock(onPage4);
    // The caret lies where page 2, shown, covers page 4: it looks in sight, yet the page turns.
    bool visible = false;
    // The slot answers through its last argument, which starts out false so that true can only
    // come from the call.
    m_view->slotCarettePosChanged(onPage4, QPoint(10, 10), QPoint(10, 20), visible);
    QCOMPARE(m_view->currentPageNumber(), 4);
    QCOMPARE(m_view->getActiveBlock(), onPage4);
    QVERIFY(visible);
    // Turning by the buttons ends the editing.
    m_view->navPagesCtrl()->slotGoto(2);
    QCOMPARE(m_view->getActiveBlock(), nullptr);
}

void tst_BookView::turnsToWhatIsShown_data()
{
    QTest::addColumn<bool>("byBlock");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("current");
    QTest::newRow("page 5") << false << 5 << 4;
    QTest::newRow("page 1") << false << 1 << 1;
    QTest::newRow("block on page 3") << true << 3 << 2;
}

void tst_BookView::turnsToWhatIsShown()
{
    QFETCH(bool, byBlock);
    QFETCH(int, page);
    QFETCH(int, current);
    open(newBook(5));
    // Starts on another spread than the target's, so that the page has to turn: from 2 for page 1,
    // from 1 for the others.
    m_view->navPagesCtrl()->slotGoto(page == 1 ? 2 : 1);
    CTPage *target = m_doc->page(uint(page));
    if (byBlock)
        m_view->centerOnBlock(drawTextBlock(target, QRect(40, 40, 80, 80)));
    else
        m_view->scrollToPage(target);
    QCOMPARE(m_view->currentPageNumber(), current);
    // Holds for either page of the spread: page 5 counts as shown although the current page is 4.
    QVERIFY(m_view->isShownPage(target));
    QCOMPARE(m_view->navButtons()->gotoText(),
             current == 1 ? QStringLiteral("1")
                          : QStringLiteral("%1,%2").arg(current).arg(current + 1));
}

void tst_BookView::savedBookShowsSameSpreads_data()
{
    QTest::addColumn<bool>("emptySection");
    QTest::newRow("one section") << false;
    QTest::newRow("behind a section without pages") << true;
}

void tst_BookView::savedBookShowsSameSpreads()
{
    QFETCH(bool, emptySection);
    auto book = newBook(5);
    if (emptySection)
        QVERIFY(book->insertSection(0));
    // Counted now, because the book is moved away in the next statement.
    const int sections = book->sectionCount();
    auto reopened = reopen(std::move(book), m_environment.path(QStringLiteral("book.xml")));
    QVERIFY(reopened);
    QCOMPARE(reopened->docType(), 2);
    QCOMPARE(reopened->sectionCount(), sections);
    // The empty section must still come first after reading, not be dropped for having no pages.
    QCOMPARE(reopened->firstSection()->pageCount(), emptySection ? 0 : 5);
    open(std::move(reopened));
    QCOMPARE(m_view->pageCtrl()->pageCount(), 5);
    QCOMPARE(m_view->currentPageNumber(), 1);
    QCOMPARE(m_view->facingPageNumber(), -1);
    m_view->navPagesCtrl()->slotGoto(4);
    QCOMPARE(m_view->currentPage(), m_doc->page(4));
    QCOMPARE(m_view->facingPage(), m_doc->page(5));
    // Pages 4 and 5 must again lie in the places of 2 and 3, one spread over another, instead of
    // following on to the right.
    QCOMPARE(m_doc->page(4)->rect().left(), m_doc->page(2)->rect().left());
    QCOMPARE(m_doc->page(5)->rect().left(), m_doc->page(3)->rect().left());
}

void tst_BookView::keysGoToTheViewAfterGoTo_data()
{
    QTest::addColumn<bool>("byReturn");
    QTest::addColumn<int>("current");
    // Return carries out the typed 3, which shows the spread 2,3 with 2 as the current page.
    // Clicking another button only ends the entry: neither the 3 nor the step to the next page is
    // carried out, and the book stays at 1.
    QTest::newRow("Return") << true << 2;
    QTest::newRow("another button") << false << 1;
}

// The "Go to" field hides once it is done with, and the keys go to the view again: a hidden
// field that kept the focus took the Edit keys and did nothing with them.
void tst_BookView::keysGoToTheViewAfterGoTo()
{
    QFETCH(bool, byReturn);
    QFETCH(int, current);
    open(newBook(5));
    m_view->show();
    m_view->activateWindow();
    // A widget gets the keyboard focus only in an active window, so without one the focus checks
    // below would mean nothing.
    if (!QTest::qWaitForWindowActive(m_view.get()))
        QSKIP("the platform does not activate windows");
    m_view->setFocus();
    CTNavButtonsCtrl *buttons = m_view->navButtons();
    QLineEdit *field = buttons->numberField();
    QTest::mouseClick(buttons->gotoButton(), Qt::LeftButton);
    QVERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("3"));
    if (byReturn)
        QTest::keyClick(field, Qt::Key_Return);
    else
        QTest::mouseClick(buttons->nextButton(), Qt::LeftButton);
    QVERIFY(field->isHidden());
    QCOMPARE(QApplication::focusWidget(), m_view.get());
    QCOMPARE(m_view->currentPageNumber(), current);
}

// Names given in the strip are the book's: the next book opened in the view shows its own.
void tst_BookView::pageNamesBelongToTheirBook()
{
    open(newBook(3));
    // The double-click below brings up the dialog, so its answers must be in place before that;
    // any other dialog is rejected. A page name is the text before, the number and the text after:
    // "Chapter " and nothing give "Chapter 1", where "-" on both sides gives "-1-".
    MessageBox::setDialogHook([](QDialog *dialog) {
        auto *rename = qobject_cast<CTPageRenameDlg *>(dialog);
        if (!rename)
            return int(QDialog::Rejected);
        rename->beforeField()->setText(QStringLiteral("Chapter "));
        rename->afterField()->clear();
        return int(QDialog::Accepted);
    });
    CTPageCtrl *strip = m_view->pageCtrl();
    QTest::mouseDClick(strip, Qt::LeftButton, {}, QPoint(20, 7));
    // Taken out before the next check: a failing QCOMPARE leaves the function at once, and the
    // hook would go on answering dialogs in later tests.
    MessageBox::setDialogHook({});
    QCOMPARE(strip->pages().at(0).name, QStringLiteral("Chapter 1"));

    // As the main window shows the next document in its view.
    m_view->setActiveBlock(nullptr);
    auto next = newBook(2);
    // The view changes over before the assignment below frees the old book; the other way round it
    // would still point to a deleted document. Moving the unique_ptr does not move the book, so
    // the pointer given here stays good.
    m_view->setDocument(next.get());
    m_doc = std::move(next);
    QCOMPARE(strip->pageCount(), 2);
    QCOMPARE(strip->pages().at(0).name, QStringLiteral("-1-"));
    QCOMPARE(strip->pages().at(1).name, QStringLiteral("-2-"));
    // The names alone do not show this: the strip also holds the text before the number, which
    // must be back at its default.
    QCOMPARE(strip->beforeText(), QStringLiteral("-"));
}

QTEST_MAIN(tst_BookView)
#include "tst_bookview.moc"
