/*
 * Exercises a text position that stands in a paragraph in two views at once, by run and by word,
 * and can be mapped onto the lines of a text block. In the sample texts a bar marks where a new
 * run starts and is not a character itself. Most tests step, jump or set an offset and compare one
 * string that shows both views. The later ones give blocks a hand-made flow state and lines, which
 * must be in place before the position is located.
 */
#include "text/model/textposition.h"

#include "document/blocks/textblock.h"
#include "text/model/metricssource.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"
#include "text/model/textline.h"
#include "textfixture.h"

#include <QTest>

namespace {

// Where a position stands, both views: "p1 r0:2+20 w1:0+0 stop".
QString where(const CTTextPosition &p)
{
    CTTextPosition copy = p;
    copy.updateIndexes();
    return QStringLiteral("p%1 r%2:%3+%4 w%5:%6+%7%8")
            .arg(copy.paragraphIndex)
            .arg(copy.runIndex)
            .arg(copy.charInRun)
            .arg(copy.xInRun)
            .arg(copy.wordIndex)
            .arg(copy.charInWord)
            .arg(copy.xInWord)
            .arg(copy.beforeDropCap ? QStringLiteral(" stop") : QString());
}

// Lands on the stop if the first paragraph has a drop cap, otherwise on the first character. The
// position points to the container's own list, so the container has to outlive it.
CTTextPosition textStart(CTTextContainer &container)
{
    CTTextPosition position;
    position.paragraphList = &container.paragraphs();
    position.toTextStart();
    return position;
}

CTTextLine lineAt(int start, int width)
{
    CTTextLine line;
    line.start = start;
    line.width = width;
    return line;
}

} // namespace

class tst_TextPosition : public QObject
{
    Q_OBJECT
private slots:
    // The current metrics source is a pointer to a member of this object, so it is set before the
    // first test and cleared before the object is gone.
    void initTestCase() { CTMetricsSource::setCurrent(&m_fixed); }
    void cleanupTestCase() { CTMetricsSource::setCurrent(nullptr); }

    void dropCapStop();
    void stepsAgree();
    void textOffsetRoundTrip();
    void endsOfText();
    void order();
    void wordsAndParagraphs();
    void pointersFromIndexes();
    void locate_data();
    void locate();
    void locateBeyondLayout();
    void blockEnd();

private:
    // Glyphs 10 wide, blanks 5, ascent 10, descent 3.
    CTFixedMetricsSource m_fixed;
};

// A drop cap adds a place to stand in front of the first letter. Stop and letter share run, word
// and character; beforeDropCap tells them apart, so a step off the stop changes no number in
// either view.
void tst_TextPosition::dropCapStop()
{
    auto text = madeText({QStringLiteral("ab|c\r"), QStringLiteral("d\r")});
    text->paragraphs().first()->setHasDropCap(true);
    CTTextPosition p = textStart(*text);
    QVERIFY(p.beforeDropCap);
    QVERIFY(p.isAtTextStart());
    QCOMPARE(p.paragraphOffset(), 0);
    p.next();
    QCOMPARE(where(p), QStringLiteral("p0 r0:0+0 w0:0+0"));
    QVERIFY(!p.isAtParagraphStart());
    QCOMPARE(p.paragraphOffset(), 1);
    p.next();
    QCOMPARE(where(p), QStringLiteral("p0 r0:1+10 w0:1+10"));
    p.prev();
    p.prev();
    QCOMPARE(where(p), QStringLiteral("p0 r0:0+0 w0:0+0 stop"));
    // The flag decides whether the stop counts: a, b, c and the paragraph end make 4, with the
    // stop 5.
    QCOMPARE(p.paragraphLength(true), 5);
    QCOMPARE(p.paragraphLength(false), 4);
    p.toParagraphOffset(2);
    QCOMPARE(where(p), QStringLiteral("p0 r0:1+10 w0:1+10"));
    // Offset 0 is the first letter after the drop cap, as any other offset is, never the stop.
    p.setTextOffset(0);
    QCOMPARE(where(p), QStringLiteral("p0 r0:0+0 w0:0+0"));
    QCOMPARE(p.textOffset(), 0);
}

