/*
 * Draws one of 32 hatch styles into a rectangle, a polygon or a new image, and stores the seven
 * settings behind it as an XML element. The public drawing calls set the clip and pass a usually
 * enlarged area to drawStyle, which looks up the style's list of primitives and draws them on top
 * of one another. The first primitive also paints the background; later ones leave it alone so
 * that the earlier layer survives. Dashes, strokes and figures come from tables indexed by
 * primitive, while full hatch lines are computed. Rows, lanes and lines lie Width apart and
 * alternate between the two pens by their index.
 */
#include "document/fills/patternedit.h"

#include "document/colorvalue.h"
#include "document/fills/fillxml.h"
#include "document/pixelshapes.h"
#include "document/xml/numbertext.h"
#include "document/xml/open.h"
#include "geometry/geometryhelpers.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

namespace {

// Chords and pies show the left part of their ellipse: from 100 over 160 to 260 degrees.
constexpr int arcStart = 1600;
// Both angles are in sixteenths of a degree: 1600 / 16 = 100 and 2560 / 16 = 160.
constexpr int arcSpan = 2560;

// Targets are enlarged so that the hatch lines reach past their edges.
constexpr int targetMargin = 10;
// The growth includes the margin on the near side, so 10 units are left over there and 20 on the
// far side: a target 100 wide at x = 50 gives an area from 40 to 170.
constexpr int targetGrowth = 30;
constexpr int polygonMargin = 15;

// Flat caps end a line at its end points, so a thick dash keeps its length and does not grow into
// the gap beside it.
QPen solidPen(const QColor &color, int width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

// A size or bound that may grow with the pattern's Width: base + perWidth * Width.
struct Measure
{
    int base;
    // Zero by default, so a table entry such as {2} is a fixed size, while {4, 1} gives 8 at a
    // Width of 4.
    int perWidth = 0;
    // A Width read from a file may be anything: the sum must not overflow.
    int at(int width) const
    {
        // The product is taken in 64 bits, where two int factors fit, and is clamped before it is
        // narrowed.
        const qint64 value = base + qint64(perWidth) * width;
        return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    }
};

enum class Figure { Rect, Ellipse, Chord, Pie };

// Figure k of a row lies at (x + dx + step * k, row y) and is drawn while step * k + bound < w.
struct RowFigure
{
    Figure figure;
    int dx;
    int step;
    Measure w;
    Measure h;
    // The bound is separate from dx, so a shifted row can stop earlier. With step 10 and an area
    // 40 wide, bound 5 draws k = 0 to 3, whereas bound 10 draws k = 0 to 2.
    Measure bound;
};

// Stroke k of a lane runs from (step * k + along1, across1) to (step * k + along2, across2)
// relative to the lane's start, and is drawn while step * k + bound is below the lane's length.
struct Stroke
{
    // "Along" is measured in the lane's own direction and "across" at right angles to it, so one
    // layout serves both rows and columns.
    int step;
    int along1, across1;
    int along2, across2;
    int bound;
};

} // namespace

// A table entry lists the odd row before the even one. Row 0 is even, so the topmost row uses the
// second figure and the col_PenS pen.
struct CTPatternEdit::RowFigures
{
    int extra; // rows are drawn while i * Width + extra < h
    RowFigure odd;
    RowFigure even;
};

struct CTPatternEdit::Strokes
{
    bool columns; // lanes are columns running down, else rows running right
    // Set to the depth of a slanted stroke, 8, or to 0 for straight dashes, so that a lane starts
    // only where its strokes still fit.
    int extra; // lanes are drawn while i * Width + extra < their spacing extent
    Stroke odd;
    Stroke even;
};

CTPatternEdit::CTPatternEdit() : col_PenS(Qt::black), col_PenF(Qt::black), col_Bkg(Qt::white) { }

// Compares the same seven fields that writeXml stores; a new setting has to be added in both
// places and in readXml.
bool CTPatternEdit::operator==(const CTPatternEdit &other) const
{
    return col_Bkg == other.col_Bkg && col_PenF == other.col_PenF && col_PenS == other.col_PenS
            && Style == other.Style && ThickF == other.ThickF && ThickS == other.ThickS
            && Width == other.Width;
}

void CTPatternEdit::fillRect(QPainter *painter, int x, int y, int w, int h) const
{
    // Pen and brush are put back by hand because a save() and restore() pair would also undo the
    // clip, which has to stay set.
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    // Replaces whatever clip the painter had instead of intersecting with it.
    painter->setClipRect(QRect(x, y, w, h));
    drawStyle(painter, {x - targetMargin, y - targetMargin, w + targetGrowth, h + targetGrowth});
    painter->setPen(pen);
    painter->setBrush(brush);
}

void CTPatternEdit::drawPattern(QPainter *painter, const QRect &r, bool clip) const
{
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    if (clip) {
        painter->setClipRect(r);
        drawStyle(painter,
                  {r.left() - targetMargin, r.top() - targetMargin, r.width() + targetGrowth,
                   r.height() + targetGrowth});
    } else {
        // Without a clip nothing would cut off an enlarged area, so r is used as it is and the
        // painter's existing clip stays in force.
        drawStyle(painter, {r.left(), r.top(), r.width(), r.height()});
    }
    painter->setPen(pen);
    painter->setBrush(brush);
}

void CTPatternEdit::fillPolygon(QPainter *painter, const QPolygon &points, int, int) const
{
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    const QRect b = points.boundingRect();
    // The region replaces the caller's clip, which is not restored at the end: a caller that needs
    // its own clip must set it again.
    painter->setClipRegion(QRegion(points, Qt::OddEvenFill));
    drawStyle(painter,
              {b.left() - polygonMargin, b.top() - polygonMargin, b.width() + 2 * polygonMargin,
               b.height() + 2 * polygonMargin});
    painter->setPen(pen);
    painter->setBrush(brush);
    painter->setClipping(false);
}

QImage CTPatternEdit::pixmap(int w, int h) const
{
    // An empty or negative size gives a null image, so callers must be ready for one.
    if (w < 1 || h < 1)
        return QImage();
    QImage image(w, h, QImage::Format_RGB32);
    // The pattern covers the whole image; this only decides what an unknown style leaves.
    image.fill(col_Bkg);
    QPainter painter(&image);
    // The clip equals the image, so the enlarged area's edges fall outside it and no outline of
    // the background shows.
    drawPattern(&painter, QRect(0, 0, w, h), true);
    painter.end();
    return image;
}

void CTPatternEdit::writeXml(CTXmlWriter *writer) const
{
    using NumberText::fromInt;
    // The order of the attributes is part of the format, since readXml goes by position and not by
    // name. Reordering them here alone would swap values on loading.
    FillXml::writeEmpty(writer,
                        FillXml::element("Pattern",
                                         {{"col_Bkg", colorToRgbText(col_Bkg)},
                                          {"col_PenF", colorToRgbText(col_PenF)},
                                          {"col_PenS", colorToRgbText(col_PenS)},
                                          {"Style", fromInt(Style)},
                                          {"ThickF", fromInt(ThickF)},
                                          {"ThickS", fromInt(ThickS)},
                                          {"Width", fromInt(Width)}}));
}

void CTPatternEdit::readXml(CTOpen *reader)
{
    // Positions 0 to 2 are the colours and 3 to 6 the numbers, with i running on through both
    // loops. Numbers are taken without a range check, so drawStyle has to cope with an unknown
    // Style or a Width below 1.
    const FillXml::Values values(reader->openElement());
    QColor *const colours[] = {&col_Bkg, &col_PenF, &col_PenS};
    int *const numbers[] = {&Style, &ThickF, &ThickS, &Width};
    int i = 0;
    for (QColor *colour : colours) {
        if (values.has(i))
            *colour = colorFromRgbText(values.text(i));
        ++i;
    }
    for (int *number : numbers) {
        if (values.has(i))
            *number = values.number(i);
        ++i;
    }
}

void CTPatternEdit::drawStyle(QPainter *painter, const HatchArea &area) const
{
    using P = Primitive;
    // Style is the index into this table and is also what gets saved, so moving a row would change
    // the look of stored patterns. Unused places in a row are zero, which is Primitive::none, and
    // end the drawing loop.
    static const std::array<std::array<Primitive, 3>, 32> styles = {{
            {P::fillBackground},
            {P::hatchHorizontal},
            {P::hatchVertical},
            {P::hatchHorizontal, P::hatchVertical},
            {P::hatchDiagonalDown},
            {P::hatchDiagonalUp},
            {P::hatchDiagonalDown, P::hatchDiagonalUp},
            {P::dashRows},
            {P::dashColumns},
            {P::dashRows, P::dashColumns},
            {P::strokeRows},
            {P::strokeColumns},
            {P::strokeRows, P::strokeColumns},
            {P::dotsSmall},
            {P::dotsLarge},
            {P::circlesSmall},
            {P::circlesLarge},
            {P::squaresAndRings},
            {P::ringsAndOvals},
            {P::squaresAndCircles},
            {P::ovals},
            {P::dashRows, P::dotsLarge},
            {P::dotsLarge, P::dashRows, P::dashColumns},
            {P::dotsSmall, P::strokeColumns},
            {P::circlesSmall, P::dotsLarge},
            {P::hatchHorizontal, P::dashColumns},
            {P::hatchVertical, P::dashRows},
            {P::hatchDiagonalDown, P::strokeColumns},
            {P::hatchDiagonalUp, P::strokeRows},
            {P::barsAndOvals},
            {P::chords},
            {P::pies},
    }};
    // An unknown style draws nothing and leaves the target as it was, though the caller has
    // already set its clip.
    if (Style < 0 || Style >= int(styles.size()))
        return;
    // Row loops step by Width; below 1 they would never end, so only the background is drawn.
    if (Width < 1) {
        fillBackground(painter, area);
        return;
    }
    bool first = true;
    for (const Primitive primitive : styles[size_t(Style)]) {
        if (primitive == Primitive::none)
            break;
        drawPrimitive(painter, area, first, primitive);
        first = false;
    }
}

void CTPatternEdit::drawPrimitive(QPainter *painter, const HatchArea &area, bool first,
                                  Primitive primitive) const
{
    using F = Figure;
    // One entry per primitive from dotsSmall to pies, in the order of the enumeration, because the
    // index is the distance from dotsSmall. A primitive added or moved there needs the same change
    // here.
    static const RowFigures figureRows[] = {
            {2, {F::Ellipse, 0, 10, {2}, {2}, {2}}, {F::Ellipse, 5, 10, {2}, {2}, {2}}},
            {3, {F::Ellipse, 0, 10, {4}, {4}, {4}}, {F::Ellipse, 5, 10, {4}, {4}, {4}}},
            {10, {F::Ellipse, 0, 10, {10}, {10}, {5}}, {F::Ellipse, 5, 10, {10}, {10}, {10}}},
            {20, {F::Ellipse, 0, 20, {20}, {20}, {10}}, {F::Ellipse, 10, 20, {20}, {20}, {20}}},
            {10, {F::Rect, 0, 10, {6}, {6}, {5}}, {F::Ellipse, 5, 10, {14}, {14}, {10}}},
            {10, {F::Ellipse, 0, 10, {4, 1}, {4, 1}, {5}}, {F::Ellipse, 5, 10, {20}, {10}, {20}}},
            {3,
             {F::Rect, 0, 10, {0, 1}, {0, 1}, {0, 1}},
             {F::Ellipse, 5, 10, {0, 1}, {0, 1}, {0, 1}}},
            {15, {F::Ellipse, 0, 10, {10}, {15}, {5}}, {F::Ellipse, 8, 16, {15}, {5}, {8}}},
            {10,
             {F::Rect, 0, 10, {0, 2}, {10}, {10, 1}},
             {F::Ellipse, 5, 10, {10}, {0, 2}, {10, 1}}},
            {10, {F::Chord, 0, 10, {15}, {10}, {16}}, {F::Chord, 5, 10, {15}, {7}, {16}}},
            {10, {F::Pie, 0, 10, {10}, {10}, {2}}, {F::Pie, 5, 10, {10}, {10}, {2}}},
    };
    // In the order dashRows, dashColumns, strokeRows, strokeColumns. Odd and even lanes are offset
    // by half a step: in dashRows, odd rows draw 0 to 6 and even rows 6 to 12 of every 12 units,
    // like bricks.
    static const Strokes strokes[] = {
            {false, 0, {12, 0, 0, 6, 0, 6}, {12, 6, 0, 12, 0, 6}},
            {true, 0, {12, 6, 0, 12, 0, 12}, {12, 0, 0, 6, 0, 12}},
            {false, 8, {14, 0, 0, 7, 8, 7}, {14, 7, 0, 14, 8, 14}},
            {true, 8, {14, 7, 8, 14, 0, 14}, {14, 0, 8, 7, 0, 7}},
    };
    switch (primitive) {
    case Primitive::none:
        break;
    case Primitive::fillBackground:
        fillBackground(painter, area);
        break;
    case Primitive::hatchHorizontal:
        hatchHorizontal(painter, area, first);
        break;
    case Primitive::hatchVertical:
        hatchVertical(painter, area, first);
        break;
    case Primitive::hatchDiagonalDown:
        hatchDiagonalDown(painter, area, first);
        break;
    case Primitive::hatchDiagonalUp:
        hatchDiagonalUp(painter, area, first);
        break;
    case Primitive::dashRows:
    case Primitive::dashColumns:
    case Primitive::strokeRows:
    case Primitive::strokeColumns:
        drawStrokes(painter, area, first, strokes[int(primitive) - int(Primitive::dashRows)]);
        break;
    // Takes whatever the cases above leave, so a new primitive that is not a figure row needs its
    // own case, or it would index outside the figure table.
    default:
        drawFigureRows(painter, area, first,
                       figureRows[int(primitive) - int(Primitive::dotsSmall)]);
        break;
    }
}

// The brush is set for later layers too, but the rectangle is painted for the first one alone. In
// style 3 a second rectangle would wipe out the horizontal lines before the vertical ones are
// drawn.
void CTPatternEdit::beginPrimitive(QPainter *painter, const HatchArea &area, bool first) const
{
    painter->setBrush(col_Bkg);
    if (first) {
        // Width 0 is a cosmetic pen, one pixel wide at any scale. The primitive replaces it with a
        // row pen before drawing its own shapes.
        painter->setPen(QPen(painter->background().color(), 0));
        drawPixelRect(painter, area.x, area.y, area.w, area.h);
    }
}

void CTPatternEdit::setRowPen(QPainter *painter, qint64 row) const
{
    if (row % 2)
        painter->setPen(solidPen(col_PenF, ThickF));
    else
        painter->setPen(solidPen(col_PenS, ThickS));
}

// Relies on drawStyle having ruled out a Width below 1, as the row loop would not end otherwise.
// With Width 4, extra 2 and an area 40 high, rows 0 to 9 are drawn, since 9 * 4 + 2 = 38 is below
// 40 and the next value, 42, is not.
void CTPatternEdit::drawFigureRows(QPainter *painter, const HatchArea &area, bool first,
                                   const RowFigures &rows) const
{
    beginPrimitive(painter, area, first);
    // The 64-bit counter keeps i * Width from overflowing when Width is very large; the loop then
    // simply stops after the first row.
    for (qint64 i = 0; i * Width + rows.extra < area.h; ++i) {
        setRowPen(painter, i);
        const RowFigure &f = i % 2 ? rows.odd : rows.even;
        const int y = int(area.y + i * Width);
        const int w = f.w.at(Width);
        const int h = f.h.at(Width);
        const int bound = f.bound.at(Width);
        for (qint64 k = 0; f.step * k + bound < area.w; ++k) {
            const int x = int(area.x + f.dx + f.step * k);
            switch (f.figure) {
            case Figure::Rect:
                drawPixelRect(painter, x, y, w, h);
                break;
            case Figure::Ellipse:
                drawPixelEllipse(painter, x, y, w, h);
                break;
            case Figure::Chord:
                drawPixelChord(painter, x, y, w, h, arcStart, arcSpan);
                break;
            case Figure::Pie:
                drawPixelPie(painter, x, y, w, h, arcStart, arcSpan);
                break;
            }
        }
    }
}

void CTPatternEdit::drawStrokes(QPainter *painter, const HatchArea &area, bool first,
                                const Strokes &strokes) const
{
    beginPrimitive(painter, area, first);
    // Lanes are spaced over one dimension and strokes repeat over the other. For strokeRows on a
    // length of 40, odd rows get three strokes (14 * 2 + 7 = 35) and even rows two (14 * 1 + 14 =
    // 28).
    const int spread = strokes.columns ? area.w : area.h;
    const int length = strokes.columns ? area.h : area.w;
    for (qint64 i = 0; i * Width + strokes.extra < spread; ++i) {
        setRowPen(painter, i);
        const Stroke &s = i % 2 ? strokes.odd : strokes.even;
        const int lane = int(i * Width);
        for (qint64 k = 0; s.step * k + s.bound < length; ++k) {
            const int along = int(s.step * k);
            // Columns use across as x and along as y; rows swap the two.
            if (strokes.columns)
                painter->drawLine(area.x + lane + s.across1, area.y + along + s.along1,
                                  area.x + lane + s.across2, area.y + along + s.along2);
            else
                painter->drawLine(area.x + along + s.along1, area.y + lane + s.across1,
                                  area.x + along + s.along2, area.y + lane + s.across2);
        }
    }
}

// Sets just the brush, so the pen stays whatever the painter holds, unlike in beginPrimitive.
void CTPatternEdit::fillBackground(QPainter *painter, const HatchArea &area) const
{
    painter->setBrush(col_Bkg);
    drawPixelRect(painter, area.x, area.y, area.w, area.h);
}

void CTPatternEdit::hatchLines(QPainter *painter, int from, int extent,
                               const std::function<QLine(int)> &lineAt) const
{
    for (qint64 i = from; i * Width < extent; ++i) {
        setRowPen(painter, i);
        painter->drawLine(lineAt(int(i * Width)));
    }
}

void CTPatternEdit::hatchHorizontal(QPainter *painter, const HatchArea &area, bool first) const
{
    beginPrimitive(painter, area, first);
    hatchLines(painter, 1, area.h,
               [&](int d) { return QLine(area.x, area.y + d, area.x + area.w, area.y + d); });
}

void CTPatternEdit::hatchVertical(QPainter *painter, const HatchArea &area, bool first) const
{
    beginPrimitive(painter, area, first);
    hatchLines(painter, 1, area.w,
               [&](int d) { return QLine(area.x + d, area.y, area.x + d, area.y + area.h); });
}

void CTPatternEdit::hatchDiagonalDown(QPainter *painter, const HatchArea &area, bool first) const
{
    beginPrimitive(painter, area, first);
    const int x = area.x;
    const int y = area.y;
    // The longer side is used both ways, which keeps the lines at 45 degrees and covers the whole
    // area even if it is not square.
    const int l = std::max(area.w, area.h);
    // The first pass starts on the left edge and the second on the top edge. With l = 60 and d =
    // 20 they draw (0, 20) to (40, 60) and (20, 0) to (60, 40), relative to the area's corner.
    // Both include the main diagonal at d = 0, with the same pen.
    hatchLines(painter, 0, l, [&](int d) { return QLine(x, y + d, x + l - d, y + l); });
    hatchLines(painter, 0, l, [&](int d) { return QLine(x + d, y, x + l, y + l - d); });
}

void CTPatternEdit::hatchDiagonalUp(QPainter *painter, const HatchArea &area, bool first) const
{
    beginPrimitive(painter, area, first);
    const int x = area.x;
    const int y = area.y;
    const int l = std::max(area.w, area.h);
    // Starts at 1 because the next pass draws the long diagonal at d = 0. With l = 60 and d = 20
    // the two passes draw (40, 0) to (0, 40) and (60, 20) to (20, 60).
    hatchLines(painter, 1, l, [&](int d) { return QLine(x + l - d, y, x, y + l - d); });
    hatchLines(painter, 0, l, [&](int d) { return QLine(x + l, y + d, x + d, y + l); });
}
