#include "text/dialogs/searchengine.h"

#include "../../document/blocks/recordingview.h"
#include "../../document/documentfixture.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/page.h"
#include "document/undo/undostack.h"
#include "storyfixture.h"
#include "tables/cell.h"
#include "tables/table.h"
#include "tables/tablemanager.h"
#include "text/editing/wordprocessor.h"
#include "text/layout/wrapper.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/metricssource.h"
#include "text/model/paragraph.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"

#include <QSignalSpy>
#include <QTest>

using Match = QPair<int, int>; // chain (0 the default block's, 1 the drawn one's), offset

class tst_SearchEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { CTMetricsSource::setCurrent(nullptr); }
    void init();
    void cleanup();

    void replaceAll_data();
    void replaceAll();
    void replaceAllWithoutMatchRecordsNothing();
    void replaceAllOverEveryChain();
    void replacingKeepsTheFormatting_data();
    void replacingKeepsTheFormatting();
    void findVisitsChainsInOrder_data();
    void findVisitsChainsInOrder();
    void findSelectsAfterADropCap();
    void findMatchesTheDropCapLetter_data();
    void findMatchesTheDropCapLetter();
    void undoOutlivesTheChain();
    void undoAfterReplacingMadeADropCap();
    void undoLeavesALetterBeforeATabNoDropCap_data();
    void undoLeavesALetterBeforeATabNoDropCap();
    void undoJoinsBeforeADropCap_data();
    void undoJoinsBeforeADropCap();
    void replaceAllTakesTheDropCapLetter_data();
    void replaceAllTakesTheDropCapLetter();
    void wholeDocumentTakesInEveryCell();

private:
    // Glyphs 10 wide, blanks 5, ascent 10, descent 3.
    CTFixedMetricsSource m_fixed;
    CTTextBlock *first() const { return static_cast<CTTextBlock *>(m_document->page(1)->block(1)); }
    // The first paragraph of the block's text takes its first letter as its drop cap; with
    // every, so does each later paragraph that begins with a b.
    void giveDropCap(CTTextBlock *block, bool every = false);
    static QString text(const CTTextBlock *block) { return block->textContainer()->plainText(); }
    // Each paragraph's drop cap letters, "" for a paragraph without one.
    static QStringList dropCaps(const CTTextBlock *block);
    // Each paragraph's drop cap rectangle size, which the file keeps with or without a drop cap.
    static QList<QSize> dropCapSizes(const CTTextBlock *block);
    // Marks give each character's formatting: B bold, I italic, . plain.
    void format(CTTextBlock *block, const QString &marks);
    static QString marks(const CTTextBlock *block);
    // Every character's attributes, in text order.
    static QList<FontAttr> attributes(const CTTextBlock *block);
    // Finds until the engine gives up; which chain and offset each match was selected at.
    QList<Match> findAll(CTSearchEngine &engine, const QByteArray &text);

    std::unique_ptr<RecordingView> m_view;
    std::unique_ptr<CTDocument> m_document;
    CTWordProcessor *m_wp = nullptr;
    CTTextBlock *m_second = nullptr;
};

void tst_SearchEngine::initTestCase()
{
    CTMetricsSource::setCurrent(&m_fixed);
    CTWrapper::instance();
}

void tst_SearchEngine::init()
{
    m_view = std::make_unique<RecordingView>();
    m_document = newTextDocument(1);
    m_wp = CTWordProcessor::install(m_document.get());
    m_second = drawTextBlock(m_document->page(1), QRect(100, 400, 300, 100));
}

void tst_SearchEngine::cleanup()
{
    m_document.reset();
    m_view.reset();
}

void tst_SearchEngine::giveDropCap(CTTextBlock *block, bool every)
{
    DropCapsStyle caps;
    caps.setPosition(DropCapsStyle::Inside, false);
    caps.setCharacterCount(1, false);
    CTTextPosition start;
    start.block = block;
    start.paragraphList = &block->textContainer()->paragraphs();
    start.toTextStart();
    for (Paragraph *p = start.paragraph; p; p = every ? p->next : nullptr) {
        if (p != start.paragraph && !p->text().startsWith('b'))
            continue;
        p->style()->setDropCapsStyle(caps, false);
        CTTextPosition at = start;
        at.setTextOffset(start.paragraphList->offsetOf(p));
        m_wp->syncDropCap(p == start.paragraph ? &start : &at);
    }
    // A drop cap can take a paragraph's only word, where the block's text began.
    block->resetFlowState();
    block->setWrapState(0, 0);
    block->rewrap(0, 2);
}

