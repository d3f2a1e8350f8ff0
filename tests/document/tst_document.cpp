/*
 * Checks the document's own rules: which notice goes out and when, what marks it modified, how
 * pages and sections are numbered, and which edits are refused or recorded as one undo frame. A
 * test starts from newTextDocument(), which gives one section with the asked number of pages,
 * edits it, then compares results such as a signal spy, the undo stack's frame names or the chain
 * of default blocks. Functions ending in _data supply rows, and QTest runs the test of the same
 * name once for each row.
 */
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/itemlist.h"
#include "document/page.h"
#include "document/section.h"
#include "document/undo/undostack.h"
#include "document/undo/undosubframe.h"
#include "geometry/rectshape.h"
#include "text/layout/wrapper.h"

#include "documentfixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A kind of record no command knows of: it changes nothing and says nothing to the document.
class BareRecord : public CTUndoSubFrame
{
public:
    // With newFrame true the record opens an undo frame of its own; with false it joins the frame
    // recorded last.
    explicit BareRecord(bool newFrame) : CTUndoSubFrame(newFrame, "Bare") { }
    // Undo and redo do nothing here, so a notice seen after them can only come from the stack or
    // the document.
    void undo() override { }
    void redo() override { }
};

} // namespace

class tst_Document : public QObject
{
    Q_OBJECT
private slots:
    void newDocumentOfThreePages();
    void noticesInsideBatches();
    void heldNoticeComesOnceWhenSwitchedOn();
    void blockNoticeRenamesNothing();
    void renumberingKeepsNamesTheUserGave();
    void setRowsRefuses_data();
    void setRowsRefuses();
    void onlySectionIsKeptWhileRecording();
    void insertPages_data();
    void insertPages();
    void removePagesIsOneFrame();
    void insertSectionsIsOneFrame();
    void nameAndBaseName();
    void colours();
    void anyRecordMarksModified_data();
    void anyRecordMarksModified();
    void savedColoursMarkModified_data();
    void savedColoursMarkModified();
    void userBlocksLeaveOutFixedBlocks();
    void firstLayoutKeepsRealChange();
    void relaysToTheViews();

private:
    DocumentEnvironment m_environment;
};

void tst_Document::newDocumentOfThreePages()
{
    auto doc = newTextDocument(3);
    QCOMPARE(doc->sectionCount(), 1);
    QCOMPARE(doc->section(1)->objectName(), QStringLiteral("Section 1"));
    QCOMPARE(doc->pageCount(), 3);
    const QList<CTTextBlock *> blocks = defaultBlocks(*doc);
    for (int n = 1; n <= 3; ++n) {
        CTPage *page = doc->page(uint(n));
        QCOMPARE(page->objectName(), QStringLiteral("Page 1.%1").arg(n));
        QCOMPARE(doc->pageNumber(page), n);
        QVERIFY(blocks.at(n - 1));
        QCOMPARE(blocks.at(n - 1)->flags(),
                 CTBlock::DefaultFlag | CTBlock::TransparentFlag | CTBlock::VisibleFlag);
        // Letter in inches with half-inch margins: 638 x 825, content from (38, 38).
        QCOMPARE(blocks.at(n - 1)->boundingRect(), QRect(38, 38, 562, 749));
    }
    // The pages' blocks form one chain that shares a single text container, so text can flow from
    // page to page.
    QCOMPARE(chainOf(blocks.first()), blocks);
    QVERIFY(blocks.first()->textContainer());
    QCOMPARE(blocks.last()->textContainer(), blocks.first()->textContainer());
    // Creation itself must not be undoable nor count as a change, while recording is already on
    // for the edits that follow.
    QCOMPARE(doc->undoStack()->frameCount(), 0);
    QVERIFY(!doc->isModified());
    QVERIFY(doc->undoEnabled());
}

