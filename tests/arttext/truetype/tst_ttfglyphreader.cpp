/*
 * Checks a TrueType glyph reader against small fonts built in memory and against real font files.
 * Most tests build a glyph's bytes, put them behind the character 'B' in a minimal font, load that
 * with a reader that maps font units straight to drawn points, and compare the resulting box,
 * polygons and region. Where the drawing calls matter, a painter on a recording device collects
 * the lines as well. For the Latin-1 characters FreeType reads the same file and serves as the
 * reference. Malformed simple glyphs have to come out empty, while composites that cannot be drawn
 * whole have to stop within limits.
 */
#include "arttext/truetype/ttfglyphreader.h"

#include "ttfwriter.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>

#include <ft2build.h>
#include FT_FREETYPE_H

using namespace TTFWriter;

namespace {

// A paint device that keeps the lines drawn on it.
class LineRecorder : public QPaintDevice
{
public:
    // Kept in drawing order; the tests index into this list to check single steps.
    QList<QLine> lines;

    // QPaintDevice declares this const but returns a pointer the painter can change through, which
    // is why m_engine is mutable.
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // A ratio of 1 keeps one logical unit equal to one device pixel. The scaled variant is the
        // same ratio times Qt's fixed-point factor, the form in which QPaintDevice expects it.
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
    // Claims every paint feature, so QPainter has nothing to emulate and hands the lines over as
    // they were drawn. The pixmap and state methods are empty because only lines are kept.
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(LineRecorder *owner) : QPaintEngine(AllFeatures), m_owner(owner) { }
        // QPainter does not become active if the engine's begin fails, so this reports success.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawLines(const QLine *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_owner->lines << lines[i];
        }
        // Floating-point lines are rounded to whole points by toLine(), so both overloads can fill
        // the same list.
        void drawLines(const QLineF *lines, int count) override
        {
            for (int i = 0; i < count; ++i)
                m_owner->lines << lines[i].toLine();
        }
        Type type() const override { return User; }

    private:
        LineRecorder *m_owner;
    };
    // The engine holds a plain pointer back to its device; as a member it lives no longer than the
    // list it writes to.
    mutable Engine m_engine {this};
};

