/*
 * Answers questions about the area a shape encloses: whether a point lies in it, what its region
 * and bitmap mask are, where a line of text fits and which way round the outline runs. Results are
 * built on first use in a chain, from copied nodes to a pixel-by-pixel polygon, a region and a
 * mask, and are kept until invalidate() drops them, which has to follow a change to the shape. A
 * node outline is kept relative to the top-left corner of its bounding box, while a rectangle's
 * polygon stays in page coordinates and its region is shifted. Text lines are placed by plain
 * arithmetic in a rectangle along the axes, by corner geometry in a turned one, and by a table of
 * row spans in a node outline.
 */
#include "geometry/shapeoutline.h"

#include "geometry/geometryhelpers.h"
#include "geometry/node.h"
#include "geometry/rectshape.h"
#include "geometry/shape.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace {

// Below this step the sampling accepts a jump rather than halving forever.
constexpr float kMinStep = 1e-6f;
// The orientation search works on a coarse copy of the outline.
constexpr double kOrientationScale = 0.1;
constexpr int kTagged = 2000; // grid cells on the outline hold 2000 and more

// The right edge of -1 makes the width 0, which is how a caller learns that the line has no room;
// the height is still h.
QRect doesNotFit(int h) { return QRect(QPoint(0, 0), QPoint(-1, h - 1)); }

// Samples one segment adaptively so that consecutive points are neighbouring pixels.
void sampleSegment(QPolygon &polygon, QPoint p0, QPoint p1, QPoint p2, QPoint p3)
{
    // The polygon must already hold the segment's start, because new points are compared with its
    // last one. The step adapts as it goes: a point on the same pixel lengthens it by half, a jump
    // of more than one pixel halves it, and t moves on only when a point is accepted.
    double t = 0;
    float step = 0.03f;
    while (t <= 1) {
        const float next = float(t + step);
        QPoint q = CTShapeOutline::bezierPoint(p0.x(), p0.y(), p1.x(), p1.y(), p2.x(), p2.y(),
                                               p3.x(), p3.y(), next);
        // Clamped before the comparison: a curve bulging past the box must not stall the walk.
        q.rx() = std::max(q.x(), 0);
        q.ry() = std::max(q.y(), 0);
        const QPoint p = polygon.last();
        if (q == p) {
            if (next > 1)
                return; // nothing of the segment is left to draw
            step *= 1.5f;
            continue;
        }
        const bool jump = std::abs(q.x() - p.x()) > 1 || std::abs(q.y() - p.y()) > 1;
        if (jump && step > kMinStep) {
            step *= 0.5f;
            continue;
        }
        // Waiting until t has passed 0.95 keeps a curve that crosses its own end point early from
        // being cut short there.
        if (t > 0.95 && q == p3)
            return; // the end point opens the next segment
        polygon.append(q);
        t = next;
    }
}

// Integer division that refuses a zero divisor instead of trapping.
struct Division
{
    // Once false it stays false, so a whole chain of divisions can run and be checked once at its
    // end. The zeros returned in the meantime are fillers and must not be used before that check.
    bool ok = true;
    int operator()(long long a, long long b)
    {
        if (b == 0) {
            ok = false;
            return 0;
        }
        // The long long operands let the callers multiply two coordinates without overflow; the
        // quotient is cut towards zero.
        return int(a / b);
    }
    double operator()(double a, double b)
    {
        if (b == 0) {
            ok = false;
            return 0;
        }
        return a / b;
    }
};

// Within a hair of a multiple of 90 degrees a turned rectangle is measured along its own axes.
bool liesAlongAxes(double angle)
{
    // The sign does not matter, and angles are in radians up to one full turn. The bands differ in
    // width: 1.575, about 0.004 past a quarter turn, still counts, while 3.145, about 0.003 past a
    // half turn, does not.
    const double a = std::abs(angle);
    return a < 0.01 || (a > 3.14 && a < 3.142) || (a > 1.568 && a < 1.58)
            || (a > 4.705 && a < 4.715) || a > kTwoPi - 0.01;
}

} // namespace

CTShapeOutline::CTShapeOutline(CTShape *shape) : m_shape(shape), m_nodeShape(shape) { prepare(); }

