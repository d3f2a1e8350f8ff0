/*
 * Lays short texts out in chains of rectangular blocks and compares the resulting lines, positions
 * and block states with numbers worked out by hand. Fixed glyph metrics are installed before the
 * first test, so the expected values depend on no real font. A typical test builds a LayoutChain,
 * sets its text, adjusts paragraph styles, calls layout() and reads the lines back. Tests about
 * repeated layout also watch the wrapped() signal of the shared CTWrapper instance to see which
 * blocks were laid out, and in what order.
 */
#include "text/layout/wrapper.h"

#include "geometry/rectshape.h"
#include "geometry/shapeoutline.h"
#include "layoutfixture.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/metricssource.h"
#include "text/model/paragraphstyle.h"
#include "text/model/tabstyle.h"
#include "text/model/textcontainer.h"

#include <limits>
#include <QSignalSpy>
#include <QTest>

namespace {

// The free span of a block at x 0..w-1 starts at 2 and ends at w - 2.
constexpr int spanLeft = 2;

// Turns the recorded signals into the blocks they name, in order of emission and with repeats
// kept. A first argument that cannot be converted to CTBlock * would show up as nullptr.
QList<CTBlock *> wrappedBlocks(const QSignalSpy &spy)
{
    QList<CTBlock *> blocks;
    for (const QList<QVariant> &args : spy)
        blocks << args.at(0).value<CTBlock *>();
    return blocks;
}

// One character more at the start of the paragraph's first run and word.
void growFirstWord(Paragraph *p)
{
    Titbit *run = p->titbits().first();
    Word *word = p->words().first();
    // Text, count and width have to change together in the run and in the word, as nothing here
    // rebuilds the words or measures the paragraph again. The 10 is one glyph of the fixed
    // metrics.
    run->text.insert(0, 'a');
    ++run->count;
    run->width += 10;
    ++word->count;
    word->width += 10;
}

} // namespace

// Qt Test runs a slot once for each row of its _data partner. The tests share the current metrics
// source and the CTWrapper instance, so a test that changes the metrics or connects to the wrapper
// has to undo it before it ends.
class tst_Wrapper : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { CTMetricsSource::setCurrent(&m_fixed); }
    // Runs after the last test, so the current source no longer points to m_fixed when the test
    // object is destroyed.
    void cleanupTestCase() { CTMetricsSource::setCurrent(nullptr); }

    void tabStops_data();
    void tabStops();
    void tabPieces();
    void lineSpacing_data();
    void lineSpacing();
    void indents_data();
    void indents();
    void alignment_data();
    void alignment();
    void endMarksAndJustification();
    void overlongWord_data();
    void overlongWord();
    void keepLines_data();
    void keepLines();
    void keptParagraphTallerThanEveryBlock();
    void zeroHeightTextEnds();
    void dropCapIndent();
    void dropCapTallerThanTheChain_data();
    void dropCapTallerThanTheChain();
    void incrementalLayout_data();
    void incrementalLayout();
    void modes();
    void waitingBlocksAreFound_data();
    void waitingBlocksAreFound();
    void growingBlock();
    void growingBlockHoldsADropCap_data();
    void growingBlockHoldsADropCap();
    void hostileStyles_data();
    void hostileStyles();

private:
    // Glyphs 10 wide, blanks 5, ascent 10, descent 3: a line is 13 high.
    CTFixedMetricsSource m_fixed;
};

// The gap is what the tab fills; the width is the gap plus the word, without the end mark. An
// alignment of -1 adds no stop, which leaves the default interval.
void tst_Wrapper::tabStops_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("gap");
    QTest::addColumn<int>("width");

    // A right stop ends the word at 200: "abcde" is 50 wide, so the gap is 200 - 50 = 150.
    QTest::newRow("right") << 1 << 200 << "abcde" << 150 << 200;
    // 25 glyphs are 250 wide and pass the stop at 200; the gap stays at 0 instead of becoming -50.
    QTest::newRow("right, overflowing") << 1 << 200 << QString(25, u'a') << 0 << 250;
    // Half of the 40 wide word lies on either side of the stop: the gap is 100 - 20 = 80, the
    // width 80 + 40 = 120.
    QTest::newRow("centred") << 2 << 100 << "abcd" << 80 << 120;
    QTest::newRow("left") << 0 << 100 << "abcd" << 100 << 140;
    QTest::newRow("default interval") << -1 << 0 << "abcd" << 50 << 90;
}