// A file that cannot be opened gives an empty array, which the caller checks before loading a
// glyph.
QByteArray systemFont()
{
    QFile file(QStringLiteral(SYSTEM_TTF));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Glyph 1 for 'A' (delta segment), the given glyph as glyph 2 for 'B'.
QByteArray fontWith(const QByteArray &glyph, int locaFormat = 0)
{
    // A segment's delta is added to the character code: 'A' gives 65 + 1 - 65 = 1 and 'B' gives 66
    // + 1 - 65 = 2.
    return font({{'A', 'B', 1 - 'A'}},
                {QByteArray(), simpleGlyph({square(0, 0, 100, true)}), glyph}, locaFormat);
}

// Font units straight into drawn points, y upwards in the font and downwards when drawn.
TTFGlyphReader identityReader()
{
    // With these two factors alone, the font's (10, 20) is drawn at (10, -20).
    TTFGlyphReader reader;
    reader.warp.warpXU = 1;
    reader.warp.warpYV = 1;
    return reader;
}

// The fields follow the order of a glyph header, minima before maxima, in font units with y
// upwards.
struct Box
{
    int xMin, yMin, xMax, yMax;
    friend bool operator==(const Box &, const Box &) = default;
};

Box boxOf(const TTFGlyphReader &r) { return {r.glyphXMin, r.glyphYMin, r.glyphXMax, r.glyphYMax}; }

// One contour of a glyph as FreeType reads it, unscaled and unhinted, in drawn coordinates
// (y downwards, as the identity reader draws it): its on-curve points and the box of all its
// points.
struct FreeTypeContour
{
    QList<QPoint> onCurve;
    // Off-curve points count as well: a quadratic curve stays within the hull of its control
    // points, so the reader's samples have to lie in this box.
    QRect box;
};

// Owns a FreeType library and one face. Callers check isOpen() first, because isComposite() and
// contours() use the face without testing it.
class FreeTypeFont
{
public:
    explicit FreeTypeFont(const QByteArray &path)
    {
        // Both FreeType calls return 0 on success. If the library cannot start, no face is tried
        // and the pointer stays null; if the file cannot be read, it is set to null. So isOpen()
        // covers both failures.
        if (FT_Init_FreeType(&m_library) == 0
            && FT_New_Face(m_library, path.constData(), 0, &m_face))
            m_face = nullptr;
    }
    ~FreeTypeFont()
    {
        // The face belongs to the library and has to go first; FT_Done_FreeType would free it too
        // and leave this handle dangling.
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    // A copy would release the same handles a second time.
    FreeTypeFont(const FreeTypeFont &) = delete;
    FreeTypeFont &operator=(const FreeTypeFont &) = delete;

    bool isOpen() const { return m_face != nullptr; }

    bool isComposite(uint code)
    {
        // With FT_LOAD_NO_RECURSE FreeType leaves the components unresolved and reports the
        // composite format; a normal load would merge them into an outline. A character that fails
        // to load counts as not composite.
        return FT_Load_Char(m_face, code,
                            FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_RECURSE)
                == 0
                && m_face->glyph->format == FT_GLYPH_FORMAT_COMPOSITE;
    }

    QList<FreeTypeContour> contours(uint code)
    {
        QList<FreeTypeContour> result;
        // Components are resolved in this load, so a composite comes back as the contours of its
        // parts. A failed load gives the same empty list as a glyph without contours.
        if (FT_Load_Char(m_face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
            return result;
        const FT_Outline &outline = m_face->glyph->outline;
        int first = 0;
        for (int c = 0; c < outline.n_contours; ++c) {
            FreeTypeContour contour;
            // outline.contours[c] is the index of the contour's last point, so ends of 3 and 7
            // mean points 0 to 3 and 4 to 7.
            for (int i = first; i <= outline.contours[c]; ++i) {
                const QPoint p(int(outline.points[i].x), -int(outline.points[i].y));
                if (FT_CURVE_TAG(outline.tags[i]) == FT_CURVE_TAG_ON)
                    contour.onCurve << p;
                // The first point starts the box as a rectangle of one pixel and later points
                // widen it, so the origin does not get in unless a point lies there.
                contour.box = i == first ? QRect(p, p) : contour.box.united(QRect(p, p));
            }
            result << contour;
            first = outline.contours[c] + 1;
        }
        return result;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// Glyph 1, the 100-unit square, placed by composites; glyph 2 is the composite drawn for 'B',
// and further glyphs are what its components name.
QByteArray placedSquares(const QList<QByteArray> &composites)
{
    // Glyph numbers are list positions: the empty glyph is 0, the square 1, composites.at(0) is 2
    // and composites.at(1) is 3.
    QList<QByteArray> glyphs = {QByteArray(), simpleGlyph({square(0, 0, 100, true)})};
    glyphs << composites;
    return font({{'A', 'B', 1 - 'A'}}, glyphs);
}

QByteArray wideBox(const QList<Component> &components)
{
    // The box is far larger than the area the squares are placed in, so holding points to the
    // glyph's box does not move them.
    return compositeGlyph(-1000, -1000, 1000, 1000, components);
}

} // namespace

// Test data columns need a registered metatype, and the macro has to stand at global scope.
Q_DECLARE_METATYPE(Box)
Q_DECLARE_METATYPE(TTFWarp)
Q_DECLARE_METATYPE(TTFWriter::Point)
Q_DECLARE_METATYPE(QList<QRect>)

namespace QTest {
// QCOMPARE prints differing boxes through this, for example as -5,7 15,27. It frees the string
// with delete[], which matches the allocation in qstrdup.
template<>
char *toString(const Box &b)
{
    return qstrdup(QByteArray::number(b.xMin) + ',' + QByteArray::number(b.yMin) + ' '
                   + QByteArray::number(b.xMax) + ',' + QByteArray::number(b.yMax));
}
} // namespace QTest

// A slot with a _data partner runs once for each row of that partner's table. Each run makes its
// own reader, so no state passes between rows.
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
    void componentsPlaced_data();
    void componentsPlaced();
    void componentsThatCannotAllBeDrawn_data();
    void componentsThatCannotAllBeDrawn();
    void latin1LettersAsFreeTypeReadsThem_data();
    void latin1LettersAsFreeTypeReadsThem();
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

    // 'C' goes through the first segment: 67 + 10 - 65 = 12. The second segment takes 7, 0 and 9
    // for 'a', 'b' and 'c' from its array. Codes outside both, such as '0' (48) and '_' (95), give
    // glyph 0, which is an answer, unlike -1.
    const QByteArray twoSegments
            = cmapTable({{3, 1, format4({{'A', 'Z', 10 - 'A'}, {'a', 'c', 0, {7, 0, 9}}})}});
    QTest::newRow("delta") << twoSegments << int('C') << 12;
    QTest::newRow("below the segment's start") << twoSegments << int('0') << 0;
    QTest::newRow("between segments") << twoSegments << int('_') << 0;
    QTest::newRow("through the glyph id array") << twoSegments << int('a') << 7;
    QTest::newRow("array entry 0 stays 0") << twoSegments << int('b') << 0;
    QTest::newRow("array last entry") << twoSegments << int('c') << 9;
    // The sum is taken modulo 65536: 65 + 65535 = 65600, which leaves 64.
    QTest::newRow("delta wraps") << cmapTable({{3, 1, format4({{'A', 'A', 0xffff}})}}) << int('A')
                                 << int('A') - 1;
    // The delta is added to the array's value too: 100 + 5 = 105.
    QTest::newRow("array value with delta")
            << cmapTable({{3, 1, format4({{'x', 'x', 5, {100}}})}}) << int('x') << 105;
    // The two subtables map 'A' to 66 and to 67; the later one has to win.
    QTest::newRow("last (3, 1) subtable")
            << cmapTable({{3, 1, format4({{'A', 'A', 1}})}, {3, 1, format4({{'A', 'A', 2}})}})
            << int('A') << int('A') + 2;
    // The neighbouring subtables would give 66 or 68, so 67 shows that neither was used.
    QTest::newRow("other subtables passed over") << cmapTable({{0, 3, format4({{'A', 'A', 1}})},
                                                               {3, 1, format4({{'A', 'A', 2}})},
                                                               {1, 0, format4({{'A', 'A', 3}})}})
                                                 << int('A') << int('A') + 2;
    QTest::newRow("no (3, 1) subtable")
            << cmapTable({{1, 0, format4({{'A', 'A', 1}})}}) << int('A') << -1;
    QTest::newRow("empty cmap") << QByteArray() << int('A') << -1;

    // Segment i holds the single code 2 * i with delta 1, so code 598, in the segment with index
    // 299, gives 599. Code 600 is in the table too, but in the 301st segment, and the lookup ends
    // after 300.
    QList<Segment> many;
    for (int i = 0; i < 310; ++i)
        many.append({2 * i, 2 * i, 1});
    QTest::newRow("300th segment") << cmapTable({{3, 1, format4(many)}}) << 2 * 299 << 2 * 299 + 1;
    QTest::newRow("segment past 300") << cmapTable({{3, 1, format4(many)}}) << 2 * 300 << -1;
    // The end codes of 310 segments alone take 620 bytes, so 200 bytes stop inside them and the
    // entry for code 300 is gone.
    QTest::newRow("arrays cut") << cmapTable({{3, 1, format4(many)}}).left(200) << 2 * 150 << -1;
    QByteArray rangePastEnd = cmapTable({{3, 1, format4({{'a', 'a', 0, {7}}})}});
    // The segment still refers to an id, but its two bytes now lie past the table's end, so the
    // lookup has to give no glyph.
    rangePastEnd.chop(2); // the glyph id array
    QTest::newRow("glyph id past the table") << rangePastEnd << int('a') << -1;
}

void tst_TtfGlyphReader::glyphIndex()
{
    QFETCH(QByteArray, cmap);
    QFETCH(int, code);
    QFETCH(int, index);
    // Glyph 0 is a valid result, so an empty optional becomes -1 to keep the two apart.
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
    // Glyph 2 is filler that is no valid glyph and glyph 3 is empty, so parsing one glyph after
    // another would not lead to glyph 4; the offsets have to be used.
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
    // An empty glyph is still found: the optional holds a span of no bytes, because two
    // neighbouring offsets are equal.
    const auto empty = TTFGlyphReader::glyphOffset(3, bytesOf(loca), bytesOf(head), bytesOf(glyf));
    QVERIFY(empty && empty->empty());
    // Five glyphs take six offsets, 0 to 5, so glyph 6 has none. Without the head table the offset
    // format is unknown, and even glyph 1 is not found.
    QVERIFY(!TTFGlyphReader::glyphOffset(6, bytesOf(loca), bytesOf(head), bytesOf(glyf)));
    QVERIFY(!TTFGlyphReader::glyphOffset(1, bytesOf(loca), {}, bytesOf(glyf)));

    TTFGlyphReader reader;
    reader.charCode = 'B';
    const QByteArray file = fontWith(glyphs.at(4), format);
    // Passing false measures without drawing. The box is in font units and needs no warp: the
    // square from (-5, 7) with side 20 ends at (15, 27).
    reader.loadGlyph(false, bytesOf(file));
    QCOMPARE(boxOf(reader), (Box {-5, 7, 15, 27}));
}

void tst_TtfGlyphReader::unreadableGlyphsAreEmpty_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("code");

    // Two contours of four points. The header takes bytes 0 to 9, the last point numbers 3 and 7
    // are in bytes 10 to 13, and the instruction length is in bytes 14 and 15. The rows below
    // change single bytes by these positions.
    const QByteArray good = simpleGlyph({square(0, 0, 100, true), square(20, 20, 50, false)});
    QTest::newRow("no font data") << QByteArray() << int('B');
    // Renaming the tag hides the table from the lookup while its bytes stay in the file.
    QTest::newRow("code without a segment") << fontWith(good).replace("cmap", "cmaq") << int('B');
    // 'A' maps to 65 + 40 = 105, but the font holds a single glyph.
    QTest::newRow("glyph index beyond loca") << font({{'A', 'A', 40}}, {good}) << int('A');
    QTest::newRow("empty glyph") << font({{'A', 'A', 0}}, {QByteArray()}) << int('A');
    // The header needs ten bytes; eight end inside the box values.
    QTest::newRow("header cut") << fontWith(good.left(8)) << int('B');

    QByteArray decreasing = good;
    decreasing[13] = char(2); // the second contour ends before the first
    QTest::newRow("end points that do not increase") << fontWith(decreasing) << int('B');
    QByteArray equal = good;
    equal[13] = char(3);
    QTest::newRow("equal end points") << fontWith(equal) << int('B');
    QTest::newRow("point arrays cut") << fontWith(good.chopped(2)) << int('B');
    QByteArray longInstructions = good;
    // The high byte alone makes the length at least 0x7f00, or 32,512 bytes, far beyond the
    // glyph's end.
    longInstructions[14] = char(0x7f); // instruction length
    QTest::newRow("instructions past the glyph") << fontWith(longInstructions) << int('B');
    QByteArray lastPointFar = good;
    lastPointFar[12] = char(0x7f); // 0x7f07 points, far more than the flags hold
    QTest::newRow("more points than flags") << fontWith(lastPointFar) << int('B');
    QByteArray glyfPastFile = fontWith(good);
    // Everything after the glyph's first 20 bytes is dropped, while the table directory and loca
    // still describe the whole of it.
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
    // The same reader measures first and draws second, and both passes have to leave the box at
    // zero and the polygons and region empty.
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
    // The second, third and fourth points each keep x and go up 10, so one flag byte serves them:
    // on the curve, same x, short positive y step, repeated. The check makes sure the glyph
    // contains this packed form before the reader has to unpack it.
    QVERIFY(glyph.contains(char(0x08 | 0x01 | 0x10 | 0x04 | 0x20)));
    TTFGlyphReader reader = identityReader();
    reader.charCode = 'B';
    LineRecorder device;
    QPainter painter(&device);
    reader.painter = &painter;
    const QByteArray file = fontWith(glyph);
    reader.loadGlyph(true, bytesOf(file));
    painter.end();
    // The polygon holds the start point and then each line's end twice, so six lines give 1 + 2 *
    // 6 = 13 points.
    QPolygon expected {QPoint(0, 0)};
    QList<QLine> lines;
    for (int i = 0; i < c.size(); ++i) {
        // The modulo pairs the last point with the first for the closing line.
        const Point &p = c.at((i + 1) % c.size());
        expected << QPoint(p.x, -p.y) << QPoint(p.x, -p.y);
        lines << QLine(QPoint(c.at(i).x, -c.at(i).y), QPoint(p.x, -p.y));
    }
    QCOMPARE(reader.glyphPolygons(), QList<QPolygon> {expected});
    QCOMPARE(device.lines, lines);
    // The shape spans x 0 to 40 and drawn y -30 to 0, so the first point is its middle and the
    // second lies to its right.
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
    // The samples lie 0.05 apart from t = 0 to 0.95, which makes 20 steps; the 21st goes to the
    // end point itself.
    QCOMPARE(device.lines.size(), lines);
    QCOMPARE(device.lines.at(0), QLine(QPoint(0, 0), QPoint(0, 0)));
    // In the second row the midpoint of (100, 100) and (201, 101) is (150.5, 100.5), cut to (150,
    // 100) and drawn at (150, -100).
    QCOMPARE(device.lines.at(20).p2(), pieceEnd);
    QCOMPARE(reader.glyphPolygons().size(), 1);
    const QPolygon polygon = reader.glyphPolygons().first();
    QCOMPARE(polygon.at(0), QPoint(0, 0));
    QCOMPARE(polygon.at(1), QPoint(0, 0)); // the sample at t = 0
    QCOMPARE(polygon.at(20), device.lines.at(20).p1()); // the sample at t = 0.95
    QCOMPARE(polygon.at(21), pieceEnd);
    // The end enters the polygon twice, just as the end of a straight line does.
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
    // The first value is added to x, 10 + 5 = 15, and the second to the flipped y, -10 - 20 = -30.
    QTest::newRow("pen and base line") << TTFWarp {5, -10, 1, 0, 0, 1, {}} << QPoint(15, -30);
    // The fourth value adds a share of the font's y to x: 10 + 0.5 * 20 = 20.
    QTest::newRow("shear") << TTFWarp {0, 0, 1, 0.5f, 0, 1, {}} << QPoint(20, -20);
    // Truncated toward zero on both sides.
    QTest::newRow("scaled down") << TTFWarp {0, 0, 0.25f, 0, 0, 0.13f, {}} << QPoint(2, -2);
    // x is 10 * -0.25 = -2.5 and the flipped y is 2.6, which become -2 and 2; rounding down would
    // give -3 for x.
    QTest::newRow("negative") << TTFWarp {0, 0, -0.25f, 0, 0, -0.13f, {}} << QPoint(-2, 2);
    // The shift is applied in drawn coordinates, after y is flipped: 10 + 100 = 110 and -20 + 7 =
    // -13.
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
    // The braces hold one contour of one point. Its polygon is the start and then the end of the
    // closing line twice, three times the same point. No painter is set, and the polygon is
    // collected all the same.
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
    // The shift brings the glyph to positive y: a font height y is drawn at 2000 - y, which is
    // also how middleY is worked out.
    reader.warp.polygonShift = QPoint(0, 2000);
    reader.charCode = 'O';
    reader.loadGlyph(true, bytesOf(file));
    QCOMPARE(reader.glyphPolygons().size(), 2);
    const int middleY = 2000 - (reader.glyphYMin + reader.glyphYMax) / 2;
    // At half height, 40 units in from the left edge lies in the letter's stroke. The centre lies
    // in the hole, and 10 units left of the edge is outside the glyph.
    QVERIFY(reader.glyphRegion.contains(QPoint(reader.glyphXMin + 40, middleY)));
    QVERIFY(!reader.glyphRegion.contains(
            QPoint((reader.glyphXMin + reader.glyphXMax) / 2, middleY)));
    QVERIFY(!reader.glyphRegion.contains(QPoint(reader.glyphXMin - 10, middleY)));
}

void tst_TtfGlyphReader::componentsPlaced_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QRect>>("squares"); // drawn coordinates: y downwards

    const auto row = [](const char *name, const QList<QByteArray> &composites,
                        const QList<QRect> &squares) {
        QTest::newRow(name) << placedSquares(composites) << squares;
    };
    // Turns a rectangle given by its lower left corner in the font into drawn coordinates, where
    // its top is -(y + h). QRect counts pixels with both edges included, hence the + 1: at(30,
    // -40, 100, 100) covers x 30 to 130 and y -60 to 40.
    const auto at = [](int x, int y, int w, int h) { return QRect(x, -y - h, w + 1, h + 1); };
    // 30 and -40 fit in signed bytes; 300 and -200 in the next row do not and need words.
    row("offset in bytes", {wideBox({{1, 30, -40}})}, {at(30, -40, 100, 100)});
    row("offset in words", {wideBox({{1, 300, -200}})}, {at(300, -200, 100, 100)});
    row("two components", {wideBox({{1, 0, 0}, {1, 0, 150}})},
        {at(0, 0, 100, 100), at(0, 150, 100, 100)});
    // Where components overlap, the glyph is filled, not cut open.
    row("overlapping components", {wideBox({{1, 0, 0}, {1, 30, 0}})},
        {at(0, 0, 100, 100), at(30, 0, 100, 100)});
    // The scale shrinks the square from 100 to 50 units but leaves the offset of 10 as it is.
    row("one scale", {wideBox({{1, 10, 0, true, {0.5}}})}, {at(10, 0, 50, 50)});
    row("x and y scales", {wideBox({{1, 0, 0, true, {1.5, 0.5}}})}, {at(0, 0, 150, 50)});
    // A quarter turn: x' = -y, y' = x.
    row("two by two", {wideBox({{1, 0, 0, true, {0, 1, -1, 0}}})}, {at(-100, 0, 100, 100)});
    // 0x0800 is the TrueType flag for an offset that is scaled along with the component: 100 * 0.5
    // = 50.
    row("offset scaled with the component", {wideBox({{1, 100, 100, true, {0.5}, 0x0800}})},
        {at(50, 50, 50, 50)});
    // 0x1000 asks for an unscaled offset. With both flags set it prevails, and the offset stays at
    // 100.
    row("offset not scaled", {wideBox({{1, 100, 100, true, {0.5}, 0x0800 | 0x1000}})},
        {at(100, 100, 50, 50)});
    // The component's point 0 (its corner at the origin) on the composite's point 2 (100, 100).
    row("points matched", {wideBox({{1, 0, 0}, {1, 2, 0, false}})},
        {at(0, 0, 100, 100), at(100, 100, 100, 100)});
    // No composite point 300: the component stays where it is.
    row("points matched in words", {wideBox({{1, 0, 150}, {1, 300, 0, false}})},
        {at(0, 150, 100, 100), at(0, 0, 100, 100)});
    // Glyph 3 places the square; glyph 2 places glyph 3, turned and moved.
    row("nested", {wideBox({{3, 0, 20, true, {0, 1, -1, 0}}}), wideBox({{1, 10, 0}})},
        {at(-100, 30, 100, 100)});
}

// Each component is drawn where its record puts it; the composite keeps the box of its header.
void tst_TtfGlyphReader::componentsPlaced()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<QRect>, squares);
    TTFGlyphReader reader = identityReader();
    reader.charCode = 'B';
    reader.loadGlyph(false, bytesOf(file));
    QCOMPARE(boxOf(reader), (Box {-1000, -1000, 1000, 1000}));
    reader.loadGlyph(true, bytesOf(file));
    QCOMPARE(boxOf(reader), (Box {-1000, -1000, 1000, 1000}));
    QList<QRect> drawn;
    for (const QPolygon &polygon : reader.glyphPolygons())
        drawn << polygon.boundingRect();
    // Polygons come in the order of the component records. In the nested row the square is first
    // moved to x 10 to 110, the quarter turn makes that y 10 to 110, and the offset of 20 gives y
    // 30 to 130.
    QCOMPARE(drawn, squares);
    // In the overlapping row this centre lies in both squares, so a region filled by counting
    // crossings would leave it out.
    QVERIFY(reader.glyphRegion.contains(squares.first().center()));
}

