#include "text/layout/textpainter.h"

#include "document/colorvalue.h"
#include "layoutfixture.h"
#include "recordingpaintdevice.h"
#include "text/model/dropcapsstyle.h"
#include "text/model/metricssource.h"
#include "text/model/paragraphstyle.h"
#include "text/model/runmetrics.h"
#include "text/model/tabstyle.h"
#include "text/model/textcontainer.h"
#include "text/model/textline.h"

#include <QFontMetricsF>
#include <QImage>

#include <cmath>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>

namespace {

// Paints the block of the chain onto a fresh recording.
void paint(RecordingPaintDevice &device, CTTextBlock *block, bool marks = false)
{
    CTTextPainter *painter = CTTextPainter::instance();
    painter->setHideMarks(!marks);
    QPainter p(&device);
    painter->setBlock(block, block->wrapState());
    painter->paintBlock(&p, block, block->wrapState(), 0);
    painter->setHideMarks(true);
}

QList<QPoint> positionsOf(const RecordingPaintDevice &device, const QString &text)
{
    QList<QPoint> at;
    for (const RecordingPaintDevice::Text &t : device.texts) {
        if (t.text == text)
            at << t.at;
    }
    return at;
}

const QString pilcrow = QString(QChar(182));

// Whether each document unit from..to-1 along a line has ink, the block painted at the scale
// (a printer's resolution): "#" or "."; across is the span of units beside the line looked at.
QString inkAlong(CTTextBlock *block, int scale, Qt::Orientation along, int from, int to,
                 int acrossFrom, int acrossTo)
{
    QImage image(420 * scale, 40 * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(scale, scale);
        CTTextPainter *painter = CTTextPainter::instance();
        painter->setBlock(block, block->wrapState());
        painter->paintBlock(&p, block, block->wrapState(), 0);
    }
    QString ink;
    for (int u = from; u < to; ++u) {
        bool any = false;
        for (int a = acrossFrom * scale; a < acrossTo * scale && !any; ++a) {
            for (int k = u * scale; k < (u + 1) * scale && !any; ++k) {
                const QPoint at = along == Qt::Horizontal ? QPoint(k, a) : QPoint(a, k);
                any = qGray(image.pixel(at)) < 128;
            }
        }
        ink += any ? u'#' : u'.';
    }
    return ink;
}

} // namespace

class tst_TextPainter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { CTMetricsSource::setCurrent(&m_fixed); }
    void cleanupTestCase() { CTMetricsSource::setCurrent(nullptr); }

    void glyphsAtLayoutWidths();
    void marks_data();
    void marks();
    void justifiedBlanksWiden();
    void smallCapitals();
    void backgroundStopsAtLineEnd();
    void blocksWithoutText();
    void dropCapOnceWhereParagraphBegins_data();
    void dropCapOnceWhereParagraphBegins();
    void dropCapDrawnAsPlaced();
    void dropCapStandsOnItsLastLine_data();
    void dropCapStandsOnItsLastLine();
    void tabLeader_data();
    void tabLeader();
    void tabLeaderAtAnyScale_data();
    void tabLeaderAtAnyScale();
    void blanksShowAtEveryZoom_data();
    void blanksShowAtEveryZoom();

private:
    // Glyphs 10 wide, blanks 5, ascent 10, descent 3: the first baseline is at 11.
    CTFixedMetricsSource m_fixed;
};

void tst_TextPainter::glyphsAtLayoutWidths()
{
    LayoutChain chain({QRect(0, 0, 400, 300)});
    chain.setText({QStringLiteral("ab |cd\r"), QStringLiteral("e\r")});
    chain.text().paragraphs().first()->titbits().last()->fontAttr()->color = Qt::red;
    chain.layout();
    RecordingPaintDevice device;
    paint(device, chain.block(0));
    QCOMPARE(device.visibleText(), QStringLiteral("abcde"));
    QCOMPARE(positionsOf(device, "a"), QList<QPoint>({QPoint(2, 11)}));
    QCOMPARE(positionsOf(device, "b"), QList<QPoint>({QPoint(12, 11)}));
    QCOMPARE(positionsOf(device, "c"), QList<QPoint>({QPoint(27, 11)}));
    QCOMPARE(positionsOf(device, "e"), QList<QPoint>({QPoint(2, 24)}));
    QCOMPARE(device.findText("a")->color, QColor(Qt::black));
    QCOMPARE(device.findText("c")->color, QColor(Qt::red));
    QCOMPARE(device.findText("a")->pixelSize, 12);
}

