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
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"
#include "undohistory.h"

#include <QTest>

namespace {

// Moves a block; one that forgets puts nothing back on undo, as a record that does not keep
// the old value would.
class MoveRecord : public CTUndoSubFrame
{
public:
    MoveRecord(CTBlock *block, QPoint by, bool forgets)
        : CTUndoSubFrame(true, "Move"), m_block(block), m_by(by), m_forgets(forgets)
    { }
    void undo() override
    {
        if (!m_forgets)
            m_block->moveBy(-m_by.x(), -m_by.y());
    }
    void redo() override { m_block->moveBy(m_by.x(), m_by.y()); }

private:
    CTBlock *m_block;
    QPoint m_by;
    bool m_forgets;
};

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
    void overlongLayoutIsCaught();
    void modifiedFlag_data();
    void modifiedFlag();

private:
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
    history.reset(*doc);
    new MoveRecord(block, QPoint(30, 12), forgets);
    block->moveBy(30, 12);
    QCOMPARE(history.followAction(*doc, DocumentChecker::viewOf(*doc)), QString());
    doc->undoStack()->undo(0);
    const QString undone = history.checkReplay(*doc, DocumentChecker::viewOf(*doc));
    QCOMPARE(undone.isEmpty(), !forgets);
    if (forgets)
        QVERIFY2(undone.contains(QStringLiteral("outline")), qPrintable(undone));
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
    history.reset(*doc);
    QCOMPARE(history.followAction(*doc, DocumentChecker::viewOf(*doc)), QString());
    block->textContainer()->appendPlainText(QStringLiteral("x"));
    const QString fault = history.followAction(*doc, DocumentChecker::viewOf(*doc));
    QVERIFY2(fault.contains(QStringLiteral("without an undo record")), qPrintable(fault));
}

void tst_EditingChecks::reopenThatLosesSomethingIsCaught_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing lost") << 0 << QString();
    QTest::newRow("text lost") << 1 << "chain texts differ";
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
    std::unique_ptr<CTDocument> doc = newTextDocument(2);
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    block->textContainer()->appendPlainText(QStringLiteral("kept"));
    auto shaped = std::make_unique<CTTextBlock>(
            createAutoShape(2305, QRect(300, 300, 120, 100), true, nullptr), doc->page(1), 0);
    doc->page(1)->insertBlock(shaped.get(), false);
    shaped.release();
    const DocumentChecker::View saved = DocumentChecker::viewOf(*doc);
    doc = reopen(std::move(doc), m_environment.path(QStringLiteral("a.pvd")));
    QVERIFY(doc);
    // The reopened document, damaged as a faulty reader would leave it.
    CTBlock *read = doc->userBlocks().value(0);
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
        doc->removePages(2, 1);
        break;
    case 4:
        text->textContainer()->paragraphs().first()->style()->Align = ParagraphStyle::AlignCenter;
        break;
    case 5:
        if (auto *star = dynamic_cast<CTAutoShape *>(doc->userBlocks().value(1)->outline()))
            star->handles().first()->moveBy(1, 0);
        break;
    case 6:
        doc->userBlocks().value(1)->moveBy(5, 0);
        break;
    default:
        break;
    }
    const DocumentChecker::View now = DocumentChecker::viewOf(*doc);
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
    c->textContainer()->appendPlainText(QString());
    QCOMPARE(DocumentChecker::sameCharacters(before, DocumentChecker::viewOf(*doc)), QString());
    b->textContainer()->appendPlainText(QStringLiteral("e"));
    const QString fault = DocumentChecker::sameCharacters(before, DocumentChecker::viewOf(*doc));
    QVERIFY2(fault.contains(QStringLiteral("text changed")), qPrintable(fault));
}

void tst_EditingChecks::overlongLayoutIsCaught()
{
    std::unique_ptr<CTDocument> doc = newTextDocument(1);
    CTTextBlock *block = drawTextBlock(doc->page(1), QRect(100, 100, 200, 80));
    block->textContainer()->appendPlainText(QStringLiteral("abc"));
    block->flowState().charCount = 2;
    QCOMPARE(DocumentChecker::layoutFault(*doc), QString());
    // A layout that counts past the end of its text.
    block->flowState().charCount = 40;
    const QString fault = DocumentChecker::layoutFault(*doc);
    QVERIFY2(fault.contains(QStringLiteral("lays out 40")), qPrintable(fault));
}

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
    QTest::addColumn<bool>("same");
    // A block flipped after being resized past its opposite handle, as it was before the save.
    const QPolygon flipped(
            {QPoint(323, 107), QPoint(107, 107), QPoint(107, 313), QPoint(323, 313)});
    QTest::newRow("as it was") << flipped << true;
    QTest::newRow("from the top left, clockwise")
            << QPolygon({QPoint(107, 107), QPoint(323, 107), QPoint(323, 313), QPoint(107, 313)})
            << true;
    QTest::newRow("moved by one") << flipped.translated(1, 0) << false;
    QTest::newRow("a corner lost")
            << QPolygon({QPoint(323, 107), QPoint(107, 107), QPoint(107, 313)}) << false;
    QTest::newRow("corners crossed")
            << QPolygon({QPoint(323, 107), QPoint(107, 313), QPoint(107, 107), QPoint(323, 313)})
            << false;
}

void tst_EditingChecks::outlineComparedAsTheUserSeesIt()
{
    QFETCH(QPolygon, read);
    QFETCH(bool, same);
    DocumentChecker::View saved;
    saved.pages = 1;
    saved.outlines
            = {QPolygon({QPoint(323, 107), QPoint(107, 107), QPoint(107, 313), QPoint(323, 313)})};
    DocumentChecker::View reopened = saved;
    reopened.outlines = {read};
    const QString fault = DocumentChecker::compare(saved, reopened);
    QCOMPARE(fault.isEmpty(), same);
    if (!same)
        QVERIFY2(fault.contains(QStringLiteral("outline differs")), qPrintable(fault));
}

QTEST_MAIN(tst_EditingChecks)
#include "tst_editingchecks.moc"
