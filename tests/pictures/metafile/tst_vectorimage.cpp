/*
 * Plays metafiles built in memory onto images and checks the pixels they leave. render() is the
 * common path: it writes the bytes, loads them, makes an image of the natural size at 72 dpi and
 * plays into it with a green brush and no pen set on the painter. Green in a result therefore
 * usually means that the picture selected no brush of its own. Tests that need another image size,
 * a second playback or the painter's state afterwards load and play by themselves. Two crowded
 * pictures are compared as a whole with stored images.
 */
#include "pictures/metafile/vectorimage.h"

#include "pictures/metafile/metafilewriter.h"
#include "pictures/readers/picturereaders.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The colours carry full alpha because rgbAt() sets it on the pixels they are compared with.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Green = 0xFF00FF00;

// Bounds in units of 72 per inch, so that one unit is one pixel at 72 dpi.
MetafileWriter pixelMetafile(qint16 width, qint16 height, qint16 objects)
{
    // The last argument is the number of entries in the object table, which limits how many pens,
    // brushes, fonts and palettes can exist at once.
    return MetafileWriter({0, 0, width, height, 72}, objects);
}

// Forces the alpha bits on, so that the comparison depends on the colour alone.
QRgb rgbAt(const QImage &image, int x, int y) { return image.pixel(x, y) | 0xFF000000; }

// The picture a file was played as before its playback was made faster, pixel for pixel.
QImage stored(const QString &name)
{
    // The images lie in the source tree, not in the temporary directory. QImage counts images of
    // different formats as unequal, hence the conversion to the format render() uses. A missing
    // file gives a null image and so a failed comparison.
    return QImage(QStringLiteral(PARVANE_SOURCE_DIR "/tests/pictures/metafile/played/") + name
                  + QStringLiteral(".png"))
            .convertToFormat(QImage::Format_RGB32);
}

// Overlapping lines, polylines, rectangles and ellipses at 20 units a pixel, each group with
// a pen and a brush of its own that are created, selected and deleted again.
QByteArray crowdedShapes()
{
    // 2400 x 1800 units at 1440 per inch make 120 x 90 pixels at 72 dpi.
    MetafileWriter w({0, 0, 2400, 1800, 1440}, 4);
    for (int i = 0; i < 48; ++i) {
        // Multiplying and taking the remainder scatters the shapes without random numbers, so the
        // picture is the same in each run. At i = 21 x is 8337 % 2100 = 2037, and the polyline's
        // last point at 2437 lies past the right edge at 2400.
        const qint16 x = qint16(i * 397 % 2100);
        const qint16 y = qint16(i * 241 % 1500);
        const int c = i * 29 % 256;
        // Entry 0 is free at the start of each round, so the pen lands there. Styles run from 0 to
        // 5, and widths of 0 to 2 units stay far below a pixel.
        w.pen(qint16(i % 6), qint16(i % 3), c, 255 - c, (c * 7) % 256).select(0);
        // The brush takes entry 1. Its style is hatched for i = 0, 3, 6 and so on, null where i %
        // 7 is 1 otherwise, and solid for the rest: i = 0, 1, 2 give 2, 1, 0.
        w.brush(qint16(i % 3 == 0           ? 2
                               : i % 7 == 1 ? 1
                                            : 0),
                255 - c, c, 128, qint16(i % 6))
                .select(1);
        w.moveTo(x, y).lineTo(qint16(x + 300), qint16(y + 200));
        w.record(0x0325,
                 {4, x, y, qint16(x + 100), qint16(y + 300), qint16(x + 250), qint16(y + 50),
                  qint16(x + 400), qint16(y + 350)});
        w.rectangle(x, y, qint16(x + 350), qint16(y + 250));
        // Box parameters are stored as bottom, right, top, left.
        w.record(0x0418, {qint16(y + 300), qint16(x + 400), y, x});
        // Frees both entries while their objects are still selected. Without this the four entries
        // would be used up after two rounds and later pens and brushes would be lost.
        w.record(0x01F0, {0}).record(0x01F0, {1});
    }
    return w.eof().bytes();
}

// The curved and filled shapes, with objects left selected, replaced in their entries and
// deleted while in use.
QByteArray curvedShapes()
{
    // The object numbers follow from the lowest free entry being taken. The first pen gets 0 and
    // the solid brush 1; the second pen gets 2, and deleting 0 then frees the entry of the pen in
    // use. The hatched brush moves into 0 and fills the first polygon and, after the change of
    // fill mode, the second. Selecting 1 brings back the solid brush for the ellipse, and deleting
    // 0 drops the hatched one.
    return MetafileWriter({0, 0, 120, 90, 72}, 3)
            .pen(0, 1, 0, 0, 128)
            .select(0)
            .brush(0, 200, 40, 40)
            .select(1)
            .record(0x0817, {10, 50, 0, 40, 40, 40, 0, 0})
            .record(0x0830, {40, 110, 0, 40, 40, 80, 0, 60})
            .record(0x081A, {85, 60, 45, 110, 80, 115, 45, 80})
            .pen(2, 1, 0, 120, 0)
            .deleteObject(0)
            .select(2)
            .record(0x061C, {12, 16, 85, 55, 50, 5})
            .brush(2, 0, 0, 0, 5)
            .select(0)
            .record(0x0324, {5, 5, 60, 60, 88, 30, 60, 100, 88, 5, 60})
            .record(0x0106, {2})
            .record(0x0324, {6, 70, 60, 115, 85, 70, 85, 115, 60, 70, 60, 90, 60})
            .select(1)
            .deleteObject(0)
            .record(0x0325, {3, 0, 89, 60, 45, 119, 89})
            .record(0x0418, {85, 118, 62, 92})
            .eof()
            .bytes();
}

} // namespace

