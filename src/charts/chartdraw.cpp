// The drawing of a chart: background, back walls with grid lines, floor, value boxes and the
// value axis, into a picture the size of the block.
#include "charts/axislabels.h"
#include "charts/chartmodel.h"
#include "charts/chartobject.h"
#include "document/blocks/objectblock.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"
#include "pictures/pixmap.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Model coordinates become pixels by truncation toward zero; what is not finite or far outside
// any picture is held where an int can carry it.
int pixel(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::trunc(std::clamp(v, -1e7, 1e7)));
}

QPoint pixelPoint(const ChartPoint &p) { return QPoint(pixel(p.x), pixel(p.y)); }

QPolygon facePolygon(const CTChartBox &box, int face, bool shown)
{
    QPolygon polygon(4);
    for (int k = 0; k < 4; ++k)
        polygon[k] = pixelPoint(shown ? box.shownFaceVertex(face, k) : box.faceVertex(face, k));
    return polygon;
}

// A pen of width 0 is one pixel wide, square ends aside.
QPen drawingPen(QPen pen)
{
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// One point of the font is one pixel of the picture.
QFont drawingFont(const QFont &font)
{
    QFont f = font;
    if (font.pointSize() > 0)
        f.setPixelSize(font.pointSize());
    f.setKerning(false);
    return f;
}

// Twice the signed area; 0 for a face seen edge-on or shrunk to a point.
qint64 doubleArea(const QPolygon &polygon)
{
    qint64 sum = 0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPoint &a = polygon[i];
        const QPoint &b = polygon[(i + 1) % polygon.size()];
        sum += qint64(a.x()) * b.y() - qint64(b.x()) * a.y();
    }
    return sum;
}

// The smallest integer not below a / b, for b > 0.
qint64 ceilDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return q + (a % b > 0 ? 1 : 0);
}

// The pixels of a picture that later fills cover, one byte each: what lies beneath them is
// never seen. Pixels beyond the picture count as covered, as nothing there is seen either.
class Coverage
{
public:
    explicit Coverage(QSize size) : m_size(size), m_bytes(size_t(size.width() * size.height())) { }

