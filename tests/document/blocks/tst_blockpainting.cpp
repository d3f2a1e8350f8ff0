/*
 * Checks what blocks put on a bitmap (fill, border, text and children) and the areas and painters
 * they report for repainting. The pixel tests take a block on page 1 of a fresh document, let a
 * Canvas paint it and compare single pixels with the colour expected there. Fill, border, text and
 * untouched canvas differ in colour, so one pixel tells which part was painted last at that spot.
 * A child's rectangle is relative to its parent, so sample points inside a child come from adding
 * both origins.
 */
#include "document/blocks/border.h"
#include "document/blocks/textblock.h"
#include "document/document.h"
#include "document/fills/patternedit.h"
#include "document/page.h"
#include "geometry/rectshape.h"
#include "recordingview.h"
#include "text/layout/wrapper.h"
#include "text/model/textcontainer.h"

#include "../documentfixture.h"

#include <QPainter>
#include <QTest>

namespace {

// Paints blocks at zoom 1 onto a grey page-sized image.
class Canvas
{
public:
    // Qt::gray has about 160 in each channel, twice the limit of 80 in textDrawn(), so untouched
    // canvas does not count as text.
    Canvas() : m_image(400, 300, QImage::Format_RGB32) { m_image.fill(Qt::gray); }

    void paint(CTBlock *block)
    {
        // The painter ends with this scope, before at() reads the image. Results add up when one
        // canvas is used for several calls.
        QPainter painter(&m_image);
        block->paint(&painter);
    }
    void draw(CTBlock *block, const QRect &clip)
    {
        QPainter painter(&m_image);
        block->draw(&painter, clip);
    }
    QColor at(int x, int y) const { return m_image.pixelColor(x, y); }

private:
    QImage m_image;
};

// A line of black text, laid out.
void giveText(CTTextBlock *b)
{
    b->textContainer()->clear();
    b->textContainer()->appendPlainText(QStringLiteral("WWWW WWWW\r"));
    b->resetFlowState();
    b->setWrapState(0, 1);
    b->relayout();
}

// Dark pixels of drawn text inside the area; blocks carry black text on light fills.
bool textDrawn(const Canvas &canvas, const QRect &area)
{
    // Both bounds are inclusive: QRect(12, 12, 96, 20) scans x 12 to 107 and y 12 to 31. The area
    // has to lie inside the 400 by 300 image, because a pixel outside it reads as an invalid
    // colour with all channels 0 and would count as text.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = canvas.at(x, y);
            // All three channels must be dark. Pure blue, red and green each have one channel at
            // 255, so fills and borders in these colours are not taken for text.
            if (c.red() < 80 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    }
    return false;
}

} // namespace

class tst_BlockPainting : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void hiddenBlockPaintsNothing();
    void transparentBlockPaintsBorderAndContents();
    void filledBlock_data();
    void filledBlock();
    void defaultBlockPaintsNoFillOrBorder();
    void clipMissingParentStillReachesChild();
    void childOfDesktopBlockPaintsWithIt();
    void repaintArea();
    void painterForAChild();
    void patternedBorderAtAnyScale_data();
    void patternedBorderAtAnyScale();

private:
    CTTextBlock *block(const QRect &rect, const QColor &background);

    // Declared before m_doc and therefore destroyed after it, so the last document still has its
    // environment while it is torn down.
    DocumentEnvironment m_environment;
    std::unique_ptr<CTDocument> m_doc;
};

void tst_BlockPainting::patternedBorderAtAnyScale_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::newRow("dotted, thinnest") << int(Qt::DotLine) << 0;
    QTest::newRow("dashed, thinnest") << int(Qt::DashLine) << 0;
    QTest::newRow("dotted, 1 wide") << int(Qt::DotLine) << 1;
}

