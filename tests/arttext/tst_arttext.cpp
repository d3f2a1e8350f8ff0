#include "arttext/arttext.h"
#include "arttext/shadowframe.h"

#include "../document/fills/xmlfixture.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "document/itemlist.h"
#include "document/paths.h"
#include "geometry/node.h"
#include "geometry/shape.h"
#include "pictures/imageresource.h"
#include "pictures/pixmap.h"
#include "ttfwriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

using namespace TTFWriter;

namespace {

// The open document's picture list and registry.
struct Document
{
    Document()
    {
        CTItemList::setCurrent(&items);
        CTImageResourceList::setCurrent(&images);
    }
    ~Document()
    {
        images.clear();
        CTItemList::setCurrent(nullptr);
    }
    CTItemList items;
    CTImageResourceList images;
};

const QColor yellow(255, 255, 0);
const QColor grey(125, 125, 125);
const QColor red(255, 0, 0);

// An art text in yellow with a red contour, as the dialog starts one.
std::unique_ptr<CTArtText> yellowText(const QString &fontFile, const QString &text)
{
    auto art = std::make_unique<CTArtText>(nullptr);
    art->fontFile = fontFile;
    art->text = text;
    art->letterDistance = 1;
    art->contourPen = QPen(red, 0);
    art->textPattern->setBkgColor(yellow);
    art->shadowPattern->setBkgColor(grey);
    return art;
}

QImage render(CTArtText *art, int width = 200, int height = 100)
{
    CTShape rectangle(QPoint(0, 0), QPoint(width, height), true);
    return art->renderPixmap(nullptr, &rectangle).toImage().convertToFormat(QImage::Format_RGB32);
}

QColor at(const QImage &image, int x, int y) { return image.pixelColor(x, y); }

// The box of every point of a character's outline as FreeType reads it, unscaled and unhinted,
// in font units (y upwards); null when the font or the character cannot be read.
QRect freeTypeBox(const QByteArray &fontPath, uint code)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return {};
    QRect box;
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontPath.constData(), 0, &face) == 0) {
        if (FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
            FT_BBox b;
            FT_Outline_Get_CBox(&face->glyph->outline, &b);
            box = QRect(QPoint(int(b.xMin), int(b.yMin)), QPoint(int(b.xMax), int(b.yMax)));
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return box;
}

// The box of the pixels that are not white.
QRect inkOf(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

class tst_ArtText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void newArtText();
    void roundTrip();
    void shortElementKeepsDefaults();
    void pictureReference();
    void shadowFrames_data();
    void shadowFrames();
    void layoutFillsTheFrame_data();
    void layoutFillsTheFrame();
    void lettersFillTheirSlots_data();
    void lettersFillTheirSlots();
    void fillKinds_data();
    void fillKinds();
    void shadowUnderText();
    void shadowKeepsTheGlyphShapes_data();
    void shadowKeepsTheGlyphShapes();
    void handle();
    void fillOnly_data();
    void fillOnly();
    void limitsAreDrawn_data();
    void limitsAreDrawn();
    void preview();

private:
    QTemporaryDir m_dir;
    QString m_font; // 'B' is a square of 100 units from (0, 0)
    QString m_realFont;
};

void tst_ArtText::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Paths::setVarTmp(m_dir.filePath(QStringLiteral("var")));
    QVERIFY(QDir().mkpath(CTPixmap::temporaryFolder()));
    m_font = m_dir.filePath(QStringLiteral("square.ttf"));
    QFile file(m_font);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(font({{'B', 'B', 1 - 'B'}}, {QByteArray(), simpleGlyph({square(0, 0, 100, true)})}));
    file.close();
    m_realFont = QStringLiteral(SYSTEM_TTF);
}

void tst_ArtText::cleanupTestCase() { Paths::reset(); }

void tst_ArtText::newArtText()
{
    QCOMPARE(currentFontName, QStringLiteral("Arial"));
    QVERIFY(currentFontFile.isEmpty());
    CTArtText art(nullptr);
    QVERIFY(art.onPage);
    QVERIFY(art.text.isEmpty());
    QCOMPARE(art.contourPen, QPen(Qt::black, 0));
    QCOMPARE(art.textFactor, 0.52f);
    QCOMPARE(art.flags, 0);
    CTArtText preview;
    QVERIFY(!preview.onPage);
    QVERIFY(!preview.block());

    // At most one shadow kind.
    art.setFlags(CTArtText::AdjustableShadow, true);
    art.setFlags(CTArtText::ParallelShadow, true);
    QCOMPARE(art.flags, int(CTArtText::ParallelShadow));
    QVERIFY(art.getFlags(CTArtText::ParallelShadow));
    art.setFlags(CTArtText::ParallelShadow, false);
    QCOMPARE(art.flags, 0);
}

