#include "arttext/truetype/ttfglyphreader.h"

#include "arttext/truetype/ttftables.h"

#include <QPainter>

#include <algorithm>

namespace {

// The lookup's working tables hold this many segments; later ones are never looked at.
constexpr int maxSegments = 300;

constexpr uchar onCurveBit = 0x01;
constexpr uchar xShortBit = 0x02;
constexpr uchar yShortBit = 0x04;
constexpr uchar repeatBit = 0x08;
constexpr uchar xSameBit = 0x10;
constexpr uchar ySameBit = 0x20;

// Bytes one coordinate takes in its array.
std::size_t coordinateSize(uchar flag, uchar shortBit, uchar sameBit)
{
    if (flag & shortBit)
        return 1;
    return (flag & sameBit) ? 0 : 2;
}

// Drawn coordinates stay far inside int, whatever a glyph's box makes of the warp.
constexpr float drawnLimit = float(1 << 28);

// The polygon cut to the rectangle, one side at a time (Sutherland-Hodgman). Every point inside
// keeps its winding number: what is cut away and the piece of the side that replaces it form
// loops outside.
QPolygon clippedTo(const QPolygon &polygon, const QRect &bounds)
{
    std::vector<QPointF> points(polygon.cbegin(), polygon.cend());
    std::vector<QPointF> kept;
    const auto cut = [&](auto inside, auto crossing) {
        kept.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QPointF a = points[i];
            const QPointF b = points[(i + 1) % points.size()];
            if (inside(a))
                kept.push_back(a);
            if (inside(a) != inside(b))
                kept.push_back(crossing(a, b));
        }
        points.swap(kept);
    };
    const auto atX = [](double x) {
        return [x](QPointF a, QPointF b) {
            return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
        };
    };
    const auto atY = [](double y) {
        return [y](QPointF a, QPointF b) {
            return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
        };
    };
    const double left = bounds.left();
    const double right = bounds.right();
    const double top = bounds.top();
    const double bottom = bounds.bottom();
    cut([left](QPointF p) { return p.x() >= left; }, atX(left));
    cut([right](QPointF p) { return p.x() <= right; }, atX(right));
    cut([top](QPointF p) { return p.y() >= top; }, atY(top));
    cut([bottom](QPointF p) { return p.y() <= bottom; }, atY(bottom));
    QPolygon result;
    result.reserve(qsizetype(points.size()));
    for (const QPointF &p : points)
        result.append(p.toPoint());
    return result;
}

} // namespace

std::optional<quint16> TTFGlyphReader::glyphIndexOf(quint16 code, std::span<const uchar> cmap)
{
    const auto count = readUShort(cmap, 2);
    if (!count)
        return std::nullopt;
    std::optional<std::size_t> subtable;
    for (std::size_t k = 0; k < *count; ++k) {
        const std::size_t record = 4 + 8 * k;
        const auto platform = readUShort(cmap, record);
        const auto encoding = readUShort(cmap, record + 2);
        const auto offset = readULong(cmap, record + 4);
        if (!platform || !encoding || !offset)
            break;
        if (*platform == 3 && *encoding == 1)
            subtable = *offset; // the last one that matches
    }
    if (!subtable)
        return std::nullopt;
    const std::size_t s = *subtable;
    const auto segCountX2 = readUShort(cmap, s + 6);
    if (!segCountX2)
        return std::nullopt;
    const int segments = std::min(int(*segCountX2 / 2), maxSegments);
    for (int i = 0; i < segments; ++i) {
        const auto endCode = readUShort(cmap, s + 14 + 2 * std::size_t(i));
        if (!endCode)
            return std::nullopt;
        if (*endCode < code && *endCode != 0xffff)
            continue;
        const auto startCode = readUShort(cmap, s + 16 + *segCountX2 + 2 * std::size_t(i));
        const auto idDelta = readUShort(cmap, s + 16 + 2 * std::size_t(*segCountX2) + 2 * i);
        // idRangeOffset counts from its own place in the file.
        const std::size_t rangeAt = s + 16 + 3 * std::size_t(*segCountX2) + 2 * std::size_t(i);
        const auto idRangeOffset = readUShort(cmap, rangeAt);
        if (!startCode || !idDelta || !idRangeOffset)
            return std::nullopt;
        if (code < *startCode)
            return quint16(0);
        if (*idRangeOffset == 0)
            return quint16(code + *idDelta);
        const auto g
                = readUShort(cmap, rangeAt + *idRangeOffset + 2 * std::size_t(code - *startCode));
        if (!g)
            return std::nullopt;
        return *g == 0 ? quint16(0) : quint16(*g + *idDelta);
    }
    return std::nullopt;
}

