/*
 * Links text blocks into chains, takes them out again, and checks through undo and redo that
 * chains, containers and text come back. A link needs two calls in order: slotLinkAfter or
 * slotLinkBefore on the block that moves picks the side, then linkTo names the block it joins. The
 * blocks of a chain share one text container, so the tests compare container pointers as well as
 * neighbours. Fresh document, page and view objects are made before each test and each data row,
 * so the undo stack holds no frames of an earlier one.
 */
#include "document/blocks/textblock.h"
#include "document/blocks/textblockundo.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undoframe.h"
#include "document/undo/undostack.h"
#include "geometry/rectshape.h"
#include "recordingview.h"
#include "text/layout/wrapper.h"
#include "text/model/textcontainer.h"

#include "../documentfixture.h"

#include <QTest>

class tst_TextBlockUndo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void removedChainedChildReturnsIntoItsChain();
    void removedBlockReturnsIntoItsChain();
    void linkUndoneAndDiscarded();
    void linkedBlockBringsItsText_data();
    void linkedBlockBringsItsText();
    void linkedBetweenTwoBlocksReadsInOrder_data();
    void linkedBetweenTwoBlocksReadsInOrder();
    void linkedBlockBringsItsDropCap_data();
    void linkedBlockBringsItsDropCap();
    void undoRestoresTheChains_data();
    void undoRestoresTheChains();
    void chainChangesModify_data();
    void chainChangesModify();

private:
    CTTextBlock *block(CTTextBlock *parent, int x);
    QStringList chains(const QList<CTTextBlock *> &blocks, const QStringList &names) const;

    // Declared before the document and the view, so it is constructed first and destroyed last:
    // the paths stay set while a document is still being torn down.
    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
    std::unique_ptr<RecordingView> m_view;
    CTPage *m_page = nullptr;
};

void tst_TextBlockUndo::init()
{
    CTWrapper::instance();
    m_doc = newTextDocument(1);
    m_page = m_doc->page(1);
    m_view = std::make_unique<RecordingView>();
}

void tst_TextBlockUndo::cleanup()
{
    // The view goes before the document, the reverse of their creation.
    m_view.reset();
    m_doc.reset();
}

// Without a parent the block is drawn on the current m_page and inserted there; with one it is
// constructed straight into the parent. A test that wants a block on another page must change
// m_page first.
CTTextBlock *tst_TextBlockUndo::block(CTTextBlock *parent, int x)
{
    if (!parent)
        return drawTextBlock(m_page, QRect(x, 100, 50, 50));
    return new CTTextBlock(std::make_unique<CTRectShape>(QRect(x, 5, 10, 10)), parent, 0);
}

void tst_TextBlockUndo::removedChainedChildReturnsIntoItsChain()
{
    CTTextBlock *parent = block(nullptr, 10);
    CTTextBlock *a = block(parent, 0);
    CTTextBlock *b = block(parent, 20);
    CTTextBlock *c = block(parent, 40);
    // insertAfter puts its argument behind the block it is called on, so these two calls give the
    // chain a, b, c.
    a->insertAfter(b);
    b->insertAfter(c);
    parent->removeChild(b, true, true);
    QCOMPARE(chainOf(a), (QList<CTTextBlock *> {a, c}));
    QCOMPARE(chainOf(b), QList<CTTextBlock *> {b});
    // Frames are stored oldest first, so the last index is the frame the removal has just made.
    const CTUndoFrame *frame = m_doc->undoStack()->frame(m_doc->undoStack()->frameCount() - 1);
    QCOMPARE(frame->name(), QByteArray("Remove Child"));
    // Both records sit in one frame, so the single undo below has to restore the place among the
    // children and the place in the chain together.
    QCOMPARE(frame->recordCount(), 2);

    m_doc->undoStack()->undo(0);
    // The child returns to its old index between a and c, not to the end of the list.
    QCOMPARE(parent->children(), (QList<CTBlock *> {a, b, c}));
    QCOMPARE(chainOf(a), (QList<CTTextBlock *> {a, b, c}));
    QCOMPARE(b->textContainer(), a->textContainer());
    m_doc->undoStack()->redo(0);
    QCOMPARE(chainOf(a), (QList<CTTextBlock *> {a, c}));
}