// beginUpdate() answers true only for the outermost batch, and endUpdate() only for the call that
// closes it. Of the notices sent in between, one goes out at the end: here PagesChanged, although
// it was neither the first nor the last, because it outranks BlocksChanged and BlockChanged.
void tst_Document::noticesInsideBatches()
{
    auto doc = newTextDocument(1);
    QSignalSpy spy(doc.get(), &CTDocument::signalDocumentChanged);
    QVERIFY(doc->beginUpdate());
    QVERIFY(!doc->beginUpdate()); // nested
    doc->documentChanged(CTDocument::BlocksChanged);
    doc->documentChanged(CTDocument::PagesChanged);
    doc->documentChanged(CTDocument::BlockChanged);
    QVERIFY(!doc->endUpdate());
    QCOMPARE(spy.count(), 0);
    QVERIFY(doc->isUpdating());
    QVERIFY(doc->endUpdate());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), int(CTDocument::PagesChanged));
    QVERIFY(doc->isModified());
}

// With notices off, the document is not even marked modified. Switching them on sends the one
// notice held, here MarginsChanged rather than BlockChanged; the second setNotify(true) finds
// nothing held and must send nothing.
void tst_Document::heldNoticeComesOnceWhenSwitchedOn()
{
    auto doc = newTextDocument(1);
    QSignalSpy spy(doc.get(), &CTDocument::signalDocumentChanged);
    doc->setNotify(false);
    doc->documentChanged(CTDocument::BlockChanged);
    doc->documentChanged(CTDocument::MarginsChanged);
    QVERIFY(!doc->isModified());
    doc->setNotify(true);
    doc->setNotify(true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), int(CTDocument::MarginsChanged));
}

// Renumbering is left out for BlockChanged and done for MarginsChanged. The bare name Page counts
// as a generated one and is replaced by Page 1.2, unlike the names given in the next test.
void tst_Document::blockNoticeRenamesNothing()
{
    auto doc = newTextDocument(2);
    doc->page(2)->setObjectName(QStringLiteral("Page"));
    doc->documentChanged(CTDocument::BlockChanged);
    QVERIFY(doc->isModified());
    QCOMPARE(doc->page(2)->objectName(), QStringLiteral("Page"));
    doc->documentChanged(CTDocument::MarginsChanged);
    QCOMPARE(doc->page(2)->objectName(), QStringLiteral("Page 1.2"));
}

void tst_Document::renumberingKeepsNamesTheUserGave()
{
    auto doc = newTextDocument(1);
    QVERIFY(doc->insertSections(1, 2));
    doc->section(2)->appendPage(true);
    QCOMPARE(doc->section(3)->objectName(), QStringLiteral("Section 3"));
    doc->section(3)->setObjectName(QStringLiteral("Chapter"));
    doc->section(2)->page(1)->setObjectName(QStringLiteral("Cover"));

    // Section 2, with the pages Cover and Page 2.2, becomes section 1, so its second page turns
    // into Page 1.2. Section 3 becomes section 2 and keeps the name Chapter, yet its page goes
    // from Page 3.1 to Page 2.1.
    QVERIFY(doc->removeSection(1u));
    QCOMPARE(doc->section(1)->objectName(), QStringLiteral("Section 1"));
    QCOMPARE(doc->section(1)->page(1)->objectName(), QStringLiteral("Cover"));
    QCOMPARE(doc->section(1)->page(2)->objectName(), QStringLiteral("Page 1.2"));
    QCOMPARE(doc->section(2)->objectName(), QStringLiteral("Chapter"));
    QCOMPARE(doc->section(2)->page(1)->objectName(), QStringLiteral("Page 2.1"));
    // Page numbers run on across sections: two pages in section 1 make this the third.
    QCOMPARE(doc->pageNumber(doc->section(2)->page(1)), 3);
}

void tst_Document::setRowsRefuses_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("zero") << 0;
    QTest::newRow("above 100") << 101;
    QTest::newRow("the current value") << 1;
}

void tst_Document::setRowsRefuses()
{
    QFETCH(int, rows);
    auto doc = newTextDocument(1);
    QVERIFY(!doc->setRows(rows));
    QVERIFY(!doc->setColumns(rows));
    QCOMPARE(doc->rows(), 1);
    QCOMPARE(doc->undoStack()->frameCount(), 0);
    // Arrange is off in a new document, so false is no change and leaves no frame; the list below
    // holds the single accepted edit.
    QVERIFY(!doc->setArrange(false));
    QVERIFY(doc->setArrange(true));
    QCOMPARE(frameNames(doc->undoStack()), QStringList {QStringLiteral("Set Arrange")});
}

