/*
 * Checks text blocks that share one running text: linking and unlinking them with undo and redo,
 * writing and reading them as XML, and copying and pasting them. Blocks in a chain point at one
 * text container, which knows its first and last block, so most tests change the chain and then
 * compare its order with the text seen from a member. A link takes two steps: a slot picks the
 * side and announces link mode, then linkTo names the block to join. Copied blocks travel as
 * packed XML lines through a list that the set-up registers as the clipboard's record.
 */
#include "document/blocks/textblock.h"
#include "tables/cell.h"
#include "tables/table.h"
#include "document/clipboardentries.h"
#include "document/document.h"
#include "document/itemlist.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "document/xml/xmlwriter.h"
#include "geometry/rectshape.h"
#include "geometry/shape.h"
#include "recordingview.h"
#include "text/layout/wrapper.h"
#include "text/model/textcontainer.h"

#include "../documentfixture.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// A block without a container and one with an empty text both give an empty string, so tests that
// care about the difference ask for the container itself.
QString textOf(const CTTextBlock *block)
{
    return block->textContainer() ? block->textContainer()->plainText() : QString();
}

// A block of a kind that keeps its text blocks to itself, as a table cell does.
class TestCell : public CTTextBlock
{
public:
    explicit TestCell(CTPage *page) : CTTextBlock(page, 0) { setKind(KindTableCell); }
};

} // namespace

class tst_TextBlock : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void canLinkTo_data();
    void canLinkTo();
    void linkingALoneBlockBringsItsTextIntoTheChain();
    void linkingBeforeAndUnlinkFromTheMenu();
    void unlinkingTheFirstBlock();
    void destroyedBlockLeavesItsChain();
    void geometryQueries();
    void chainOfThreeIsWrittenAndReadInOrder();
    void nextIdNamingItselfEndsTheChain();
    void blockWithoutTextIsWrittenWithAnEmptyOne();
    void cellReadsNoTextBlockChildren();
    void packAndUnpack_data();
    void packAndUnpack();
    void copyToClipboard();
    void pasteGivesFreshIdentifiers();
    void blockPastedFromInsideAChainHasTextOfItsOwn_data();
    void blockPastedFromInsideAChainHasTextOfItsOwn();
    void contextMenu();

private:
    CTTextBlock *textBlock(int x, const QString &text);
    CTTextBlock *child(CTTextBlock *parent);

    DocumentEnvironment m_environment;
    // What the blocks copy during a test.
    QStringList m_entries;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<RecordingView> m_view;
    CTPage *m_page = nullptr;
};

void tst_TextBlock::init()
{
    m_entries.clear();
    // The copying code keeps a pointer to this member, so cleanup has to take it back with a null.
    setClipboardEntryList(&m_entries);
    // The text layout is there before the document, as in the program.
    CTWrapper::instance();
    m_doc = newTextDocument(1);
    m_page = m_doc->page(1);
    m_view = std::make_unique<RecordingView>();
}

void tst_TextBlock::cleanup()
{
    setClipboardEntryList(nullptr);
    m_view.reset();
    m_doc.reset();
}

// Gives a block holding exactly the given text, with no default paragraph left in front. Blocks
// are 50 wide and callers place them at least 90 apart, so they do not overlap.
CTTextBlock *tst_TextBlock::textBlock(int x, const QString &text)
{
    CTTextBlock *block = drawTextBlock(m_page, QRect(x, 100, 50, 50));
    // Null does not leave the block without a container: it has one of its own afterwards, which
    // the next line uses.
    block->setTextContainer(nullptr);
    block->textContainer()->paragraphs().clear();
    block->textContainer()->appendPlainText(text);
    // The flow state names a paragraph of the container, and the old ones were just cleared. It
    // has to be reset after the new text is in, so that it starts from a paragraph that exists.
    block->resetFlowState();
    return block;
}