void tst_TextBlockUndo::removedBlockReturnsIntoItsChain()
{
    CTTextBlock *a = block(nullptr, 10);
    CTTextBlock *b = block(nullptr, 100);
    a->insertAfter(b);
    QVERIFY(m_page->removeBlock(b, true));
    // As with a child, taking a chained block off the page is one frame of two records, and one
    // undo reverts both.
    QCOMPARE(m_doc->undoStack()->frame(m_doc->undoStack()->frameCount() - 1)->recordCount(), 2);
    QCOMPARE(chainOf(a), QList<CTTextBlock *> {a});
    m_doc->undoStack()->undo(0);
    QCOMPARE(chainOf(a), (QList<CTTextBlock *> {a, b}));
    QVERIFY(m_page->contains(b));
}

void tst_TextBlockUndo::linkUndoneAndDiscarded()
{
    CTTextBlock *a = block(nullptr, 10);
    CTTextBlock *b = block(nullptr, 100);
    // The pointer is kept so that the undo can be shown to give back this very container, not an
    // equal one.
    CTTextContainer *own = b->textContainer();
    b->slotLinkBefore();
    b->linkTo(a);
    QCOMPARE(chainOf(b), (QList<CTTextBlock *> {b, a}));
    // The link makes no active-block call on the view; the undo below makes exactly one, with
    // null.
    QCOMPARE(m_view->activeBlockCalls, QList<CTBlock *>());
    m_doc->undoStack()->undo(0);
    QCOMPARE(b->textContainer(), own);
    QCOMPARE(m_view->activeBlockCalls, QList<CTBlock *> {nullptr});
    // The discarded record holds the container the redo would drop; nothing leaks.
    QVERIFY(m_doc->setRows(3));
    QCOMPARE(b->textContainer(), own);
}

void tst_TextBlockUndo::linkedBlockBringsItsText_data()
{
    QTest::addColumn<bool>("after");
    QTest::addColumn<QString>("targetText");
    QTest::addColumn<QString>("linkedText");

    const QString note = QStringLiteral("Standalone note: bring gloves.");
    QTest::newRow("after an empty block") << true << QString() << note;
    QTest::newRow("before an empty block") << false << QString() << note;
    QTest::newRow("after a block with text") << true << QStringLiteral("Intro") << note;
    // The carriage return separates paragraphs, so here more than one paragraph has to move in
    // front of the target's text.
    QTest::newRow("two paragraphs before text")
            << false << QStringLiteral("Intro") << QStringLiteral("One\rTwo");
    QTest::newRow("before a block with text") << false << QStringLiteral("Intro") << note;
    QTest::newRow("an empty block brings nothing") << true << QStringLiteral("Intro") << QString();
}

void tst_TextBlockUndo::linkedBlockBringsItsText()
{
    QFETCH(bool, after);
    QFETCH(QString, targetText);
    QFETCH(QString, linkedText);
    // Replaces the paragraphs a new block starts with. The flow state refers to a paragraph and a
    // word, so it is reset after the old paragraphs are cleared. For an empty text the block is
    // left just as it was created.
    const auto withText = [this](int x, const QString &text) {
        CTTextBlock *b = block(nullptr, x);
        if (!text.isEmpty()) {
            b->textContainer()->paragraphs().clear();
            b->textContainer()->appendPlainText(text);
            b->resetFlowState();
        }
        return b;
    };
    CTTextBlock *target = withText(10, targetText);
    CTTextBlock *linked = withText(100, linkedText);
    const QString targetBefore = target->textContainer()->plainText();
    const QString linkedBefore = linked->textContainer()->plainText();
    // Collects the paragraph pointers, not their text, so that a later comparison tells the same
    // objects from equal copies.
    const auto paragraphsOf = [](const CTTextBlock *b) {
        QList<const Paragraph *> list;
        for (const Paragraph *p : *b->paragraphs())
            list.append(p);
        return list;
    };
    const QList<const Paragraph *> linkedParagraphs = paragraphsOf(linked);
    CTTextContainer *own = linked->textContainer();

    // The side has to be chosen before canLinkTo and linkTo are called.
    after ? linked->slotLinkAfter() : linked->slotLinkBefore();
    QVERIFY(linked->canLinkTo(target));
    linked->linkTo(target);
    QCOMPARE(linked->textContainer(), target->textContainer());
    // The text reads in the order of the blocks.
    const QString joined = targetText.isEmpty() ? linkedBefore
            : linkedText.isEmpty()              ? targetBefore
            : after                             ? targetBefore + linkedBefore
                                                : linkedBefore + targetBefore;
    // With "Intro" in the target, a note linked after it reads Intro, then the note; linked
    // before, the note comes first. If one side is empty, the other's text stands alone, with no
    // blank paragraph from the empty block. The expected parts come from plainText too, so
    // paragraph ends are represented alike on both sides.
    QCOMPARE(target->textContainer()->plainText(), joined);
    // The text flows on from the chain's first block.
    QVERIFY(!chainOf(target).first()->lines().isEmpty());

    m_doc->undoStack()->undo(0);
    QCOMPARE(chainOf(target), QList<CTTextBlock *> {target});
    QCOMPARE(linked->textContainer(), own);
    QCOMPARE(target->textContainer()->plainText(), targetBefore);
    QCOMPARE(linked->textContainer()->plainText(), linkedBefore);
    // The linked block gets back the same paragraph objects it had before, in the same order.
    QCOMPARE(paragraphsOf(linked), linkedParagraphs);
    QVERIFY(!linked->lines().isEmpty());

    // A second round shows that the frame can still join and separate the texts after it has been
    // undone once.
    m_doc->undoStack()->redo(0);
    QCOMPARE(target->textContainer()->plainText(), joined);
    m_doc->undoStack()->undo(0);
    QCOMPARE(target->textContainer()->plainText(), targetBefore);
    QCOMPARE(linked->textContainer()->plainText(), linkedBefore);
}

