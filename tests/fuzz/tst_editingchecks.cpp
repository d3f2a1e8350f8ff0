/*
 * Damages a document, a view of one or its layout state by hand and asks the matching check of
 * DocumentChecker or UndoHistory whether it notices, with sound cases beside the damaged ones. A
 * check answers with a text that is empty when it found nothing, so the tests compare its
 * emptiness with the row's verdict and often look for a phrase in it. Comparisons take a View
 * before the change and another after it. Where layout matters, the tests either run the real one,
 * as flowNineRows does, or write wrap states and character counts directly, as a layout would
 * leave them.
 */
#include "../document/documentfixture.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "document/undo/undosubframe.h"
#include "documentchecker.h"
#include "geometry/autoshapes/autoshape.h"
#include "geometry/autoshapes/autoshapefactory.h"
#include "geometry/node.h"
#include "text/layout/wrapper.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/fontattr.h"
#include "text/model/metricssource.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "tables/cell.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/editing/wordprocessor.h"
#include "text/model/textcontainer.h"
#include "text/model/textposition.h"
#include "undohistory.h"

#include <QScopeGuard>
#include <QTest>

namespace {

// Moves a block; one that forgets puts nothing back on undo, as a record that does not keep
// the old value would.
class MoveRecord : public CTUndoSubFrame
{
public:
    // Only stores the move; the caller has to move the block itself. The point is the step from
    // the old place to the new one, so undo subtracts it and redo adds it.
    MoveRecord(CTBlock *block, QPoint by, bool forgets)
        : CTUndoSubFrame(true, "Move"), m_block(block), m_by(by), m_forgets(forgets)
    { }
    void undo() override
    {
        if (!m_forgets)
            m_block->moveBy(-m_by.x(), -m_by.y());
    }
    // Redo adds the step whatever undo did. After an undo that forgot, the block ends two steps
    // from where it began.
    void redo() override { m_block->moveBy(m_by.x(), m_by.y()); }

private:
    // Borrowed from the page, so the block must outlive the record.
    CTBlock *m_block;
    QPoint m_by;
    bool m_forgets;
};

// The layout gave the chain's last block lines exactly when the text can start there. A lost
// block is then emptied as a layout that never reached it would leave it: the check must flag
// that one alone.
void checkLastBlock(CTDocument &document, CTTextBlock *last, bool lost)
{
    // In a lost row the last block has room and the real layout must have used it. In the others
    // the text cannot start there, and the block must be empty without any help.
    QCOMPARE(last->lines().isEmpty(), !lost);
    if (lost) {
        last->lines().clear();
        last->setWrapState(-2, 1);
    }
    // Where nothing was lost, the check sees the untouched result of the real layout and has to
    // accept the unlaid rest of the text.
    const QString found = DocumentChecker::unlaidTextFault(document);
    QVERIFY2(found.isEmpty() == !lost, qPrintable(found));
}

// A table with rows of 40 inserted at the caret of the block; null when the manager refused.
CTTableManager *insertTable(CTTextBlock *block, int rows, int columns)
{
    // A constructor cannot return a refusal, so paragraph() is asked afterwards. A refused manager
    // is deleted here by the unique_ptr; an accepted one is given up by release(), and the callers
    // use the pointer without deleting it.
    auto manager = std::make_unique<CTTableManager>(block, rows, columns, 40, 0, false, false, 0);
    return manager->paragraph() ? manager.release() : nullptr;
}

// Nine rows of 40 inserted at the start of the text of a, then a chained to b: the table flows
// on from a into b. Null when the table could not be made.
CTTableManager *flowNineRows(CTDocument &document, CTTextBlock *a, CTTextBlock *b)
{
    CTWordProcessor *wp = CTWordProcessor::install(&document);
    // The order counts: the chain must exist before the table is laid out, or the rows would have
    // nowhere to flow on to, and the caret must stand in block a before insertTable, which inserts
    // there.
    a->appendToChain(b, false);
    a->rewrap(0, 2);
    wp->activateBlock(a, QPoint(0, 0), true);
    CTTableManager *manager = insertTable(a, 9, 3);
    // The page's own blocks are laid out first and then a again, which carries the table on into
    // b. In a block 200 high, a line of 13 and four rows of 40 reach 173; a fifth row would reach
    // 213, so it goes to b.
    for (CTTextBlock *head : defaultBlocks(document))
        head->rewrap(0, 2);
    a->rewrap(0, 2);
    return manager;
}

// The check found the fault named, or nothing where none is named.
void expectFault(const QString &found, const QString &fault)
{
    // An empty name asks for silence, and any other has to occur in the message, which may say
    // more. A failed check returns from this helper only, so callers make it their last statement.
    if (fault.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(fault), qPrintable(found));
}

} // namespace

// Each check of the editing fuzzer fails on the fault it is there for and holds without it.
class tst_EditingChecks : public QObject
{
    Q_OBJECT
private slots:
    void undoThatForgetsIsCaught_data();
    void undoThatForgetsIsCaught();
    void changeWithoutRecordIsCaught();
    void reopenThatLosesSomethingIsCaught_data();
    void reopenThatLosesSomethingIsCaught();
    void outlineComparedAsTheUserSeesIt_data();
    void outlineComparedAsTheUserSeesIt();
    void lostCharactersAreCaught();
    void tablesKeptAcrossChains_data();
    void tablesKeptAcrossChains();
    void overlongLayoutIsCaught();
    void modifiedFlag_data();
    void modifiedFlag();
    void swallowedKeyIsCaught_data();
    void swallowedKeyIsCaught();
    void textLaidOutNowhereIsCaught_data();
    void textLaidOutNowhereIsCaught();
    void textThatFitsNoBlockIsLeftUnlaid_data();
    void textThatFitsNoBlockIsLeftUnlaid();
    void tableThatFillsTheLastBlock_data();
    void tableThatFillsTheLastBlock();
    void tableRowsPastTheBlockAreCaught_data();
    void tableRowsPastTheBlockAreCaught();
    void tableCellsComparedByTheirPlace_data();
    void tableCellsComparedByTheirPlace();
    void rowSharesComparedByTheirHeights_data();
    void rowSharesComparedByTheirHeights();
    void tablesComparedInTheOrderOfTheText_data();
    void tablesComparedInTheOrderOfTheText();
    void linkedTextOutOfOrderIsCaught_data();
    void linkedTextOutOfOrderIsCaught();
    void pasteThatRestacksIsCaught_data();
    void pasteThatRestacksIsCaught();
    void pasteOrDeleteBesideTheChosenPageIsCaught_data();
    void pasteOrDeleteBesideTheChosenPageIsCaught();
    void tablePartsOutOfTheirFlowAreCaught_data();
    void tablePartsOutOfTheirFlowAreCaught();
    void hiddenDropCapIsCaught_data();
    void hiddenDropCapIsCaught();
    void deletionAwayFromTheCaretIsCaught_data();
    void deletionAwayFromTheCaretIsCaught();
    void lineKeyLeavingTheParagraphIsCaught_data();
    void lineKeyLeavingTheParagraphIsCaught();
    void lineKeyFromPastARowsEndMark_data();
    void lineKeyFromPastARowsEndMark();
    void pastedTablesLosingTheirCellsAreCaught_data();
    void pastedTablesLosingTheirCellsAreCaught();

private:
    // Made once with the test object and shared by all its tests. It supplies the paths for the
    // files that reopen writes and reads.
    DocumentEnvironment m_environment;
};

void tst_EditingChecks::undoThatForgetsIsCaught_data()
{
    QTest::addColumn<bool>("forgets");
    QTest::newRow("sound record") << false;
    QTest::newRow("record that forgets the old place") << true;
}

void tst_EditingChecks::undoThatForgetsIsCaught()
{
    QFETCH(bool, forgets);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    UndoHistory history;
    // The history needs the starting state before anything changes, as an undo is later compared
    // with it.
    history.reset(*doc, DocumentChecker::viewOf(*doc));
    // Constructing the record is all that puts it on the undo stack; the test keeps no pointer to
    // it. The record does not move anything yet, so the move follows by hand.
    new MoveRecord(block, QPoint(30, 12), forgets);
    block->moveBy(30, 12);
    QCOMPARE(history.followAction(*doc, DocumentChecker::viewOf(*doc)), QString());
    // The block went from (100, 100) to (130, 112). A sound undo brings it back to the first
    // place; one that forgets leaves it at the second, and the history finds another outline than
    // it remembers.
    doc->undoStack()->undo(0);
    const QString undone = history.checkReplay(*doc, DocumentChecker::viewOf(*doc));
    QCOMPARE(undone.isEmpty(), !forgets);
    if (forgets)
        QVERIFY2(undone.contains(QStringLiteral("outline")), qPrintable(undone));
    // With the forgetting record this leads to (160, 124), since the step is added to a place that
    // was not restored.
    doc->undoStack()->redo(0);
    const QString redone = history.checkReplay(*doc, DocumentChecker::viewOf(*doc));
    // Redone over the forgotten place, the block goes further than it ever was.
    QCOMPARE(redone.isEmpty(), !forgets);
}

