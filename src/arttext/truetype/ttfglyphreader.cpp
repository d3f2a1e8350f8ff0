#include "arttext/truetype/ttfglyphreader.h"

#include "arttext/truetype/ttftables.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The lookup's working tables hold this many segments; later ones are never looked at.
constexpr int maxSegments = 300;

constexpr uchar onCurveBit = 0x01;
constexpr uchar xShortBit = 0x02;
constexpr uchar yShortBit = 0x04;
constexpr uchar repeatBit = 0x08;
constexpr uchar xSameBit = 0x10;
constexpr uchar ySameBit = 0x20;

// Bytes one coordinate takes in its array: 1 when short, else 0 when the same as before, else 2.
constexpr int coordinateSize(uchar flag, uchar shortBit, uchar sameBit)
{
    if (flag & shortBit)
        return 1;
    return (flag & sameBit) ? 0 : 2;
}

// Component record flags.
constexpr quint16 argsAreWords = 0x0001;
constexpr quint16 argsAreXYValues = 0x0002;
constexpr quint16 haveScale = 0x0008;
constexpr quint16 moreComponents = 0x0020;
constexpr quint16 haveXAndYScale = 0x0040;
constexpr quint16 haveTwoByTwo = 0x0080;
constexpr quint16 scaledComponentOffset = 0x0800;
constexpr quint16 unscaledComponentOffset = 0x1000;

// Real fonts nest components two or three deep; a composite that names itself stops here.
constexpr int maxComponentDepth = 8;
// Components drawn for one glyph, and points gathered: far beyond any real font, and small
// enough that a file made to repeat a large glyph many times costs little.
constexpr int maxComponents = 256;
constexpr std::size_t maxPoints = 65536;
// Placed points stay far inside int however the scales multiply.
constexpr int placedLimit = 1 << 24;

// Drawn coordinates stay far inside int, whatever a glyph's box makes of the warp.
constexpr float drawnLimit = float(1 << 28);

// A quadratic piece is sampled at t = 0, 0.05, ... while t <= 1, t grown by repeated addition in
// single precision (which gives twenty values below 1). Kept as 2t and t squared, the products
// the sampling takes, so that a piece costs sums and products alone.
struct QuadraticSteps
{
    static constexpr int capacity = 24;
    float twoT[capacity] {};
    float tSquared[capacity] {};
    int count = 0;
};

constexpr QuadraticSteps quadraticSteps = [] {
    QuadraticSteps steps;
    for (float t = 0; t <= 1.0f && steps.count < QuadraticSteps::capacity; t += 0.05f) {
        steps.twoT[steps.count] = 2 * t;
        steps.tSquared[steps.count] = t * t;
        ++steps.count;
    }
    return steps;
}();
constexpr int quadraticSamples = quadraticSteps.count;
static_assert(quadraticSamples == 20);

// Rounded half away from zero, as std::lround, for values already inside +-placedLimit.
long roundedTerm(double v)
{
    const double whole = double(long(v)); // exact: |v| is far below 2^52
    const double rest = v - whole;
    if (rest >= 0.5)
        return long(whole) + 1;
    if (rest <= -0.5)
        return long(whole) - 1;
    return long(whole);
}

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
    const TTFTables tableRanges = tableSet();
    const GlyphTables tables {tableRanges.loca.in(fontBytes), tableRanges.head.in(fontBytes),
                              tableRanges.glyf.in(fontBytes)};
    glyphIndex = index;
    const auto glyph = glyphOffset(glyphIndex, tables.loca, tables.head, tables.glyf);
    // 3. The header; an empty glyph has none and keeps the empty box.
    if (!glyph || glyph->size() < 10)
        return;
    const short contours = *readShort(*glyph, 0);
    glyphXMin = *readShort(*glyph, 2);
    glyphYMin = *readShort(*glyph, 4);
    glyphXMax = *readShort(*glyph, 6);
    glyphYMax = *readShort(*glyph, 8);
    endPts.clear();
    componentStarts.clear();
    onCurve.clear();
    xs.clear();
    ys.clear();
    // 4. The points of a simple glyph are decoded even for measuring, so that a glyph whose
    // points cannot be read has the empty box in every pass. A composite glyph keeps its box
    // whatever its components hold, and so is read only for drawing.
    if (contours > 0) {
        if (!appendSimpleGlyph(contours, *glyph, Placement()))
            clearGlyph();
    } else if (contours < 0 && draw) {
        int componentsLeft = maxComponents;
        appendComponents(*glyph, tables, Placement(), 0, componentsLeft);
        // The components stay in the box the layout made room for.
        const int xLow = std::min(glyphXMin, glyphXMax);
        const int xHigh = std::max(glyphXMin, glyphXMax);
        const int yLow = std::min(glyphYMin, glyphYMax);
        const int yHigh = std::max(glyphYMin, glyphYMax);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            xs[i] = std::clamp(xs[i], xLow, xHigh);
            ys[i] = std::clamp(ys[i], yLow, yHigh);
        }
    }
    if (draw && !endPts.empty())
        drawContours(int(endPts.size()));
}

