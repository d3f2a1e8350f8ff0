#include "document/fills/gradient.h"

#include "document/colorvalue.h"
#include "document/pixelshapes.h"
#include "geometry/geometryhelpers.h"

#include <QPainter>

#include <array>
#include <cmath>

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

} // namespace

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

void Gradient::draw(QPainter *painter, const QRect &target, bool clip) const
{
    const QTransform matrix = painter->worldTransform();
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->setWorldTransform(QTransform());
    if (clip)
        painter->setClipRect(target);
    drawRotated(painter, target.left(), target.top(), target.right(), target.bottom());
    painter->setWorldTransform(matrix);
    painter->setPen(pen);
    painter->setBrush(brush);
}

void Gradient::draw(QPainter *painter, int x, int y, int width, int height, bool clip) const
{
    painter->setWorldTransform(QTransform());
    if (clip)
        painter->setClipRect(x, y, width, height);
    drawRotated(painter, x, y, x + width - 1, y + height - 1);
    if (clip)
        painter->setClipping(false);
}

QPoint Gradient::pivot(int x1, int y1, int x2, int y2) const
{
    return QPoint(x1 + ((x2 - x1 + 1) * Point.x()) / 100, y1 + ((y2 - y1 + 1) * Point.y()) / 100);
}

void Gradient::drawRotated(QPainter *painter, int x1, int y1, int x2, int y2) const
{
    const QPoint p = pivot(x1, y1, x2, y2);
    const double a = Angle * degree;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double px = p.x();
    const double py = p.y();
    painter->setWorldTransform(QTransform(c, s, -s, c, px - px * c + py * s, py - px * s - py * c));
    switch (Style) {
    case 0:
        drawLinear(painter, x1, y1, x2, y2);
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

void Gradient::drawLinear(QPainter *painter, int x1, int y1, int x2, int y2) const
{
    const Band b = band(x1, y1, x2, y2);
    const int cx = (x1 + x2) / 2;
    const int cy = (y1 + y2) / 2;
    const int top = int(cy - b.D / 2);
    const int bottom = int(cy + b.D / 2);
    QPen pen = solidPen(4);
    const auto line = [&](const QColor &color, float x) {
        pen.setColor(color);
        painter->setPen(pen);
        painter->drawLine(int(x), top, int(x), bottom);
    };
    const float s = cx - b.D / 2;
    const float m = (b.D - b.L) / 2;
    const float split = b.L * b.O / 100;
    const Steps step1 = steps(b.first, b.mid, b.L * b.O);
    const Steps step2 = steps(b.mid, b.last, b.L * (100 - b.O));
    for (int k = 0; k < split; ++k)
        line(stepped(b.first, step1, k), s + m + k);
    for (int n = 0; split + n < b.L; ++n)
        line(stepped(b.mid, step2, n), s + m + split + n);
    if (m > 0) {
        for (int i = 0; i < m; ++i)
            line(Color_1, s + i);
        for (int i = 0; i < m; ++i)
            line(Color_2, s + m + b.L + i);
    }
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