void tst_SearchEngine::format(CTTextBlock *block, const QString &marks)
{
    for (qsizetype from = 0; from < marks.size();) {
        qsizetype to = from + 1;
        while (to < marks.size() && marks.at(to) == marks.at(from))
            ++to;
        if (marks.at(from) != QLatin1Char('.')) {
            QVERIFY(editAt(m_wp, block, int(from)));
            CTTextPosition start = m_wp->caret();
            m_wp->selectRange(&start, int(to - from));
            if (marks.at(from) == QLatin1Char('B'))
                m_wp->setBold(true);
            else
                m_wp->setItalic(true);
        }
        from = to;
    }
}

QList<FontAttr> tst_SearchEngine::attributes(const CTTextBlock *block)
{
    QList<FontAttr> all;
    for (const Paragraph *p : block->textContainer()->paragraphs()) {
        for (const Titbit *run : p->titbits()) {
            for (int i = 0; i < run->count; ++i)
                all.append(run->fontAttr() ? *run->fontAttr() : FontAttr());
        }
    }
    return all;
}

QString tst_SearchEngine::marks(const CTTextBlock *block)
{
    QString marks;
    for (const FontAttr &a : attributes(block))
        marks += a.isBold() ? QLatin1Char('B') : a.italic ? QLatin1Char('I') : QLatin1Char('.');
    return marks;
}

QList<Match> tst_SearchEngine::findAll(CTSearchEngine &engine, const QByteArray &text)
{
    QList<Match> found;
    while (found.size() < 20 && engine.find(text)) {
        const CTTextPosition start
                = m_wp->anchor() < m_wp->caret() ? m_wp->anchor() : m_wp->caret();
        const int chain = start.block && start.block->textContainer() == m_second->textContainer();
        found.append({chain, start.textOffset()});
        engine.syncToCaret(int(text.size()));
    }
    return found;
}

void tst_SearchEngine::replaceAll_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<bool>("dropCap");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QByteArray>("search");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QString>("replaced");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<int>("total");

    QTest::newRow("caret after every match") << "banana\r" << false << 6 << QByteArray("a")
                                             << QByteArray("bb") << "bbbnbbnbb\r" << 9 << 3;
    // Only the matches before the caret move it; the one after it does not.
    QTest::newRow("caret between matches") << "banana\r" << false << 4 << QByteArray("a")
                                           << QByteArray("bb") << "bbbnbbnbb\r" << 6 << 3;
    // The drop capital is not in the run text: offsets count from the character after it,
    // and the match at offset 0 is the first character, not the stop before it.
    QTest::newRow("drop cap paragraph") << "banana\rana\r" << true << 5 << QByteArray("a")
                                        << QByteArray("bb") << "bbnbbnbb\rbbnbb\r" << 8 << 5;
    // The last letter beside a drop cap taken out gives the drop cap back to the text; undo
    // makes it the drop cap again, with the letter after it. The caret stays after the letter.
    QTest::newRow("last letter beside a drop cap")
            << "b \r" << true << 0 << QByteArray(" ") << QByteArray() << "b\r" << 1 << 1;
    // The same in a later paragraph moves the text after the match by one: the earlier
    // matches are still replaced where they were found.
    QTest::newRow("last letters beside two drop caps")
            << "b \rb \r" << true << 0 << QByteArray(" ") << QByteArray() << "b\rb\r" << 1 << 2;
    QTest::newRow("shorter replacement")
            << "aaxaa\r" << false << 5 << QByteArray("aa") << QByteArray("y") << "yxy\r" << 3 << 2;
    // A caret inside a match ends after its replacement, never before the text starts.
    QTest::newRow("caret inside a match")
            << "xabcx\r" << false << 2 << QByteArray("abc") << QByteArray() << "xx\r" << 1 << 1;
    QTest::newRow("accented capital") << QString::fromLatin1("\xc9t\xe9\r") << false << 0
                                      << QByteArray("\xe9") << QByteArray("e") << "ete\r" << 0 << 2;
    // Undo puts back the text as it stood, not the search text.
    QTest::newRow("mixed case") << "Aa aA\r" << false << 0 << QByteArray("aa") << QByteArray("b")
                                << "b b\r" << 0 << 2;
    // Taking a whole word out joins its blanks to the word before it.
    QTest::newRow("whole word after another") << "a the b\r" << false << 7 << QByteArray("the")
                                              << QByteArray("x") << "a x b\r" << 5 << 1;
    // A character 31 is passed over inside a match and replaced with it.
    QTest::newRow("passed-over character")
            << "a\x1f"
               "b x\r"
            << false << 5 << QByteArray("ab") << QByteArray("c") << "c x\r" << 3 << 1;
    // The final paragraph end of the chain stays.
    QTest::newRow("paragraph ends") << "ab\rcd\r" << false << 0 << QByteArray("\r")
                                    << QByteArray("-") << "ab-cd\r" << 0 << 1;
    QTest::newRow("a match ending in the final paragraph end")
            << "ab\rab\r" << false << 0 << QByteArray("b\r") << QByteArray("-") << "a-ab\r" << 0
            << 1;
    QTest::newRow("no match across a paragraph end") << "ab\rba\r" << false << 0 << QByteArray("bb")
                                                     << QByteArray("x") << "ab\rba\r" << 0 << 0;
}

