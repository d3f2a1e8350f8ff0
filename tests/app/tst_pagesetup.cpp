/*
 * Drives File > Page Setup on documents of one or more sections and checks the offered targets,
 * the sizes and margins that result, and the way pages are spread over sections. The usual path is
 * makeDocument() to build the sections, selectInTree() to choose in the layout tree,
 * runPageSetup() to answer the dialog through a hook, and layoutOf() to turn the result into short
 * strings for comparison. The selection has to be made first, because the list in the dialog
 * depends on it. Page pointers collected before the change serve as the pages' identity, so a page
 * that moves to another section still shows its old number.
 */
#include "../document/documentfixture.h"
#include "app/dialogs/pagesetup.h"
#include "app/messagebox.h"
#include "app/parvane.h"
#include "app/widgets/spinbox.h"
#include "document/document.h"
#include "document/page.h"
#include "document/section.h"
#include "document/undo/undostack.h"
#include "document/units.h"
#include "mainwindowfixture.h"
#include "views/documentview.h"
#include "views/navigation/doclayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>

namespace {

// Sends only one half of a keystroke, so a key can stay down across other calls, as Control does
// in selectInTree().
void sendKey(QWidget *widget, QEvent::Type type, int key)
{
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Each section as its width x height and its pages by their number before the change, "-" for
// a section without pages.
QStringList layoutOf(const CTDocument &document, const QList<CTPage *> &numbering)
{
    // A section 595 wide and 842 high with the first and third page gives "595x842:1,3". A page
    // that is not in numbering shows as 0, since indexOf() returns -1 for it.
    QStringList sections;
    for (const CTSection *section : document.sections()) {
        QStringList pages;
        for (CTPage *page : section->pages())
            pages << QString::number(numbering.indexOf(page) + 1);
        sections << QStringLiteral("%1x%2:%3")
                            .arg(section->width())
                            .arg(section->height())
                            .arg(pages.isEmpty() ? QStringLiteral("-") : pages.join(','));
    }
    return sections;
}

QList<CTPage *> pagesOf(const CTDocument &document)
{
    // Pages are numbered from 1 in the document but from 0 in this list, so page 3 is at index 2.
    QList<CTPage *> pages;
    for (int n = 1; n <= document.pageCount(); ++n)
        pages << document.page(uint(n));
    return pages;
}

// A4, in the dialog and in points.
void a4(CTPageSetup *setup)
{
    setup->formatBox()->setCurrentIndex(0);
    // Called directly so that the format takes effect whether or not setting the index of the box
    // triggers the slot.
    setup->slotPageFormatChanged(0);
}

// The size goes through unit 2, which the margin checks below use as well, so rounding in that
// step is part of the expected value.
const int a4Width = toPoints(2, convertUnit(3, 210, 2));
const int a4Height = toPoints(2, convertUnit(3, 297, 2));

} // namespace

// File > Page Setup on what the layout tree selects: which targets it offers, what each
// changes, the regrouping of a text document's pages, undo and the file round trip.
class tst_PageSetup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void applyToItems_data();
    void applyToItems();
    void thisSectionChangesOnlyThatSection();
    void selectedSectionsChangeTogether();
    void pageOfATextDocumentGetsASectionOfItsOwn();
    void pageOfABookKeepsItsSize_data();
    void pageOfABookKeepsItsSize();
    void unchangedSizeMovesNoPage();
    void sectionWithoutPages_data();
    void sectionWithoutPages();
    void doubleSidedPagesMirrorTheirMargins_data();
    void doubleSidedPagesMirrorTheirMargins();

private:
    // Sections of the given page counts in a new document of the kind.
    CTDocument *makeDocument(int kind, const QList<int> &sections);
    // "s2" the second section, "p3" the third page of the document.
    void selectInTree(const QStringList &objects);
    // Runs File > Page Setup on the apply-to item with that text; the dialog's values are
    // changed by the function first. Returns the items the list offered.
    QStringList runPageSetup(const QString &applyTo,
                             const std::function<void(CTPageSetup *)> &change);

    MainWindowFixture m_fixture;
    CTParvane *m_window = nullptr;
};

void tst_PageSetup::initTestCase() { QVERIFY(m_fixture.setUp()); }

void tst_PageSetup::cleanupTestCase() { QVERIFY(m_fixture.tearDown()); }

void tst_PageSetup::init()
{
    m_window = m_fixture.openWindow();
    QVERIFY(m_window);
}