CTTextBlock *tst_TextBlock::child(CTTextBlock *parent)
{
    // Counts the children before the new one joins them: the first lies at x = 0, the second at
    // 12, which leaves a gap of 2 between boxes 10 wide.
    const int x = int(parent->children().size()) * 12;
    return new CTTextBlock(std::make_unique<CTRectShape>(QRect(x, 5, 10, 10)), parent, 0);
}

void tst_TextBlock::canLinkTo_data()
{
    // Names a block that the test builds for each row, since the blocks do not exist yet when the
    // rows are made.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("after");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("another block") << "other" << true << true;
    QTest::newRow("nothing") << "null" << true << false;
    QTest::newRow("itself") << "self" << true << false;
    QTest::newRow("a default block") << "default" << true << false;
    QTest::newRow("the block it already follows") << "prev" << true << false;
    QTest::newRow("before the block it already precedes") << "next" << false << false;
    // The same pair as two rows above, but on the other side: moving in front of the block it
    // follows changes the order, so it is allowed, while repeating an existing link is not.
    QTest::newRow("before the block it follows") << "prev" << false << true;
    // A table's parts and cells flow by their table, never by a link.
    QTest::newRow("a table part") << "part" << true << false;
    QTest::newRow("a table cell") << "cell" << false << false;
}

void tst_TextBlock::canLinkTo()
{
    QFETCH(QString, target);
    QFETCH(bool, after);
    QFETCH(bool, allowed);
    CTTextBlock *prev = textBlock(10, QStringLiteral("p"));
    CTTextBlock *block = textBlock(100, QStringLiteral("b"));
    CTTextBlock *next = textBlock(200, QStringLiteral("n"));
    CTTextBlock *other = textBlock(300, QStringLiteral("o"));
    // The argument comes after the object it is called on, so these two calls give the chain prev,
    // block, next.
    prev->insertAfter(block);
    block->insertAfter(next);
    auto *part = new CTTable(other, 0x1FF); // the host owns it
    auto *cell = new CTCell(part);
    // A name missing from this map also yields null, so a misspelt row would be tested as
    // "nothing".
    const QMap<QString, CTBlock *> targets {{"other", other}, {"null", nullptr},
                                            {"self", block},  {"default", m_page->defaultBlock()},
                                            {"prev", prev},   {"next", next},
                                            {"part", part},   {"cell", cell}};
    // The slot does two things the test relies on: it sends the signal counted here, and it sets
    // the side that canLinkTo judges by. It therefore has to run before canLinkTo is asked.
    QSignalSpy linkMode(m_doc.get(), &CTDocument::signalLinkBlock);
    if (after)
        block->slotLinkAfter();
    else
        block->slotLinkBefore();
    QCOMPARE(linkMode.count(), 1);
    QCOMPARE(block->canLinkTo(targets.value(target)), allowed);
}

void tst_TextBlock::linkingALoneBlockBringsItsTextIntoTheChain()
{
    CTTextBlock *first = textBlock(10, QStringLiteral("chain text\r"));
    CTTextBlock *lone = textBlock(100, QStringLiteral("own text\r"));
    lone->slotLinkAfter();
    // Called on the block that joins; the argument is the chain's member it is placed next to, on
    // the side chosen just before.
    lone->linkTo(first);
    QCOMPARE(chainOf(first), (QList<CTTextBlock *> {first, lone}));
    // The lone block comes last, so its text goes behind the chain's text, and from then on it
    // shows the whole.
    QCOMPARE(textOf(lone), QStringLiteral("chain text\rown text\r"));
    QCOMPARE(lone->textContainer()->lastBlock(), lone);
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Link after..."));
    QVERIFY(m_view->repaintedBlocks.contains(first));

    // Undo has to part both the blocks and the text: each side gets back exactly the words it
    // brought, and redo joins them again.
    m_doc->undoStack()->undo(0);
    QCOMPARE(chainOf(first), QList<CTTextBlock *> {first});
    QCOMPARE(textOf(lone), QStringLiteral("own text\r"));
    QCOMPARE(textOf(first), QStringLiteral("chain text\r"));
    m_doc->undoStack()->redo(0);
    QCOMPARE(textOf(lone), QStringLiteral("chain text\rown text\r"));
}