void tst_SearchEngine::replaceAll()
{
    QFETCH(QString, initial);
    QFETCH(bool, dropCap);
    QFETCH(int, caret);
    QFETCH(QByteArray, search);
    QFETCH(QByteArray, replacement);
    QFETCH(QString, replaced);
    QFETCH(int, caretAfter);
    QFETCH(int, total);

    setStoryText(first(), initial);
    Paragraph *p = first()->textContainer()->paragraphs().first();
    if (dropCap) {
        giveDropCap(first(), true);
        QCOMPARE(p->dropCapText(), QByteArray("b"));
    }
    QVERIFY(editAt(m_wp, first(), caret));
    const QString before = text(first());
    CTUndoStack *stack = m_document->undoStack();
    const int frames = stack->frameCount();

    CTSearchEngine engine;
    engine.reset();
    const bool matched
            = engine.collectAll(search, replacement, int(replacement.size() - search.size()));
    engine.applyAll(replacement, int(search.size()));
    QCOMPARE(matched, total > 0);
    QCOMPARE(engine.total(), total);
    QCOMPARE(text(first()), replaced);
    QCOMPARE(m_wp->caret().textOffset(), caretAfter);
    QCOMPARE(stack->frameCount(), frames + (total > 0 ? 1 : 0));
    if (total == 0)
        return;
    QCOMPARE(frameNames(stack).last(), QStringLiteral("Replace All"));
    for (int round = 0; round < 2; ++round) {
        stack->slotUndo();
        QCOMPARE(text(first()), before);
        QCOMPARE(m_wp->caret().textOffset(), caret);
        if (dropCap)
            QCOMPARE(p->dropCapText(), QByteArray("b"));
        stack->slotRedo();
        QCOMPARE(text(first()), replaced);
        QCOMPARE(m_wp->caret().textOffset(), caretAfter);
    }
    // A paragraph left with no letter beside its drop cap has the drop cap in its text.
    if (dropCap && !replaced.startsWith(QLatin1Char('b')))
        QCOMPARE(p->dropCapText(), QByteArray("b"));
}

void tst_SearchEngine::replaceAllWithoutMatchRecordsNothing()
{
    setStoryText(first(), QStringLiteral("banana\r"));
    QVERIFY(editAt(m_wp, first(), 6));
    const int frames = m_document->undoStack()->frameCount();
    CTSearchEngine engine;
    QSignalSpy laidOut(m_wp, &CTWordProcessor::endWrape);
    engine.reset();
    QVERIFY(!engine.collectAll("z", "y", 0));
    engine.applyAll("y", 1);
    QCOMPARE(engine.total(), 0);
    QCOMPARE(m_document->undoStack()->frameCount(), frames);
    // The caret's chain is laid out again all the same.
    QCOMPARE(laidOut.count(), 1);
    QCOMPARE(m_wp->caret().textOffset(), 6);
}

void tst_SearchEngine::replaceAllOverEveryChain()
{
    setStoryText(first(), QStringLiteral("xa xa\r"));
    setStoryText(m_second, QStringLiteral("a a\r"));
    QVERIFY(editAt(m_wp, m_second, 3));
    CTSearchEngine engine;
    engine.reset();
    QVERIFY(engine.collectAll("a", "aa", 1));
    engine.applyAll("aa", 1);
    QCOMPARE(engine.total(), 4);
    QCOMPARE(text(first()), QStringLiteral("xaa xaa\r"));
    QCOMPARE(text(m_second), QStringLiteral("aa aa\r"));
    QCOMPARE(m_wp->caret().block->textContainer(), m_second->textContainer());
    QCOMPARE(m_wp->caret().textOffset(), 5);
    m_document->undoStack()->slotUndo();
    QCOMPARE(text(first()), QStringLiteral("xa xa\r"));
    QCOMPARE(text(m_second), QStringLiteral("a a\r"));
    QCOMPARE(m_wp->caret().block->textContainer(), m_second->textContainer());
    QCOMPARE(m_wp->caret().textOffset(), 3);
}

