/*
 * Checks the hatch patterns of CTPatternEdit: where their lines fall, which of the two pens draws
 * them, what stays untouched, and how a pattern is compared, written and read. Drawing is tested
 * through pixmap, drawPattern, fillRect and fillPolygon, on a ground whose colour differs from
 * what the pattern should paint. Line positions count from the corner of the hatch area, which
 * lies 10 outside the target when clipping and on the target itself when not. Reading depends on
 * attribute order, so the tests of the written text and of the reader belong together.
 */
#include "document/fills/patternedit.h"

#include "xmlfixture.h"

#include <QPainter>
#include <QPolygon>
#include <QTest>

namespace {

const QRgb red = qRgb(255, 0, 0);
const QRgb blue = qRgb(0, 0, 255);
const QRgb green = qRgb(0, 255, 0);
const QRgb white = qRgb(255, 255, 255);

// First pen red, second pen blue, so that each line tells which pen drew it.
CTPatternEdit twoPens(int style, int width)
{
    // The background stays the default white, so a pixel is red, blue or white unless something
    // other than the pattern painted it.
    CTPatternEdit pattern;
    pattern.setPatternStyle(style);
    pattern.setPatternWidth(width);
    pattern.setPenFColor(QColor(red));
    pattern.setPenSColor(QColor(blue));
    return pattern;
}

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool onlyColour(const QImage &image, const QRect &area, QRgb colour)
{
    // QRect's bottom and right are the last pixels inside, hence <= in both loops. An empty area
    // passes.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != colour)
                return false;
    return true;
}

// The colour of each row at column x, from top to bottom.
QList<QRgb> column(const QImage &image, int x)
{
    QList<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        colours.append(image.pixel(x, y));
    return colours;
}

} // namespace

Q_DECLARE_METATYPE(CTPatternEdit)

class tst_PatternEdit : public QObject
{
    Q_OBJECT
private slots:
    void defaultIsWhite();
    void horizontalRowsFollowHatchCorner();
    void unclippedRowsFollowTarget();
    void backgroundOnly_data();
    void backgroundOnly();
    void everyStyleStaysInsideClip_data();
    void everyStyleStaysInsideClip();
    void linePixels_data();
    void linePixels();
    void entryPointsLeavePainterState();
    void polygonClipsToInside();
    void equality_data();
    void equality();
    void writesAttributesInOrder();
    void roundTrip_data();
    void roundTrip();
    void readsByPosition_data();
    void readsByPosition();
};

void tst_PatternEdit::defaultIsWhite()
{
    const QImage image = CTPatternEdit().pixmap(100, 50);
    QCOMPARE(image.size(), QSize(100, 50));
    QVERIFY(onlyColour(image, image.rect(), white));
}

void tst_PatternEdit::horizontalRowsFollowHatchCorner()
{
    // The hatch area starts 10 above the image, so rows fall at y = -6, -2, 2, 6 ...
    const QImage image = twoPens(1, 4).pixmap(100, 50);
    QList<QRgb> expected(50, white);
    // Rows are 4 apart and the pens take turns, so each pen repeats every 8. From y = -10 the
    // first row is -6 in red, then -2 in blue, so inside the image 2 is red and 6 is blue.
    for (int y = 2; y < 50; y += 8) {
        expected[y] = red;
        expected[y + 4] = blue;
    }
    // The middle and both outer columns are compared, since a row must reach from edge to edge.
    QCOMPARE(column(image, 50), expected);
    QCOMPARE(column(image, 0), expected);
    QCOMPARE(column(image, 99), expected);
}

void tst_PatternEdit::unclippedRowsFollowTarget()
{
    QImage image = filled(100, 50, green);
    QPainter painter(&image);
    // Sets the colour in which the area's outline is drawn, so it can be told apart from the
    // pattern's white background.
    painter.setBackground(QColor(green));
    twoPens(1, 4).drawPattern(&painter, QRect(0, 0, 100, 50), false);
    painter.end();
    QList<QRgb> expected(50, white);
    expected[0] = green; // the area's own outline, drawn in the painter's background colour
    expected[49] = green;
    // Without clipping, rows count from the target's top: 4 is row 1 in red, 8 is row 2 in blue,
    // and the last is 48, row 12, in blue.
    for (int y = 4; y < 49; y += 4)
        expected[y] = (y / 4) % 2 ? red : blue;
    QCOMPARE(column(image, 50), expected);
}