void tst_TextPainter::marks_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("hidden") << false;
    QTest::newRow("shown") << true;
}

void tst_TextPainter::marks()
{
    QFETCH(bool, shown);
    LayoutChain chain({QRect(0, 0, 400, 300)});
    chain.setText({QStringLiteral("ab\ncd\tx\r")});
    chain.layout();
    RecordingPaintDevice device;
    paint(device, chain.block(0), shown);
    QCOMPARE(device.visibleText(), shown ? QStringLiteral("abcdx") + pilcrow : "abcdx");
    if (!shown) {
        QVERIFY(device.lines.isEmpty());
        QVERIFY(device.polygons.isEmpty());
        return;
    }
    // The line break right after "ab", the pilcrow 5 after the text of the last line.
    QVERIFY(device.lines.size() >= 2);
    QCOMPARE(device.lines[0].line, QLine(22, 11, 32, 11));
    QCOMPARE(device.lines[1].line, QLine(32, 9, 32, 7));
    QCOMPARE(device.polygons[0], QPolygon({QPoint(22, 11), QPoint(26, 13), QPoint(26, 9)}));
    QCOMPARE(device.lines[0].color, QColor(Qt::black));
    // The tab after "cd" reaches the default stop at 50; its arrow sits in the gap.
    const QList<CTTextLine> &lines = chain.lines(0);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[2].tabGap, 30);
    QCOMPARE(lines[2].x, 22);
    QCOMPARE(device.lines[2].line, QLine(32, 21, 42, 21)); // 10 long, centred, mid-line
    QCOMPARE(device.polygons[1], QPolygon({QPoint(42, 21), QPoint(38, 23), QPoint(38, 19)}));
    QCOMPARE(positionsOf(device, "x"), QList<QPoint>({QPoint(52, 24)}));
    QCOMPARE(positionsOf(device, pilcrow), QList<QPoint>({QPoint(67, 24)}));
}

void tst_TextPainter::justifiedBlanksWiden()
{
    // The first line has 10 to spare over an inner blank width of 5.
    LayoutChain chain({QRect(0, 0, 99, 300)});
    chain.setText({QStringLiteral("aaaa bbbb cccc\r")});
    chain.style(0).Align = ParagraphStyle::AlignJustify;
    chain.layout();
    QCOMPARE(chain.lines(0)[0].justificationExtra, 10);
    QCOMPARE(chain.lines(0)[0].innerBlankWidth, 5);
    RecordingPaintDevice device;
    paint(device, chain.block(0));
    QCOMPARE(positionsOf(device, "b").first(), QPoint(2 + 40 + 5 + 10, 11));
    QCOMPARE(positionsOf(device, "c").first(), QPoint(2, 24)); // the last line is not spread
}

void tst_TextPainter::smallCapitals()
{
    LayoutChain chain({QRect(0, 0, 400, 300)});
    chain.setText({QStringLiteral("ab|c\r")});
    chain.text().paragraphs().first()->titbits().first()->fontAttr()->Cap = 2;
    CTTextContainer::measureParagraph(chain.paragraph(0));
    chain.layout();
    RecordingPaintDevice device;
    paint(device, chain.block(0));
    QCOMPARE(device.visibleText(), QStringLiteral("ABc"));
    QCOMPARE(device.findText("A")->pixelSize, 9);
    QCOMPARE(device.findText("c")->pixelSize, 12);
    QCOMPARE(positionsOf(device, "B").first().x(), 12);
}