// Each function ending in _data supplies the rows for the test it is named after. Rows carry a
// finished file and what is expected of the picture, so a new case seldom needs new test code.
class tst_VectorImage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void playsAtNaturalSize();
    void objectTable_data();
    void objectTable();
    void rasterOperation_data();
    void rasterOperation();
    void penWidth_data();
    void penWidth();
    void deletingSelectedPenKeepsIt();
    void hatchBackground_data();
    void hatchBackground();
    void mapping_data();
    void mapping();
    void clipping_data();
    void clipping();
    void text_data();
    void text();
    void bitmap_data();
    void bitmap();
    void polygonFillMode_data();
    void polygonFillMode();
    void pieRunsCounterClockwise();
    void handsPainterBack();
    void playsAgainAlike();
    void withoutRecordsDrawsNothing();
    void playsAsStored_data();
    void playsAsStored();

private:
    // Loads the bytes and plays them over a white image of the natural size at 72 dpi, with
    // a green brush and no pen on the painter.
    QImage render(const QByteArray &bytes, QRgb background = White);

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each data row, so the readers are installed again each time and the directory starts
// out empty.
void tst_VectorImage::init()
{
    // The program reads the metafiles' bitmaps with its own BMP reader.
    PictureReaders::install();
    m_dir = std::make_unique<QTemporaryDir>();
}