void tst_EditingChecks::changeWithoutRecordIsCaught()
{
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    auto *block = static_cast<CTTextBlock *>(doc->page(1)->defaultBlock());
    UndoHistory history;
    history.reset(*doc, DocumentChecker::viewOf(*doc));
    // With nothing changed the history must stay silent, or the fault found below could be a false
    // alarm.
    QCOMPARE(history.followAction(*doc, DocumentChecker::viewOf(*doc)), QString());
    // Appending to the container directly bypasses the editing commands and leaves no undo record,
    // which is the fault wanted here.
    block->textContainer()->appendPlainText(QStringLiteral("x"));
    const QString fault = history.followAction(*doc, DocumentChecker::viewOf(*doc));
    QVERIFY2(fault.contains(QStringLiteral("without an undo record")), qPrintable(fault));
}

void tst_EditingChecks::reopenThatLosesSomethingIsCaught_data()
{
    // The number selects a case in the switch of the test. 0 has no case and leaves the reopened
    // document alone.
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing lost") << 0 << QString();
    QTest::newRow("text lost") << 1 << "chain texts differ";
    // The paragraph ends are written out, or the two texts would print alike.
    QTest::newRow("paragraph end added") << 7 << "found    [\\r|\\rkept\\r|\\r]";
    QTest::newRow("block moved") << 2 << "outline differs";
    QTest::newRow("page lost") << 3 << "pages";
    QTest::newRow("attribute lost") << 4 << "saved bytes differ";
    // An auto-shape kept as frame and handles is laid out anew when read.
    QTest::newRow("auto-shape handle a unit off") << 5 << QString();
    QTest::newRow("auto-shape moved") << 6 << "outline differs";
}

void tst_EditingChecks::reopenThatLosesSomethingIsCaught()
{
    QFETCH(int, damage);
    QFETCH(QString, expected);
    // Two pages, so that one can be removed while the page with both blocks stays.
    std::unique_ptr<CTDocument> doc = newTextDocument(2);
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    block->textContainer()->appendPlainText(QStringLiteral("kept"));
    auto shaped = std::make_unique<CTTextBlock>(
            createAutoShape(2305, QRect(300, 300, 120, 100), true, nullptr), doc->page(1), 0);
    doc->page(1)->insertBlock(shaped.get(), false);
    // Released only after the insertion: from then on the page owns the block, and the unique_ptr
    // must not delete it as well.
    shaped.release();
    // Taken before reopening, because reopen consumes the document. The pointer block is not used
    // after that either; the blocks are looked up again in the new document.
    const DocumentChecker::View saved = DocumentChecker::viewOf(*doc);
    doc = reopen(std::move(doc), m_environment.path(QStringLiteral("a.pvd")));
    QVERIFY(doc);
    // The reopened document, damaged as a faulty reader would leave it.
    CTBlock *read = doc->userBlocks().value(0);
    // value(0) gives null instead of failing when no block was read back. The text block was drawn
    // first and the auto-shape second, so they are expected at 0 and 1.
    QVERIFY(read && read->isTextBlock());
    auto *text = static_cast<CTTextBlock *>(read);
    switch (damage) {
    case 1:
        text->textContainer()->appendPlainText(QStringLiteral("x"));
        break;
    case 2:
        read->moveBy(1, 0);
        break;
    case 3:
        // Both blocks are on page 1, so only the number of pages changes.
        doc->removePages(2, 1);
        break;
    case 4:
        // Alignment changes neither the text nor an outline, so only the comparison of the saved
        // bytes can show it.
        text->textContainer()->paragraphs().first()->style()->Align = ParagraphStyle::AlignCenter;
        break;
    case 5:
        // If the outline read back were no auto-shape, nothing would be damaged, and the test
        // would fail below where the strict comparison must find a difference.
        if (auto *star = dynamic_cast<CTAutoShape *>(doc->userBlocks().value(1)->outline()))
            star->handles().first()->moveBy(1, 0);
        break;
    case 6:
        doc->userBlocks().value(1)->moveBy(5, 0);
        break;
    case 7:
        // One more paragraph end without a letter: the texts differ only in a character that is
        // not visible when printed as it is.
        text->textContainer()->appendPlainText(QStringLiteral("\r"));
        break;
    default:
        break;
    }
    const DocumentChecker::View now = DocumentChecker::viewOf(*doc);
    // compareReread allows for what reading a file changes. compare is strict, and case 5 needs
    // both: the handle's shift is seen by the one and tolerated by the other.
    const QString fault = DocumentChecker::compareReread(saved, now);
    // What the reading tolerates is a difference all the same.
    if (damage == 5)
        QVERIFY(!DocumentChecker::compare(saved, now).isEmpty());
    if (expected.isEmpty())
        QCOMPARE(fault, QString());
    else
        QVERIFY2(fault.contains(expected), qPrintable(fault));
}

void tst_EditingChecks::lostCharactersAreCaught()
{
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *a = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    CTTextBlock *b = drawTextBlock(doc->page(1), QRect(100, 300, 200, 80));
    a->textContainer()->appendPlainText(QStringLiteral("ab"));
    b->textContainer()->appendPlainText(QStringLiteral("cd"));
    const DocumentChecker::View before = DocumentChecker::viewOf(*doc);
    // The same characters in other chains: a link moved them.
    CTTextBlock *c = drawTextBlock(doc->page(1), QRect(100, 500, 200, 80));
    // The third block adds a chain without a character, so the number of chains changes and the
    // characters do not. The check must look at the characters alone.
    c->textContainer()->appendPlainText(QString());
    QCOMPARE(DocumentChecker::sameCharacters(before, DocumentChecker::viewOf(*doc)), QString());
    // One letter more is a change of text in whichever chain it stands.
    b->textContainer()->appendPlainText(QStringLiteral("e"));
    const QString fault = DocumentChecker::sameCharacters(before, DocumentChecker::viewOf(*doc));
    QVERIFY2(fault.contains(QStringLiteral("text changed")), qPrintable(fault));
}

void tst_EditingChecks::tablesKeptAcrossChains_data()
{
    QTest::addColumn<QList<QSize>>("after"); // rows x columns
    QTest::addColumn<bool>("kept");
    // The view before holds a table of 1 row and 4 columns and one of 5 rows and 2 columns. A
    // QSize is used as a plain pair here: its width is the number of rows and its height the
    // number of columns.
    QTest::newRow("as they were") << QList<QSize> {{1, 4}, {5, 2}} << true;
    // A link put the second chain's text, with its table, before the first's.
    QTest::newRow("another chain first") << QList<QSize> {{5, 2}, {1, 4}} << true;
    QTest::newRow("a row lost") << QList<QSize> {{1, 4}, {4, 2}} << false;
    QTest::newRow("a table lost") << QList<QSize> {{5, 2}} << false;
    // A table of 4 rows and 1 column has as many cells as one of 1 row and 4 columns, but it is
    // not the same table.
    QTest::newRow("rows and columns swapped") << QList<QSize> {{4, 1}, {5, 2}} << false;
}

void tst_EditingChecks::tablesKeptAcrossChains()
{
    QFETCH(QList<QSize>, after);
    QFETCH(bool, kept);
    // The views are filled by hand, with nothing but their tables, so no other part of a view can
    // influence the answer.
    DocumentChecker::View before;
    before.tables = {{1, 4}, {5, 2}};
    DocumentChecker::View now;
    for (QSize shape : after)
        now.tables.append({shape.width(), shape.height()});
    // TableOrder::Any makes the two lists equal when they hold the same shapes in whatever order,
    // as a link may put one chain's tables before another's.
    const QString fault
            = DocumentChecker::sameTables(before, now, DocumentChecker::TableOrder::Any);
    QVERIFY2(fault.isEmpty() == kept, qPrintable(fault));
}

void tst_EditingChecks::overlongLayoutIsCaught()
{
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    block->textContainer()->appendPlainText(QStringLiteral("abc"));
    // Fewer characters than the text has is no fault to this check: the rest may simply not fit.
    // No layout may run after this line, as it would replace the count.
    block->flowState().charCount = 2;
    QCOMPARE(DocumentChecker::layoutFault(*doc), QString());
    // A layout that counts past the end of its text.
    block->flowState().charCount = 40;
    const QString fault = DocumentChecker::layoutFault(*doc);
    QVERIFY2(fault.contains(QStringLiteral("lays out 40")), qPrintable(fault));
}