void tst_TtfGlyphReader::componentsThatCannotAllBeDrawn_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("minSquares");
    // A range leaves open where exactly the reader stops; equal numbers ask for an exact count.
    QTest::addColumn<int>("maxSquares");

    const auto box = [](const QList<Component> &components) {
        return compositeGlyph(0, 0, 500, 500, components);
    };
    // Each level draws the square and then enters the glyph again, so the count shows how deep the
    // recursion went. In the next row there is nothing but the recursion, and no square may
    // appear.
    QTest::newRow("names itself") << placedSquares({box({{1, 0, 0}, {2, 10, 0}})}) << 2 << 10;
    QTest::newRow("names itself alone") << placedSquares({box({{2, 0, 0}})}) << 0 << 0;
    // Glyphs 2 to 41, each placing the next; the last places the square.
    QList<QByteArray> chain;
    for (int g = 2; g < 42; ++g)
        chain << box({{g + 1, 0, 0}});
    // This is glyph 42. From 'B' it is reached through 40 nested placements, deeper than the
    // reader follows, so its square is not drawn.
    chain << box({{1, 0, 0}});
    QTest::newRow("nested too deep") << placedSquares(chain) << 0 << 0;
    // 300 components each placing 300 squares: far more than any glyph draws.
    QList<Component> many;
    for (int i = 0; i < 300; ++i)
        many << Component {3, i % 5, 0};
    QList<Component> squares;
    for (int i = 0; i < 300; ++i)
        squares << Component {1, 0, i % 5};
    // Drawn in full this would be 300 * 300 = 90,000 squares; the reader has to stop at 300 or
    // fewer.
    QTest::newRow("components by the ten thousand")
            << placedSquares({box(many), box(squares)}) << 1 << 300;
    // The font has no glyph 70. That component is skipped and the one after it is still drawn.
    QTest::newRow("glyph beyond loca")
            << placedSquares({box({{1, 0, 0}, {70, 0, 0}, {1, 200, 0}})}) << 2 << 2;
    // The second record lacks its last two bytes, so only the first component can be placed.
    QTest::newRow("record cut") << placedSquares({box({{1, 0, 0}, {1, 200, 0}}).chopped(2)}) << 1
                                << 1;
    QTest::newRow("scale cut") << placedSquares(
            {box({{1, 0, 0}, {1, 0, 0, true, {0, 1, -1, 0}}}).chopped(2)})
                               << 1 << 1;
    // The composite has four points when its point 9 is asked for, and the square has no point 9
    // either. A failed match does not drop the component.
    QTest::newRow("matched points beyond the glyphs")
            << placedSquares({box({{1, 0, 0}, {1, 9, 0, false}, {1, 0, 9, false}})}) << 3 << 3;
    // The first square would reach to 550 and the second lies wholly outside. Both still count as
    // polygons, with their points held at the box's edge.
    QTest::newRow("component beyond the box")
            << placedSquares({box({{1, 450, 450}, {1, -3000, 32000}})}) << 2 << 2;
    // The scales multiply to 1.99 * 1.99 * -2 = -7.92 for x and 1.99 * -2 * -2 = 7.96 for y, which
    // takes the 100-unit square well past the box.
    QTest::newRow("huge scales nested")
            << placedSquares({box({{3, 0, 0, true, {1.99, 1.99}}}),
                              box({{4, 0, 0, true, {1.99, -2}}}), box({{1, 0, 0, true, {-2}}})})
            << 1 << 1;
    QTest::newRow("no components")
            << placedSquares({box({}).append(QByteArray(4, '\0'))}) << 0 << 0;
}