void tst_SearchEngine::replacingKeepsTheFormatting_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("initialMarks");
    QTest::addColumn<QByteArray>("search");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<bool>("all"); // Replace All, else Replace of the first match
    QTest::addColumn<QString>("replaced");
    QTest::addColumn<QString>("replacedMarks");

    // Replace All: the new text takes the formatting of the first character it replaces,
    // never that of the character before it.
    QTest::newRow("all: after a bold word")
            << "aa bb cc\r"
            << "BBB......" << QByteArray("bb") << QByteArray("XX") << true << "aa XX cc\r"
            << "BBB......";
    QTest::newRow("all: a bold word before plain text")
            << "aa bb cc\r"
            << "...BB...." << QByteArray("bb") << QByteArray("XX") << true << "aa XX cc\r"
            << "...BB....";
    QTest::newRow("all: a match of two formats")
            << "aa bb cc\r"
            << "...BI...." << QByteArray("bb") << QByteArray("XYZ") << true << "aa XYZ cc\r"
            << "...BBB....";
    QTest::newRow("all: each match its own")
            << "bb bb bb\r"
            << "BBB...II." << QByteArray("bb") << QByteArray("X") << true << "X X X\r"
            << "BB..I.";
    QTest::newRow("all: a paragraph end")
            << "ab\rcd\r"
            << "..B..." << QByteArray("\r") << QByteArray("-") << true << "ab-cd\r"
            << "..B...";
    // Replace types the typing attributes, those at the end of the selected match.
    QTest::newRow("one: after a bold word")
            << "aa bb cc\r"
            << "BBB......" << QByteArray("bb") << QByteArray("XX") << false << "aa XX cc\r"
            << "BBB......";
    QTest::newRow("one: a match of two formats")
            << "aa bb cc\r"
            << "...BI...." << QByteArray("bb") << QByteArray("XYZ") << false << "aa XYZ cc\r"
            << "...III....";
}

// Undo gives back the text and every character's formatting exactly as they were.
void tst_SearchEngine::replacingKeepsTheFormatting()
{
    QFETCH(QString, initial);
    QFETCH(QString, initialMarks);
    QFETCH(QByteArray, search);
    QFETCH(QByteArray, replacement);
    QFETCH(bool, all);
    QFETCH(QString, replaced);
    QFETCH(QString, replacedMarks);

    setStoryText(first(), initial);
    format(first(), initialMarks);
    QCOMPARE(marks(first()), initialMarks);
    const QList<FontAttr> before = attributes(first());
    QVERIFY(editAt(m_wp, first(), 0));

    CTSearchEngine engine;
    engine.reset();
    const int difference = int(replacement.size() - search.size());
    if (all) {
        QVERIFY(engine.collectAll(search, replacement, difference));
        engine.applyAll(replacement, int(search.size()));
    } else {
        QVERIFY(engine.find(search));
        engine.replaceCurrent(replacement, difference);
    }
    QCOMPARE(text(first()), replaced);
    QCOMPARE(marks(first()), replacedMarks);
    const QList<FontAttr> after = attributes(first());

    const auto same = [](const QList<FontAttr> &a, const QList<FontAttr> &b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const FontAttr &x, const FontAttr &y) {
                              return x == y && x.Inherited == y.Inherited;
                          });
    };
    CTUndoStack *stack = m_document->undoStack();
    for (int round = 0; round < 2; ++round) {
        stack->slotUndo();
        QCOMPARE(text(first()), initial);
        QCOMPARE(marks(first()), initialMarks);
        QVERIFY(same(attributes(first()), before));
        stack->slotRedo();
        QCOMPARE(text(first()), replaced);
        QVERIFY(same(attributes(first()), after));
    }
}

void tst_SearchEngine::findVisitsChainsInOrder_data()
{
    QTest::addColumn<bool>("wholeDocument");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QList<Match>>("expected");

    // The caret stands at offset 3 of the first chain, "xa |xa", in front of the drawn one.
    QTest::newRow("all: wraps and stops at the start")
            << true << false << true << QList<Match> {{0, 4}, {1, 0}, {1, 2}, {0, 1}};
    QTest::newRow("linked blocks: the caret's chain only")
            << false << false << true << QList<Match> {{0, 4}, {0, 1}};
    QTest::newRow("down: up to the end")
            << true << false << false << QList<Match> {{0, 4}, {1, 0}, {1, 2}};
    QTest::newRow("up: back to the start") << true << true << false << QList<Match> {{0, 1}};
}