std::optional<std::span<const uchar>> TTFGlyphReader::glyphOffset(quint16 glyphIndex,
                                                                  std::span<const uchar> loca,
                                                                  std::span<const uchar> head,
                                                                  std::span<const uchar> glyf)
{
    const auto indexToLocFormat = readUShort(head, 50);
    if (!indexToLocFormat)
        return std::nullopt;
    std::optional<std::size_t> offset;
    std::optional<std::size_t> next;
    if (*indexToLocFormat == 0) {
        if (const auto o = readUShort(loca, 2 * std::size_t(glyphIndex)))
            offset = 2 * std::size_t(*o);
        if (const auto n = readUShort(loca, 2 * std::size_t(glyphIndex) + 2))
            next = 2 * std::size_t(*n);
    } else {
        offset = readULong(loca, 4 * std::size_t(glyphIndex));
        next = readULong(loca, 4 * std::size_t(glyphIndex) + 4);
    }
    if (!offset || *offset > glyf.size())
        return std::nullopt;
    // A glyph ends where the next begins: an empty glyph must not read its neighbour's data.
    const std::size_t end = next && *next >= *offset ? std::min(*next, glyf.size()) : glyf.size();
    return glyf.subspan(*offset, end - *offset);
}

void TTFGlyphReader::clearGlyph()
{
    glyphXMin = glyphYMin = glyphXMax = glyphYMax = 0;
    // The point storage keeps its room: glyphs have thousands of points, and growing new
    // storage for each one is where the time would go.
    glyphPoints.clear();
    contourEnds.clear();
    glyphRegion = QRegion();
}

bool TTFGlyphReader::readTables(std::span<const uchar> fontBytes)
{
    clearGlyph();
    const auto tableCount = readShort(fontBytes, 4);
    if (!tableCount)
        return false;
    numTables = *tableCount;
    readTableDirectory(numTables, fontBytes);
    return true;
}

void TTFGlyphReader::loadGlyph(bool draw, std::span<const uchar> fontBytes)
{
    // 1. The tables, read again for every glyph.
    if (!readTables(fontBytes))
        return;
    // 2. cmap.
    if (const auto index = glyphIndexOf(charCode, tableSet().cmap.in(fontBytes)))
        readGlyph(*index, draw, fontBytes);
}

void TTFGlyphReader::loadGlyphByIndex(quint16 index, bool draw, std::span<const uchar> fontBytes)
{
    if (readTables(fontBytes))
        readGlyph(index, draw, fontBytes);
}

void TTFGlyphReader::readGlyph(quint16 index, bool draw, std::span<const uchar> fontBytes)
{
    const TTFTables tables = tableSet();
    glyphIndex = index;
    const auto glyph = glyphOffset(glyphIndex, tables.loca.in(fontBytes), tables.head.in(fontBytes),
                                   tables.glyf.in(fontBytes));
    // 3. The header; an empty glyph has none and keeps the empty box.
    if (!glyph || glyph->size() < 10)
        return;
    const short contours = *readShort(*glyph, 0);
    glyphXMin = *readShort(*glyph, 2);
    glyphYMin = *readShort(*glyph, 4);
    glyphXMax = *readShort(*glyph, 6);
    glyphYMax = *readShort(*glyph, 8);
    // 4. A composite glyph (or one without contours) gives its box alone. The points of a
    // simple glyph are decoded even for measuring, so that a glyph whose points cannot be
    // read has the empty box in every pass.
    if (contours <= 0)
        return;
    prevX = 0;
    prevY = 0;
    if (!drawSimpleGlyph(contours, *glyph, draw))
        clearGlyph();
}