void tst_TextBlock::linkingBeforeAndUnlinkFromTheMenu()
{
    CTTextBlock *a = textBlock(10, QStringLiteral("a"));
    CTTextBlock *b = textBlock(100, QStringLiteral("b"));
    CTTextBlock *c = textBlock(200, QStringLiteral("c"));
    // Leaves b out, so that it can be linked between the two neighbours.
    a->insertAfter(c);
    b->slotLinkBefore();
    b->linkTo(c);
    QCOMPARE(chainOf(a), (QList<CTTextBlock *> {a, b, c}));
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Link before..."));

    b->slotUnlink();
    QCOMPARE(chainOf(a), (QList<CTTextBlock *> {a, c}));
    // Either form counts as empty: no paragraph at all, or a single empty one.
    QVERIFY(textOf(b).isEmpty() || textOf(b) == QStringLiteral("\r"));
    QCOMPARE(frameNames(m_doc->undoStack()).last(), QStringLiteral("Unlink..."));
    m_doc->undoStack()->undo(0); // back before its recorded next block
    QCOMPARE(chainOf(a), (QList<CTTextBlock *> {a, b, c}));
    // The chain reads "a" alone; the texts b and c were made with are not part of it.
    QCOMPARE(textOf(b), QStringLiteral("a"));

    c->slotUnlink();
    m_doc->undoStack()->undo(0); // the last block: after its recorded previous block's chain
    QCOMPARE(chainOf(a), (QList<CTTextBlock *> {a, b, c}));
}

void tst_TextBlock::unlinkingTheFirstBlock()
{
    CTTextBlock *a = textBlock(10, QStringLiteral("text"));
    CTTextBlock *b = textBlock(100, QString());
    CTTextBlock *c = textBlock(200, QString());
    a->insertAfter(b);
    b->insertAfter(c);
    // The text stays with the chain, not with the block that leaves: b becomes the first block of
    // the same container, and the chain loses no words although its head is gone.
    a->unlink(false);
    QCOMPARE(chainOf(b), (QList<CTTextBlock *> {b, c}));
    QCOMPARE(b->textContainer()->firstBlock(), b);
    QCOMPARE(b->flowState().paragraph, b->textContainer()->paragraphs().first());
    QCOMPARE(textOf(a), QStringLiteral("text")); // still pointing at the chain's text
    // The new first block is laid out from the start of the text.
    QCOMPARE(b->wrapState(), -1);
    // All four letters of "text" now sit in b, on one line. The block was empty and stood second
    // before, so these values show that it was laid out anew.
    QCOMPARE(b->flowState().charCount, 4);
    QCOMPARE(b->lines().size(), 1);

    // With no chain to leave, the argument alone decides: false keeps the block's container, true
    // takes it away and puts the wrap state at -2.
    CTTextBlock lone(0);
    lone.unlink(false);
    QVERIFY(lone.textContainer());
    lone.unlink(true);
    QVERIFY(!lone.textContainer());
    QCOMPARE(lone.wrapState(), -2);
}

void tst_TextBlock::destroyedBlockLeavesItsChain()
{
    CTTextBlock *a = textBlock(10, QStringLiteral("text"));
    CTTextBlock *b = textBlock(100, QString());
    CTTextBlock *c = textBlock(200, QString());
    a->insertAfter(b);
    b->insertAfter(c);
    // takeBlock hands the block back to the caller, who has to delete it. Once it is gone its
    // neighbours have to be joined, or a would lead to a deleted block.
    delete m_page->takeBlock(b);
    QCOMPARE(chainOf(a), (QList<CTTextBlock *> {a, c}));
    delete m_page->takeBlock(a);
    QCOMPARE(chainOf(c), QList<CTTextBlock *> {c});
    QCOMPARE(c->textContainer()->firstBlock(), c);
    // The text outlives the block that first held it, because the container passes to the blocks
    // that remain.
    QCOMPARE(textOf(c), QStringLiteral("text"));
}

