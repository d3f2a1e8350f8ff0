/*
 * Tests how a document's undo stack takes back and repeats edits to rows, margins, pages and
 * sections, and how long it keeps removed objects alive. Each test builds a small document, edits
 * it through the public calls, then steps the stack back or forward and compares the result with a
 * state recorded earlier. Chains of linked text blocks are checked most closely, since removing a
 * page must close the gap and undo must reopen it. Lifetime tests hold pages and sections in
 * QPointer, which turns null on destruction, and drop frames by closing the document, lowering the
 * undo level or making a new edit.
 */
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/docundo.h"
#include "document/page.h"
#include "document/section.h"
#include "document/undo/undostack.h"
#include "text/model/textcontainer.h"

#include "documentfixture.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

class tst_DocUndo : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test. A slot with the suffix _data is not a test itself:
    // it fills the table for the slot of the same name, which then runs once per row.
    void rowsUndoAndRedo();
    void insertedOnlySectionUndoesAndRedoes();
    void removedPageComesBackLinked();
    void removedAgainAfterUndo_data();
    void removedAgainAfterUndo();
    void removedPageBlockGoesBackToItsChain_data();
    void removedPageBlockGoesBackToItsChain();
    void removedPagesKeepTheChainsAroundAnUnlinkedBlock_data();
    void removedPagesKeepTheChainsAroundAnUnlinkedBlock();
    void removedSectionKeepsItsUnlinkedBlock();
    void marginsAreOneRecord();
    void doubleSidedUndoSwapsBack();
    void droppedInsertionFreesThePage();
    void droppedRecordsOfSectionAndOnlyPage_data();
    void droppedRecordsOfSectionAndOnlyPage();
    void sectionAndItsPagesGoneInTwoFrames_data();
    void sectionAndItsPagesGoneInTwoFrames();
    void olderRecordDoesNotFreeAHeldSection();
    void undoneSectionsLeaveTheMainChain_data();
    void undoneSectionsLeaveTheMainChain();

private:
    // Shared by the tests, as Qt Test runs every slot on one object of this class. It supplies the
    // path of the file that the last test saves and reopens.
    DocumentEnvironment m_environment;
};

void tst_DocUndo::rowsUndoAndRedo()
{
    // Two edits make two frames, so one undo leads from 5 rows to 2 and still leaves a frame to
    // undo. The spy is created after both edits and therefore counts the undo's signal alone.
    auto doc = newTextDocument(1);
    QVERIFY(doc->setRows(2));
    QVERIFY(doc->setRows(5));
    QSignalSpy spy(doc.get(), &CTDocument::signalDocumentChanged);
    doc->undoStack()->undo(0);
    QCOMPARE(doc->rows(), 2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), int(CTDocument::SectionsChanged));
    QVERIFY(doc->undoEnabled());
    doc->undoStack()->redo(0);
    QCOMPARE(doc->rows(), 5);
    QCOMPARE(frameNames(doc->undoStack()), (QStringList {"Set Row", "Set Row"}));
}

void tst_DocUndo::insertedOnlySectionUndoesAndRedoes()
{
    CTDocument doc;
    doc.connectSignals();
    CTSection *section = doc.appendSection();
    QCOMPARE(frameNames(doc.undoStack()), QStringList {QStringLiteral("Insert section")});
    doc.undoStack()->undo(0);
    QCOMPARE(doc.sectionCount(), 0);
    doc.undoStack()->redo(0);
    // Comparing pointers shows that redo puts the same section object back rather than building a
    // new one.
    QCOMPARE(doc.section(1), section);
}

