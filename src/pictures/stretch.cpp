/*
 * Fits a picture into an outline in three ways: clip() lays it down at an offset, scale() maps it
 * linearly onto the outline's frame, and stretch() bends it through a mesh whose border follows
 * the outline's curves. stretch() hands over to scale() when copyOutline() finds no four usable
 * sides. Otherwise it sizes, builds and smooths the mesh, then paints triangles, curved border and
 * vertices in that order, each step reading the member arrays filled before it. After setPart()
 * with a rectangle, only that part is rendered, at its own factor; without one, the whole picture
 * goes through the outline's mask.
 */
#include "pictures/stretch.h"

#include "document/rounding.h"
#include "geometry/gshape.h"
#include "geometry/node.h"
#include "geometry/prlgramm.h"
#include "geometry/shapeoutline.h"

#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int EnlargedSize = 300; // the stretch works on a picture at least this large
constexpr int WindowMargin = 10; // around each triangle's source window
// The distance is the sum manhattan() gives, so a point 2 across and 1 down from the chord's
// middle already counts as 3 and as a bulge.
constexpr int StraightBulge = 3; // a side closer than this to its chord runs straight
// Strokes per source pixel along a bulging side: beyond this the second pass only repaints
// what it already painted, at a cost that grows with the square.
constexpr float MaximumStrokeDensity = 8;

int manhattan(QPoint p) { return std::abs(p.x()) + std::abs(p.y()); }

// Integer division cuts towards zero: 43 gives 21 and -43 gives -21.
QPoint halfOf(QPoint p) { return QPoint(p.x() / 2, p.y() / 2); }

QPoint midpoint(QPoint a, QPoint b) { return QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2); }

// A picture already in the format comes back sharing its pixels; any other is converted and loses
// its alpha channel.
QImage asRgb32(const QImage &picture)
{
    return picture.format() == QImage::Format_RGB32 ? picture
                                                    : picture.convertToFormat(QImage::Format_RGB32);
}

// QImage::pixel() has no defined result outside the image, so the coordinates are tested first.
QRgb pixelOr(const QImage &image, int x, int y, QRgb fallback)
{
    return image.valid(x, y) ? image.pixel(x, y) : fallback;
}

// The picture at `at` on a white canvas of the size. A canvas larger than the frame is made at
// the frame's size, the picture shrunk with it: more is never seen, and a picture of an extreme
// aspect would ask for a canvas of its long side squared.
QImage framedCanvas(const QImage &picture, QSize size, QPoint at, QSizeF frame)
{
    // One factor serves both axes and is at most 1, so the aspect stays: a canvas of 4000 by 2000
    // for a frame of 200 by 100 gives 0.05 and is made 200 by 100.
    const double shrink
            = std::min({1.0, frame.width() / size.width(), frame.height() / size.height()});
    QImage canvas(std::max(1, int(size.width() * shrink)), std::max(1, int(size.height() * shrink)),
                  QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    if (shrink < 1) {
        // A side shrunk below a pixel still shows as one.
        const QSizeF shrunk = (QSizeF(picture.size()) * shrink).expandedTo(QSizeF(1, 1));
        painter.drawImage(QRectF(QPointF(at) * shrink, shrunk), picture);
    } else
        painter.drawImage(at, picture);
    return canvas;
}

} // namespace

CTStretch::CTStretch() = default;

// The part is in outline coordinates, counted from the top left of the bounding rectangle, and the
// factor is canvas pixels per unit. A null rectangle goes back to rendering the whole outline.
// With cutToOutline the result is transparent outside the outline; without it the part is a full
// white rectangle.
void CTStretch::setPart(const QRect &part, double factor, bool cutToOutline)
{
    m_part = part;
    m_partFactor = factor;
    m_cutToOutline = cutToOutline;
}

