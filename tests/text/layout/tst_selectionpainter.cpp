/*
 * Checks where selected text is tinted and which rectangles a changed selection repaints. A test
 * lays out text over one or more linked blocks, makes its two ends with at(), and draws block by
 * block into a Picture whose pixels it probes; the repaint test compares the rectangles kept by
 * the recording view instead. Fixed metrics stay installed for the whole run, so the expected
 * coordinates can be worked out by hand.
 */
#include "text/layout/selectionpainter.h"

#include "../../document/blocks/recordingview.h"
#include "layoutfixture.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/metricssource.h"
#include "text/model/paragraphstyle.h"
#include "text/model/textcontainer.h"
#include "text/model/textline.h"
#include "text/model/textposition.h"

#include <QTest>

namespace {

// Character k of paragraph i, searched from the chain's first block.
CTTextPosition at(const LayoutChain &chain, int i, int k)
{
    CTTextPosition p;
    p.block = chain.block(0);
    p.paragraphList = &chain.text().paragraphs();
    // The paragraph has to be set before toParagraphStart(), which starts from it.
    p.paragraph = chain.paragraph(i);
    p.toParagraphStart();
    // With k 0 the position stays at the paragraph's start, in front of its drop capital if it has
    // one. A large k runs on into the next block: 22 in acrossLinkedBlocks() ends there, two
    // glyphs in.
    p.forward(k);
    return p;
}

// An image to draw on and probe by turns. The painter is opened on demand and closed by each
// probe, so that the drawing is finished before a pixel is read; the next painter() call opens a
// new one on the same image, which keeps what was drawn.
class Picture
{
public:
    explicit Picture(QSize size = QSize(120, 80)) : m_image(size, QImage::Format_RGB32)
    {
        // A new QImage has undefined pixels, and the tests rely on white turning blue under the
        // tint.
        m_image.fill(Qt::white);
    }
    QPainter *painter()
    {
        if (!m_painter)
            m_painter = std::make_unique<QPainter>(&m_image);
        return m_painter.get();
    }
    bool blue(int x, int y)
    {
        m_painter.reset();
        return m_image.pixelColor(x, y) == QColor(Qt::blue);
    }
    bool white(int x, int y)
    {
        m_painter.reset();
        return m_image.pixelColor(x, y) == QColor(Qt::white);
    }

private:
    QImage m_image;
    // Declared after the image so that it is destroyed first: a QPainter must end before its
    // device goes.
    std::unique_ptr<QPainter> m_painter;
};

// The painted area in the block's own coordinates. It serves the second block too, although that
// one lies at x 200.
const QRect wholeBlock(0, 0, 100, 40);

} // namespace

class tst_SelectionPainter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { CTMetricsSource::setCurrent(&m_fixed); }
    // Uninstalls the source before m_fixed is destroyed with the test object.
    void cleanupTestCase() { CTMetricsSource::setCurrent(nullptr); }

    void acrossLinkedBlocks_data();
    void acrossLinkedBlocks();
    void lastLineOfABlockCoveredWhole_data();
    void lastLineOfABlockCoveredWhole();
    void nothingWithoutSelectionOrInAnotherChain();
    void drawnTwiceIsGone();
    void dropCapsUpToTheEnd();
    void dropCapDrawnInItsOwnBlock();
    void repaintsOnlyTheRange();

private:
    // Glyphs 10 wide, blanks 5, lines 13 high.
    CTFixedMetricsSource m_fixed;
    RecordingView m_view;
};

void tst_SelectionPainter::acrossLinkedBlocks_data()
{
    QTest::addColumn<bool>("caretFirst");
    QTest::newRow("anchor first") << false;
    QTest::newRow("caret first") << true;
}