// Every chain the blocks are in, by block names, with its text; a block whose container is not
// its chain's shows up as a chain of its own.
QStringList tst_TextBlockUndo::chains(const QList<CTTextBlock *> &blocks,
                                      const QStringList &names) const
{
    QStringList result;
    // A container is reported once, through the first chain member that uses it, however many of
    // the given blocks share it.
    QList<const CTTextContainer *> seen;
    for (CTTextBlock *b : blocks) {
        for (CTTextBlock *member : chainOf(b)) {
            const CTTextContainer *container = member->textContainer();
            if (seen.contains(container))
                continue;
            seen.append(container);
            // Walks the whole chain for this one container. If A and B were neighbours with
            // different containers, the result would hold "A,?:" and "?,B:" with their texts,
            // while a sound chain gives a single "A,B:" entry. A chain member that is not in the
            // given list gets an empty name, because value() is then called with -1.
            QStringList members;
            for (CTTextBlock *c : chainOf(member))
                members.append(c->textContainer() == container ? names.value(blocks.indexOf(c))
                                                               : QStringLiteral("?"));
            result.append(members.join(u',') + u':' + container->plainText());
        }
    }
    // Which chain is met first depends on how the blocks are linked at the moment, so sorting
    // makes lists from different moments comparable.
    result.sort();
    return result;
}

void tst_TextBlockUndo::linkedBetweenTwoBlocksReadsInOrder_data()
{
    QTest::addColumn<bool>("after");
    QTest::addColumn<bool>("splitParagraph");
    // The first two rows aim at the same gap between the blocks from either side; the third makes
    // the gap fall inside a paragraph.
    QTest::newRow("after the first block") << true << false;
    QTest::newRow("before the second block") << false << false;
    QTest::newRow("before a block that goes on with a paragraph") << false << true;
}