    // Whether every pixel the polygon may fill or outline is covered: in each row of pixels it
    // reaches, or one row above or below, every pixel from one column left of where it reaches
    // in the row and the rows beside it to one column right of that.
    bool covers(const QPolygon &polygon) const
    {
        const QRect bounds = polygon.boundingRect();
        const int top = std::max(bounds.top() - 1, 0);
        const int bottom = std::min(bounds.bottom() + 1, m_size.height() - 1);
        if (top > bottom)
            return true;
        // Each edge's slope once, and per row where it lies between y - 1 and y + 2.
        std::vector<Edge> &edges = m_edges;
        edges.clear();
        for (qsizetype k = 0; k < polygon.size(); ++k) {
            const QPointF a = polygon[k];
            const QPointF b = polygon[(k + 1) % polygon.size()];
            edges.push_back({a.x(), a.y(), std::min(a.y(), b.y()), std::max(a.y(), b.y()),
                             a.y() == b.y() ? 0 : (b.x() - a.x()) / (b.y() - a.y())});
            if (a.y() == b.y())
                edges.push_back({b.x(), b.y(), b.y(), b.y(), 0});
        }
        for (int y = top; y <= bottom; ++y) {
            double left = bounds.right() + 1;
            double right = bounds.left() - 1;
            for (const Edge &e : edges) {
                const double from = std::max<double>(e.top, y - 1);
                const double to = std::min<double>(e.bottom, y + 2);
                if (from > to)
                    continue;
                for (const double at : {from, to}) {
                    const double x = e.x + e.slope * (at - e.y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            const int first = std::max(int(std::floor(left)) - 1, 0);
            const int last = std::min(int(std::ceil(right)) + 1, m_size.width() - 1);
            if (first <= last && std::memchr(row(y) + first, 0, size_t(last - first + 1)))
                return false;
        }
        return true;
    }

    // The pixels of the polygon, filled odd-even, that are not covered yet, in rows; from now
    // on they are. A pixel belongs to the polygon as it does to QRegion(polygon, Qt::OddEvenFill):
    // in row y, from the first column at or right of an edge crossing y up to the last column
    // left of the next one, each edge holding its top end and not its bottom one.
    QRegion cover(const QPolygon &polygon)
    {
        std::vector<QRect> open;
        std::vector<qint64> crossings;
        const QRect bounds = polygon.boundingRect();
        for (int y = std::max(bounds.top(), 0); y <= std::min(bounds.bottom(), m_size.height() - 1);
             ++y) {
            crossings.clear();
            for (qsizetype k = 0; k < polygon.size(); ++k) {
                QPoint a = polygon[k];
                QPoint b = polygon[(k + 1) % polygon.size()];
                if (a.y() > b.y())
                    std::swap(a, b);
                if (y < a.y() || y >= b.y())
                    continue;
                const qint64 dy = b.y() - a.y();
                crossings.push_back(
                        ceilDiv(qint64(a.x()) * dy + qint64(y - a.y()) * (b.x() - a.x()), dy));
            }
            std::sort(crossings.begin(), crossings.end());
            uchar *const line = row(y);
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                uchar *x = line + std::clamp<qint64>(crossings[i], 0, m_size.width());
                uchar *const end = line + std::clamp<qint64>(crossings[i + 1], 0, m_size.width());
                while (x < end) {
                    x = static_cast<uchar *>(std::memchr(x, 0, size_t(end - x)));
                    if (!x)
                        break;
                    uchar *const runEnd = std::find(x, end, uchar(1));
                    std::memset(x, 1, size_t(runEnd - x));
                    open.emplace_back(QPoint(int(x - line), y), QPoint(int(runEnd - line) - 1, y));
                    x = runEnd;
                }
            }
        }
        // In rows from the top and, in each, from the left, as a region's rectangles go.
        QRegion region;
        region.setRects(open.data(), int(open.size()));
        return region;
    }

private:
    // An edge through (x, y) from top to bottom; a level one stands as its two ends.
    struct Edge
    {
        double x, y, top, bottom, slope;
    };

    uchar *row(int y) { return m_bytes.data() + size_t(y) * size_t(m_size.width()); }
    const uchar *row(int y) const { return m_bytes.data() + size_t(y) * size_t(m_size.width()); }

    QSize m_size;
    std::vector<uchar> m_bytes;
    mutable std::vector<Edge> m_edges;
};

// Calls work with 0 .. count - 1, on as many threads as the machine runs at once (at most 8),
// and returns when all are done.
void inParallel(size_t count, const std::function<void(size_t)> &work)
{
    constexpr size_t perThread = 16; // fewer are not worth a thread
    const size_t threads = std::min<size_t>(
            {std::max(1U, std::thread::hardware_concurrency()), 8, count / perThread + 1});
    std::atomic<size_t> next {0};
    const auto run = [&] {
        for (size_t k = next++; k < count; k = next++)
            work(k);
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(run);
    run();
    for (std::thread &helper : helpers)
        helper.join();
}

// The largest and smallest sums a stacked chart's rows make, in a type that holds any sum of
// doubles.
std::pair<long double, long double> wideStackExtents(const std::vector<double> &values,
                                                     int rowCount, int columnCount)
{
    long double max = 0, min = 0;
    for (int r = 0; r < rowCount; ++r) {
        long double up = 0, down = 0;
        for (int c = 0; c < columnCount; ++c) {
            const long double v = values[size_t(r * columnCount + c)];
            (v > 0 ? up : down) += v;
        }
        max = std::max(max, up);
        min = std::min(min, down);
    }
    return {max, min};
}

// Draws a tick mark across the axis at height f: long is 8 for major, 3 for minor marks.
void drawTick(QPainter *painter, int type, int f, int length)
{
    switch (type) {
    case 1:
        painter->drawLine(length, -f, -length, -f);
        break;
    case 2:
        painter->drawLine(0, -f, -length, -f);
        break;
    case 3:
        painter->drawLine(length, -f, 0, -f);
        break;
    default:
        break;
    }
}

// Ticks at 0, step, 2 x step, ... while within the limit. The count is bounded so that no
// format can make the loop endless.
template<typename Visit>
void alongAxis(double step, double limit, Visit visit)
{
    constexpr int maxMarks = 100000;
    for (int i = 0; i < maxMarks; ++i) {
        const double f = step * i;
        if (!(f <= limit))
            break;
        visit(i, f);
        if (!(step > 0))
            break;
    }
}

// The smallest label size, in pixels, that is still read.
constexpr int smallestLabelPixels = 6;

// Where a label at height f along the axis lies in the frame, and the x it is drawn from. The
// trailing blank takes no room. Each label is shaped twice per size, at most: an axis of tiny
// steps holds up to a hundred thousand of them.
struct LabelPlace
{
    QRect line;
    int at = 0;
};

LabelPlace labelPlace(const QFontMetrics &metrics, const QString &text, int f, bool onLeft)
{
    const QString ink = text.trimmed();
    const int advance = metrics.horizontalAdvance(text);
    const int inkAdvance = ink.size() == text.size() ? advance : metrics.horizontalAdvance(ink);
    const int at = onLeft ? -10 - advance : 10;
    const QRect line(at, -f - metrics.ascent(), inkAdvance, metrics.ascent() + metrics.descent());
    return {line.united(metrics.boundingRect(ink).translated(at, -f)), at};
}

// Draws the labels in the painter's font where all of them fit into the picture apart from one
// another; otherwise at the size, down to the smallest, at which the most of them fit, the
// larger of equals, leaving out those that still do not fit: a label is never cut by the
// picture's edge nor drawn over another.
void drawLabels(QPainter *painter, const QRectF &picture, const QTransform &frame,
                const std::vector<std::pair<QString, int>> &labels, bool onLeft)
{
    QFont font = painter->font();
    const int largest = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // The x each label is drawn from at a size, or none where it does not fit.
    const auto placed = [&](int size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        std::vector<std::optional<int>> at;
        at.reserve(labels.size());
        QRect previous;
        for (const auto &[text, f] : labels) {
            const LabelPlace place = labelPlace(metrics, text, f, onLeft);
            // The labels go up the axis in order: one that would cover the last one drawn
            // does not fit either.
            if (picture.contains(frame.mapRect(QRectF(place.line)))
                && !place.line.intersects(previous)) {
                at.emplace_back(place.at);
                previous = place.line;
            } else {
                at.emplace_back();
            }
        }
        return at;
    };
    int best = largest;
    std::vector<std::optional<int>> bestPlaces;
    qsizetype mostFitting = -1;
    // A pixel at a time where a pixel shows; a file's huge font steps down a tenth at a time, so
    // that a font of a thousand pixels does not make a thousand fonts.
    for (int size = largest; size >= std::min(largest, smallestLabelPixels);
         size -= std::max(1, size / 10)) {
        std::vector<std::optional<int>> places = placed(size);
        const qsizetype fitting = std::count_if(places.begin(), places.end(),
                                                [](const auto &at) { return at.has_value(); });
        if (fitting > mostFitting) {
            mostFitting = fitting;
            best = size;
            bestPlaces = std::move(places);
        }
        if (fitting == qsizetype(labels.size()))
            break;
    }
    font.setPixelSize(best);
    painter->setFont(font);
    for (std::size_t i = 0; i < labels.size() && i < bestPlaces.size(); ++i) {
        if (bestPlaces[i])
            painter->drawText(*bestPlaces[i], -labels[i].second, labels[i].first);
    }
}

} // namespace

QSize CTChartObject::pictureSize() const
{
    const QRect r = blockRect();
    return QSize(std::max(r.right() - r.left() + 1, 1), std::max(r.bottom() - r.top() + 1, 1));
}

QImage CTChartObject::draw()
{
    QImage picture(pictureSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    drawOn(&painter);
    return picture;
}

void CTChartObject::drawOn(QPainter *painter)
{
    const QSize size = pictureSize();
    painter->save();
    drawBackground(painter, size.width(), size.height());
    const QRect bounds = m_block ? m_block->boundingRect() : QRect();
    if (model && bounds.width() >= 50 && bounds.height() >= 50) {
        model->shapeForType((type - 1) * 7 + subtype);
        model->depthSort(subtype);
        model->axisBox().updateVisibility();
        drawWalls(painter);
        drawFloor(painter);
        drawBoxes(painter, QRect(QPoint(0, 0), size));
        drawAxis(painter);
    }
    painter->restore();
}

void CTChartObject::drawBackground(QPainter *painter, int w, int h)
{
    if (!m_block)
        return;
    const BlockFill &fill = m_block->fill();
    switch (fill.kind) {
    case BlockFill::Pattern:
        if (fill.pattern) {
            painter->save();
            fill.pattern->fillRect(painter, 0, 0, w, h);
            painter->restore();
        }
        break;
    case BlockFill::Gradient:
        if (fill.gradient)
            fill.gradient->fillRect(painter, 0, 0, w - 1, h - 1);
        break;
    case BlockFill::Picture: {
        // Without a picture the sheet stays white.
        const QImage *image = fill.picture ? fill.picture->scaledPixmap(0, 0, false) : nullptr;
        if (image && !image->isNull())
            painter->drawImage(0, 0,
                               image->scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        break;
    }
    default:
        break;
    }
}

void CTChartObject::drawWalls(QPainter *painter)
{
    painter->setPen(drawingPen(format.pen));
    painter->setBrush(Qt::NoBrush);
    const CTChartBox &axis = model->axisBox();
    const double divisions = format.majorCount != 0 ? format.majorCount : 0.000001;
    const int lines = std::clamp(format.majorCount, 0, 1000);
    // The faces not seen are the back walls; floor and ceiling never count.
    for (int face : {0, 1, 3, 4}) {
        if (axis.isVisible(face))
            continue;
        const ChartPoint c0 = axis.faceVertex(face, 0), c1 = axis.faceVertex(face, 1),
                         c2 = axis.faceVertex(face, 2), c3 = axis.faceVertex(face, 3);
        QPolygon outline = facePolygon(axis, face, false);
        outline << outline.first();
        painter->drawPolyline(outline);
        for (int i = 0; i <= lines; ++i) {
            const ChartPoint from = c0 + (c3 - c0) * (i / divisions);
            const ChartPoint to = c1 + (c2 - c1) * (i / divisions);
            painter->drawLine(pixelPoint(from), pixelPoint(to));
        }
    }
}

void CTChartObject::drawFloor(QPainter *painter)
{
    painter->setBrush(QBrush(Qt::black, Qt::Dense6Pattern));
    painter->setPen(drawingPen(format.pen));
    for (int face : {2, 5})
        painter->drawPolygon(facePolygon(model->floorBox(), face, false));
    painter->setBrush(Qt::NoBrush);
}

void CTChartObject::drawBoxes(QPainter *painter, const QRect &sight)
{
    // A wild value makes a box far larger than the picture, and its fill would cost what it
    // covers: only the part that can be seen is drawn, with a margin that keeps the cut edges
    // out of sight.
    const QRect seen = sight.adjusted(-2, -2, 2, 2);
    struct Face
    {
        QPolygon polygon;
        const ChartFill *fill;
        int row;
    };
    std::vector<Face> faces;
    for (int k : model->order()) {
        CTChartBox &box = model->box(k);
        box.updateVisibility();
        const int row = columnCount > 0 ? k / columnCount : 0;
        if (row < 0 || size_t(row) >= fills.size() || size_t(row) >= seriesPens.size())
            continue;
        for (int face = 0; face < 6; ++face) {
            if (!box.isVisible(face))
                continue;
            QPolygon polygon = facePolygon(box, face, true);
            if (!seen.contains(polygon.boundingRect()))
                polygon = polygon.intersected(QPolygon(seen, true));
            faces.push_back({std::move(polygon), &fills[size_t(row)], row});
        }
    }
    // A gradient covers all of its face, hiding whatever was drawn there before: the fills
    // behind need to draw only what the later gradients leave in sight, and a face whose fill
    // and outline they hide wholly need not be drawn at all. A pattern may let the picture
    // through and hides nothing.
    std::vector<QRegion> inSight(faces.size());
    std::vector<char> hidden(faces.size());
    Coverage coverage(sight.size());
    for (size_t i = faces.size(); i-- > 0;) {
        const QPolygon &polygon = faces[i].polygon;
        // A face within what is covered already neither shows nor covers more.
        hidden[i] = coverage.covers(polygon);
        if (!hidden[i] && doubleArea(polygon) != 0 && faces[i].fill->gradient())
            inSight[i] = coverage.cover(polygon);
    }
    // The pixels of the gradients in sight are worked out beforehand, several faces at once:
    // each face's are its own, and they are written in turn below.
    std::vector<CTGradientFieldEdit::ShownPixels> shown(faces.size());
    std::vector<char> worked(faces.size());
    std::vector<size_t> toWork;
    for (size_t i = 0; i < faces.size(); ++i) {
        const CTGradientFieldEdit *gradient = faces[i].fill->gradient();
        if (!hidden[i] && gradient && !inSight[i].isEmpty() && gradient->takesShownPixels(painter))
            toWork.push_back(i);
    }
    const QRect &picture = sight;
    inParallel(toWork.size(), [&](size_t k) {
        const size_t i = toWork[k];
        worked[i] = faces[i].fill->gradient()->shownPixels(faces[i].polygon, inSight[i], picture,
                                                           &shown[i]);
    });
    for (size_t i = 0; i < faces.size(); ++i) {
        const Face &face = faces[i];
        if (hidden[i])
            continue;
        // A gradient's pixels in sight go straight into the picture where they can, leaving
        // the painter's state as it is. A face without area has nothing to fill: its empty clip
        // would let the fill cover the face's whole bounding rectangle. The fills leave clipping
        // switched off, after which the painter would take no new clip: each runs in a state of
        // its own.
        const CTGradientFieldEdit *gradient = face.fill->gradient();
        const bool done = gradient && (inSight[i].isEmpty() || worked[i]);
        if (worked[i])
            CTGradientFieldEdit::putShownPixels(painter, shown[i]);
        if (!done && doubleArea(face.polygon) != 0) {
            painter->save();
            if (face.fill->pattern())
                face.fill->pattern()->fillPolygon(painter, face.polygon);
            else if (gradient)
                gradient->fillPolygon(painter, face.polygon, 0, 0, &inSight[i]);
            painter->restore();
        }
        painter->setPen(drawingPen(seriesPens[size_t(face.row)]));
        painter->setBrush(Qt::NoBrush);
        painter->drawPolygon(face.polygon);
    }
}

void CTChartObject::drawAxis(QPainter *painter)
{
    static const int ends[4][2] = {{0, 2}, {4, 6}, {5, 7}, {1, 3}};
    const int location = std::clamp(format.axisLocation, 0, 3);
    const CTChartBox &axis = model->axisBox();
    const QPoint P = pixelPoint(axis.vertex(ends[location][0]));
    const QPoint Q = pixelPoint(axis.vertex(ends[location][1]));
    const double dx = double(Q.x()) - P.x(), dy = double(Q.y()) - P.y();
    double a = dx == 0 ? (dy >= 0 ? M_PI / 2 : -M_PI / 2) : std::atan(dy / dx);
    if (dx > 0)
        a += 3.14;
    const double angle = dx == 0 ? a * 180 / 3.14 - 90 : a * 180 / 3.14 + 90;

    double max = 0, min = 0;
    if (subtype == 3 || subtype == 6) {
        max = 100;
    } else if (subtype == 2 || subtype == 5) {
        for (int r = 0; r < rowCount; ++r) {
            double up = 0, down = 0;
            for (int c = 0; c < columnCount; ++c) {
                const double v = values[size_t(r * columnCount + c)];
                (v > 0 ? up : down) += v;
            }
            max = std::max(max, up);
            min = std::min(min, down);
        }
    } else {
        for (double v : values) {
            max = std::max(max, v);
            min = std::min(min, v);
        }
    }
    const int length = pixel(std::sqrt(dx * dx + dy * dy));
    if (std::isfinite(max - min)) {
        drawValueAxis(painter, Q.x(), Q.y(), length, angle, max, min, format);
        return;
    }
    // Only stacks add values up: a range past the largest double is labelled from wider sums.
    const auto [wideMax, wideMin] = wideStackExtents(values, rowCount, columnCount);
    drawValueAxis(painter, Q.x(), Q.y(), length, angle, wideMax, wideMin, format);
}

void CTChartObject::drawValueAxis(QPainter *painter, int x, int y, int length, double angle,
                                  long double max, long double min, const ChartFormat &f)
{
    // 1. The labels, one per major division.
    const double perDivision = length / double(f.majorCount);
    double divisions = perDivision != 0 && std::isfinite(perDivision) ? length / perDivision : 0;
    if (divisions == 0)
        divisions = 0.0000001;
    const int count = int(std::min(std::floor(divisions + 1e-9), 100000.0));
    const double narrowMax = double(max), narrowMin = double(min);
    const QStringList labels = std::isfinite(narrowMax - narrowMin)
            ? axisLabels(narrowMin, (narrowMax - narrowMin) / divisions, count,
                         narrowMax < 25 && narrowMin > -25)
            : axisLabels(min, (max - min) / divisions, count, false);

    // 2. Spacing of the marks.
    double major = length / double(f.majorCount);
    if (major == 0 || !std::isfinite(major))
        major = 1;
    double minor = major / f.minorCount;
    if (minor == 0)
        minor = 1;

    // 3. The axis frame: the axis runs from (0, 0) up to (0, -length).
    painter->save();
    painter->setFont(drawingFont(f.font));
    painter->setPen(drawingPen(f.pen));
    painter->setBrush(Qt::NoBrush);
    // The frames are the chart's own: printing draws the chart under a transform of its own.
    const QTransform outer = painter->worldTransform();
    QTransform frame;
    frame.translate(x, y);
    frame.rotate(angle);
    painter->setWorldTransform(frame * outer);

    // 4, 5. Major and minor tick marks.
    alongAxis(major, length + 0.5,
              [&](int, double pos) { drawTick(painter, f.majorTickType, pixel(pos), 8); });
    alongAxis(minor, length + 0.5,
              [&](int, double pos) { drawTick(painter, f.minorTickType, pixel(pos), 3); });

    // 6. The labels, five units below the axis frame.
    if (f.showTickLabels) {
        painter->setPen(QPen(f.textColor, 0));
        QTransform labelFrame;
        labelFrame.translate(x, y + 5);
        labelFrame.rotate(angle);
        painter->setWorldTransform(labelFrame * outer);
        std::vector<std::pair<QString, int>> placed; // text and height along the axis
        alongAxis(major, length + 2, [&](int i, double pos) {
            if (i < labels.size())
                placed.emplace_back(labels[i], pixel(pos));
        });
        drawLabels(painter, QRectF(QPointF(0, 0), QSizeF(pictureSize())), labelFrame, placed,
                   f.valuesOnLeft);
    }
    painter->restore();
}