void tst_TextPainter::backgroundStopsAtLineEnd()
{
    LayoutChain chain({QRect(0, 0, 99, 300)});
    chain.setText({QStringLiteral("aaaa bbbb cccc\r")});
    chain.style(0).Align = ParagraphStyle::AlignJustify;
    chain.text().paragraphs().first()->titbits().first()->fontAttr()->background = Qt::yellow;
    chain.layout();
    RecordingPaintDevice device;
    paint(device, chain.block(0));
    const CTTextLine &line = chain.lines(0)[0];
    QCOMPARE(device.rects.size(), 2);
    QCOMPARE(device.rects[0].color, QColor(Qt::yellow));
    QCOMPARE(device.rects[0].rect.left(), 2);
    QCOMPARE(device.rects[0].rect.right() + 1, line.x + line.width + line.rightRest);
    QCOMPARE(device.rects[0].rect.height(), 14);
    QCOMPARE(device.rects[1].rect, QRect(2, 14, 40, 14));
}

void tst_TextPainter::blocksWithoutText()
{
    LayoutChain chain({QRect(0, 0, 400, 300), QRect(0, 0, 400, 300)});
    chain.setText({QStringLiteral("\r")});
    chain.layout();
    RecordingPaintDevice device;
    paint(device, chain.block(1), true); // no text reaches it
    QVERIFY(device.texts.isEmpty());
    paint(device, chain.block(0));
    QVERIFY(device.texts.isEmpty());
    paint(device, chain.block(0), true);
    QCOMPARE(device.visibleText(), pilcrow);
    QCOMPARE(device.texts.first().at, QPoint(7, 11));
}

void tst_TextPainter::dropCapOnceWhereParagraphBegins_data()
{
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<QColor>("drawn");
    QTest::newRow("blue") << QColor(Qt::blue) << QColor(Qt::blue);
    // "Transparent" leaves no colour of its own; the letter must still show.
    QTest::newRow("no colour") << noColor() << QColor(Qt::black);
}

void tst_TextPainter::dropCapOnceWhereParagraphBegins()
{
    QFETCH(QColor, chosen);
    QFETCH(QColor, drawn);
    // Two lines to a block: the paragraph goes on in the second block.
    LayoutChain chain({QRect(0, 0, 400, 40), QRect(0, 0, 400, 40)});
    chain.setText({QStringLiteral("a\nb\nc\r")});
    Paragraph *p = chain.paragraph(0);
    DropCapsStyle dc;
    dc.Position = DropCapsStyle::Inside;
    dc.Color = chosen;
    chain.style(0).setDropCapsStyle(dc, false);
    p->setHasDropCap(true);
    p->setDropCapText("Q");
    p->dropCapRect() = QRect(0, 0, 20, 20);
    chain.layout();
    QCOMPARE(chain.lineTexts(1), QStringList({"c\r"}));

    RecordingPaintDevice first;
    paint(first, chain.block(0));
    const RecordingPaintDevice::Text *q = first.findText("Q");
    QVERIFY(q);
    // Within its rectangle: no wider, and not above its top.
    QFont font(QStringLiteral("helvetica"));
    font.setPixelSize(q->pixelSize);
    const QFontMetricsF metrics(font);
    QVERIFY(metrics.horizontalAdvance(QLatin1Char('Q')) <= 20);
    QVERIFY(q->at.y() + metrics.tightBoundingRect(QStringLiteral("Q")).top() >= 0);
    QCOMPARE(q->color, drawn);
    // On the baseline of the second line beside it, b's.
    QCOMPARE(q->at, QPoint(2, 14 + 10));
    QCOMPARE(positionsOf(first, "a"), QList<QPoint>({QPoint(22, 11)}));
    RecordingPaintDevice second;
    paint(second, chain.block(1));
    QCOMPARE(second.visibleText(), QStringLiteral("c"));
}