void tst_SelectionPainter::acrossLinkedBlocks()
{
    QFETCH(bool, caretFirst);
    // "aaaa bbbb " and "cccc dddd " in the first block, "eeee" in the second.
    LayoutChain chain({QRect(0, 0, 100, 40), QRect(200, 0, 100, 40)});
    chain.setText({QStringLiteral("aaaa bbbb cccc dddd eeee\r")});
    chain.layout();
    QCOMPARE(chain.lineTexts(1), QStringList({"eeee\r"}));
    // Text starts at x 2, so two glyphs in is 2 + 20 = 22. Each line of the first block holds ten
    // characters, 90 wide, and covers 2 to 91; position 22 is therefore two glyphs into the second
    // block, again at x 22 there.
    const CTTextPosition early = at(chain, 0, 2);
    const CTTextPosition late = at(chain, 0, 22);
    const CTTextPosition &caret = caretFirst ? early : late;
    const CTTextPosition &anchor = caretFirst ? late : early;
    CTSelectionPainter selection;

    Picture first;
    selection.drawSelection(chain.block(0), first.painter(), wholeBlock, caret, anchor, true);
    QVERIFY(first.white(21, 5));
    QVERIFY(first.blue(22, 5)); // from the anchor's x on
    QVERIFY(first.blue(91, 13));
    QVERIFY(first.white(92, 5));
    QVERIFY(first.white(50, 14 + 13)); // the line's last row stays clear
    QVERIFY(first.blue(2, 14)); // to the end of the block
    QVERIFY(first.blue(91, 26));

    Picture second;
    selection.drawSelection(chain.block(1), second.painter(), wholeBlock, caret, anchor, true);
    QVERIFY(second.blue(2, 5)); // from the block's first character
    QVERIFY(second.blue(21, 5));
    QVERIFY(second.white(22, 5));
    QVERIFY(second.white(2, 20));

    // Only what the painted area meets.
    Picture part;
    // The area covers x 50 to 59. The tint is expected to begin a column earlier, at 49, but not
    // to pass 59.
    selection.drawSelection(chain.block(0), part.painter(), QRect(50, 0, 10, 10), caret, anchor,
                            true);
    QVERIFY(part.white(40, 5));
    QVERIFY(part.blue(49, 5));
    QVERIFY(part.blue(59, 9));
    QVERIFY(part.white(60, 5));
    QVERIFY(part.white(55, 11));
}

void tst_SelectionPainter::lastLineOfABlockCoveredWhole_data()
{
    QTest::addColumn<QStringList>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("margin"); // left and right
    QTest::newRow("justified, margins 30")
            << QStringList({"aaaa bb cccccc dd eeee ffff gg hhhhhh ii\r"})
            << int(ParagraphStyle::AlignJustify) << 30;
    QTest::newRow("justified, no margins")
            << QStringList({"aaaa bb cccccc dd eeee ffff gg hhhhhh ii jjj kk llll\r"})
            << int(ParagraphStyle::AlignJustify) << 0;
    QTest::newRow("paragraph ends at the block's end")
            << QStringList({"aaaa bb\r", "cccc dd\r", "eeee\r"}) << int(ParagraphStyle::AlignLeft)
            << 0;
}

// A selection that goes on into the next block covers the last line of a block as far as every
// other whole line: over the justification spread on it and its end mark.
void tst_SelectionPainter::lastLineOfABlockCoveredWhole()
{
    QFETCH(QStringList, text);
    QFETCH(int, align);
    QFETCH(int, margin);
    // At 30 high the first block has room for just two lines, so the rest of the text must go on
    // in the second.
    LayoutChain chain({QRect(0, 0, 160, 30), QRect(200, 0, 160, 40)});
    chain.setText(text);
    for (int i = 0; i < text.size(); ++i) {
        Margins margins;
        margins.Left = margin;
        margins.Right = margin;
        chain.style(i).setMargins(margins, false);
        chain.style(i).setAlign(align, false);
    }
    chain.layout();
    const QList<CTTextLine> &lines = chain.lines(0);
    QCOMPARE(lines.size(), 2);
    QVERIFY(!chain.lines(1).isEmpty());
    const CTTextLine &last = lines.last();
    if (align == ParagraphStyle::AlignJustify)
        QVERIFY(last.justificationExtra > 0);
    // The selection runs from the first character to just before the last paragraph's end mark:
    // for "eeee\r" that is four characters forward.
    const CTTextPosition start = at(chain, 0, 0);
    const CTTextPosition end = at(chain, text.size() - 1, text.last().size() - 1);
    CTSelectionPainter selection;
    // Wider than the 160 of the block, as is the painted area below, so that neither edge can hide
    // a tint that runs too far.
    Picture picture(QSize(200, 40));
    selection.drawSelection(chain.block(0), picture.painter(), QRect(0, 0, 200, 40), start, end,
                            true);
    for (const CTTextLine &line : lines) {
        // The last tinted column: text, spread and end mark added up, less one because the column
        // at x counts as the first.
        const int right = line.x + line.width + line.justificationExtra + line.endMarkWidth - 1;
        QVERIFY(picture.blue(line.x, line.y + 2));
        QVERIFY2(picture.blue(right, line.y + 2), qPrintable(QString::number(right)));
        QVERIFY(picture.white(right + 1, line.y + 2));
    }
}