void tst_Wrapper::tabStops()
{
    QFETCH(int, alignment);
    QFETCH(int, stop);
    QFETCH(QString, word);
    LayoutChain chain({QRect(0, 0, 400, 300)});
    chain.setText({QStringLiteral("\t") + word + QStringLiteral("\r")});
    if (alignment >= 0)
        chain.style(0).tabs()->addTab(stop, alignment, QChar(), 0, 0, 0, 0);
    chain.layout();
    QCOMPARE(chain.lines(0).size(), 1);
    const CTTextLine &line = chain.lines(0).first();
    QCOMPARE(line.x, spanLeft);
    QTEST(line.tabGap, "gap");
    QTEST(line.width, "width");
}

// A tab after text closes the piece before it; stops count from the span's left edge.
void tst_Wrapper::tabPieces()
{
    LayoutChain chain({QRect(0, 0, 400, 300)});
    chain.setText({QStringLiteral("ab\tcd\r")});
    chain.layout();
    const QList<CTTextLine> &lines = chain.lines(0);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(chain.lineTexts(0), QStringList({"ab", "\tcd\r"}));
    QCOMPARE(lines[0].x, spanLeft);
    QCOMPARE(lines[0].width, 20);
    QCOMPARE(lines[1].x, spanLeft + 20);
    // The second piece starts 20 into the span and the next default stop is at 50, so the tab
    // fills 30. With "cd" the piece is 30 + 20 = 50 wide.
    QCOMPARE(lines[1].tabGap, 30);
    QCOMPARE(lines[1].x + lines[1].tabGap, spanLeft + 50);
    QCOMPARE(lines[1].width, 50);
    // The two entries are pieces of one visual line, so they share their top.
    QCOMPARE(lines[0].y, lines[1].y);
}

void tst_Wrapper::lineSpacing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("space");
    QTest::addColumn<int>("secondY");

    // The first line starts at 1 and is 13 high, so the second starts at 14. One and a half makes
    // 19.5, cut to 19, hence 20; double makes 26, hence 27.
    QTest::newRow("single") << 0 << 1 << 14;
    QTest::newRow("one and a half") << 1 << 1 << 20;
    QTest::newRow("double") << 2 << 1 << 27;
    // Multiple adds that many line heights to the line itself: 13 + 2 * 13 = 39, so the second
    // line starts at 40.
    QTest::newRow("multiple 2") << 3 << 2 << 40;
    // Exact adds plain units below the line: 13 + 7 = 20, so the second line starts at 21.
    QTest::newRow("exact 7") << 4 << 7 << 21;
}

void tst_Wrapper::lineSpacing()
{
    QFETCH(int, type);
    QFETCH(int, space);
    LayoutChain chain({QRect(0, 0, 100, 300)});
    chain.setText({QStringLiteral("aaaa bbbb cccc\r")});
    chain.style(0).LineSpaceType = type;
    chain.style(0).LineSpace = space;
    chain.layout();
    QCOMPARE(chain.lineTexts(0), QStringList({"aaaa bbbb ", "cccc\r"}));
    QCOMPARE(chain.lines(0)[0].y, 1);
    QTEST(chain.lines(0)[1].y, "secondY");
}

void tst_Wrapper::indents_data()
{
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("firstX");
    QTest::addColumn<int>("laterX");

    QTest::newRow("none") << 0 << spanLeft << spanLeft;
    QTest::newRow("first line") << 20 << spanLeft + 20 << spanLeft;
    // A negative value indents the later lines instead: the first stays at 2 and the others start
    // at 22.
    QTest::newRow("hanging") << -20 << spanLeft << spanLeft + 20;
}

void tst_Wrapper::indents()
{
    QFETCH(int, firstLine);
    LayoutChain chain({QRect(0, 0, 100, 300)});
    chain.setText({QStringLiteral("aaaa bbbb cccc dddd eeee\r")});
    chain.style(0).FirstLine = firstLine;
    chain.layout();
    // Guards the indexes below. An indented line has 76 units left, too few for two words at 85,
    // so it holds one; without an indent the five words still need three lines.
    QVERIFY(chain.lines(0).size() >= 3);
    QTEST(chain.lines(0)[0].x, "firstX");
    QTEST(chain.lines(0)[1].x, "laterX");
    QTEST(chain.lines(0)[2].x, "laterX");
}