void tst_TextBlock::geometryQueries()
{
    CTTextBlock *rect = textBlock(10, QString());
    QCOMPARE(rect->textBottom(), 0);
    // The line is written in by hand, so the result depends on these numbers and not on a font.
    rect->lines().append(CTTextLine());
    rect->lines().last().y = 20;
    rect->lines().last().ascent = 9;
    rect->lines().last().descent = 3;
    // Top, ascent and descent add up to 20 + 9 + 3 = 32, and the bottom is counted one past that.
    QCOMPARE(rect->textBottom(), 33);
    QVERIFY(!rect->canSkew());
    QVERIFY(rect->canResize());

    auto *turned = new CTTextBlock(std::make_unique<CTRectShape>(QRect(0, 0, 10, 10)), rect, 0);
    turned->rotate(QPoint(0, 0), 0.5);
    // One turned child is enough to stop its parent from being resized, while turning the parent
    // is still allowed.
    QVERIFY(!rect->canResize());
    QVERIFY(rect->canRotate());

    auto *curve = new CTTextBlock(
            std::make_unique<CTShape>(QPoint(300, 300), QPoint(400, 380), false), m_page, 0);
    m_page->insertBlock(curve, true);
    QVERIFY(curve->canSkew());
    QCOMPARE(curve->blockAt(350, 340), curve);
    // The point lies in the bounding box, which starts at (300, 300), but outside the ellipse: 49
    // of 50 across and 39 of 40 down from the centre give about 0.96 + 0.95, well over 1. The hit
    // test follows the curve, not the box.
    QCOMPARE(curve->blockAt(301, 301), nullptr);
}

void tst_TextBlock::chainOfThreeIsWrittenAndReadInOrder()
{
    CTTextBlock *a = textBlock(10, QStringLiteral("one\rtwo\r"));
    const QString text = textOf(a);
    CTTextBlock *b = textBlock(100, QString());
    CTTextBlock *c = textBlock(200, QString());
    b->slotLinkAfter();
    b->linkTo(a);
    c->slotLinkAfter();
    c->linkTo(b);
    // Kept as numbers because a, b and c go away with their document when it is reopened below.
    const uint ids[] = {a->id(), b->id(), c->id()};

    CTXmlWriter writer;
    for (CTTextBlock *block : {a, b, c})
        block->writeXml(writer, true);
    const QString ab = QStringLiteral("PrevID=\"%1\" NextID=\"%2\"");
    QStringList links;
    for (const QString &line : writer.lines()) {
        // Split at spaces, field 0 is the tag name, 1 the ID, and 2 and 3 are PrevID and NextID. A
        // zero stands for no neighbour, as at both ends of the chain.
        if (line.startsWith(QLatin1String("<TextBlock")))
            links << line.section(QLatin1Char(' '), 2, 3);
    }
    QCOMPARE(links,
             (QStringList {ab.arg(0).arg(ids[1]), ab.arg(ids[0]).arg(ids[2]),
                           ab.arg(ids[1]).arg(0)}));
    // Three blocks share the text, yet it is written once; otherwise reading would have several
    // copies to choose from.
    QCOMPARE(writer.lines().filter(QStringLiteral("<TextContainer")).size(), 1);

    // The old document is moved into this call, so m_page and the block pointers must not be used
    // after it. The blocks are found again by their identifiers, which the file keeps.
    auto copy = reopen(std::move(m_doc), m_environment.path(QStringLiteral("chain.xml")));
    m_doc = std::move(copy);
    QVERIFY(m_doc);
    auto *head = static_cast<CTTextBlock *>(m_doc->itemList()->find(ids[0]));
    QVERIFY(head);
    QCOMPARE(chainOf(head).size(), 3);
    QCOMPARE(chainOf(head).at(1)->id(), ids[1]);
    QCOMPARE(chainOf(head).at(2)->id(), ids[2]);
    QCOMPARE(textOf(chainOf(head).at(2)), text);
    // Guards the comparison above: two empty texts would be equal as well.
    QVERIFY(text.contains(QStringLiteral("one\rtwo\r")));
}