void tst_SelectionPainter::nothingWithoutSelectionOrInAnotherChain()
{
    LayoutChain chain({QRect(0, 0, 100, 40)});
    chain.setText({QStringLiteral("aaaa bbbb\r")});
    chain.layout();
    // The same text and geometry as the first chain, so only the chain the positions belong to can
    // tell the two apart.
    LayoutChain other({QRect(0, 0, 100, 40)});
    other.setText({QStringLiteral("aaaa bbbb\r")});
    other.layout();
    const CTTextPosition a = at(chain, 0, 0);
    const CTTextPosition b = at(chain, 0, 8);
    CTSelectionPainter selection;
    Picture picture;
    selection.drawSelection(chain.block(0), picture.painter(), wholeBlock, a, b, false);
    selection.drawSelection(other.block(0), picture.painter(), wholeBlock, a, b, true);
    QVERIFY(picture.white(10, 5));
    // The counter-check: the same ends do tint the block once the flag is true and the chain is
    // theirs.
    selection.drawSelection(chain.block(0), picture.painter(), wholeBlock, a, b, true);
    QVERIFY(picture.blue(10, 5));
}

void tst_SelectionPainter::drawnTwiceIsGone()
{
    Picture picture;
    // Both corners belong to the rectangle, so it is 5 by 5 and x 10 is the first column outside.
    CTSelectionPainter::drawSelectionRect(picture.painter(), QRect(QPoint(5, 5), QPoint(9, 9)));
    QVERIFY(picture.blue(5, 5));
    QVERIFY(picture.blue(9, 9));
    QVERIFY(picture.white(10, 9));
    // The second drawing undoes the first, so an even number of passes over one area leaves no
    // tint.
    CTSelectionPainter::drawSelectionRect(picture.painter(), QRect(QPoint(5, 5), QPoint(9, 9)));
    QVERIFY(picture.white(5, 5));
    QVERIFY(picture.white(9, 9));
}

void tst_SelectionPainter::dropCapsUpToTheEnd()
{
    LayoutChain chain({QRect(0, 0, 100, 100)});
    chain.setText({QStringLiteral("ab\r"), QStringLiteral("cd\r")});
    DropCapsStyle dc;
    dc.Position = DropCapsStyle::Inside;
    for (int i = 0; i < 2; ++i) {
        chain.style(i).setDropCapsStyle(dc, false);
        chain.paragraph(i)->setHasDropCap(true);
        chain.paragraph(i)->dropCapRect() = QRect(0, 0, 20, 20);
    }
    chain.layout();
    // Read after layout(), which moves the 20 by 20 rectangles from the origin to their places.
    const QRect firstCap = chain.paragraph(0)->dropCapRect();
    const QRect secondCap = chain.paragraph(1)->dropCapRect();
    QCOMPARE(firstCap, QRect(2, 1, 20, 20));
    // The first capital covers rows 1 to 20, so its last row is also the first row of the second
    // capital. Tinting it in full would touch a capital outside the selection.
    QCOMPARE(secondCap.top(), 20);

    CTTextPosition start = at(chain, 0, 0);
    start.toTextStart(); // on the first drop capital
    QVERIFY(start.beforeDropCap);
    CTTextPosition end = at(chain, 1, 0); // in front of the second one
    QVERIFY(end.beforeDropCap);
    CTSelectionPainter selection;
    Picture picture;
    // The later end is passed as the caret here. It stands before the second capital, which
    // therefore stays clear.
    selection.drawSelection(chain.block(0), picture.painter(), QRect(0, 0, 100, 100), end, start,
                            true);
    QVERIFY(picture.blue(10, 10));
    QVERIFY(picture.white(10, firstCap.bottom())); // one row short
    QVERIFY(picture.white(10, secondCap.top() + 5));
}

