/*
 * Draws pictures into outlines with CTStretch and checks the pixels that come out. Pictures are
 * plain colours, four coloured quarters or a gradient, so a wrong place, turn or size shows as a
 * wrong colour at a known point. Three ways of drawing are covered: scale keeps the proportions
 * and fills up with white, clip cuts the picture at an offset, and stretch bends it along the
 * outline with a mesh whose vertices can be read afterwards. The last test repeats all three for a
 * part of the outline and compares it with the whole drawing.
 */
#include "pictures/stretch.h"

#include "geometry/node.h"
#include "geometry/rectshape.h"
#include "geometry/shape.h"
#include "geometry/shapeoutline.h"

#include <QPainter>
#include <QTest>

#include <numbers>

namespace {

// Written with full alpha because QImage::pixel() reports RGB32 pixels as opaque; the comparisons
// are then exact.
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Black = 0xFF000000;

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Red, green, blue and black quarters: top-left, top-right, bottom-right, bottom-left.
QImage quarters(int w, int h)
{
    // Starts out red, so the three rectangles below leave just the top-left quarter in that
    // colour. Subtracting the half from the side lets odd sizes come out without a gap: a width of
    // 5 is split into 2 and 3.
    QImage image = filled(w, h, Red);
    QPainter painter(&image);
    painter.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(Green));
    painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(Blue));
    painter.fillRect(0, h / 2, w / 2, h - h / 2, QColor(Black));
    return image;
}

// Rows (or columns) that are white across the whole result.
QList<int> whiteRows(const QImage &image, bool columns)
{
    // The inner loop stops at the first pixel that is not white. Callers convert to RGB32 first,
    // since a pixel with any transparency would not equal White.
    QList<int> rows;
    const int count = columns ? image.width() : image.height();
    const int length = columns ? image.height() : image.width();
    for (int r = 0; r < count; ++r) {
        bool white = true;
        for (int k = 0; k < length && white; ++k)
            white = (columns ? image.pixel(r, k) : image.pixel(k, r)) == White;
        if (white)
            rows.append(r);
    }
    return rows;
}

// Both ends are included: range(0, 24) has 25 values. If from is greater than to, the list is
// empty.
QList<int> range(int from, int to)
{
    QList<int> values;
    for (int v = from; v <= to; ++v)
        values.append(v);
    return values;
}

} // namespace

class tst_Stretch : public QObject
{
    Q_OBJECT
private slots:
    void scaleLetterboxes_data();
    void scaleLetterboxes();
    void scaleTurnsWithTheOutline();
    void scaleOfNothingIsEmpty();
    void clipShiftsByTheOffset_data();
    void clipShiftsByTheOffset();
    void stretchEnlargesSmallPictures_data();
    void stretchEnlargesSmallPictures();
    void stretchMeshFollowsARectangle();
    void stretchMeshFollowsCurves();
    void stretchKeepsQuartersInPlace();
    void stretchFallsBackToScale();
    void stretchedPictureStaysWhole_data();
    void stretchedPictureStaysWhole();
    void partMatchesTheWhole_data();
    void partMatchesTheWhole();
};

void tst_Stretch::scaleLetterboxes_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<bool>("columns");
    QTest::addColumn<QList<int>>("white");
    // The canvas is 200 x 200 with the picture at y 50: bands of 25 above and below.
    QTest::newRow("wide picture, square frame")
            << QSize(200, 100) << QRect(0, 0, 100, 100) << false << range(0, 24) + range(75, 99);
    // The canvas is 400 x 200 with the picture at x 150.
    QTest::newRow("tall picture, wide frame")
            << QSize(100, 200) << QRect(0, 0, 200, 100) << true << range(0, 74) + range(125, 199);
    // Both are 2:1, so nothing is left to fill. The frame starts at (10, 10) to show that its
    // position does not move the picture within the result.
    QTest::newRow("same aspect") << QSize(50, 25) << QRect(10, 10, 200, 100) << false
                                 << QList<int>();
    // The canvas would be 3000 x 3000; at the frame's size the line stays a line.
    QTest::newRow("long line") << QSize(3000, 1) << QRect(0, 0, 100, 100) << false
                               << range(0, 49) + range(51, 99);
}

