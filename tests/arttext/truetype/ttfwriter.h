#ifndef PARVANE_TESTS_TTFWRITER_H
#define PARVANE_TESTS_TTFWRITER_H

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <span>

// Small TrueType files written byte by byte, for the reader's tests and the fuzz seeds: a table
// directory, head, cmap with one format 4 subtable, loca and glyf.
namespace TTFWriter {

void appendShort(QByteArray &out, int value);
void appendLong(QByteArray &out, quint32 value);
std::span<const uchar> bytesOf(const QByteArray &data);

struct Table
{
    QByteArray tag;
    QByteArray data;
};

// Header, directory and the tables in the order given, each 4-byte aligned. A negative
// numTables writes the real count.
QByteArray fontFile(const QList<Table> &tables, int numTables = -1);
// A name table of one record per string, in order.
QByteArray nameTable(const QList<QByteArray> &strings);
// 54 bytes, all zero but the loca format.
QByteArray headTable(int indexToLocFormat);

struct Segment
{
    int start;
    int end;
    int delta = 0;
    // Non-empty: the segment maps through the glyph id array, one entry per code.
    QList<int> glyphIds = {};
};

// A format 4 subtable of the segments, closed by the 0xFFFF segment.
QByteArray format4(const QList<Segment> &segments);
struct Subtable
{
    int platform;
    int encoding;
    QByteArray data;
};
QByteArray cmapTable(const QList<Subtable> &subtables);

struct Point
{
    int x;
    int y;
    bool onCurve = true;
};
using Contour = QList<Point>;

// A simple glyph; equal flags of neighbouring points share one flag byte with a repeat count.
QByteArray simpleGlyph(const QList<Contour> &contours);
// A composite glyph: its header with the box and one component record.
QByteArray compositeGlyph(int xMin, int yMin, int xMax, int yMax);

// A component record: the glyph placed at an offset (or point arg2 of the component on point
// arg1 of the composite), with no scale, one, x and y, or a two-by-two matrix. Arguments that
// fit in a byte are written as bytes.
struct Component
{
    int glyph;
    int arg1 = 0;
    int arg2 = 0;
    bool offset = true;
    QList<double> scales = {};
    int moreFlags = 0;
};
QByteArray compositeGlyph(int xMin, int yMin, int xMax, int yMax,
                          const QList<Component> &components);

// The loca and glyf tables of the glyphs, in the given loca format.
void locaAndGlyf(const QList<QByteArray> &glyphs, int format, QByteArray *loca, QByteArray *glyf);

// A whole font: head, a (3, 1) cmap of the segments, loca and glyf, and a name table naming it.
QByteArray font(const QList<Segment> &segments, const QList<QByteArray> &glyphs, int locaFormat = 0,
                const QByteArray &family = "Test");

// Outlines for fixtures: a square of on-curve points and a ring made of two squares, the
// inner one running the other way.
Contour square(int x, int y, int side, bool clockwise);

} // namespace TTFWriter

#endif