// A printer paints at many device pixels to the unit: a patterned border keeps its dots and
// gaps there, as the screen shows them at one pixel to the unit.
void tst_BlockPainting::patternedBorderAtAnyScale()
{
    QFETCH(int, style);
    QFETCH(int, width);
    CTTextBlock *b = drawTextBlock(m_doc->page(1), QRect(10, 10, 120, 40));
    b->setBorderStyle(style);
    b->border()->width() = width;
    b->border()->color() = Qt::black;
    b->transparent();
    // Which units along the top edge, from 20 to 100, have ink.
    const auto inkAlongTop = [&](int scale) {
        QImage image(200 * scale, 80 * scale, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.scale(scale, scale);
            b->paint(&p);
        }
        QString ink;
        // Gives one character per unit, 80 in all. The edge lies at y 10, and units 8 to 12 are
        // searched to leave room for the line's thickness. At scale 8, unit 20 covers x 160 to 167
        // and y 64 to 103; a single pixel darker than 128 marks it as ink.
        for (int u = 20; u < 100; ++u) {
            bool any = false;
            for (int y = 8 * scale; y < 13 * scale && !any; ++y)
                for (int x = u * scale; x < (u + 1) * scale && !any; ++x)
                    any = qGray(image.pixel(x, y)) < 128;
            ink += any ? u'#' : u'.';
        }
        return ink;
    };
    const QString screen = inkAlongTop(1);
    // Without a gap on the screen, a solid line in both images would pass the comparison below.
    QVERIFY2(screen.contains(u'.'), qPrintable(screen));
    // The screen's one pixel to the unit may round the pattern's start by a unit.
    const QString printed = inkAlongTop(8);
    // Drops one character so that the strings can be compared one unit apart: with "#.#." on
    // screen and ".#.#" printed, printed.mid(1) and screen.left(3) are both "#.#".
    const qsizetype n = screen.size() - 1;
    QVERIFY2(printed == screen || printed.mid(1) == screen.left(n)
                     || printed.left(n) == screen.mid(1),
             qPrintable(printed + QLatin1Char('\n') + screen));
}

// Qt Test calls this before each test function and each data row, so blocks left by one test are
// not seen by the next.
void tst_BlockPainting::init()
{
    CTWrapper::instance();
    m_doc = newTextDocument(1);
}

// The red border and black text are fixed and the fill is the caller's choice. Pick a fill with a
// bright channel, or textDrawn() will take it for text.
CTTextBlock *tst_BlockPainting::block(const QRect &rect, const QColor &background)
{
    CTTextBlock *b = drawTextBlock(m_doc->page(1), rect);
    b->setBackgroundColor(background);
    b->border()->color() = Qt::red;
    giveText(b);
    return b;
}

// Both entry points paint onto the same canvas, so a mark left by either one fails the test. The
// child would cover x 20 to 79 and y 20 to 49, and its text is looked for over the whole image.
void tst_BlockPainting::hiddenBlockPaintsNothing()
{
    CTTextBlock *parent = block(QRect(10, 10, 100, 100), Qt::blue);
    giveText(new CTTextBlock(std::make_unique<CTRectShape>(QRect(10, 10, 60, 30)), parent, 0));
    parent->hide();
    Canvas canvas;
    canvas.paint(parent);
    canvas.draw(parent, QRect(0, 0, 400, 300));
    QCOMPARE(canvas.at(50, 50), QColor(Qt::gray));
    QCOMPARE(canvas.at(10, 10), QColor(Qt::gray));
    QVERIFY(!textDrawn(canvas, QRect(0, 0, 400, 300)));
}

void tst_BlockPainting::transparentBlockPaintsBorderAndContents()
{
    CTTextBlock *b = block(QRect(10, 10, 100, 100), Qt::blue);
    b->transparent();
    Canvas canvas;
    canvas.paint(b);
    // Sampled at y 50, below the band down to y 31 where the text is looked for, so a glyph is not
    // mistaken for a fill.
    QCOMPARE(canvas.at(50, 50), QColor(Qt::gray));
    QCOMPARE(canvas.at(10, 50), QColor(Qt::red));
    QVERIFY(textDrawn(canvas, QRect(12, 12, 96, 20)));
}

void tst_BlockPainting::filledBlock_data()
{
    QTest::addColumn<bool>("outlineFill");
    QTest::addColumn<QColor>("inside");
    QTest::newRow("pattern fill in the background colour") << false << QColor(Qt::blue);
    QTest::newRow("outline fill is white whatever the fill") << true << QColor(Qt::white);
}

void tst_BlockPainting::filledBlock()
{
    QFETCH(bool, outlineFill);
    QFETCH(QColor, inside);
    CTTextBlock *b = block(QRect(10, 10, 100, 100), Qt::blue);
    b->setFlags(CTBlock::OutlineFillFlag, outlineFill);
    Canvas canvas;
    canvas.paint(b);
    QCOMPARE(canvas.at(50, 50), inside);
    QCOMPARE(canvas.at(10, 50), QColor(Qt::red)); // the border is drawn over the fill
    QCOMPARE(canvas.at(200, 200), QColor(Qt::gray));
}

