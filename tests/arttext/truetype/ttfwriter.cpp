/*
 * Turns short descriptions of tables, character segments and outlines into the big-endian bytes of
 * a TrueType file. The table builders each return a byte array, and fontFile() joins such arrays
 * behind a header and directory; font() runs the whole chain for a complete small font. Everything
 * is written through appendShort(), appendLong() or single bytes, and offsets are worked out from
 * the sizes gathered so far. Input is not validated, so callers can also produce inconsistent
 * files on purpose.
 */
#include "ttfwriter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace TTFWriter {

// Keeps the low 16 bits, high byte first, so signed and unsigned values share one path: -1 and
// 0xffff both give ff ff.
void appendShort(QByteArray &out, int value)
{
    out.append(char((value >> 8) & 0xff));
    out.append(char(value & 0xff));
}

void appendLong(QByteArray &out, quint32 value)
{
    appendShort(out, int(value >> 16));
    appendShort(out, int(value & 0xffff));
}

// A view, not a copy: the array must outlive the span and stay unmodified while it is in use.
std::span<const uchar> bytesOf(const QByteArray &data)
{
    return {reinterpret_cast<const uchar *>(data.constData()), std::size_t(data.size())};
}

// numTables changes only the count in the header. With one table and a count of 300, a single
// directory entry is still written. Tags must be four bytes long, or the later directory fields
// shift.
QByteArray fontFile(const QList<Table> &tables, int numTables)
{
    QByteArray out;
    appendLong(out, 0x00010000);
    appendShort(out, numTables < 0 ? int(tables.size()) : numTables);
    // Three search fields, left zero, fill the header up to its 12 bytes.
    appendShort(out, 0);
    appendShort(out, 0);
    appendShort(out, 0);
    // Table data starts after the header and one 16-byte entry per table: 28 for one table, 44 for
    // two.
    const quint32 offset = quint32(12 + 16 * tables.size());
    QByteArray data;
    for (const Table &table : tables) {
        out.append(table.tag);
        // The checksum is left zero.
        appendLong(out, 0);
        // The data gathered so far is already padded, so this offset is a multiple of four. With
        // two tables, the first of 6 bytes, the offsets are 44 and 52.
        appendLong(out, offset + quint32(data.size()));
        // The length leaves out the padding added below.
        appendLong(out, quint32(table.data.size()));
        data.append(table.data);
        while (data.size() % 4)
            data.append('\0');
    }
    return out + data;
}

QByteArray nameTable(const QList<QByteArray> &strings)
{
    QByteArray out;
    appendShort(out, 0);
    appendShort(out, int(strings.size()));
    // String storage begins after the 6-byte header and the 12-byte records, at 66 for five
    // strings.
    appendShort(out, 6 + 12 * int(strings.size()));
    int offset = 0;
    for (int i = 0; i < strings.size(); ++i) {
        // Platform, encoding, language, name id, length and offset. The index doubles as the name
        // id, and the offset counts from the start of the storage, not of the table.
        for (const int field : {1, 0, 0, i, int(strings.at(i).size()), offset})
            appendShort(out, field);
        offset += int(strings.at(i).size());
    }
    for (const QByteArray &string : strings)
        out.append(string);
    return out;
}

QByteArray headTable(int indexToLocFormat)
{
    // The loca format has to sit at byte 50 of the table.
    QByteArray out(50, '\0');
    appendShort(out, indexToLocFormat);
    appendShort(out, 0);
    return out;
}