void tst_Document::onlySectionIsKeptWhileRecording()
{
    auto doc = newTextDocument(2);
    // While undo is recorded the last section has to stay. The other calls are refused for a null
    // section, a position beyond the only section, and a section that is already in the document.
    QVERIFY(!doc->removeSection(1u));
    QVERIFY(!doc->removeSection(nullptr));
    QVERIFY(!doc->removeSection(2u));
    QVERIFY(!doc->insertSection(2));
    QVERIFY(!doc->insertSection(0, doc->section(1)));
    QCOMPARE(doc->sectionCount(), 1);
    QCOMPARE(doc->undoStack()->frameCount(), 0);
}

void tst_Document::insertPages_data()
{
    QTest::addColumn<uint>("after");
    QTest::addColumn<int>("section");
    QTest::addColumn<QList<int>>("newNumbers");
    // New pages take the numbers after + 1 and after + 2. With after 0 they go to the start of
    // section 1; with after 3, the last page, they go to the end of section 2.
    QTest::newRow("before the first page") << 0u << 1 << QList<int> {1, 2};
    QTest::newRow("after the last page") << 3u << 2 << QList<int> {4, 5};
    QTest::newRow("after page 1") << 1u << 1 << QList<int> {2, 3};
}

void tst_Document::insertPages()
{
    QFETCH(uint, after);
    QFETCH(int, section);
    QFETCH(QList<int>, newNumbers);
    auto doc = newTextDocument(2);
    QVERIFY(doc->insertSections(1, 1)); // pages 1, 2 in section 1 and page 3 in section 2
    const QList<CTPage *> before {doc->page(1), doc->page(2), doc->page(3)};

    QVERIFY(doc->insertPages(after, 2));
    QCOMPARE(doc->pageCount(), 5);
    for (int n : newNumbers) {
        QVERIFY(!before.contains(doc->page(uint(n))));
        QCOMPARE(doc->page(uint(n))->section(), doc->section(uint(section)));
    }
    // The new default blocks join the main chain in page order.
    QCOMPARE(chainOf(defaultBlocks(*doc).first()), defaultBlocks(*doc));
    QCOMPARE(frameNames(doc->undoStack()).last(), QStringLiteral("Insert page(s)"));
    QVERIFY(!doc->insertPages(6, 1));
    QVERIFY(!doc->insertPages(1, 0));
}

void tst_Document::removePagesIsOneFrame()
{
    auto doc = newTextDocument(3);
    CTPage *first = doc->page(1);
    drawTextBlock(doc->page(2), QRect(50, 50, 100, 100));
    const int frames = doc->undoStack()->frameCount();
    QSignalSpy spy(doc.get(), &CTDocument::signalDocumentChanged);

    // The range is cut at the last page: of pages 2 to 5 only 2 and 3 exist, hence 2 removed. Both
    // go in one frame and one notice.
    QCOMPARE(doc->removePages(2, 5), 2u);
    QCOMPARE(doc->pageCount(), 1);
    QCOMPARE(doc->page(1), first);
    QCOMPARE(doc->undoStack()->frameCount(), frames + 1);
    QCOMPARE(frameNames(doc->undoStack()).last(), QStringLiteral("Remove page(s)"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), int(CTDocument::PagesChanged));
    QCOMPARE(chainOf(defaultBlocks(*doc).first()).size(), 1);

    QCOMPARE(doc->removePages(0, 1), 0u);
    QCOMPARE(doc->removePages(1, 1), 0u); // the only page while recording
    // undo(0) takes back the newest frame. Page 2 must return with its default block and the drawn
    // one, and the chain must run through the three pages again.
    doc->undoStack()->undo(0);
    QCOMPARE(doc->pageCount(), 3);
    QCOMPARE(doc->page(2)->blockCount(), 2);
    QCOMPARE(chainOf(defaultBlocks(*doc).first()), defaultBlocks(*doc));
}