// A chain of two blocks, the first full of one-line paragraphs and the second showing the rest;
// a block with text of its own linked between them puts its text between theirs. A paragraph
// that the first block begins and the second goes on with stays whole, before the block's text.
void tst_TextBlockUndo::linkedBetweenTwoBlocksReadsInOrder()
{
    QFETCH(bool, after);
    QFETCH(bool, splitParagraph);
    CTTextBlock *first = block(nullptr, 10);
    CTTextBlock *second = block(nullptr, 200);
    CTTextBlock *linked = block(nullptr, 400);
    QStringList paragraphs;
    for (int i = 1; i <= 12; ++i)
        paragraphs.append(QStringLiteral("p%1").arg(i));
    // The long paragraph becomes the second one, at index 1. It wraps over many lines in the
    // narrow block, so that the first block ends in the middle of it.
    if (splitParagraph)
        paragraphs.insert(1, QStringLiteral("long long long long long long long long long long"));
    first->textContainer()->paragraphs().clear();
    first->textContainer()->appendPlainText(paragraphs.join(u'\r'));
    first->resetFlowState();
    linked->textContainer()->paragraphs().clear();
    linked->textContainer()->appendPlainText(QStringLiteral("note"));
    linked->resetFlowState();
    // The second block has no text of its own, so this link only lets the first block's text flow
    // on into it.
    second->slotLinkAfter();
    second->linkTo(first);
    QVERIFY(!first->lines().isEmpty() && !second->lines().isEmpty());
    // The paragraphs the first block shows, whole or begun.
    const CTTextFlowState &flow = second->flowState();
    // The second block's flow state marks where its text begins. The first word at character 0
    // means a paragraph starts there; anything else means the first block began that paragraph.
    const bool midParagraph = flow.word != flow.paragraph->words().first() || flow.charInWord != 0;
    QCOMPARE(midParagraph, splitParagraph);
    // The number of paragraphs that must stay before the note. If the second block starts cleanly
    // at index 4, four precede it and the note goes to index 4. If it goes on with the long
    // paragraph at index 1, the count is 1 + 1 = 2, so the note follows the whole long paragraph.
    const int shown = first->textContainer()->paragraphs().indexOf(flow.paragraph)
            + (midParagraph ? 1 : 0);
    // Paragraphs are needed on both sides of the gap; otherwise a note put at either end of the
    // text would pass as well.
    QVERIFY(shown > 0 && shown < paragraphs.size());
    const QString chainText = first->textContainer()->plainText();

    after ? linked->slotLinkAfter() : linked->slotLinkBefore();
    linked->linkTo(after ? first : second);
    QCOMPARE(chainOf(first), (QList<CTTextBlock *> {first, linked, second}));
    QStringList expected = paragraphs;
    expected.insert(shown, QStringLiteral("note"));
    QStringList texts;
    // A paragraph's text can carry its carriage return, which is stripped here to compare with the
    // plain list.
    for (const Paragraph *p : *first->paragraphs())
        texts.append(QString::fromLatin1(p->text()).remove(u'\r'));
    QCOMPARE(texts, expected);
    m_doc->undoStack()->undo(0);
    QCOMPARE(first->textContainer()->plainText(), chainText);
    QCOMPARE(linked->textContainer()->plainText(), QStringLiteral("note"));
}

void tst_TextBlockUndo::linkedBlockBringsItsDropCap_data()
{
    QTest::addColumn<bool>("after");
    QTest::newRow("after") << true;
    QTest::newRow("before") << false;
}

// A block whose one letter is its paragraph's drop cap holds text, though the paragraph's runs
// hold only its end: linked to an empty block, the letter was dropped.
void tst_TextBlockUndo::linkedBlockBringsItsDropCap()
{
    QFETCH(bool, after);
    CTTextBlock *target = block(nullptr, 10);
    CTTextBlock *linked = block(nullptr, 100);
    Paragraph *capped = linked->textContainer()->paragraphs().first();
    // The new block's first paragraph gets a drop cap and no other text, so the cap is all that
    // the link could carry over.
    capped->setDropCapText("l");
    capped->setHasDropCap(true);
    // Joins the drop caps of all paragraphs, so a lost letter shows as an empty result and a
    // doubled one as "ll".
    const auto caps = [](const CTTextBlock *b) {
        QByteArray letters;
        for (const Paragraph *p : *b->paragraphs())
            letters += p->hasDropCap() ? p->dropCapText() : QByteArray();
        return letters;
    };

    after ? linked->slotLinkAfter() : linked->slotLinkBefore();
    linked->linkTo(target);
    QCOMPARE(caps(target), QByteArray("l"));
    m_doc->undoStack()->undo(0);
    // The letter has to leave the target on undo, not merely reappear in the linked block.
    QCOMPARE(caps(target), QByteArray());
    QCOMPARE(caps(linked), QByteArray("l"));
}

void tst_TextBlockUndo::undoRestoresTheChains_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("after");
    QTest::addColumn<bool>("thenUnlink");

    QTest::newRow("page block before a chain") << "P1"
                                               << "B" << false << false;
    QTest::newRow("page block after a chain") << "P1"
                                              << "A" << true << false;
    QTest::newRow("last page block before a chain") << "P2"
                                                    << "A" << false << false;
    QTest::newRow("within its own chain") << "A"
                                          << "B" << false << false;
    QTest::newRow("unlinked after linking before") << "P1"
                                                   << "B" << false << true;
    QTest::newRow("unlinked after linking after") << "P2"
                                                  << "B" << true << true;
}

