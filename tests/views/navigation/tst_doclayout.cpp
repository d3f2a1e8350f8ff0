/*
 * Runs the layout tree against real documents and compares its items with the pages and blocks
 * behind them. init() joins a document, a view and a tree through the document's change signal, so
 * what a test does to the document reaches slotDocumentChanged(); some tests also call that slot
 * by hand. Its number picks the notice: 0 builds the tree, 3 follows changed blocks, 4 leaves the
 * items alone. Kept items are told from new ones by their pointers, and an item a notice may have
 * replaced is looked up again.
 */
#include "views/navigation/doclayout.h"

#include "../../document/documentfixture.h"
#include "app/messagebox.h"
#include "document/blocks/objectblock.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/section.h"
#include "geometry/rectshape.h"
#include "geometry/shape.h"
#include "views/navigation/insertpagesdlg.h"
#include "views/textdocview.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// A table among a text block's children: not listed in the tree.
class TableChild : public CTTextBlock
{
public:
    explicit TableChild(CTTextBlock *parent)
        : CTTextBlock(std::make_unique<CTRectShape>(QRect(0, 0, 10, 10)), parent, 0)
    {
        // Besides the rectangle, the kind is what sets this block apart from the plain child made
        // next to it in childItemsSkipTables(), where only the plain one may get an item.
        setKind(KindTable);
    }
};

// Delivers the key straight to the widget, so neither focus nor a shown window is needed.
// sendEvent() returns only after the widget has handled the event, which is why the event can live
// on the stack. Even for Control and Shift it carries no modifier, so the tree has to go by the
// key itself.
void sendKey(QWidget *widget, QEvent::Type type, int key)
{
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// The layout panel over a document: building, following notices, selection both ways, delete,
// insert and drag and drop.
class tst_DocLayout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buildsTheTree();
    void childItemsSkipTables();
    void noticesBlockChangedLeavesTree();
    void noticeBlocksKeepsPagesAndSections();
    void noticeBlocksRenewsOnlyChangedPages();
    void noticeBlocksShowsWhatABuildShows_data();
    void noticeBlocksShowsWhatABuildShows();
    void noticeBlocksOpensClosedPageAgain();
    void noticeBlocksForgetsRenamedBlock();
    void heldPagesAreDeletedTogether();
    void heldSectionsLoseTheirPages();
    void controlSelectionStaysInOneSection();
    void dragPages_data();
    void dragPages();
    void blockNeverMovesIntoItsDescendant();
    void insertOnBookPageProposesTwo();
    void renaming();
    void selectedObjects();

private:
    // Both numbers count from 1 and the page counts within its section, while child() counts from
    // 0. The lookup walks the tree at each call, so the result is the item of this moment; a
    // section the tree lacks would make child() return null and the next step would go through it.
    QTreeWidgetItem *pageItem(int section, int page) const
    {
        return m_tree->topLevelItem(0)->child(section - 1)->child(page - 1);
    }
    // Drags one item onto another as the tree reports it, and chooses Move.
    void dragOnto(QTreeWidgetItem *source, QTreeWidgetItem *target);
    // Two sections of two pages each.
    void twoSections();

    // Declared first, so it exists before the document, the view and the tree and is destroyed
    // after them.
    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<CTTextDocView> m_view;
    std::unique_ptr<CTDocLayout> m_tree;
};

void tst_DocLayout::init()
{
    m_tree = std::make_unique<CTDocLayout>();
    m_doc = newTextDocument(3);
    m_view = std::make_unique<CTTextDocView>();
    m_view->resize(500, 400);
    m_view->setDocument(m_doc.get());
    // From here on a change that the document reports reaches the tree without a call by the test.
    // The tests that draw a block and look at the tree right away depend on this connection.
    connect(m_doc.get(), &CTDocument::signalDocumentChanged, m_tree.get(),
            &CTDocLayout::slotDocumentChanged);
    m_tree->slotDocViewCreated();
    m_tree->slotDocumentChanged(0);
    // Takes the place of showing the menu: the entry whose data is 1 is triggered at once if it is
    // enabled. This is how dragOnto() chooses Move without a user; a disabled entry leaves the
    // drop without effect.
    CTTreeView::setPopupExec([](QMenu *menu, const QPoint &) {
        for (QAction *action : menu->actions())
            if (action->data().toInt() == 1 && action->isEnabled())
                action->trigger();
    });
}

