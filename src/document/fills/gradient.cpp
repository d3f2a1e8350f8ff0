#include "document/fills/gradient.h"

#include "document/colorvalue.h"
#include "document/pixelshapes.h"
#include "geometry/geometryhelpers.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Deliberately a little less than pi / 180: stored angles must turn exactly as they always did.
constexpr double degree = 0.017453292519444445;
constexpr double sqrt2 = 1.4142135624;

using Channels = std::array<int, 3>;
using Steps = std::array<float, 3>;

Channels channels(const QColor &color) { return {color.red(), color.green(), color.blue()}; }

// Per-channel change per unit from one colour towards another over a divisor of units.
Steps steps(const Channels &from, const Channels &to, float divisor)
{
    Steps result {};
    if (divisor == 0)
        return result; // the band is empty then; its step is never used
    for (size_t c = 0; c < result.size(); ++c)
        result[c] = 100 * (from[c] - to[c]) / divisor;
    return result;
}

QColor stepped(const Channels &from, const Steps &step, int index)
{
    Channels c {};
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = qBound(0, int(from[i] - index * step[i]), 255);
    return colorFromRgb(c[0], c[1], c[2]);
}

QPen solidPen(int width)
{
    return QPen(QBrush(Qt::black), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// A linear gradient's line at x covers x - 2 to x + 2 across the turned frame.
constexpr int halfLine = 2;
// Beyond the exact bounds: a pixel counts as reached when its centre is, and the rasteriser
// rounds a line's corners to a fraction of a pixel.
constexpr double reachMargin = 1;

// How far beyond its edges a line may reach the centre of a pixel it fills.
constexpr double centreMargin = halfLine + 0.25;

// Whether the line at x of a linear gradient can reach one of the spans, sorted and apart,
// the spans holding what may be reached with the margin given.
bool reaches(const std::vector<std::pair<double, double>> &spans, int x,
             double margin = halfLine + reachMargin)
{
    const double from = x - margin;
    const double to = x + margin;
    const auto after
            = std::lower_bound(spans.begin(), spans.end(), from,
                               [](const auto &span, double at) { return span.second < at; });
    return after != spans.end() && after->first <= to;
}

// Sorted, and overlapping stretches made one.
void mergeSpans(std::vector<std::pair<double, double>> *spans)
{
    std::sort(spans->begin(), spans->end());
    std::vector<std::pair<double, double>> merged;
    for (const auto &span : *spans) {
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    *spans = std::move(merged);
}

} // namespace

// The stretches across the turned frame that hold the pixels the painter can show: its device,
// its clip and, when given, the pixels that will be seen. False where the painter draws on
// anything but an image or a widget's pixels, or through a transformation of its own: then
// everything is drawn, as printed or recorded output must stay exactly as it always was.
bool Gradient::reachOfShown(QPainter *painter, const QTransform &turn, const QRegion *shown,
                            std::vector<std::pair<double, double>> *spans)
{
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !painter->device()
        || !painter->deviceTransform().isIdentity())
        return false;
    bool invertible = false;
    const QTransform back = turn.inverted(&invertible);
    if (!invertible)
        return false;
    QRegion area(QRect(0, 0, painter->device()->width(), painter->device()->height()));
    if (painter->hasClipping())
        area &= painter->clipBoundingRect().toAlignedRect();
    if (shown)
        area &= *shown;
    // Across the turned frame x runs as m11 x + m21 y + dx: over a rectangle it is least and
    // greatest at its corners.
    const auto across
            = [&back](double x, double y) { return back.m11() * x + back.m21() * y + back.dx(); };
    for (const QRect &r : area) {
        const double left = r.x();
        const double right = r.x() + r.width();
        const double top = r.y();
        const double bottom = r.y() + r.height();
        const std::initializer_list<double> corners {across(left, top), across(right, top),
                                                     across(left, bottom), across(right, bottom)};
        spans->emplace_back(std::min(corners), std::max(corners));
    }
    mergeSpans(spans);
    return true;
}

// The quantities every renderer derives from its target.
struct Gradient::Band
{
    float D; // the full extent, larger than the target at every angle
    float L; // the colour band
    int O;
    Channels first;
    Channels mid;
    Channels last;
};

Gradient::Gradient() : Color_2(Qt::black), Color_1(Qt::white) { }

bool Gradient::operator==(const Gradient &other) const
{
    return Color_1 == other.Color_1 && Color_2 == other.Color_2 && Angle == other.Angle
            && Offset == other.Offset && Style == other.Style && Width == other.Width
            && Point == other.Point;
}

void Gradient::draw(QPainter *painter, const QRect &target, bool clip, const QRegion *shown) const
{
    const QTransform matrix = painter->worldTransform();
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->setWorldTransform(QTransform());
    if (clip)
        painter->setClipRect(target);
    drawRotated(painter, target.left(), target.top(), target.right(), target.bottom(), shown);
    painter->setWorldTransform(matrix);
    painter->setPen(pen);
    painter->setBrush(brush);
}

void Gradient::draw(QPainter *painter, int x, int y, int width, int height, bool clip) const
{
    painter->setWorldTransform(QTransform());
    if (clip)
        painter->setClipRect(x, y, width, height);
    drawRotated(painter, x, y, x + width - 1, y + height - 1, nullptr);
    if (clip)
        painter->setClipping(false);
}

QPoint Gradient::pivot(int x1, int y1, int x2, int y2) const
{
    return QPoint(x1 + ((x2 - x1 + 1) * Point.x()) / 100, y1 + ((y2 - y1 + 1) * Point.y()) / 100);
}

QTransform Gradient::turn(int x1, int y1, int x2, int y2) const
{
    const QPoint p = pivot(x1, y1, x2, y2);
    const double a = Angle * degree;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double px = p.x();
    const double py = p.y();
    return QTransform(c, s, -s, c, px - px * c + py * s, py - px * s - py * c);
}

void Gradient::drawRotated(QPainter *painter, int x1, int y1, int x2, int y2,
                           const QRegion *shown) const
{
    const QTransform turn = this->turn(x1, y1, x2, y2);
    std::vector<std::pair<double, double>> reach;
    const bool limited = Style == 0 && reachOfShown(painter, turn, shown, &reach);
    painter->setWorldTransform(turn);
    switch (Style) {
    case 0:
        drawLinear(painter, x1, y1, x2, y2, limited ? &reach : nullptr);
        break;
    case 1:
        drawRadial(painter, x1, y1, x2, y2);
        break;
    case 2:
        drawSquare(painter, x1, y1, x2, y2);
        break;
    default:
        break;
    }
}

Gradient::Band Gradient::band(int x1, int y1, int x2, int y2) const
{
    const double w = x2 - x1 + 1;
    const double h = y2 - y1 + 1;
    Band b;
    b.D = float(std::sqrt(w * w + h * h) * sqrt2);
    b.L = b.D * Width / 100;
    b.O = Offset;
    b.first = channels(Color_1);
    b.last = channels(Color_2);
    for (size_t c = 0; c < b.mid.size(); ++c)
        b.mid[c] = (b.first[c] + b.last[c]) / 2;
    return b;
}

void Gradient::linearLines(int x1, int y1, int x2, int y2, const std::function<bool(int)> &wanted,
                           const std::function<void(const QColor &, float, int, int)> &line) const
{
    const Band b = band(x1, y1, x2, y2);
    const int cx = (x1 + x2) / 2;
    const int cy = (y1 + y2) / 2;
    const int top = int(cy - b.D / 2);
    const int bottom = int(cy + b.D / 2);
    // A line's colour is worked out only when it is wanted.
    const auto visit = [&](float x, const auto &color) {
        if (!wanted || wanted(int(x)))
            line(color(), x, top, bottom);
    };
    const float s = cx - b.D / 2;
    const float m = (b.D - b.L) / 2;
    const float split = b.L * b.O / 100;
    const Steps step1 = steps(b.first, b.mid, b.L * b.O);
    const Steps step2 = steps(b.mid, b.last, b.L * (100 - b.O));
    for (int k = 0; k < split; ++k)
        visit(s + m + k, [&] { return stepped(b.first, step1, k); });
    for (int n = 0; split + n < b.L; ++n)
        visit(s + m + split + n, [&] { return stepped(b.mid, step2, n); });
    if (m > 0) {
        for (int i = 0; i < m; ++i)
            visit(s + i, [&] { return Color_1; });
        for (int i = 0; i < m; ++i)
            visit(s + m + b.L + i, [&] { return Color_2; });
    }
}

void Gradient::drawLinear(QPainter *painter, int x1, int y1, int x2, int y2,
                          const std::vector<std::pair<double, double>> *reach) const
{
    QPen pen = solidPen(2 * halfLine);
    // Lines of one colour in a row are drawn with one call, and lines that cannot reach a shown
    // pixel not at all: the same pixels, a great deal faster, where the painter allows it.
    std::vector<QLine> run;
    QColor runColor;
    const auto drawRun = [&] {
        if (run.empty())
            return;
        pen.setColor(runColor);
        painter->setPen(pen);
        painter->drawLines(run.data(), int(run.size()));
        run.clear();
    };
    std::function<bool(int)> wanted;
    if (reach)
        wanted = [reach](int x) { return reaches(*reach, x); };
    linearLines(x1, y1, x2, y2, wanted, [&](const QColor &color, float x, int top, int bottom) {
        if (!reach) {
            pen.setColor(color);
            painter->setPen(pen);
            painter->drawLine(int(x), top, int(x), bottom);
            return;
        }
        if (!run.empty() && color != runColor)
            drawRun();
        runColor = color;
        run.emplace_back(int(x), top, int(x), bottom);
    });
    drawRun();
}

bool Gradient::drawLinearPixels(const QRect &target, const QRegion &shown, QImage *mask,
                                QImage *out, QPoint at) const
{
    if (Style != 0 || Color_1.alpha() != 255 || Color_2.alpha() != 255)
        return false;
    const int x1 = target.left();
    const int y1 = target.top();
    const int x2 = target.right();
    const int y2 = target.bottom();
    const QTransform turn = this->turn(x1, y1, x2, y2);
    bool invertible = false;
    const QTransform back = turn.inverted(&invertible);
    if (!invertible)
        return false;
    // Only the pixels the lines can reach within the target count, and of the lines only those
    // that reach the centre of one of them: the rasteriser keeps a line's pixels within a
    // small fraction of a pixel of its edges.
    const QRect inMask = target & mask->rect();
    std::vector<std::pair<double, double>> reach;
    for (const QRect &rect : shown) {
        const QRect r = rect & inMask;
        if (r.isEmpty())
            continue;
        const double top = r.top() + 0.5;
        const double bottom = r.bottom() + 0.5;
        const double left = r.left() + 0.5;
        const double right = r.right() + 0.5;
        const std::initializer_list<double> corners {
                back.m11() * left + back.m21() * top + back.dx(),
                back.m11() * right + back.m21() * top + back.dx(),
                back.m11() * left + back.m21() * bottom + back.dx(),
                back.m11() * right + back.m21() * bottom + back.dx()};
        reach.emplace_back(std::min(corners) - centreMargin, std::max(corners) + centreMargin);
    }
    if (reach.empty())
        return true;
    mergeSpans(&reach);
    mask->fill(Qt::white);
    QPainter painter(mask);
    painter.setClipRect(target);
    // Each pixel shows the last line drawn over it. Lines five apart never share a pixel: drawn
    // in five passes of one colour each, which passes reach a pixel tells its last line apart
    // from the others, the rasteriser's choice of pixels being kept exactly.
    constexpr int passes = 5;
    struct Drawn
    {
        int order = -1;
        QRgb color = 0;
    };
    std::array<std::vector<QLine>, passes> lines;
    std::vector<std::pair<int, QRgb>> drawn;
    int least = std::numeric_limits<int>::max();
    int most = std::numeric_limits<int>::min();
    const auto wanted = [&reach](int x) { return reaches(reach, x, 0); };
    linearLines(x1, y1, x2, y2, wanted, [&](const QColor &color, float x, int top, int bottom) {
        const int place = int(x);
        lines[size_t(((place % passes) + passes) % passes)].emplace_back(place, top, place, bottom);
        drawn.emplace_back(place, color.rgb());
        least = std::min(least, place);
        most = std::max(most, place);
    });
    if (drawn.empty())
        return true;
    std::vector<Drawn> byPlace(size_t(most - least + 1));
    for (size_t i = 0; i < drawn.size(); ++i)
        byPlace[size_t(drawn[i].first - least)] = {int(i), drawn[i].second};
    // The mask is read after each pass: a pixel in the pass's colour was reached by it.
    std::vector<uchar> passed(size_t(mask->width()) * size_t(mask->height()));
    painter.setWorldTransform(turn);
    QPen pen = solidPen(2 * halfLine);
    for (int k = 0; k < passes; ++k) {
        if (lines[size_t(k)].empty())
            continue;
        const QRgb mark = qRgb(0, 0, k + 1);
        pen.setColor(QColor(mark));
        painter.setPen(pen);
        painter.drawLines(lines[size_t(k)].data(), int(lines[size_t(k)].size()));
        for (const QRect &rect : shown) {
            const QRect r = rect & inMask;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const auto *pixels = reinterpret_cast<const QRgb *>(mask->constScanLine(y));
                uchar *bits = passed.data() + size_t(y) * size_t(mask->width());
                for (int x = r.left(); x <= r.right(); ++x)
                    if (pixels[x] == mark)
                        bits[x] |= uchar(1 << k);
            }
        }
    }
    painter.end();

    for (const QRect &rect : shown) {
        const QRect r = rect & inMask;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const uchar *bitsRow = passed.data() + size_t(y) * size_t(mask->width());
            auto *pixels = reinterpret_cast<QRgb *>(out->scanLine(y + at.y()));
            for (int x = r.left(); x <= r.right(); ++x) {
                const int bits = bitsRow[x];
                if (!bits)
                    continue;
                // The pixel's centre across the turned frame: a line covers 2 either side of
                // its place, and of each pass only the line nearest can reach it.
                const double across = back.m11() * (x + 0.5) + back.m21() * (y + 0.5) + back.dx();
                const Drawn *last = nullptr;
                for (int k = 0; k < passes; ++k) {
                    if (!(bits & (1 << k)))
                        continue;
                    const int place = k + passes * int(std::floor((across - k) / passes + 0.5));
                    if (place < least || place > most)
                        return false;
                    const Drawn &line = byPlace[size_t(place - least)];
                    if (line.order < 0)
                        return false;
                    if (!last || line.order > last->order)
                        last = &line;
                }
                pixels[x + at.x()] = last->color;
            }
        }
    }
    return true;
}