void tst_DocUndo::removedPageComesBackLinked()
{
    auto doc = newTextDocument(3);
    CTPage *page = doc->page(2);
    CTTextBlock *user = drawTextBlock(page, QRect(50, 50, 100, 100));
    // Taken before the removal, so the list still holds the block of page 2 while that page is out
    // of the document. After the removal the chain must run straight from the first block to the
    // third.
    const QList<CTTextBlock *> chain = defaultBlocks(*doc);

    QVERIFY(doc->section(1)->removePage(2));
    QCOMPARE(chainOf(chain.first()), (QList<CTTextBlock *> {chain.at(0), chain.at(2)}));
    QVERIFY(!page->contains(user));

    doc->undoStack()->undo(0);
    QCOMPARE(doc->page(2), page);
    // The order matters here: the default block comes first and the drawn one second, as before
    // the removal.
    QCOMPARE(page->blocks(), (QList<CTBlock *> {chain.at(1), user}));
    QCOMPARE(chainOf(chain.first()), chain);
    QCOMPARE(page->objectName(), QStringLiteral("Page 1.2"));
}

namespace {
// The test tables carry these values as int, which lets QTest::addColumn work without registering
// the enum as a metatype.
enum Arrangement { LinkedBeforeDrawn, LinkedAfterDrawn, Alone };

// Clears the paragraphs first, because appendPlainText adds to what the container already holds.
void setText(CTTextBlock *block, const QString &text)
{
    block->textContainer()->paragraphs().clear();
    block->textContainer()->appendPlainText(text);
}
} // namespace

void tst_DocUndo::removedPageBlockGoesBackToItsChain_data()
{
    QTest::addColumn<int>("arrangement");
    QTest::addColumn<int>("removed");
    QTest::newRow("first page's block linked before a drawn block") << int(LinkedBeforeDrawn) << 1;
    QTest::newRow("last page's block linked after a drawn block") << int(LinkedAfterDrawn) << 2;
    QTest::newRow("a block unlinked from the others") << int(Alone) << 1;
}

// Two pages; the user has taken a page's default block out of the page-order chain. Undoing the
// removal of its page gives it back the chain it was in, not the one of the pages.
void tst_DocUndo::removedPageBlockGoesBackToItsChain()
{
    // The drawn block is on page 1. In the first row it leaves together with the page block it is
    // linked to; in the second, page 2 goes and the drawn block stays, so the chain is cut between
    // a removed and a remaining page.
    QFETCH(int, arrangement);
    QFETCH(int, removed);
    auto doc = newTextDocument(2);
    const QList<CTTextBlock *> pages = defaultBlocks(*doc);
    setText(pages.first(), QStringLiteral("Page text"));
    CTTextBlock *drawn = drawTextBlock(doc->page(1), QRect(60, 60, 200, 200));
    setText(drawn, QStringLiteral("Drawn text"));
    // Page numbers start at 1 and the list at 0, hence the subtraction.
    CTTextBlock *moved = pages.at(removed - 1);
    if (arrangement == Alone) {
        moved->slotUnlink();
        setText(moved, QStringLiteral("Own text"));
    } else {
        // The slot called here settles on which side of the drawn block the page block will stand;
        // linkTo is the same call for both arrangements, so the slot has to run first.
        arrangement == LinkedAfterDrawn ? moved->slotLinkAfter() : moved->slotLinkBefore();
        QVERIFY(moved->canLinkTo(drawn));
        moved->linkTo(drawn);
    }
    // Reads the chains through block pointers saved before the removal. That works after an undo
    // only because the same blocks return, so it is not called while the page is out.
    const auto chains = [&] {
        QList<QList<CTTextBlock *>> list;
        for (CTTextBlock *b : {pages.at(0), pages.at(1), drawn})
            list << chainOf(b);
        return list;
    };
    const auto texts = [&] {
        return QStringList {pages.at(0)->textContainer()->plainText(),
                            pages.at(1)->textContainer()->plainText(),
                            drawn->textContainer()->plainText()};
    };
    const QList<QList<CTTextBlock *>> before = chains();
    const QStringList textsBefore = texts();
    CTPage *page = doc->page(uint(removed));

    QCOMPARE(doc->removePages(uint(removed), 1), 1u);
    doc->undoStack()->undo(0);
    QCOMPARE(doc->page(uint(removed)), page);
    QCOMPARE(chains(), before);
    QCOMPARE(texts(), textsBefore);

    // The second round checks that redo leaves the record able to restore the chains and texts
    // once more.
    doc->undoStack()->redo(0);
    QCOMPARE(doc->pageCount(), 1);
    doc->undoStack()->undo(0);
    QCOMPARE(chains(), before);
    QCOMPARE(texts(), textsBefore);
}