// Returns a null image when loading or playing fails. Callers check isNull() first, since a null
// image has no pixels to read.
QImage tst_VectorImage::render(const QByteArray &bytes, QRgb background)
{
    const QString path = m_dir->filePath(QStringLiteral("picture.wmf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    // Closing writes out what QFile still buffers; load() opens the path anew and would otherwise
    // miss it.
    file.close();
    CTMetafileAction picture;
    if (!picture.load(path))
        return QImage();
    // Exactly as large as the picture, so drawing that strays past the bounds cannot be seen here;
    // playsAtNaturalSize() uses a larger image for that.
    QImage image(picture.naturalSize(72), QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    // Without a pen a shape shows its fill alone, up to its edges, unless the metafile selects a
    // pen itself.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Green));
    // An empty rectangle asks for the natural size at the given resolution, which is the size the
    // image was made with.
    if (!picture.play(&painter, QRect(), 72))
        return QImage();
    return image;
}

void tst_VectorImage::playsAtNaturalSize()
{
    // 1440 units per inch at 72 dpi: 20 units a pixel, so 2880 x 1440 fills 144 x 72.
    const QByteArray bytes = MetafileWriter({0, 0, 2880, 1440, 1440}, 1)
                                     .brush(0, 0, 0, 0)
                                     .select(0)
                                     .rectangle(0, 0, 2880, 1440)
                                     .eof()
                                     .bytes();
    CTMetafileAction picture;
    const QString path = m_dir->filePath(QStringLiteral("natural.wmf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(picture.load(path));
    QCOMPARE(picture.naturalSize(72), QSize(144, 72));

    // Larger than the picture's 144 x 72, to show that playing stops at the natural size.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(White);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    QVERIFY(picture.play(&painter, QRect(), 72));
    // Ends painting before the pixels are read.
    painter.end();
    QCOMPARE(rgbAt(image, 0, 0), Black);
    // The last pixel inside, followed by the first column and the first row beyond the picture.
    QCOMPARE(rgbAt(image, 143, 71), Black);
    QCOMPARE(rgbAt(image, 144, 10), White);
    QCOMPARE(rgbAt(image, 10, 72), White);
}

void tst_VectorImage::objectTable_data()
{
    QTest::addColumn<QByteArray>("file");
    // The colour expected in the middle of a rectangle that covers the whole picture. Green means
    // that the painter still has the brush it came with.
    QTest::addColumn<QRgb>("fill");

    auto picture = [](qint16 objects) { return pixelMetafile(100, 100, objects); };
    const QRgb blue = 0xFF0000FF;
    const QRgb red = 0xFFFF0000;
    // Each Create record takes the lowest free entry; SelectObject names it.
    QTest::newRow("pen then brush, entry 0 holds the pen") << picture(2)
                                                                      .pen(0, 1, 255, 0, 0)
                                                                      .brush(0, 0, 0, 255)
                                                                      .select(0)
                                                                      .rectangle(0, 0, 100, 100)
                                                                      .eof()
                                                                      .bytes()
                                                           << Green;
    // Blue, red and black take entries 0, 1 and 2. Entry 0 is blue, so creating a brush must not
    // select it.
    QTest::newRow("brushes created before selection") << picture(3)
                                                                 .brush(0, 0, 0, 255)
                                                                 .brush(0, 255, 0, 0)
                                                                 .brush(0, 0, 0, 0)
                                                                 .select(0)
                                                                 .rectangle(0, 0, 100, 100)
                                                                 .eof()
                                                                 .bytes()
                                                      << blue;
    // Red sits in entry 1 and is in use when entry 0 is freed, so the deletion must not touch the
    // painter's brush.
    QTest::newRow("new brush selected, then the old one deleted")
            << picture(2)
                       .brush(0, 0, 0, 255)
                       .select(0)
                       .brush(0, 255, 0, 0)
                       .select(1)
                       .deleteObject(0)
                       .rectangle(0, 0, 100, 100)
                       .eof()
                       .bytes()
            << red;
    // Black moves into the freed entry 0 while red stays at 1. If entries closed up after a
    // deletion, selecting 1 would not find red.
    QTest::newRow("freed entry is taken again, the others keep theirs")
            << picture(2)
                       .brush(0, 0, 0, 255)
                       .brush(0, 255, 0, 0)
                       .deleteObject(0)
                       .brush(0, 0, 0, 0)
                       .select(1)
                       .rectangle(0, 0, 100, 100)
                       .eof()
                       .bytes()
            << red;
    // The font takes entry 0 and the palette entry 1, which leaves 2 for the brush. Skipping
    // either would shift the numbers of the objects after it.
    QTest::newRow("fonts and palettes take entries too")
            << picture(3)
                       .font(-12, 400, "Sans")
                       .record(0x00F7, {0x300, 1, 0, 0})
                       .brush(0, 0, 0, 255)
                       .select(2)
                       .rectangle(0, 0, 100, 100)
                       .eof()
                       .bytes()
            << blue;
    QTest::newRow("select before anything is created")
            << picture(2).select(0).rectangle(0, 0, 100, 100).eof().bytes() << Green;
    // The table has entries 0 and 1, so 2 is the first index past it. Selecting such an index, or
    // a negative one, changes nothing.
    QTest::newRow("index beyond the table") << picture(2)
                                                       .brush(0, 0, 0, 255)
                                                       .select(30000)
                                                       .select(2)
                                                       .select(-1)
                                                       .rectangle(0, 0, 100, 100)
                                                       .eof()
                                                       .bytes()
                                            << Green;
    // A negative count gives a table without room: the brush is lost and selecting 0 finds
    // nothing.
    QTest::newRow("negative object count")
            << picture(-1).brush(0, 0, 0, 255).select(0).rectangle(0, 0, 100, 100).eof().bytes()
            << Green;
    // Blue fills the one entry, so red finds no place. The second selection of 0 gives blue again,
    // not the newer brush.
    QTest::newRow("full table loses the new brush") << picture(1)
                                                               .brush(0, 0, 0, 255)
                                                               .select(0)
                                                               .brush(0, 255, 0, 0)
                                                               .select(0)
                                                               .rectangle(0, 0, 100, 100)
                                                               .eof()
                                                               .bytes()
                                                    << blue;
    // The same as the full table, except that deleting frees the entry first, so that red can take
    // it.
    QTest::newRow("deleted entry takes the next brush") << picture(1)
                                                                   .brush(0, 0, 0, 255)
                                                                   .select(0)
                                                                   .deleteObject(0)
                                                                   .brush(0, 255, 0, 0)
                                                                   .select(0)
                                                                   .rectangle(0, 0, 100, 100)
                                                                   .eof()
                                                                   .bytes()
                                                        << red;
    QTest::newRow("deleting the selected brush keeps it on the painter")
            << picture(1)
                       .brush(0, 0, 0, 255)
                       .select(0)
                       .deleteObject(0)
                       .rectangle(0, 0, 100, 100)
                       .eof()
                       .bytes()
            << blue;
    // Style 1 fills nothing, so the white background shows. Green here would mean that the
    // selection had been ignored.
    QTest::newRow("null brush")
            << picture(1).brush(1, 0, 0, 255).select(0).rectangle(0, 0, 100, 100).eof().bytes()
            << White;
    // The background colour belongs to the gaps of hatched brushes, as hatchBackground() checks.
    QTest::newRow("background colour leaves a solid brush alone")
            << picture(1)
                       .record(0x0201, MetafileWriter::colour(255, 0, 0))
                       .rectangle(0, 0, 100, 100)
                       .eof()
                       .bytes()
            << Green;
}

void tst_VectorImage::objectTable()
{
    QFETCH(QByteArray, file);
    QFETCH(QRgb, fill);
    const QImage image = render(file);
    QVERIFY(!image.isNull());
    QCOMPARE(rgbAt(image, 50, 50), fill);
}

void tst_VectorImage::rasterOperation_data()
{
    QTest::addColumn<int>("rop2");
    QTest::addColumn<QRgb>("expected");

    // Pen P = 0x336699 over destination D = 0x0F5AA5.
    const quint32 p = 0x336699;
    const quint32 d = 0x0F5AA5;
    // Inverting also sets the top byte, which the expected colours must not have: ~0x336699 is
    // 0xFFCC9966, and the mask leaves 0xCC9966.
    const quint32 mask = 0xFFFFFF;
    QTest::newRow("R2_BLACK") << 1 << QRgb(0);
    QTest::newRow("R2_NOTMERGEPEN") << 2 << QRgb(~(p | d) & mask);
    QTest::newRow("R2_MASKNOTPEN") << 3 << QRgb(~p & d & mask);
    QTest::newRow("R2_NOTCOPYPEN") << 4 << QRgb(~p & mask);
    QTest::newRow("R2_MASKPENNOT") << 5 << QRgb(p & ~d & mask);
    QTest::newRow("R2_NOT") << 6 << QRgb(~d & mask);
    // 0x336699 ^ 0x0F5AA5 is 0x3C3C3C, a colour that neither pen nor background has.
    QTest::newRow("R2_XORPEN") << 7 << QRgb(p ^ d);
    QTest::newRow("R2_NOTMASKPEN") << 8 << QRgb(~(p & d) & mask);
    QTest::newRow("R2_MASKPEN") << 9 << QRgb(p & d);
    QTest::newRow("R2_NOTXORPEN") << 10 << QRgb(~(p ^ d) & mask);
    QTest::newRow("R2_NOP") << 11 << QRgb(d);
    QTest::newRow("R2_MERGENOTPEN") << 12 << QRgb((~p | d) & mask);
    QTest::newRow("R2_COPYPEN") << 13 << QRgb(p);
    QTest::newRow("R2_MERGEPENNOT") << 14 << QRgb((p | ~d) & mask);
    QTest::newRow("R2_MERGEPEN") << 15 << QRgb(p | d);
    QTest::newRow("R2_WHITE") << 16 << QRgb(mask);
    // 17 lies past the last defined operation and is expected to act like 13, plain copying.
    QTest::newRow("unknown operation copies") << 17 << QRgb(p);
}

// The background passed to render() is the destination colour of the table, and a pen one pixel
// wide draws over it along row 10.
void tst_VectorImage::rasterOperation()
{
    QFETCH(int, rop2);
    QFETCH(QRgb, expected);
    const QByteArray bytes = pixelMetafile(100, 100, 1)
                                     .pen(0, 1, 0x33, 0x66, 0x99)
                                     .select(0)
                                     .record(0x0104, {qint16(rop2)})
                                     .moveTo(0, 10)
                                     .lineTo(100, 10)
                                     .eof()
                                     .bytes();
    const QImage image = render(bytes, 0xFF0F5AA5);
    QVERIFY(!image.isNull());
    QCOMPARE(image.pixel(50, 10) & 0xFFFFFF, expected);
    // The row below the line keeps the background, so an operation must not reach beyond the
    // pixels of the pen.
    QCOMPARE(image.pixel(50, 11) & 0xFFFFFF, QRgb(0x0F5AA5));
}

void tst_VectorImage::penWidth_data()
{
    QTest::addColumn<QByteArray>("file");
    // The number of black pixels down the middle column, which is the thickness of the horizontal
    // line.
    QTest::addColumn<int>("rows");

    // Draws a black line across the full width at half the height, which leaves room above and
    // below for its thickness.
    auto line = [](MetafileBounds bounds, qint16 width) {
        return MetafileWriter(bounds, 1)
                .pen(0, width, 0, 0, 0)
                .select(0)
                .moveTo(0, qint16(bounds.bottom / 2))
                .lineTo(bounds.right, qint16(bounds.bottom / 2))
                .eof()
                .bytes();
    };
    QTest::newRow("5 units at a pixel a unit") << line({0, 0, 100, 100, 72}, 5) << 5;
    // Width 0 is not invisible: it stands for the thinnest line, one pixel.
    QTest::newRow("width 0") << line({0, 0, 100, 100, 72}, 0) << 1;
    // 100 units at 20 to the pixel give 5 pixels.
    QTest::newRow("100 units at 20 a pixel") << line({0, 0, 2000, 2000, 1440}, 100) << 5;
    // 10 units would be half a pixel; the line is still drawn one pixel wide.
    QTest::newRow("under a pixel") << line({0, 0, 2000, 2000, 1440}, 10) << 1;
    // The window halves the picture, and the pen with it.
    QTest::newRow("through the window") << MetafileWriter({0, 0, 100, 100, 72}, 1)
                                                   .record(0x020C, {200, 200})
                                                   .pen(0, 12, 0, 0, 0)
                                                   .select(0)
                                                   .moveTo(0, 100)
                                                   .lineTo(200, 100)
                                                   .eof()
                                                   .bytes()
                                        << 6;
}

void tst_VectorImage::penWidth()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rows);
    const QImage image = render(file);
    QVERIFY(!image.isNull());
    // Adds 1 for each pixel that is exactly black. A softened edge in grey would not count, so the
    // widths hold for hard-edged lines.
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        black += rgbAt(image, image.width() / 2, y) == Black;
    QCOMPARE(black, rows);
}

void tst_VectorImage::deletingSelectedPenKeepsIt()
{
    // Black gets entry 0 and red entry 1. Both are deleted while red is selected, and the line is
    // still red: the painter keeps the pen it was given, whatever happens to the table.
    const QImage image = render(pixelMetafile(100, 100, 2)
                                        .pen(0, 1, 0, 0, 0)
                                        .select(0)
                                        .pen(0, 1, 255, 0, 0)
                                        .select(1)
                                        .deleteObject(1)
                                        .deleteObject(0)
                                        .moveTo(0, 50)
                                        .lineTo(100, 50)
                                        .eof()
                                        .bytes());
    QVERIFY(!image.isNull());
    QCOMPARE(rgbAt(image, 50, 50), 0xFFFF0000);
}

void tst_VectorImage::hatchBackground_data()
{
    QTest::addColumn<int>("mode");
    // What shows between the hatch lines: the red background colour in opaque mode, the white
    // image in transparent mode.
    QTest::addColumn<QRgb>("gap");
    QTest::newRow("OPAQUE") << 2 << QRgb(0xFFFF0000);
    QTest::newRow("TRANSPARENT") << 1 << White;
}

void tst_VectorImage::hatchBackground()
{
    QFETCH(int, mode);
    QFETCH(QRgb, gap);
    // Hatch 0 draws horizontal lines, so a walk down one column crosses both lines and gaps.
    const QImage image = render(pixelMetafile(100, 100, 1)
                                        .record(0x0201, MetafileWriter::colour(255, 0, 0))
                                        .record(0x0102, {qint16(mode)})
                                        .brush(2, 0, 0, 255, 0)
                                        .select(0)
                                        .rectangle(0, 0, 100, 100)
                                        .eof()
                                        .bytes());
    QVERIFY(!image.isNull());
    bool lines = false;
    bool gaps = false;
    // Looks through 40 rows, since the position and spacing of the hatch lines are not what is
    // tested. Finding both colours is enough.
    for (int y = 20; y < 60; ++y) {
        lines |= rgbAt(image, 50, y) == 0xFF0000FF;
        gaps |= rgbAt(image, 50, y) == gap;
    }
    QVERIFY(lines);
    QVERIFY(gaps);
}

void tst_VectorImage::mapping_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QPoint>("inked");
    QTest::addColumn<QPoint>("blank");

    // A 72-pixel square picture; each row fills one rectangle in black.
    auto picture = [](qint16 unitsPerInch) {
        // A side of one inch gives 72 pixels whatever the unit. With 1440 units per inch, the
        // twips rectangle of 720 x 360 units covers 36 x 18 pixels, so row 10 is inked and row 30
        // is blank.
        const qint16 side = qint16(unitsPerInch);
        return MetafileWriter({0, 0, side, side, unitsPerInch}, 1).brush(0, 0, 0, 0).select(0);
    };
    // Twips are 20 to the pixel here; y runs upwards, so the rectangle lies below y = 0.
    QTest::newRow("twips run y upwards")
            << picture(1440).record(0x0103, {6}).rectangle(0, 0, 720, -360).eof().bytes()
            << QPoint(10, 10) << QPoint(10, 30);
    // Mode 3 has 2540 units to the inch, so 1270 falls on pixel 36 and 2540 on 72: the rectangle
    // fills the lower right quarter.
    QTest::newRow("hundredths of a millimetre")
            << picture(1440).record(0x0103, {3}).rectangle(1270, -1270, 2540, -2540).eof().bytes()
            << QPoint(50, 50) << QPoint(30, 30);
    // Maps a window of 100 x 100 to a viewport of 36 x 36 that starts at (36, 36). The rectangle
    // covers the window and so ends up in the lower right quarter.
    QTest::newRow("anisotropic viewport") << picture(72)
                                                     .record(0x0103, {8})
                                                     .record(0x020C, {100, 100})
                                                     .record(0x020D, {36, 36})
                                                     .record(0x020E, {36, 36})
                                                     .rectangle(0, 0, 100, 100)
                                                     .eof()
                                                     .bytes()
                                          << QPoint(50, 50) << QPoint(30, 30);
    // The window is 100 wide and 50 high. The smaller of 72 / 100 and 72 / 50 scales both
    // directions, so the rectangle becomes 72 x 36 and row 50 stays blank; separate scales would
    // ink it.
    QTest::newRow("isotropic keeps the aspect") << picture(72)
                                                           .record(0x0103, {7})
                                                           .record(0x020C, {50, 100})
                                                           .record(0x020E, {72, 72})
                                                           .rectangle(0, 0, 100, 50)
                                                           .eof()
                                                           .bytes()
                                                << QPoint(36, 30) << QPoint(36, 50);
    // Moving the window origin to (-36, -36) shifts the drawing the other way: units 0 to 10 land
    // on pixels 36 to 46.
    QTest::newRow("window offset")
            << picture(72).record(0x020F, {-36, -36}).rectangle(0, 0, 10, 10).eof().bytes()
            << QPoint(40, 40) << QPoint(5, 5);
}

// Also the body of clipping(): the row's file inks one point and leaves the other blank.
void tst_VectorImage::mapping()
{
    // Columns are fetched by name, so clipping_data() has to use the same three names and types as
    // mapping_data().
    QFETCH(QByteArray, file);
    QFETCH(QPoint, inked);
    QFETCH(QPoint, blank);
    const QImage image = render(file);
    QVERIFY(!image.isNull());
    QCOMPARE(rgbAt(image, inked.x(), inked.y()), Black);
    QCOMPARE(rgbAt(image, blank.x(), blank.y()), White);
}

void tst_VectorImage::clipping_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QPoint>("inked");
    QTest::addColumn<QPoint>("blank");

    auto picture = [] { return pixelMetafile(100, 100, 1).brush(0, 0, 0, 0).select(0); };
    // The box is stored as bottom, right, top, left. Drawing is kept to the square from 10 to 50,
    // though the rectangle covers the whole picture.
    QTest::newRow("intersect")
            << picture().record(0x0416, {50, 50, 10, 10}).rectangle(0, 0, 100, 100).eof().bytes()
            << QPoint(30, 30) << QPoint(5, 5);
    // The opposite of the row above: the same square becomes a hole in the drawing.
    QTest::newRow("exclude")
            << picture().record(0x0415, {50, 50, 10, 10}).rectangle(0, 0, 100, 100).eof().bytes()
            << QPoint(70, 70) << QPoint(30, 30);
    // The clip set after saving must be gone once the state is restored, or (5, 5) would stay
    // white. The exclusion that follows shows that clipping still works after the restore.
    QTest::newRow("restored with the state") << picture()
                                                        .record(0x001E, {})
                                                        .record(0x0416, {50, 50, 10, 10})
                                                        .record(0x0127, {-1})
                                                        .record(0x0415, {100, 100, 60, 60})
                                                        .rectangle(0, 0, 100, 100)
                                                        .eof()
                                                        .bytes()
                                             << QPoint(5, 5) << QPoint(80, 80);
}

// QFETCH reads from the current test's table, so the shared body sees the rows of clipping_data().
void tst_VectorImage::clipping() { mapping(); }

void tst_VectorImage::text_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QRect>("inside"); // where the letters are
    QTest::addColumn<QRect>("outside"); // where they are not

    // A 200 x 100 picture with a 40-pixel font (among others) made before it is selected, and
    // red text.
    auto picture = [](qint16 align) {
        // The 40-pixel font is the middle one of three, in entry 1. Taking the first or the last
        // created font would give much smaller letters.
        return MetafileWriter({0, 0, 200, 100, 72}, 3)
                .font(-10, 400, "DejaVu Sans")
                .font(-40, 700, "DejaVu Sans")
                .font(-20, 400, "DejaVu Serif", true)
                .select(1)
                .record(0x0209, MetafileWriter::colour(255, 0, 0))
                .record(0x012E, {align});
    };
    // With alignment 0 the given point is the top left corner of the text, so the rows above 18
    // stay free.
    QTest::newRow("TextOut, top left") << picture(0).textOut(20, 20, "HHH").eof().bytes()
                                       << QRect(20, 20, 90, 40) << QRect(0, 0, 200, 18);
    // The point is now the lower right corner: the text ends at x = 180 and stands above y = 80.
    QTest::newRow("right and bottom") << picture(2 | 8).textOut(180, 80, "HHH").eof().bytes()
                                      << QRect(90, 40, 90, 40) << QRect(0, 0, 200, 35);
    // The point lies in the middle of the baseline. H has nothing below the baseline, so the rows
    // from 72 down must be empty.
    QTest::newRow("centre and baseline") << picture(6 | 24).textOut(100, 70, "HHH").eof().bytes()
                                         << QRect(50, 30, 100, 40) << QRect(0, 72, 200, 28);
    // Letters 40 units high that start at row 20 end near row 60, which leaves the rows from 62 on
    // free.
    QTest::newRow("ExtTextOut") << picture(0).extTextOut(20, 20, "HHH").eof().bytes()
                                << QRect(20, 20, 90, 40) << QRect(0, 62, 200, 38);
    // Clipped to its left half: nothing beyond x = 50.
    QTest::newRow("ExtTextOut clipped")
            << picture(0).extTextOut(20, 20, "HHHHH", 4, {0, 0, 50, 100}).eof().bytes()
            << QRect(20, 20, 30, 40) << QRect(52, 0, 148, 100);
    // Letters 60 units apart reach further than they would close together.
    QTest::newRow("ExtTextOut spacing")
            << picture(0).extTextOut(10, 20, "HH", 0, {}, {60, 60}).eof().bytes()
            << QRect(70, 20, 40, 40) << QRect(40, 20, 25, 40);
    // With alignment 1 the coordinates in the text record are ignored in favour of the current
    // position. The first H starts at (10, 20) and moves that position on by its width, so the
    // second stands beside it and not on top of it.
    QTest::newRow("current position moves on")
            << picture(1).moveTo(10, 20).textOut(0, 0, "H").textOut(0, 0, "H").eof().bytes()
            << QRect(40, 20, 40, 40) << QRect(0, 0, 200, 18);
}