QByteArray format4(const QList<Segment> &segments)
{
    QList<Segment> all = segments;
    // The closing segment maps 0xffff to glyph 0, since 0xffff + 1 wraps to 0 in 16 bits. Segments
    // are not sorted here, so callers must pass them in rising code order.
    all.append({0xffff, 0xffff, 1});
    const int segCount = int(all.size());
    QByteArray out;
    QList<int> glyphIdArray;
    QList<int> rangeOffsets;
    for (int i = 0; i < segCount; ++i) {
        const Segment &s = all.at(i);
        // A range offset of 0 means that the glyph is the code plus delta, without the glyph id
        // array.
        if (s.glyphIds.isEmpty()) {
            rangeOffsets << 0;
            continue;
        }
        // From the segment's own idRangeOffset entry to its first glyph id.
        rangeOffsets << 2 * (segCount - i) + 2 * int(glyphIdArray.size());
        // Added after the offset is taken, so that the offset counts only earlier segments' ids.
        // With three segments in all and three ids in the first, the first offset is 2 * 3 = 6 and
        // the second is 2 * 2 + 2 * 3 = 10.
        glyphIdArray << s.glyphIds;
    }
    appendShort(out, 4);
    // 16 bytes of fixed fields, including the padding between the end and start codes, then four
    // 2-byte arrays and the glyph ids.
    appendShort(out, 16 + 8 * segCount + 2 * int(glyphIdArray.size()));
    appendShort(out, 0);
    // The format stores twice the segment count.
    appendShort(out, 2 * segCount);
    for (int i = 0; i < 3; ++i)
        appendShort(out, 0); // search hints, unused by the reader
    for (const Segment &s : all)
        appendShort(out, s.end);
    appendShort(out, 0);
    for (const Segment &s : all)
        appendShort(out, s.start);
    for (const Segment &s : all)
        appendShort(out, s.delta);
    for (const int offset : rangeOffsets)
        appendShort(out, offset);
    for (const int id : glyphIdArray)
        appendShort(out, id);
    return out;
}

QByteArray cmapTable(const QList<Subtable> &subtables)
{
    QByteArray out;
    appendShort(out, 0);
    appendShort(out, int(subtables.size()));
    // Subtable offsets count from the start of the cmap table, so a lone subtable is at 12.
    quint32 offset = quint32(4 + 8 * subtables.size());
    QByteArray data;
    for (const Subtable &s : subtables) {
        appendShort(out, s.platform);
        appendShort(out, s.encoding);
        appendLong(out, offset + quint32(data.size()));
        data.append(s.data);
    }
    return out + data;
}

namespace {

// The flag bits of one coordinate delta and its bytes: short (with its sign in the "same" bit),
// nothing, or a 16-bit value.
int encodeDelta(int delta, int shortBit, int sameBit, QByteArray &out)
{
    // The "same" bit without the short bit means an unchanged coordinate, which takes no bytes.
    if (delta == 0)
        return sameBit;
    // The byte holds the magnitude and the "same" bit is set for a positive delta: 5 and -5 both
    // write 05 and differ only in the flag.
    if (std::abs(delta) < 256) {
        out.append(char(std::abs(delta)));
        return shortBit | (delta > 0 ? sameBit : 0);
    }
    // With both bits clear the delta is a signed 16-bit value: 300 is written as 01 2c.
    appendShort(out, delta);
    return 0;
}

} // namespace