void tst_SearchEngine::findVisitsChainsInOrder()
{
    QFETCH(bool, wholeDocument);
    QFETCH(bool, backward);
    QFETCH(bool, wrap);
    QFETCH(QList<Match>, expected);

    setStoryText(first(), QStringLiteral("xa xa\r"));
    setStoryText(m_second, QStringLiteral("a a\r"));
    QVERIFY(editAt(m_wp, first(), 3));
    CTSearchEngine engine;
    engine.setWholeDocument(wholeDocument);
    engine.buildContainerList();
    engine.setBackward(backward);
    engine.setWrapAtEnd(wrap);
    engine.reset();
    QCOMPARE(findAll(engine, "a"), expected);
}

void tst_SearchEngine::findSelectsAfterADropCap()
{
    setStoryText(first(), QStringLiteral("banana\r"));
    giveDropCap(first());
    QVERIFY(editAt(m_wp, first(), 3));
    CTSearchEngine engine;
    engine.reset();
    // Wrapped round to the text start, "an" is selected whole, not the stop and "a".
    QVERIFY(engine.find("an"));
    QCOMPARE(m_wp->anchor().textOffset(), 0);
    QVERIFY(!m_wp->anchor().beforeDropCap);
    QCOMPARE(m_wp->caret().textOffset(), 2);
}

void tst_SearchEngine::findMatchesTheDropCapLetter_data()
{
    QTest::addColumn<bool>("backward");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QByteArray>("search");
    QTest::addColumn<QList<Match>>("found"); // where each selection starts, in turn
    QTest::newRow("forward, wrapping round to the drop cap")
            << false << 0 << QByteArray("hello") << QList<Match>({{0, 5}, {0, 0}});
    QTest::newRow("forward, from the second word")
            << false << 8 << QByteArray("hello") << QList<Match>({{0, 0}, {0, 5}});
    QTest::newRow("backward") << true << 10 << QByteArray("hello")
                              << QList<Match>({{0, 5}, {0, 0}});
    QTest::newRow("the letter alone")
            << false << 8 << QByteArray("h") << QList<Match>({{0, 0}, {0, 5}});
}

// A paragraph's first word is found with its drop cap letter: the selection starts on the
// drop cap.
void tst_SearchEngine::findMatchesTheDropCapLetter()
{
    QFETCH(bool, backward);
    QFETCH(int, caret);
    QFETCH(QByteArray, search);
    QFETCH(QList<Match>, found);
    setStoryText(first(), QStringLiteral("Hello hello\r"));
    giveDropCap(first());
    QCOMPARE(first()->textContainer()->paragraphs().first()->dropCapText(), QByteArray("H"));
    QVERIFY(editAt(m_wp, first(), caret));
    CTSearchEngine engine;
    engine.setBackward(backward);
    engine.setWrapAtEnd(!backward);
    engine.reset();
    QList<Match> matches;
    QList<bool> onDropCap;
    while (matches.size() < 5 && engine.find(search)) {
        const CTTextPosition start
                = m_wp->anchor() < m_wp->caret() ? m_wp->anchor() : m_wp->caret();
        const CTTextPosition end = m_wp->anchor() < m_wp->caret() ? m_wp->caret() : m_wp->anchor();
        matches.append({0, start.textOffset()});
        onDropCap.append(start.beforeDropCap);
        // The selection holds as many characters as the search text, the drop cap's among them.
        QCOMPARE(end.textOffset() - start.textOffset() + int(start.beforeDropCap),
                 int(search.size()));
        engine.syncToCaret(int(search.size()));
    }
    QCOMPARE(matches, found);
    for (qsizetype i = 0; i < matches.size(); ++i)
        QCOMPARE(onDropCap.at(i), matches.at(i).second == 0);
}