TTFGlyphReader::Placement TTFGlyphReader::Placement::then(const Placement &inner) const
{
    return {a * inner.a + c * inner.b,     b * inner.a + d * inner.b,
            a * inner.c + c * inner.d,     b * inner.c + d * inner.d,
            a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
}

void TTFGlyphReader::appendGlyph(quint16 index, const GlyphTables &tables, const Placement &place,
                                 int depth, int &componentsLeft)
{
    const auto glyph = glyphOffset(index, tables.loca, tables.head, tables.glyf);
    if (!glyph || glyph->size() < 10)
        return;
    const short contours = *readShort(*glyph, 0);
    if (contours > 0)
        appendSimpleGlyph(contours, *glyph, place);
    else if (contours < 0)
        appendComponents(*glyph, tables, place, depth, componentsLeft);
}

void TTFGlyphReader::appendComponents(std::span<const uchar> glyph, const GlyphTables &tables,
                                      const Placement &place, int depth, int &componentsLeft)
{
    // Point numbers of matched components count from the composite's own first point.
    const std::size_t compositeStart = xs.size();
    const auto f2dot14 = [&glyph](std::size_t at) -> std::optional<double> {
        const auto v = readShort(glyph, at);
        return v ? std::optional<double>(*v / 16384.0) : std::nullopt;
    };
    std::size_t at = 10;
    for (;;) {
        const auto flags = readUShort(glyph, at);
        const auto index = readUShort(glyph, at + 2);
        if (!flags || !index)
            return;
        at += 4;
        const bool xyValues = *flags & argsAreXYValues;
        int arg1 = 0;
        int arg2 = 0;
        if (*flags & argsAreWords) {
            const auto a1 = readUShort(glyph, at);
            const auto a2 = readUShort(glyph, at + 2);
            if (!a1 || !a2)
                return;
            arg1 = xyValues ? int(qint16(*a1)) : int(*a1);
            arg2 = xyValues ? int(qint16(*a2)) : int(*a2);
            at += 4;
        } else {
            if (at + 2 > glyph.size())
                return;
            arg1 = xyValues ? int(qint8(glyph[at])) : int(glyph[at]);
            arg2 = xyValues ? int(qint8(glyph[at + 1])) : int(glyph[at + 1]);
            at += 2;
        }
        Placement local;
        if (*flags & haveScale) {
            const auto s = f2dot14(at);
            if (!s)
                return;
            local.a = local.d = *s;
            at += 2;
        } else if (*flags & haveXAndYScale) {
            const auto sx = f2dot14(at);
            const auto sy = f2dot14(at + 2);
            if (!sx || !sy)
                return;
            local.a = *sx;
            local.d = *sy;
            at += 4;
        } else if (*flags & haveTwoByTwo) {
            const auto xx = f2dot14(at);
            const auto yx = f2dot14(at + 2);
            const auto xy = f2dot14(at + 4);
            const auto yy = f2dot14(at + 6);
            if (!xx || !yx || !xy || !yy)
                return;
            local.a = *xx;
            local.b = *yx;
            local.c = *xy;
            local.d = *yy;
            at += 8;
        }
        // A component nested too deep (or naming a composite it lies in) is left out; so are
        // components past the budget, which bounds the work of a glyph whatever its file holds.
        if (componentsLeft <= 0)
            return;
        --componentsLeft;
        if (depth < maxComponentDepth) {
            if (xyValues) {
                local.e = arg1;
                local.f = arg2;
                if ((*flags & scaledComponentOffset) && !(*flags & unscaledComponentOffset)) {
                    local.e = local.a * arg1 + local.c * arg2;
                    local.f = local.b * arg1 + local.d * arg2;
                }
                appendGlyph(*index, tables, place.then(local), depth + 1, componentsLeft);
            } else {
                // The component's point arg2 is put on the composite's point arg1.
                const std::size_t start = xs.size();
                appendGlyph(*index, tables, place.then(local), depth + 1, componentsLeft);
                const std::size_t matched = compositeStart + std::size_t(arg1);
                const std::size_t own = start + std::size_t(arg2);
                if (matched < start && own < xs.size()) {
                    const int dx = xs[matched] - xs[own];
                    const int dy = ys[matched] - ys[own];
                    for (std::size_t i = start; i < xs.size(); ++i) {
                        xs[i] = std::clamp(xs[i] + dx, -placedLimit, placedLimit);
                        ys[i] = std::clamp(ys[i] + dy, -placedLimit, placedLimit);
                    }
                }
            }
        }
        if (!(*flags & moreComponents))
            return;
    }
}

bool TTFGlyphReader::appendSimpleGlyph(int contours, std::span<const uchar> glyph,
                                       const Placement &place)
{
    const std::size_t first = xs.size();
    const std::size_t firstContour = endPts.size();
    componentStarts.push_back(firstContour);
    int previousEnd = -1;
    for (int c = 0; c < contours; ++c) {
        const auto end = readUShort(glyph, 10 + 2 * std::size_t(c));
        if (!end || int(*end) <= previousEnd) {
            endPts.resize(firstContour);
            componentStarts.pop_back();
            return false;
        }
        previousEnd = *end;
        endPts.push_back(int(first) + *end);
    }
    const int lastPoint = previousEnd;
    if (first + std::size_t(lastPoint) + 1 > maxPoints
        || !locateGlyphArrays(lastPoint, contours, glyph)) {
        endPts.resize(firstContour);
        componentStarts.pop_back();
        return false;
    }
    prevX = 0;
    prevY = 0;
    readGlyphPoints(lastPoint, glyph, first);
    if (!place.identity()) {
        for (std::size_t i = first; i < xs.size(); ++i) {
            const double x = xs[i];
            const double y = ys[i];
            // Each product is rounded on its own, as font tools round them.
            const auto term = [](double v) {
                return roundedTerm(std::clamp(v, double(-placedLimit), double(placedLimit)));
            };
            const auto placed = [](long v) {
                return int(std::clamp(v, -long(placedLimit), long(placedLimit)));
            };
            xs[i] = placed(term(place.a * x) + term(place.c * y) + term(place.e));
            ys[i] = placed(term(place.b * x) + term(place.d * y) + term(place.f));
        }
    }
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
        xLength += count * std::size_t(coordinateSize(flag, xShortBit, xSameBit));
        yLength += count * std::size_t(coordinateSize(flag, yShortBit, ySameBit));
        point += int(count);
    }
    xAt = at;
    yAt = xAt + xLength;
    return yAt + yLength <= glyph.size();
}