// A composite the reader cannot draw whole draws what it can, within its box, and stops.
void tst_TtfGlyphReader::componentsThatCannotAllBeDrawn()
{
    QFETCH(QByteArray, file);
    QFETCH(int, minSquares);
    QFETCH(int, maxSquares);
    TTFGlyphReader reader = identityReader();
    LineRecorder device;
    QPainter painter(&device);
    reader.painter = &painter;
    reader.charCode = 'B';
    reader.loadGlyph(true, bytesOf(file));
    painter.end();
    QCOMPARE(boxOf(reader), (Box {0, 0, 500, 500}));
    const QList<QPolygon> polygons = reader.glyphPolygons();
    QVERIFY2(polygons.size() >= minSquares && polygons.size() <= maxSquares,
             QByteArray::number(polygons.size()));
    // The box in drawn coordinates. This constructor takes both corners as part of the rectangle,
    // so points exactly on an edge count as inside.
    const QRect inside(QPoint(0, -500), QPoint(500, 0));
    for (const QPolygon &polygon : polygons)
        QVERIFY(inside.contains(polygon.boundingRect()));
    // The painter's lines are checked as well, since they reach the device separately from the
    // polygons.
    for (const QLine &line : std::as_const(device.lines))
        QVERIFY(inside.contains(line.p1()) && inside.contains(line.p2()));
}