// A row gives what an action did and how the flag stood before and after it. A change has to raise
// the flag, a save has to clear it, and an action known to change nothing has to leave it as it
// was.
void tst_EditingChecks::modifiedFlag_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("wasModified");
    QTest::addColumn<bool>("isModified");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("changesNothing");
    QTest::addColumn<bool>("fault");
    QTest::newRow("change marks") << true << false << true << false << false << false;
    QTest::newRow("change that does not mark") << true << false << false << false << false << true;
    QTest::newRow("save clears") << false << true << false << true << false << false;
    QTest::newRow("save that leaves it") << false << true << true << true << false << true;
    QTest::newRow("caret move leaves it") << false << false << false << false << true << false;
    QTest::newRow("caret move that marks") << false << false << true << false << true << true;
    // The flag rises although the text is the same again, and that is allowed. The row above
    // differs only in changesNothing: there the action could not have changed anything at all.
    QTest::newRow("typed and removed") << false << false << true << false << false << false;
}

void tst_EditingChecks::modifiedFlag()
{
    QFETCH(bool, changed);
    QFETCH(bool, wasModified);
    QFETCH(bool, isModified);
    QFETCH(bool, saved);
    QFETCH(bool, changesNothing);
    QFETCH(bool, fault);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    const DocumentChecker::View before = DocumentChecker::viewOf(*doc);
    // The views differ only when a block is drawn between them. The flags are passed as the row
    // gives them and the document's own flag is not asked, so combinations that a sound program
    // would not produce can be tried.
    if (changed)
        drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    const DocumentChecker::View after = DocumentChecker::viewOf(*doc);
    QCOMPARE(DocumentChecker::modifiedFault(before, after, wasModified, isModified, saved,
                                            changesNothing)
                     .isEmpty(),
             !fault);
}

void tst_EditingChecks::outlineComparedAsTheUserSeesIt_data()
{
    QTest::addColumn<QPolygon>("read");
    QTest::addColumn<bool>("laidOutWhenRead");
    QTest::addColumn<bool>("same");
    // A block flipped after being resized past its opposite handle, as it was before the save.
    const QPolygon flipped(
            {QPoint(323, 107), QPoint(107, 107), QPoint(107, 313), QPoint(323, 313)});
    // An outline counts as a closed ring of corners. The point it starts from and the direction it
    // runs in may differ, as they do in the next row.
    QTest::newRow("as it was") << flipped << false << true;
    QTest::newRow("from the top left, clockwise")
            << QPolygon({QPoint(107, 107), QPoint(323, 107), QPoint(323, 313), QPoint(107, 313)})
            << false << true;
    QTest::newRow("moved by one") << flipped.translated(1, 0) << false << false;
    QTest::newRow("a corner lost")
            << QPolygon({QPoint(323, 107), QPoint(107, 107), QPoint(107, 313)}) << false << false;
    // The same four points as the saved outline, but joined in another order, which draws two
    // crossing lines. Comparing the points as a set would let it pass.
    QTest::newRow("corners crossed")
            << QPolygon({QPoint(323, 107), QPoint(107, 313), QPoint(107, 107), QPoint(323, 313)})
            << false << false;
    // An auto-shape laid out again from its handles when read: a unit or two off, and a side
    // that grew past three units is drawn through many points on the same line.
    QTest::newRow("laid out again, a side through many points")
            << QPolygon({QPoint(324, 107), QPoint(300, 108), QPoint(250, 108), QPoint(200, 107),
                         QPoint(150, 108), QPoint(107, 107), QPoint(107, 314), QPoint(323, 313)})
            << true << true;
    QTest::newRow("laid out again, moved by four") << flipped.translated(4, 0) << true << false;
    // The ends of the cut, (313, 313) and (323, 303), lie on the old sides, so looking at the read
    // points alone would not reveal it. What is missing is a point near the old corner (323, 313).
    QTest::newRow("laid out again, a corner cut")
            << QPolygon({QPoint(323, 107), QPoint(107, 107), QPoint(107, 313), QPoint(313, 313),
                         QPoint(323, 303)})
            << true << false;
    QTest::newRow("laid out again, corners crossed")
            << QPolygon({QPoint(323, 107), QPoint(107, 313), QPoint(107, 107), QPoint(323, 313)})
            << true << false;
}

void tst_EditingChecks::outlineComparedAsTheUserSeesIt()
{
    QFETCH(QPolygon, read);
    QFETCH(bool, laidOutWhenRead);
    QFETCH(bool, same);
    DocumentChecker::View saved;
    saved.pages = 1;
    saved.outlines
            = {QPolygon({QPoint(323, 107), QPoint(107, 107), QPoint(107, 313), QPoint(323, 313)})};
    saved.laidOutWhenRead = {laidOutWhenRead};
    // A copy in which only the outline is replaced, so any difference found must come from the
    // outline.
    DocumentChecker::View reopened = saved;
    reopened.outlines = {read};
    // The tolerant comparison is used only for outlines that are laid out anew when read. For the
    // rest a shift by one unit is a fault, as the row moved by one shows.
    const QString fault = laidOutWhenRead ? DocumentChecker::compareReread(saved, reopened)
                                          : DocumentChecker::compare(saved, reopened);
    QCOMPARE(fault.isEmpty(), same);
    if (!same)
        QVERIFY2(fault.contains(QStringLiteral("outline differs")), qPrintable(fault));
}

void tst_EditingChecks::swallowedKeyIsCaught_data()
{
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("caretShown");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<bool>("caretGone");
    QTest::addColumn<QString>("fault");
    // The block holds "ab" with the caret after the a.
    QTest::newRow("typed at the caret") << QChar('a') << true << true << false << false
                                        << QString();
    QTest::newRow("typed elsewhere") << QChar('x') << true << true << false << false
                                     << "not before the caret";
    QTest::newRow("swallowed while the caret shows")
            << QChar('x') << false << true << false << false << "changed nothing";
    // A key may change nothing if the user was told so. Without the message, and with the caret
    // showing, the same outcome is a fault.
    QTest::newRow("refused with a message") << QChar('x') << false << true << true << false
                                            << QString();
    QTest::newRow("no caret, nothing changed") << QChar('x') << false << false << false << false
                                               << QString();
    // Even without a visible caret, a changed text must have the typed letter before the caret.
    QTest::newRow("no caret, typed elsewhere")
            << QChar('x') << true << false << false << false << "not before the caret";
    QTest::newRow("caret lost by the key") << QChar('x') << false << true << false << true
                                           << "caret is gone";
}

void tst_EditingChecks::swallowedKeyIsCaught()
{
    QFETCH(QChar, typed);
    QFETCH(bool, changed);
    QFETCH(bool, caretShown);
    QFETCH(bool, announced);
    QFETCH(bool, caretGone);
    QFETCH(QString, fault);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    // Cleared first, so that the offset below counts through "ab" and nothing else.
    block->textContainer()->clear();
    block->textContainer()->appendPlainText(QStringLiteral("ab"));
    // Left as it is when the key lost the caret: a position without a block is what the check then
    // has to recognise.
    CTTextPosition caret;
    if (!caretGone) {
        caret.block = block;
        // The position is tied to the block and its paragraphs before the offset is set, as the
        // offset counts through them. Offset 1 is between a and b.
        caret.paragraphList = block->paragraphs();
        caret.setTextOffset(1);
    }
    // No key is pressed here. The arguments describe what a key press is supposed to have done,
    // and the text of the block shows the result.
    const QString found = DocumentChecker::typingFault(caret, typed, changed, caretShown,
                                                       announced);
    expectFault(found, fault);
}

void tst_EditingChecks::textLaidOutNowhereIsCaught_data()
{
    QTest::addColumn<int>("firstCount");
    // In these rows a state of -1 goes with a block that took text, -2 with one the layout did not
    // reach, and 0 with one that was not laid out at all.
    QTest::addColumn<int>("secondState");
    QTest::addColumn<int>("secondCount");
    QTest::addColumn<int>("tableRows");
    QTest::addColumn<QSize>("capital");
    QTest::addColumn<int>("capitalDistance");
    QTest::addColumn<bool>("fault");
    // Counts below zero stand for the text's length less that many. Table rows of 40 in the
    // second block, which is 200 wide and 80 high. A drop cap goes to the text's one paragraph,
    // which then starts in neither block.
    const QSize none;
    QTest::newRow("all in the first block") << 0 << -2 << 0 << 0 << none << 0 << false;
    QTest::newRow("shared by both") << -2 << -1 << 2 << 0 << none << 0 << false;
    // The first block leaves four characters and the second takes two of them. Two remain, but the
    // second block was reached and filled, so the rest is rightly out of sight.
    QTest::newRow("second block full") << -4 << -1 << 2 << 0 << none << 0 << false;
    // Three characters remain while the second block stands empty below them: the layout stopped
    // too early.
    QTest::newRow("second block not reached") << -3 << -2 << 0 << 0 << none << 0 << true;
    QTest::newRow("second block never laid out") << -3 << 0 << 0 << 0 << none << 0 << true;
    // Two rows of 40 end at 80, the height of the block, and still count as leaving room. The four
    // rows of the next case reach 160.
    QTest::newRow("second block holds a table's rows") << -3 << -2 << 0 << 2 << none << 0 << true;
    QTest::newRow("second block full of a table's rows")
            << -3 << -2 << 0 << 4 << none << 0 << false;
    QTest::newRow("drop cap the blocks hold") << 0 << -2 << 0 << 0 << QSize(60, 40) << 0 << true;
    QTest::newRow("drop cap taller than the blocks")
            << 0 << -2 << 0 << 0 << QSize(60, 120) << 0 << false;
    QTest::newRow("drop cap wider than the blocks")
            << 0 << -2 << 0 << 0 << QSize(260, 40) << 0 << false;
    // The first line takes a letter beside the drop cap and its distance.
    QTest::newRow("drop cap leaving room for a letter beside it")
            << 0 << -2 << 0 << 0 << QSize(100, 75) << 80 << true;
    QTest::newRow("drop cap leaving no room for a letter beside or below it")
            << 0 << -2 << 0 << 0 << QSize(100, 75) << 100 << false;
}