// The block is made nontransparent and given a fill and a border colour first, so that their
// absence comes from its being the default block and not from its settings.
void tst_BlockPainting::defaultBlockPaintsNoFillOrBorder()
{
    auto *b = static_cast<CTTextBlock *>(m_doc->page(1)->defaultBlock());
    b->nontransparent();
    b->setBackgroundColor(Qt::blue);
    b->border()->color() = Qt::red;
    giveText(b);
    Canvas canvas;
    canvas.paint(b);
    QCOMPARE(canvas.at(100, 100), QColor(Qt::gray));
    QCOMPARE(canvas.at(38, 100), QColor(Qt::gray));
    QVERIFY(textDrawn(canvas, b->boundingRect().adjusted(2, 2, -2, -2)));
}

// The parent covers 10 to 109 on both axes and the clip 130 to 159, so they do not meet. The child
// starts at 10 + 100 and covers 110 to 159, which puts (140, 140) inside both child and clip.
void tst_BlockPainting::clipMissingParentStillReachesChild()
{
    CTTextBlock *parent = block(QRect(10, 10, 100, 100), Qt::blue);
    // The child reaches beyond its parent, down to (160, 160).
    auto *child
            = new CTTextBlock(std::make_unique<CTRectShape>(QRect(100, 100, 50, 50)), parent, 0);
    child->setBackgroundColor(Qt::green);
    Canvas canvas;
    canvas.draw(parent, QRect(130, 130, 30, 30));
    QCOMPARE(canvas.at(50, 50), QColor(Qt::gray));
    QCOMPARE(canvas.at(140, 140), QColor(Qt::green));
    QVERIFY(!textDrawn(canvas, QRect(10, 10, 100, 100)));
}

// With the parent at (-20, 10), the child covers x 20 to 39 and y 50 to 69, and (30, 60) is inside
// it. Drawing the child directly leaves no mark there; painting the parent does.
void tst_BlockPainting::childOfDesktopBlockPaintsWithIt()
{
    CTTextBlock *parent = block(QRect(-20, 10, 100, 100), Qt::blue);
    QVERIFY(parent->isDesktopBlock());
    auto *child = new CTTextBlock(std::make_unique<CTRectShape>(QRect(40, 40, 20, 20)), parent, 0);
    child->setBackgroundColor(Qt::green);
    Canvas throughPage;
    throughPage.draw(child, QRect(0, 0, 400, 300));
    QCOMPARE(throughPage.at(30, 60), QColor(Qt::gray));

    Canvas onDesktop;
    onDesktop.paint(parent);
    QCOMPARE(onDesktop.at(30, 60), QColor(Qt::green));
}

void tst_BlockPainting::repaintArea()
{
    CTTextBlock *b = block(QRect(QPoint(10, 10), QPoint(109, 59)), Qt::blue);
    b->border()->width() = 6;
    // The border rectangle grows by half the width, 3, so 10 becomes 7 and 109 becomes 112. The
    // repaint area grows by 8, giving 2 and 117.
    QCOMPARE(b->repaintArea(), QRect(QPoint(2, 2), QPoint(117, 67)));
    QCOMPARE(b->borderRect(0, 0), QRect(QPoint(7, 7), QPoint(112, 62)));
    auto *child = new CTTextBlock(std::make_unique<CTRectShape>(QRect(90, 40, 100, 10)), b, 0);
    // The child spans x 100 to 199 in the document and reaches 204 with a margin of 5. The bottom
    // stays at 67, since the child ends higher up, at y 59.
    QCOMPARE(b->repaintArea(), QRect(QPoint(2, 2), QPoint(204, 67))); // united with the child
    QCOMPARE(child->mapRectToDocument(QRect(0, 0, 1, 1)), QRect(10, 10, 1, 1));
}

// A child's painter starts at the parent's origin, (100, 100), and not at the child's own corner,
// (110, 110), because the child's rectangle is already expressed in the parent's coordinates.
void tst_BlockPainting::painterForAChild()
{
    RecordingView view;
    CTTextBlock *parent = block(QRect(100, 100, 100, 100), Qt::blue);
    auto *child = new CTTextBlock(std::make_unique<CTRectShape>(QRect(10, 10, 20, 20)), parent, 0);
    std::unique_ptr<QPainter> painter = child->createPainter();
    QVERIFY(painter);
    QCOMPARE(painter->worldTransform().map(QPoint(0, 0)), QPoint(100, 100));

    QImage image(10, 10, QImage::Format_RGB32);
    QPainter translated(&image);
    child->translatePainter(&translated);
    QCOMPARE(translated.worldTransform().map(QPoint(1, 1)), QPoint(101, 101));
}

// The Q_OBJECT class is defined in a source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(tst_BlockPainting)
#include "tst_blockpainting.moc"