// QTest calls this after a failed test too. The dialog hook set by insertOnBookPageProposesTwo()
// refers to a local string of that test, so it must be gone before another dialog opens. The
// document goes last because the view was given a plain pointer to it.
void tst_DocLayout::cleanup()
{
    CTTreeView::setPopupExec({});
    MessageBox::setDialogHook({});
    m_tree.reset();
    m_view.reset();
    m_doc.reset();
}

void tst_DocLayout::twoSections()
{
    // The old document stays alive until the view has been given the new one, so the view is not
    // left with a pointer to a deleted document in between.
    std::unique_ptr<CTDocument> old = std::exchange(m_doc, newTextDocument(2));
    m_view->setDocument(m_doc.get());
    old.reset();
    // The connection made in init() ended with the old document, so the new one has to be
    // connected again, or its changes would not reach the tree.
    connect(m_doc.get(), &CTDocument::signalDocumentChanged, m_tree.get(),
            &CTDocLayout::slotDocumentChanged);
    m_doc->setUndoEnabled(false);
    CTSection *second = m_doc->appendSection();
    second->appendPage(true);
    second->appendPage(true);
    m_doc->setUndoEnabled(true);
    m_tree->slotDocumentChanged(0);
    // A failed QCOMPARE returns from this helper only; the test that called it goes on.
    QCOMPARE(m_tree->topLevelItem(0)->childCount(), 2);
}

// The slots take no items: what is current at slotDragEvent() is the source, and what is current
// at slotDropEvent() is the target. Swapping the order of these four calls changes what is dragged
// where.
void tst_DocLayout::dragOnto(QTreeWidgetItem *source, QTreeWidgetItem *target)
{
    m_tree->setCurrentItem(source);
    m_tree->slotDragEvent();
    m_tree->setCurrentItem(target);
    m_tree->slotDropEvent();
}

void tst_DocLayout::buildsTheTree()
{
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    QVERIFY(root);
    QCOMPARE(root->text(0), m_doc->baseName());
    QCOMPARE(root->childCount(), 1);
    QCOMPARE(root->child(0)->childCount(), 3);
    // Pages with only their fixed blocks have no children.
    QCOMPARE(pageItem(1, 2)->childCount(), 0);
    // No notice is given by hand here: the new item appears through the document's own signal. The
    // block's level below is 4, counting document, section, page and block.
    CTTextBlock *text = drawTextBlock(m_doc->page(2), QRect(10, 10, 50, 50));
    QCOMPARE(pageItem(1, 2)->childCount(), 1);
    QTreeWidgetItem *item = pageItem(1, 2)->child(0);
    QCOMPARE(item->text(0), QStringLiteral("Text Block"));
    QCOMPARE(m_tree->objectOfItem(item), text);
    QCOMPARE(m_tree->findItem(text), item);
    QCOMPARE(CTDocLayout::itemLevel(item), 4);
    QCOMPARE(m_tree->objectOfItem(pageItem(1, 3)), m_doc->page(3));
    // A text document's sections take Insert and Delete.
    QCOMPARE(static_cast<CTListViewItem *>(root->child(0))->menuMask(), 3);
    QCOMPARE(static_cast<CTListViewItem *>(root)->menuMask(), 0);
}