void tst_TextBlock::nextIdNamingItselfEndsTheChain()
{
    // ID and NextID are both 3, so a reader that followed the link without a check would go round
    // for ever. The block has to end up as a chain of one.
    const QString file = m_environment.path(QStringLiteral("self.xml"));
    QVERIFY(writeDocumentFile(
            file,
            {QStringLiteral(
                     "<Document Version=\"1.05-00003\" DocType=\"TextDocument\" DocName=\"s\" "
                     "Column=\"1\" Row=\"1\" Arrange=\"0\" BorderColor=\"#000000\" "
                     "BackgroundColor=\"#ffffff\" BackgroundColorType=\"16777215\" "
                     "BlockCount=\"1\">"),
             QStringLiteral("<Section ID=\"1\" PageSize=\"Letter\" Orientation=\"Portrait\" "
                            "Width=\"612\" Height=\"792\" DoubleSided=\"0\">"),
             QStringLiteral("<Page ID=\"2\" TopMargin=\"0\" BottomMargin=\"0\" LeftMargin=\"0\" "
                            "RightMargin=\"0\">"),
             // The flags claim a parent block the block does not have.
             QStringLiteral("<TextBlock ID=\"3\" PrevID=\"0\" NextID=\"3\" Flags=\"11\" "
                            "BkgColor=\"#ff0000\">"),
             QStringLiteral("<RectShape cX=\"5\" cY=\"5\" topLeftX=\"0\" topLeftY=\"0\" "
                            "botRightX=\"9\" botRightY=\"9\" angle=\"0\" />"),
             QStringLiteral("<TextContainer>"), QStringLiteral("</TextContainer>"),
             QStringLiteral("</TextBlock>"), QStringLiteral("</Page>"),
             QStringLiteral("</Section>"), QStringLiteral("</Document>")}));
    m_doc.reset();
    m_doc = readDocument(file);
    QVERIFY(m_doc);
    auto *block = static_cast<CTTextBlock *>(m_doc->page(1)->defaultBlock());
    QCOMPARE(block->id(), 3u);
    QCOMPARE(chainOf(block), QList<CTTextBlock *> {block});
    // A container read without a paragraph gets the default one, where layout and caret start.
    QCOMPARE(block->textContainer()->plainText(), QStringLiteral("\r"));
    QCOMPARE(block->flowState().paragraph, block->textContainer()->paragraphs().first());
    // Transparent: the colour keeps its rgb and counts as no colour.
    QVERIFY(block->isTransparent());
    // rgb() carries the alpha in its top byte, so it is masked off here and checked by itself on
    // the next line.
    QCOMPARE(block->backgroundColor().rgb() & 0xffffff, 0xff0000u);
    QCOMPARE(block->backgroundColor().alpha(), 0);
    QVERIFY(!block->isChild());
    // Taking the page's default block away and undoing it has to restore its role too, not just
    // put a block back on the page.
    QVERIFY(m_doc->page(1)->removeBlock(block, true));
    m_doc->undoStack()->undo(0);
    QCOMPARE(m_doc->page(1)->defaultBlock(), block);
}

void tst_TextBlock::blockWithoutTextIsWrittenWithAnEmptyOne()
{
    auto *block = new CTTextBlock(m_page, 0);
    block->setOutline(std::make_unique<CTRectShape>(QRect(0, 0, 10, 10)));
    m_page->insertBlock(block, true);
    // This constructor gives no container. Writing the block creates one, so writeXml changes the
    // block it writes.
    QVERIFY(!block->textContainer());
    CTXmlWriter writer;
    block->writeXml(writer, true);
    QVERIFY(block->textContainer());
    QCOMPARE(writer.lines().filter(QStringLiteral("<TextContainer")).size(), 1);
}