void tst_EditingChecks::textLaidOutNowhereIsCaught()
{
    QFETCH(int, firstCount);
    QFETCH(int, secondState);
    QFETCH(int, secondCount);
    QFETCH(int, tableRows);
    QFETCH(QSize, capital);
    QFETCH(int, capitalDistance);
    QFETCH(bool, fault);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *a = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    CTTextBlock *b = drawTextBlock(doc->page(1), QRect(100, 300, 200, 80));
    a->joinChain(b);
    // Joining could refuse, and the rows for two blocks would then mean nothing.
    QCOMPARE(a->nextLinked(false), b);
    // The page's own block and the table's texts as the layout leaves them, and the chain as
    // a faulty one would.
    QList<CTTextBlock *> laidOut = defaultBlocks(*doc);
    if (tableRows > 0) {
        auto *part = new CTTable(b, QRect(5, 0, 150, 40 * tableRows), tableRows, 3, 40, 50, false,
                                 false, 0, 0x1EF);
        // The part is itself in the list of text blocks, and so are its cells. They get a finished
        // state below like the page's own block, or the check could report them in place of the
        // chain.
        laidOut.append(part);
        for (CTBlock *cell : part->children()) {
            if (auto *text = qobject_cast<CTTextBlock *>(cell))
                laidOut.append(text);
        }
    }
    // With a drop cap the text must be one single paragraph, so what the container held before is
    // removed.
    if (!capital.isEmpty())
        a->textContainer()->clear();
    a->textContainer()->appendPlainText(QStringLiteral("abcdef"));
    const int length = int(a->textContainer()->plainText().size());
    if (!capital.isEmpty()) {
        Paragraph *p = a->textContainer()->paragraphs().first();
        p->style()->dropCaps()->setPosition(DropCapsStyle::Inside, false);
        p->style()->dropCaps()->setDistance(capitalDistance, false);
        p->setDropCapText("Z");
        p->setHasDropCap(true);
        // The rectangle is written directly, in place of the layout that would measure the letter.
        p->dropCapRect() = QRect(QPoint(0, 0), capital);
        // Sets the first block's count to zero below, so that the paragraph with the drop cap
        // starts nowhere.
        firstCount = -length;
    }
    // Every other text is marked as laid out to its end, which leaves the chain of a and b as the
    // only possible source of a fault.
    for (CTTextBlock *own : std::as_const(laidOut)) {
        own->setWrapState(-1, 1);
        own->flowState().charCount = int(own->textContainer()->plainText().size());
    }
    a->setWrapState(-1, 1);
    a->flowState().charCount = length + firstCount;
    b->setWrapState(secondState, 1);
    b->flowState().charCount = secondCount;
    const QString found = DocumentChecker::unlaidTextFault(*doc);
    QVERIFY2(found.isEmpty() == !fault, qPrintable(found));
    if (fault) {
        // The message must be about this chain and give the reason. Any other fault found by
        // chance would not do.
        QVERIFY2(found.contains(QStringLiteral("a chain of 2 blocks"))
                         && found.contains(QStringLiteral("has room")),
                 qPrintable(found));
    }
}

void tst_EditingChecks::textThatFitsNoBlockIsLeftUnlaid_data()
{
    // The rows mostly come in pairs: one where the last block cannot take the next piece of text,
    // and one with the same text where a larger last block can.
    QTest::addColumn<QRect>("second");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("hyphenate");
    QTest::addColumn<int>("keptLines");
    QTest::addColumn<bool>("lost");
    // Two blocks 200 wide, the first 80 high. The text is the paragraph "ab" and a last one,
    // both in the font size given. Kept lines: 0 none, -1 all, n the first n of each block.
    const QString word = QString(40, QLatin1Char('m'));
    // The words make 660 characters, far more than the first block can hold, so the paragraph has
    // to go on or start in the last block.
    const QString words = QStringLiteral("kept lines ").repeated(60);
    const QRect same(100, 300, 200, 80);
    QTest::newRow("word wider than every block") << same << word << 12 << false << 0 << false;
    QTest::newRow("word the last block is wide enough for, never reached")
            << QRect(100, 300, 600, 80) << word << 12 << false << 0 << true;
    // A cut word still takes a whole letter.
    QTest::newRow("letter wider than the last block, words cut")
            << QRect(100, 300, 8, 200) << word.repeated(5) << 12 << true << 0 << false;
    // A width of 30 holds a letter but not the word. Since words may be cut here, that is enough
    // for the text to start.
    QTest::newRow("letter the last block is wide enough for, words cut, never reached")
            << QRect(100, 300, 30, 200) << word.repeated(5) << 12 << true << 0 << true;
    QTest::newRow("line taller than the last block")
            << QRect(100, 300, 200, 6) << words << 12 << true << 0 << false;
    QTest::newRow("line in a font taller than every block")
            << same << QStringLiteral("big") << 255 << true << 0 << false;
    QTest::newRow("line the last block is tall enough for, never reached")
            << same << words << 12 << true << 0 << true;
    QTest::newRow("kept paragraph taller than every block")
            << same << words << 12 << true << -1 << false;
    QTest::newRow("kept paragraph the last block is tall enough for, never reached")
            << QRect(100, 300, 200, 900) << words << 12 << true << -1 << true;
    // The paragraph goes on in the last block, which has room for one line only.
    QTest::newRow("two lines kept together, one line's room")
            << QRect(100, 300, 200, 20) << words << 12 << true << 2 << false;
    QTest::newRow("two lines kept together, room for more, never reached")
            << QRect(100, 300, 200, 40) << words << 12 << true << 2 << true;
    // Paragraphs of a tab alone; the default stops lie 50 apart.
    const QString tabs = QStringLiteral("\t\r").repeated(20);
    // The first stop at 50 lies outside a block 30 wide and inside one 60 wide. A tab that finds
    // no stop cannot be placed, and the paragraph with it.
    QTest::newRow("tab stop past the last block's right edge")
            << QRect(100, 300, 30, 200) << tabs << 12 << false << 0 << false;
    QTest::newRow("tab stop inside the last block, never reached")
            << QRect(100, 300, 60, 200) << tabs << 12 << false << 0 << true;
}

// The real layout lays the text out; only a lost last block is made up.
void tst_EditingChecks::textThatFitsNoBlockIsLeftUnlaid()
{
    QFETCH(QRect, second);
    QFETCH(QString, last);
    QFETCH(int, pointSize);
    QFETCH(bool, hyphenate);
    QFETCH(int, keptLines);
    QFETCH(bool, lost);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *a = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    CTTextBlock *b = drawTextBlock(doc->page(1), second);
    a->joinChain(b);
    QCOMPARE(a->nextLinked(false), b);
    CTTextContainer &text = *a->textContainer();
    text.clear();
    FontAttr font;
    font.pointSize = pointSize;
    // The paragraph "ab" comes first so that the text has a beginning that can be placed apart
    // from the paragraph in question.
    text.appendPlainText(QStringLiteral("ab\r") + last, font);
    ParagraphStyle style;
    style.setHyphenate(hyphenate, false);
    style.setKeepLine(keptLines != 0, false);
    style.setAllLines(keptLines < 0, false);
    // The number of lines stays at 2 for the rows that give 0 or -1. Those are told apart by the
    // two switches set above, not by this number.
    style.setEndKeepLine(std::max(keptLines, 2), false);
    for (Paragraph *p : text.paragraphs())
        p->setStyle(style);
    QList<CTTextBlock *> heads = defaultBlocks(*doc);
    heads.append(a);
    // The heads are the page's own blocks and a. Block b is not among them because it is laid out
    // as part of the chain that begins with a. Resetting first makes sure that nothing of an
    // earlier layout is carried over.
    for (CTTextBlock *head : std::as_const(heads)) {
        head->resetFlowState();
        head->setWrapState(0, 1);
        CTWrapper::instance()->wrap(head, 0, 2);
    }
    const int length = int(text.plainText().size());
    // Some text must be left over by the first block, or the last one would have nothing to miss.
    QVERIFY(a->flowState().charCount < length);
    checkLastBlock(*doc, b, lost);
}

