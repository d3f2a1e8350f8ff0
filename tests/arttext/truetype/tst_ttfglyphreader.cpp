#include "arttext/truetype/ttfglyphreader.h"

#include "ttfwriter.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>

using namespace TTFWriter;

namespace {

// A paint device that keeps the lines drawn on it.
class LineRecorder : public QPaintDevice
{
public:
    QList<QLine> lines;

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 72;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(LineRecorder *owner) : QPaintEngine(AllFeatures), m_owner(owner) { }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawLines(const QLine *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_owner->lines << lines[i];
        }
        void drawLines(const QLineF *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_owner->lines << lines[i].toLine();
        }
        Type type() const override { return User; }

    private:
        LineRecorder *m_owner;
    };
    mutable Engine m_engine {this};
};

QByteArray systemFont()
{
    QFile file(QStringLiteral(SYSTEM_TTF));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Glyph 1 for 'A' (delta segment), the given glyph as glyph 2 for 'B'.
QByteArray fontWith(const QByteArray &glyph, int locaFormat = 0)
{
    return font({{'A', 'B', 1 - 'A'}},
                {QByteArray(), simpleGlyph({square(0, 0, 100, true)}), glyph}, locaFormat);
}

// Font units straight into drawn points, y upwards in the font and downwards when drawn.
TTFGlyphReader identityReader()
{
    TTFGlyphReader reader;
    reader.warp.warpXU = 1;
    reader.warp.warpYV = 1;
    return reader;
}

struct Box
{
    int xMin, yMin, xMax, yMax;
    friend bool operator==(const Box &, const Box &) = default;
};

Box boxOf(const TTFGlyphReader &r) { return {r.glyphXMin, r.glyphYMin, r.glyphXMax, r.glyphYMax}; }

} // namespace

Q_DECLARE_METATYPE(Box)
Q_DECLARE_METATYPE(TTFWarp)
Q_DECLARE_METATYPE(TTFWriter::Point)

namespace QTest {
template<>
char *toString(const Box &b)
{
    return qstrdup(QByteArray::number(b.xMin) + ',' + QByteArray::number(b.yMin) + ' '
                   + QByteArray::number(b.xMax) + ',' + QByteArray::number(b.yMax));
}
} // namespace QTest

class tst_TtfGlyphReader : public QObject
{
    Q_OBJECT
private slots:
    void glyphIndex_data();
    void glyphIndex();
    void locaFormats_data();
    void locaFormats();
    void unreadableGlyphsAreEmpty_data();
    void unreadableGlyphsAreEmpty();
    void straightContourIsClosedPolygon();
    void quadraticPieces_data();
    void quadraticPieces();
    void warpOfAPoint_data();
    void warpOfAPoint();
    void ringHasAHole();
    void compositeGlyphGivesItsBoxOnly();
    void pointsStayInTheGlyphBox_data();
    void pointsStayInTheGlyphBox();
    void regionCutToItsBounds_data();
    void regionCutToItsBounds();
};

void tst_TtfGlyphReader::glyphIndex_data()
{
    QTest::addColumn<QByteArray>("cmap");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("index"); // -1: no glyph

    const QByteArray twoSegments
            = cmapTable({{3, 1, format4({{'A', 'Z', 10 - 'A'}, {'a', 'c', 0, {7, 0, 9}}})}});
    QTest::newRow("delta") << twoSegments << int('C') << 12;
    QTest::newRow("below the segment's start") << twoSegments << int('0') << 0;
    QTest::newRow("between segments") << twoSegments << int('_') << 0;
    QTest::newRow("through the glyph id array") << twoSegments << int('a') << 7;
    QTest::newRow("array entry 0 stays 0") << twoSegments << int('b') << 0;
    QTest::newRow("array last entry") << twoSegments << int('c') << 9;
    QTest::newRow("delta wraps") << cmapTable({{3, 1, format4({{'A', 'A', 0xffff}})}}) << int('A')
                                 << int('A') - 1;
    QTest::newRow("array value with delta")
            << cmapTable({{3, 1, format4({{'x', 'x', 5, {100}}})}}) << int('x') << 105;
    QTest::newRow("last (3, 1) subtable")
            << cmapTable({{3, 1, format4({{'A', 'A', 1}})}, {3, 1, format4({{'A', 'A', 2}})}})
            << int('A') << int('A') + 2;
    QTest::newRow("other subtables passed over") << cmapTable({{0, 3, format4({{'A', 'A', 1}})},
                                                               {3, 1, format4({{'A', 'A', 2}})},
                                                               {1, 0, format4({{'A', 'A', 3}})}})
                                                 << int('A') << int('A') + 2;
    QTest::newRow("no (3, 1) subtable")
            << cmapTable({{1, 0, format4({{'A', 'A', 1}})}}) << int('A') << -1;
    QTest::newRow("empty cmap") << QByteArray() << int('A') << -1;

    QList<Segment> many;
    for (int i = 0; i < 310; ++i)
        many.append({2 * i, 2 * i, 1});
    QTest::newRow("300th segment") << cmapTable({{3, 1, format4(many)}}) << 2 * 299 << 2 * 299 + 1;
    QTest::newRow("segment past 300") << cmapTable({{3, 1, format4(many)}}) << 2 * 300 << -1;
    QTest::newRow("arrays cut") << cmapTable({{3, 1, format4(many)}}).left(200) << 2 * 150 << -1;
    QByteArray rangePastEnd = cmapTable({{3, 1, format4({{'a', 'a', 0, {7}}})}});
    rangePastEnd.chop(2); // the glyph id array
    QTest::newRow("glyph id past the table") << rangePastEnd << int('a') << -1;
}