void tst_Wrapper::alignment_data()
{
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("x");

    // The first line holds "aaaa bbbb ": 85 of 96 used, its last blank not counted.
    QTest::newRow("left") << 0 << spanLeft;
    // 96 - 85 leaves 11 free, and the whole of it goes before the line.
    QTest::newRow("right") << 1 << spanLeft + 11;
    // Half of 11 is cut to 5.
    QTest::newRow("centred") << 2 << spanLeft + 5;
    QTest::newRow("justified") << 3 << spanLeft;
}

void tst_Wrapper::alignment()
{
    QFETCH(int, align);
    LayoutChain chain({QRect(0, 0, 100, 300)});
    chain.setText({QStringLiteral("aaaa bbbb cccc\r")});
    chain.style(0).Align = align;
    chain.layout();
    const CTTextLine &line = chain.lines(0).first();
    QTEST(line.x, "x");
    QCOMPARE(line.width, 90); // the trailing blank included
    // The rest can be negative: right aligned, the line ends at 13 + 90 = 103, so rightRest is -5,
    // the trailing blank hanging over the edge at 98.
    QCOMPARE(line.x + line.width + line.rightRest, 98);
    if (align == 1) // the last letter ends at the right edge
        QCOMPARE(line.x + line.width - 5, 98);
}

void tst_Wrapper::endMarksAndJustification()
{
    LayoutChain chain({QRect(0, 0, 100, 300)});
    // The two paragraphs cover three ways for a line to end: wrapped at a blank, at a paragraph's
    // end and at a line break.
    chain.setText({QStringLiteral("aaaa bbbb cccc\r"), QStringLiteral("ab\ncd\r")});
    chain.style(0).Align = ParagraphStyle::AlignJustify;
    chain.style(1).Align = ParagraphStyle::AlignJustify;
    chain.layout();
    const QList<CTTextLine> &lines = chain.lines(0);
    QCOMPARE(chain.lineTexts(0), QStringList({"aaaa bbbb ", "cccc\r", "ab\n", "cd\r"}));
    // A justified line spreads what is free over its inner blank.
    QCOMPARE(lines[0].justificationExtra, 11);
    // The extra 11 is 96 less the 85 used. Just the blank between the two words counts as inner;
    // the trailing one is left out.
    QCOMPARE(lines[0].innerBlankWidth, 5);
    QCOMPARE(lines[0].endMarkWidth, 0);
    // A paragraph's last line: pilcrow width + 5, nothing to justify.
    QCOMPARE(lines[1].endMarkWidth, 15);
    QCOMPARE(lines[1].justificationExtra, 0);
    QCOMPARE(lines[1].innerBlankWidth, 0);
    // The mark of a line break is 10 wide, without the 5 added at a paragraph's end.
    QCOMPARE(lines[2].endMarkWidth, 10);
    QCOMPARE(lines[3].endMarkWidth, 15);
}

void tst_Wrapper::overlongWord_data()
{
    QTest::addColumn<bool>("hyphenate");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");

    // Of the 96 units, nine glyphs take 90 and ten would need 100, so the cut falls after "i". The
    // word begins on a new line even though some of it would fit beside "ab ".
    QTest::newRow("cut") << true << QStringList({"ab ", "abcdefghi", "jklmno\r"}) << QStringList();
    // Uncut, the word needs 150 and goes on to the 400 wide block.
    QTest::newRow("moved on") << false << QStringList({"ab "})
                              << QStringList({"abcdefghijklmno\r"});
}

void tst_Wrapper::overlongWord()
{
    QFETCH(bool, hyphenate);
    LayoutChain chain({QRect(0, 0, 100, 300), QRect(0, 0, 400, 300)});
    chain.setText({QStringLiteral("ab abcdefghijklmno\r")});
    chain.style(0).Hyphenate = hyphenate;
    chain.layout();
    QTEST(chain.lineTexts(0), "first");
    QTEST(chain.lineTexts(1), "second");
    // A state of -2 marks a block that no text reaches, -1 one that is laid out and not waiting.
    QCOMPARE(chain.block(1)->wrapState(), hyphenate ? -2 : -1);
}

void tst_Wrapper::keepLines_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");

    QTest::newRow("split") << false << QStringList({"a\r", "aaaa bbbb "})
                           << QStringList({"cccc\r"});
    QTest::newRow("kept together")
            << true << QStringList({"a\r"}) << QStringList({"aaaa bbbb ", "cccc\r"});
}