void tst_EditingChecks::tableThatFillsTheLastBlock_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("lost");
    // Nine rows of 40 below an empty line 13 high: four in the first block, five in the last,
    // which needs 214 to hold the line of the table's paragraph below them as well.
    QTest::newRow("no room for the line below the rows") << 205 << false;
    QTest::newRow("room for the line below the rows, never reached") << 240 << true;
}

void tst_EditingChecks::tableThatFillsTheLastBlock()
{
    QFETCH(int, height);
    QFETCH(bool, lost);
    CTFixedMetricsSource fixed;
    CTMetricsSource::setCurrent(&fixed);
    // The source lives on the stack and is known by pointer only. The guard is declared after it
    // and so runs before it is destroyed, also when a check leaves the test early. Fixed metrics
    // keep the heights in the rows independent of the installed fonts.
    const auto restore = qScopeGuard([] { CTMetricsSource::setCurrent(nullptr); });
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *a = drawTextBlock(doc->page(1), QRect(100, 100, 400, 200));
    CTTextBlock *b = drawTextBlock(doc->page(1), QRect(100, 400, 400, height));
    QVERIFY(flowNineRows(*doc, a, b));
    checkLastBlock(*doc, b, lost);
}

void tst_EditingChecks::tableRowsPastTheBlockAreCaught_data()
{
    QTest::addColumn<QRect>("host");
    QTest::addColumn<bool>("chainGoesOn");
    QTest::addColumn<bool>("leftOnThePage");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("merged"); // a cell over the first two rows
    QTest::addColumn<QString>("fault");
    // Rows of 40 from the block's top.
    QTest::newRow("rows inside the block")
            << QRect(100, 100, 300, 200) << false << false << 3 << false << QString();
    // A single row of 40 in a block of 20 cannot be divided, so sending it on to another block
    // would not help and it may be cut.
    QTest::newRow("one row taller than the block")
            << QRect(100, 100, 300, 20) << false << false << 1 << false << QString();
    // Rows a merged cell holds together cannot go on apart: the band is cut like a lone row.
    QTest::newRow("merged rows taller than a block the chain goes on from")
            << QRect(100, 100, 300, 60) << true << false << 2 << true << QString();
    // The same sizes as in the row before, but the second row, from 40 to 80, is free to go on in
    // the next block. Being cut at 60 is therefore a fault.
    QTest::newRow("rows taller than a block the chain goes on from")
            << QRect(100, 100, 300, 60) << true << false << 2 << false << "chain goes on from";
    // Out of sight past the chain's end, as text is.
    QTest::newRow("rows past the chain's last block")
            << QRect(100, 100, 300, 100) << false << false << 3 << false << QString();
    QTest::newRow("rows hidden in a block the chain goes on from")
            << QRect(100, 100, 300, 100) << true << false << 3 << false << "chain goes on from";
    // A block hanging out of its page is drawn beside the pages with all it holds.
    QTest::newRow("rows past the page in a block beside the pages")
            << QRect(100, 800, 300, 400) << false << false << 9 << false << QString();
    QTest::newRow("rows past the page in a block left on it")
            << QRect(100, 800, 300, 400) << false << true << 9 << false << "page's bottom";
    // The page is 825 high: the last row's last line is the page's.
    QTest::newRow("rows down to the page's last line")
            << QRect(100, 625, 300, 200) << false << false << 5 << false << QString();
}

void tst_EditingChecks::tableRowsPastTheBlockAreCaught()
{
    QFETCH(QRect, host);
    QFETCH(bool, chainGoesOn);
    QFETCH(bool, leftOnThePage);
    QFETCH(int, rows);
    QFETCH(bool, merged);
    QFETCH(QString, fault);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *block = drawTextBlock(doc->page(1), host);
    // Drawing decides whether a block belongs beside the pages: it does exactly when the page does
    // not contain it. The rows below the page rely on that.
    QVERIFY(block->isDesktopBlock() == !doc->page(1)->rect().contains(block->documentRect()));
    // Takes the flag away again, so the same rectangle is treated as lying on the page and its
    // lower rows are cut.
    if (leftOnThePage)
        block->setFlags(CTBlock::DesktopFlag, false);
    if (chainGoesOn) {
        // The second block gives the chain somewhere to go on to. It is large enough for the rows,
        // and the check has to see that they were not sent there.
        block->joinChain(drawTextBlock(doc->page(1), QRect(450, 100, 300, 200)));
        QVERIFY(block->nextLinked(false));
    }
    // Placed directly with the height of its rows and without a layout, which would divide the
    // table and remove the fault.
    auto *table = new CTTable(block, QRect(5, 0, 150, 40 * rows), rows, 3, 40, 50, false, false,
                              0, 0x1EF);
    if (merged)
        QVERIFY(table->mergeCells(CTCellRange(0, 1, 2, 2)));
    const QString found = DocumentChecker::tableOverflowFault(*doc);
    expectFault(found, fault);
}

void tst_EditingChecks::tableCellsComparedByTheirPlace_data()
{
    QTest::addColumn<bool>("rowInserted");
    QTest::addColumn<bool>("misplaced");
    QTest::addColumn<QString>("expected");
    QTest::newRow("as made") << false << false << QString();
    // The new cells join the child list after the old ones; the file keeps them row by row.
    QTest::newRow("row inserted above the text") << true << false << QString();
    // The same characters in the same table, but one column further to the left. Only a comparison
    // that knows the place of a cell can tell.
    QTest::newRow("text read into the next cell") << false << true << "chain texts differ";
    QTest::newRow("row inserted, text read into the next cell")
            << true << true << "chain texts differ";
}

void tst_EditingChecks::rowSharesComparedByTheirHeights_data()
{
    QTest::addColumn<QList<float>>("keptShares"); // before; empty: those of the heights
    QTest::addColumn<QList<float>>("rowShares"); // after; empty: those of the heights
    QTest::addColumn<QList<float>>("columnShares");
    QTest::addColumn<QString>("expected");
    // With three rows of 40 the heights give each row a third. These shares stand for 60, 30 and
    // 30 of the 120 and so plainly do not come from the heights.
    const QList<float> refit {0.5f, 0.25f, 0.25f};
    // Rows that moved between parts take the shares of their heights, where a refit had kept
    // the ones before.
    QTest::newRow("shares of the heights")
            << refit << QList<float>() << QList<float>() << QString();
    // The shares after the change are neither those kept before nor those of the heights, so
    // nothing accounts for them.
    QTest::newRow("other shares")
            << refit << QList<float> {0.2f, 0.4f, 0.4f} << QList<float>() << "saved bytes differ";
    // The allowance is for rows only. Columns with other shares than before are a difference even
    // though the row shares are acceptable.
    QTest::newRow("other column shares")
            << refit << QList<float>() << QList<float> {0.25f, 0.75f} << "saved bytes differ";
    // A table made again by a redo keeps the shares it was made with, which give its rows'
    // heights to within a unit where the shares before had been taken from those heights.
    QTest::newRow("shares made with, within rounding of the heights")
            << QList<float>() << QList<float> {0.334f, 0.333f, 0.333f} << QList<float>()
            << QString();
    QTest::newRow("shares far from the heights")
            << QList<float>() << QList<float> {0.2f, 0.4f, 0.4f} << QList<float>()
            << "saved bytes differ";
}

void tst_EditingChecks::rowSharesComparedByTheirHeights()
{
    QFETCH(QList<float>, keptShares);
    QFETCH(QList<float>, rowShares);
    QFETCH(QList<float>, columnShares);
    QFETCH(QString, expected);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTWordProcessor *wp = CTWordProcessor::install(doc.get());
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 400, 300));
    wp->activateBlock(block, QPoint(0, 0), true);
    CTTableManager *manager = insertTable(block, 3, 2);
    QVERIFY(manager);
    CTTable *table = manager->part(0);
    QVERIFY(table);
    // Fixes the state before the change: either shares computed from the heights or the ones
    // given. measures() returns the other values too, and they are put back unchanged.
    if (keptShares.isEmpty()) {
        table->recomputeRowScales(false);
    } else {
        PartMeasures kept = table->measures();
        kept.yScale = keptShares;
        table->restoreMeasures(kept);
    }
    const DocumentChecker::View before = DocumentChecker::viewOf(*doc);
    // The state after starts from shares of the heights in every row of the test. Only then are
    // the given lists put over it, so an empty list means the computed shares.
    table->recomputeRowScales(false);
    PartMeasures changed = table->measures();
    if (!rowShares.isEmpty())
        changed.yScale = rowShares;
    if (!columnShares.isEmpty())
        changed.xScale = columnShares;
    table->restoreMeasures(changed);
    const QString fault = DocumentChecker::compare(before, DocumentChecker::viewOf(*doc));
    if (expected.isEmpty())
        QCOMPARE(fault, QString());
    else
        QVERIFY2(fault.contains(expected), qPrintable(fault));
}