void tst_PageSetup::cleanup() { m_fixture.closeWindow(); }

// Returns null if the document could not be made; the tests check for that before they go on.
CTDocument *tst_PageSetup::makeDocument(int kind, const QList<int> &sections)
{
    int pages = 0;
    for (const int count : sections)
        pages += count;
    if (!m_fixture.newDocument(kind, pages))
        return nullptr;
    CTDocument *document = m_window->document();
    // The last pages go first, each run into a new section right after the first one, so that
    // the first section never runs empty and the pages keep their order.
    const QList<CTPage *> all = pagesOf(*document);
    // One past the last page not yet placed. With {1, 1, 1} it starts at 3: page 3 goes into a new
    // section after the first, then page 2 into another one put between them, which leaves the
    // sections holding 1, 2 and 3.
    int end = pages;
    for (qsizetype s = sections.size() - 1; s > 0; --s) {
        CTSection *section = document->insertSection(1);
        for (int n = end - sections.at(s); n < end; ++n)
            document->movePage(all.at(n), section, -1);
        end -= sections.at(s);
    }
    return document;
}

void tst_PageSetup::selectInTree(const QStringList &objects)
{
    CTDocLayout *tree = CTDocLayout::getDocLayout();
    CTDocument *document = m_window->document();
    QList<QTreeWidgetItem *> items;
    for (const QString &name : objects) {
        const uint number = name.mid(1).toUInt();
        CTDocObject *object = name.startsWith('s')
                ? static_cast<CTDocObject *>(document->section(number))
                : document->page(number);
        items << tree->findItem(object);
        // A failure here leaves only this helper; the calling test runs on, already marked as
        // failed.
        QVERIFY(items.last());
    }
    // With no names the tree is left as it is, which is what the "nothing selected" row needs.
    if (items.isEmpty())
        return;
    tree->setCurrentItem(items.first());
    if (items.size() == 1)
        return;
    // Control is held while the other items are added and let go afterwards, as when several are
    // picked by hand.
    sendKey(tree, QEvent::KeyPress, Qt::Key_Control);
    // The first item comes round again. Select only adds, so it stays selected, where Toggle would
    // take it out.
    for (QTreeWidgetItem *item : std::as_const(items))
        tree->setCurrentItem(item, 0, QItemSelectionModel::Select);
    sendKey(tree, QEvent::KeyRelease, Qt::Key_Control);
}

QStringList tst_PageSetup::runPageSetup(const QString &applyTo,
                                        const std::function<void(CTPageSetup *)> &change)
{
    // Stays empty if the dialog never appears, so a missing dialog shows up as a wrong list in the
    // tests that compare it.
    QStringList offered;
    // Captures by reference, which works because the hook runs while slotPageSetup() is still
    // being executed and is taken away right after it.
    MessageBox::setDialogHook([&](QDialog *dialog) {
        auto *setup = qobject_cast<CTPageSetup *>(dialog);
        if (!setup)
            return int(QDialog::Rejected);
        offered = itemsOf(setup->applyToBox());
        const int index = offered.indexOf(applyTo);
        // A text that is not in the list, such as the empty one from applyToItems(), cancels the
        // dialog. The document stays unchanged and the list is still returned.
        if (index < 0)
            return int(QDialog::Rejected);
        setup->applyToBox()->setCurrentIndex(index);
        // The target is chosen before change() runs, because the controls depend on it:
        // pageOfABookKeepsItsSize() looks in its function at which ones are enabled.
        setup->slotApplyTo(index);
        if (change)
            change(setup);
        setup->slotOnOK();
        // Hands back the result the dialog itself set in slotOnOK(), so an OK that the dialog
        // refuses is not reported as accepted.
        return setup->result();
    });
    m_window->slotPageSetup();
    MessageBox::setDialogHook({});
    return offered;
}