// The record shares the chain's text: after the chain has let go of it, undo and redo touch
// nothing freed and leave the other chain as it should be.
void tst_SearchEngine::undoOutlivesTheChain()
{
    setStoryText(first(), QStringLiteral("a\r"));
    setStoryText(m_second, QStringLiteral("a a\r"));
    QVERIFY(editAt(m_wp, first(), 0));
    {
        CTSearchEngine engine;
        engine.reset();
        QVERIFY(engine.collectAll("a", "b", 0));
        engine.applyAll("b", 1);
    }
    QCOMPARE(text(m_second), QStringLiteral("b b\r"));
    std::weak_ptr<CTTextContainer> old = m_second->sharedContainer();
    m_second->setTextContainer(nullptr);
    QVERIFY(!old.expired());
    CTUndoStack *stack = m_document->undoStack();
    stack->slotUndo();
    QCOMPARE(text(first()), QStringLiteral("a\r"));
    QCOMPARE(text(m_second), QStringLiteral("\r"));
    stack->slotRedo();
    QCOMPARE(text(first()), QStringLiteral("b\r"));
    // Dropping the frames lets the old text go.
    m_document.reset();
    QVERIFY(old.expired());
}

QTEST_MAIN(tst_SearchEngine)
#include "tst_searchengine.moc"

// A paragraph that starts with a tab has no drop cap; taking the tab out makes its first letter
// the drop cap, and undo gives the letter back to the text after the tab.
void tst_SearchEngine::undoAfterReplacingMadeADropCap()
{
    setStoryText(first(), QStringLiteral("\tbx\r"));
    Paragraph *p = first()->textContainer()->paragraphs().first();
    giveDropCap(first());
    QVERIFY(p->dropCapText().isEmpty());
    QVERIFY(editAt(m_wp, first(), 0));
    CTUndoStack *stack = m_document->undoStack();

    CTSearchEngine engine;
    engine.reset();
    QVERIFY(engine.collectAll("\t", QByteArray(), -1));
    engine.applyAll(QByteArray(), 1);
    QCOMPARE(p->dropCapText(), QByteArray("b"));
    QCOMPARE(text(first()), QStringLiteral("x\r"));
    for (int round = 0; round < 2; ++round) {
        stack->slotUndo();
        QCOMPARE(text(first()), QStringLiteral("\tbx\r"));
        QVERIFY(!p->hasDropCap());
        stack->slotRedo();
        QCOMPARE(text(first()), QStringLiteral("x\r"));
        QCOMPARE(p->dropCapText(), QByteArray("b"));
    }
}

void tst_SearchEngine::undoLeavesALetterBeforeATabNoDropCap_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("replaced"); // beside the drop cap z

    QTest::newRow("one match") << "\tbgore\r"
                               << "\tqgore\r";
    // The last match made the drop cap, which moves the earlier one's letter by a place: it is
    // still replaced where it was found, not the letter after it.
    QTest::newRow("two matches") << "\tbgbd\r"
                                 << "\tqgqd\r";
}

// A letter typed before a paragraph's leading tab is no drop cap; replacing a later letter
// makes it one, and undo gives it back to the text as it was.
void tst_SearchEngine::undoLeavesALetterBeforeATabNoDropCap()
{
    QFETCH(QString, initial);
    QFETCH(QString, replaced);

    setStoryText(first(), initial);
    Paragraph *p = first()->textContainer()->paragraphs().first();
    giveDropCap(first());
    QVERIFY(editAt(m_wp, first(), 0));
    m_wp->typeCharacter('z', true);
    QCOMPARE(text(first()), QLatin1Char('z') + initial);
    QVERIFY(!p->hasDropCap());
    QVERIFY(editAt(m_wp, first(), 0));
    CTUndoStack *stack = m_document->undoStack();

    CTSearchEngine engine;
    engine.reset();
    QVERIFY(engine.collectAll("b", "q", 0));
    engine.applyAll("q", 1);
    QCOMPARE(text(first()), replaced);
    QCOMPARE(p->dropCapText(), QByteArray("z"));
    for (int round = 0; round < 2; ++round) {
        stack->slotUndo();
        QCOMPARE(text(first()), QLatin1Char('z') + initial);
        QVERIFY(!p->hasDropCap());
        QVERIFY(p->dropCapText().isEmpty());
        stack->slotRedo();
        QCOMPARE(text(first()), replaced);
        QCOMPARE(p->dropCapText(), QByteArray("z"));
    }
}

void tst_SearchEngine::undoJoinsBeforeADropCap_data()
{
    QTest::addColumn<QByteArray>("search");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QString>("replaced");

    // A match ending in a paragraph end joins the drop-cap paragraph after it, whose letter goes
    // back to the text; the later match in it comes back after the letter is the drop cap again.
    QTest::newRow("paragraph ends") << QByteArray("x\r") << QByteArray("-") << "a-c-q\r";
    QTest::newRow("paragraph ends taken out") << QByteArray("x\r") << QByteArray() << "acq\r";
}