void tst_Stretch::scaleLetterboxes()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, frame);
    QFETCH(bool, columns);
    QFETCH(QList<int>, white);
    // The far corner is computed from the size because QRect::bottomRight() lies one short of it:
    // 99 and not 100 for a width of 100 that starts at 0.
    CTShape shape(frame.topLeft(), frame.topLeft() + QPoint(frame.width(), frame.height()), true);
    const QImage result = CTStretch()
                                  .scale(&shape, filled(picture.width(), picture.height(), Red))
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(result.size(), frame.size());
    QCOMPARE(whiteRows(result, columns), white);
    QCOMPARE(result.pixel(result.width() / 2, result.height() / 2), Red);
}

void tst_Stretch::scaleTurnsWithTheOutline()
{
    CTShape shape(QPoint(0, 0), QPoint(100, 100), true);
    shape.rotate(QPoint(50, 50), std::numbers::pi / 6);
    // The outline has to be told that the shape was turned, or it could still answer with what it
    // worked out for the unturned one.
    shape.outline()->invalidate();
    const QImage result = CTStretch().scale(&shape, quarters(100, 100)).toImage();
    const QRect r = shape.boundingRect();
    // The outline's mask may end a pixel or two short of the rounded bounding box.
    QVERIFY(std::abs(result.width() - r.width()) <= 2
            && std::abs(result.height() - r.height()) <= 2);
    // The corners of the bounding box lie outside the turned square: masked away.
    QCOMPARE(qAlpha(result.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(result.pixel(r.width() - 1, r.height() - 1)), 0);
    // The top-left quarter turns clockwise by 30 degrees about the centre.
    const QPointF centre(r.width() / 2.0, r.height() / 2.0);
    // With y pointing down, the middle of the top-left quarter lies at 45 + 180 = 225 degrees;
    // turned by 30 it is at 255. Thirty pixels that way is about (-8, -29) from the centre, 45
    // degrees away from either edge of the red quarter.
    const double angle = std::numbers::pi / 4 + std::numbers::pi / 6 + std::numbers::pi;
    const QPointF inTopLeft = centre + QPointF(std::cos(angle), std::sin(angle)) * 30;
    QCOMPARE(result.pixel(inTopLeft.toPoint()), Red);
    // The same point mirrored through the centre, which falls into the quarter diagonally
    // opposite.
    const QPointF inBottomRight = centre - (inTopLeft - centre);
    QCOMPARE(result.pixel(inBottomRight.toPoint()), Blue);
}

void tst_Stretch::scaleOfNothingIsEmpty()
{
    CTShape square(QPoint(0, 0), QPoint(100, 100), true);
    // Nothing to draw and nowhere to draw it are both answered with a null pixmap: a null picture
    // here, an outline without height below.
    QVERIFY(CTStretch().scale(&square, QImage()).isNull());
    CTShape flat(QPoint(0, 0), QPoint(100, 0), true);
    QVERIFY(CTStretch().scale(&flat, filled(10, 10, Red)).isNull());
    QVERIFY(CTStretch().stretch(&flat, filled(10, 10, Red)).isNull());
}

void tst_Stretch::clipShiftsByTheOffset_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("origin") << QPoint(0, 0);
    QTest::newRow("inside") << QPoint(10, 20);
}

void tst_Stretch::clipShiftsByTheOffset()
{
    QFETCH(QPoint, offset);
    QImage picture = filled(60, 60, Red);
    // A single marked pixel at the offset: a shift wrong by one in either direction would bring
    // red to the result's first pixel.
    picture.setPixel(offset, Blue);
    CTShape shape(QPoint(5, 5), QPoint(45, 45), true);
    const QImage result = CTStretch().clip(&shape, picture, offset.x(), offset.y()).toImage();
    // The offset names the picture's pixel that lands at the result's top left; the shape's own
    // position of (5, 5) is not added. Setting the alpha bits limits the comparison to the colour.
    QCOMPARE(result.pixel(0, 0) | 0xFF000000, Blue);
    QCOMPARE(result.pixel(1, 1) | 0xFF000000, Red);
}