void tst_VectorImage::text()
{
    QFETCH(QByteArray, file);
    QFETCH(QRect, inside);
    QFETCH(QRect, outside);
    const QImage image = render(file);
    QVERIFY(!image.isNull());
    // Counts pixels that are clearly red, since smoothed letter edges mix with the white
    // background. QRect's right() and bottom() are the last column and row inside, hence the <= in
    // the loops.
    auto reddish = [&image](const QRect &area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = QColor::fromRgb(image.pixel(x, y));
                count += c.red() > 160 && c.green() < 100 && c.blue() < 100;
            }
        }
        return count;
    };
    // The exact number depends on the font the system provides, so a low bound is enough. On
    // failure the message gives the number found.
    QVERIFY2(reddish(inside) > 40, qPrintable(QString::number(reddish(inside))));
    QCOMPARE(reddish(outside), 0);
}

void tst_VectorImage::bitmap_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("drawn");

    // Red, green over blue, yellow, stretched to the picture's 80 x 80.
    const QByteArray dib = MetafileWriter::dib(2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00});
    const QList<qint16> bits = MetafileWriter::asWords(dib);
    const QList<qint16> copy = MetafileWriter::colour(0x20, 0x00, 0xCC); // SRCCOPY 0x00CC0020
    auto picture = [] { return pixelMetafile(80, 80, 0); };
    // After the operation come the colour usage, the source height and width with its y and x,
    // then the target height and width with its y and x.
    QTest::newRow("StretchDIB")
            << picture()
                       .record(0x0F43, copy + QList<qint16> {0, 2, 2, 0, 0, 80, 80, 0, 0} + bits)
                       .eof()
                       .bytes()
            << true;
    // The same order as StretchDIB, but without the word for the colour usage.
    QTest::newRow("DibStretchBlt")
            << picture()
                       .record(0x0B41, copy + QList<qint16> {2, 2, 0, 0, 80, 80, 0, 0} + bits)
                       .eof()
                       .bytes()
            << true;
    // This record has one size for source and target. The window of 2 x 2 units stretches it over
    // the 80 pixels.
    QTest::newRow("DibBitBlt through the window")
            << picture()
                       .record(0x020C, {2, 2})
                       .record(0x0940, copy + QList<qint16> {0, 0, 2, 2, 0, 0} + bits)
                       .eof()
                       .bytes()
            << true;
    // Carries no raster operation, so the bits follow nine words of numbers. The window again does
    // the enlarging.
    QTest::newRow("SetDIBitsToDevice")
            << picture()
                       .record(0x020C, {2, 2})
                       .record(0x0D33, QList<qint16> {0, 2, 0, 0, 0, 2, 2, 0, 0} + bits)
                       .eof()
                       .bytes()
            << true;
    // The last two words of pixels are missing. The bitmap is left out, while loading and playing
    // the file still succeed.
    QTest::newRow("bits cut short")
            << picture()
                       .record(0x0F43,
                               copy + QList<qint16> {0, 2, 2, 0, 0, 80, 80, 0, 0}
                                       + bits.mid(0, bits.size() - 2))
                       .eof()
                       .bytes()
            << false;
    // A source area of 32767 x 32767 from a bitmap of 2 x 2: nothing is drawn, and the coordinates
    // must not lead to reads outside the bitmap.
    QTest::newRow("source far beyond the bitmap")
            << picture()
                       .record(0x0F43,
                               copy + QList<qint16> {0, 32767, 32767, 0, 0, 80, 80, 0, 0} + bits)
                       .eof()
                       .bytes()
            << false;
    // A true-colour bitmap may still carry a colour table: its pixels begin after it.
    const QList<qint16> withTable = MetafileWriter::asWords(
            MetafileWriter::dib(2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}, 16));
    QTest::newRow("24 bits after a colour table")
            << picture()
                       .record(0x0F43,
                               copy + QList<qint16> {0, 2, 2, 0, 0, 80, 80, 0, 0} + withTable)
                       .eof()
                       .bytes()
            << true;
    QList<qint16> huge = bits;
    // Words 0 and 1 hold the size of the bitmap header, and word 2 is the low half of the width.
    // 0x7000 claims 28672 pixels a row, while the bits are enough for 2.
    huge[2] = 0x7000; // width
    QTest::newRow("size beyond its bits")
            << picture()
                       .record(0x0F43, copy + QList<qint16> {0, 2, 2, 0, 0, 80, 80, 0, 0} + huge)
                       .eof()
                       .bytes()
            << false;
}