namespace {

// Each page's default block as the user sees it: which chain it is in, where, and the text of
// that chain.
QStringList chainsByPage(const CTDocument &document)
{
    // With three pages and the second block unlinked, chain 1-3 holding "main" and the lone block
    // holding "own" give "1-3:main", "2:own", "1-3:main". A chained block that is no page's
    // default block would show as 0, since indexOf returns -1.
    const QList<CTTextBlock *> blocks = defaultBlocks(document);
    QStringList seen;
    for (CTTextBlock *block : blocks) {
        QStringList pages;
        for (CTTextBlock *b : chainOf(block))
            pages.append(QString::number(blocks.indexOf(b) + 1));
        seen.append(pages.join(u'-') + u':' + block->textContainer()->plainText().trimmed());
    }
    return seen;
}

} // namespace

void tst_DocUndo::removedPagesKeepTheChainsAroundAnUnlinkedBlock_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("unlinked");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("count");
    // The columns are total pages, unlinked page, first page removed and number removed. The third
    // row, 5, 4, 2, 2, takes pages 2 and 3 out of five while the block of page 4 stands alone.
    QTest::newRow("the page before the unlinked one") << 4 << 3 << 2 << 1;
    QTest::newRow("the first page, before the unlinked one") << 3 << 2 << 1 << 1;
    QTest::newRow("two pages before the unlinked one") << 5 << 4 << 2 << 2;
    QTest::newRow("the unlinked page with its own text") << 3 << 2 << 2 << 1;
    QTest::newRow("the last page, after the unlinked one") << 3 << 2 << 3 << 1;
}

void tst_DocUndo::removedPagesKeepTheChainsAroundAnUnlinkedBlock()
{
    QFETCH(int, pages);
    QFETCH(int, unlinked);
    QFETCH(int, removed);
    QFETCH(int, count);
    auto doc = newTextDocument(pages);
    CTTextBlock *lone = defaultBlocks(*doc).at(unlinked - 1);
    lone->slotUnlink();
    // Text is added after the unlinking, so "own" and "main" land in separate chains and a block
    // restored to the wrong one shows in the strings.
    lone->textContainer()->appendPlainText(QStringLiteral("own"));
    defaultBlocks(*doc).first()->textContainer()->appendPlainText(QStringLiteral("main"));
    const QStringList before = chainsByPage(*doc);

    QCOMPARE(doc->removePages(uint(removed), uint(count)), uint(count));
    // This state is only recorded, not checked against fixed values; it serves to prove that redo
    // arrives where the first removal did.
    const QStringList after = chainsByPage(*doc);
    doc->undoStack()->undo(0);
    QCOMPARE(chainsByPage(*doc), before);
    doc->undoStack()->redo(0);
    QCOMPARE(chainsByPage(*doc), after);
    doc->undoStack()->undo(0);
    QCOMPARE(chainsByPage(*doc), before);
}

void tst_DocUndo::removedSectionKeepsItsUnlinkedBlock()
{
    auto doc = newTextDocument(2);
    QVERIFY(doc->insertSections(1, 1));
    QVERIFY(doc->section(2)->appendPage(true));
    // Index 2 is page 3, the first page of section 2, because section 1 has two pages. Its
    // neighbour on page 4 stays linked to the main chain.
    CTTextBlock *lone = defaultBlocks(*doc).at(2);
    lone->slotUnlink();
    lone->textContainer()->appendPlainText(QStringLiteral("own"));
    const QStringList before = chainsByPage(*doc);

    QVERIFY(doc->removeSection(2));
    doc->undoStack()->undo(0);
    QCOMPARE(chainsByPage(*doc), before);
    doc->undoStack()->redo(0);
    doc->undoStack()->undo(0);
    QCOMPARE(chainsByPage(*doc), before);
}