void tst_Stretch::stretchEnlargesSmallPictures_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("work");
    // A side below 300 is raised to 300 on its own, without regard to the proportions: 100 x 50
    // becomes 300 x 300, while 600 x 150 keeps its width and becomes 600 x 300.
    QTest::newRow("small") << QSize(100, 50) << QSize(300, 300);
    QTest::newRow("large") << QSize(400, 500) << QSize(400, 500);
    QTest::newRow("one side small") << QSize(600, 150) << QSize(600, 300);
}

void tst_Stretch::stretchEnlargesSmallPictures()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, work);
    CTShape shape(QPoint(0, 0), QPoint(120, 80), true);
    CTStretch stretch;
    QVERIFY(!stretch.stretch(&shape, filled(picture.width(), picture.height(), Red)).isNull());
    // The work size belongs to the stretch just done, so the same object has to be asked
    // afterwards.
    QCOMPARE(stretch.workSize(), work);
}

void tst_Stretch::stretchMeshFollowsARectangle()
{
    CTRectShape shape(QRect(20, 30, 160, 100));
    CTStretch stretch;
    const QPixmap result = stretch.stretch(&shape, filled(100, 50, Red));
    QCOMPARE(stretch.meshColumns(), 16);
    QCOMPARE(stretch.meshRows(), 16);
    // Vertex positions count from the top left of the bounding box, so the shape's own place at
    // (20, 30) does not show in them. The last pixel is at the size minus one.
    const QRect r = shape.boundingRect();
    const int right = r.width() - 1;
    const int bottom = r.height() - 1;
    // Sixteen cells have seventeen vertices along a side, so the index runs from 0 to 16
    // inclusive. The first argument of vertex() is the column, the second the row.
    for (int k = 0; k <= 16; ++k) {
        const QPoint top = stretch.vertex(k, 0).position;
        const QPoint base = stretch.vertex(k, 16).position;
        const QPoint left = stretch.vertex(0, k).position;
        const QPoint rightSide = stretch.vertex(16, k).position;
        QCOMPARE(top.y(), 0);
        QCOMPARE(base.y(), bottom);
        QCOMPARE(left.x(), 0);
        QCOMPARE(rightSide.x(), right);
        QVERIFY(top.x() >= 0 && top.x() <= right);
        QVERIFY(left.y() >= 0 && left.y() <= bottom);
        // Strictly growing positions mean that no cell along the top is folded over or empty.
        if (k > 0) // in order along each side
            QVERIFY(top.x() > stretch.vertex(k - 1, 0).position.x());
    }
    QVERIFY(!result.isNull());
    const QImage image = result.toImage();
    QCOMPARE(image.pixel(r.width() / 2, r.height() / 2) | 0xFF000000, Red);
}

void tst_Stretch::stretchMeshFollowsCurves()
{
    // An ellipse: four curved segments between its four reference corners.
    CTShape shape(QPoint(0, 0), QPoint(200, 120), false);
    CTStretch stretch;
    const QPixmap result = stretch.stretch(&shape, quarters(100, 100));
    QVERIFY(!result.isNull());
    QCOMPARE(stretch.meshColumns(), 16);
    const QRect r = shape.boundingRect();
    const QPointF centre((r.width() - 1) / 2.0, (r.height() - 1) / 2.0);
    const double rx = (r.width() - 1) / 2.0;
    const double ry = (r.height() - 1) / 2.0;
    // Dividing by the radii turns the ellipse into a circle of radius 1, so a distance near 1
    // means on the outline. The tolerance of 0.05 is about five pixels along a radius of 100 and
    // leaves room for rounding and for curves drawn as short lines.
    auto onEllipse = [&](QPoint p) {
        const double dx = (p.x() - centre.x()) / rx;
        const double dy = (p.y() - centre.y()) / ry;
        return std::abs(std::sqrt(dx * dx + dy * dy) - 1) < 0.05;
    };
    for (int k = 0; k <= 16; ++k) {
        // The four sides of the mesh together have to run along the whole ellipse, although none
        // of them is straight. The message gives the index that failed.
        QVERIFY2(onEllipse(stretch.vertex(k, 0).position), qPrintable(QString::number(k)));
        QVERIFY(onEllipse(stretch.vertex(k, 16).position));
        QVERIFY(onEllipse(stretch.vertex(0, k).position));
        QVERIFY(onEllipse(stretch.vertex(16, k).position));
    }
    // The picture's quarters stay in their corners of the ellipse.
    const QImage image = result.toImage().convertToFormat(QImage::Format_RGB32);
    // About (-0.5, -0.33) from the centre in units of the radii, a distance of 0.6: well inside
    // the ellipse and clear of the lines between the quarters. The other three points mirror it.
    QCOMPARE(image.pixel(r.width() / 4, r.height() / 3), Red);
    QCOMPARE(image.pixel(3 * r.width() / 4, r.height() / 3), Green);
    QCOMPARE(image.pixel(3 * r.width() / 4, 2 * r.height() / 3), Blue);
    QCOMPARE(image.pixel(r.width() / 4, 2 * r.height() / 3), Black);
}