void tst_TtfGlyphReader::glyphIndex()
{
    QFETCH(QByteArray, cmap);
    QFETCH(int, code);
    QFETCH(int, index);
    const auto found = TTFGlyphReader::glyphIndexOf(quint16(code), bytesOf(cmap));
    QCOMPARE(found ? int(*found) : -1, index);
}

void tst_TtfGlyphReader::locaFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("short offsets") << 0;
    QTest::newRow("long offsets") << 1;
}

// Glyph 4 is found through its own loca entry, whatever the glyphs before it hold.
void tst_TtfGlyphReader::locaFormats()
{
    QFETCH(int, format);
    const QList<QByteArray> glyphs
            = {QByteArray(), simpleGlyph({square(0, 0, 10, true)}), QByteArray(30, 'x'),
               QByteArray(), simpleGlyph({square(-5, 7, 20, true)})};
    QByteArray loca, glyf;
    locaAndGlyf(glyphs, format, &loca, &glyf);
    const QByteArray head = headTable(format);
    const auto glyph = TTFGlyphReader::glyphOffset(4, bytesOf(loca), bytesOf(head), bytesOf(glyf));
    QVERIFY(glyph);
    // Up to the next glyph, padding included.
    QVERIFY(QByteArray(reinterpret_cast<const char *>(glyph->data()), qsizetype(glyph->size()))
                    .startsWith(glyphs.at(4)));
    const auto empty = TTFGlyphReader::glyphOffset(3, bytesOf(loca), bytesOf(head), bytesOf(glyf));
    QVERIFY(empty && empty->empty());
    QVERIFY(!TTFGlyphReader::glyphOffset(6, bytesOf(loca), bytesOf(head), bytesOf(glyf)));
    QVERIFY(!TTFGlyphReader::glyphOffset(1, bytesOf(loca), {}, bytesOf(glyf)));

    TTFGlyphReader reader;
    reader.charCode = 'B';
    const QByteArray file = fontWith(glyphs.at(4), format);
    reader.loadGlyph(false, bytesOf(file));
    QCOMPARE(boxOf(reader), (Box {-5, 7, 15, 27}));
}

void tst_TtfGlyphReader::unreadableGlyphsAreEmpty_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("code");

    const QByteArray good = simpleGlyph({square(0, 0, 100, true), square(20, 20, 50, false)});
    QTest::newRow("no font data") << QByteArray() << int('B');
    QTest::newRow("code without a segment") << fontWith(good).replace("cmap", "cmaq") << int('B');
    QTest::newRow("glyph index beyond loca") << font({{'A', 'A', 40}}, {good}) << int('A');
    QTest::newRow("empty glyph") << font({{'A', 'A', 0}}, {QByteArray()}) << int('A');
    QTest::newRow("header cut") << fontWith(good.left(8)) << int('B');

    QByteArray decreasing = good;
    decreasing[13] = char(2); // the second contour ends before the first
    QTest::newRow("end points that do not increase") << fontWith(decreasing) << int('B');
    QByteArray equal = good;
    equal[13] = char(3);
    QTest::newRow("equal end points") << fontWith(equal) << int('B');
    QTest::newRow("point arrays cut") << fontWith(good.chopped(2)) << int('B');
    QByteArray longInstructions = good;
    longInstructions[14] = char(0x7f); // instruction length
    QTest::newRow("instructions past the glyph") << fontWith(longInstructions) << int('B');
    QByteArray lastPointFar = good;
    lastPointFar[12] = char(0x7f); // 0x7f07 points, far more than the flags hold
    QTest::newRow("more points than flags") << fontWith(lastPointFar) << int('B');
    QByteArray glyfPastFile = fontWith(good);
    glyfPastFile.chop(glyfPastFile.size() - glyfPastFile.indexOf(good) - 20);
    QTest::newRow("file cut inside the glyph") << glyfPastFile << int('B');
}