void Gradient::drawRadial(QPainter *painter, int x1, int y1, int x2, int y2) const
{
    drawRings(painter, x1, y1, x2, y2, false);
}

void Gradient::drawSquare(QPainter *painter, int x1, int y1, int x2, int y2) const
{
    drawRings(painter, x1, y1, x2, y2, true);
}

void Gradient::drawRings(QPainter *painter, int x1, int y1, int x2, int y2, bool squares) const
{
    const Band b = band(x1, y1, x2, y2);
    const QPoint p = pivot(x1, y1, x2, y2);
    const int px = p.x();
    const int py = p.y();
    QPen pen = solidPen(2);
    const auto ring = [&](const QColor &color, int left, int top, int size) {
        if (size < 1)
            return;
        pen.setColor(color);
        painter->setPen(pen);
        if (squares)
            drawPixelRect(painter, left, top, size, size);
        else
            drawPixelEllipse(painter, left, top, size, size);
    };
    const float r = b.L / 2;
    const float inner = r * b.O / 100;
    const float outer = r * (100 - b.O) / 100;
    const Steps step1 = steps(b.first, b.mid, r * b.O);
    const Steps step2 = steps(b.mid, b.last, r * (100 - b.O));
    for (int j = 0; j < inner; ++j)
        ring(stepped(b.first, step1, j), px - j, py - j, 2 * j);
    for (int k = 0; k < outer; ++k)
        ring(stepped(b.mid, step2, k), int(px - inner - k), int(py - inner - k),
             int(b.L * b.O / 100 + 2 * k));
    const double rest = b.D - b.L / sqrt2;
    if (rest >= 0) {
        for (int i = 0; i <= rest; ++i)
            ring(Color_2, int(px - b.L / 2 - i), int(py - b.L / 2 - i), int(b.L + 2 * i));
    }
}