void tst_DocLayout::childItemsSkipTables()
{
    CTTextBlock *parent = drawTextBlock(m_doc->page(1), QRect(10, 10, 200, 200));
    new TableChild(parent);
    auto *child = new CTTextBlock(std::make_unique<CTRectShape>(QRect(5, 5, 20, 20)), parent, 0);
    // Unlike a block from drawTextBlock(), these children are made by their constructors, so the
    // test gives the notice itself. The parent then has two child blocks but one item, and item 0
    // stands for the second child: an item's index is not its block's index.
    m_tree->slotDocumentChanged(3);
    QTreeWidgetItem *parentItem = m_tree->findItem(parent);
    QVERIFY(parentItem);
    QCOMPARE(parentItem->childCount(), 1);
    QCOMPARE(m_tree->objectOfItem(parentItem->child(0)), child);
    QCOMPARE(CTDocLayout::itemLevel(parentItem->child(0)), 5);
}

void tst_DocLayout::noticesBlockChangedLeavesTree()
{
    // Taken before the block is drawn, so the page item has to last through the notice of the
    // drawing as well as through notice 4.
    QTreeWidgetItem *page = pageItem(1, 1);
    drawTextBlock(m_doc->page(1), QRect(10, 10, 50, 50));
    QTreeWidgetItem *block = pageItem(1, 1)->child(0);
    m_tree->slotDocumentChanged(4);
    QCOMPARE(pageItem(1, 1), page);
    QCOMPARE(pageItem(1, 1)->child(0), block);
}

void tst_DocLayout::noticeBlocksKeepsPagesAndSections()
{
    // The section is closed and the page's item remembered before the change. Afterwards the page
    // must be the same item and open, while the section above it stays closed: a notice about
    // blocks opens pages but leaves sections as the user set them.
    QTreeWidgetItem *section = m_tree->topLevelItem(0)->child(0);
    section->setExpanded(false);
    QTreeWidgetItem *page = pageItem(1, 2);
    drawTextBlock(m_doc->page(2), QRect(10, 10, 50, 50));
    QCOMPARE(pageItem(1, 2), page);
    QVERIFY(!section->isExpanded());
    QVERIFY(page->isExpanded());
    QCOMPARE(page->childCount(), 1);
}

// A page whose blocks are as its items show keeps its items, opened as new ones would be; a
// page whose blocks changed, in number, order or kind, shows them anew.
void tst_DocLayout::noticeBlocksRenewsOnlyChangedPages()
{
    CTTextBlock *parent = drawTextBlock(m_doc->page(1), QRect(10, 10, 200, 200));
    new CTTextBlock(std::make_unique<CTRectShape>(QRect(5, 5, 20, 20)), parent, 0);
    CTTextBlock *second = drawTextBlock(m_doc->page(2), QRect(10, 10, 50, 50));
    m_tree->slotDocumentChanged(3);
    QTreeWidgetItem *parentItem = m_tree->findItem(parent);
    QTreeWidgetItem *secondItem = m_tree->findItem(second);
    QVERIFY(parentItem && secondItem && parentItem->isExpanded());
    // Closed on purpose, so that finding it open after the notice shows that the notice opened it
    // and not that it was left alone.
    parentItem->setExpanded(false);

    // Blocks moved within their pages: every item stays, opened again as a new one would be.
    parent->moveBy(3, 0);
    // Neither move changes the number, order or kind of blocks on a page, so the item pointers
    // taken above must still be the ones found.
    second->moveBy(0, 3);
    m_tree->slotDocumentChanged(3);
    QCOMPARE(m_tree->findItem(parent), parentItem);
    QCOMPARE(m_tree->findItem(second), secondItem);
    QVERIFY(parentItem->isExpanded());
    QVERIFY(pageItem(1, 1)->isExpanded());

    // A block more on the second page renews that page only.
    CTTextBlock *third = drawTextBlock(m_doc->page(2), QRect(80, 10, 50, 50));
    m_tree->slotDocumentChanged(3);
    QCOMPARE(m_tree->findItem(parent), parentItem);
    QCOMPARE(pageItem(1, 2)->childCount(), 2);
    QCOMPARE(m_tree->objectOfItem(pageItem(1, 2)->child(1)), third);

    // A block taking another outline shows its new kind.
    const QIcon rectIcon = m_tree->findItem(third)->icon(0);
    // The new shape has the corners of the rectangle the block was drawn with: 80 + 50 = 130 and
    // 10 + 50 = 60. Number and order of the blocks stay too, so the kind of outline is what the
    // tree has to notice. The item is looked up anew, as the page's items may have been replaced.
    third->setOutline(std::make_unique<CTShape>(QPoint(80, 10), QPoint(130, 60), false));
    m_tree->slotDocumentChanged(3);
    QVERIFY(m_tree->findItem(third)->icon(0).cacheKey() != rectIcon.cacheKey());
}