void tst_PageSetup::applyToItems_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("sections");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("offered");
    const QString whole = QStringLiteral("Whole document");
    QTest::newRow("nothing selected")
            << 1 << QList<int> {3} << QStringList() << QStringList {whole};
    // A single section is the same as the whole document, so it gets no item of its own; the same
    // goes for the only page further down.
    QTest::newRow("the one section")
            << 1 << QList<int> {3} << QStringList {"s1"} << QStringList {whole};
    QTest::newRow("a section of two")
            << 1 << QList<int> {2, 1} << QStringList {"s1"} << QStringList {whole, "This section"};
    // Once more than one object is selected there is a single item for them all, whether they are
    // sections or, as in a later row, pages.
    QTest::newRow("two sections") << 1 << QList<int> {2, 1} << QStringList {"s1", "s2"}
                                  << QStringList {whole, "Selection only"};
    QTest::newRow("a page of the one section")
            << 1 << QList<int> {3} << QStringList {"p2"} << QStringList {whole, "This page"};
    // Page 3 is all there is in the second section, so "This page" would mean the same as "This
    // section" and only the latter is listed. In the next row page 1 shares its section with page
    // 2, and both are offered.
    QTest::newRow("a page alone in its section")
            << 1 << QList<int> {2, 1} << QStringList {"p3"} << QStringList {whole, "This section"};
    QTest::newRow("a page among two sections") << 1 << QList<int> {2, 1} << QStringList {"p1"}
                                               << QStringList {whole, "This section", "This page"};
    QTest::newRow("two pages") << 1 << QList<int> {3} << QStringList {"p1", "p3"}
                               << QStringList {whole, "Selection only"};
    QTest::newRow("a page of a book")
            << 2 << QList<int> {4} << QStringList {"p2"} << QStringList {whole, "This page"};
    QTest::newRow("the only page")
            << 1 << QList<int> {1} << QStringList {"p1"} << QStringList {whole};
}

void tst_PageSetup::applyToItems()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, sections);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, offered);
    QVERIFY(makeDocument(kind, sections));
    selectInTree(selected);
    QCOMPARE(runPageSetup(QString(), {}), offered);
}

void tst_PageSetup::thisSectionChangesOnlyThatSection()
{
    CTDocument *document = makeDocument(1, {2, 2});
    QVERIFY(document);
    const QList<CTPage *> pages = pagesOf(*document);
    const QStringList before = layoutOf(*document, pages);
    const int margin = pages.at(0)->topMargin();
    // Page 4 stands for its section here: the change must reach page 3 too, which was not
    // selected, but not pages 1 and 2.
    selectInTree({"p4"});
    runPageSetup(QStringLiteral("This section"), [](CTPageSetup *setup) {
        a4(setup);
        setup->marginBox(0)->setValue(1.0);
    });
    QCOMPARE(layoutOf(*document, pages),
             QStringList({before.first(), QStringLiteral("%1x%2:3,4").arg(a4Width).arg(a4Height)}));
    QCOMPARE(pages.at(2)->topMargin(), toPoints(2, 1.0));
    QCOMPARE(pages.at(3)->topMargin(), toPoints(2, 1.0));
    QCOMPARE(pages.at(0)->topMargin(), margin);
}

void tst_PageSetup::selectedSectionsChangeTogether()
{
    CTDocument *document = makeDocument(1, {1, 1, 1});
    QVERIFY(document);
    const QList<CTPage *> pages = pagesOf(*document);
    const QStringList before = layoutOf(*document, pages);
    // The second section lies between the selected ones and must keep its size, which shows that
    // the selection is not treated as a range.
    selectInTree({"s1", "s3"});
    runPageSetup(QStringLiteral("Selection only"), a4);
    const QString newSize = QStringLiteral("%1x%2:").arg(a4Width).arg(a4Height);
    QCOMPARE(layoutOf(*document, pages), QStringList({newSize + "1", before.at(1), newSize + "3"}));
}