void tst_EditingChecks::tableCellsComparedByTheirPlace()
{
    QFETCH(bool, rowInserted);
    QFETCH(bool, misplaced);
    QFETCH(QString, expected);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTWordProcessor *wp = CTWordProcessor::install(doc.get());
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 400, 300));
    wp->activateBlock(block, QPoint(0, 0), true);
    CTTableManager *manager = insertTable(block, 2, 2);
    QVERIFY(manager);
    CTTable *table = manager->part(0);
    QVERIFY(table);
    // One letter in the second cell of the first row marks the place. The other cells stay empty,
    // so a swap cannot go unseen.
    table->cell(0, 1)->textContainer()->appendPlainText(QStringLiteral("x"));
    if (rowInserted)
        QVERIFY(table->manager()->insertRows(table, 0, 1));
    // Taken with the inserted row already in the table, whose cells stand in another order in the
    // child list than in the grid.
    const DocumentChecker::View saved = DocumentChecker::viewOf(*doc);
    doc = reopen(std::move(doc), m_environment.path(QStringLiteral("table.pvd")));
    QVERIFY(doc);
    // The tables are children of the text blocks on the page. The first one found is kept, and
    // blocks without text are passed over with an empty list.
    CTTable *read = nullptr;
    for (CTBlock *b : doc->page(1)->blocks()) {
        for (CTBlock *child : b->isTextBlock() ? static_cast<CTTextBlock *>(b)->children()
                                               : QList<CTBlock *>())
            read = read ? read : qobject_cast<CTTable *>(child);
    }
    QVERIFY(read);
    QCOMPARE(read->rows(), rowInserted ? 3 : 2);
    if (misplaced) {
        // The two cells of the text's row swapped in the grid, as a faulty reader would leave them.
        const int row = rowInserted ? 1 : 0;
        CTCell *left = read->cell(row, 0);
        // The left cell was remembered first, since this call overwrites its place in the grid.
        read->setCell(row, 0, read->cell(row, 1));
        read->setCell(row, 1, left);
    }
    const QString fault = DocumentChecker::compareReread(saved, DocumentChecker::viewOf(*doc));
    if (expected.isEmpty())
        QCOMPARE(fault, QString());
    else
        QVERIFY2(fault.contains(expected), qPrintable(fault));
}

void tst_EditingChecks::tablesComparedInTheOrderOfTheText_data()
{
    QTest::addColumn<bool>("secondAbove");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<QString>("expected");
    QTest::newRow("second table below the first") << false << false << QString();
    // The later part joins the block's child list after the earlier one; the file keeps the
    // tables in the order of the text.
    QTest::newRow("second table above the first") << true << false << QString();
    // The expected message lists the tables in the order of the text, so it also shows that the
    // tables and not some other part were found to differ.
    QTest::newRow("tables read into each other's paragraphs")
            << false << true << "tables (rows x columns) were 3x2 1x4, are 1x4 3x2";
    QTest::newRow("second above, tables read into each other's paragraphs")
            << true << true << "tables (rows x columns) were 1x4 3x2, are 3x2 1x4";
}

void tst_EditingChecks::tablesComparedInTheOrderOfTheText()
{
    QFETCH(bool, secondAbove);
    QFETCH(bool, swapped);
    QFETCH(QString, expected);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTWordProcessor *wp = CTWordProcessor::install(doc.get());
    // High enough for both tables with the text, so that neither is divided into parts.
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 400, 500));
    block->textContainer()->appendPlainText(QStringLiteral("ab"));
    block->rewrap(0, 2);
    wp->activateBlock(block, QPoint(0, 0), true);
    for (const QSize &rowsColumns : {QSize(3, 2), QSize(1, 4)}) {
        QVERIFY(insertTable(block, rowsColumns.width(), rowsColumns.height()));
        // Decides where the second table goes. A click at the top puts the caret before the first
        // table, and one at 480, near the lower edge of the 500, puts it after everything.
        wp->activateBlock(block, secondAbove ? QPoint(0, 0) : QPoint(0, 480), true);
    }
    const DocumentChecker::View saved = DocumentChecker::viewOf(*doc);
    doc = reopen(std::move(doc), m_environment.path(QStringLiteral("tables.pvd")));
    QVERIFY(doc);
    if (swapped) {
        // Each table anchored where the other was, as a faulty reader would leave them.
        CTBlock *read = doc->userBlocks().value(0);
        QVERIFY(read && read->isTextBlock());
        QList<Paragraph *> anchors;
        for (Paragraph *p : static_cast<CTTextBlock *>(read)->textContainer()->paragraphs()) {
            if (p->tableManager())
                anchors << p;
        }
        // The swap below needs exactly two paragraphs with a table.
        QCOMPARE(anchors.size(), 2);
        CTTableManager *first = anchors[0]->tableManager();
        CTTableManager *second = anchors[1]->tableManager();
        // Both managers are held during the swap. After the first assignment no paragraph refers
        // to the first one any more, and without the extra hold it could be gone before it is
        // assigned again.
        first->hold();
        second->hold();
        anchors[0]->setTableManager(second);
        anchors[1]->setTableManager(first);
        first->release();
        second->release();
    }
    const QString fault = DocumentChecker::compareReread(saved, DocumentChecker::viewOf(*doc));
    if (expected.isEmpty())
        QCOMPARE(fault, QString());
    else
        QVERIFY2(fault.contains(expected), qPrintable(fault));
}

void tst_EditingChecks::linkedTextOutOfOrderIsCaught_data()
{
    QTest::addColumn<QString>("joined");
    QTest::addColumn<bool>("fault");
    // Block a held "ab", block b "cd"; b was linked after a.
    QTest::newRow("in the blocks' order") << "abcd" << false;
    // Linking may leave paragraph marks between the two texts. Only the order of the letters is
    // judged.
    QTest::newRow("paragraph marks between") << "ab\rcd" << false;
    QTest::newRow("in the reverse order") << "cdab" << true;
    QTest::newRow("a letter lost") << "abc" << true;
}

void tst_EditingChecks::linkedTextOutOfOrderIsCaught()
{
    QFETCH(QString, joined);
    QFETCH(bool, fault);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *a = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    CTTextBlock *b = drawTextBlock(doc->page(1), QRect(100, 300, 200, 80));
    a->textContainer()->appendPlainText(QStringLiteral("ab"));
    b->textContainer()->appendPlainText(QStringLiteral("cd"));
    // Records which block had which text before the link. The blocks themselves are kept, as the
    // check has to find them again in the joined chain.
    const DocumentChecker::View before = DocumentChecker::viewOf(*doc);
    // Emptied before joining, so that the link brings no text of its own and the chain later holds
    // exactly what the row gives.
    b->textContainer()->clear();
    a->textContainer()->clear();
    a->joinChain(b);
    QCOMPARE(a->nextLinked(false), b);
    // The joined chain's text as a link would leave it.
    a->textContainer()->clear();
    a->textContainer()->appendPlainText(joined);
    const QString found = DocumentChecker::linkOrderFault(before, *doc);
    QCOMPARE(found.isEmpty(), !fault);
    // A chain that took one block of another leaves that chain's text behind: not judged.
    DocumentChecker::View part = before;
    // The added block was drawn after the link and is outside the joined chain. Entered in the
    // copied view, it makes it look as if only a part of a chain had been linked. The answer must
    // then be empty in every row, those with a wrong order included.
    part.chainOfBlock.insert(drawTextBlock(doc->page(1), QRect(300, 500, 50, 50)), 1);
    QCOMPARE(DocumentChecker::linkOrderFault(part, *doc), QString());
}

void tst_EditingChecks::pasteThatRestacksIsCaught_data()
{
    QTest::addColumn<QList<int>>("pastedOrder");
    QTest::addColumn<bool>("fault");
    QTest::newRow("kept") << QList<int> {0, 1, 2} << false;
    QTest::newRow("reversed") << QList<int> {2, 1, 0} << true;
    QTest::newRow("one moved up") << QList<int> {0, 2, 1} << true;
    // A paste of something else is not judged.
    QTest::newRow("one block less") << QList<int> {1, 0} << false;
}

void tst_EditingChecks::pasteThatRestacksIsCaught()
{
    QFETCH(QList<int>, pastedOrder);
    QFETCH(bool, fault);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    // Three overlapping blocks of different sizes, bottom first.
    const QList<CTBlock *> copied = {drawTextBlock(doc->page(1), QRect(100, 100, 200, 80)),
                                     drawTextBlock(doc->page(1), QRect(150, 120, 120, 90)),
                                     drawTextBlock(doc->page(1), QRect(120, 90, 60, 60))};
    // The paste's copies, moved as a paste moves them, in the order they stack.
    QList<CTBlock *> pasted;
    // A block drawn later lies above the earlier ones, so the order of drawing is the order of
    // stacking. {2, 1, 0} draws the copy of the top block first and puts it at the bottom.
    for (const int i : pastedOrder) {
        pasted.append(drawTextBlock(doc->page(1),
                                    copied.at(i)->documentRect().translated(20, 20)));
    }
    const QString found = DocumentChecker::pastedOrderFault(DocumentChecker::printsOf(copied),
                                                            DocumentChecker::printsOf(pasted));
    QCOMPARE(found.isEmpty(), !fault);
}

