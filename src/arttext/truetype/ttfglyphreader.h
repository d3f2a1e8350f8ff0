#ifndef PARVANE_TTFGLYPHREADER_H
#define PARVANE_TTFGLYPHREADER_H

#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

class QPainter;

// The affine warp from font units into the quadrilateral an art text is drawn into: a point
// (x, y) becomes u = x + penX, v = y - baseY, px = warpXU u + warpXV v, py = warpYU u + warpYV v
// (single precision, truncated), drawn at (px, -py) from the painter's origin and entering the
// glyph polygons at (px, -py) + polygonShift.
struct TTFWarp
{
    int penX = 0;
    int baseY = 0;
    float warpXU = 0;
    float warpXV = 0;
    float warpYU = 0;
    float warpYV = 0;
    QPoint polygonShift;
};

// Reads one character's glyph from a TrueType file held whole in memory: the cmap (3, 1)
// subtable read as format 4, loca in either format and the glyph's box; when drawing, its
// contour points, flattened with their quadratic pieces, warped, drawn as lines with the
// painter's pen and gathered into the glyph's region. A composite glyph (an accented letter, as
// most fonts make them) draws its components, each moved, scaled or turned as its record says,
// within the composite's own box. Every read stays inside the file and its tables: a simple
// glyph that cannot be read whole has an empty box and draws nothing; a component that cannot
// be read is left out.
class TTFGlyphReader
{
public:
    // Reads the glyph of charCode: always its box; with draw also its outline, into
    // glyphPolygons and glyphRegion and, when painter is set, onto the painter.
    void loadGlyph(bool draw, std::span<const uchar> fontBytes);
    // The same for a glyph given by its index, without the cmap.
    void loadGlyphByIndex(quint16 index, bool draw, std::span<const uchar> fontBytes);

    // The glyph index of a character code in a cmap table; empty when the table holds no
    // (3, 1) subtable or the code's segment is not among its first 300.
    static std::optional<quint16> glyphIndexOf(quint16 code, std::span<const uchar> cmap);
    // The glyph's bytes: from its loca offset to the next one (or glyf's end); empty when the
    // glyph lies outside loca or glyf.
    static std::optional<std::span<const uchar>> glyphOffset(quint16 glyphIndex,
                                                             std::span<const uchar> loca,
                                                             std::span<const uchar> head,
                                                             std::span<const uchar> glyf);

    quint16 charCode = 0; // set by the caller
    quint16 glyphIndex = 0;
    short numTables = 0;
    short glyphXMin = 0;
    short glyphYMin = 0;
    short glyphXMax = 0;
    short glyphYMax = 0;

    TTFWarp warp; // set by the caller
    QPainter *painter = nullptr; // not owned; null draws nothing
    // Off, a draw gives the polygons alone: for measuring the outline work without regions.
    bool makeRegion = true;
    // Where the region is wanted, in polygon coordinates; empty: everywhere. A contour reaching
    // beyond it is cut to it first, so that a region costs no more than what it is wanted for.
    QRect regionBounds;

    // The contours of the last glyph drawn, one polygon each, and their area: the contours
    // combined by exclusive or, each filled with the winding rule.
    QList<QPolygon> glyphPolygons() const;
    QRegion glyphRegion;
    // The same contours' points one after the other, and where each contour ends among them.
    std::vector<QPoint> glyphPoints;
    std::vector<std::size_t> contourEnds;

private:
    struct Warped
    {
        float x;
        float y;
    };
    // Where a component's points go in the composite: x' = a x + c y + e, y' = b x + d y + f.
    struct Placement
    {
        double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
        bool identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
        Placement then(const Placement &inner) const;
    };
    struct GlyphTables
    {
        std::span<const uchar> loca;
        std::span<const uchar> head;
        std::span<const uchar> glyf;
    };

    void clearGlyph();
    bool readTables(std::span<const uchar> fontBytes);
    // Steps 3 and 4 of a glyph whose tables were read.
    void readGlyph(quint16 index, bool draw, std::span<const uchar> fontBytes);
    // Append a glyph's points and contour ends to those gathered so far, placed into the
    // outermost glyph; false, with nothing appended, when the glyph cannot be read whole.
    bool appendSimpleGlyph(int contours, std::span<const uchar> glyph, const Placement &place);
    void appendComponents(std::span<const uchar> glyph, const GlyphTables &tables,
                          const Placement &place, int depth, int &componentsLeft);
    void appendGlyph(quint16 index, const GlyphTables &tables, const Placement &place, int depth,
                     int &componentsLeft);
    bool locateGlyphArrays(int lastPoint, int contours, std::span<const uchar> glyph);
    void readGlyphPoints(int lastPoint, std::span<const uchar> glyph, std::size_t first);
    void drawContours(int contours);
    Warped warped(int i) const;
    QPoint drawnPoint(Warped w) const;
    void lineTo(QPoint &at, QPoint to);
    void quadraticTo(QPoint &at, QPoint control, QPoint end);

    short prevX = 0;
    short prevY = 0;
    std::size_t flagsAt = 0;
    std::size_t xAt = 0;
    std::size_t yAt = 0;
    std::vector<int> endPts;
    std::vector<std::size_t> componentStarts; // the first contour of each simple glyph drawn
    std::vector<uchar> onCurve;
    std::vector<int> xs;
    std::vector<int> ys;
    // A glyph's points warped, and where they are drawn: each is used by up to three pieces.
    std::vector<Warped> warpedPoints;
    std::vector<QPoint> drawnPoints;
};

#endif