QImage CTStretch::partCanvas() const
{
    // Rounded up, so that the canvas covers the whole part: 101 units at 0.5 give 51 pixels. A
    // tiny part still gets one pixel each way.
    const QSize size(std::max(1, int(std::ceil(m_part.width() * m_partFactor))),
                     std::max(1, int(std::ceil(m_part.height() * m_partFactor))));
    QImage canvas(size,
                  m_cutToOutline ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    canvas.fill(m_cutToOutline ? Qt::transparent : Qt::white);
    return canvas;
}

void CTStretch::beginPart(QPainter &painter, const CTGShape *shape) const
{
    // The scale is taken from the real canvas size, not from m_partFactor, because partCanvas()
    // rounds up: 101 units on 51 pixels need 51/101, or the last pixel would be covered only in
    // part. The scale is set before the shift, so that the shift counts in outline units and
    // brings the part's corner to 0, 0.
    painter.scale(double(painter.device()->width()) / m_part.width(),
                  double(painter.device()->height()) / m_part.height());
    painter.translate(-m_part.topLeft());
    if (m_cutToOutline)
        painter.setClipRegion(shape->outline()->regionWithin(m_part));
    else
        painter.setClipRect(m_part);
    // The clip is already set and cuts this fill too, so with cutToOutline what lies outside the
    // outline stays transparent. The clip remains on the painter, and later drawing has to
    // intersect with it, not replace it.
    painter.fillRect(m_part, Qt::white);
}

QPixmap CTStretch::clip(const CTGShape *shape, const QImage &picture, int x, int y) const
{
    if (!shape || !shape->outline())
        return QPixmap();
    if (!m_part.isNull()) {
        QImage part = partCanvas();
        QPainter painter(&part);
        beginPart(painter, shape);
        // Outline coordinates start at the bounding rectangle's top left, so this puts the
        // picture's pixel (x, y) there.
        painter.drawImage(-x, -y, picture);
        // The painter lets go of the image before it is turned into a pixmap.
        painter.end();
        return QPixmap::fromImage(part);
    }
    return shape->outline()->maskedPixmap(QPixmap::fromImage(picture), x, y);
}

// Linear part of the way from a canvas of the size onto the frame; callers add the corner
// themselves. u is the frame's top edge and v its diagonal, so v - u is the side going down. For
// 200 by 100 with u (400, 0) and v (400, 300), x is scaled by 2 and y by 3. Neither length may be
// zero, which fitToFrame() sees to for its canvas.
QTransform CTStretch::Fit::map(QSize size) const
{
    return QTransform(double(u.x()) / size.width(), double(u.y()) / size.width(),
                      double(v.x() - u.x()) / size.height(), double(v.y() - u.y()) / size.height(),
                      0, 0);
}

bool CTStretch::fitToFrame(const CTGShape *shape, QSize picture, Fit *fit) const
{
    // 1-3. The frame of the outline's rotation and its corners in outline order.
    const CTPrlgramm frame(shape->polygon(), 0, shape->angle());
    QPoint tl = frame.topLeft();
    QPoint tr = frame.topRight();
    QPoint br = frame.bottomRight();
    QPoint bl = frame.bottomLeft();
    // With a negative orientation the corners are taken from the bottom up, so the picture's top
    // edge lands on the frame's bottom edge.
    if (shape->outline()->orientation() < 0) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    // 4-5. A canvas of the picture's resolution and the frame's aspect.
    const float fw = float(frame.width());
    const float fh = float(frame.height());
    const float sw = float(picture.width());
    const float sh = float(picture.height());
    // Written as a negated comparison, so that a NaN is turned away along with zero and negative
    // sizes.
    if (!(fw > 0) || !(fh > 0))
        return false;
    // True when the frame is wider in proportion than the picture, which then gets white at its
    // left and right. A picture of 100 by 100 in a frame of 400 by 200 gives a canvas of 200 by
    // 100 with the picture at x 50. Otherwise the white goes above and below.
    const bool wider = sw / sh < fw / fh;
    const int kw = wider ? int(fw * (sh / fh)) : picture.width();
    const int kh = wider ? picture.height() : int(fh * (sw / fw));
    if (kw <= 0 || kh <= 0)
        return false;
    // 6. The picture centred in the added width or height.
    fit->canvas = QSize(kw, kh);
    fit->at = QPoint(wider ? int((kw - sw) * 0.5f) : 0, wider ? 0 : int((kh - sh) * 0.5f));
    fit->corner = tl;
    fit->u = tr - tl;
    fit->v = br - tl;
    fit->frame = QSizeF(fw, fh);
    return true;
}

// Gives the placement of scale() as a transform, for a caller that paints the picture itself. The
// map reads from left to right: picture into canvas, canvas onto the frame, frame to its place
// within the bounding rectangle. The canvas rectangle is in picture coordinates, so with the
// picture at 50, 0 it starts at x -50. On false neither output is written.
bool CTStretch::scalePlacement(const CTGShape *shape, QSize picture, QTransform *map,
                               QRect *canvas) const
{
    Fit fit;
    if (!shape || !shape->outline() || picture.isEmpty() || !fitToFrame(shape, picture, &fit))
        return false;
    const QTransform frame = fit.map(fit.canvas);
    if (!frame.isInvertible())
        return false;
    const QRect r = shape->boundingRect();
    *map = QTransform::fromTranslate(fit.at.x(), fit.at.y()) * frame
            * QTransform::fromTranslate(fit.corner.x() - r.left(), fit.corner.y() - r.top());
    *canvas = QRect(-fit.at, fit.canvas);
    return true;
}

QPixmap CTStretch::scale(const CTGShape *shape, const QImage &picture) const
{
    if (!shape || !shape->outline() || picture.isNull())
        return QPixmap();
    Fit fit;
    if (!fitToFrame(shape, picture.size(), &fit))
        return QPixmap();
    const QRect r = shape->boundingRect();
    const QPoint tl = fit.corner;
    if (!m_part.isNull()) {
        // The picture straight onto the part: a canvas of the frame's aspect may be as large
        // as the frame.
        const QTransform map = fit.map(fit.canvas);
        if (!map.isInvertible())
            return QPixmap();
        QImage part = partCanvas();
        QPainter painter(&part);
        beginPart(painter, shape);
        // The true combines this map with the scale and shift from beginPart(): the picture goes
        // to outline coordinates first and to canvas pixels after. Without it the part's own
        // transform would be lost.
        painter.setWorldTransform(
                map * QTransform::fromTranslate(tl.x() - r.left(), tl.y() - r.top()), true);
        painter.drawImage(fit.at, picture);
        painter.end();
        return QPixmap::fromImage(part);
    }
    // 6. On white.
    const QImage canvas = framedCanvas(picture, fit.canvas, fit.at, fit.frame);
    // Read back from the canvas, since framedCanvas() may have made it smaller than fit.canvas;
    // the map has to take the real size onto the frame.
    const int kw = canvas.width();
    const int kh = canvas.height();
    // 7. The map of the canvas onto the frame.
    const QTransform map = fit.map(canvas.size());
    if (!map.isInvertible())
        return QPixmap();
    // 8-9. The transformed canvas placed so that its origin lands on the frame's corner.
    const QImage transformed = canvas.transformed(map);
    // transformed() drops any shift and returns just the bounding box of the result, so the canvas
    // origin need not be at its top left. Turned clockwise by a quarter, a canvas 50 high has its
    // origin at x 50 of the new image. trueMatrix() tells where it went.
    const QPointF origin = QImage::trueMatrix(map, kw, kh).map(QPointF(0, 0));
    QImage placed(transformed.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the shifted drawing may leave some uncovered. A
    // turned canvas also has transparent corners, through which this white shows.
    placed.fill(Qt::white);
    {
        // The block ends the painter before the image is read below.
        QPainter painter(&placed);
        painter.drawImage(tl.x() - roundHalfAwayFromZero(origin.x()) - r.left(),
                          tl.y() - roundHalfAwayFromZero(origin.y()) - r.top(), transformed);
    }
    // 10.
    return shape->outline()->maskedPixmap(QPixmap::fromImage(placed), 0, 0);
}

QPixmap CTStretch::stretch(CTGShape *shape, const QImage &picture)
{
    // copyOutline() comes last because it needs a shape with an outline; it also fills the node
    // arrays and side lengths used from here on. scale() makes its own checks, so a missing shape
    // or picture ends in a null pixmap.
    if (!shape || !shape->outline() || picture.isNull() || !copyOutline(shape))
        return scale(shape, picture);
    m_shape = shape;
    const QRect r = shape->boundingRect();
    if (r.width() <= 0 || r.height() <= 0)
        return QPixmap();

    // 3. Mesh size.
    m_columns = std::max({m_sideLengths[Top], m_sideLengths[Bottom], MinimumMeshSteps});
    // Opposite sides share one step count, so the side with more curves sets it, and placeSide()
    // spreads the fewer curves of the other over the same steps.
    m_rows = std::max({m_sideLengths[Right], m_sideLengths[Left], MinimumMeshSteps});
    // 4. The picture enlarged to at least 300 pixels each way.
    const double fx = picture.width() < EnlargedSize ? double(EnlargedSize) / picture.width() : 1;
    // Each axis grows by itself: 120 by 600 becomes 300 by 600. The changed aspect does not show,
    // because the source grid divides whatever size results.
    const double fy = picture.height() < EnlargedSize ? double(EnlargedSize) / picture.height() : 1;
    m_workPixmap = asRgb32(picture).transformed(QTransform::fromScale(fx, fy));
    // transformed() may return another format than it was given, so it is checked again.
    if (m_workPixmap.format() != QImage::Format_RGB32)
        m_workPixmap = asRgb32(m_workPixmap);
    // 5-8.
    buildMesh();
    // The border must be in place before this, as smoothing moves only the interior towards it.
    for (int pass = 0; pass < 4; ++pass)
        smoothMesh();
    // 9. Source grid.
    const int w = m_workPixmap.width();
    const int h = m_workPixmap.height();
    // Both ends are included, so the last vertex lies exactly on w or h and neighbouring cells
    // share their edges. With w 300 and 7 columns the grid runs 0, 42, 85, 128 and so on to 300:
    // the cells differ by a pixel at most, and none is lost.
    for (int i = 0; i <= m_columns; ++i) {
        for (int j = 0; j <= m_rows; ++j)
            sourceAt(i, j) = QPoint(i * w / m_columns, j * h / m_rows);
    }
    // 10. A canvas cleared to white: no triangle may leave stale pixels inside the outline.
    QImage canvas = m_part.isNull() ? QImage(r.size(), QImage::Format_RGB32) : partCanvas();
    // A part's canvas is cleared by partCanvas() and gets its white from beginPart().
    if (m_part.isNull())
        canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        if (!m_part.isNull())
            beginPart(painter, shape);
        // 11-12.
        for (int i = 0; i < m_columns; ++i) {
            for (int j = 0; j < m_rows; ++j)
                drawCellTriangles(painter, i, j);
        }
        // The triangles end at the straight chords between border vertices. The strokes go over
        // them afterwards and carry the picture out to the curve.
        drawCurvedBorder(painter);
        // 13. Vertex pixels.
        for (int i = 1; i < m_columns; ++i) {
            for (int j = 1; j < m_rows; ++j) {
                const QPoint s = sourceAt(i, j);
                // A pen of width 0 is cosmetic: it draws one device pixel whatever scale the part
                // has.
                painter.setPen(QPen(QColor(pixelOr(m_workPixmap, s.x(), s.y(), 0xFFFFFFFF)), 0));
                painter.drawPoint(m_mesh[i][j].position);
            }
        }
    }
    // 14.
    if (!m_part.isNull())
        return QPixmap::fromImage(canvas);
    return shape->outline()->maskedPixmap(QPixmap::fromImage(canvas), 0, 0);
}

// Returns false for an outline the mesh cannot follow: it needs 4 to MaximumNodes nodes, exactly
// four corners with the first node among them, and 1 to MaximumMeshSteps curves on each side.
// After false the arrays may be half filled.
bool CTStretch::copyOutline(CTGShape *shape)
{
    // 1. Nodes relative to the bounding rectangle; a rectangle's four nodes are its corners.
    const QPoint origin = shape->boundingRect().topLeft();
    const QList<CTNode *> nodes = shape->nodes();
    m_nodeCount = int(nodes.size());
    if (m_nodeCount < 4 || m_nodeCount > MaximumNodes)
        return false;
    int corners = 0;
    for (int k = 0; k < m_nodeCount; ++k) {
        const CTNode *node = nodes.at(k);
        m_nodePoints[k] = node->position() - origin;
        m_nodeOutHandles[k] = node->alpha() - origin;
        m_nodeInHandles[k] = node->beta() - origin;
        m_cornerFlags[k] = shape->isRectShape() || node->state() ? 1 : 0;
        corners += m_cornerFlags[k];
    }
    // Sides are counted from node 0, so it has to be a corner. Exactly four corners also keep the
    // loop below to four entries.
    if (corners != 4 || !m_cornerFlags[0])
        return false;
    // 2. Sides, from one reference corner to the next.
    int side = 0;
    int previous = 0;
    // The loop runs one past the last node, and the modulo brings it back to node 0, which closes
    // the fourth side. Corners at 0, 2, 3 and 5 of 6 nodes give lengths 2, 1, 2, 1.
    for (int i = 1; i <= m_nodeCount; ++i) {
        if (!m_cornerFlags[i % m_nodeCount])
            continue;
        m_sideLengths[side++] = i - previous;
        previous = i;
    }
    return std::all_of(m_sideLengths.begin(), m_sideLengths.end(),
                       [](int length) { return length >= 1 && length <= MaximumMeshSteps; });
}

QPoint CTStretch::segmentPoint(const Segment &s, float t) const
{
    return CTShapeOutline::bezierPoint(s.p0.x(), s.p0.y(), s.p1.x(), s.p1.y(), s.p2.x(), s.p2.y(),
                                       s.p3.x(), s.p3.y(), t);
}

void CTStretch::buildMesh()
{
    // A vertex left over from an earlier outline would keep its fixed flag, and smoothMesh() would
    // not move it.
    for (auto &column : m_mesh) {
        for (MeshVertex &vertex : column)
            vertex = MeshVertex();
    }
    // 5-6. Boundary vertices, side by side from the first node on.
    int first = 0;
    // Each side starts at the corner where the one before ended: lengths 2, 1, 2, 1 start at nodes
    // 0, 2, 3 and 5.
    for (int side = Top; side <= Left; ++side) {
        placeSide(Side(side), first);
        first += m_sideLengths[side];
    }
    // 7. Interior vertices between the boundary ones.
    const int c = m_columns;
    const int n = m_rows;
    for (int i = 1; i < c; ++i) {
        for (int j = 1; j < n; ++j) {
            const QPoint left = m_mesh[0][j].position;
            const QPoint right = m_mesh[c][j].position;
            const QPoint top = m_mesh[i][0].position;
            const QPoint bottom = m_mesh[i][n].position;
            // x is interpolated between the left and right border of the row, y between the top
            // and bottom of the column. With left 10, right 110 and 4 columns, column 1 gets x 35.
            // The product comes before the division, so that little is cut off.
            m_mesh[i][j].position = QPoint(left.x() + (right.x() - left.x()) * i / c,
                                           top.y() + (bottom.y() - top.y()) * j / n);
        }
    }
}

// Lays the nodes of one side onto the mesh border and fills the vertices between them with points
// of the curves. The sides go round the mesh: Top to the right, Right down, Bottom to the left,
// Left up. Bottom and Left therefore run against the mesh's indices, which is why at() counts
// along the outline and byIndex() along the mesh.
void CTStretch::placeSide(Side side, int firstNode)
{
    const int length = m_sideLengths[side];
    const bool across = side == Top || side == Bottom;
    const int steps = across ? m_columns : m_rows;
    // The vertex of a step along the side, counted from where the side starts.
    auto at = [&](int p) -> MeshVertex & {
        switch (side) {
        case Top:
            return m_mesh[p][0];
        case Right:
            return m_mesh[m_columns][p];
        case Bottom:
            return m_mesh[m_columns - p][m_rows];
        case Left:
            break;
        }
        return m_mesh[0][m_rows - p];
    };
    // The index along the side in the mesh's own direction.
    auto meshIndex = [&](int p) { return side == Bottom || side == Left ? steps - p : p; };
    auto byIndex = [&](int v) -> MeshVertex & {
        return across ? m_mesh[v][side == Top ? 0 : m_rows]
                      : m_mesh[side == Right ? m_columns : 0][v];
    };

    // The step at which each node lands. Spreading 3 curves over 5 steps sums to 1.67, 3.33 and 5,
    // rounded to 2, 3 and 5. As there are at least as many steps as curves, each sum grows by 1 or
    // more and no curve ends up without a cell, which would divide by zero below. The clamp holds
    // rounding errors inside the mesh.
    int stepOf[MaximumMeshSteps + 1] = {};
    long double sum = 0;
    for (int m = 1; m <= length; ++m) {
        sum += static_cast<long double>(steps) / length;
        stepOf[m] = std::clamp(roundHalfAwayFromZero(double(sum)), 0, steps);
    }
    // The side's last node is included; the next side writes the same node there again, and for
    // Left the modulo leads back to node 0.
    for (int m = 0; m <= length; ++m) {
        const int node = (firstNode + m) % m_nodeCount;
        MeshVertex &vertex = at(stepOf[m]);
        vertex.position = m_nodePoints[node];
        vertex.outHandle = m_nodeOutHandles[node];
        vertex.inHandle = m_nodeInHandles[node];
        vertex.fixed = true;
    }
    for (int m = 0; m < length; ++m) {
        const int from = (firstNode + m) % m_nodeCount;
        const int to = (firstNode + m + 1) % m_nodeCount;
        const Segment forward {m_nodePoints[from], m_nodeOutHandles[from], m_nodeInHandles[to],
                               m_nodePoints[to]};
        // The same curve from its other end, nodes and handles both exchanged, so that t grows
        // with the mesh index on Bottom and Left as well.
        const Segment backward {forward.p3, forward.p2, forward.p1, forward.p0};
        const int va = meshIndex(stepOf[m]);
        const int vb = meshIndex(stepOf[m + 1]);
        const int a = std::min(va, vb);
        const int b = std::max(va, vb);
        const Segment &segment = va < vb ? forward : backward;
        // The end vertex is left to the next curve or side, and the first keeps its node's exact
        // position. For a 2, b 5 and v 3, t is 1/3, with 1 step from the start and 2 to the end;
        // the two counters add up to the curve's length in cells, as drawCurvedCell() expects.
        // Columns and rows are counted apart because a corner vertex belongs to two sides.
        for (int v = a; v < b; ++v) {
            m_segments[side][v] = segment;
            MeshVertex &vertex = byIndex(v);
            const float t = float(v - a) / float(b - a);
            if (v > a)
                vertex.position = segmentPoint(segment, t);
            vertex.curveT = t;
            (across ? vertex.columnFromStart : vertex.rowFromStart) = v - a;
            (across ? vertex.columnToEnd : vertex.rowToEnd) = b - v;
            vertex.fixed = true;
        }
    }
}

// One pass of averaging each free vertex with its four neighbours. It works in place, so the left
// and upper neighbours already have their new positions. The whole border is fixed by placeSide(),
// which keeps the neighbour indices inside the mesh.
void CTStretch::smoothMesh()
{
    for (int i = 0; i <= m_columns; ++i) {
        for (int j = 0; j <= m_rows; ++j) {
            MeshVertex &vertex = m_mesh[i][j];
            if (vertex.fixed)
                continue;
            const QPoint sum = m_mesh[i - 1][j].position + m_mesh[i + 1][j].position
                    + m_mesh[i][j - 1].position + m_mesh[i][j + 1].position;
            // Divided as floating point and rounded, since integer division would pull positions
            // towards zero: a sum of 63 gives 16, not 15.
            vertex.position = QPoint(roundHalfAwayFromZero(sum.x() / 4.0),
                                     roundHalfAwayFromZero(sum.y() / 4.0));
        }
    }
}

void CTStretch::drawCellTriangles(QPainter &painter, int i, int j)
{
    for (int q = 0; q < 4; ++q)
        drawCellTriangle(painter, i, j, q);
}

// Paints one of the four triangles that meet in the cell's centre: q 0 lies along the top edge, 1
// the right, 2 the bottom and 3 the left. A piece of the source larger than the triangle is mapped
// linearly, placed centre on centre and cut by a clip.
void CTStretch::drawCellTriangle(QPainter &painter, int i, int j, int q)
{
    const QPoint sa = sourceAt(i, j);
    const QPoint sb = sourceAt(i + 1, j);
    const QPoint sd = sourceAt(i + 1, j + 1);
    const QPoint se = sourceAt(i, j + 1);
    const int gw = sb.x() - sa.x();
    const int gh = se.y() - sa.y();
    // 1. A window around the triangle's part of the source cell.
    const int ww = gw + WindowMargin;
    const int wh = gh + WindowMargin;
    // Offset of the window from the cell's top left corner, towards the triangle's edge. For q 0
    // in an inner cell 30 high, wh is 40 and oy -18, so the window covers -18 to 22 where the
    // triangle needs 0 to 15.
    int ox = 0;
    int oy = 0;
    switch (q) {
    case 0:
        ox = i == 0 ? 0 : -5;
        oy = j == 0 ? 0 : -wh / 3 - 5;
        break;
    case 1:
        ox = i == m_columns - 1 ? 0 : ww / 3 - 5;
        oy = j == 0 ? 0 : -5;
        break;
    case 2:
        ox = i == m_columns - 1 ? 0 : -5;
        oy = j == m_rows - 1 ? -5 : wh / 3;
        break;
    default:
        ox = i == 0 ? 0 : -ww / 3 + 5;
        oy = j == 0 ? 0 : -5;
        break;
    }
    const QPoint windowOrigin = sa + QPoint(ox, oy);
    // The rectangle may pass the picture's edge; copy() fills that part with black, which lies
    // outside the triangle's source.
    const QImage window = m_workPixmap.copy(QRect(windowOrigin, QSize(ww, wh)));
    // 2. Centres.
    const QPoint sourceCentre = sa + halfOf(sb - sa) + halfOf(se - sa);
    const QPoint a = m_mesh[i][j].position;
    const QPoint b = m_mesh[i + 1][j].position;
    const QPoint d = m_mesh[i + 1][j + 1].position;
    const QPoint e = m_mesh[i][j + 1].position;
    const QPoint centre = midpoint(midpoint(a, b), midpoint(e, d));
    // 3. The linear map of the triangle's source corners onto its destination corners.
    const QPoint sources[4][2] = {{sa, sb}, {sb, sd}, {sd, se}, {se, sa}};
    const QPoint targets[4][2] = {{a, b}, {b, d}, {d, e}, {e, a}};
    const QPoint s1 = sources[q][0] - sourceCentre;
    const QPoint s2 = sources[q][1] - sourceCentre;
    const QPoint t1 = targets[q][0] - centre;
    const QPoint t2 = targets[q][1] - centre;
    // Solves for the matrix that takes s1 to t1 and s2 to t2. With s1 (-20, -10), s2 (20, -10), t1
    // (-40, -10) and t2 (40, -10), det is 400 and the map doubles x and keeps y. It is zero when
    // the source corners and centre lie on one line; then there is no map and no triangle is
    // drawn.
    const double det = double(s1.x()) * s2.y() - double(s2.x()) * s1.y();
    if (det != 0) {
        const QTransform map((double(t1.x()) * s2.y() - double(t2.x()) * s1.y()) / det,
                             (double(t1.y()) * s2.y() - double(t2.y()) * s1.y()) / det,
                             (double(t2.x()) * s1.x() - double(t1.x()) * s2.x()) / det,
                             (double(t2.y()) * s1.x() - double(t1.y()) * s2.x()) / det, 0, 0);
        const QRect mapped = map.mapRect(QRect(0, 0, ww, wh));
        // transformed() would build the whole mapped window before any clip applies, so its size
        // is checked first. A picture 300 wide, a window of 40 and a canvas of 500 allow 1200 +
        // 160 + 2000 = 3360 pixels.
        const QSize limit = m_workPixmap.size() * 4 + QSize(ww, wh) * 4;
        const QPolygon triangle({targets[q][0], targets[q][1], centre});
        // A folded mesh can ask for a window larger than the canvas: it would draw nothing.
        const bool fits = mapped.width() <= limit.width() + 4 * painter.device()->width()
                && mapped.height() <= limit.height() + 4 * painter.device()->height();
        // A test of bounding boxes only: a triangle it lets through may still be cut away entirely
        // by the clip.
        const bool seen = m_part.isNull() || triangle.boundingRect().intersects(m_part);
        // Qt's raster painter would take the next triangle's clip as switched off after
        // setClipping(false): each triangle gets a painter state of its own.
        if (seen && fits) {
            // 4. The transformed window with the source centre on the destination centre,
            // clipped to the triangle.
            const QImage transformed = window.transformed(map);
            // Where the source centre lies in the transformed image, whose top left is that of its
            // bounding box. Landing at (30.4, 12.5) with the centre at (100, 80), the image is
            // drawn at (70, 67).
            const QPointF landed
                    = QImage::trueMatrix(map, ww, wh).map(QPointF(sourceCentre - windowOrigin));
            painter.save();
            // With a part the clip from beginPart() has to stay in force, so the triangle only
            // narrows it.
            painter.setClipRegion(QRegion(triangle, Qt::WindingFill),
                                  m_part.isNull() ? Qt::ReplaceClip : Qt::IntersectClip);
            painter.drawImage(centre
                                      - QPoint(roundHalfAwayFromZero(landed.x()),
                                               roundHalfAwayFromZero(landed.y())),
                              transformed);
            painter.setClipping(false);
            painter.restore();
        } else if (seen && !m_part.isNull()) {
            // A triangle of a large outline, through the painter, which visits only what
            // lies in the part.
            const QPoint from = sourceCentre - windowOrigin;
            painter.save();
            painter.setClipRegion(QRegion(triangle, Qt::WindingFill), Qt::IntersectClip);
            // Read from the left: the source centre goes to the origin, the map is applied, the
            // origin goes to the destination centre, and the part's own scale and shift come last.
            painter.setWorldTransform(QTransform::fromTranslate(-from.x(), -from.y()) * map
                                      * QTransform::fromTranslate(centre.x(), centre.y())
                                      * painter.worldTransform());
            painter.drawImage(0, 0, window);
            painter.restore();
        }
    }
    // 5.
    if (q == 3) {
        // Once for each cell, after its fourth triangle: the point where the four clips meet gets
        // its own source pixel.
        painter.setPen(QPen(
                QColor(pixelOr(m_workPixmap, sourceCentre.x(), sourceCentre.y(), 0xFFFFFFFF)), 0));
        painter.drawPoint(centre);
    }
}

// A corner cell is visited once for each of its two sides, and the later side paints over the
// earlier.
void CTStretch::drawCurvedBorder(QPainter &painter)
{
    for (int i = 0; i < m_columns; ++i)
        drawCurvedCell(painter, Top, i, 0);
    for (int j = 0; j < m_rows; ++j)
        drawCurvedCell(painter, Right, m_columns - 1, j);
    for (int i = 0; i < m_columns; ++i)
        drawCurvedCell(painter, Bottom, i, m_rows - 1);
    for (int j = 0; j < m_rows; ++j)
        drawCurvedCell(painter, Left, 0, j);
}

// Strokes per source pixel that the cell's border needs, or 0 when the triangles alone will do. It
// compares the curve with its chord, both seen from the middle of the opposite edge: a chord 20
// away and a curve 30 away give 1.5.
float CTStretch::edgeBulge(Side side, int i, int j, const Segment &segment, int fromStart,
                           int length, const Edges &edges) const
{
    const QPoint p = edges.p;
    const QPoint q = edges.q;
    // The curve at the middle of this cell: cell 1 of a curve 4 cells long gives t = 1.5 / 4 =
    // 0.375.
    const QPoint z = segmentPoint(segment, (fromStart + 0.5f) / float(length));
    const QPoint m = midpoint(p, q);
    const QPoint mo = midpoint(edges.po, edges.qo);
    if (manhattan(z - m) < StraightBulge)
        return 0;
    const int chord = manhattan(m - mo);
    if (chord == 0)
        return 0; // a flattened cell has no stroke direction
    float k = float(manhattan(z - mo)) / float(chord);
    const QPoint cellOrigin = m_sourceGrid[i][j];
    const int gw = m_sourceGrid[i + 1][j].x() - cellOrigin.x();
    const int gh = m_sourceGrid[i][j + 1].y() - cellOrigin.y();
    int extent = gh;
    if (side == Left) {
        extent = gw;
    } else if (side == Right) {
        const int start = std::clamp(j - fromStart, 0, m_rows);
        const int end = std::clamp(start + length, 0, m_rows);
        extent = m_sourceGrid[m_columns][end].y() - m_sourceGrid[m_columns][start].y();
    }
    if (extent > 0)
        k = std::max(k, float(manhattan(q - p)) / float(extent));
    // At least 1, so that the caller's step is at most one source pixel and skips none; a density
    // of 8 makes it 0.125.
    return std::clamp(k, 1.0f, MaximumStrokeDensity);
}

// Repaints one border cell with short strokes between the curve and the opposite edge. The outer
// loop walks along the side, the inner one across the cell, and each stroke takes the colour of
// one source pixel.
void CTStretch::drawCurvedCell(QPainter &painter, Side side, int i, int j)
{
    const QPoint origin = m_sourceGrid[i][j];
    const int gw = m_sourceGrid[i + 1][j].x() - origin.x();
    const int gh = m_sourceGrid[i][j + 1].y() - origin.y();
    if (gw <= 0 || gh <= 0)
        return;
    const bool across = side == Top || side == Bottom;
    const int along = across ? i : j;
    // The vertex where the cell's outline edge begins: on Right and Bottom it is on the far side
    // of the cell.
    const int si = side == Right ? i + 1 : i;
    const int sj = side == Bottom ? j + 1 : j;
    const MeshVertex &p = m_mesh[si][sj];
    // Both counters come from placeSide(); together they give the number of cells the curve spans.
    const int fromStart = across ? p.columnFromStart : p.rowFromStart;
    const int length = fromStart + (across ? p.columnToEnd : p.rowToEnd);
    if (length <= 0)
        return;
    // P and Q on the outline side, P' and Q' on the opposite edge.
    const int oi = side == Left ? 1 : side == Right ? m_columns - 1 : i;
    const int oj = side == Top ? 1 : side == Bottom ? m_rows - 1 : j;
    const Edges edges {p.position, m_mesh[si + (across ? 1 : 0)][sj + (across ? 0 : 1)].position,
                       m_mesh[oi][oj].position,
                       m_mesh[oi + (across ? 1 : 0)][oj + (across ? 0 : 1)].position};
    const QPoint po = edges.po;
    const QPoint qo = edges.qo;
    const Segment &segment = m_segments[side][along];
    const float k = edgeBulge(side, i, j, segment, fromStart, length, edges);
    if (k <= 0)
        return;
    const QImage cell = m_workPixmap.copy(QRect(origin, QSize(gw, gh)));

    const float step = 1.0f / k;
    const int alongLength = across ? gw : gh;
    const int acrossLength = across ? gh : gw;
    // Each stroke begins where the one before ended, as position is carried along by reference,
    // and the pen is 3 wide, so neighbouring strokes overlap.
    auto stroke = [&](QPoint &position, int column, int row, QPoint to) {
        painter.setPen(QPen(QColor(pixelOr(cell, column, row, 0xFFFFFFFF)), 3, Qt::SolidLine,
                            Qt::FlatCap, Qt::MiterJoin));
        painter.drawLine(position, to);
        position = to;
    };
    // The limit keeps the rounded index inside the cell: for a length of 10, a stays below 9.49
    // and rounds to 9 at most.
    for (float a = 0; a < alongLength - 0.51f; a += step) {
        const float f = a / float(alongLength);
        // z on the curve and in on the opposite edge lie at the same fraction of the cell, so the
        // strokes fan out between the two.
        const QPoint z = segmentPoint(segment, (fromStart + f) / float(length));
        const QPoint in(po.x() + int((qo.x() - po.x()) * f), po.y() + int((qo.y() - po.y()) * f));
        const int alongPixel = roundHalfAwayFromZero(a);
        QPoint position = z;
        switch (side) {
        case Top:
            // Row 0 lies on the curve. The first stroke goes from the curve nearly to the inner
            // edge, and those after it come back outwards and cover it. With gh 10 and a step of
            // 1, c runs from 9.49 to 0.49 and reads rows 9 to 0.
            for (float c = acrossLength - 0.51f; c >= 0; c -= step) {
                const QPoint to(z.x() + int(c * (in.x() - z.x())) / gh,
                                z.y() + int(c * (in.y() - z.y())) / gh);
                stroke(position, alongPixel, roundHalfAwayFromZero(c), to);
            }
            break;
        case Right:
            // Column 0 lies on the inner edge here, so c counts outwards. The first stroke crosses
            // the whole cell from the curve, and the rest paint over it on the way back.
            for (float c = 0; c < acrossLength - 0.51f; c += step) {
                const QPoint to(in.x() + int((c / gw) * (z.x() - in.x())),
                                in.y() + int((c / gw) * (z.y() - in.y())));
                stroke(position, roundHalfAwayFromZero(c), alongPixel, to);
            }
            break;
        case Bottom:
            // As on the right, with rows in place of columns.
            for (float c = 0; c < acrossLength - 0.51f; c += step) {
                const QPoint to(in.x() + int((c / gh) * (z.x() - in.x())),
                                in.y() + int((c / gh) * (z.y() - in.y())));
                stroke(position, alongPixel, roundHalfAwayFromZero(c), to);
            }
            break;
        case Left:
            // Column 0 lies on the curve, so the strokes start there, the first without length,
            // and go inwards.
            for (float c = 0; c < acrossLength - 0.51f; c += step) {
                const QPoint to(z.x() + int(c * (in.x() - z.x())) / gw,
                                z.y() + int(c * (in.y() - z.y())) / gw);
                stroke(position, roundHalfAwayFromZero(c), alongPixel, to);
            }
            break;
        }
    }
}