namespace {

// Every item with its depth, text, icon, object and, where it has children, its open state.
QStringList treeLines(const CTDocLayout &tree, QTreeWidgetItem *item, int depth = 0)
{
    QStringList lines;
    if (!item)
        return lines;
    // A line holds the object's address but not the item's, so two trees with different items for
    // the same objects compare equal. cacheKey() is the same for copies of one icon, so the
    // comparison also relies on items of one kind sharing an icon across builds. A page with a
    // block gets two spaces in front and ends in "open" or "closed"; a block without children ends
    // in "-".
    lines << QStringLiteral("%1%2 %3 %4 %5")
                     .arg(QString(depth, QLatin1Char(' ')), item->text(0))
                     .arg(item->icon(0).cacheKey())
                     .arg(quintptr(tree.objectOfItem(item)))
                     .arg(item->childCount() == 0      ? QStringLiteral("-")
                                  : item->isExpanded() ? QStringLiteral("open")
                                                       : QStringLiteral("closed"));
    for (int i = 0; i < item->childCount(); ++i)
        lines << treeLines(tree, item->child(i), depth + 1);
    return lines;
}

} // namespace

// After any change of blocks and its notice the tree shows what building it afresh shows.
void tst_DocLayout::noticeBlocksShowsWhatABuildShows_data()
{
    // The string picks the branch in the test. A row whose string has no branch of its own runs
    // the last one, the twenty pages, so a new row needs a new branch.
    QTest::addColumn<QString>("change");
    QTest::newRow("block to another page") << "to page";
    QTest::newRow("child out to a page") << "child out";
    QTest::newRow("grandchild added") << "grandchild";
    QTest::newRow("brought forward") << "forward";
    QTest::newRow("child sent back") << "child back";
    QTest::newRow("block removed") << "remove";
    QTest::newRow("twenty pages, one notice") << "twenty";
}