void tst_Wrapper::keepLines()
{
    QFETCH(bool, keep);
    // Two lines fit in each block.
    LayoutChain chain({QRect(0, 0, 100, 40), QRect(0, 0, 100, 40)});
    chain.setText({QStringLiteral("a\r"), QStringLiteral("aaaa bbbb cccc\r")});
    chain.style(1).KeepLine = keep;
    // AllLines is set in both rows: without KeepLine it has no effect, and the paragraph is split.
    chain.style(1).AllLines = true;
    chain.layout();
    QTEST(chain.lineTexts(0), "first");
    QTEST(chain.lineTexts(1), "second");
    // Blanks and end marks count as characters: "a\r" makes 2, and "aaaa bbbb " adds 10.
    QCOMPARE(chain.block(0)->flowState().charCount, keep ? 2 : 12);
}

void tst_Wrapper::keptParagraphTallerThanEveryBlock()
{
    LayoutChain chain({QRect(0, 0, 100, 40), QRect(0, 0, 100, 40), QRect(0, 0, 100, 40)});
    // Two words fit in a line, so the paragraph needs three lines where a block holds two, and
    // moving it on cannot help.
    chain.setText({QStringLiteral("aaaa bbbb cccc dddd eeee ffff\r")});
    chain.style(0).KeepLine = true;
    chain.style(0).AllLines = true;
    chain.layout();
    // The text starts in the first block, which stays open to editing; it reaches no other.
    for (int i = 0; i < chain.size(); ++i) {
        QVERIFY(chain.lines(i).isEmpty());
        QCOMPARE(chain.block(i)->wrapState(), i == 0 ? -1 : -2);
    }
}

void tst_Wrapper::zeroHeightTextEnds()
{
    // With ascent and descent 0, lines would take no height and a block would never fill up.
    // Layout has to end all the same, with the text complete and such a line counted as 1 high.
    CTFixedMetricsSource flat(10, 5, 0, 0);
    CTMetricsSource::setCurrent(&flat);
    LayoutChain chain({QRect(0, 0, 60, 40), QRect(0, 0, 60, 40)});
    chain.setText({QStringLiteral("aaaa bbbb abcdefghijklmnop\r"), QStringLiteral("\r")});
    chain.style(0).KeepLine = true;
    chain.layout();
    // Restored before the first comparison: a failed QCOMPARE returns from the function at once,
    // and the tests after it would run with the flat metrics.
    CTMetricsSource::setCurrent(&m_fixed);
    QCOMPARE(chain.lineTexts(0).join(QString()), QStringLiteral("aaaa bbbb abcdefghijklmnop\r\r"));
    QCOMPARE(chain.lines(0).first().height(), 1);
}

void tst_Wrapper::dropCapIndent()
{
    LayoutChain chain({QRect(0, 0, 400, 300)});
    chain.setText({QStringLiteral("a\nb\nc\nd\r")});
    Paragraph *p = chain.paragraph(0);
    DropCapsStyle dc;
    dc.Position = DropCapsStyle::Inside;
    dc.Distance = 5;
    chain.style(0).setDropCapsStyle(dc, false);
    p->setHasDropCap(true);
    // The rectangle gives the drop cap its size; layout moves it from (0, 0) to the top left of
    // the free span.
    p->dropCapRect() = QRect(0, 0, 30, 30);
    chain.layout();
    QCOMPARE(p->dropCapRect(), QRect(spanLeft, 1, 30, 30));
    // QRect::bottom() is the last row inside: 1 + 30 - 1 = 30.
    QCOMPARE(p->dropCapBottom(), 30);
    // The lines start at 1, 14, 27 and 40. The third still starts above the drop cap's bottom at
    // 30 and makes room for it; the fourth is below and goes back to the left edge.
    QList<int> xs;
    for (const CTTextLine &line : chain.lines(0))
        xs << line.x;
    // Lines beside the drop cap make room for it and its distance.
    QCOMPARE(xs, QList<int>({spanLeft + 35, spanLeft + 35, spanLeft + 35, spanLeft}));
}

void tst_Wrapper::incrementalLayout_data()
{
    QTest::addColumn<int>("grow");
    QTest::addColumn<int>("relaidOut");

    QTest::newRow("nothing changed") << 0 << 1;
    QTest::newRow("last word stays last") << 1 << 1;
    // Five glyphs more make the first word 90 wide, with no room for another beside it. A word
    // then moves from the first block to the second and from there to the third, so three blocks
    // are laid out.
    QTest::newRow("a word moves on") << 5 << 3;
}