void tst_Document::insertSectionsIsOneFrame()
{
    auto doc = newTextDocument(1);
    QVERIFY(doc->insertSections(1, 2));
    QCOMPARE(doc->sectionCount(), 3);
    QCOMPARE(doc->section(2)->pageCount(), 1);
    QCOMPARE(doc->section(3)->pageCount(), 1);
    QCOMPARE(frameNames(doc->undoStack()), QStringList {QStringLiteral("Insert section(s)")});
    QCOMPARE(chainOf(defaultBlocks(*doc).first()), defaultBlocks(*doc));

    doc->undoStack()->undo(0);
    QCOMPARE(doc->sectionCount(), 1);
    QCOMPARE(doc->pageCount(), 1);
    // The link to the removed pages must go as well, or the chain would lead to blocks outside the
    // document.
    QVERIFY(!defaultBlocks(*doc).first()->nextLinked(false));
    QVERIFY(!doc->insertSections(5, 1));
    QVERIFY(!doc->insertSections(0, 0));
}

void tst_Document::nameAndBaseName()
{
    auto doc = newTextDocument(1);
    QCOMPARE(doc->docName(), QStringLiteral("Document 1"));
    QVERIFY(!doc->isModified());
    doc->setDocName(QStringLiteral("/home/u/letter.old.xml"));
    QVERIFY(doc->isModified());
    // The base name loses the folder and everything from the first dot on: letter.old.xml gives
    // letter, not letter.old.
    QCOMPARE(doc->baseName(), QStringLiteral("letter"));
    doc->setDocName(QStringLiteral("plain"));
    QCOMPARE(doc->baseName(), QStringLiteral("plain"));
}

void tst_Document::colours()
{
    auto doc = newTextDocument(1);
    QCOMPARE(doc->color(1), QColor(Qt::black));
    QCOMPARE(doc->color(2), QColor(Qt::white));
    QVERIFY(!doc->color(4).isValid());
    // Index 1 is the border colour, 2 the background colour. The indexes 4 and -1 name no colour,
    // so those calls must leave the neighbours as they were.
    doc->slotDocColorChanged(2, Qt::red);
    doc->slotDocColorChanged(4, Qt::green);
    doc->slotDocColorChanged(-1, Qt::green);
    QCOMPARE(doc->color(2), QColor(Qt::red));
    QCOMPARE(doc->color(3), QColor(Qt::white));
    QVERIFY(doc->setUnit(3));
    QVERIFY(!doc->setUnit(3));
}

void tst_Document::anyRecordMarksModified_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("step");
    QTest::newRow("record opening a frame") << 10 << "open";
    QTest::newRow("record joining the last frame") << 10 << "join";
    QTest::newRow("record at undo level 0") << 0 << "open";
    QTest::newRow("record inside a batch") << 10 << "batch";
    QTest::newRow("undo") << 10 << "undo";
    QTest::newRow("redo") << 10 << "redo";
}

// Whatever is recorded for undo, and every undo and redo, marks the document modified and
// announces it (the Save button follows the notice), with no word from the command itself.
void tst_Document::anyRecordMarksModified()
{
    QFETCH(int, level);
    QFETCH(QString, step);
    auto doc = newTextDocument(1);
    CTUndoStack *stack = doc->undoStack();
    stack->setUndoLevel(level, nullptr);
    // Joining, undoing and redoing need a frame to work on. Constructing a record is enough to
    // hand it to the stack, which is why the pointer is not kept.
    if (step != "open" && step != "batch")
        new BareRecord(true);
    if (step == "redo")
        stack->undo(0);
    // The preparation may have marked the document and sent notices of its own; resetting the flag
    // and making the spy only now leaves just the step to be seen.
    doc->setModified(false);
    QSignalSpy spy(doc.get(), &CTDocument::signalDocumentChanged);

    if (step == "open") {
        new BareRecord(true);
    } else if (step == "join") {
        new BareRecord(false);
    } else if (step == "batch") {
        doc->beginUpdate();
        new BareRecord(true);
        QCOMPARE(spy.count(), 0);
        doc->endUpdate();
    } else if (step == "undo") {
        stack->undo(0);
    } else {
        stack->redo(0);
    }
    QVERIFY(doc->isModified());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), int(CTDocument::BlockChanged));
}