// Written, checked against the DTD and read back, every value stays; the first pattern and
// gradient are the text's, the later ones the shadow's.
void tst_ArtText::roundTrip()
{
    CTArtText art(nullptr);
    art.contourWidth = 4;
    art.letterDistance = 12; // outside the editors' range: kept as it is
    art.flags = CTArtText::ParallelShadow;
    art.shadowStepX = 5;
    art.shadowStepY = 1;
    art.textFillKind = 2;
    art.shadowFillKind = 1;
    art.fontName = QStringLiteral("DejaVu Sans");
    art.fontFile = QStringLiteral("/usr/share/Brevoxa/fonts/DejaVuSans.ttf");
    art.text = QString(60, QLatin1Char('x')); // longer than a render draws
    art.textFactor = 0.75f;
    art.shadowFactor = 0.25f;
    art.shadowHandle = QPoint(-3, 70);
    art.contourPen = QPen(QColor(1, 2, 3), 0);
    art.textPattern->setBkgColor(Qt::blue);
    art.shadowPattern->setBkgColor(Qt::green);
    art.textGradient->createCell(0, 0)->Angle = 30;

    CTXmlWriter writer;
    art.writeXml(&writer, true);
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    CTArtText copy(nullptr);
    copy.active = true;
    copy.draggingHandle = true;
    copy.readXml(&reader, true);
    QVERIFY(!copy.active);
    QVERIFY(!copy.draggingHandle);
    QCOMPARE(copy.text, art.text);
    QCOMPARE(copy.textFactor, 0.75f);
    QCOMPARE(copy.shadowHandle, art.shadowHandle);
    QCOMPARE(copy.contourPen, art.contourPen);
    QCOMPARE(copy.textPattern->bkgColor(), QColor(Qt::blue));
    QCOMPARE(copy.shadowPattern->bkgColor(), QColor(Qt::green));
    QVERIFY(*copy.textGradient == *art.textGradient);
    QVERIFY(*copy.shadowGradient == CTGradientFieldEdit());
    CTXmlWriter again;
    copy.writeXml(&again, true);
    QCOMPARE(again.lines(), writer.lines());
}

void tst_ArtText::shortElementKeepsDefaults()
{
    CTOpen reader;
    putElement(reader,
               {QStringLiteral("ArtText"),
                {{QStringLiteral("widthArtText"), QStringLiteral("3")},
                 {QStringLiteral("Distancex"), QStringLiteral("x")}},
                {}});
    CTArtText art(nullptr);
    art.readXml(&reader, true);
    QCOMPARE(art.contourWidth, 3);
    QCOMPARE(art.letterDistance, 0); // not a number
    QCOMPARE(art.shadowStepX, 3);
    QCOMPARE(art.textFactor, 0.52f);
    QCOMPARE(art.contourPen, QPen(Qt::black, 0));
}

void tst_ArtText::pictureReference()
{
    Document document;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    CTPixmap *picture = CTPixmap::createFromImage(image);
    QVERIFY(picture);
    auto art = std::make_unique<CTArtText>(nullptr);
    art->setFillPicture(picture);
    art->textFillKind = CTArtText::PictureFill;
    art->shadowFillKind = CTArtText::PictureFill;
    QCOMPARE(art->fillPixmap.size(), QSize(4, 3));
    CTXmlWriter writer;
    art->writeXml(&writer, true);
    QCOMPARE(writer.lines().filter(QStringLiteral("<ImageResource")).size(), 1);

    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    auto copy = std::make_unique<CTArtText>(nullptr);
    copy->readXml(&reader, true);
    QCOMPARE(copy->fillPicture(), picture);
    QCOMPARE(picture->useCount(), 2u);
    // Each art text gives its use back when it goes.
    copy.reset();
    QCOMPARE(picture->useCount(), 1u);

    // A reference that names no picture leaves the fill without one.
    CTOpen missing;
    putElement(missing,
               {QStringLiteral("ArtText"),
                {},
                {{QStringLiteral("ImageResource"),
                  {{QStringLiteral("ImageAliasName"), QStringLiteral("Timage99_BMP")}},
                  {}}}});
    CTArtText unnamed(nullptr);
    unnamed.readXml(&missing, true);
    QVERIFY(!unnamed.fillPicture());
    QVERIFY(unnamed.fillPixmap.isNull());
    art.reset();
    QVERIFY(document.images.entries().empty());
}