// Reads the rectangle and the angle right away, so the shape must have both set before it makes
// its outline. The corners are fetched later, on first use.
CTShapeOutline::CTShapeOutline(CTRectShape *shape)
    : m_shape(shape),
      m_rectShape(shape),
      m_isRect(true),
      m_rect(shape->rect()),
      m_angle(shape->writtenAngle())
{ }

CTShapeOutline::~CTShapeOutline() = default;

// Builds nothing itself; the next question does. The text margins survive, and a rectangle's
// position and angle are copied again here because prepare() does not fetch them.
void CTShapeOutline::invalidate()
{
    m_prepared = false;
    m_regionValid = false;
    m_maskValid = false;
    m_polygon.clear();
    m_orientation = 0;
    m_hasRowTable = false;
    m_spanPoints.clear();
    m_rowIndex.clear();
    if (m_isRect) {
        m_rect = m_rectShape->rect();
        m_angle = m_rectShape->writtenAngle();
    }
}

void CTShapeOutline::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    m_nodePositions.clear();
    m_nodeAlphas.clear();
    m_nodeBetas.clear();
    m_nodeFlags.clear();
    if (m_isRect) {
        // A rectangle's corners stay in page coordinates, and its origin is not set here: that
        // waits for ensureRegion().
        const QPolygon corners = m_rectShape->polygon();
        m_nodePositions.assign(corners.begin(), corners.end());
        const QRect box = corners.boundingRect();
        m_bounds = QRect(box.topLeft(), box.bottomRight() - QPoint(1, 1));
        return;
    }
    const QRect r = m_shape->boundingRect();
    // Nodes are stored relative to this point, so polygon, region and search grid start near (0,
    // 0) wherever the shape stands. m_bounds stays in page coordinates and reaches 2 past the box
    // on the right and below.
    m_origin = r.topLeft();
    m_bounds = QRect(r.topLeft(), r.bottomRight() + QPoint(2, 2));
    const QList<CTNode *> nodes = m_nodeShape->nodes();
    for (const CTNode *node : nodes) {
        m_nodePositions.push_back(node->position() - m_origin);
        m_nodeAlphas.push_back(node->alpha() - m_origin);
        m_nodeBetas.push_back(node->beta() - m_origin);
        m_nodeFlags.push_back(node->state());
    }
}

QPoint CTShapeOutline::bezierPoint(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                                   float t)
{
    return cubicBezierPoint(QPoint(x0, y0), QPoint(x1, y1), QPoint(x2, y2), QPoint(x3, y3),
                            double(t));
}

QPolygon CTShapeOutline::flattened(double scale) const
{
    auto scaled = [scale](QPoint p) {
        return scale > 0.99 ? p : roundedPoint(p.x() * scale, p.y() * scale);
    };
    QPolygon polygon;
    const size_t n = m_nodePositions.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const QPoint p0 = scaled(m_nodePositions[i]);
        // The start goes in first because sampleSegment() reads the polygon's last point, and
        // because the segment before leaves its end point out.
        polygon.append(p0);
        sampleSegment(polygon, p0, scaled(m_nodeAlphas[i]), scaled(m_nodeBetas[j]),
                      scaled(m_nodePositions[j]));
    }
    return polygon;
}

void CTShapeOutline::ensurePolygon()
{
    // The node copies must be fresh before they are flattened. An empty m_polygon stands for not
    // built yet; a rectangle gets its polygon from ensureRegion() instead.
    prepare();
    if (m_isRect || !m_polygon.isEmpty())
        return;
    m_polygon = flattened(1.0);
}

void CTShapeOutline::ensureRegion()
{
    if (m_regionValid)
        return;
    if (m_isRect) {
        m_polygon = m_rectShape->polygon();
        if (!m_polygon.isEmpty())
            m_polygon.append(m_polygon.first());
        // With the winding rule an overlap of loops running the same way stays filled; the
        // odd-even rule would leave a hole there.
        m_region = QRegion(m_polygon, Qt::WindingFill);
        // The origin must be read before the shift, which moves the region to (0, 0). m_polygon is
        // not shifted, so for a rectangle it keeps its page coordinates, with the first corner
        // repeated as a fifth point.
        m_origin = m_region.boundingRect().topLeft();
        m_region.translate(-m_origin);
    } else {
        ensurePolygon();
        m_region = QRegion(m_polygon, Qt::WindingFill);
    }
    m_regionValid = true;
}