// A glyph that cannot be read whole has an empty box and draws nothing.
void tst_TtfGlyphReader::unreadableGlyphsAreEmpty()
{
    QFETCH(QByteArray, file);
    QFETCH(int, code);
    TTFGlyphReader reader = identityReader();
    LineRecorder device;
    QPainter painter(&device);
    reader.painter = &painter;
    reader.charCode = quint16(code);
    for (const bool draw : {false, true}) {
        reader.loadGlyph(draw, bytesOf(file));
        QCOMPARE(boxOf(reader), (Box {0, 0, 0, 0}));
        QVERIFY(reader.glyphPolygons().isEmpty());
        QVERIFY(reader.glyphRegion.isEmpty());
    }
    QVERIFY(device.lines.isEmpty());
}

void tst_TtfGlyphReader::straightContourIsClosedPolygon()
{
    // Flags of equal points share a byte with a repeat count.
    const Contour c = {{0, 0}, {0, 10}, {0, 20}, {0, 30}, {40, 30}, {40, 0}};
    const QByteArray glyph = simpleGlyph({c});
    QVERIFY(glyph.contains(char(0x08 | 0x01 | 0x10 | 0x04 | 0x20)));
    TTFGlyphReader reader = identityReader();
    reader.charCode = 'B';
    LineRecorder device;
    QPainter painter(&device);
    reader.painter = &painter;
    const QByteArray file = fontWith(glyph);
    reader.loadGlyph(true, bytesOf(file));
    painter.end();
    QPolygon expected {QPoint(0, 0)};
    QList<QLine> lines;
    for (int i = 0; i < c.size(); ++i) {
        const Point &p = c.at((i + 1) % c.size());
        expected << QPoint(p.x, -p.y) << QPoint(p.x, -p.y);
        lines << QLine(QPoint(c.at(i).x, -c.at(i).y), QPoint(p.x, -p.y));
    }
    QCOMPARE(reader.glyphPolygons(), QList<QPolygon> {expected});
    QCOMPARE(device.lines, lines);
    QVERIFY(reader.glyphRegion.contains(QPoint(20, -15)));
    QVERIFY(!reader.glyphRegion.contains(QPoint(60, -15)));
}

void tst_TtfGlyphReader::quadraticPieces_data()
{
    QTest::addColumn<QList<Point>>("contour");
    QTest::addColumn<QPoint>("pieceEnd");
    QTest::addColumn<int>("lines");
    // A piece, a zero-length line to its own end, and the closing line.
    QTest::newRow("off-curve between on-curve points")
            << QList<Point> {{0, 0}, {100, 200, false}, {200, 0}} << QPoint(200, 0) << 23;
    // Two pieces meeting at the midpoint of the two off-curve points, then the closing line.
    QTest::newRow("two off-curve points")
            << QList<Point> {{0, 0}, {100, 100, false}, {201, 101, false}, {300, 0}}
            << QPoint(150, -100) << 21 + 21 + 1 + 1;
}

// A piece is drawn with 21 line-to steps, the first of zero length; its 20 samples, its end
// and its end once more enter the polygon.
void tst_TtfGlyphReader::quadraticPieces()
{
    QFETCH(QList<Point>, contour);
    QFETCH(QPoint, pieceEnd);
    QFETCH(int, lines);
    TTFGlyphReader reader = identityReader();
    reader.charCode = 'B';
    LineRecorder device;
    QPainter painter(&device);
    reader.painter = &painter;
    const QByteArray file = fontWith(simpleGlyph({contour}));
    reader.loadGlyph(true, bytesOf(file));
    painter.end();
    QCOMPARE(device.lines.size(), lines);
    QCOMPARE(device.lines.at(0), QLine(QPoint(0, 0), QPoint(0, 0)));
    QCOMPARE(device.lines.at(20).p2(), pieceEnd);
    QCOMPARE(reader.glyphPolygons().size(), 1);
    const QPolygon polygon = reader.glyphPolygons().first();
    QCOMPARE(polygon.at(0), QPoint(0, 0));
    QCOMPARE(polygon.at(1), QPoint(0, 0)); // the sample at t = 0
    QCOMPARE(polygon.at(20), device.lines.at(20).p1()); // the sample at t = 0.95
    QCOMPARE(polygon.at(21), pieceEnd);
    QCOMPARE(polygon.at(22), pieceEnd);
    // The next step starts where the piece ended.
    QCOMPARE(device.lines.at(21).p1(), pieceEnd);
}