void tst_VectorImage::bitmap()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, drawn);
    const QImage image = render(file);
    // Checked for both kinds of row: a bitmap that cannot be used must not make the whole picture
    // fail.
    QVERIFY(!image.isNull());
    if (!drawn) {
        QCOMPARE(rgbAt(image, 20, 20), White);
        return;
    }
    // Each source pixel covers 40 x 40 pixels. The four points are the centres of these squares,
    // away from borders where scaling could mix colours.
    QCOMPARE(rgbAt(image, 20, 20), 0xFFFF0000);
    QCOMPARE(rgbAt(image, 60, 20), 0xFF00FF00);
    QCOMPARE(rgbAt(image, 20, 60), 0xFF0000FF);
    QCOMPARE(rgbAt(image, 60, 60), 0xFFFFFF00);
}

void tst_VectorImage::polygonFillMode_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QRgb>>("colours");

    // Polygon: the same square twice, in the same direction: the centre is wound twice.
    const auto polygon = [](qint16 mode) {
        // Nine points go round the square twice and end where they began. The centre is enclosed
        // twice: an even number, which ALTERNATE leaves open, but not zero, so WINDING fills it.
        return pixelMetafile(100, 100, 0)
                .record(0x0106, {mode})
                .record(0x0324,
                        {9, 10, 10, 90, 10, 90, 90, 10, 90, 10, 10, 90, 10, 90, 90, 10, 90, 10, 10})
                .eof()
                .bytes();
    };
    // PolyPolygon: a square with a smaller one inside, both the same way round, and a third
    // apart.
    const auto polyPolygon = [](qint16 mode) {
        // The first word is the number of polygons, then come their point counts 4, 4 and 3, and
        // after these the points of all three in one run.
        return pixelMetafile(100, 100, 0)
                .record(0x0106, {mode})
                .record(0x0538, {3,  4,  4,  3,  10, 10, 70, 10, 70, 70, 10, 70, 30,
                                 30, 50, 30, 50, 50, 30, 50, 80, 80, 95, 80, 95, 95})
                .eof()
                .bytes();
    };
    // Between the two squares, inside both, in the triangle apart, and outside them all. The
    // second point is the one where the fill modes differ.
    const QList<QPoint> around = {{20, 20}, {40, 40}, {90, 85}, {5, 5}};
    QTest::newRow("Polygon, ALTERNATE")
            << polygon(1) << QList<QPoint> {{50, 50}} << QList<QRgb> {White};
    QTest::newRow("Polygon, WINDING")
            << polygon(2) << QList<QPoint> {{50, 50}} << QList<QRgb> {Green};
    QTest::newRow("PolyPolygon, ALTERNATE")
            << polyPolygon(1) << around << QList<QRgb> {Green, White, Green, White};
    QTest::newRow("PolyPolygon, WINDING")
            << polyPolygon(2) << around << QList<QRgb> {Green, Green, Green, White};
}