void tst_SearchEngine::undoJoinsBeforeADropCap()
{
    QFETCH(QByteArray, search);
    QFETCH(QByteArray, replacement);
    QFETCH(QString, replaced);

    setStoryText(first(), QStringLiteral("ax\rcx\rq\r"));
    Paragraph *second = first()->textContainer()->paragraphs().at(1);
    DropCapsStyle caps;
    caps.setPosition(DropCapsStyle::Inside, false);
    caps.setCharacterCount(1, false);
    second->style()->setDropCapsStyle(caps, false);
    CTTextPosition start;
    start.block = first();
    start.paragraphList = &first()->textContainer()->paragraphs();
    start.setTextOffset(3);
    start.updateIndexes();
    m_wp->syncDropCap(&start);
    QCOMPARE(second->dropCapText(), QByteArray("c"));
    QVERIFY(editAt(m_wp, first(), 0));
    CTUndoStack *stack = m_document->undoStack();

    CTSearchEngine engine;
    engine.reset();
    QVERIFY(engine.collectAll(search, replacement, int(replacement.size() - search.size())));
    engine.applyAll(replacement, int(search.size()));
    QCOMPARE(text(first()), replaced);
    for (int round = 0; round < 2; ++round) {
        stack->slotUndo();
        QCOMPARE(text(first()), QStringLiteral("ax\rx\rq\r"));
        const Paragraph *split = first()->textContainer()->paragraphs().at(1);
        QCOMPARE(split->dropCapText(), QByteArray("c"));
        stack->slotRedo();
        QCOMPARE(text(first()), replaced);
    }
}

QStringList tst_SearchEngine::dropCaps(const CTTextBlock *block)
{
    QStringList caps;
    for (const Paragraph *p : block->textContainer()->paragraphs())
        caps << QString::fromLatin1(p->hasDropCap() ? p->dropCapText() : QByteArray());
    return caps;
}

QList<QSize> tst_SearchEngine::dropCapSizes(const CTTextBlock *block)
{
    QList<QSize> sizes;
    for (const Paragraph *p : block->textContainer()->paragraphs())
        sizes << p->dropCapRect().size();
    return sizes;
}

void tst_SearchEngine::replaceAllTakesTheDropCapLetter_data()
{
    QTest::addColumn<QString>("initial"); // every paragraph's first letter its drop cap
    QTest::addColumn<int>("caret");
    QTest::addColumn<QByteArray>("search");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QString>("replaced"); // beside the drop caps
    QTest::addColumn<QStringList>("capsAfter");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<int>("total");

    // Find Next selects "Dog" with its drop cap letter: Replace All replaces it too, and the
    // replacement's first letter becomes the drop cap.
    QTest::newRow("a word on the drop cap")
            << "bogs and a bog\r" << 13 << QByteArray("bog") << QByteArray("bird")
            << "irds and a bird\r" << QStringList {"b"} << 15 << 2;
    QTest::newRow("the letter alone") << "bab\r" << 2 << QByteArray("b") << QByteArray("K")
                                      << "aK\r" << QStringList {"K"} << 2 << 2;
    // The caret right after the letters on the drop cap ends after the replacement.
    QTest::newRow("caret after the match")
            << "bogs\r" << 2 << QByteArray("bog") << QByteArray("bird") << "irds\r"
            << QStringList {"b"} << 3 << 1;
    // Beside the drop cap, the caret stands inside a match that begins on it.
    QTest::newRow("caret inside the match")
            << "bogs\r" << 0 << QByteArray("bog") << QByteArray("cat") << "ats\r"
            << QStringList {"c"} << 2 << 1;
    QTest::newRow("a later paragraph")
            << "box\rbox box\r" << 0 << QByteArray("box") << QByteArray("cat") << "at\rat cat\r"
            << QStringList {"c", "c"} << 2 << 3;
    // Taken out with its letter, the word leaves a blank first, which is no drop cap.
    QTest::newRow("taken out") << "bog bog\r" << 6 << QByteArray("bog") << QByteArray() << " \r"
                               << QStringList {""} << 1 << 2;
    // A mark put on the drop cap is no drop cap: the paragraph's text grows by the letter.
    QTest::newRow("a mark for the letter")
            << "bogs\r" << 3 << QByteArray("bog") << QByteArray("...") << "...s\r"
            << QStringList {""} << 4 << 1;
    // A tab for the drop cap letter stands where the letter stood, before the letter after it.
    QTest::newRow("a tab for the letter") << "bob\r" << 2 << QByteArray("b") << QByteArray("\t")
                                          << "\to\t\r" << QStringList {""} << 3 << 2;
    // A paragraph of its drop cap alone: the replacement, its only letter, is no drop cap; undo
    // gives the paragraph its drop cap back.
    QTest::newRow("the paragraph's only letter") << "b\r" << 0 << QByteArray("b") << QByteArray("q")
                                                 << "q\r" << QStringList {""} << 1 << 1;
    QTest::newRow("a later paragraph's only letter")
            << "bx\rb\r" << 0 << QByteArray("b") << QByteArray("q") << "x\rq\r"
            << QStringList {"q", ""} << 0 << 2;
    // The match joins a paragraph of its drop cap alone to its own; undo splits it off again
    // with its drop cap.
    QTest::newRow("joining a paragraph of its drop cap alone")
            << "bx\rb\r" << 0 << QByteArray("x\r") << QByteArray("-") << "-b\r" << QStringList {"b"}
            << 0 << 1;
}