void tst_TtfGlyphReader::warpOfAPoint_data()
{
    QTest::addColumn<TTFWarp>("warp");
    QTest::addColumn<QPoint>("drawn");
    // The point (10, 20) of the glyph.
    QTest::newRow("identity") << TTFWarp {0, 0, 1, 0, 0, 1, {}} << QPoint(10, -20);
    QTest::newRow("pen and base line") << TTFWarp {5, -10, 1, 0, 0, 1, {}} << QPoint(15, -30);
    QTest::newRow("shear") << TTFWarp {0, 0, 1, 0.5f, 0, 1, {}} << QPoint(20, -20);
    // Truncated toward zero on both sides.
    QTest::newRow("scaled down") << TTFWarp {0, 0, 0.25f, 0, 0, 0.13f, {}} << QPoint(2, -2);
    QTest::newRow("negative") << TTFWarp {0, 0, -0.25f, 0, 0, -0.13f, {}} << QPoint(-2, 2);
    QTest::newRow("polygon shift") << TTFWarp {0, 0, 1, 0, 0, 1, {100, 7}} << QPoint(110, -13);
}

// One point alone is a contour of one zero-length line.
void tst_TtfGlyphReader::warpOfAPoint()
{
    QFETCH(TTFWarp, warp);
    QFETCH(QPoint, drawn);
    TTFGlyphReader reader;
    reader.warp = warp;
    reader.charCode = 'B';
    const QByteArray file = fontWith(simpleGlyph({{{10, 20}}}));
    reader.loadGlyph(true, bytesOf(file));
    QCOMPARE(reader.glyphPolygons(), QList<QPolygon> {QPolygon({drawn, drawn, drawn})});
}

// "O" of a real font: two contours, the inner one a hole in the region.
void tst_TtfGlyphReader::ringHasAHole()
{
    const QByteArray file = systemFont();
    QVERIFY(!file.isEmpty());
    TTFGlyphReader reader = identityReader();
    reader.warp.polygonShift = QPoint(0, 2000);
    reader.charCode = 'O';
    reader.loadGlyph(true, bytesOf(file));
    QCOMPARE(reader.glyphPolygons().size(), 2);
    const int middleY = 2000 - (reader.glyphYMin + reader.glyphYMax) / 2;
    QVERIFY(reader.glyphRegion.contains(QPoint(reader.glyphXMin + 40, middleY)));
    QVERIFY(!reader.glyphRegion.contains(
            QPoint((reader.glyphXMin + reader.glyphXMax) / 2, middleY)));
    QVERIFY(!reader.glyphRegion.contains(QPoint(reader.glyphXMin - 10, middleY)));
}

void tst_TtfGlyphReader::compositeGlyphGivesItsBoxOnly()
{
    TTFGlyphReader reader = identityReader();
    LineRecorder device;
    QPainter painter(&device);
    reader.painter = &painter;
    reader.charCode = 'B';
    const QByteArray file = fontWith(compositeGlyph(-3, -4, 50, 60));
    reader.loadGlyph(true, bytesOf(file));
    QCOMPARE(boxOf(reader), (Box {-3, -4, 50, 60}));
    QVERIFY(reader.glyphPolygons().isEmpty());
    QVERIFY(reader.glyphRegion.isEmpty());

    // The same in a real font: an accented letter.
    const QByteArray real = systemFont();
    reader.charCode = 0xe9;
    reader.loadGlyph(true, bytesOf(real));
    QVERIFY(reader.glyphXMax > reader.glyphXMin);
    QVERIFY(reader.glyphPolygons().isEmpty());
    painter.end();
    QVERIFY(device.lines.isEmpty());
}