void tst_Stretch::stretchKeepsQuartersInPlace()
{
    CTShape shape(QPoint(0, 0), QPoint(160, 160), true);
    const QImage image = CTStretch()
                                 .stretch(&shape, quarters(50, 50))
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
    // Each quarter covers 80 x 80 of the 160 x 160 result, so 40 and 120 are the middles of the
    // quarters.
    QCOMPARE(image.pixel(40, 40), Red);
    QCOMPARE(image.pixel(120, 40), Green);
    QCOMPARE(image.pixel(120, 120), Blue);
    QCOMPARE(image.pixel(40, 120), Black);
    QCOMPARE(image.pixel(1, 1), Red); // the corners are covered too
    QCOMPARE(image.pixel(158, 158), Blue);
}

void tst_Stretch::stretchFallsBackToScale()
{
    // Only three reference corners: the mesh cannot follow, the picture is scaled.
    CTShape shape(QPoint(0, 0), QPoint(100, 100), true);
    // Clearing the state of one node takes away one of the four reference corners. The cast is
    // needed because node() gives a const pointer.
    const_cast<CTNode *>(shape.node(2))->setState(false);
    const QImage picture = filled(200, 100, Red);
    const QImage stretched = CTStretch().stretch(&shape, picture).toImage();
    const QImage scaled = CTStretch().scale(&shape, picture).toImage();
    // Equality with scale() is the real check. The count below makes sure that it was the
    // letterboxed picture: 200 x 100 in a square of 100 leaves 25 white rows above and 25 below,
    // where a stretched one would leave none.
    QCOMPARE(stretched, scaled);
    QCOMPARE(whiteRows(stretched.convertToFormat(QImage::Format_RGB32), false).size(), 50);
}

void tst_Stretch::stretchedPictureStaysWhole_data()
{
    QTest::addColumn<bool>("rectangle");
    QTest::addColumn<QPoint>("corner");
    QTest::newRow("ellipse") << false << QPoint(300, 180);
    QTest::newRow("tall ellipse") << false << QPoint(120, 260);
    QTest::newRow("rectangle") << true << QPoint(260, 140);
}

// Red grows to the right and green downwards in the picture, and so they must in every row and
// column of the stretched one: a cell's triangle drawn past its own edges over its neighbours'
// shows as a step back. Neighbouring triangles may round to one picture pixel apart (3 levels).
void tst_Stretch::stretchedPictureStaysWhole()
{
    QFETCH(bool, rectangle);
    QFETCH(QPoint, corner);
    // Over 100 pixels the value climbs from 0 to 99 * 255 / 99 = 255, by 2 or 3 levels a pixel.
    // One picture pixel is therefore worth at most 3 levels, which is the limit used at the end.
    QImage picture(100, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / 99, y * 255 / 99, 0));
    CTShape shape(QPoint(0, 0), corner, rectangle);
    const QImage image
            = CTStretch().stretch(&shape, picture).toImage().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    // The picture's edge pixels are left to the border: only the inside is compared.
    auto inside = [&](int x, int y) {
        for (int dy = -2; dy <= 2; dy += 2)
            for (int dx = -2; dx <= 2; dx += 2)
                if (!image.valid(x + dx, y + dy) || qAlpha(image.pixel(x + dx, y + dy)) != 255)
                    return false;
        return true;
    };
    // Returns the largest fall between neighbours along the rows (red) or the columns (green), and
    // 0 if the values never fall. For 120, 123, 118 it is 5.
    auto stepBack = [&](bool rows) {
        int worst = 0;
        const int lines = rows ? image.height() : image.width();
        const int length = rows ? image.width() : image.height();
        for (int l = 0; l < lines; ++l) {
            int previous = -1;
            for (int k = 0; k < length; ++k) {
                const int x = rows ? k : l;
                const int y = rows ? l : k;
                if (!inside(x, y)) {
                    // Starts afresh after a border pixel, so that values on two sides of a gap are
                    // not compared as neighbours.
                    previous = -1;
                    continue;
                }
                const int value = rows ? qRed(image.pixel(x, y)) : qGreen(image.pixel(x, y));
                if (previous >= 0)
                    worst = std::max(worst, previous - value);
                previous = value;
            }
        }
        return worst;
    };
    const int across = stepBack(true);
    const int down = stepBack(false);
    // Both results go into the message, so a failure tells whether rows or columns are broken and
    // by how much.
    QVERIFY2(across <= 3 && down <= 3, qPrintable(QString("%1 %2").arg(across).arg(down)));
}