void TTFGlyphReader::readGlyphPoints(int lastPoint, std::span<const uchar> glyph, std::size_t first)
{
    const std::size_t points = std::size_t(lastPoint) + 1;
    onCurve.resize(first + points);
    xs.resize(first + points);
    ys.resize(first + points);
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
        const int value = qint16((glyph[at] << 8) | glyph[at + 1]);
        at += 2;
        return value;
    };
    // An outline lies inside its glyph's box; a point outside it is taken to the box's edge, so
    // that no glyph reaches further than the box the layout made room for.
    const short boxXMin = *readShort(glyph, 2);
    const short boxYMin = *readShort(glyph, 4);
    const short boxXMax = *readShort(glyph, 6);
    const short boxYMax = *readShort(glyph, 8);
    const auto [xLow, xHigh] = std::minmax(boxXMin, boxXMax);
    const auto [yLow, yHigh] = std::minmax(boxYMin, boxYMax);
    // Locals, not members, in the loop: its byte stores would otherwise make every member be
    // read again for each point.
    uchar *const onCurveOut = onCurve.data();
    int *const xOut = xs.data();
    int *const yOut = ys.data();
    short px = prevX;
    short py = prevY;
    for (std::size_t i = first; i < first + points; ++i) {
        if (repeat > 0) {
            --repeat;
        } else {
            flag = glyph[f++];
            if (flag & repeatBit)
                repeat = glyph[f++];
        }
        onCurveOut[i] = flag & onCurveBit;
        px = short(px + delta(flag, xShortBit, xSameBit, x));
        py = short(py + delta(flag, yShortBit, ySameBit, y));
        xOut[i] = std::clamp(px, xLow, xHigh);
        yOut[i] = std::clamp(py, yLow, yHigh);
    }
    prevX = px;
    prevY = py;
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
    // min and max rather than clamp: they vectorise.
    return QPoint(int(std::min(std::max(w.x, -drawnLimit), drawnLimit)),
                  -int(std::min(std::max(w.y, -drawnLimit), drawnLimit)));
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
    const float sx = float(start.x());
    const float sy = float(start.y());
    const float ax = float(control.x() - start.x());
    const float ay = float(control.y() - start.y());
    const float bx = float(start.x() - 2 * control.x() + end.x());
    const float by = float(start.y() - 2 * control.y() + end.y());
    const int shiftX = warp.polygonShift.x();
    const int shiftY = warp.polygonShift.y();
    // Sampled into a local array, which the loop fills in wide steps, then added at once.
    QPoint samples[quadraticSamples + 1];
    for (int k = 0; k < quadraticSamples; ++k) {
        const float twoT = quadraticSteps.twoT[k];
        const float tSquared = quadraticSteps.tSquared[k];
        samples[k] = QPoint(int(sx + twoT * ax + tSquared * bx) + shiftX,
                            int(sy + twoT * ay + tSquared * by) + shiftY);
    }
    samples[quadraticSamples] = end + warp.polygonShift;
    glyphPoints.insert(glyphPoints.end(), std::begin(samples), std::end(samples));
    if (painter) {
        for (const QPoint sample : samples)
            lineTo(at, sample - warp.polygonShift);
    }
    at = end;
}