void tst_PatternEdit::backgroundOnly_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::newRow("style 0") << 0 << 4;
    // A spacing below 1 would make every row loop endless.
    QTest::newRow("lines, width 0") << 1 << 0;
    QTest::newRow("grid, width -3") << 3 << -3;
    QTest::newRow("dots, width 0") << 13 << 0;
    QTest::newRow("pies, width -1") << 31 << -1;
}

void tst_PatternEdit::backgroundOnly()
{
    QFETCH(int, style);
    QFETCH(int, width);
    CTPatternEdit pattern = twoPens(style, width);
    // The pattern's own background is green here, so a red or blue pixel would betray a line.
    pattern.setBkgColor(QColor(green));
    const QImage image = pattern.pixmap(60, 40);
    QVERIFY(onlyColour(image, image.rect(), green));
}

void tst_PatternEdit::everyStyleStaysInsideClip_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("drawsLines");
    for (int style = 0; style < 32; ++style)
        QTest::addRow("style %d", style) << style << (style != 0);
    // 32 and -1 are the nearest values on either side of the known styles 0 to 31.
    QTest::newRow("style 32") << 32 << false;
    QTest::newRow("style -1") << -1 << false;
}

void tst_PatternEdit::everyStyleStaysInsideClip()
{
    QFETCH(int, style);
    QFETCH(bool, drawsLines);
    QImage image = filled(90, 70, green);
    QPainter painter(&image);
    twoPens(style, 4).fillRect(&painter, 10, 10, 60, 40);
    painter.end();
    const QRect target(10, 10, 60, 40);
    // Taking the target out of the image leaves the border around it as a few rectangles, each of
    // which must still be green.
    const QRegion outside = QRegion(image.rect()) - target;
    for (const QRect &r : outside)
        QVERIFY(onlyColour(image, r, green));
    bool hasPen = false;
    bool hasGreen = false;
    for (int y = target.top(); y <= target.bottom(); ++y) {
        for (int x = target.left(); x <= target.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            hasPen = hasPen || pixel == red || pixel == blue;
            hasGreen = hasGreen || pixel == green;
        }
    }
    // Style 0 is known but has no lines: it paints the background and neither pen appears.
    QCOMPARE(hasPen, drawsLines);
    // Known styles cover the whole target; an unknown one leaves it as it was.
    QCOMPARE(hasGreen, style < 0 || style > 31);
}

void tst_PatternEdit::linePixels_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("expected");
    // Style 3 draws its columns after its rows: at (2, 6) row 4 (second pen) crosses column 3
    // (first pen), and the column wins.
    QTest::newRow("grid, column over row") << 3 << QPoint(2, 6) << red;
    // Here row 3 (first pen) crosses column 4 (second pen), so the blue pixel once more comes from
    // the column drawn last.
    QTest::newRow("grid, row") << 3 << QPoint(6, 2) << blue;
    // Diagonals count from the hatch area's corner (-10, -10); the main one is line 0.
    QTest::newRow("falling, main") << 4 << QPoint(5, 5) << blue;
    QTest::newRow("falling, below") << 4 << QPoint(5, 9) << red;
    QTest::newRow("falling, above") << 4 << QPoint(9, 5) << red;
    QTest::newRow("falling, second below") << 4 << QPoint(5, 13) << blue;
    // A rising line is told by x + y: 50 is the main one in blue, 46 and 54 are its neighbours in
    // red, and 48 falls between two lines and shows the background.
    QTest::newRow("rising, main") << 5 << QPoint(25, 25) << blue;
    QTest::newRow("rising, before") << 5 << QPoint(23, 23) << red;
    QTest::newRow("rising, after") << 5 << QPoint(27, 27) << red;
    QTest::newRow("rising, between") << 5 << QPoint(24, 24) << white;
}