// The middle page of three gets the new size in a section of its own; the pages before and after
// keep the old size in sections of theirs, and the section that held them all, emptied, goes with
// the same undo step, which puts everything back. The file keeps what the change made.
void tst_PageSetup::pageOfATextDocumentGetsASectionOfItsOwn()
{
    CTDocument *document = makeDocument(1, {3});
    QVERIFY(document);
    const QList<CTPage *> pages = pagesOf(*document);
    const QStringList before = layoutOf(*document, pages);
    // The part before the colon, with the colon put back: "595x842:1,2,3" gives "595x842:", to
    // which the expected page numbers are added.
    const QString oldSize = before.first().section(':', 0, 0) + ':';
    const QString newSize = QStringLiteral("%1x%2:").arg(a4Width).arg(a4Height);
    const int frames = document->undoStack()->frameCount();
    selectInTree({"p2"});
    runPageSetup(QStringLiteral("This page"), a4);

    const QStringList after = layoutOf(*document, pages);
    QCOMPARE(after, QStringList({oldSize + "1", newSize + "2", oldSize + "3"}));
    // The regrouping may change which section a page is in, but not the order of the pages in the
    // document.
    QCOMPARE(pagesOf(*document), pages);
    // Only the steps added since frames was read are compared, so exactly one must have been made
    // for the whole regrouping.
    QCOMPARE(frameNames(document->undoStack()).mid(frames), QStringList {"Page setup"});
    // The tree follows the new sections.
    QCOMPARE(CTDocLayout::getDocLayout()->topLevelItem(0)->childCount(), 3);

    document->undoStack()->undo(0);
    // Compared by the page pointers from before the change, so undo has to bring back the same
    // page objects and not copies of them.
    QCOMPARE(layoutOf(*document, pages), before);
    QCOMPARE(pagesOf(*document), pages);
    document->undoStack()->redo(0);
    QCOMPARE(layoutOf(*document, pages), after);

    const QString fileName = m_fixture.server().path(QStringLiteral("regrouped.ppd"));
    QVERIFY(m_window->saveDocument(fileName));
    QVERIFY(m_window->openDocument(fileName));
    CTDocument *read = m_window->document();
    // The pages read from the file are new objects, so they are numbered from their own document;
    // the strings then agree if sizes and grouping do.
    QCOMPARE(layoutOf(*read, pagesOf(*read)), after);
}

void tst_PageSetup::pageOfABookKeepsItsSize_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("book") << 2;
    QTest::newRow("newspaper") << 3;
}

// Only the margins of the page can change; the size controls are off and no page moves.
void tst_PageSetup::pageOfABookKeepsItsSize()
{
    QFETCH(int, kind);
    CTDocument *document = makeDocument(kind, {3});
    QVERIFY(document);
    const QList<CTPage *> pages = pagesOf(*document);
    const QStringList before = layoutOf(*document, pages);
    const int margin = pages.at(0)->topMargin();
    selectInTree({"p2"});
    // Starts as true so that the test fails if the dialog never opens and the function below is
    // not run.
    bool sizeEnabled = true;
    runPageSetup(QStringLiteral("This page"), [&](CTPageSetup *setup) {
        sizeEnabled = setup->formatBox()->isEnabled() || setup->widthBox()->isEnabled();
        // The size is set although its controls are off, so the check below also covers that OK
        // does not apply it to the section.
        a4(setup);
        setup->marginBox(0)->setValue(1.0);
    });
    QVERIFY(!sizeEnabled);
    QCOMPARE(layoutOf(*document, pages), before);
    QCOMPARE(pages.at(1)->topMargin(), toPoints(2, 1.0));
    QCOMPARE(pages.at(0)->topMargin(), margin);
}

void tst_PageSetup::unchangedSizeMovesNoPage()
{
    CTDocument *document = makeDocument(1, {3});
    QVERIFY(document);
    const QList<CTPage *> pages = pagesOf(*document);
    const QStringList before = layoutOf(*document, pages);
    const int margin = pages.at(1)->topMargin();
    // Pages 1 and 3 get a new margin but no new size, so all three stay in one section; page 2
    // between them must keep its margin.
    selectInTree({"p1", "p3"});
    runPageSetup(QStringLiteral("Selection only"),
                 [](CTPageSetup *setup) { setup->marginBox(0)->setValue(1.5); });
    QCOMPARE(layoutOf(*document, pages), before);
    QCOMPARE(pages.at(0)->topMargin(), toPoints(2, 1.5));
    QCOMPARE(pages.at(1)->topMargin(), margin);
    QCOMPARE(pages.at(2)->topMargin(), toPoints(2, 1.5));
}

void tst_PageSetup::sectionWithoutPages_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("text document") << 1;
    QTest::newRow("book") << 2;
    QTest::newRow("newspaper") << 3;
}