void tst_TextBlock::cellReadsNoTextBlockChildren()
{
    CTTextBlock *source = textBlock(10, QStringLiteral("x"));
    child(source);
    QString kind;
    source->copyToClipboard(kind);
    // An entry is the kind, a comma and the payload, so the kind's length plus one skips to the
    // payload.
    const QString payload = m_entries.last().mid(kind.size() + 1);

    TestCell cell(m_page);
    cell.pasteFromText(payload);
    QVERIFY(cell.children().isEmpty());
    // The control case: the same payload gives an ordinary block its child, so the cell's empty
    // list comes from its kind and not from the payload. This block is not put on the page, so the
    // test deletes it.
    auto *plain = new CTTextBlock(m_page, 0);
    plain->pasteFromText(payload);
    QCOMPARE(plain->children().size(), 1);
    delete plain;
}

void tst_TextBlock::packAndUnpack_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("packsBack");
    // Each line is its length, a dollar and then that many characters: 1$ takes "x" and 2$ takes
    // "yz". Since the length decides where a line ends, a dollar inside the text needs no
    // escaping.
    QTest::newRow("two lines") << "1$x2$yz" << QStringList {"x", "yz"} << true;
    QTest::newRow("a dollar inside a line") << "3$a$b0$" << QStringList {"a$b", ""} << true;
    // A damaged length ends the reading rather than reaching past the payload.
    QTest::newRow("negative length") << "1$x-4$abcd" << QStringList {"x"} << false;
    QTest::newRow("length past the end") << "1$x9$yz" << QStringList {"x"} << false;
    QTest::newRow("length not a number") << "1$xq$yz" << QStringList {"x"} << false;
    QTest::newRow("no dollar") << "12" << QStringList() << false;
}

void tst_TextBlock::packAndUnpack()
{
    QFETCH(QString, payload);
    QFETCH(QStringList, lines);
    QFETCH(bool, packsBack);
    QCOMPARE(CTTextBlock::unpackLines(payload), lines);
    if (packsBack)
        QCOMPARE(CTTextBlock::packLines(lines), payload);
}

void tst_TextBlock::copyToClipboard()
{
    CTTextBlock *block = textBlock(10, QStringLiteral("x"));
    QString kind;
    block->copyToClipboard(kind);
    QCOMPARE(kind, QStringLiteral("TextBlock"));
    CTXmlWriter writer;
    block->writeXml(writer, true);
    // The entry has to match a fresh writing of the block line by line, which also shows that
    // copying left the block as it was.
    QCOMPARE(m_entries,
             QStringList {QStringLiteral("TextBlock,") + CTTextBlock::packLines(writer.lines())});
    // A nested tag's indenting tab counts as one character.
    QVERIFY(m_entries.first().contains(QStringLiteral("$\t<RectShape")));
}

void tst_TextBlock::pasteGivesFreshIdentifiers()
{
    CTTextBlock *source = textBlock(10, QStringLiteral("pasted\r"));
    CTTextBlock *x = child(source);
    CTTextBlock *y = child(source);
    x->insertAfter(y); // a chain inside the copied block
    QString kind;
    source->copyToClipboard(kind);

    auto *pasted = new CTTextBlock(m_page, 0);
    pasted->pasteFromText(m_entries.last().mid(kind.size() + 1));
    // Moved before it goes onto the page, so the bounding rectangle is the source's shifted by
    // (10, 10).
    pasted->moveBy(10, 10);
    m_page->insertBlock(pasted, false);
    QCOMPARE(pasted->boundingRect(), source->boundingRect().translated(10, 10));
    QCOMPARE(textOf(pasted), QStringLiteral("pasted\r"));
    QCOMPARE(pasted->children().size(), 2);

    QSet<uint> ids;
    for (const CTDocObject *object : m_doc->itemList()->items())
        ids.insert(object->id());
    // A set drops duplicates, so equal sizes mean that no two items of the document share an
    // identifier, source and copy included.
    QCOMPARE(ids.size(), m_doc->itemList()->items().size());
    auto *px = static_cast<CTTextBlock *>(pasted->children().at(0));
    auto *py = static_cast<CTTextBlock *>(pasted->children().at(1));
    // The links inside the copy have to lead to the copied blocks. Had they kept the source's
    // identifiers, px would lead to y, or py would turn up in the chain of x.
    QCOMPARE(chainOf(px), (QList<CTTextBlock *> {px, py}));
    QVERIFY(chainOf(x).contains(y));
    QVERIFY(!chainOf(x).contains(py));
    QVERIFY(m_doc->chainHeads().isEmpty());
}