void TTFGlyphReader::drawContours(int contours)
{
    const std::size_t points = xs.size();
    warpedPoints.resize(points);
    drawnPoints.resize(points);
    // What the contours give is counted ahead, so that the storage grows once: a contour's first
    // point, and for each point reached its line or its quadratic's samples and end, and the
    // current point again.
    std::size_t given = std::size_t(contours);
    for (std::size_t i = 0; i < points; ++i) {
        warpedPoints[i] = warped(int(i));
        drawnPoints[i] = drawnPoint(warpedPoints[i]);
        given += onCurve[i] ? 2 : quadraticSamples + 2;
    }
    glyphPoints.reserve(glyphPoints.size() + given);
    const QPoint shift = warp.polygonShift;
    const uchar *const onCurveAt = onCurve.data();
    const QPoint *const drawnAt = drawnPoints.data();
    // A component's contours are combined by exclusive or, the components with each other by
    // union: an accent that touches its letter does not cut it open.
    QRegion component;
    std::size_t nextComponent = 0;
    int s = 0;
    for (int c = 0; c < contours; ++c) {
        const int e = endPts[std::size_t(c)];
        const auto successor = [s, e](int i) { return i == e ? s : i + 1; };
        QPoint at = drawnAt[s];
        glyphPoints.push_back(at + shift);
        for (int i = s; i <= e; ++i) {
            const auto i1 = std::size_t(successor(i));
            const auto i2 = std::size_t(successor(int(i1)));
            if (onCurveAt[i1]) {
                lineTo(at, drawnAt[i1]);
                glyphPoints.push_back(at + shift);
            } else if (onCurveAt[i2]) {
                quadraticTo(at, drawnAt[i1], drawnAt[i2]);
            } else {
                const Warped w1 = warpedPoints[i1];
                const Warped w2 = warpedPoints[i2];
                quadraticTo(at, drawnAt[i1], drawnPoint({(w1.x + w2.x) / 2, (w1.y + w2.y) / 2}));
            }
            glyphPoints.push_back(at + shift);
        }
        if (makeRegion) {
            const std::size_t start = contourEnds.empty() ? 0 : contourEnds.back();
            QPolygon polygon(glyphPoints.cbegin() + qsizetype(start), glyphPoints.cend());
            if (!regionBounds.isEmpty() && !regionBounds.contains(polygon.boundingRect()))
                polygon = clippedTo(polygon, regionBounds);
            const QRegion area(polygon, Qt::WindingFill);
            if (nextComponent < componentStarts.size()
                && componentStarts[nextComponent] == std::size_t(c)) {
                glyphRegion = glyphRegion.united(component);
                component = area;
                ++nextComponent;
            } else {
                component = component.xored(area);
            }
        }
        contourEnds.push_back(glyphPoints.size());
        s = e + 1;
    }
    if (makeRegion)
        glyphRegion = glyphRegion.united(component);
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