void tst_SelectionPainter::dropCapDrawnInItsOwnBlock()
{
    // The first paragraph fills the first block; the second, with its drop capital, opens the
    // second block, and the selection runs from one into the other.
    LayoutChain chain({QRect(0, 0, 100, 40), QRect(200, 0, 100, 40)});
    chain.setText({QStringLiteral("aaaa bbbb cccc dddd\r"), QStringLiteral("ee\r")});
    DropCapsStyle dc;
    dc.Position = DropCapsStyle::Inside;
    chain.style(1).setDropCapsStyle(dc, false);
    chain.paragraph(1)->setHasDropCap(true);
    chain.paragraph(1)->dropCapRect() = QRect(0, 0, 20, 20);
    chain.layout();
    QCOMPARE(chain.lineTexts(0), QStringList({"aaaa bbbb ", "cccc dddd\r"}));
    QCOMPARE(chain.paragraph(1)->dropCapRect().topLeft(), QPoint(2, 1));
    // Two glyphs in is x 22, so the text's own tint cannot reach x 10 in the first block. A tint
    // there could only come from the second paragraph's capital, whose rectangle at (2, 1) is
    // relative to the other block.
    const CTTextPosition start = at(chain, 0, 2);
    // One character into "ee", which puts the capital inside the selection.
    const CTTextPosition end = at(chain, 1, 1);
    CTSelectionPainter selection;

    Picture first;
    selection.drawSelection(chain.block(0), first.painter(), wholeBlock, start, end, true);
    QVERIFY(first.white(10, 5)); // where the capital stands in the other block
    QVERIFY(first.blue(30, 5));

    Picture second;
    selection.drawSelection(chain.block(1), second.painter(), wholeBlock, start, end, true);
    QVERIFY(second.blue(10, 5));
}

void tst_SelectionPainter::repaintsOnlyTheRange()
{
    LayoutChain chain({QRect(0, 0, 100, 40), QRect(200, 0, 100, 40)});
    chain.setText({QStringLiteral("aaaa bbbb cccc dddd eeee\r")});
    chain.layout();
    // One rectangle for each line touched, in document coordinates: the third starts at 200 + 2
    // and ends at 221, after two glyphs. The order of the two ends must not matter, and equal ends
    // repaint nothing.
    const QList<QRect> expected({QRect(QPoint(22, 1), QPoint(91, 13)),
                                 QRect(QPoint(2, 14), QPoint(91, 26)),
                                 QRect(QPoint(202, 1), QPoint(221, 13))});
    CTSelectionPainter selection;
    // Cleared before each call so that the rectangles compared come from that call alone.
    m_view.clearRecords();
    selection.repaintRange(at(chain, 0, 22), at(chain, 0, 2));
    QCOMPARE(m_view.repaintedContents, expected);
    m_view.clearRecords();
    selection.repaintRange(at(chain, 0, 2), at(chain, 0, 22));
    QCOMPARE(m_view.repaintedContents, expected);
    m_view.clearRecords();
    selection.repaintRange(at(chain, 0, 2), at(chain, 0, 2));
    QVERIFY(m_view.repaintedContents.isEmpty());
}

QTEST_MAIN(tst_SelectionPainter)
#include "tst_selectionpainter.moc"