void tst_PatternEdit::linePixels()
{
    QFETCH(int, style);
    QFETCH(QPoint, point);
    QFETCH(QRgb, expected);
    QCOMPARE(twoPens(style, 4).pixmap(40, 40).pixel(point), expected);
}

void tst_PatternEdit::entryPointsLeavePainterState()
{
    QImage image = filled(50, 50, green);
    QPainter painter(&image);
    // The pen and brush differ from both the painter's defaults and the pattern's colours, so
    // anything but a true restore is noticed.
    const QPen pen(Qt::darkCyan, 3);
    const QBrush brush(Qt::darkYellow, Qt::Dense4Pattern);
    painter.setPen(pen);
    painter.setBrush(brush);
    const CTPatternEdit pattern = twoPens(14, 5);

    pattern.fillRect(&painter, 5, 6, 20, 10);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), brush);
    // fillRect leaves its rectangle behind as the painter's clip.
    QVERIFY(painter.hasClipping());
    QCOMPARE(painter.clipBoundingRect().toRect(), QRect(5, 6, 20, 10));

    pattern.fillPolygon(&painter, QPolygon({QPoint(0, 0), QPoint(40, 0), QPoint(0, 40)}), 0, 0);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), brush);
    // fillPolygon ends with no clip at all, and so also drops the one left by fillRect above. A
    // caller that needs a clip has to set it again.
    QVERIFY(!painter.hasClipping());
}

void tst_PatternEdit::polygonClipsToInside()
{
    QImage image = filled(60, 60, green);
    QPainter painter(&image);
    // Style 0 paints only the background, so the samples below cannot hit a line by chance.
    CTPatternEdit pattern = twoPens(0, 4);
    pattern.setBkgColor(QColor(white));
    pattern.fillPolygon(&painter, QPolygon({QPoint(10, 10), QPoint(50, 10), QPoint(10, 50)}));
    painter.end();
    QCOMPARE(image.pixel(15, 15), white);
    // This point is within the triangle's bounding box but past its slanted side, while (5, 5)
    // below is outside the box too.
    QCOMPARE(image.pixel(45, 45), green);
    QCOMPARE(image.pixel(5, 5), green);
}

void tst_PatternEdit::equality_data()
{
    // A CTPatternEdit can be a table column because it is declared as a metatype above the class;
    // the values travel in a QVariant.
    QTest::addColumn<CTPatternEdit>("other");
    QTest::addColumn<bool>("equal");
    // Changes one field of a default pattern. There is one row for each of the seven values that
    // are written to XML, so a value left out of operator== makes its row fail.
    const auto changed = [](auto change) {
        CTPatternEdit pattern;
        change(pattern);
        return pattern;
    };
    QTest::newRow("same") << CTPatternEdit() << true;
    QTest::newRow("width") << changed([](CTPatternEdit &p) { p.setPatternWidth(5); }) << false;
    QTest::newRow("style") << changed([](CTPatternEdit &p) { p.setPatternStyle(2); }) << false;
    QTest::newRow("first pen width") << changed([](CTPatternEdit &p) { p.setThickF(2); }) << false;
    QTest::newRow("second pen width") << changed([](CTPatternEdit &p) { p.setThickS(3); }) << false;
    QTest::newRow("background") << changed([](CTPatternEdit &p) { p.setBkgColor(Qt::red); })
                                << false;
    QTest::newRow("first pen") << changed([](CTPatternEdit &p) { p.setPenFColor(Qt::red); })
                               << false;
    QTest::newRow("second pen") << changed([](CTPatternEdit &p) { p.setPenSColor(Qt::red); })
                                << false;
}

void tst_PatternEdit::equality()
{
    QFETCH(CTPatternEdit, other);
    QFETCH(bool, equal);
    const CTPatternEdit reference;
    QCOMPARE(reference == other, equal);
    QCOMPARE(reference != other, !equal);
    // Assignment is checked on the same rows, so each field must be copied as well as compared.
    CTPatternEdit copy;
    copy = other;
    QVERIFY(copy == other);
}