void tst_DocUndo::removedAgainAfterUndo_data()
{
    QTest::addColumn<bool>("section");
    QTest::newRow("page") << false;
    QTest::newRow("section") << true;
}

// Removing again what an undo brought back drops the redo list, whose removal record held it: it
// freed the page or section that was being taken out.
void tst_DocUndo::removedAgainAfterUndo()
{
    QFETCH(bool, section);
    auto doc = newTextDocument(2);
    if (section) {
        QVERIFY(doc->insertSections(1, 1));
        QVERIFY(doc->section(2)->appendPage(true));
    }
    const QStringList before = chainsByPage(*doc);
    // Both variants give a bool, so the test body is the same for a page and a section. Page 1 is
    // removed in the one case, the whole two-page section 2 in the other.
    const auto remove = [&] { return section ? doc->removeSection(2) != nullptr
                                             : doc->removePages(1, 1) == 1; };
    QVERIFY(remove());
    doc->undoStack()->undo(0);
    QCOMPARE(chainsByPage(*doc), before);
    // The new removal record takes hold of the very objects that the undone record still refers
    // to, and that older record is discarded in the same step.
    QVERIFY(remove());
    const QStringList removed = chainsByPage(*doc);
    doc->undoStack()->undo(0);
    QCOMPARE(chainsByPage(*doc), before);
    doc->undoStack()->redo(0);
    QCOMPARE(chainsByPage(*doc), removed);
}

void tst_DocUndo::marginsAreOneRecord()
{
    auto doc = newTextDocument(1);
    CTPage *page = doc->page(1);
    QVERIFY(page->setMargins(50, 60, 70, 80));
    // The arguments are top, bottom, left, right. The block starts at x 70 and y 50; its width is
    // 638 less 70 and 80, which is 488, and its height 825 less 50 and 60, which is 715.
    QCOMPARE(page->defaultBlock()->boundingRect(), QRect(70, 50, 638 - 150, 825 - 110));
    QCOMPARE(frameNames(doc->undoStack()), QStringList {QStringLiteral("Set Margins")});
    doc->undoStack()->undo(0);
    // A single undo must restore all four margins. They were 38 each: 638 - 76 is 562 and 825 - 76
    // is 749.
    QCOMPARE(page->contentRect(), QRect(38, 38, 562, 749));
    QCOMPARE(page->defaultBlock()->boundingRect(), page->contentRect());
}

void tst_DocUndo::doubleSidedUndoSwapsBack()
{
    auto doc = newTextDocument(2);
    CTPage *second = doc->page(2);
    // Left becomes 10 and right 90. Turning on double-sided swaps them on this second page, so the
    // left margin reads 90 until undo.
    QVERIFY(second->setMargins(-1, -1, 10, 90));
    QVERIFY(doc->section(1)->setDoubleSided(true));
    QCOMPARE(second->leftMargin(), 90);
    doc->undoStack()->undo(0);
    QVERIFY(!doc->section(1)->isDoubleSided());
    QCOMPARE(second->leftMargin(), 10);
    QCOMPARE(second->rightMargin(), 90);
}

