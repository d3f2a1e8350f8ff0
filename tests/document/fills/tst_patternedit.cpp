#include "document/fills/patternedit.h"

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
    for (int y = 2; y < 50; y += 8) {
        expected[y] = red;
        expected[y + 4] = blue;
    }
    QCOMPARE(column(image, 50), expected);
    QCOMPARE(column(image, 0), expected);
    QCOMPARE(column(image, 99), expected);
}

void tst_PatternEdit::unclippedRowsFollowTarget()
{
    QImage image = filled(100, 50, green);
    QPainter painter(&image);
    painter.setBackground(QColor(green));
    twoPens(1, 4).drawPattern(&painter, QRect(0, 0, 100, 50), false);
    painter.end();
    QList<QRgb> expected(50, white);
    expected[0] = green; // the area's own outline, drawn in the painter's background colour
    expected[49] = green;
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
    QTest::newRow("grid, row") << 3 << QPoint(6, 2) << blue;
    // Diagonals count from the hatch area's corner (-10, -10); the main one is line 0.
    QTest::newRow("falling, main") << 4 << QPoint(5, 5) << blue;
    QTest::newRow("falling, below") << 4 << QPoint(5, 9) << red;
    QTest::newRow("falling, above") << 4 << QPoint(9, 5) << red;
    QTest::newRow("falling, second below") << 4 << QPoint(5, 13) << blue;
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
    const QPen pen(Qt::darkCyan, 3);
    const QBrush brush(Qt::darkYellow, Qt::Dense4Pattern);
    painter.setPen(pen);
    painter.setBrush(brush);
    const CTPatternEdit pattern = twoPens(14, 5);

    pattern.fillRect(&painter, 5, 6, 20, 10);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), brush);
    QVERIFY(painter.hasClipping());
    QCOMPARE(painter.clipBoundingRect().toRect(), QRect(5, 6, 20, 10));

    pattern.fillPolygon(&painter, QPolygon({QPoint(0, 0), QPoint(40, 0), QPoint(0, 40)}), 0, 0);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), brush);
    QVERIFY(!painter.hasClipping());
}

void tst_PatternEdit::polygonClipsToInside()
{
    QImage image = filled(60, 60, green);
    QPainter painter(&image);
    CTPatternEdit pattern = twoPens(0, 4);
    pattern.setBkgColor(QColor(white));
    pattern.fillPolygon(&painter, QPolygon({QPoint(10, 10), QPoint(50, 10), QPoint(10, 50)}));
    painter.end();
    QCOMPARE(image.pixel(15, 15), white);
    QCOMPARE(image.pixel(45, 45), green);
    QCOMPARE(image.pixel(5, 5), green);
}

void tst_PatternEdit::equality_data()
{
    QTest::addColumn<CTPatternEdit>("other");
    QTest::addColumn<bool>("equal");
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
    CTPatternEdit copy;
    copy = other;
    QVERIFY(copy == other);
}

QTEST_MAIN(tst_PatternEdit)
#include "tst_patternedit.moc"