// A drop cap taller than the chain's only block is drawn as small as line layout placed it,
// within the block, and its paragraph's text beside it.
void tst_TextPainter::dropCapDrawnAsPlaced()
{
    LayoutChain chain({QRect(0, 0, 400, 40)});
    chain.setText({QStringLiteral("ab\r")});
    Paragraph *p = chain.paragraph(0);
    DropCapsStyle dc;
    dc.Position = DropCapsStyle::Inside;
    chain.style(0).setDropCapsStyle(dc, false);
    p->setHasDropCap(true);
    p->setDropCapText("Q");
    p->dropCapRect() = QRect(0, 0, 20, 200);
    chain.layout();
    const QRect placed = p->placedDropCap();
    QVERIFY(placed.bottom() < 40);

    RecordingPaintDevice device;
    paint(device, chain.block(0));
    QCOMPARE(device.visibleText(), QStringLiteral("Qab"));
    const RecordingPaintDevice::Text *q = device.findText("Q");
    QVERIFY(q);
    // Narrowed with its rectangle, the letter stays in it: it neither covers the text beside it
    // nor rises above the line's top.
    QVERIFY(q->pixelSize <= placed.height() - 1);
    QFont font(QStringLiteral("helvetica"));
    font.setPixelSize(q->pixelSize);
    const QFontMetricsF metrics(font);
    QVERIFY(metrics.horizontalAdvance(QLatin1Char('Q')) <= placed.width());
    QCOMPARE(q->at.x(), placed.left());
    QVERIFY(q->at.y() + metrics.tightBoundingRect(QStringLiteral("Q")).top() >= placed.top());
}

void tst_TextPainter::dropCapStandsOnItsLastLine_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<bool>("firstParagraph");
    QTest::addColumn<QString>("font"); // of the capital, and of the text beside it
    QTest::addColumn<bool>("oneLine"); // a paragraph shorter than the capital
    QTest::newRow("1 line") << 1 << false << QStringLiteral("helvetica") << false;
    QTest::newRow("2 lines") << 2 << false << QStringLiteral("helvetica") << false;
    QTest::newRow("3 lines") << 3 << false << QStringLiteral("helvetica") << false;
    QTest::newRow("3 lines, first paragraph") << 3 << true << QStringLiteral("helvetica") << false;
    QTest::newRow("6 lines") << 6 << false << QStringLiteral("helvetica") << false;
    for (const char *font :
         {"Nimbus Mono PS", "Nimbus Roman", "C059", "DejaVu Sans Mono", "Liberation Serif"}) {
        for (const int lines : {3, 6})
            QTest::addRow("%d lines, %s", lines, font)
                    << lines << false << QString::fromLatin1(font) << false;
    }
    QTest::newRow("2 lines, one line of text")
            << 2 << false << QStringLiteral("Nimbus Roman") << true;
    QTest::newRow("6 lines, one line of text")
            << 6 << false << QStringLiteral("Nimbus Roman") << true;
}