// Stepping one by one, jumping and stepping back all agree on both views.
void tst_TextPosition::stepsAgree()
{
    // These texts give 20 places to stand: 12 characters, then a stop and 2 characters, then 5
    // characters. The loop visits each once.
    auto text = madeText(
            {QStringLiteral("ab |cd\tef|  g\r"), QStringLiteral("h\r"), QStringLiteral("i j|k\r")});
    text->paragraphs().at(1)->setHasDropCap(true);
    CTTextPosition walker = textStart(*text);
    QStringList forward;
    for (int n = 0; n < 20; ++n) {
        forward << where(walker);
        CTTextPosition jumped = textStart(*text);
        jumped.stepForward(n);
        QCOMPARE(where(jumped), forward.last());
        walker.next();
    }
    // The last character holds: stepping further changes nothing.
    QCOMPARE(forward.last(), QStringLiteral("p2 r1:1+10 w2:0+0"));
    QCOMPARE(forward[1], QStringLiteral("p0 r0:1+10 w0:1+10"));
    QCOMPARE(forward[3], QStringLiteral("p0 r1:0+0 w1:0+0"));
    // Entry 6 is e. In its run c and d take 10 each and the tab adds nothing, hence 20; the tab is
    // a word of its own, so e begins word 3.
    QCOMPARE(forward[6], QStringLiteral("p0 r1:3+20 w3:0+0"));
    QCOMPARE(forward[12], QStringLiteral("p1 r0:0+0 w0:0+0 stop"));
    QCOMPARE(forward[13], QStringLiteral("p1 r0:0+0 w0:0+0"));
    // The loop's last next(), made from entry 19, did not move, so the first step back reaches
    // entry 18.
    for (int n = 18; n >= 0; --n) {
        walker.prev();
        QCOMPARE(where(walker), forward[n]);
    }
    walker.prev();
    QCOMPARE(where(walker), forward[0]);
}

void tst_TextPosition::textOffsetRoundTrip()
{
    auto text = madeText(
            {QStringLiteral("ab |c\r"), QStringLiteral("de\r"), QStringLiteral("f|g\r")});
    text->paragraphs().first()->setHasDropCap(true);
    text->paragraphs().last()->setHasDropCap(true);
    CTTextPosition p = textStart(*text);
    int expected = 0;
    for (int i = 0; i < 13; ++i) {
        const int offset = p.textOffset();
        if (!p.beforeDropCap)
            QCOMPARE(offset, expected++);
        // At a stop the text offset is that of the letter behind it. Setting it again gives the
        // same run, word and character but not the stop, so beforeDropCap can differ here.
        CTTextPosition back = textStart(*text);
        back.setTextOffset(offset);
        QCOMPARE(back.paragraph, p.paragraph);
        QCOMPARE(back.run, p.run);
        QCOMPARE(back.charInRun, p.charInRun);
        QCOMPARE(back.word, p.word);
        QCOMPARE(back.xInWord, p.xInWord);
        p.next();
    }
    // The second paragraph's first character: the stop before it is not counted.
    CTTextPosition d = positionAt(*text, 1, 0);
    QCOMPARE(d.textOffset(), 5);
    // 5 + 3 = 8 is f, with the stop before it passed over. Going back 4 gives offset 4, the first
    // paragraph's end, which follows c in run 1.
    d.forward(3);
    QCOMPARE(where(d), QStringLiteral("p2 r0:0+0 w0:0+0"));
    d.backward(4);
    QCOMPARE(where(d), QStringLiteral("p0 r1:1+10 w2:0+0"));
    QCOMPARE(d.textOffset(), 4);
}

void tst_TextPosition::endsOfText()
{
    // The last paragraph has no paragraph end, so the end of the text is its last character, c,
    // not a place after it.
    auto text = madeText({QStringLiteral("ab\r"), QStringLiteral("c")});
    CTTextPosition p = textStart(*text);
    p.prev();
    QVERIFY(p.isAtTextStart());
    QCOMPARE(where(p), QStringLiteral("p0 r0:0+0 w0:0+0"));
    p.toTextEnd();
    QVERIFY(p.isAtTextEnd());
    const QString end = where(p);
    QCOMPARE(end, QStringLiteral("p1 r0:0+0 w0:0+0"));
    p.next();
    QCOMPARE(where(p), end);
    p.stepForward(5);
    QCOMPARE(where(p), end);
}