// Two pages, a block on each, the second block's chain holding text and the first block linked
// after it; then a block of some chain is linked into another.
void tst_TextBlockUndo::undoRestoresTheChains()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, after);
    QFETCH(bool, thenUnlink);
    // The assignment destroys the one-page document from init, so m_page must be fetched again
    // before a block is drawn on it.
    m_doc = newTextDocument(2);
    m_page = m_doc->page(1);
    const QList<CTTextBlock *> pageBlocks = defaultBlocks(*m_doc);
    CTTextBlock *a = block(nullptr, 10);
    // block() draws on m_page, so this switch puts b on the second page while a stays on the
    // first.
    m_page = m_doc->page(2);
    CTTextBlock *b = block(nullptr, 100);
    pageBlocks.first()->textContainer()->paragraphs().clear();
    pageBlocks.first()->textContainer()->appendPlainText(QStringLiteral("Page text"));
    b->textContainer()->paragraphs().clear();
    b->textContainer()->appendPlainText(QStringLiteral("linked text that flows on and on"));
    a->slotLinkAfter();
    a->linkTo(b);

    // The blocks and names run in parallel: an index in one list is used in the other, here and in
    // chains().
    const QList<CTTextBlock *> blocks {pageBlocks[0], pageBlocks[1], a, b};
    const QStringList names {"P1", "P2", "A", "B"};
    CTTextBlock *from = blocks[names.indexOf(source)];
    CTTextBlock *to = blocks[names.indexOf(target)];
    const QStringList before = chains(blocks, names);
    // Four blocks give two entries: the default blocks of the two pages share one container, and B
    // and A share the other.
    QCOMPARE(before.count(), 2);

    after ? from->slotLinkAfter() : from->slotLinkBefore();
    QVERIFY(from->canLinkTo(to));
    from->linkTo(to);
    const QStringList linked = chains(blocks, names);
    QCOMPARE(from->textContainer(), to->textContainer());
    QStringList unlinked;
    // The unlink is a step of its own on the undo stack: the first undo leads back to the linked
    // state and the one after this branch to the starting chains.
    if (thenUnlink) {
        from->slotUnlink();
        unlinked = chains(blocks, names);
        QCOMPARE(chainOf(from), QList<CTTextBlock *> {from});
        m_doc->undoStack()->undo(0);
        QCOMPARE(chains(blocks, names), linked);
    }
    m_doc->undoStack()->undo(0);
    QCOMPARE(chains(blocks, names), before);
    // The text is laid out again from the head of the chain the block went back to.
    QVERIFY(!chainOf(from).first()->lines().isEmpty());

    m_doc->undoStack()->redo(0);
    QCOMPARE(chains(blocks, names), linked);
    // Redo runs in the original order, the link first and then the unlink. The unlink is undone
    // again here so that the final undo reverts the link in every row.
    if (thenUnlink) {
        m_doc->undoStack()->redo(0);
        QCOMPARE(chains(blocks, names), unlinked);
        m_doc->undoStack()->undo(0);
    }
    m_doc->undoStack()->undo(0);
    QCOMPARE(chains(blocks, names), before);
}

void tst_TextBlockUndo::chainChangesModify_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("link after") << int(CTTextBlockUndo::LinkAfter);
    QTest::newRow("link before") << int(CTTextBlockUndo::LinkBefore);
    QTest::newRow("unlink") << int(CTTextBlockUndo::Unlink);
}

// Each link, unlink, and their undo and redo, changes the chains: the document is modified after
// each even when it was saved just before.
void tst_TextBlockUndo::chainChangesModify()
{
    QFETCH(int, kind);
    CTTextBlock *a = block(nullptr, 10);
    CTTextBlock *b = block(nullptr, 100);
    // An unlink needs an existing link, which is made before the modified flag is cleared so that
    // it does not count as the change under test.
    if (kind == CTTextBlockUndo::Unlink) {
        b->slotLinkAfter();
        b->linkTo(a);
    }
    // Building the blocks may already have modified the document. Without clearing the flag here,
    // and again before the undo and the redo, a leftover true would hide a step that fails to set
    // it.
    m_doc->setModified(false);
    if (kind == CTTextBlockUndo::Unlink) {
        b->slotUnlink();
    } else {
        if (kind == CTTextBlockUndo::LinkAfter)
            b->slotLinkAfter();
        else
            b->slotLinkBefore();
        b->linkTo(a);
    }
    QVERIFY(m_doc->isModified());
    m_doc->setModified(false);
    m_doc->undoStack()->undo(0);
    QVERIFY(m_doc->isModified());
    m_doc->setModified(false);
    m_doc->undoStack()->redo(0);
    QVERIFY(m_doc->isModified());
}

QTEST_MAIN(tst_TextBlockUndo)
#include "tst_textblockundo.moc"