void tst_VectorImage::polygonFillMode()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QRgb>, colours);
    const QImage image = render(file);
    QVERIFY(!image.isNull());
    // The two lists run in parallel: colour i belongs to point i.
    for (qsizetype i = 0; i < points.size(); ++i)
        QCOMPARE(rgbAt(image, points[i].x(), points[i].y()), colours[i]);
}

void tst_VectorImage::pieRunsCounterClockwise()
{
    // From three o'clock to twelve o'clock: the upper right quarter.
    const QImage image = render(pixelMetafile(200, 200, 0)
                                        .record(0x081A, {0, 100, 100, 200, 200, 200, 0, 0})
                                        .eof()
                                        .bytes());
    QVERIFY(!image.isNull());
    // The record stores the end point (100, 0) before the start point (200, 100), and both before
    // the box. Drawn clockwise, or with the two points exchanged, the pie would cover the other
    // three quarters.
    QCOMPARE(rgbAt(image, 150, 50), Green);
    QCOMPARE(rgbAt(image, 50, 50), White);
    QCOMPARE(rgbAt(image, 150, 150), White);
    QCOMPARE(rgbAt(image, 50, 150), White);
}

void tst_VectorImage::handsPainterBack()
{
    MetafileWriter writer = pixelMetafile(100, 100, 1);
    writer.record(0x0127, {-1}).record(0x0127, {-1}); // RestoreDC without SaveDC
    // Leaves ten thousand saved states open when the file ends. The painter's own state must come
    // back regardless of how many the metafile failed to restore.
    for (int i = 0; i < 10000; ++i)
        writer.record(0x001E, {});
    // Changes the things compared at the end: pen, raster operation, window and viewport,
    // background mode and font. The table has one entry, so the brush is lost and the second
    // selection takes the pen again.
    writer.pen(0, 1, 255, 0, 0)
            .select(0)
            .brush(0, 255, 0, 0)
            .select(0)
            .record(0x0104, {7})
            .record(0x0103, {2})
            .record(0x020D, {5, 5})
            .record(0x020C, {50, 50})
            .record(0x0102, {2})
            .record(0x02FB, {-12, 0, 0, 0, 400, 0, 0, 0, 0, 0x41})
            .rectangle(0, 0, 100, 100)
            .eof();
    const QString path = m_dir->filePath(QStringLiteral("state.wmf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(writer.bytes());
    file.close();
    CTMetafileAction picture;
    QVERIFY(picture.load(path));

    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(White);
    QPainter painter(&image);
    // The painter gets values far from the defaults, so that a player which merely resets it would
    // be noticed.
    const QPen pen(Qt::blue, 3);
    painter.setPen(pen);
    painter.setBrush(Qt::yellow);
    painter.setWindow(1, 2, 30, 40);
    painter.setViewport(3, 4, 50, 60);
    painter.translate(7, 8);
    const QFont font = painter.font();
    const QTransform world = painter.worldTransform();
    // Plays into a given rectangle here, unlike most tests, while the painter has a window, a
    // viewport and a translation of its own.
    QVERIFY(picture.play(&painter, QRect(0, 0, 100, 100), 72));
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), QBrush(Qt::yellow));
    // Not set by the test, so the default must be back after the XOR operation in the file.
    QCOMPARE(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
    QCOMPARE(painter.window(), QRect(1, 2, 30, 40));
    QCOMPARE(painter.viewport(), QRect(3, 4, 50, 60));
    QCOMPARE(painter.worldTransform(), world);
    QCOMPARE(painter.backgroundMode(), Qt::TransparentMode);
    QCOMPARE(painter.font(), font);
}

// Playing must leave the loaded records and the object table fit for another round. Hatching and
// curves are used because anything carried over from the first playback would easily shift them.
void tst_VectorImage::playsAgainAlike()
{
    const QByteArray bytes = pixelMetafile(60, 40, 2)
                                     .pen(1, 1, 0, 0, 0)
                                     .select(0)
                                     .brush(2, 0, 0, 255, 4)
                                     .select(1)
                                     .record(0x0418, {30, 50, 5, 5})
                                     .record(0x061C, {4, 4, 39, 59, 20, 30})
                                     .record(0x0817, {0, 30, 20, 60, 40, 60, 0, 0})
                                     .record(0x0830, {40, 30, 20, 0, 40, 60, 0, 0})
                                     .eof()
                                     .bytes();
    const QString path = m_dir->filePath(QStringLiteral("twice.wmf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    CTMetafileAction picture;
    QVERIFY(picture.load(path));
    QImage first(60, 40, QImage::Format_RGB32);
    first.fill(White);
    // Copied while still blank; painting on one image detaches it from the other, so both
    // playbacks start from the same white background.
    QImage second = first;
    {
        QPainter painter(&first);
        QVERIFY(picture.play(&painter, QRect(), 72));
    }
    {
        QPainter painter(&second);
        QVERIFY(picture.play(&painter, QRect(), 72));
    }
    QCOMPARE(first, second);
    // The cross-hatched ellipse leaves background between its blue lines.
    bool blue = false;
    bool white = false;
    for (int x = 10; x < 40; ++x) {
        // Row 17 runs through the middle of the ellipse, which reaches from 5 to 30. Finding both
        // colours rules out that the two images match because both are empty or filled solid.
        blue |= rgbAt(first, x, 17) == 0xFF0000FF;
        white |= rgbAt(first, x, 17) == White;
    }
    QVERIFY(blue);
    QVERIFY(white);
}

// A picture that was never loaded refuses to play, at its natural size as well as into a given
// rectangle, and must not have changed the painter's window by then.
void tst_VectorImage::withoutRecordsDrawsNothing()
{
    CTMetafileAction picture;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(White);
    QPainter painter(&image);
    painter.setWindow(0, 0, 5, 5);
    QVERIFY(!picture.play(&painter, QRect(), 72));
    QVERIFY(!picture.play(&painter, QRect(0, 0, 10, 10), 72));
    QCOMPARE(painter.window(), QRect(0, 0, 5, 5));
    // Accepts either form of "no size": QSize(0, 0) is null yet valid, whereas a default QSize is
    // invalid.
    QVERIFY(picture.naturalSize(72).isNull() || !picture.naturalSize(72).isValid());
}

void tst_VectorImage::playsAsStored_data()
{
    QTest::addColumn<QByteArray>("file");
    // The row name is also the file name of the stored image, without its ending. Renaming a row
    // means renaming the image.
    QTest::newRow("crowded-shapes") << crowdedShapes();
    QTest::newRow("curved-shapes") << curvedShapes();
}

void tst_VectorImage::playsAsStored()
{
    QFETCH(QByteArray, file);
    const QImage image = render(file);
    QVERIFY(!image.isNull());
    // Compares size, format and pixels at once, so a single differing pixel fails the row.
    QCOMPARE(image, stored(QString::fromLatin1(QTest::currentDataTag())));
}

// Painting text needs fonts and thus a GUI application, unlike the decoder's tests, which run
// without one.
QTEST_MAIN(tst_VectorImage)
#include "tst_vectorimage.moc"