void tst_DocLayout::noticeBlocksShowsWhatABuildShows()
{
    QFETCH(QString, change);
    // Three pages from init() and twenty more make 23; the last branch draws on pages 4 to 23,
    // which are those twenty.
    for (int i = 0; i < 20; ++i)
        m_doc->appendPage();
    m_tree->slotDocumentChanged(0);
    CTTextBlock *parent = drawTextBlock(m_doc->page(1), QRect(10, 10, 200, 200));
    auto *first = new CTTextBlock(std::make_unique<CTRectShape>(QRect(5, 5, 20, 20)), parent, 0);
    auto *second = new CTTextBlock(std::make_unique<CTRectShape>(QRect(40, 5, 20, 20)), parent, 0);
    CTTextBlock *a = drawTextBlock(m_doc->page(2), QRect(10, 10, 50, 50));
    drawTextBlock(m_doc->page(2), QRect(80, 10, 50, 50));
    drawTextBlock(m_doc->page(3), QRect(10, 10, 50, 50));
    m_tree->slotDocumentChanged(3);
    // Page 3 is made current so that the check after the change can tell whether the notice kept
    // the current item. It compares with a fresh lookup, so a replaced page item would do if it
    // had been made current again.
    m_tree->setCurrentItem(pageItem(1, 3));

    if (change == QLatin1String("to page")) {
        a->moveToPage(m_doc->page(3), false);
    } else if (change == QLatin1String("child out")) {
        // The block leaves its parent on page 1 and becomes a block of page 2, so the items of two
        // pages have to change at once.
        first->moveToPage(m_doc->page(2), false);
    } else if (change == QLatin1String("grandchild")) {
        new CTTextBlock(std::make_unique<CTRectShape>(QRect(2, 2, 5, 5)), second, 0);
        m_tree->slotDocumentChanged(3);
    } else if (change == QLatin1String("forward")) {
        a->slotBringForward(1);
    } else if (change == QLatin1String("child back")) {
        second->slotSendBack(1);
        m_tree->slotDocumentChanged(3);
    } else if (change == QLatin1String("remove")) {
        m_doc->page(2)->removeBlock(a, true);
    } else {
        // Past the pages the tree renews in place.
        disconnect(m_doc.get(), &CTDocument::signalDocumentChanged, m_tree.get(),
                   &CTDocLayout::slotDocumentChanged);
        // With the connection cut, the twenty drawings go by unnoticed and the single notice after
        // the loop has to bring in all of them.
        for (uint page = 4; page <= 23; ++page)
            drawTextBlock(m_doc->page(page), QRect(10, 10, 50, 50));
        m_tree->slotDocumentChanged(3);
    }
    // Must be taken before the build below, which supplies the lines to compare with.
    const QStringList noticed = treeLines(*m_tree, m_tree->topLevelItem(0));
    QCOMPARE(m_tree->currentItem(), pageItem(1, 3));
    m_tree->slotDocumentChanged(0);
    QCOMPARE(noticed, treeLines(*m_tree, m_tree->topLevelItem(0)));
}

// A page item the user closed is opened again by the next notice, whichever page it is for.
void tst_DocLayout::noticeBlocksOpensClosedPageAgain()
{
    drawTextBlock(m_doc->page(1), QRect(10, 10, 50, 50));
    pageItem(1, 1)->setExpanded(false);
    drawTextBlock(m_doc->page(3), QRect(10, 10, 50, 50));
    QVERIFY(pageItem(1, 1)->isExpanded());
    QVERIFY(pageItem(1, 3)->isExpanded());
}

// A renamed block item shows its kind again once the blocks change, also on another page.
void tst_DocLayout::noticeBlocksForgetsRenamedBlock()
{
    CTTextBlock *block = drawTextBlock(m_doc->page(1), QRect(10, 10, 50, 50));
    QTreeWidgetItem *item = m_tree->findItem(block);
    item->setText(0, QStringLiteral("Masthead"));
    m_tree->slotItemRenamed(static_cast<CTListViewItem *>(item));
    // The name does reach the block. The item's text goes back to the kind all the same, since a
    // notice about blocks does not take the text from this name.
    QCOMPARE(block->objectName(), QStringLiteral("Masthead"));
    drawTextBlock(m_doc->page(2), QRect(10, 10, 50, 50));
    QCOMPARE(m_tree->findItem(block)->text(0), QStringLiteral("Text Block"));
}

void tst_DocLayout::heldPagesAreDeletedTogether()
{
    // A fourth page is needed behind the two held ones. Removing page 2 turns page 3 into 2 and
    // page 4 into 3, so a second removal by the old number 3 would take p4. The count would still
    // be 2; only the checks on p1 and p4 show the difference.
    m_doc->appendPage();
    m_tree->slotDocumentChanged(0);
    CTPage *p1 = m_doc->page(1);
    CTPage *p4 = m_doc->page(4);
    // Pages 2 and 3 held: the second number must be taken after the first removal.
    m_tree->setCurrentItem(pageItem(1, 2));
    // The held selection lasts from this key press to its release. The two items are gathered in
    // between, and heldItems() still has them after the release, when slotDelete() uses them.
    sendKey(m_tree.get(), QEvent::KeyPress, Qt::Key_Control);
    pageItem(1, 2)->setSelected(true);
    pageItem(1, 3)->setSelected(true);
    sendKey(m_tree.get(), QEvent::KeyRelease, Qt::Key_Control);
    QCOMPARE(m_tree->heldItems().size(), 2);
    m_tree->slotDelete();
    QCOMPARE(m_doc->pageCount(), 2);
    QCOMPARE(m_doc->page(1), p1);
    QCOMPARE(m_doc->page(2), p4);
}