void tst_TextBlock::blockPastedFromInsideAChainHasTextOfItsOwn_data()
{
    QTest::addColumn<bool>("asChild");
    QTest::newRow("the block") << false;
    QTest::newRow("a child of the block") << true;
}

// The copied XML names a neighbour that was not copied along. The pasted block must not join the
// source's chain through it, so it becomes a chain of one.
void tst_TextBlock::blockPastedFromInsideAChainHasTextOfItsOwn()
{
    QFETCH(bool, asChild);
    CTTextBlock *head = textBlock(10, QStringLiteral("chained\r"));
    CTTextBlock *source = textBlock(100, QStringLiteral("own\r"));
    // A child tall enough for a line.
    CTTextBlock *linked = asChild
            ? new CTTextBlock(std::make_unique<CTRectShape>(QRect(0, 5, 40, 40)), source, 0)
            : source;
    linked->slotLinkAfter();
    linked->linkTo(head);
    QCOMPARE(chainOf(head), (QList<CTTextBlock *> {head, linked}));
    QString kind;
    source->copyToClipboard(kind);

    auto *pasted = new CTTextBlock(m_page, 0);
    pasted->pasteFromText(m_entries.last().mid(kind.size() + 1));
    m_page->insertBlock(pasted, false);
    // value(0) gives null when there is no child, so a lost child fails the check below instead of
    // reading past the list.
    auto *copy = asChild ? static_cast<CTTextBlock *>(pasted->children().value(0)) : pasted;
    QVERIFY(copy);
    // Its own empty text, laid out at once: the caret and typing find a line there.
    QCOMPARE(chainOf(copy), QList<CTTextBlock *> {copy});
    QCOMPARE(textOf(copy), QStringLiteral("\r"));
    QCOMPARE(copy->wrapState(), -1);
    QCOMPARE(copy->lines().size(), 1);
    // The one character is the paragraph end of the empty text. Nothing of "chained" or "own"
    // comes along with a block copied out of a chain.
    QCOMPARE(copy->flowState().charCount, 1);
    QCOMPARE(chainOf(head), (QList<CTTextBlock *> {head, linked}));
}

void tst_TextBlock::contextMenu()
{
    CTTextBlock *lone = textBlock(10, QString());
    QMenu menu;
    lone->fillContextMenu(&menu);
    QCOMPARE(menu.actions().at(0)->text(), QStringLiteral("Link..."));
    const QList<QAction *> link = menu.actions().at(0)->menu()->actions();
    QCOMPARE(link.at(0)->text(), QStringLiteral("...before"));
    QCOMPARE(link.at(1)->data().toInt(), 2);
    QCOMPARE(menu.actions().at(1)->text(), QStringLiteral("Unlink ..."));
    // A block alone in its chain has nothing to be unlinked from, so the entry is shown but
    // disabled.
    QVERIFY(!menu.actions().at(1)->isEnabled());
    QVERIFY(menu.actions().at(2)->isSeparator());
    QCOMPARE(menu.actions().at(3)->text(), QStringLiteral("Send Behind"));
    QCOMPARE(menu.actions().at(3)->data().toInt(), 4);

    QSignalSpy linking(m_doc.get(), &CTDocument::signalLinkBlock);
    // Triggering the "after" entry has to reach the document as link mode, with the block whose
    // menu was opened as the signal's argument.
    link.at(1)->trigger();
    QCOMPARE(linking.count(), 1);
    QCOMPARE(linking.first().first().value<CTTextBlock *>(), lone);
}

QTEST_MAIN(tst_TextBlock)
#include "tst_textblock.moc"