void tst_ArtText::shadowFrames_data()
{
    QTest::addColumn<bool>("parallel");
    QTest::addColumn<float>("f");
    QTest::addColumn<float>("g");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QPolygon>("shadow");
    QTest::addColumn<QPolygon>("text");
    const QPolygon frame({{0, 0}, {200, 0}, {200, 100}, {0, 100}});
    QTest::newRow("parallel, towards bottom right")
            << true << 0.75f << 0.75f << 3 << QPolygon({{50, 25}, {200, 25}, {200, 100}, {50, 100}})
            << QPolygon({{0, 0}, {150, 0}, {150, 75}, {0, 75}});
    QTest::newRow("parallel, towards top left")
            << true << 0.25f << 0.25f << 3 << QPolygon({{0, 0}, {150, 0}, {150, 75}, {0, 75}})
            << QPolygon({{50, 25}, {200, 25}, {200, 100}, {50, 100}});
    QTest::newRow("parallel, no offset") << true << 0.5f << 0.5f << 3 << frame << frame;
    QTest::newRow("parallel, step 1") << true << 0.75f << 0.75f << 1 << frame << frame;
    QTest::newRow("parallel, step 5 doubles")
            << true << 0.75f << 0.75f << 5
            << QPolygon({{100, 50}, {200, 50}, {200, 100}, {100, 100}})
            << QPolygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    QTest::newRow("parallel, other step counts as 3")
            << true << 0.75f << 0.75f << 9 << QPolygon({{50, 25}, {200, 25}, {200, 100}, {50, 100}})
            << QPolygon({{0, 0}, {150, 0}, {150, 75}, {0, 75}});
    QTest::newRow("adjustable, towards bottom right")
            << false << 0.75f << 0.75f << 3 << QPolygon({{50, 25}, {200, 25}, {150, 100}, {0, 100}})
            << QPolygon({{0, 0}, {150, 0}, {150, 100}, {0, 100}});
    QTest::newRow("adjustable, step 1") << false << 0.75f << 0.75f << 1 << frame << frame;
}

void tst_ArtText::shadowFrames()
{
    QFETCH(bool, parallel);
    QFETCH(float, f);
    QFETCH(float, g);
    QFETCH(int, steps);
    QFETCH(QPolygon, shadow);
    QFETCH(QPolygon, text);
    const Quad c = {QPoint(0, 0), QPoint(200, 0), QPoint(200, 100), QPoint(0, 100)};
    const ShadowFrame s = parallel ? ShadowFrame::parallel(c, f, g, steps, steps)
                                   : ShadowFrame::adjustable(c, f, g, steps, steps);
    QCOMPARE(QPolygon(QList<QPoint>(s.shadow.begin(), s.shadow.end())), shadow);
    QCOMPARE(QPolygon(QList<QPoint>(s.text.begin(), s.text.end())), text);
}

void tst_ArtText::layoutFillsTheFrame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("inside"); // x of points inside a glyph
    QTest::addColumn<QList<int>>("outside");
    // Gaps of 50 units: 25 before the first glyph, 50 between, 25 after the last.
    QTest::newRow("one glyph") << "B" << QList<int> {30, 120} << QList<int> {20, 130};
    QTest::newRow("two glyphs") << "BB" << QList<int> {20, 65, 105, 150}
                                << QList<int> {10, 80, 95, 165};
    // A space at the start has an empty box; after a glyph it takes that glyph's width.
    QTest::newRow("leading space") << " B" << QList<int> {65, 135} << QList<int> {55, 145};
    QTest::newRow("trailing space") << "B " << QList<int> {20, 65} << QList<int> {10, 80, 130};
}