void tst_DocLayout::heldSectionsLoseTheirPages()
{
    twoSections();
    // The sections now have 2, 2 and 1 pages. Deleting the first and the third takes 3 of 5 and
    // leaves the 2 of the second, whose first page becomes page 1 of the document. The second
    // section lies between the held ones but is not selected, and holding Shift must not draw it
    // in.
    m_doc->appendSection()->appendPage(true);
    m_tree->slotDocumentChanged(0);
    CTPage *kept = m_doc->section(2)->page(1);
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    m_tree->setCurrentItem(root->child(0));
    sendKey(m_tree.get(), QEvent::KeyPress, Qt::Key_Shift);
    root->child(0)->setSelected(true);
    root->child(2)->setSelected(true);
    sendKey(m_tree.get(), QEvent::KeyRelease, Qt::Key_Shift);
    m_tree->slotDelete();
    QCOMPARE(m_doc->pageCount(), 2);
    QCOMPARE(m_doc->page(1), kept);
}

void tst_DocLayout::controlSelectionStaysInOneSection()
{
    twoSections();
    m_tree->setCurrentItem(pageItem(1, 1));
    sendKey(m_tree.get(), QEvent::KeyPress, Qt::Key_Control);
    // The Select flag adds the item without clearing the others, so the selection model by itself
    // would end with pages of both sections. Going on to section 2 has to drop the pages of
    // section 1, which leaves the last two.
    m_tree->setCurrentItem(pageItem(1, 2), 0, QItemSelectionModel::Select);
    m_tree->setCurrentItem(pageItem(2, 1), 0, QItemSelectionModel::Select);
    m_tree->setCurrentItem(pageItem(2, 2), 0, QItemSelectionModel::Select);
    sendKey(m_tree.get(), QEvent::KeyRelease, Qt::Key_Control);
    QCOMPARE(m_tree->getSelectedObjects(),
             (QList<CTDocObject *> {m_doc->section(2)->page(1), m_doc->section(2)->page(2)}));
}

void tst_DocLayout::dragPages_data()
{
    QTest::addColumn<int>("sourceSection");
    QTest::addColumn<int>("sourcePage");
    QTest::addColumn<int>("targetSection");
    QTest::addColumn<int>("targetPage");
    QTest::addColumn<QList<int>>("order"); // section 1's pages by their original numbers
    // Dropping page 1 on page 2 puts it behind its target, hence 2, 1. A page from the other
    // section is not taken into section 1, so its list stays 1, 2.
    QTest::newRow("within the section") << 1 << 1 << 1 << 2 << QList<int> {2, 1};
    QTest::newRow("onto another section") << 2 << 1 << 1 << 1 << QList<int> {1, 2};
    QTest::newRow("onto itself") << 1 << 1 << 1 << 1 << QList<int> {1, 2};
}

void tst_DocLayout::dragPages()
{
    QFETCH(int, sourceSection);
    QFETCH(int, sourcePage);
    QFETCH(int, targetSection);
    QFETCH(int, targetPage);
    QFETCH(QList<int>, order);
    twoSections();
    const QList<CTPage *> before = m_doc->section(1)->pages();
    dragOnto(pageItem(sourceSection, sourcePage), pageItem(targetSection, targetPage));
    QList<int> now;
    // A page that was not in the section before gives indexOf() -1 and so the number 0, which none
    // of the expected lists contains. A page coming in from elsewhere therefore fails the
    // comparison.
    for (CTPage *p : m_doc->section(1)->pages())
        now << int(before.indexOf(p)) + 1;
    QCOMPARE(now, order);
}