void tst_Wrapper::incrementalLayout()
{
    QFETCH(int, grow);
    // Two lines of two words in each block: the text fills the three blocks.
    LayoutChain chain({QRect(0, 0, 100, 40), QRect(0, 0, 100, 40), QRect(0, 0, 100, 40)});
    chain.setText(
            {QStringLiteral("aaaa aaaa aaaa aaaa bbbb bbbb bbbb bbbb cccc cccc cccc cccc\r")});
    chain.layout();
    QCOMPARE(chain.lineTexts(1), QStringList({"bbbb bbbb ", "bbbb bbbb "}));
    // Copies, since the relayout changes the states held by the blocks.
    const CTTextFlowState before1 = chain.block(1)->flowState();
    const CTTextFlowState before2 = chain.block(2)->flowState();

    for (int i = 0; i < grow; ++i)
        growFirstWord(chain.paragraph(0));
    QSignalSpy spy(CTWrapper::instance(), &LayoutHost::wrapped);
    chain.block(0)->relayout();
    QTEST(int(spy.size()), "relaidOut");
    QCOMPARE(wrappedBlocks(spy).first(), chain.block(0));
    if (grow == 1) {
        // The later blocks keep their lines; only their run offsets follow the edit.
        QCOMPARE(chain.block(1)->flowState().charInRun, before1.charInRun + 1);
        // Both later blocks start inside the run that grew, so their offsets shift by one
        // character and by the 10 units of its glyph.
        QCOMPARE(chain.block(1)->flowState().xInRun, before1.xInRun + 10);
        QCOMPARE(chain.block(2)->flowState().charInRun, before2.charInRun + 1);
        QCOMPARE(chain.block(2)->flowState().xInRun, before2.xInRun + 10);
        QCOMPARE(chain.lineTexts(1), QStringList({"bbbb bbbb ", "bbbb bbbb "}));
    }
    if (grow == 5)
        QCOMPARE(chain.lineTexts(1), QStringList({"aaaa bbbb ", "bbbb bbbb "}));
}

void tst_Wrapper::modes()
{
    CTWrapper *wrapper = CTWrapper::instance();
    // Both calls accept a null block: wrapBlock() reports true and wrap() simply returns.
    QVERIFY(wrapper->wrapBlock(nullptr, 0));
    wrapper->wrap(nullptr, 0, 0);

    LayoutChain chain({QRect(0, 0, 100, 40), QRect(0, 0, 100, 40)});
    chain.setText({QStringLiteral("aaaa bbbb cccc dddd eeee\r")});
    QCOMPARE(chain.block(1)->wrapState(), -2);
    QVERIFY(wrapper->wrapBlock(chain.block(1), 0)); // no text reaches it

    QSignalSpy spy(wrapper, &LayoutHost::wrapped);
    // A slot of wrapped() that asks for layout again is not obeyed while the layout runs.
    connect(wrapper, &LayoutHost::wrapped, this, [&] { wrapper->wrap(chain.block(0), 0, 2); });
    // With 1 as the last argument the layout stops after this block and leaves the next one
    // waiting.
    wrapper->wrap(chain.block(0), 0, 1);
    QCOMPARE(wrappedBlocks(spy), QList<CTBlock *>({chain.block(0)}));
    QCOMPARE(chain.block(1)->wrapState(), 0); // waiting: the text continues there
    QVERIFY(chain.lines(1).isEmpty());

    spy.clear();
    // Asked for the second block, the layout begins with the first again, so the spy sees both in
    // chain order. Four words fill the first block and "eeee" is left for the second.
    wrapper->wrap(chain.block(1), 0, 0);
    QCOMPARE(wrappedBlocks(spy), QList<CTBlock *>({chain.block(0), chain.block(1)}));
    QCOMPARE(chain.lineTexts(1), QStringList({"eeee\r"}));
    // The slot holds the chain by reference, while the wrapper and this object outlive it; left
    // connected, it would run on a destroyed chain at the next layout.
    disconnect(wrapper, nullptr, this, nullptr);
}

void tst_Wrapper::waitingBlocksAreFound_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("the last block marked") << "mark last";
    QTest::newRow("a chain joined on") << "join chain";
    QTest::newRow("the chain split after a marked block and joined again") << "split and join";
    QTest::newRow("a marked block destroyed") << "destroy marked";
}