// Without a shadow the line spans the corner frame: the glyph square from the bottom to the
// top side, the gaps at both ends.
void tst_ArtText::layoutFillsTheFrame()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, inside);
    QFETCH(QList<int>, outside);
    auto art = yellowText(m_font, text);
    art->active = true; // no handle without a shadow
    const QImage image = render(art.get());
    for (const int x : inside) {
        QCOMPARE(at(image, x, 3), yellow);
        QCOMPARE(at(image, x, 97), yellow);
    }
    for (const int x : outside)
        QCOMPARE(at(image, x, 50), QColor(Qt::white));
}

void tst_ArtText::lettersFillTheirSlots_data()
{
    QTest::addColumn<QString>("fontFile"); // beside the system font
    QTest::addColumn<QString>("text");
    // Outlines that start left of their origin: italic tails.
    const QString italic = QStringLiteral("DejaVuSerif-Italic.ttf");
    QTest::newRow("italic j") << italic << QStringLiteral("j");
    QTest::newRow("italic f") << italic << QStringLiteral("f");
    QTest::newRow("composite italic y diaeresis") << italic << QStringLiteral("\u00ff");
    // Outlines that start far right of their origin: a bar in the middle of a wide cell.
    const QString mono = QStringLiteral("DejaVuSansMono.ttf");
    QTest::newRow("mono bar") << mono << QStringLiteral("|");
    QTest::newRow("mono bars side by side") << mono << QStringLiteral("\u00a6|");
}

// Each outline fills the slot the layout gives it, its box's width from the pen, so that the
// text's ink spans the frame from the first gap to the last: held against the outlines' boxes
// as FreeType reads them.
void tst_ArtText::lettersFillTheirSlots()
{
    QFETCH(QString, fontFile);
    QFETCH(QString, text);
    const QString path = QFileInfo(m_realFont).absoluteDir().filePath(fontFile);
    constexpr int gap = 50; // letterDistance 1
    int widths = 0;
    for (const QChar c : text) {
        const QRect box = freeTypeBox(QFile::encodeName(path), c.unicode());
        QVERIFY(!box.isNull());
        widths += box.width() - 1;
    }
    // On a 400 x 200 frame.
    const double scale = 400 / double(widths + gap * (text.size() + 1));
    const int left = int(gap / 2 * scale);
    const int right = int((gap / 2 + widths + gap * (text.size() - 1)) * scale);
    auto art = yellowText(path, text);
    const QRect ink = inkOf(render(art.get(), 400, 200));
    QVERIFY(!ink.isEmpty());
    QVERIFY2(std::abs(ink.left() - left) <= 2, qPrintable(QString::number(ink.left())));
    QVERIFY2(std::abs(ink.right() - right) <= 2, qPrintable(QString::number(ink.right())));
    QVERIFY2(ink.top() <= 1, qPrintable(QString::number(ink.top())));
    QVERIFY2(ink.bottom() >= 198, qPrintable(QString::number(ink.bottom())));
}

void tst_ArtText::fillKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QColor>("inside");
    QTest::newRow("colour") << 0 << false << yellow;
    QTest::newRow("pattern") << 1 << false << QColor(Qt::blue);
    QTest::newRow("picture") << 3 << true << QColor(Qt::green);
    // A picture fill without its picture draws nothing.
    QTest::newRow("picture missing") << 3 << false << QColor(Qt::white);
    QTest::newRow("unknown kind") << 7 << false << QColor(Qt::white);
}

void tst_ArtText::fillKinds()
{
    QFETCH(int, kind);
    QFETCH(bool, picture);
    QFETCH(QColor, inside);
    auto art = yellowText(m_font, QStringLiteral("B"));
    art->textFillKind = kind;
    if (kind == CTArtText::PatternFill)
        art->textPattern->setBkgColor(Qt::blue);
    if (picture) {
        QImage green(10, 10, QImage::Format_RGB32);
        green.fill(Qt::green);
        art->fillPixmap = green;
    }
    const QImage image = render(art.get());
    QCOMPARE(at(image, 75, 50), inside);
    QCOMPARE(at(image, 10, 50), QColor(Qt::white));
    // The contour on top, along the glyph's left side.
    QCOMPARE(at(image, 25, 50), red);
}