void tst_SearchEngine::replaceAllTakesTheDropCapLetter()
{
    QFETCH(QString, initial);
    QFETCH(int, caret);
    QFETCH(QByteArray, search);
    QFETCH(QByteArray, replacement);
    QFETCH(QString, replaced);
    QFETCH(QStringList, capsAfter);
    QFETCH(int, caretAfter);
    QFETCH(int, total);

    setStoryText(first(), initial);
    giveDropCap(first(), true);
    const QString before = text(first());
    const QStringList capsBefore = dropCaps(first());
    const QList<QSize> sizesBefore = dropCapSizes(first());
    QCOMPARE(capsBefore.first(), QStringLiteral("b"));
    QVERIFY(editAt(m_wp, first(), caret));
    CTUndoStack *stack = m_document->undoStack();

    CTSearchEngine engine;
    engine.reset();
    QVERIFY(engine.collectAll(search, replacement, int(replacement.size() - search.size())));
    engine.applyAll(replacement, int(search.size()));
    QCOMPARE(engine.total(), total);
    QCOMPARE(text(first()), replaced);
    QCOMPARE(dropCaps(first()), capsAfter);
    QCOMPARE(m_wp->caret().textOffset(), caretAfter);
    for (int round = 0; round < 2; ++round) {
        stack->slotUndo();
        QCOMPARE(text(first()), before);
        QCOMPARE(dropCaps(first()), capsBefore);
        QCOMPARE(dropCapSizes(first()), sizesBefore);
        QCOMPARE(m_wp->caret().textOffset(), caret);
        stack->slotRedo();
        QCOMPARE(text(first()), replaced);
        QCOMPARE(dropCaps(first()), capsAfter);
    }
}

// Over the whole document, the text of every cell of a table counts, not only the cell that
// holds the caret: Find goes there and Replace All replaces there.
void tst_SearchEngine::wholeDocumentTakesInEveryCell()
{
    setStoryText(first(), QStringLiteral("a\r"));
    QVERIFY(editAt(m_wp, first(), 1));
    auto *manager = new CTTableManager(first(), 2, 2, 40, 60, false, false, 0);
    QCOMPARE(manager->partCount(), 1);
    const CTTable *table = manager->part(0);
    QList<CTCell *> cells;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            cells << table->cell(r, c);
            setStoryText(cells.last(), QStringLiteral("xa\r"));
        }
    }
    QVERIFY(editAt(m_wp, first(), 0));

    CTSearchEngine engine;
    engine.setWrapAtEnd(false);
    engine.reset();
    QList<const CTTextBlock *> visited;
    while (visited.size() < 10 && engine.find("a")) {
        visited << m_wp->caret().block;
        engine.syncToCaret(1);
    }
    const CTTextBlock *chain = first();
    QCOMPARE(visited, (QList<const CTTextBlock *> {chain, cells[0], cells[1], cells[2], cells[3]}));

    QVERIFY(editAt(m_wp, first(), 0));
    CTSearchEngine replacing;
    replacing.reset();
    QVERIFY(replacing.collectAll("a", "b", 0));
    replacing.applyAll("b", 1);
    QCOMPARE(replacing.total(), 5);
    for (const CTCell *cell : std::as_const(cells))
        QCOMPARE(text(cell), QStringLiteral("xb\r"));
    m_document->undoStack()->slotUndo();
    for (const CTCell *cell : std::as_const(cells))
        QCOMPARE(text(cell), QStringLiteral("xa\r"));
}