void tst_DocUndo::droppedInsertionFreesThePage()
{
    auto doc = newTextDocument(1);
    QPointer<CTPage> inserted = doc->section(1)->appendPage(true);
    doc->undoStack()->undo(0);
    // After the undo the page is out of the document but still alive, held for a possible redo.
    QVERIFY(inserted);
    QVERIFY(doc->setRows(4)); // discards the undone frame and its page
    QVERIFY(!inserted);

    // A frame that falls out of the history leaves the page it inserted where it is.
    doc->undoStack()->setUndoLevel(1, nullptr);
    // With room for one frame, the row change below pushes this insertion out. The page belongs to
    // the document by then, so dropping the record must not delete it.
    QPointer<CTPage> kept = doc->section(1)->appendPage(true);
    QVERIFY(doc->setRows(5));
    QVERIFY(kept);
    QCOMPARE(doc->page(2), kept.data());
}

void tst_DocUndo::droppedRecordsOfSectionAndOnlyPage_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("document closed") << 0;
    QTest::newRow("frame falls out of the history") << 1;
    QTest::newRow("undone and discarded") << 2;
}

void tst_DocUndo::droppedRecordsOfSectionAndOnlyPage()
{
    QFETCH(int, how);
    auto doc = newTextDocument(1);
    QVERIFY(doc->insertSections(1, 1));
    // QPointer lets the test ask whether the objects are gone without touching freed memory.
    QPointer<CTSection> section = doc->section(2);
    QPointer<CTPage> page = section->page(1);

    // The section goes with its only page, in one frame.
    QVERIFY(doc->removePages(2, 1) == 1);
    QCOMPARE(doc->sectionCount(), 1);
    QCOMPARE(frameNames(doc->undoStack()).last(), QStringLiteral("Remove page(s)"));

    switch (how) {
    case 0:
        doc.reset(); // the sanitizers watch the records free section and page
        QVERIFY(!section && !page);
        // The document pointer is null here, so the page count check after the switch must be
        // skipped.
        return;
    case 1:
        // The limit of one frame leaves just the removal, and the row change then replaces it,
        // which frees the section and its page.
        doc->undoStack()->setUndoLevel(1, nullptr);
        QVERIFY(doc->setRows(3));
        QVERIFY(!section && !page);
        break;
    default:
        doc->undoStack()->undo(0);
        QCOMPARE(doc->section(2), section.data());
        QCOMPARE(section->page(1), page.data());
        QCOMPARE(chainOf(defaultBlocks(*doc).first()), defaultBlocks(*doc));
        // The second undo takes back the insertion too. Both frames are now in the redo list, and
        // the row change discards them together.
        doc->undoStack()->undo(0);
        QVERIFY(doc->setRows(3));
        QVERIFY(!section && !page);
        break;
    }
    QCOMPARE(doc->pageCount(), 1);
}

void tst_DocUndo::sectionAndItsPagesGoneInTwoFrames_data()
{
    QTest::addColumn<bool>("close");
    // Closing frees the newest frame first, a full history the oldest.
    QTest::newRow("document closed") << true;
    QTest::newRow("frames fall out of the history") << false;
}

void tst_DocUndo::sectionAndItsPagesGoneInTwoFrames()
{
    QFETCH(bool, close);
    auto doc = newTextDocument(1);
    QVERIFY(doc->insertSections(1, 1));
    CTSection *section = doc->section(2);
    section->appendPage(true);
    drawTextBlock(section->page(2), QRect(50, 50, 80, 80));
    QPointer<CTSection> gone = section;
    QPointer<CTPage> first = section->page(1);
    QPointer<CTPage> second = section->page(2);

    QCOMPARE(doc->removePages(2, 1), 1u); // one frame: the first page of section 2
    // The same number names a different page: once page 2 is gone, the section's second page moves
    // up from 3 to 2.
    QCOMPARE(doc->removePages(2, 1), 1u); // the next: its last page, and the section with it
    QCOMPARE(doc->sectionCount(), 1);
    QCOMPARE(chainOf(defaultBlocks(*doc).first()), defaultBlocks(*doc));
    if (close) {
        doc.reset();
    } else {
        // Lowering the level drops the older frame, with the first page; the row change drops the
        // newer one, with the last page and the section.
        doc->undoStack()->setUndoLevel(1, nullptr);
        QVERIFY(doc->setRows(3));
    }
    QVERIFY(!gone && !first && !second);
}