// A layout from the first block looks for waiting blocks no further than the chain's count of
// them says: whatever waits, wherever it came from, must be counted, and nothing gone.
void tst_Wrapper::waitingBlocksAreFound()
{
    QFETCH(QString, change);
    LayoutChain chain({QRect(0, 0, 100, 40), QRect(0, 0, 100, 40), QRect(0, 0, 100, 40),
                       QRect(0, 0, 100, 40)});
    // Fourteen words at four to a block, so the text reaches the fourth block too.
    chain.setText({QStringLiteral("aaaa aaaa aaaa aaaa bbbb bbbb bbbb bbbb cccc cccc cccc cccc "
                                  "dddd dddd\r")});
    chain.layout();
    // The blocks waiting in the chain that starts with the block.
    const auto counted = [&chain](int first = 0) {
        // Walks the links and reads the states directly, which gives a number independent of the
        // container's own count to compare it with.
        int n = 0;
        for (CTTextBlock *b = chain.block(first); b; b = b->nextLinked(false))
            n += b->wrapState() >= 0 ? 1 : 0;
        return n;
    };
    QCOMPARE(chain.text().waitingBlocks(), 0);

    CTTextBlock *expected = chain.block(3);
    // These two blocks start outside the chain and without a page. The test owns them, also after
    // they are joined to it.
    auto lone = std::make_unique<CTTextBlock>(std::make_unique<CTRectShape>(QRect(0, 0, 100, 40)),
                                              static_cast<CTPage *>(nullptr), 0);
    auto other = std::make_unique<CTTextBlock>(std::make_unique<CTRectShape>(QRect(0, 0, 100, 40)),
                                               static_cast<CTPage *>(nullptr), 0);
    if (change == QLatin1String("mark last")) {
        // The second argument 1 marks this block alone; 0, used further down, marks on to the end
        // of the chain.
        chain.block(3)->setWrapState(0, 1);
    } else if (change == QLatin1String("join chain")) {
        // Joined blocks take this chain's text and wait for it.
        lone->insertAfter(other.get());
        chain.block(3)->joinChain(lone.get());
        expected = other.get();
    } else if (change == QLatin1String("split and join")) {
        chain.block(3)->setWrapState(0, 1);
        // Blocks 2 and 3 now form a chain with a container of its own, so the count has to be
        // divided: the marked block 3 belongs to the second part. Joining must bring it back.
        chain.block(1)->splitChainAfter();
        QCOMPARE(chain.text().waitingBlocks(), counted());
        QCOMPARE(chain.block(2)->textContainer()->waitingBlocks(), counted(2));
        chain.block(1)->joinChain(chain.block(2));
    } else {
        chain.block(2)->setWrapState(0, 0); // blocks 2 and 3
        QCOMPARE(chain.text().waitingBlocks(), 2);
        chain.block(3)->appendToChain(lone.get(), false);
        lone->setWrapState(0, 1);
        QCOMPARE(chain.text().waitingBlocks(), 3);
        // A destroyed block has to leave the count, which goes from 3 back to 2.
        lone.reset();
        QCOMPARE(chain.text().waitingBlocks(), 2);
        // Block 3 now waits behind a block that does not, so the search must not end at the first
        // settled block.
        chain.block(2)->setWrapState(-1, 1);
    }
    QCOMPARE(chain.text().waitingBlocks(), counted());
    QSignalSpy spy(CTWrapper::instance(), &LayoutHost::wrapped);
    // Nothing in the first block has changed, so the layout could end there, as in
    // incrementalLayout(), if the count missed the waiting block.
    CTWrapper::instance()->wrap(chain.block(0), 0, 0);
    QVERIFY(wrappedBlocks(spy).contains(expected));
    QCOMPARE(chain.text().waitingBlocks(), 0);
    QCOMPARE(counted(), 0);
    other.reset();
    lone.reset();
}

void tst_Wrapper::growingBlock()
{
    LayoutChain chain({QRect(0, 0, 100, 20)}, CTBlock::DownResizableFlag);
    chain.setText({QStringLiteral("aaaa bbbb cccc dddd eeee\r")});
    chain.layout();
    // A height of 20 has room for one line. The three lines start at 1, 14 and 27 and a fourth
    // would start at 40, which makes the fitted height 41.
    QCOMPARE(chain.lineTexts(0), QStringList({"aaaa bbbb ", "cccc dddd ", "eeee\r"}));
    // Fitted to its text: the top of the line after the last, and one.
    QCOMPARE(chain.block(0)->shapeOutline()->height(), 41);
}