bool CTShapeOutline::hitTest(int x, int y, int mode)
{
    // A mode other than 1 reports no hit, without building the region.
    if (mode != 1)
        return false;
    ensureRegion();
    // The point comes in page coordinates, while the region starts at the origin.
    return m_region.contains(QPoint(x, y) - m_origin);
}

void CTShapeOutline::ensureMask()
{
    if (m_maskValid)
        return;
    ensureRegion();
    prepare();
    // For a node outline the mask has the size of m_bounds, 2 more each way than the outline's
    // box; for a rectangle it has the size of its region.
    const QSize size = m_isRect ? m_region.boundingRect().size() : m_bounds.size();
    m_maskImage = QImage(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    m_maskImage.fill(Qt::white);
    // An empty outline gives a null image, on which no painter can be opened.
    if (!m_maskImage.isNull()) {
        QPainter painter(&m_maskImage);
        painter.setClipRegion(m_region);
        painter.fillRect(m_maskImage.rect(), Qt::black);
    }
    m_mask = QBitmap::fromImage(m_maskImage);
    m_maskValid = true;
}

QPixmap CTShapeOutline::maskedPixmap(const QPixmap &picture, int dx, int dy)
{
    ensureMask();
    const QSize size = m_region.boundingRect().size();
    QPixmap result(size);
    if (result.isNull())
        return result;
    result.fill(Qt::white);
    {
        QPainter painter(&result);
        // The picture is shifted so that its pixel (dx, dy) lands at the top left of the result.
        painter.drawPixmap(-dx, -dy, picture);
    }
    // The mask cut or extended to the result; what it does not cover stays transparent.
    QImage fitted(size, QImage::Format_RGB32);
    fitted.fill(Qt::white);
    {
        QPainter painter(&fitted);
        painter.drawImage(0, 0, m_maskImage);
    }
    // setMask() wants a bitmap of the pixmap's own size, hence the refitted copy. The painters are
    // scoped in blocks so that they have ended before their images and pixmaps are used further.
    result.setMask(QBitmap::fromImage(fitted));
    return result;
}

QPixmap CTShapeOutline::maskedPart(const QPixmap &picture, const QRect &part)
{
    ensureRegion();
    prepare();
    const QSize maskSize = m_isRect ? m_region.boundingRect().size() : m_bounds.size();
    // Cuts the wanted part to the region's size; a part that misses it altogether gives a null
    // pixmap.
    const QRect shown = part & QRect(QPoint(0, 0), m_region.boundingRect().size());
    QPixmap result(shown.size());
    if (result.isNull())
        return result;
    result.fill(Qt::white);
    {
        QPainter painter(&result);
        // The picture holds just the part, so it is shifted by whatever the cut took off: a part
        // starting at x = -5 is shown from 0 and the picture is drawn at -5.
        painter.drawPixmap(part.topLeft() - shown.topLeft(), picture);
    }
    QImage fitted(shown.size(), QImage::Format_RGB32);
    fitted.fill(Qt::white);
    {
        QPainter painter(&fitted);
        painter.translate(-shown.topLeft());
        // The clip follows the translation, so the region can be given in its own coordinates.
        // Cutting it to the mask's size gives the pixels the full mask would have here, without
        // building that mask.
        painter.setClipRegion(m_region & QRect(QPoint(0, 0), maskSize.expandedTo(QSize(0, 0))));
        painter.fillRect(shown, Qt::black);
    }
    result.setMask(QBitmap::fromImage(fitted));
    return result;
}

// Values are kept modulo 65536, so 70000 becomes 4464. No cached result depends on the margins, so
// setting them needs no invalidate().
void CTShapeOutline::setTextMargins(unsigned left, unsigned right)
{
    m_textMarginLeft = quint16(left);
    m_textMarginRight = quint16(right);
}

int CTShapeOutline::width()
{
    prepare();
    // For a node outline whose box runs from 0 to 100, m_bounds runs from 0 to 102 and this gives
    // 101; for such a rectangle m_bounds ends at 99 and this gives 98.
    return m_bounds.right() - m_bounds.left() - 1;
}

int CTShapeOutline::height()
{
    prepare();
    // Counts both edges, unlike width(): the same two boxes, taken vertically, give 103 for the
    // node outline and 100 for the rectangle.
    return m_bounds.bottom() - m_bounds.top() + 1;
}

QPoint CTShapeOutline::origin()
{
    // A rectangle's origin is the corner of its region, so the region has to exist first; a node
    // outline has its origin from prepare().
    if (m_isRect)
        ensureRegion();
    prepare();
    return m_origin;
}

QRect CTShapeOutline::bounds()
{
    prepare();
    return m_bounds;
}

// In page coordinates and closed for a rectangle, relative to origin() for a node outline.
QPolygon CTShapeOutline::polygon()
{
    if (m_isRect)
        ensureRegion();
    ensurePolygon();
    return m_polygon;
}

QRegion CTShapeOutline::region()
{
    ensureRegion();
    return m_region;
}

QRegion CTShapeOutline::regionWithin(const QRect &rect)
{
    prepare();
    // Cutting the outline first is worth it when the shape is far bigger than the part: for a part
    // 100 high the limit is 464. The 64-bit sums keep the products from overflowing.
    const bool farLarger = qint64(m_bounds.height()) > 4 * qint64(rect.height()) + 64
            || qint64(m_bounds.width()) > 4 * qint64(rect.width()) + 64;
    // A rectangle's region is placed by its own corner, which only the region tells.
    if (m_regionValid || !farLarger || m_isRect)
        return region() & rect;
    ensurePolygon();
    QPainterPath outline;
    outline.addPolygon(m_polygon);
    outline.setFillRule(Qt::WindingFill);
    // A margin round the part keeps the cut's own edges out of it.
    QPainterPath part;
    part.addRect(QRectF(rect.adjusted(-2, -2, 2, 2)));
    // The result is not cached, as it is true for this part alone. The last intersection takes the
    // margin of 2 off again.
    return QRegion(outline.intersected(part).toFillPolygon().toPolygon(), Qt::WindingFill) & rect;
}

QBitmap CTShapeOutline::mask()
{
    ensureMask();
    return m_mask;
}

qint64 CTShapeOutline::maskKey()
{
    ensureMask();
    // Stays the same until the mask is built anew, so a caller can use it to tell whether a
    // picture made with the mask is still current.
    return m_maskImage.cacheKey();
}

// Rows sorted by y, then x; of each run of touching pixels only the rightmost stays, and a
// point alone in its row bounds no span.
void CTShapeOutline::buildRowTable()
{
    // A row with points at x = 3, 4, 5, 20 and 21 keeps 5 and 21, so a left edge several pixels
    // thick counts from its inner side.
    std::vector<QPoint> points(m_polygon.begin(), m_polygon.end());
    std::stable_sort(points.begin(), points.end(), [](const QPoint &a, const QPoint &b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    std::vector<QPoint> rightmost;
    rightmost.reserve(points.size());
    for (size_t k = 0; k < points.size(); ++k) {
        if (k + 1 < points.size() && points[k + 1].y() == points[k].y()
            && (points[k + 1].x() == points[k].x() || points[k + 1].x() == points[k].x() + 1))
            continue;
        rightmost.push_back(points[k]);
    }
    m_spanPoints.clear();
    for (size_t k = 0; k < rightmost.size(); ++k) {
        const bool sharesBefore = k > 0 && rightmost[k - 1].y() == rightmost[k].y();
        const bool sharesAfter
                = k + 1 < rightmost.size() && rightmost[k + 1].y() == rightmost[k].y();
        if (sharesBefore || sharesAfter)
            m_spanPoints.push_back(rightmost[k]);
    }

    // Rows below the last span point keep 0, which the band search reads as "no span".
    const int rows = std::max(int(m_polygon.size()) / 2 + 10, m_bounds.height() + 10);
    m_rowIndex.assign(size_t(rows), 0);
    if (!m_spanPoints.empty()) {
        const int first = m_spanPoints.front().y();
        for (int r = 0; r < std::min(first, rows); ++r)
            m_rowIndex[size_t(r)] = -1;
        int previous = first - 1;
        for (size_t k = 0; k < m_spanPoints.size(); ++k) {
            const int row = m_spanPoints[k].y();
            // Points after the first of a row are passed over, so the table leads to the leftmost
            // point of the row.
            if (row == previous || row < 0 || row >= rows)
                continue;
            // Rows between two span rows that hold no span themselves are marked -1.
            for (int r = previous + 1; r < row; ++r)
                m_rowIndex[size_t(r)] = -1;
            m_rowIndex[size_t(row)] = int(k);
            previous = row;
        }
    }
    m_hasRowTable = true;
}

int CTShapeOutline::rowStart(int row) const
{
    if (row < 0 || size_t(row) >= m_rowIndex.size())
        return -1;
    // An index into m_spanPoints, or -1 for a row outside the table or without a span.
    return m_rowIndex[size_t(row)];
}

int CTShapeOutline::spanPartner(int k) const
{
    if (k < 0 || size_t(k) + 1 >= m_spanPoints.size())
        return -1;
    // The partner is the next point of the same row. Together with rowStart() this gives the
    // leftmost span, so in a row the outline crosses several times the spans further right are not
    // used.
    return m_spanPoints[size_t(k) + 1].y() == m_spanPoints[size_t(k)].y() ? k + 1 : -1;
}

QRect CTShapeOutline::placedLine(int leftEdge, int top, int span, int w, int h) const
{
    // The line gets the whole room, not just the w asked for. With a span of 100, margins of 5 and
    // 5 and w = 60 it starts 7 past the left edge and is 88 wide; with less than w available the
    // width is 0.
    const int avail = span - m_textMarginLeft - m_textMarginRight - 2;
    return QRect(leftEdge + m_textMarginLeft + 2, top, avail >= w ? avail : 0, h);
}

QRect CTShapeOutline::lineRect(int y, int h, int w)
{
    // The span a line needs, margins and the 2 units of inset included; a width of 0 is treated as
    // 1.
    const int need = std::max(w, 1) + m_textMarginLeft + m_textMarginRight + 2;
    if (!m_isRect)
        return nodeLineRect(y, h, need, w);
    if (!liesAlongAxes(m_angle))
        return rotatedLineRect(y, h, need, w);
    // Lines run left to right in a mirrored rectangle too.
    const QRect r = normalizedRect(m_rect);
    int span = r.right() - r.left();
    // The comparison is strict: with an extent of 100 a line of height 20 at y = 80 no longer
    // fits. A span of 0 then makes placedLine() return width 0.
    if (r.bottom() - r.top() <= y + h || r.right() <= r.left() + need)
        span = 0;
    return placedLine(0, y, span, w, h);
}

QRect CTShapeOutline::nodeLineRect(int y, int h, int need, int w)
{
    ensurePolygon();
    // Lines are placed from the outline's own top: where it stands on the page makes no odds.
    if (m_bounds.bottom() - m_bounds.top() < y + h)
        return doesNotFit(h);
    if (!m_hasRowTable)
        buildRowTable();
    // y counts from the first row that has a span, so the tip of the outline above it is skipped.
    if (!m_spanPoints.empty() && y < m_spanPoints.front().y())
        y += m_spanPoints.front().y();

    const auto x = [this](int k) { return m_spanPoints[size_t(k)].x(); };
    int cur = y;
    int span = 0;
    int leftEdge = 0;
    const int limit = (m_bounds.bottom() - m_bounds.top()) - h + 4;
    // Tries one row after another downwards until the span common to the line's whole height is
    // wide enough.
    while (span < need && cur < limit) {
        const int i1 = rowStart(cur);
        const int j1 = spanPartner(i1);
        const int i2 = rowStart(cur + h);
        const int j2 = spanPartner(i2);
        if (i1 < 0 || j1 < 0 || i2 < 0 || j2 < 0) {
            span = 0;
        } else {
            // The line must fit between the innermost edges of its rows: a top row from 10 to 90
            // and a bottom row from 20 to 80 leave 20 to 80.
            leftEdge = std::max(x(i1), x(i2));
            int rightEdge = std::min(x(j1), x(j2));
            for (int r = cur; r < cur + h; ++r) {
                const int k = rowStart(r);
                if (k > 0) {
                    leftEdge = std::max(leftEdge, x(k));
                    const int partner = spanPartner(k);
                    if (partner >= 0)
                        rightEdge = std::min(rightEdge, x(partner));
                    else
                        leftEdge = rightEdge;
                } else {
                    // A row without a span spoils the whole band. From here on the left edge can
                    // only grow and the right edge only shrink, so the span cannot become positive
                    // again for this position.
                    leftEdge = rightEdge;
                }
            }
            span = rightEdge - leftEdge;
        }
        ++cur;
    }
    // cur has already been raised past the row that was tested last, hence the 1 taken off.
    return placedLine(leftEdge, cur - 1, span, w, h);
}

// Lines across a turned rectangle, measured from its topmost (T), bottommost (B), leftmost (L)
// and rightmost (R) corners. Any zero divisor means the rectangle is too thin: no fit.
QRect CTShapeOutline::rotatedLineRect(int y, int h, int need, int w)
{
    ensureRegion();
    // ensureRegion() added the first corner again at the end, so the first four points are the
    // corners.
    QPolygon corners = m_polygon.mid(0, 4);
    if (corners.size() < 4)
        return doesNotFit(h);
    QPoint T = corners[0], B = corners[0], L = corners[0], R = corners[0];
    for (const QPoint &p : std::as_const(corners)) {
        if (p.y() < T.y())
            T = p;
        if (p.y() > B.y())
            B = p;
        if (p.x() < L.x())
            L = p;
        if (p.x() > R.x())
            R = p;
    }
    const QPoint minimum(L.x(), T.y());
    m_bounds = QRect(minimum, QPoint(R.x() - 1, B.y() - 1));
    // From here on the corners are relative to their box, so L.x and T.y are 0. The formulas below
    // lean on this and leave those terms out.
    T -= minimum;
    B -= minimum;
    L -= minimum;
    R -= minimum;

    Division div;
    int cur = y;
    int leftEdge = 0;
    int span = 0;
    if (L.y() < R.y()) {
        // The right edge at the height of L. The cut from L to x1 is as wide as a horizontal cut
        // gets, and between L and R it keeps that width. With T (30, 0), L (0, 40), R (110, 60)
        // and B (80, 100), x1 is 53 + 30 = 83.
        const int x1 = div((R.x() - T.x()) * (long long)L.y(), R.y()) + T.x();
        const double run = x1 - L.x();
        const double rise = L.y() - T.y();
        // Both edges lean the same way in the middle, so a line of height h loses what the right
        // edge moves over that height. For the corners above and h = 12 that is 15.9 of 83, which
        // leaves 67.
        const int width = std::abs(int(std::trunc(run - div(double(x1 - T.x()) * h, rise))));
        // The depth at which the upper corner has opened to this width, 32 in the example; yb is
        // its counterpart at the bottom, 100 - 12 - 32 = 56.
        const int yc = std::abs(int(std::trunc(div(rise, run) * width)));
        // Checked before the width is compared, since a refused division leaves a filler in it.
        if (!div.ok)
            return doesNotFit(h);
        if (width < need)
            return doesNotFit(h);
        const int yb = (B.y() - h) - yc;
        if (y < yc) {
            cur = y;
            leftEdge = T.x() - div((long long)y * T.x(), L.y());
            // In the upper corner the line's top row is the narrowest, so the span is measured at
            // y.
            span = int(std::trunc(div(y * run, rise)));
            if (span < need) {
                // Too narrow here, so the line moves down to where the corner is wide enough. With
                // need = 20 and y = 4 the span is 8, and the line goes to row 9 + 1 = 10.
                cur = int(std::trunc(div(rise * need, run))) + 1;
                leftEdge = T.x() - div((long long)cur * T.x(), L.y());
                span = need;
            }
        }
        if (yb < y) {
            cur = y;
            // In the lower corner the bottom row, y + h, is the narrowest and sets both span and
            // left edge. In the example y = 70 gives a span of 37 starting at 56.
            span = int(std::trunc(div(((B.y() - y) - h) * run, rise)));
            leftEdge = div((long long)(y + h - L.y()) * B.x(), B.y() - L.y());
        }
        if (yc <= y && y <= yb) {
            cur = y;
            leftEdge = div((long long)(y + h - L.y()) * B.x(), B.y() - L.y());
            span = width;
        }
    } else {
        // The mirrored case, with R no lower than L: x2 is the left edge at the height of R, and d
        // is the full width from there to R.
        const int x2 = T.x() - div((long long)T.x() * R.y(), L.y());
        const int d = R.x() - x2;
        const int width = d - div((long long)(R.x() - B.x()) * h, B.y() - R.y());
        const int hr = R.y() - T.y();
        const int yc = div((long long)width * hr, d);
        if (!div.ok)
            return doesNotFit(h);
        if (width < need)
            return doesNotFit(h);
        const int yb = (B.y() - h) - yc;
        if (y < yc) {
            cur = y;
            span = div((long long)y * d, hr);
            if (span < need) {
                cur = div((long long)hr * need, d);
                span = need;
            }
            // Comes after cur is settled, because a line moved down starts further left.
            leftEdge = T.x() - div((long long)T.x() * cur, L.y());
        }
        if (yc <= y && y <= yb) {
            cur = y;
            // In this case the left edge runs outwards going down, so the top row limits the line
            // on the left and the bottom row on the right.
            leftEdge = T.x() - div((long long)T.x() * y, L.y());
            span = width;
        }
        if (yb < y) {
            const int e = (B.y() - y) - h;
            span = div((long long)d * e, hr);
            cur = y;
            leftEdge = B.x() - div((long long)e * B.x(), B.y() - L.y());
        }
    }
    // The divisions for the left edge and span came after the first check and may have met a zero
    // of their own.
    if (!div.ok)
        return doesNotFit(h);
    return placedLine(leftEdge, cur, span, w, h);
}

int CTShapeOutline::orientation()
{
    // 0 means not worked out yet; both methods return 1 or -1, 1 being clockwise on screen.
    if (m_orientation == 0)
        m_orientation = m_isRect ? rectOrientation() : nodeOrientation();
    return m_orientation;
}

// The sign of the corners' shoelace area: positive runs clockwise with y growing downwards.
int CTShapeOutline::rectOrientation()
{
    const QPolygon corners = m_rectShape->polygon();
    long long area = 0;
    for (qsizetype i = 0; i < corners.size(); ++i) {
        const QPoint a = corners[i];
        const QPoint b = corners[(i + 1) % corners.size()];
        area += (long long)a.x() * b.y() - (long long)b.x() * a.y();
    }
    // The square (0, 0), (10, 0), (10, 10), (0, 10) sums to 200 and gives 1. A rectangle without
    // area gives -1.
    return area > 0 ? 1 : -1;
}

// Labels the largest component of grid cells enclosed by the coarse outline as the interior,
// then lets every step of the outline vote on which side of it the interior lies.
int CTShapeOutline::nodeOrientation()
{
    // The node copies have to be there before flattened() reads them, and m_bounds sets the size
    // of the grid.
    prepare();
    const QPolygon polygon = flattened(kOrientationScale);
    const int count = int(polygon.size());
    const int columns = int(kOrientationScale * (m_bounds.right() - m_bounds.left() + 1)) + 1;
    const int rows = int(kOrientationScale * (m_bounds.bottom() - m_bounds.top() + 1)) + 1;
    if (count == 0 || columns <= 0 || rows <= 0)
        return -1;
    std::vector<int> grid(size_t(columns) * size_t(rows), 0);
    const auto inGrid
            = [&](int cx, int cy) { return cx >= 0 && cy >= 0 && cx < columns && cy < rows; };
    const auto cell = [&](int cx, int cy) -> int & { return grid[size_t(cy) * columns + cx]; };

    QPoint previous(-10, -10);
    int entered = 0;
    for (const QPoint &p : polygon) {
        // Rounding to the coarse scale can put neighbouring points on one cell; a repeat is not
        // counted again.
        if (p == previous)
            continue;
        if (inGrid(p.x(), p.y()))
            cell(p.x(), p.y()) = kTagged + (entered % count);
        ++entered;
        previous = p;
    }

    const QRegion inside(polygon, Qt::WindingFill);
    int labelCount = 1;
    int interior = -1;
    int interiorSize = 0;
    for (int cy = 0; cy < rows; ++cy) {
        for (int cx = 1; cx < columns; ++cx) {
            // A search starts at an unmarked cell inside the outline with an outline cell directly
            // to its left. Cells reached by an earlier search carry its label, so one component is
            // not searched twice.
            if (cell(cx, cy) != 0 || cell(cx - 1, cy) < kTagged || !inside.contains(QPoint(cx, cy)))
                continue;
            if (labelCount + 2 >= kTagged - 1)
                break; // labels must stay below the outline's tags
            ++labelCount;
            const int label = labelCount + 2;
            int size = 0;
            std::deque<QPoint> queue {QPoint(cx, cy)};
            cell(cx, cy) = label;
            while (!queue.empty()) {
                const QPoint c = queue.front();
                queue.pop_front();
                ++size;
                // Spreading to the four direct neighbours only keeps the search from slipping
                // through an outline that steps diagonally.
                const QPoint neighbours[4] = {c + QPoint(1, 0), c + QPoint(0, 1), c + QPoint(-1, 0),
                                              c + QPoint(0, -1)};
                for (const QPoint &n : neighbours) {
                    if (inGrid(n.x(), n.y()) && cell(n.x(), n.y()) == 0) {
                        // Labelled when queued, not when taken out, so a cell enters the queue
                        // once.
                        cell(n.x(), n.y()) = label;
                        queue.push_back(n);
                    }
                }
            }
            if (size > interiorSize) {
                interior = label;
                interiorSize = size;
            }
        }
    }

    // Cells looked at for each step, relative to the previous point (p) or this one (c):
    // the interior on the Q side counts +1, on the Z side -1.
    struct Probe
    {
        bool fromCurrent;
        int dx, dy;
    };
    struct StepRule
    {
        int dx, dy;
        std::vector<Probe> q, z;
    };
    // One rule for each of the eight single-cell steps. On a step to the right Q looks above the
    // line and Z below it.
    static const StepRule rules[] = {
            {1, 0, {{false, 0, -1}, {true, 0, -1}}, {{false, 0, 1}, {true, 0, 1}}},
            {1,
             1,
             {{false, 1, 0}, {false, 1, 0}, {true, 1, 0}},
             {{false, 0, -1}, {false, -1, 0}, {true, -1, 0}}},
            {0, 1, {{false, 1, 0}, {true, 1, 0}}, {{false, -1, 0}, {true, -1, 0}}},
            {-1, 1, {{false, 0, 1}}, {{false, -1, 0}}},
            {-1, 0, {{false, 0, 1}, {true, 0, 1}}, {{false, 0, -1}, {true, 0, -1}}},
            {-1, -1, {{false, -1, 0}}, {{false, 0, 1}}},
            {0, -1, {{false, -1, 0}, {true, -1, 0}}, {{false, 1, 0}, {true, 1, 0}}},
            {1, -1, {{false, 0, 1}}, {{false, 1, 0}}},
    };
    const auto anyInterior = [&](const std::vector<Probe> &probes, QPoint p, QPoint c) {
        for (const Probe &probe : probes) {
            const QPoint at = (probe.fromCurrent ? c : p) + QPoint(probe.dx, probe.dy);
            // One hit is enough, so a side adds at most 1 per step however many of its probes land
            // in the interior.
            if (inGrid(at.x(), at.y()) && cell(at.x(), at.y()) == interior)
                return 1;
        }
        return 0;
    };
    int sum = 0;
    // Steps between consecutive points vote; a repeated point or a jump of more than one cell
    // matches no rule and has no say.
    for (int k = 1; k < count; ++k) {
        const QPoint p = polygon[k - 1];
        const QPoint c = polygon[k];
        const QPoint step = c - p;
        for (const StepRule &rule : rules) {
            if (rule.dx == step.x() && rule.dy == step.y()) {
                sum += anyInterior(rule.q, p, c) - anyInterior(rule.z, p, c);
                break;
            }
        }
    }
    // On a clockwise outline the top runs right with the interior below, which counts for Z and
    // makes the sum negative. A tie, or an outline with no interior found, gives -1.
    return sum < 0 ? 1 : -1;
}