void tst_TextPosition::order()
{
    auto text = madeText({QStringLiteral("ab|c\r"), QStringLiteral("d\r")});
    text->paragraphs().first()->setHasDropCap(true);
    const CTTextPosition stop = textStart(*text);
    CTTextPosition first = stop;
    first.next();
    QVERIFY(stop != first);
    QVERIFY(stop < first);
    QVERIFY(!(first < stop));
    const CTTextPosition later = positionAt(*text, 0, 2);
    const CTTextPosition last = positionAt(*text, 1, 0);
    QVERIFY(first < later);
    QVERIFY(later < last);
    QVERIFY(!(last < later));
    QVERIFY(later == positionAt(*text, 0, 2));
}

void tst_TextPosition::wordsAndParagraphs()
{
    auto text = madeText({QStringLiteral("ab |cd\r"), QStringLiteral("e\r")});
    CTTextPosition p = positionAt(*text, 0, 1);
    QVERIFY(p.nextWord());
    QCOMPARE(where(p), QStringLiteral("p0 r1:0+0 w1:0+0"));
    QVERIFY(p.nextWord());
    QCOMPARE(where(p), QStringLiteral("p0 r1:2+20 w2:0+0"));
    // The paragraph end is the last word. Failing there clears word and does not enter the next
    // paragraph, but the paragraph is kept, so nextParagraph() still works.
    QVERIFY(!p.nextWord());
    QVERIFY(!p.word);
    QVERIFY(p.nextParagraph());
    QCOMPARE(where(p), QStringLiteral("p1 r0:0+0 w0:0+0"));
    QVERIFY(!p.nextParagraph());
}

void tst_TextPosition::pointersFromIndexes()
{
    CTTextBlock block(0);
    CTTextContainer *text = block.textContainer();
    text->clear();
    fillText(*text, {QStringLiteral("ab|c\r"), QStringLiteral("de\r")});
    CTTextPosition p = positionAt(*text, 1, 1);
    QCOMPARE(p.updateIndexes(), 1);
    p.block = &block;
    // The text changes under the position: the indexes rebuild it.
    text->paragraphs().remove(text->paragraphs().first());
    fillText(*text, {QStringLiteral("x\r")});
    p.paragraphIndex = 0;
    p.updatePointers();
    QCOMPARE(p.paragraph, text->paragraphs().first());
    QCOMPARE(p.run, p.paragraph->titbits().first());
    // Indexes out of range are pulled back to the nearest valid one: 9 gives the last paragraph,
    // -3 the first word.
    p.paragraphIndex = 9;
    p.runIndex = 9;
    p.wordIndex = -3;
    p.updatePointers();
    QCOMPARE(p.paragraph, text->paragraphs().last());
    QCOMPARE(p.word, p.paragraph->words().first());
    CTTextPosition loose;
    QCOMPARE(loose.updateIndexes(), 0);
}

void tst_TextPosition::locate_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("character");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("charInLine");
    QTest::addColumn<int>("x");
    // "a  b c\r" on one line, "de\r" on a line from 7: blanks 5 wide, the rest 10; a tab gap
    // of 4 on the first line, an inner blank width of 10 and 5 to spread.
    QTest::newRow("line start") << 0 << 0 << 0 << 0 << 0;
    // The gap, a at 10 and two blanks at 5 each give 24. At the line start, in the row above, the
    // gap is not added yet.
    QTest::newRow("after two blanks") << 0 << 3 << 0 << 3 << 4 + 10 + 10;
    // The two blanks come to 10, the whole inner blank width, so at align 3 they take all 5 of the
    // extra: 15 for the blanks and 29 in all.
    QTest::newRow("justified after two blanks") << 3 << 3 << 0 << 3 << 4 + 10 + 15;
    QTest::newRow("second paragraph") << 3 << 8 << 1 << 1 << 10;
}

void tst_TextPosition::locate()
{
    QFETCH(int, align);
    QFETCH(int, character);
    CTTextBlock block(0);
    CTTextContainer *text = block.textContainer();
    text->clear();
    fillText(*text, {QStringLiteral("a  b c\r"), QStringLiteral("de\r")});
    for (Paragraph *p : text->paragraphs())
        p->style()->Align = align;
    block.resetFlowState();
    block.flowState().charCount = 10;
    block.setWrapState(-1, 1);
    CTTextLine first = lineAt(0, 50);
    first.tabGap = 4;
    first.innerBlankWidth = 10;
    first.justificationExtra = 5;
    block.lines() << first << lineAt(7, 20);

    // Rows count characters through the whole text, positionAt() within a paragraph, so from 7 on
    // the first paragraph's length comes off.
    CTTextPosition p
            = character < 7 ? positionAt(*text, 0, character) : positionAt(*text, 1, character - 7);
    p.block = &block;
    QVERIFY(p.locate());
    QTEST(p.lineIndex, "line");
    QTEST(p.charInLine, "charInLine");
    QTEST(p.xInLine, "x");
    QCOMPARE(p.offsetInBlock, character);
    QCOMPARE(p.line, &block.lines()[p.lineIndex]);
}