void tst_DocLayout::blockNeverMovesIntoItsDescendant()
{
    CTTextBlock *outer = drawTextBlock(m_doc->page(1), QRect(10, 10, 200, 200));
    auto *inner = new CTTextBlock(std::make_unique<CTRectShape>(QRect(5, 5, 50, 50)), outer, 0);
    m_tree->slotDocumentChanged(3);
    // The outer block is already the parent of the inner one, so moving it in there would close a
    // ring of parents. The checks after it show that both blocks kept their places.
    dragOnto(m_tree->findItem(outer), m_tree->findItem(inner));
    QCOMPARE(outer->page(), m_doc->page(1));
    QVERIFY(!outer->isChild());
    QCOMPARE(inner->parentBlock(), outer);
    // The other way round re-parents: the inner block goes onto the page.
    dragOnto(m_tree->findItem(inner), pageItem(1, 2));
    QCOMPARE(inner->page(), m_doc->page(2));
    QVERIFY(!inner->isChild());
}

void tst_DocLayout::insertOnBookPageProposesTwo()
{
    m_doc->setDocType(2);
    m_tree->slotDocumentChanged(0);
    QCOMPARE(static_cast<CTListViewItem *>(m_tree->topLevelItem(0)->child(0))->menuMask(), 0);
    QString proposed;
    // The hook only reads the fields and accepts, so the number the dialog proposed is the one
    // used: 3 pages and 2 more make 5.
    MessageBox::setDialogHook([&proposed](QDialog *dialog) {
        if (auto *insert = qobject_cast<CTInsertPagesDlg *>(dialog))
            proposed = insert->countField()->text() + QLatin1Char('|') + insert->windowTitle();
        return int(QDialog::Accepted);
    });
    m_tree->setCurrentItem(pageItem(1, 1));
    m_tree->slotInsert();
    QCOMPARE(proposed, QStringLiteral("2|Insert Pages"));
    QCOMPARE(m_doc->pageCount(), 5);
}

void tst_DocLayout::renaming()
{
    QTreeWidgetItem *page = pageItem(1, 1);
    page->setText(0, QStringLiteral("Cover"));
    m_tree->slotItemRenamed(static_cast<CTListViewItem *>(page));
    QCOMPARE(m_doc->page(1)->objectName(), QStringLiteral("Cover"));
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    // The document item does not take a new name: slotItemRenamed() puts the document's base name
    // back, whereas the page above passes its text on as its object name.
    root->setText(0, QStringLiteral("Other"));
    m_tree->slotItemRenamed(static_cast<CTListViewItem *>(root));
    QCOMPARE(root->text(0), m_doc->baseName());
}

void tst_DocLayout::selectedObjects()
{
    QVERIFY(m_tree->getSelectedObjects().isEmpty());
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    QVERIFY(m_tree->getSelectedObjects().isEmpty()); // the document item stands for no object
    CTTextBlock *a = drawTextBlock(m_doc->page(1), QRect(10, 10, 50, 50));
    CTTextBlock *b = drawTextBlock(m_doc->page(1), QRect(100, 10, 50, 50));
    // Two blocks switch the tree to multiple selection, and a single object given to selectBlock()
    // switches it back and replaces the selection. That object may be a page as well as a block.
    m_tree->selectBlocks({a, b});
    QVERIFY(m_tree->multiMode());
    QCOMPARE(m_tree->getSelectedObjects(), (QList<CTDocObject *> {a, b}));
    m_tree->selectBlock(m_doc->page(3));
    QVERIFY(!m_tree->multiMode());
    QCOMPARE(m_tree->getSelectedObjects(), QList<CTDocObject *> {m_doc->page(3)});
}

QTEST_MAIN(tst_DocLayout)
#include "tst_doclayout.moc"