QByteArray simpleGlyph(const QList<Contour> &contours)
{
    QList<Point> points;
    for (const Contour &c : contours)
        points << c;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // The box starts from the first point, so a glyph away from the origin does not stretch to
    // include 0. A glyph without points keeps an all-zero box.
    if (!points.isEmpty()) {
        xMin = xMax = points.first().x;
        yMin = yMax = points.first().y;
    }
    for (const Point &p : points) {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    QByteArray out;
    appendShort(out, int(contours.size()));
    for (const int v : {xMin, yMin, xMax, yMax})
        appendShort(out, v);
    // Contours are stored by the index of their last point, counted over the whole glyph: two
    // contours of four points give 3 and 7.
    int last = -1;
    for (const Contour &c : contours) {
        last += int(c.size());
        appendShort(out, last);
    }
    appendShort(out, 0); // no instructions
    QList<int> flags;
    QByteArray xs, ys;
    // The first point is relative to (0, 0), and later deltas carry on across contour boundaries.
    int prevX = 0, prevY = 0;
    for (const Point &p : points) {
        int flag = p.onCurve ? 0x01 : 0;
        flag |= encodeDelta(p.x - prevX, 0x02, 0x10, xs);
        flag |= encodeDelta(p.y - prevY, 0x04, 0x20, ys);
        flags << flag;
        prevX = p.x;
        prevY = p.y;
    }
    // A run is one flag with the repeat bit, then the number of extra copies: three flags of 0x37
    // become 3f 02. The count must fit in a byte, so runs stop at 256.
    for (qsizetype i = 0; i < flags.size();) {
        qsizetype run = 1;
        while (i + run < flags.size() && flags.at(i + run) == flags.at(i) && run < 256)
            ++run;
        if (run > 1) {
            out.append(char(flags.at(i) | 0x08));
            out.append(char(run - 1));
        } else {
            out.append(char(flags.at(i)));
        }
        i += run;
    }
    return out + xs + ys;
}

QByteArray compositeGlyph(int xMin, int yMin, int xMax, int yMax)
{
    QByteArray out;
    // A contour count of -1 marks the glyph as composite.
    appendShort(out, -1);
    for (const int v : {xMin, yMin, xMax, yMax})
        appendShort(out, v);
    // One component: flags (word arguments), glyph 1, offset (0, 0).
    for (const int v : {0x0001, 1, 0, 0})
        appendShort(out, v);
    return out;
}

QByteArray compositeGlyph(int xMin, int yMin, int xMax, int yMax,
                          const QList<Component> &components)
{
    QByteArray out;
    appendShort(out, -1);
    for (const int v : {xMin, yMin, xMax, yMax})
        appendShort(out, v);
    for (qsizetype i = 0; i < components.size(); ++i) {
        const Component &c = components.at(i);
        // Offsets are signed bytes and point numbers unsigned ones, so 200 fits as a point number
        // but not as an offset.
        const auto fitsByte
                = [&c](int v) { return c.offset ? v >= -128 && v < 128 : v >= 0 && v < 256; };
        // One flag covers both arguments, so if either is too large both are written as words.
        const bool words = !fitsByte(c.arg1) || !fitsByte(c.arg2);
        // The 0x0020 bit says that another component follows, so the last one leaves it clear.
        int flags = c.moreFlags | (words ? 0x0001 : 0) | (c.offset ? 0x0002 : 0)
                | (i + 1 < components.size() ? 0x0020 : 0);
        // The scale count picks the flag that tells a reader how many values follow, so the list
        // must hold none, one, two or four.
        flags |= c.scales.size() == 1  ? 0x0008
                : c.scales.size() == 2 ? 0x0040
                : c.scales.size() == 4 ? 0x0080
                                       : 0;
        appendShort(out, flags);
        appendShort(out, c.glyph);
        if (words) {
            appendShort(out, c.arg1);
            appendShort(out, c.arg2);
        } else {
            out.append(char(c.arg1));
            out.append(char(c.arg2));
        }
        // Scales are 2.14 fixed point: 1.0 is 16384 and 0.5 is 8192. Values from -2 up to just
        // below 2 fit.
        for (const double s : c.scales)
            appendShort(out, int(std::lround(s * 16384)));
    }
    return out;
}

void locaAndGlyf(const QList<QByteArray> &glyphs, int format, QByteArray *loca, QByteArray *glyf)
{
    loca->clear();
    glyf->clear();
    // Format 0 stores half the offset in 16 bits, which needs even offsets; the padding below
    // provides them. Glyphs of 5 and 8 bytes start at 0 and 6 and end at 14, giving 0, 3, 7.
    const auto entry = [&](int offset) {
        if (format == 0)
            appendShort(*loca, offset / 2);
        else
            appendLong(*loca, quint32(offset));
    };
    for (const QByteArray &g : glyphs) {
        entry(int(glyf->size()));
        glyf->append(g);
        while (glyf->size() % 2)
            glyf->append('\0');
    }
    // One entry more than there are glyphs, because a glyph's length is the difference between its
    // entry and the next. An empty glyph repeats the same offset.
    entry(int(glyf->size()));
}

QByteArray font(const QList<Segment> &segments, const QList<QByteArray> &glyphs, int locaFormat,
                const QByteArray &family)
{
    // The same locaFormat must go to locaAndGlyf() and headTable(), since a reader learns from
    // head how to read loca.
    QByteArray loca, glyf;
    locaAndGlyf(glyphs, locaFormat, &loca, &glyf);
    return fontFile({{"cmap", cmapTable({{3, 1, format4(segments)}})},
                     {"glyf", glyf},
                     {"head", headTable(locaFormat)},
                     {"loca", loca},
                     {"name", nameTable({"C", family, "Regular", "U", family})}});
}

Contour square(int x, int y, int side, bool clockwise)
{
    // Clockwise with y pointing up: from the lower left corner up, right and down. The first point
    // is not repeated at the end, as TrueType contours close themselves.
    Contour c {{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}};
    if (!clockwise)
        std::reverse(c.begin(), c.end());
    return c;
}

} // namespace TTFWriter