bool TTFGlyphReader::drawSimpleGlyph(int contours, std::span<const uchar> glyph, bool draw)
{
    endPts.assign(std::size_t(contours), 0);
    for (int c = 0; c < contours; ++c) {
        const auto end = readUShort(glyph, 10 + 2 * std::size_t(c));
        if (!end || (c > 0 && *end <= endPts[std::size_t(c) - 1]))
            return false;
        endPts[std::size_t(c)] = *end;
    }
    const int lastPoint = endPts.back();
    if (!locateGlyphArrays(lastPoint, contours, glyph))
        return false;
    readGlyphPoints(lastPoint, glyph);
    if (draw)
        drawContours(contours);
    return true;
}

bool TTFGlyphReader::locateGlyphArrays(int lastPoint, int contours, std::span<const uchar> glyph)
{
    const auto instructionLength = readUShort(glyph, 10 + 2 * std::size_t(contours));
    if (!instructionLength)
        return false;
    flagsAt = 12 + 2 * std::size_t(contours) + *instructionLength;
    std::size_t at = flagsAt;
    std::size_t xLength = 0;
    std::size_t yLength = 0;
    for (int point = 0; point <= lastPoint;) {
        if (at >= glyph.size())
            return false;
        const uchar flag = glyph[at++];
        std::size_t count = 1;
        if (flag & repeatBit) {
            if (at >= glyph.size())
                return false;
            count += glyph[at++];
        }
        count = std::min(count, std::size_t(lastPoint + 1 - point));
        xLength += count * coordinateSize(flag, xShortBit, xSameBit);
        yLength += count * coordinateSize(flag, yShortBit, ySameBit);
        point += int(count);
    }
    xAt = at;
    yAt = xAt + xLength;
    return yAt + yLength <= glyph.size();
}

void TTFGlyphReader::readGlyphPoints(int lastPoint, std::span<const uchar> glyph)
{
    const std::size_t points = std::size_t(lastPoint) + 1;
    onCurve.assign(points, false);
    xs.assign(points, 0);
    ys.assign(points, 0);
    std::size_t f = flagsAt;
    std::size_t x = xAt;
    std::size_t y = yAt;
    uchar flag = 0;
    int repeat = 0;
    // The arrays were measured by locateGlyphArrays: every read below lies inside the glyph.
    const auto delta = [&glyph](uchar flag, uchar shortBit, uchar sameBit, std::size_t &at) {
        if (flag & shortBit) {
            const int value = glyph[at++];
            return (flag & sameBit) ? value : -value;
        }
        if (flag & sameBit)
            return 0;
        const int value = *readShort(glyph, at);
        at += 2;
        return value;
    };
    // An outline lies inside its glyph's box; a point outside it is taken to the box's edge, so
    // that no glyph reaches further than the box the layout made room for.
    const auto [xLow, xHigh] = std::minmax(glyphXMin, glyphXMax);
    const auto [yLow, yHigh] = std::minmax(glyphYMin, glyphYMax);
    for (std::size_t i = 0; i < points; ++i) {
        if (repeat > 0) {
            --repeat;
        } else {
            flag = glyph[f++];
            if (flag & repeatBit)
                repeat = glyph[f++];
        }
        onCurve[i] = flag & onCurveBit;
        prevX = short(prevX + delta(flag, xShortBit, xSameBit, x));
        prevY = short(prevY + delta(flag, yShortBit, ySameBit, y));
        xs[i] = std::clamp(prevX, xLow, xHigh);
        ys[i] = std::clamp(prevY, yLow, yHigh);
    }
}