void tst_TextPosition::locateBeyondLayout()
{
    CTTextBlock first(0);
    CTTextBlock second(0);
    first.appendToChain(&second, false);
    CTTextContainer *text = first.textContainer();
    text->clear();
    fillText(*text, {QStringLiteral("ab\r"), QStringLiteral("cd\r"), QStringLiteral("ef\r")});
    first.resetFlowState();
    first.flowState().charCount = 3;
    first.setWrapState(-1, 1);
    first.lines() << lineAt(0, 20);
    // The second block holds the second paragraph; no block reaches the third.
    second.resetFlowState();
    second.flowState().paragraph = text->paragraphs().at(1);
    second.flowState().titbit = text->paragraphs().at(1)->titbits().first();
    second.flowState().word = text->paragraphs().at(1)->words().first();
    second.flowState().charCount = 3;
    second.setWrapState(-1, 1);
    second.lines() << lineAt(0, 20);

    CTTextPosition p = positionAt(*text, 1, 1);
    // The search starts one block too early. locate() has to follow the chain and move block on to
    // the one that holds the character.
    p.block = &first;
    QVERIFY(p.locate());
    QCOMPARE(p.block, &second);
    QCOMPARE(p.offsetInBlock, 1);
    QCOMPARE(p.blockStartToParagraph(), 0);

    CTTextPosition beyond = positionAt(*text, 2, 0);
    beyond.block = &second;
    // A failed search leaves no line behind: the index is -1 and the pointer null.
    QVERIFY(!beyond.locate());
    QCOMPARE(beyond.lineIndex, -1);
    QVERIFY(!beyond.line);
}

void tst_TextPosition::blockEnd()
{
    CTTextBlock block(0);
    CTTextContainer *text = block.textContainer();
    text->clear();
    fillText(*text, {QStringLiteral("abcd|efgh\r"), QStringLiteral("ij\r")});
    // The block's text begins inside the first run, after "ab", and holds five characters.
    Paragraph *p = text->paragraphs().first();
    block.resetFlowState();
    // Run and word both begin with the paragraph, so c is character 2 and 20 in for either. Both
    // views are set because toBlockStart() takes its place from here.
    block.flowState().charInRun = 2;
    block.flowState().xInRun = 20;
    block.flowState().charInWord = 2;
    block.flowState().xInWord = 20;
    block.flowState().charCount = 5;
    block.setWrapState(-1, 1);
    block.lines() << lineAt(0, 30) << lineAt(3, 20);
    CTTextPosition position;
    position.block = &block;
    position.toBlockStart();
    QCOMPARE(where(position), QStringLiteral("p0 r0:2+20 w0:2+20"));
    QVERIFY(!position.beforeDropCap);
    // The block holds c to g, so its end is the place after g, on h: 3 into the second run, 7 into
    // the word, which goes on across the run boundary. The line values still belong to the last
    // line, where f and g take 20.
    position.toBlockEnd();
    QCOMPARE(where(position), QStringLiteral("p0 r1:3+30 w0:7+70"));
    QCOMPARE(position.lineIndex, 1);
    QCOMPARE(position.charInLine, 2);
    QCOMPARE(position.xInLine, 20);
    // After the block's last character lies beyond it; the last character is in it.
    CTTextPosition located = position;
    QVERIFY(!located.locate());
    // The failed locate() may have changed the line fields, so the next try begins from a fresh
    // copy.
    located = position;
    located.prev();
    QVERIFY(located.locate());
    QCOMPARE(located.offsetInBlock, 4);
    QCOMPARE(located.lineIndex, 1);
    QCOMPARE(located.xInLine, 10);
    QCOMPARE(located.paragraph, p);
}

QTEST_MAIN(tst_TextPosition)
#include "tst_textposition.moc"