// A section left without pages, however it came about, is shown, listed and kept by the file.
void tst_PageSetup::sectionWithoutPages()
{
    QFETCH(int, kind);
    CTDocument *document = makeDocument(kind, {1, 1});
    QVERIFY(document);
    // Goes in after the first section, so the empty one is second and the section with page 2
    // becomes the third.
    QVERIFY(document->insertSection(1));
    const QList<CTPage *> pages = pagesOf(*document);
    const QStringList layout = layoutOf(*document, pages);
    // Everything after the colon, which layoutOf() sets to a dash when there is no page to list.
    QCOMPARE(layout.at(1).section(':', 1), QStringLiteral("-"));

    const QTreeWidgetItem *root = CTDocLayout::getDocLayout()->topLevelItem(0);
    QCOMPARE(root->childCount(), 3);
    QCOMPARE(root->child(1)->childCount(), 0);
    QCOMPARE(root->child(2)->childCount(), 1);
    CTDocumentView *view = m_window->documentView();
    view->slotRepaintViewport();
    // The last page lies behind the empty section, so the view has to get past it to scroll there
    // and draw.
    view->scrollToPage(pages.last());
    QVERIFY(!view->grab().isNull());

    selectInTree({"s2"});
    QCOMPARE(runPageSetup(QStringLiteral("This section"), a4),
             QStringList({"Whole document", "This section"}));
    // The size belongs to the section itself, so it can be set and later read from the file even
    // though no page carries it.
    QCOMPARE(document->section(2)->width(), a4Width);

    const QString fileName = m_fixture.server().path(QStringLiteral("emptysection.ppd"));
    QVERIFY(m_window->saveDocument(fileName));
    QVERIFY(m_window->openDocument(fileName));
    CTDocument *read = m_window->document();
    QCOMPARE(read->sectionCount(), 3);
    QCOMPARE(read->section(2)->pageCount(), 0);
    QCOMPARE(read->section(2)->width(), a4Width);
    QCOMPARE(read->pageCount(), 2);
    QCOMPARE(CTDocLayout::getDocLayout()->topLevelItem(0)->childCount(), 3);
    QVERIFY(!m_window->documentView()->grab().isNull());
}

void tst_PageSetup::doubleSidedPagesMirrorTheirMargins_data()
{
    QTest::addColumn<bool>("bySetup"); // else set in File > New
    QTest::newRow("File > New") << false;
    QTest::newRow("Page Setup") << true;
}

// The fields read Inside and Outside and the preview mirrors them: a left-hand page of a
// double-sided book has its inside margin on the right, its outside margin on the left.
void tst_PageSetup::doubleSidedPagesMirrorTheirMargins()
{
    QFETCH(bool, bySetup);
    // Written for CTNewFileDlg but also passed to runPageSetup(), which works because a
    // CTPageSetup pointer converts to that type. One function thus fills in both dialogs.
    const auto twoSided = [](CTNewFileDlg *dialog) {
        // The box is found by its label. Should the label differ, nothing is ticked and the
        // isDoubleSided() check below fails.
        for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
            if (box->text() == QStringLiteral("Double sided"))
                box->setChecked(true);
        }
        dialog->marginBox(2)->setValue(1.4);
        dialog->marginBox(3)->setValue(0.6);
    };
    // Both ways must end in the same four pages: either the document is made first and then
    // changed as a whole, with nothing picked in the tree, or the values are given when it is
    // created.
    if (bySetup) {
        QVERIFY(m_fixture.newDocument(2, 4));
        runPageSetup(QStringLiteral("Whole document"), twoSided);
    } else {
        MessageBox::setDialogHook([&twoSided](QDialog *dialog) {
            auto *newFile = qobject_cast<CTNewFileDlg *>(dialog);
            if (!newFile)
                return int(QDialog::Rejected);
            newFile->slotSetDocType(1);
            newFile->pageCountBox()->setValue(4);
            twoSided(newFile);
            newFile->slotOnOK();
            return newFile->result();
        });
        m_window->slotFileNew();
        MessageBox::setDialogHook({});
    }
    CTDocument *document = m_window->document();
    QVERIFY(document);
    QCOMPARE(document->pageCount(), 4);
    QVERIFY(document->section(1)->isDoubleSided());
    // Converted with the document's own unit, since the dialog's numbers are read in that unit.
    const int inside = toPoints(document->unit(), 1.4);
    const int outside = toPoints(document->unit(), 0.6);
    for (uint n = 1; n <= 4; ++n) {
        const CTPage *page = document->page(n);
        // Even pages are left-hand ones. Page 1 has 1.4 on its left and 0.6 on its right, page 2
        // has 0.6 on its left and 1.4 on its right.
        const bool leftHand = n % 2 == 0;
        QCOMPARE(page->leftMargin(), leftHand ? outside : inside);
        QCOMPARE(page->rightMargin(), leftHand ? inside : outside);
    }
}

QTEST_MAIN(tst_PageSetup)
#include "tst_pagesetup.moc"