void tst_TtfGlyphReader::latin1LettersAsFreeTypeReadsThem_data()
{
    QTest::addColumn<QByteArray>("path");
    // The build gives the font paths as one string joined by '|'. Rows are named after the file;
    // without a slash lastIndexOf returns -1 and the whole path is the name.
    const QList<QByteArray> fonts = QByteArray(SHIPPED_FONTS).split('|');
    QVERIFY(fonts.size() >= 2);
    for (const QByteArray &path : fonts)
        QTest::newRow(path.mid(path.lastIndexOf('/') + 1).constData()) << path;
}

// Every printable Latin-1 character of a font the program installs, composite glyphs (most
// accented letters) among them: the contours FreeType reads, each through the same on-curve
// points and within the box of the same control points.
void tst_TtfGlyphReader::latin1LettersAsFreeTypeReadsThem()
{
    QFETCH(QByteArray, path);
    FreeTypeFont reference(path);
    QVERIFY(reference.isOpen());
    QFile file(QString::fromLocal8Bit(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    TTFGlyphReader reader = identityReader();
    reader.makeRegion = false; // regions of glyphs 2,000 units high take long to make
    // Faults are gathered over the whole range instead of stopping at the first, and up to ten of
    // them go into the message.
    QStringList faults;
    int composites = 0;
    for (uint code = 0x21; code <= 0xff; ++code) {
        // 0x7f to 0x9f are control characters, not printable ones.
        if (code >= 0x7f && code < 0xa0)
            continue;
        reader.charCode = quint16(code);
        reader.loadGlyph(true, bytesOf(bytes));
        const QList<QPolygon> ours = reader.glyphPolygons();
        const QList<FreeTypeContour> theirs = reference.contours(code);
        composites += reference.isComposite(code) ? 1 : 0;
        const QString letter = QString(QChar(char16_t(code)));
        // With different counts the contours cannot be paired by index, so the character is noted
        // and left.
        if (ours.size() != theirs.size()) {
            faults << QStringLiteral("%1: %2 contours, FreeType %3")
                              .arg(letter)
                              .arg(ours.size())
                              .arg(theirs.size());
            continue;
        }
        for (qsizetype c = 0; c < ours.size(); ++c) {
            const QPolygon &polygon = ours.at(c);
            // Scaled components may round a unit apart.
            const auto near = [&polygon](QPoint p) {
                return std::any_of(polygon.cbegin(), polygon.cend(), [p](QPoint q) {
                    return std::abs(q.x() - p.x()) <= 1 && std::abs(q.y() - p.y()) <= 1;
                });
            };
            // Each on-curve point of the reference has to be met by the polygon; the box check
            // below catches polygon points that stray. One miss is enough to report a contour.
            for (const QPoint p : theirs.at(c).onCurve) {
                if (!near(p)) {
                    faults << QStringLiteral("%1: contour %2 misses (%3, %4)")
                                      .arg(letter)
                                      .arg(c)
                                      .arg(p.x())
                                      .arg(-p.y());
                    break;
                }
            }
            // The margin of one unit matches the rounding allowed for single points.
            if (!theirs.at(c).box.adjusted(-1, -1, 1, 1).contains(polygon.boundingRect()))
                faults << QStringLiteral("%1: contour %2 beyond its points").arg(letter).arg(c);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QStringLiteral("; "))));
    // Not a failure, only a note that this font did not exercise composites.
    if (composites == 0)
        qInfo("no composite glyph among the Latin-1 characters");
}

void tst_TtfGlyphReader::pointsStayInTheGlyphBox_data()
{
    QTest::addColumn<Point>("far");
    QTest::addColumn<Box>("box"); // as the glyph's header gives it
    QTest::newRow("to the right") << Point {3000, 50} << Box {0, 0, 100, 100};
    QTest::newRow("below") << Point {50, -3000} << Box {0, 0, 100, 100};
    // Deltas that run past 16 bits wrap: the point is far on the other side.
    QTest::newRow("wrapped") << Point {32767, 32767} << Box {0, 0, 100, 100};
    // The header has minimum and maximum swapped. The box is reported as it stands, yet the points
    // still have to stay between 0 and 100.
    QTest::newRow("box upside down") << Point {3000, 50} << Box {100, 100, 0, 0};
}

// A point outside the box its glyph's header gives is drawn at the box's edge: the outline
// stays where the layout made room for it.
void tst_TtfGlyphReader::pointsStayInTheGlyphBox()
{
    QFETCH(Point, far);
    QFETCH(Box, box);
    // The far point sits between two points inside the box, so one line runs out to it and another
    // comes back.
    QByteArray glyph = simpleGlyph({{{0, 0}, {0, 100}, {100, 100}, far, {50, 50}, {100, 0}}});
    QByteArray header;
    for (const int v : {box.xMin, box.yMin, box.xMax, box.yMax})
        appendShort(header, v);
    // The box takes bytes 2 to 9, after the contour count. It is overwritten because the box from
    // simpleGlyph spans the contour's points, the far one included.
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
    // The hole runs from 25 to 75 on both axes. The first bounds start at x = 50 and cut through
    // it; the second, 10 to 90, trim the ring on each side and leave the hole whole.
    const QList<Contour> ring = {square(0, 0, 100, true), square(25, 25, 50, false)};
    QTest::newRow("ring cut through its hole") << ring << QRect(QPoint(50, -80), QPoint(150, -20));
    QTest::newRow("ring cut on every side") << ring << QRect(QPoint(10, -90), QPoint(90, -10));
    // One contour around the square twice: filled by its winding, not by its crossings.
    const Contour twice
            = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 0}};
    // Inside the square the winding number is 2; an even number of crossings would count as
    // outside and leave the region empty.
    QTest::newRow("contour around twice")
            << QList<Contour> {twice} << QRect(QPoint(-50, -70), QPoint(60, 50));
    // The bounds cross the slanted sides at whole pixels.
    const Contour slanted = {{0, 0}, {40, 100}, {100, 30}, {70, -20}};
    // At font height 65 the sides are met at x = 26 and x = 70, at height 10 at x = 4 and x = 88,
    // so rounding cannot make the cut region differ from the whole one.
    QTest::newRow("slanted sides")
            << QList<Contour> {slanted} << QRect(QPoint(-10, -65), QPoint(200, -10));
    QTest::newRow("wholly inside") << ring << QRect(QPoint(-10, -110), QPoint(110, 10));
    // The cut region is empty here, but the polygons still have to match those of the whole glyph.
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
    // If the whole region were empty, the comparison below could hold without showing anything.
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