// A parallel shadow in its own fill, the text over it.
void tst_ArtText::shadowUnderText()
{
    auto art = yellowText(m_font, QStringLiteral("B"));
    art->setFlags(CTArtText::ParallelShadow, true);
    art->textFactor = 0.75f;
    art->shadowFactor = 0.75f;
    const QImage image = render(art.get());
    // Text: x 18 to 93, y 0 to 75; shadow: x 68 to 143, y 25 to 100.
    QCOMPARE(at(image, 40, 40), yellow);
    QCOMPARE(at(image, 80, 50), yellow);
    QCOMPARE(at(image, 120, 90), grey);
    QCOMPARE(at(image, 40, 90), QColor(Qt::white));
    QCOMPARE(at(image, 120, 10), QColor(Qt::white));
}

void tst_ArtText::shadowKeepsTheGlyphShapes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("factor");
    QTest::newRow("adjustable, no offset") << int(CTArtText::AdjustableShadow) << 0.5f;
    QTest::newRow("parallel, no offset") << int(CTArtText::ParallelShadow) << 0.5f;
    QTest::newRow("adjustable, default factors") << int(CTArtText::AdjustableShadow) << 0.52f;
    QTest::newRow("parallel, default factors") << int(CTArtText::ParallelShadow) << 0.52f;
    QTest::newRow("adjustable, towards top left") << int(CTArtText::AdjustableShadow) << 0.3f;
    QTest::newRow("parallel, towards top left") << int(CTArtText::ParallelShadow) << 0.3f;
}

// Shadow and text are each filled inside their glyphs only, with real outlines: without an
// offset the shadow lies wholly under the text and the picture is the one without a shadow;
// with one, the frame keeps its white between and inside the letters.
void tst_ArtText::shadowKeepsTheGlyphShapes()
{
    QFETCH(int, kind);
    QFETCH(float, factor);
    auto art = yellowText(m_realFont, QStringLiteral("WOW"));
    const QImage plain = render(art.get(), 300, 100);
    art->setFlags(kind, true);
    art->textFactor = factor;
    art->shadowFactor = factor;
    const QImage shadowed = render(art.get(), 300, 100);
    if (factor == 0.5f) {
        QCOMPARE(shadowed, plain);
        return;
    }
    int white = 0, yellowPixels = 0, greyPixels = 0;
    for (int y = 0; y < shadowed.height(); ++y) {
        for (int x = 0; x < shadowed.width(); ++x) {
            const QColor c = shadowed.pixelColor(x, y);
            white += c == QColor(Qt::white);
            yellowPixels += c == yellow;
            greyPixels += c == grey;
        }
    }
    const int all = shadowed.width() * shadowed.height();
    QVERIFY(white > all / 4);
    QVERIFY(yellowPixels > all / 10);
    QVERIFY(greyPixels > all / 100);
}

// The handle of the default factors lies at (103, 51): single-precision factors, truncated
// products. Only an active art text shows it.
void tst_ArtText::handle()
{
    for (const int kind : {int(CTArtText::AdjustableShadow), int(CTArtText::ParallelShadow)}) {
        auto art = yellowText(m_font, QStringLiteral("B"));
        art->letterDistance = 9;
        art->setFlags(kind, true);
        QImage image = render(art.get());
        QCOMPARE(art->shadowHandle, QPoint(103, 51));
        QVERIFY(at(image, 103, 51) != yellow && at(image, 103, 51) != red);
        art->active = true;
        image = render(art.get());
        QCOMPARE(at(image, 103, 51), yellow);
        QCOMPARE(at(image, 101, 49), yellow);
        QCOMPARE(at(image, 104, 52), yellow);
        QCOMPARE(at(image, 99, 47), red);
        QCOMPARE(at(image, 106, 54), red);
        QCOMPARE(at(image, 100, 51), red);
        QVERIFY(at(image, 107, 51) != red);
        QVERIFY(at(image, 98, 51) != red);
    }
}

void tst_ArtText::fillOnly_data()
{
    QTest::addColumn<QString>("fontFile");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("corners");
    QTest::addColumn<int>("nodes");
    const QString font = QStringLiteral("square");
    QTest::newRow("no font file") << QString() << "B" << 4 << 4;
    QTest::newRow("unreadable font file") << "/nonexistent.ttf"
                                          << "B" << 4 << 4;
    QTest::newRow("not a font") << "/dev/null"
                                << "B" << 4 << 4;
    QTest::newRow("empty text") << font << "" << 4 << 4;
    QTest::newRow("spaces only") << font << "   " << 4 << 4;
    QTest::newRow("no glyph for the text") << font << "xyz" << 4 << 4;
    QTest::newRow("three corners") << font << "B" << 3 << 4;
    QTest::newRow("five corners") << font << "B" << 5 << 5;
    QTest::newRow("more than 100 nodes") << font << "B" << 4 << 101;
}