void tst_Wrapper::growingBlockHoldsADropCap_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("paragraph");
    const int down = CTBlock::DownResizableFlag;
    // The text alone would need a height of 28, two lines and the margin of one above and below,
    // while the drop cap reaches down to 30.
    QTest::newRow("first paragraph") << down << QRect(0, 0, 100, 20) << 0;
    // Below the first line, the drop cap reaches past the block's bottom.
    QTest::newRow("later paragraph") << down << QRect(0, 0, 100, 20) << 1;
    // A width of 20 leaves 16 free, too little for the drop cap at 30 or a word at 40.
    QTest::newRow("block growing to the right")
            << int(CTBlock::RightResizableFlag) << QRect(0, 0, 20, 100) << 0;
}

void tst_Wrapper::growingBlockHoldsADropCap()
{
    QFETCH(int, flags);
    QFETCH(QRect, rect);
    QFETCH(int, paragraph);
    LayoutChain chain({rect}, flags);
    chain.setText({QStringLiteral("aaaa\r"), QStringLiteral("bbbb\r")});
    DropCapsStyle dc;
    dc.Position = DropCapsStyle::Inside;
    chain.style(paragraph).setDropCapsStyle(dc, false);
    Paragraph *p = chain.paragraph(paragraph);
    p->setHasDropCap(true);
    p->dropCapRect() = QRect(0, 0, 30, 30);
    chain.layout();
    QCOMPARE(chain.lineTexts(0).join(QString()), QStringLiteral("aaaa\rbbbb\r"));
    // A block that widens only places the line beside the drop cap below it, as it has no room
    // beside it until it widens for that line.
    if (flags & CTBlock::DownResizableFlag)
        QCOMPARE(chain.lineTexts(0), QStringList({"aaaa\r", "bbbb\r"}));
    CTShapeOutline *outline = chain.block(0)->shapeOutline();
    // bottom() and right() are the last row and column inside the drop cap, so the outline must be
    // larger, not equal.
    QCOMPARE_GT(outline->height(), p->dropCapBottom());
    QCOMPARE_GT(outline->width(), p->dropCapRect().right());
}

// Values a damaged file may carry: layout ends, and every line it makes lies in its block.
void tst_Wrapper::hostileStyles_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("huge first line") << 0;
    QTest::newRow("huge negative first line") << 1;
    QTest::newRow("huge line spacing") << 2;
    QTest::newRow("negative exact line spacing") << 3;
    QTest::newRow("huge margins") << 4;
    QTest::newRow("negative margins") << 5;
    QTest::newRow("zero tab interval") << 6;
    QTest::newRow("drop cap bigger than the block") << 7;
    QTest::newRow("drop cap far above") << 8;
    QTest::newRow("keep a range of lines") << 9;
}

void tst_Wrapper::hostileStyles()
{
    QFETCH(int, which);
    LayoutChain chain({QRect(0, 0, 100, 60), QRect(0, 0, 100, 60)});
    // The tabs bring the tab interval into play for the row that sets it to 0.
    chain.setText({QStringLiteral("aaaa\tbbbb cccc dddd\teeee ffff\r"), QStringLiteral("gg hh\r")});
    ParagraphStyle &style = chain.style(0);
    Margins margins;
    DropCapsStyle dc;
    dc.Position = DropCapsStyle::Outside;
    switch (which) {
    case 0:
        style.FirstLine = std::numeric_limits<qint32>::max();
        break;
    case 1:
        // The lowest value whose negation still fits in a qint32.
        style.FirstLine = std::numeric_limits<qint32>::min() + 1;
        break;
    case 2:
        style.LineSpaceType = ParagraphStyle::Multiple;
        style.LineSpace = std::numeric_limits<qint32>::max();
        break;
    case 3:
        style.LineSpaceType = ParagraphStyle::Exact;
        // Far more than the 13 of a line, so taken as it is it would put the next line above the
        // block.
        style.LineSpace = -1000;
        break;
    case 4:
        // The sum of two such margins no longer fits in 32 bits.
        margins = {std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max(),
                   std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::max()};
        style.setMargins(margins, false);
        break;
    case 5:
        margins = {-500, -500, -500, -500};
        style.setMargins(margins, false);
        break;
    case 6:
        style.tabs()->DefaultSize = 0;
        break;
    case 7:
        style.setDropCapsStyle(dc, false);
        chain.paragraph(0)->setHasDropCap(true);
        chain.paragraph(0)->dropCapRect() = QRect(0, 0, 5000, 5000);
        break;
    case 8:
        dc.VerticalPos = std::numeric_limits<qint32>::min();
        dc.Distance = std::numeric_limits<qint32>::max();
        style.setDropCapsStyle(dc, false);
        chain.paragraph(0)->setHasDropCap(true);
        break;
    case 9:
        style.KeepLine = true;
        style.AllLines = false;
        // With AllLines off the range of lines applies; this one is longer than a qint32 can
        // count.
        style.StartKeepLine = std::numeric_limits<qint32>::min();
        style.EndKeepLine = std::numeric_limits<qint32>::max();
        break;
    }
    chain.layout();
    for (int i = 0; i < chain.size(); ++i) {
        for (const CTTextLine &line : chain.lines(i)) {
            QVERIFY(line.y >= 0);
            // One more than the block's height of 60. Which text is placed is not compared, and a
            // block without lines passes.
            QVERIFY(line.y + line.height() <= 61);
        }
    }
}