void tst_TtfGlyphReader::pointsStayInTheGlyphBox_data()
{
    QTest::addColumn<Point>("far");
    QTest::addColumn<Box>("box"); // as the glyph's header gives it
    QTest::newRow("to the right") << Point {3000, 50} << Box {0, 0, 100, 100};
    QTest::newRow("below") << Point {50, -3000} << Box {0, 0, 100, 100};
    // Deltas that run past 16 bits wrap: the point is far on the other side.
    QTest::newRow("wrapped") << Point {32767, 32767} << Box {0, 0, 100, 100};
    QTest::newRow("box upside down") << Point {3000, 50} << Box {100, 100, 0, 0};
}

// A point outside the box its glyph's header gives is drawn at the box's edge: the outline
// stays where the layout made room for it.
void tst_TtfGlyphReader::pointsStayInTheGlyphBox()
{
    QFETCH(Point, far);
    QFETCH(Box, box);
    QByteArray glyph = simpleGlyph({{{0, 0}, {0, 100}, {100, 100}, far, {50, 50}, {100, 0}}});
    QByteArray header;
    for (const int v : {box.xMin, box.yMin, box.xMax, box.yMax})
        appendShort(header, v);
    glyph.replace(2, 8, header);
    TTFGlyphReader reader = identityReader();
    LineRecorder device;
    QPainter painter(&device);
    reader.painter = &painter;
    reader.charCode = 'B';
    const QByteArray file = fontWith(glyph);
    reader.loadGlyph(true, bytesOf(file));
    painter.end();
    QCOMPARE(boxOf(reader), box);
    const QRect inside(QPoint(0, -100), QPoint(100, 0));
    const QList<QPolygon> polygons = reader.glyphPolygons();
    QCOMPARE(polygons.size(), 1);
    for (const QPoint p : polygons.first())
        QVERIFY(inside.contains(p));
    for (const QLine &line : std::as_const(device.lines))
        QVERIFY(inside.contains(line.p1()) && inside.contains(line.p2()));
    QVERIFY(inside.contains(reader.glyphRegion.boundingRect()));
}

void tst_TtfGlyphReader::regionCutToItsBounds_data()
{
    QTest::addColumn<QList<Contour>>("contours");
    QTest::addColumn<QRect>("bounds"); // drawn coordinates: y downwards
    const QList<Contour> ring = {square(0, 0, 100, true), square(25, 25, 50, false)};
    QTest::newRow("ring cut through its hole") << ring << QRect(QPoint(50, -80), QPoint(150, -20));
    QTest::newRow("ring cut on every side") << ring << QRect(QPoint(10, -90), QPoint(90, -10));
    // One contour around the square twice: filled by its winding, not by its crossings.
    const Contour twice
            = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 0}};
    QTest::newRow("contour around twice")
            << QList<Contour> {twice} << QRect(QPoint(-50, -70), QPoint(60, 50));
    // The bounds cross the slanted sides at whole pixels.
    const Contour slanted = {{0, 0}, {40, 100}, {100, 30}, {70, -20}};
    QTest::newRow("slanted sides")
            << QList<Contour> {slanted} << QRect(QPoint(-10, -65), QPoint(200, -10));
    QTest::newRow("wholly inside") << ring << QRect(QPoint(-10, -110), QPoint(110, 10));
    QTest::newRow("wholly outside") << ring << QRect(QPoint(200, -80), QPoint(300, -20));
}

// A region wanted within bounds is the whole glyph's region there, and nothing beyond them.
void tst_TtfGlyphReader::regionCutToItsBounds()
{
    QFETCH(QList<Contour>, contours);
    QFETCH(QRect, bounds);
    const QByteArray file = fontWith(simpleGlyph(contours));
    TTFGlyphReader whole = identityReader();
    whole.charCode = 'B';
    whole.loadGlyph(true, bytesOf(file));
    TTFGlyphReader cut = identityReader();
    cut.charCode = 'B';
    cut.regionBounds = bounds;
    cut.loadGlyph(true, bytesOf(file));
    QVERIFY(!whole.glyphRegion.isEmpty());
    QVERIFY(cut.glyphRegion.subtracted(bounds).isEmpty());
    // The cut's own edges lie on the bounds' last row and column.
    const QRect inner = bounds.adjusted(0, 0, -1, -1);
    QCOMPARE(cut.glyphRegion.intersected(inner), whole.glyphRegion.intersected(inner));
    // The outline itself is kept whole.
    QCOMPARE(cut.glyphPolygons(), whole.glyphPolygons());
}

QTEST_MAIN(tst_TtfGlyphReader)
#include "tst_ttfglyphreader.moc"