// Without font data, text or a frame only the block's fill is drawn, with nothing divided by
// zero; here there is no block, so the picture stays white.
void tst_ArtText::fillOnly()
{
    QFETCH(QString, fontFile);
    QFETCH(QString, text);
    QFETCH(int, corners);
    QFETCH(int, nodes);
    auto art = yellowText(fontFile == QLatin1String("square") ? m_font : fontFile, text);
    art->setFlags(CTArtText::AdjustableShadow, true);
    art->active = true;
    // A rectangle of 200 x 100; further nodes lie on its bottom side.
    QList<QPoint> points = {{0, 0}, {200, 0}, {200, 100}};
    for (int i = 0; i < nodes - 4; ++i)
        points << QPoint(199 - i, 100);
    points << QPoint(0, 100);
    QList<CTNode *> list;
    for (const QPoint p : points) {
        auto *node = new CTNode(p);
        node->setControlPoints(p, p);
        node->setState(list.size() < corners);
        list << node;
    }
    CTShape shape(list);
    const QImage image = art->renderPixmap(nullptr, &shape).toImage();
    QVERIFY(!image.isNull());
    for (int y = 5; y < 100; y += 5) {
        for (int x = 5; x < 200; x += 5)
            QCOMPARE(image.pixelColor(x, y).rgb(), QColor(Qt::white).rgb());
    }
}

void tst_ArtText::limitsAreDrawn_data()
{
    QTest::addColumn<int>("contourWidth");
    QTest::addColumn<int>("letterDistance");
    QTest::addColumn<int>("drawnWidth");
    QTest::addColumn<int>("drawnDistance");
    QTest::newRow("below") << 0 << -4 << 1 << 1;
    QTest::newRow("above") << 50 << 2000000000 << 9 << 9;
}

// Values outside 1 to 9 are drawn at the nearest limit and kept in the file.
void tst_ArtText::limitsAreDrawn()
{
    QFETCH(int, contourWidth);
    QFETCH(int, letterDistance);
    QFETCH(int, drawnWidth);
    QFETCH(int, drawnDistance);
    auto art = yellowText(m_realFont, QStringLiteral("ArtText"));
    art->contourWidth = contourWidth;
    art->letterDistance = letterDistance;
    const QImage image = render(art.get());
    art->contourWidth = drawnWidth;
    art->letterDistance = drawnDistance;
    QCOMPARE(render(art.get()), image);
    art->contourWidth = contourWidth;
    CTXmlWriter writer;
    art->writeXml(&writer, true);
    QVERIFY(writer.lines().first().contains(
            QStringLiteral("widthArtText=\"%1\"").arg(contourWidth)));

    // A longer text than a render lays out is drawn with its first characters.
    art->letterDistance = 1;
    art->text = QString(56, QLatin1Char('B'));
    const QImage first = render(art.get(), 2000, 100);
    art->text += QStringLiteral("OOOO");
    QCOMPARE(render(art.get(), 2000, 100), first);
}

void tst_ArtText::preview()
{
    CTArtText art;
    art.text = QStringLiteral("ArtText");
    art.contourPen = QPen(red, 0);
    art.textPattern->setBkgColor(yellow);
    QPixmap picture = art.renderPreview();
    QCOMPARE(picture.size(), QSize(540, 110));
    QVERIFY(!picture.hasAlpha());
    QImage image = picture.toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(539, 109), QColor(Qt::white));
    QVERIFY(image.allGray()); // no font: white only
    art.fontFile = m_realFont;
    image = art.renderPreview().toImage();
    int yellowPixels = 0, redPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            yellowPixels += image.pixelColor(x, y) == yellow;
            redPixels += image.pixelColor(x, y) == red;
        }
    }
    QVERIFY(yellowPixels > 1000);
    QVERIFY(redPixels > 500);
}

QTEST_MAIN(tst_ArtText)
#include "tst_arttext.moc"