void tst_Wrapper::dropCapTallerThanTheChain_data()
{
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<int>("capWidth");
    QTest::addColumn<int>("holder");
    QTest::addColumn<bool>("whole");
    QTest::newRow("one block") << QList<int>({60}) << 30 << 0 << false;
    QTest::newRow("two blocks") << QList<int>({60, 60}) << 30 << 1 << false;
    // The first block turns the drop cap away; the second has room for its 120 from row 1, so it
    // keeps its full size.
    QTest::newRow("the last block tall enough") << QList<int>({60, 200}) << 30 << 1 << true;
    // As tall as the block allows, but no room for a word beside it.
    QTest::newRow("too wide for a word beside it") << QList<int>({200, 200}) << 190 << 1 << false;
}

// A drop cap too large for a block moves its paragraph on; in the chain's last block, which
// nothing follows, it is placed as large as the block allows with the first word beside it,
// narrowed alike, and the text goes beside it.
void tst_Wrapper::dropCapTallerThanTheChain()
{
    QFETCH(QList<int>, heights);
    QFETCH(int, capWidth);
    QFETCH(int, holder);
    QFETCH(bool, whole);
    QList<QRect> rects;
    for (const int h : heights)
        rects << QRect(0, 0, 200, h);
    LayoutChain chain(rects);
    chain.setText({QStringLiteral("ab cd\r")});
    Paragraph *p = chain.paragraph(0);
    DropCapsStyle dc;
    dc.Position = DropCapsStyle::Inside;
    chain.style(0).setDropCapsStyle(dc, false);
    p->setHasDropCap(true);
    // In the row with a width of 190, just 6 of the 196 free units remain beside the drop cap, and
    // "ab" needs 20.
    p->dropCapRect() = QRect(0, 0, capWidth, 120);
    chain.layout();

    // The blocks before the holder stay empty, as the text moves on together with its drop cap.
    for (int i = 0; i < holder; ++i)
        QCOMPARE(chain.lineTexts(i).join(QLatin1Char('|')), QString());
    QCOMPARE(chain.lineTexts(holder).join(QString()), QStringLiteral("ab cd\r"));
    const QRect placed = p->placedDropCap();
    QCOMPARE(placed.topLeft(), QPoint(spanLeft, 1));
    if (whole) {
        QCOMPARE(placed, p->dropCapRect());
    } else {
        QCOMPARE_LT(placed.bottom(), heights.at(holder));
        // However much it is reduced, the drop cap stays at least as high as one line.
        QCOMPARE_GE(placed.height(), 13);
        QCOMPARE_LT(placed.width(), capWidth);
        QCOMPARE(p->dropCapRect().size(), QSize(capWidth, 120)); // what the paragraph keeps
    }
    // The bottom follows the placed size, not the kept height of 120, so lines make room for what
    // is really there.
    QCOMPARE(p->dropCapBottom(), placed.bottom());
    for (const CTTextLine &line : chain.lines(holder))
        QCOMPARE_GT(line.x, placed.right());
}

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it, or its meta-object code would be missing at link time.
QTEST_MAIN(tst_Wrapper)
#include "tst_wrapper.moc"