// The drop capital, in the fonts the screen uses, sits on the baseline of the last line it
// drops beside, its top meets the top of the capitals of its first line, and no ink of it rises
// above its first line's top: not into the descenders of the line before, nor out of the
// block. A paragraph shorter than the capital takes the room the capital needs.
void tst_TextPainter::dropCapStandsOnItsLastLine()
{
    QFETCH(int, lineCount);
    QFETCH(bool, firstParagraph);
    QFETCH(QString, font);
    QFETCH(bool, oneLine);
    CTMetricsSource::setCurrent(nullptr);
    const auto fixedAgain = qScopeGuard([this] { CTMetricsSource::setCurrent(&m_fixed); });
    LayoutChain chain({QRect(0, 0, 300, 400)});
    // More lines than the capital drops beside, of capitals with flat tops.
    const QString sentence = QStringLiteral("HEMLINE TIME THEN MINE LINE HELM FILM TEN ");
    const QString wrapped
            = (oneLine ? QStringLiteral("HEM") : sentence.repeated(12)) + QLatin1Char('\r');
    if (firstParagraph)
        chain.setText({wrapped});
    else
        chain.setText({QStringLiteral("gjpqy descenders gjpqy line above\r"), wrapped,
                       QStringLiteral("HEM after\r")});
    const int index = firstParagraph ? 0 : 1;
    Paragraph *p = chain.paragraph(index);
    DropCapsStyle dc;
    dc.Position = DropCapsStyle::Inside;
    dc.LineCount = lineCount;
    dc.Color = QColor(Qt::blue);
    dc.FontName = font;
    chain.style(index).setDropCapsStyle(dc, false);
    FontAttr body;
    body.family = font;
    body.pointSize = 14;
    for (Paragraph *q : chain.text().paragraphs()) {
        for (Titbit *run : q->titbits())
            *run->fontAttr() = body;
        CTTextContainer::measureParagraph(q);
    }
    p->dropCapFont() = body;
    p->setHasDropCap(true);
    p->setDropCapText("W");
    p->dropCapRect().setSize(p->measuredDropCapSize());
    chain.layout();
    const QRect rect = p->placedDropCap();
    QVERIFY(rect.height() > 1);
    // The paragraph's lines beside the drop cap: the last one's baseline.
    const QList<CTTextLine> &lines = chain.lines(0);
    int lastTop = -1;
    int lastBottom = -1;
    int firstTop = -1;
    int firstBottom = -1;
    for (const CTTextLine &line : lines) {
        if (line.y < rect.top() || line.y >= rect.bottom())
            continue;
        if (firstTop < 0) {
            firstTop = line.y;
            firstBottom = line.y + line.ascent;
        }
        if (line.y >= lastTop) {
            lastTop = line.y;
            lastBottom = line.y + line.ascent + line.descent;
        }
    }
    QCOMPARE(firstTop, rect.top());
    // Shorter than the capital, the paragraph has the lines it would have, spaced as its first.
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CTTextPainter *textPainter = CTTextPainter::instance();
        textPainter->setBlock(chain.block(0), chain.block(0)->wrapState());
        textPainter->paintBlock(&painter, chain.block(0), chain.block(0)->wrapState(), 0);
    }
    int inkTop = -1;
    int inkBottom = -1;
    int inkRight = -1;
    int capitalsTop = -1; // of the text of the first line
    int textLeft = image.width(); // on the first line
    int baseline = -1; // of the last line beside the capital, below its capitals' ink
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 160 && c.red() < 120 && c.green() < 120) {
                if (inkTop < 0)
                    inkTop = y;
                inkBottom = y;
                inkRight = std::max(inkRight, x);
            } else if (c.lightness() < 160 && y >= firstTop && y < firstBottom) {
                if (capitalsTop < 0)
                    capitalsTop = y;
                textLeft = std::min(textLeft, x);
            }
            if (c.lightness() < 160 && c.blue() < 160 && y >= lastTop && y < lastBottom)
                baseline = y + 1;
        }
    }
    QVERIFY(inkTop >= 0);
    QVERIFY(capitalsTop >= 0);
    // Whatever the font, the capital's top meets the first line's capitals, within what the
    // small letters' hinting and serifs move them.
    QVERIFY2(qAbs(inkTop - capitalsTop) <= std::max(2, (inkBottom - inkTop) / 20),
             qPrintable(QStringLiteral("the capital from %1, the first line's capitals from %2")
                                .arg(inkTop)
                                .arg(capitalsTop)));
    // The text beside the capital follows it at its distance, not a letter's width away.
    QVERIFY2(textLeft > inkRight && textLeft - inkRight <= dc.Distance + 8,
             qPrintable(QStringLiteral("the capital to %1, the text from %2")
                                .arg(inkRight)
                                .arg(textLeft)));
    QVERIFY2(inkTop >= rect.top(),
             qPrintable(
                     QStringLiteral("ink from %1, the line's top %2").arg(inkTop).arg(rect.top())));
    if (oneLine) {
        // The capital keeps the size of its count, and the next paragraph begins below it.
        const CTTextLine &first = lines.at(1);
        QVERIFY(lines.size() > 2);
        QVERIFY2(inkBottom + 1 - firstBottom >= (lineCount - 1) * (first.ascent + first.descent),
                 qPrintable(QStringLiteral("the capital down to %1, the first baseline %2")
                                    .arg(inkBottom)
                                    .arg(firstBottom)));
        QVERIFY2(lines.at(2).y > inkBottom,
                 qPrintable(QStringLiteral("the next paragraph at %1, the capital down to %2")
                                    .arg(lines.at(2).y)
                                    .arg(inkBottom)));
        return;
    }
    // A W has no descender: its ink ends on the baseline, but for its points' overshoot.
    QVERIFY2(qAbs(inkBottom + 1 - baseline) <= std::max(1, (inkBottom - inkTop) / 40),
             qPrintable(QStringLiteral("ink down to %1, the baseline %2")
                                .arg(inkBottom)
                                .arg(baseline)));
}