void tst_DocUndo::olderRecordDoesNotFreeAHeldSection()
{
    auto doc = newTextDocument(1);
    QVERIFY(doc->insertSections(1, 1));
    CTSection *section = doc->section(2);
    // Makes a record that refers to the section without having removed it. When that record is
    // dropped, the section is held by the later removal, whose undo must still find it with width
    // 700.
    QVERIFY(section->setWidth(700));
    QVERIFY(doc->removeSection(2u));
    // Only the removal's frame remains; the width record goes, and the section must stay.
    doc->undoStack()->setUndoLevel(1, nullptr);
    QCOMPARE(doc->undoStack()->frameCount(), 1);
    doc->undoStack()->undo(0);
    QCOMPARE(doc->section(2), section);
    QCOMPARE(section->width(), 700);
}

void tst_DocUndo::undoneSectionsLeaveTheMainChain_data()
{
    QTest::addColumn<int>("sectionsBefore");
    QTest::newRow("after the only section") << 1;
    QTest::newRow("between two sections") << 2;
}

void tst_DocUndo::undoneSectionsLeaveTheMainChain()
{
    QFETCH(int, sectionsBefore);
    auto doc = newTextDocument(2);
    if (sectionsBefore == 2)
        QVERIFY(doc->insertSections(1, 1));
    // Two pages, or three with the extra section. Each inserted section brings one page, so the
    // chain grows to four or five blocks and must shrink back on undo.
    const int pages = doc->pageCount();
    QVERIFY(doc->insertSections(1, 2));
    QCOMPARE(chainOf(defaultBlocks(*doc).first()).size(), pages + 2);
    doc->undoStack()->undo(0);
    QCOMPARE(chainOf(defaultBlocks(*doc).first()), defaultBlocks(*doc));
    QVERIFY(doc->setRows(2)); // discards the undone frame with its sections

    // What is saved links only blocks that are in the file.
    const QString file = m_environment.path(QStringLiteral("chain.xml"));
    // The document is moved into the call, so from here on only the reopened copy may be used.
    auto copy = reopen(std::move(doc), file);
    QVERIFY(copy);
    const QString text = QString::fromLatin1(fileBytes(file));
    // The whitespace before ID keeps PrevID and NextID from matching, so this collects the blocks'
    // and other elements' own numbers, never a link.
    static const QRegularExpression ids(QStringLiteral("\\sID=\"(\\d+)\""));
    static const QRegularExpression links(QStringLiteral("(?:Prev|Next)ID=\"(\\d+)\""));
    // Zero is entered up front so that a link of 0 passes without an element of that number. All
    // numbers are gathered before the links are checked, because a link may point to an element
    // further down.
    QSet<QString> written {QStringLiteral("0")};
    for (const auto &m : ids.globalMatch(text))
        written.insert(m.captured(1));
    for (const auto &m : links.globalMatch(text))
        QVERIFY2(written.contains(m.captured(1)), qPrintable(m.captured(0)));
    QCOMPARE(copy->pageCount(), pages);
    QCOMPARE(chainOf(defaultBlocks(*copy).first()), defaultBlocks(*copy));

    // Redone, the sections' blocks join again in page order.
    copy->undoStack()->setUndoLevel(10, nullptr);
    QVERIFY(copy->insertSections(1, 2));
    copy->undoStack()->undo(0);
    copy->undoStack()->redo(0);
    QCOMPARE(copy->pageCount(), pages + 2);
    QCOMPARE(chainOf(defaultBlocks(*copy).first()), defaultBlocks(*copy));
}

// Supplies main(), which runs the test slots. The moc include has to follow because a class with
// Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(tst_DocUndo)
#include "tst_docundo.moc"