// The per-point steps are inlined: a glyph run through them a thousand times.
Q_ALWAYS_INLINE TTFGlyphReader::Warped TTFGlyphReader::warped(int i) const
{
    const float u = float(xs[std::size_t(i)] + warp.penX);
    const float v = float(ys[std::size_t(i)] - warp.baseY);
    return {warp.warpXU * u + warp.warpXV * v, warp.warpYU * u + warp.warpYV * v};
}

Q_ALWAYS_INLINE QPoint TTFGlyphReader::drawnPoint(Warped w) const
{
    return QPoint(int(std::clamp(w.x, -drawnLimit, drawnLimit)),
                  -int(std::clamp(w.y, -drawnLimit, drawnLimit)));
}

Q_ALWAYS_INLINE void TTFGlyphReader::append(QPoint p)
{
    glyphPoints.push_back(p + warp.polygonShift);
}

Q_ALWAYS_INLINE void TTFGlyphReader::lineTo(QPoint &at, QPoint to)
{
    if (painter)
        painter->drawLine(at, to);
    at = to;
}

void TTFGlyphReader::quadraticTo(QPoint &at, QPoint control, QPoint end)
{
    const QPoint start = at;
    const float ax = float(control.x() - start.x());
    const float ay = float(control.y() - start.y());
    const float bx = float(start.x() - 2 * control.x() + end.x());
    const float by = float(start.y() - 2 * control.y() + end.y());
    // t grows by repeated addition, as the sample count depends on it: twenty values below 1.
    for (float t = 0; t <= 1.0f; t += 0.05f) {
        const QPoint sample(int(float(start.x()) + 2 * t * ax + t * t * bx),
                            int(float(start.y()) + 2 * t * ay + t * t * by));
        lineTo(at, sample);
        append(sample);
    }
    lineTo(at, end);
    append(end);
}

void TTFGlyphReader::drawContours(int contours)
{
    int s = 0;
    for (int c = 0; c < contours; ++c) {
        const int e = endPts[std::size_t(c)];
        const auto successor = [s, e](int i) { return i == e ? s : i + 1; };
        QPoint at = drawnPoint(warped(s));
        append(at);
        for (int i = s; i <= e; ++i) {
            const int i1 = successor(i);
            const int i2 = successor(i1);
            const Warped w1 = warped(i1);
            if (onCurve[std::size_t(i1)]) {
                lineTo(at, drawnPoint(w1));
                append(at);
            } else if (onCurve[std::size_t(i2)]) {
                quadraticTo(at, drawnPoint(w1), drawnPoint(warped(i2)));
            } else {
                const Warped w2 = warped(i2);
                quadraticTo(at, drawnPoint(w1), drawnPoint({(w1.x + w2.x) / 2, (w1.y + w2.y) / 2}));
            }
            append(at);
        }
        if (makeRegion) {
            const std::size_t start = contourEnds.empty() ? 0 : contourEnds.back();
            QPolygon polygon(glyphPoints.cbegin() + qsizetype(start), glyphPoints.cend());
            if (!regionBounds.isEmpty() && !regionBounds.contains(polygon.boundingRect()))
                polygon = clippedTo(polygon, regionBounds);
            const QRegion area(polygon, Qt::WindingFill);
            glyphRegion = c == 0 ? area : glyphRegion.xored(area);
        }
        contourEnds.push_back(glyphPoints.size());
        s = e + 1;
    }
}

QList<QPolygon> TTFGlyphReader::glyphPolygons() const
{
    QList<QPolygon> polygons;
    std::size_t start = 0;
    for (const std::size_t end : contourEnds) {
        polygons.append(QPolygon(glyphPoints.cbegin() + qsizetype(start),
                                 glyphPoints.cbegin() + qsizetype(end)));
        start = end;
    }
    return polygons;
}
