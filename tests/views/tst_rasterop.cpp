/*
 * Draws into a back buffer's image through painters set to different raster operations and
 * compares the pixels afterwards. QtTest runs a function ending in _data first, then its namesake
 * once for each row it added, which QFETCH reads by column name, so names and types must agree
 * between the two. The painter is let go before the image is read in every test.
 */
#include "geometry/geometryhelpers.h"
#include "views/backbuffer.h"
#include "views/rasterop.h"

#include <QTest>

namespace {

// A picture with a different colour in every pixel, so that any pixel left changed shows.
QImage patterned(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Seven and thirteen are odd, so modulo 256 red alone tells x and green alone tells y
        // below 256; 200 x 150 stays within that. At x = 40 red is 280 & 255 = 24.
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xff, (y * 13) & 0xff, (x * y) & 0xff));
    }
    return image;
}

} // namespace

class tst_RasterOp : public QObject
{
    Q_OBJECT
private slots:
    void rubberBandTwiceLeavesPicture_data();
    void rubberBandTwiceLeavesPicture();
    void modesOnWhite_data();
    void modesOnWhite();
    void rectangleCoversExactlyItsSize();
};

void tst_RasterOp::rubberBandTwiceLeavesPicture_data()
{
    // The operation travels as an int and is cast back to RasterOp in the test.
    QTest::addColumn<int>("op");
    QTest::addColumn<Qt::PenStyle>("style");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("viewport");

    const QRect pixels(0, 0, 200, 150);
    // Document units at 150 %, the contents scrolled so that the page starts off the picture.
    const QRect zoomed(-30, -12, 300, 225);
    QTest::newRow("xor, solid, unmapped")
            << int(RasterOp::Xor) << Qt::SolidLine << pixels << pixels;
    // Here x maps to x * 1.5 - 30 and y to y * 1.5 - 12, so a band corner at (20, 15) lands on (0,
    // 10.5), between two rows.
    QTest::newRow("xor, dashed, 150 %") << int(RasterOp::Xor) << Qt::DashLine << pixels << zoomed;
    QTest::newRow("not xor, dashed, unmapped")
            << int(RasterOp::NotXor) << Qt::DashLine << pixels << pixels;
    QTest::newRow("not xor, dotted, 150 %")
            << int(RasterOp::NotXor) << Qt::DotLine << pixels << zoomed;
}

void tst_RasterOp::rubberBandTwiceLeavesPicture()
{
    QFETCH(int, op);
    QFETCH(Qt::PenStyle, style);
    QFETCH(QRect, window);
    QFETCH(QRect, viewport);

    BackBuffer buffer(nullptr, QSize(200, 150));
    buffer.image() = patterned(QSize(200, 150));
    // The copy shares its pixels only until the buffer is painted on, so it keeps the untouched
    // pattern.
    const QImage before = buffer.image();

    auto drawBand = [&](QRect band) {
        // The painter lives only as long as the lambda, so drawing has ended before the caller
        // compares images.
        auto p = buffer.painter(window, viewport);
        QVERIFY(p);
        setRasterOp(p.get(), RasterOp(op));
        // Xor with black would change nothing; feedback in Xor draws in white.
        const QColor colour = RasterOp(op) == RasterOp::Xor ? Qt::white : Qt::black;
        // Width 0 makes a cosmetic pen, one device pixel wide at any zoom.
        p->setPen(QPen(colour, 0, style, Qt::FlatCap, Qt::MiterJoin));
        drawPixelRect(p.get(), band.x(), band.y(), band.width(), band.height());
        // A diagonal, where a mapped pen steps on fractional positions.
        p->drawLine(band.topLeft(), band.bottomRight());
    };

    // The band follows the pointer: each position is drawn, then erased by drawing it again.
    const QRect positions[] = {QRect(20, 15, 60, 40), QRect(20, 15, 61, 47), QRect(40, 30, 1, 1)};
    for (const QRect &band : positions) {
        drawBand(band);
        // Without this check, a band that drew nothing at all would pass the comparison below.
        QVERIFY(buffer.image() != before);
        drawBand(band);
        QCOMPARE(buffer.image(), before);
    }
}

void tst_RasterOp::modesOnWhite_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QColor>("pen");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("xor white inverts white")
            << int(RasterOp::Xor) << QColor(Qt::white) << qRgb(0, 0, 0);
    QTest::newRow("xor black leaves white")
            << int(RasterOp::Xor) << QColor(Qt::black) << qRgb(255, 255, 255);
    // Per channel this is not (255 xor 0) = 0; a white pen would leave the picture alone in this
    // mode.
    QTest::newRow("not xor black inverts white")
            << int(RasterOp::NotXor) << QColor(Qt::black) << qRgb(0, 0, 0);
    QTest::newRow("copy draws the pen")
            << int(RasterOp::Copy) << QColor(Qt::red) << qRgb(255, 0, 0);
}

void tst_RasterOp::modesOnWhite()
{
    QFETCH(int, op);
    QFETCH(QColor, pen);
    QFETCH(QRgb, expected);
    BackBuffer buffer(nullptr, QSize(10, 10));
    buffer.image().fill(Qt::white);
    auto p = buffer.painter();
    setRasterOp(p.get(), RasterOp(op));
    p->setPen(QPen(pen, 0));
    p->drawPoint(4, 4);
    p.reset();
    // The picture stays opaque whatever the operation did to the colour.
    QCOMPARE(buffer.image().pixel(4, 4), expected);
    QCOMPARE(buffer.image().pixel(5, 4), qRgb(255, 255, 255));
}

void tst_RasterOp::rectangleCoversExactlyItsSize()
{
    BackBuffer buffer(nullptr, QSize(30, 30));
    buffer.image().fill(Qt::white);
    auto p = buffer.painter();
    p->setPen(QPen(Qt::black, 0));
    // Covers columns 10 to 14 and rows 10 to 13. QPainter::drawRect with the same numbers and pen
    // would reach one pixel further right and down.
    drawPixelRect(p.get(), 10, 10, 5, 4);
    p.reset();
    const QImage &image = buffer.image();
    const QRgb black = qRgb(0, 0, 0);
    QCOMPARE(image.pixel(10, 10), black);
    QCOMPARE(image.pixel(14, 13), black);
    // The first column past the right edge, then the first row past the bottom one.
    QCOMPARE(image.pixel(15, 13), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(14, 14), qRgb(255, 255, 255));
}

QTEST_MAIN(tst_RasterOp)
#include "tst_rasterop.moc"