void tst_TextPainter::tabLeader_data()
{
    QTest::addColumn<int>("fillType");
    QTest::addColumn<int>("lineType");
    QTest::addColumn<int>("linePosition");
    QTest::addColumn<QChar>("fill");
    QTest::addColumn<QLine>("line");
    QTest::addColumn<Qt::PenStyle>("style");

    // The gap runs from 2 to 152, the baseline is 11, the line 14 high.
    QTest::newRow("dots") << 0 << 0 << 0 << QChar(u'.') << QLine() << Qt::NoPen;
    QTest::newRow("fill character 0") << 0 << 0 << 0 << QChar() << QLine() << Qt::NoPen;
    QTest::newRow("fill character beyond Latin-1")
            << 0 << 0 << 0 << QChar(0x2026) << QLine() << Qt::NoPen;
    QTest::newRow("dotted along the baseline")
            << 1 << 1 << 1 << QChar() << QLine(2, 11, 152, 11) << Qt::DotLine;
    QTest::newRow("dashed upright")
            << 1 << 3 << 0 << QChar() << QLine(151, 1, 151, 15) << Qt::DashLine;
    QTest::newRow("no line") << 1 << 0 << 1 << QChar() << QLine() << Qt::NoPen;
}

void tst_TextPainter::tabLeader()
{
    QFETCH(int, fillType);
    QFETCH(int, lineType);
    QFETCH(int, linePosition);
    QFETCH(QChar, fill);
    QFETCH(QLine, line);
    QFETCH(Qt::PenStyle, style);
    LayoutChain chain({QRect(0, 0, 400, 300)});
    chain.setText({QStringLiteral("\tabcde\r")});
    chain.style(0).tabs()->addTab(200, 1, fill, fillType, lineType, linePosition, 0);
    chain.layout();
    QCOMPARE(chain.lines(0).first().tabGap, 150);
    RecordingPaintDevice device;
    paint(device, chain.block(0));
    QCOMPARE(positionsOf(device, "a"), QList<QPoint>({QPoint(152, 11)}));
    if (style != Qt::NoPen) {
        QCOMPARE(device.lines.size(), 1);
        QCOMPARE(device.lines[0].line, line);
        QCOMPARE(device.lines[0].style, style);
        return;
    }
    QVERIFY(device.lines.isEmpty());
    const QList<QPoint> dots = positionsOf(device, ".");
    if (fill != u'.') {
        QCOMPARE(device.visibleText(), QStringLiteral("abcde"));
        return;
    }
    // Dots one width apart, each wholly inside the gap.
    QVERIFY(dots.size() > 2);
    const int step = dots[1].x() - dots[0].x();
    QVERIFY(step > 0);
    QCOMPARE(dots.first(), QPoint(2, 11));
    QVERIFY(dots.last().x() + step <= 152);
    QVERIFY(dots.last().x() + 2 * step > 152);
}