void tst_EditingChecks::pasteOrDeleteBesideTheChosenPageIsCaught_data()
{
    QTest::addColumn<QList<int>>("newBlockPages");
    QTest::addColumn<int>("pagesRemoved");
    QTest::addColumn<bool>("chosenRemoved");
    QTest::addColumn<bool>("fault");
    // Page 3 was chosen.
    QTest::newRow("pasted onto it") << QList<int> {3, 3} << 0 << false << false;
    // Page 2 faces the chosen page 3, and a paste that takes the page on the other side of the
    // spread must be noticed.
    QTest::newRow("pasted onto the other page of the spread")
            << QList<int> {2} << 0 << false << true;
    // More than one page may go, as long as the chosen one is among them. The next case removes a
    // single page, but not the chosen one.
    QTest::newRow("deleted with the next") << QList<int>() << 2 << true << false;
    QTest::newRow("deleted another") << QList<int>() << 1 << false << true;
    QTest::newRow("nothing done") << QList<int>() << 0 << false << false;
}

void tst_EditingChecks::pasteOrDeleteBesideTheChosenPageIsCaught()
{
    QFETCH(QList<int>, newBlockPages);
    QFETCH(int, pagesRemoved);
    QFETCH(bool, chosenRemoved);
    QFETCH(bool, fault);
    // The check works on plain numbers, so no document is needed. The 3 is the chosen page that
    // the rows refer to.
    QCOMPARE(DocumentChecker::treeChoiceFault(3, newBlockPages, pagesRemoved, chosenRemoved)
                     .isEmpty(),
             !fault);
}

// The macro needs only the class declared above. The tests defined after it belong to the same
// class and are run as well.
QTEST_MAIN(tst_EditingChecks)
void tst_EditingChecks::tablePartsOutOfTheirFlowAreCaught_data()
{
    QTest::addColumn<int>("lastHeight");
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("fault");
    // Nine rows of 40 flow through a block 200 high into the next: four rows in the first
    // part, five in the second. The damage is what a faulty flow would leave.
    QTest::newRow("as laid out") << 240 << 0 << QString();
    // The last block keeps the rows no block had room for, out of sight.
    QTest::newRow("rows past the chain's last block") << 100 << 0 << QString();
    QTest::newRow("second part in the first block, over the first") << 240 << 1 << "where part 0";
    QTest::newRow("first part hidden") << 240 << 2 << "drawn nowhere";
    QTest::newRow("first part pushed below its block") << 240 << 3 << "drawn nowhere";
    QTest::newRow("second part above its block's top") << 240 << 4 << "above its block's top";
    // The part keeps its place and size. Only its host is changed, to a block that the chain does
    // not reach.
    QTest::newRow("second part in a block of another chain") << 240 << 5 << "outside its chain";
}

void tst_EditingChecks::tablePartsOutOfTheirFlowAreCaught()
{
    QFETCH(int, lastHeight);
    QFETCH(int, damage);
    QFETCH(QString, fault);
    // Four rows in the first block and five in the second is a matter of a few units, so the line
    // heights must not depend on a font.
    CTFixedMetricsSource fixed;
    CTMetricsSource::setCurrent(&fixed);
    const auto restore = qScopeGuard([] { CTMetricsSource::setCurrent(nullptr); });
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *a = drawTextBlock(doc->page(1), QRect(100, 100, 400, 200));
    CTTextBlock *b = drawTextBlock(doc->page(1), QRect(100, 400, 400, lastHeight));
    // Not linked to the other two, so that a part can be moved out of the chain.
    CTTextBlock *other = drawTextBlock(doc->page(1), QRect(550, 100, 200, 200));
    CTTableManager *manager = flowNineRows(*doc, a, b);
    QVERIFY(manager);
    // The damage below is written for exactly this division. If the table had stayed whole, part 1
    // would not exist.
    QCOMPARE(manager->partCount(), 2);
    CTTable *first = manager->part(0);
    CTTable *second = manager->part(1);
    QCOMPARE(first->hostBlock(), a);
    QCOMPARE(second->hostBlock(), b);
    // The check must be silent about the real layout first, or a message found afterwards would
    // not prove that the damage caused it.
    QCOMPARE(DocumentChecker::tableFlowFault(*doc), QString());
    switch (damage) {
    case 1:
        second->setHostBlock(a);
        // Both parts are now in one block. From 40 downwards the second covers rows of the first,
        // which fill the block from below the empty line to about 173.
        second->moveTo(5, 40);
        break;
    case 2:
        first->hide();
        break;
    case 3:
        // The part is 160 high and the block 200. From 150 on, its first row ends at 190 and is
        // still inside, but the second ends at 230.
        first->moveTo(5, 150);
        break;
    case 4:
        // The upper 30 units lie above the block, where the first row is mostly out of sight.
        second->moveTo(5, -30);
        break;
    case 5:
        second->setHostBlock(other);
        break;
    default:
        break;
    }
    const QString found = DocumentChecker::tableFlowFault(*doc);
    expectFault(found, fault);
}

void tst_EditingChecks::hiddenDropCapIsCaught_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QSize>("capital");
    QTest::addColumn<bool>("reached");
    QTest::addColumn<bool>("fault");
    QTest::newRow("drawn") << int(DropCapsStyle::Inside) << QSize(30, 40) << true << false;
    // A drop cap of no lines has no height.
    QTest::newRow("no height") << int(DropCapsStyle::Inside) << QSize(30, 0) << true << true;
    QTest::newRow("no width") << int(DropCapsStyle::Outside) << QSize(0, 40) << true << true;
    // The paragraph still carries the text of a drop cap, but its style no longer asks for one. An
    // empty rectangle is then right.
    QTest::newRow("no drop cap any more") << int(DropCapsStyle::None) << QSize(0, 0) << true
                                          << false;
    // The layout sizes a drop cap when it reaches the paragraph.
    QTest::newRow("paragraph not reached") << int(DropCapsStyle::Inside) << QSize(0, 0) << false
                                           << false;
}

void tst_EditingChecks::hiddenDropCapIsCaught()
{
    QFETCH(int, position);
    QFETCH(QSize, capital);
    QFETCH(bool, reached);
    QFETCH(bool, fault);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    block->textContainer()->clear();
    block->textContainer()->appendPlainText(QStringLiteral("abcdef"));
    Paragraph *p = block->textContainer()->paragraphs().first();
    p->style()->dropCaps()->setPosition(position, false);
    p->setDropCapText("Z");
    p->setHasDropCap(true);
    // Stands in for the layout's measuring; the check is to judge this size and not compute one.
    p->dropCapRect() = QRect(QPoint(0, 0), capital);
    // The page's own text is marked as finished, so it cannot be the reason for a fault.
    for (CTTextBlock *own : defaultBlocks(*doc)) {
        own->setWrapState(-1, 1);
        own->flowState().charCount = int(own->textContainer()->plainText().size());
    }
    // State and count go together: a block that was reached has laid out its whole text, one that
    // was not has laid out nothing.
    block->setWrapState(reached ? -1 : -2, 1);
    block->flowState().charCount = reached ? int(block->textContainer()->plainText().size()) : 0;
    const QString found = DocumentChecker::hiddenDropCapFault(*doc);
    QVERIFY2(found.isEmpty() == !fault, qPrintable(found));
}