void tst_PatternEdit::writesAttributesInOrder()
{
    // The order is as important as the text: the reader assigns values by position, so exchanging
    // two attributes here would make files read into the wrong fields.
    QCOMPARE(writtenLines(CTPatternEdit()),
             QStringList("<Pattern col_Bkg=\"255,255,255\" col_PenF=\"0,0,0\" col_PenS=\"0,0,0\" "
                         "Style=\"0\" ThickF=\"1\" ThickS=\"1\" Width=\"4\" />"));
}

void tst_PatternEdit::roundTrip_data()
{
    QTest::addColumn<CTPatternEdit>("value");
    QTest::newRow("default") << CTPatternEdit();
    // Each value differs from its default, and the three colours differ from one another, so a
    // field that is skipped or swapped cannot go unnoticed.
    CTPatternEdit p;
    p.setBkgColor(QColor(1, 2, 3));
    p.setPenFColor(QColor(250, 128, 0));
    p.setPenSColor(QColor(9, 99, 199));
    p.setPatternStyle(22);
    p.setThickF(3);
    p.setThickS(2);
    p.setPatternWidth(12);
    QTest::newRow("every field changed") << p;
}

void tst_PatternEdit::roundTrip()
{
    QFETCH(CTPatternEdit, value);
    CTXmlWriter writer;
    value.writeXml(&writer);
    CTOpen reader;
    QVERIFY(openWritten(reader, writer));
    CTPatternEdit read;
    // The target starts with a style other than either row's, so the test fails if reading leaves
    // it alone.
    read.setPatternStyle(5);
    read.readXml(&reader);
    QCOMPARE(read, value);
}

void tst_PatternEdit::readsByPosition_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("expected"); // the value written back after reading
    // The positions are background, first pen, second pen, style, first and second pen width, and
    // spacing.
    const QStringList order {"9,8,7", "6,5,4", "3,2,1", "13", "2", "3", "7"};
    QTest::newRow("in order") << order << order;
    // Not a number reads as 0, and so does a missing colour field.
    QTest::newRow("broken numbers") << QStringList {"x,1", "1,2", "\"3,4\",5", "1x", "", "-", "1 "}
                                    << QStringList {"0,1,0", "1,2,0", "0,5,0", "0", "0", "0", "0"};
    // Attributes missing at the end leave their fields as they were.
    QTest::newRow("only three") << QStringList {"1,1,1", "2,2,2", "3,3,3"}
                                << QStringList {"1,1,1", "2,2,2", "3,3,3", "0", "1", "1", "4"};
    // Colour components are taken modulo 256: 256 becomes 0, 257 becomes 1 and -1 becomes 255.
    QTest::newRow("components wrap")
            << QStringList {"256,257,-1", "0,0,0", "0,0,0", "0", "1", "1", "4"}
            << QStringList {"0,1,255", "0,0,0", "0,0,0", "0", "1", "1", "4"};
}

void tst_PatternEdit::readsByPosition()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, expected);
    // Names are made up: the reader goes by position only.
    TestElement element {"Pattern", {}, {}};
    for (const QString &v : values)
        element.attributes.append({QStringLiteral("a%1").arg(element.attributes.size()), v});
    CTOpen reader;
    putElement(reader, element);
    CTPatternEdit read;
    read.readXml(&reader);
    // The values are checked by writing the pattern out again, which covers all seven fields in
    // the order they were given.
    const QString line = writtenLines(read).value(0);
    QStringList written;
    // Splitting at spaces works because no written value contains one. Part 0 is the element's
    // name, the next seven are the attributes, and section takes the text between the first pair
    // of quotes.
    for (const QString &part : line.split(' ').mid(1, 7))
        written.append(part.section('"', 1, 1));
    QCOMPARE(written, expected);
}

// The class is declared in a .cpp file, so the moc output has to be included after it; without
// that the program does not link.
QTEST_MAIN(tst_PatternEdit)
#include "tst_patternedit.moc"