void tst_TextPainter::tabLeaderAtAnyScale_data()
{
    QTest::addColumn<int>("lineType");
    QTest::addColumn<int>("linePosition");
    QTest::addColumn<bool>("broken"); // the line has gaps

    QTest::newRow("dotted along the baseline") << 1 << 1 << true;
    QTest::newRow("dashed along the baseline") << 3 << 1 << true;
    QTest::newRow("solid along the baseline") << 2 << 1 << false;
    QTest::newRow("dotted upright") << 1 << 0 << true;
}

// A printer paints at many device pixels to the unit: its leader is the screen's, grown.
void tst_TextPainter::tabLeaderAtAnyScale()
{
    QFETCH(int, lineType);
    QFETCH(int, linePosition);
    QFETCH(bool, broken);
    LayoutChain chain({QRect(0, 0, 400, 300)});
    chain.setText({QStringLiteral("\tabcde\r")});
    chain.style(0).tabs()->addTab(200, 1, QChar(), 1, lineType, linePosition, 0);
    chain.layout();
    // The gap runs from 2 to 152, the baseline is 11, the line 14 high.
    const bool along = linePosition == 1;
    const Qt::Orientation orientation = along ? Qt::Horizontal : Qt::Vertical;
    const int from = along ? 2 : 1;
    const int to = along ? 152 : 15;
    const int acrossFrom = along ? 9 : 150;
    const int acrossTo = along ? 14 : 152;
    const QString screen = inkAlong(chain.block(0), 1, orientation, from, to, acrossFrom, acrossTo);
    QVERIFY(screen.count(u'#') > 3);
    QCOMPARE(screen.contains(u'.'), broken);
    QCOMPARE(inkAlong(chain.block(0), 4, orientation, from, to, acrossFrom, acrossTo), screen);
}

void tst_TextPainter::blanksShowAtEveryZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("75 %") << 0.75;
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("125 %") << 1.25;
    QTest::newRow("150 %") << 1.5;
}

// Words drawn glyph by glyph at the layout's places stay apart under a zoom: every blank keeps
// two device pixels of paper, in the window system's own fonts.
void tst_TextPainter::blanksShowAtEveryZoom()
{
    QFETCH(double, zoom);
    CTMetricsSource::setCurrent(nullptr);
    LayoutChain chain({QRect(0, 0, 1000, 100)});
    const QString text = QStringLiteral("Annual Report on the Garden. This report of neighbours\r");
    chain.setText({text});
    chain.layout();
    QImage image(int(1000 * zoom), int(100 * zoom), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(zoom, zoom);
        CTTextPainter *painter = CTTextPainter::instance();
        painter->setBlock(chain.block(0), chain.block(0)->wrapState());
        painter->paintBlock(&p, chain.block(0), chain.block(0)->wrapState(), 0);
    }
    const CTTextLine line = chain.lines(0).first();
    const CTRunMetrics metrics(chain.paragraph(0)->titbits().first()->fontAttr());
    CTMetricsSource::setCurrent(&m_fixed);
    const int top = int(line.y * zoom);
    const int bottom = int((line.y + line.ascent + line.descent) * zoom);
    const auto clearColumn = [&](int x) {
        for (int y = top; y <= bottom; ++y) {
            if (qGray(image.pixel(x, y)) < 240)
                return false;
        }
        return true;
    };
    int x = line.x;
    for (const QChar c : text) {
        const int w = metrics.charWidth(uchar(c.toLatin1()));
        if (c == u' ') {
            // Two device pixels of paper at least, where the blank and its neighbours' bearings
            // lie.
            int clear = 0;
            int widest = 0;
            for (int d = int(x * zoom) - 2; d < int((x + w) * zoom) + 3; ++d) {
                clear = clearColumn(d) ? clear + 1 : 0;
                widest = std::max(widest, clear);
            }
            QVERIFY2(widest >= 2, qPrintable(QStringLiteral("blank at %1").arg(x)));
        }
        x += w;
    }
}

QTEST_MAIN(tst_TextPainter)
#include "tst_textpainter.moc"