void tst_EditingChecks::deletionAwayFromTheCaretIsCaught_data()
{
    using Deletion = DocumentChecker::Deletion;
    QTest::addColumn<Deletion>("direction");
    // An anchor of 7 together with the caret at 4 selects "cde", and one of 6 selects "cd".
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("fault");
    // The text is "abbbcdef\rgh" with the caret before the c (at 4); an anchor of -1 selects
    // nothing. Which b a BackSpace took no one can tell from the text: any of them may have.
    const Deletion forward = Deletion::Forward;
    const Deletion backward = Deletion::Backward;
    QTest::newRow("BackSpace") << backward << -1 << "abbcdef\rgh" << QString();
    QTest::newRow("Delete") << forward << -1 << "abbbdef\rgh" << QString();
    // The four characters from the caret to the end mark are gone and the mark is kept.
    QTest::newRow("to the line's end") << Deletion::ToLineEnd << -1 << "abbb\rgh" << QString();
    QTest::newRow("to the line's start") << Deletion::ToLineStart << -1 << "cdef\rgh" << QString();
    QTest::newRow("nothing") << forward << -1 << "abbbcdef\rgh" << QString();
    // The e at 6 is gone, but a Delete at 4 should have taken the c. Place and number appear in
    // the message.
    QTest::newRow("text away from the caret")
            << forward << -1 << "abbbcdf\rgh" << "took 1 characters out at 6";
    // Text before the caret deleted forward, as a key acting on another line would.
    QTest::newRow("forward, before the caret") << forward << -1 << "abbcdef\rgh"
                                               << "took 1 characters";
    // The three letters b lie before the caret, at 1 to 3. Their number would suit a deletion to
    // the line's end, their place does not.
    QTest::newRow("to the line's end, before the caret")
            << Deletion::ToLineEnd << -1 << "acdef\rgh" << "took 3 characters";
    QTest::newRow("backward, after the caret") << backward << -1 << "abbbdef\rgh"
                                               << "took 1 characters";
    // A Delete joins paragraphs; a deletion to the line's end never takes the end mark.
    QTest::newRow("Delete through the paragraph's end") << forward << -1 << "abbbgh" << QString();
    QTest::newRow("to the line's end through the paragraph's end")
            << Deletion::ToLineEnd << -1 << "abbbgh" << "took 5 characters";
    QTest::newRow("the selection") << backward << 7 << "abbbf\rgh" << QString();
    // Only the d at 5 is gone, inside the selection from 4 to 7. Not everything selected has to be
    // taken, but nothing outside may be.
    QTest::newRow("inside the selection") << forward << 7 << "abbbcef\rgh" << QString();
    // The f at 7 is gone, while the selection ends at 6.
    QTest::newRow("past the selection") << backward << 6 << "abbbcde\rgh"
                                        << "took 1 characters out";
    QTest::newRow("text put in") << forward << -1 << "abbbxcdef\rgh" << "put text in";
    // The c became an x, so the length is the same as before. A check that only counts characters
    // would miss it.
    QTest::newRow("text replaced at the caret") << forward << -1 << "abbbxdef\rgh"
                                                << "put text in";
}

void tst_EditingChecks::deletionAwayFromTheCaretIsCaught()
{
    QFETCH(DocumentChecker::Deletion, direction);
    QFETCH(int, anchor);
    QFETCH(QString, after);
    QFETCH(QString, fault);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    block->textContainer()->clear();
    block->textContainer()->appendPlainText(QStringLiteral("abbbcdef\rgh"));
    CTTextPosition caret;
    caret.block = block;
    caret.paragraphList = block->paragraphs();
    caret.setTextOffset(4);
    // Starts as a copy of the caret and so has the same block and paragraphs. Without an anchor it
    // is not passed on at all, which means that nothing is selected.
    CTTextPosition other = caret;
    if (anchor >= 0)
        other.setTextOffset(anchor);
    // Must be taken before the text is replaced, since it records the text and the caret as they
    // were when the key was pressed.
    const DocumentChecker::KeyStart start
            = DocumentChecker::keyStart(caret, anchor >= 0 ? &other : nullptr);
    QCOMPARE(start.caret, 4);
    // Replacing the whole text stands in for the key: the check sees only the result, not how it
    // came about.
    block->textContainer()->clear();
    block->textContainer()->appendPlainText(after);
    const QString found = DocumentChecker::deletingKeyFault(start, direction);
    expectFault(found, fault);
}

void tst_EditingChecks::lineKeyLeavingTheParagraphIsCaught_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("fault");
    // "ab\rcd\ref" with the caret between the c and the d (at 4).
    QTest::newRow("to the line's start") << 3 << false;
    QTest::newRow("to the line's end") << 5 << false;
    // A selection to the line's end takes the end mark in.
    QTest::newRow("past the end mark") << 6 << false;
    QTest::newRow("into the paragraph before") << 1 << true;
    QTest::newRow("into the paragraph after") << 7 << true;
}

void tst_EditingChecks::lineKeyLeavingTheParagraphIsCaught()
{
    QFETCH(int, to);
    QFETCH(bool, fault);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    block->textContainer()->clear();
    block->textContainer()->appendPlainText(QStringLiteral("ab\rcd\ref"));
    CTTextPosition caret;
    caret.block = block;
    caret.paragraphList = block->paragraphs();
    caret.setTextOffset(4);
    const DocumentChecker::KeyStart start = DocumentChecker::keyStart(caret, nullptr);
    // The range reaches from the first letter to past the end mark. These are the limits that the
    // caret may not leave.
    QCOMPARE(start.paragraphFrom, 3);
    QCOMPARE(start.paragraphTo, 6);
    // Moved only after the start was recorded, as the line key would have done.
    caret.setTextOffset(to);
    const QString found = DocumentChecker::lineKeyFault(start, caret);
    QVERIFY2(found.isEmpty() == !fault, qPrintable(found));
}

void tst_EditingChecks::lineKeyFromPastARowsEndMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("fault");
    // Shift+End from the text's start takes the first row's end mark in; the caret is still
    // shown on that row, and a key to that row's start or end keeps to its paragraph.
    QTest::newRow("a row of one letter, back to its start") << "t\rtwot\rtwo" << 0 << false;
    QTest::newRow("a row of one letter, to its end") << "t\rtwot\rtwo" << 1 << false;
    QTest::newRow("a row of one letter, past its mark") << "t\rtwot\rtwo" << 2 << false;
    QTest::newRow("a longer row, back to its start") << "one\rtwo" << 0 << false;
    QTest::newRow("an empty row, past its mark") << "\rtwo" << 1 << false;
    // Offset 4 lies within "twot", which begins at 2, so the caret has left the row it was shown
    // on.
    QTest::newRow("into the paragraph after") << "t\rtwot\rtwo" << 4 << true;
}

void tst_EditingChecks::lineKeyFromPastARowsEndMark()
{
    QFETCH(QString, text);
    QFETCH(int, to);
    QFETCH(bool, fault);
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    block->textContainer()->clear();
    block->textContainer()->appendPlainText(text);
    CTWordProcessor *wp = CTWordProcessor::install(doc.get());
    // The line keys follow the rows of the layout, so the text must be laid out before they are
    // used.
    block->rewrap(0, 2);
    QCOMPARE(wp->activateBlock(block, QPoint(0, 0), true), 0);
    // The selection is made with the real commands, because only they leave the caret past the
    // mark while it is shown on the row before.
    wp->moveTextStart();
    wp->selectLineEnd();
    const int mark = int(text.indexOf(QLatin1Char('\r')));
    // The anchor is passed along with the caret: the selection that ends at the mark is what tells
    // this caret from one placed at the start of the next paragraph.
    const DocumentChecker::KeyStart start
            = DocumentChecker::keyStart(wp->caret(), &wp->anchor());
    // Confirms the situation that the test is about. Had the selection stopped before the mark,
    // the rows would prove nothing.
    QCOMPARE(start.caret, mark + 1);
    CTTextPosition caret = wp->caret();
    // Only this copy moves; the word processor keeps its own caret.
    caret.setTextOffset(to);
    const QString found = DocumentChecker::lineKeyFault(start, caret);
    QVERIFY2(found.isEmpty() == !fault, qPrintable(found));
}

void tst_EditingChecks::pastedTablesLosingTheirCellsAreCaught_data()
{
    using Tables = QList<QStringList>;
    QTest::addColumn<Tables>("before");
    QTest::addColumn<Tables>("copied");
    QTest::addColumn<Tables>("after");
    QTest::addColumn<bool>("fault");
    // A table is given as the texts of its cells. The emptied one has as many cells as the
    // original but lost the texts after the first.
    const QStringList table = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    const QStringList emptied = {QStringLiteral("a"), QString(), QString()};
    const QStringList other = {QStringLiteral("x")};
    // Afterwards there is one table more, and it equals the copied one. The other tables may stand
    // in a different order, as the list after the paste shows.
    QTest::newRow("pasted whole") << Tables {table, other} << Tables {table}
                                  << Tables {other, table, table} << false;
    // The new table has the right number of cells, so only their texts give away that a part was
    // not filled.
    QTest::newRow("second part's cells empty") << Tables {table} << Tables {table}
                                               << Tables {table, emptied} << true;
    // A paste that made no table (into a cell, say) is not judged here.
    QTest::newRow("no table made") << Tables {table} << Tables {table} << Tables {table} << false;
}

void tst_EditingChecks::pastedTablesLosingTheirCellsAreCaught()
{
    using Tables = QList<QStringList>;
    QFETCH(Tables, before);
    QFETCH(Tables, copied);
    QFETCH(Tables, after);
    QFETCH(bool, fault);
    // The check gets plain lists of texts, so the paste needs no document and no clipboard here.
    const QString found = DocumentChecker::pastedTablesFault(before, copied, after);
    QVERIFY2(found.isEmpty() == !fault, qPrintable(found));
}

#include "tst_editingchecks.moc"