void tst_Document::savedColoursMarkModified_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("modifies");
    QTest::newRow("border colour") << 1 << QColor(Qt::red) << true;
    QTest::newRow("background colour") << 2 << QColor(Qt::blue) << true;
    QTest::newRow("same border colour") << 1 << QColor(Qt::black) << false;
    // Not saved with the document.
    QTest::newRow("text colour") << 0 << QColor(Qt::red) << false;
    QTest::newRow("text background colour") << 3 << QColor(Qt::red) << false;
}

// The border and background colours are saved: changing one is a change of the document.
void tst_Document::savedColoursMarkModified()
{
    QFETCH(int, index);
    QFETCH(QColor, color);
    QFETCH(bool, modifies);
    auto doc = newTextDocument(1);
    QSignalSpy spy(doc.get(), &CTDocument::signalDocumentChanged);
    doc->slotDocColorChanged(index, color);
    QCOMPARE(doc->color(uint(index)), color);
    QCOMPARE(doc->isModified(), modifies);
    QCOMPARE(spy.count(), modifies ? 1 : 0);
}

void tst_Document::userBlocksLeaveOutFixedBlocks()
{
    auto doc = newTextDocument(2);
    CTPage *page = doc->page(1);
    page->createHeader();
    page->createFooter();
    CTTextBlock *user = drawTextBlock(page, QRect(60, 60, 50, 50));
    // Two default blocks, a header, a footer and the drawn block make 5; only the drawn one is the
    // user's.
    QCOMPARE(doc->allBlocks().size(), 5);
    QCOMPARE(doc->userBlocks(), QList<CTBlock *> {user});
}

void tst_Document::firstLayoutKeepsRealChange()
{
    // The first end of layout after creation clears the layout's own notice ...
    auto doc = newTextDocument(1);
    doc->slotEndWrape();
    QVERIFY(!doc->isModified());
    doc->slotEndWrape();
    QVERIFY(doc->isModified());

    // ... but not a change the user made before it.
    auto other = newTextDocument(1);
    // setRows() marks the document before the first layout ends, so the clearing must not happen
    // here.
    QVERIFY(other->setRows(3));
    QSignalSpy spy(other.get(), &CTDocument::signalEndWrape);
    other->slotEndWrape();
    QCOMPARE(spy.count(), 1);
    QVERIFY(other->isModified());

    // The same for the first layout after reading.
    auto read = reopen(std::move(other), m_environment.path(QStringLiteral("layout.xml")));
    QVERIFY(read);
    QVERIFY(!read->isModified());
    read->slotEndWrape();
    QVERIFY(!read->isModified());
    QVERIFY(read->setRows(4));
    read->slotEndWrape();
    QVERIFY(read->isModified());
}

void tst_Document::relaysToTheViews()
{
    // The text layout is there before the document, as in the program.
    CTWrapper *layout = CTWrapper::instance();
    auto doc = newTextDocument(1);
    auto *block = static_cast<CTTextBlock *>(doc->page(1)->defaultBlock());
    QSignalSpy link(doc.get(), &CTDocument::signalLinkBlock);
    QSignalSpy desktop(doc.get(), &CTDocument::signalBlockOnDesktop);
    QSignalSpy wrapped(doc.get(), &CTDocument::signalBlockWrapped);
    // Null blocks are dropped: no signal may go out, or the views would have to deal with a null.
    doc->requestLink(nullptr);
    doc->setBlockOnDesktop(nullptr, true);
    doc->slotWrapped(nullptr);
    QCOMPARE(link.count() + desktop.count() + wrapped.count(), 0);
    doc->requestLink(block);
    doc->setBlockOnDesktop(block, true);
    // Sent by the layout and not by calling slotWrapped(), so this also tests the connection
    // between layout and document.
    emit layout->wrapped(block);
    QCOMPARE(link.count(), 1);
    QCOMPARE(desktop.count(), 1);
    QCOMPARE(wrapped.count(), 1);
    doc->slotBlockChanged(nullptr);
    QVERIFY(!doc->isModified());
    doc->slotBlockChanged(block);
    QVERIFY(doc->isModified());
}

// Makes the application object first and the test object after it. The class is defined in a
// source file, so its moc output has to be included at the end.
QTEST_MAIN(tst_Document)
#include "tst_document.moc"