// The moc output is included because a class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(tst_Stretch)
#include "tst_stretch.moc"

void tst_Stretch::partMatchesTheWhole_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("turn");
    QTest::addColumn<QRect>("part");
    // Three parts for each of the three modes make nine rows. The one across the edge starts at x
    // -10, so its first ten columns lie outside the outline and have to come out transparent.
    for (int mode = 0; mode < 3; ++mode) {
        const char *name = mode == 0 ? "clip" : mode == 1 ? "scale" : "stretch";
        QTest::addRow("%s, middle", name) << mode << 0.0 << QRect(30, 40, 50, 60);
        QTest::addRow("%s, across the edge", name) << mode << 0.0 << QRect(-10, 90, 60, 40);
        QTest::addRow("%s, turned", name) << mode << std::numbers::pi / 7 << QRect(40, 50, 80, 70);
    }
}

// Drawing part of an outline gives the pixels of that part of the whole, transparent outside
// the outline alike.
void tst_Stretch::partMatchesTheWhole()
{
    QFETCH(int, mode);
    QFETCH(double, turn);
    QFETCH(QRect, part);
    CTShape shape(QPoint(0, 0), QPoint(120, 150), true);
    if (turn != 0) {
        shape.rotate(QPoint(60, 75), turn);
        // Needed only after a turn, as in scaleTurnsWithTheOutline: the outline must be worked out
        // anew.
        shape.outline()->invalidate();
    }
    const QImage picture = quarters(90, 100);
    // One function draws both the whole and the part, so they differ in nothing but setPart(). The
    // clip offset is not zero, so the part's own shift has to be added to it and must not replace
    // it.
    const auto draw = [&](CTStretch &stretch) {
        if (mode == 0)
            return stretch.clip(&shape, picture, 5, 7).toImage();
        if (mode == 1)
            return stretch.scale(&shape, picture).toImage();
        return stretch.stretch(&shape, picture).toImage();
    };
    CTStretch whole;
    const QImage all = draw(whole);
    CTStretch some;
    some.setPart(part, 1);
    const QImage seen = draw(some);
    // The result has the size of the part asked for, even where the part reaches past the outline.
    QCOMPARE(seen.size(), part.size());
    int differing = 0;
    int shown = 0;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            // The part is given in pixels of the whole drawing, so pixel (0, 0) of a part at (30,
            // 40) is compared with pixel (30, 40) of the whole. Outside the whole, a transparent
            // pixel is expected.
            const QPoint p = part.topLeft() + QPoint(x, y);
            const QRgb expected = all.valid(p) ? all.pixel(p) : 0;
            const QRgb got = seen.pixel(x, y);
            // Where nothing is to be seen the colour does not matter, so transparent pixels are
            // compared by alpha alone and the others exactly.
            const bool same = qAlpha(expected) == 0 ? qAlpha(got) == 0 : got == expected;
            differing += same ? 0 : 1;
            shown += qAlpha(got) ? 1 : 0;
        }
    }
    QCOMPARE(differing, 0);
    // Two empty drawings would also agree, so more than half of the part has to be visible. Across
    // the edge, 50 of 60 columns can show: 2000 of 2400 pixels, with more than 1200 needed.
    QVERIFY(shown > part.width() * part.height() / 2);
}
