/*
 * Turns a table of numbers into boxes ready to paint. The constructor fits the axis box, makes the
 * values summable, derives step vectors from the unrotated axis box and shapes and places the
 * value boxes with them. setRotation() repeats that from the stored size and values before
 * turning, so it discards earlier moves, scaling and tapering, and the caller has to apply them
 * again afterwards. Shaping for the chart type and depth sorting work on the boxes as they then
 * stand. Throughout, y grows downward, so the foot of the plot lies at the y axis vector and
 * larger values have smaller y.
 */
#include "charts/chartmodel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// Stands in for a range or sum of 0, so that dividing an axis by it stays finite.
constexpr double tinyRange = 0.000001;
// Where a box of value 0 goes: out of every picture.
constexpr ChartPoint farAway {50000, 50000, 50000, 0};

// A running stack position, kept in single precision as the stored charts were drawn with it.
struct StackPosition
{
    float x;
    float y;
    float z;

    explicit StackPosition(const ChartPoint &p) : x(float(p.x)), y(float(p.y)), z(float(p.z)) { }
    // Adds in double and rounds to float at each step, so rounding accumulates along a stack.
    // Adding up in double would shift boxes slightly.
    void moveBy(const ChartPoint &d)
    {
        x = float(double(x) + d.x);
        y = float(double(y) + d.y);
        z = float(double(z) + d.z);
    }
    ChartPoint point() const { return {double(x), double(y), double(z), 0}; }
};

// A size that is not finite gives 0, and the fitting loops below then do not run.
double truncated(double v) { return std::isfinite(v) ? std::trunc(v) : 0; }

ChartMatrix turnY(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {{{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}};
}

ChartMatrix turnZ(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

ChartMatrix turnX(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
}

} // namespace

CTChartModel::CTChartModel(int rows, int columns, const double *values, int subtype,
                           const ChartPoint &box, CTChartModel *recycled)
    : m_rows(std::max(rows, 0)),
      m_columns(std::max(columns, 0)),
      m_boxCount(m_rows * m_columns),
      m_subtype(subtype)
{
    // Fitting: a flat chart becomes the largest square, a three-dimensional one the largest
    // cube, that stays inside the drawing box in every rotation.
    const double W = box.x, H = box.y;
    const double M = std::max(W, H), m = std::min(W, H);
    ChartPoint F {W, H, 0, 1};
    if (subtype >= 1 && subtype <= 3) {
        // Tries sides m, m - 2, m - 4 and so on until the diagonal is shorter than the smaller
        // side of the drawing box. For 300 x 200, side 142 has a diagonal of 200.8 and is
        // rejected, while 140 has 198.0 and is kept.
        for (int i = 0; i < truncated(M); i += 2) {
            const CTChartBox trial(F);
            const ChartPoint d = trial.vertex(7) - trial.vertex(0);
            if (std::sqrt(d.x * d.x + d.y * d.y) < m)
                break;
            F = {m - i, m - i, F.z, 1};
        }
    } else if (subtype >= 4 && subtype <= 7) {
        // The same search with the space diagonal: for 300 x 200 a side of 116 gives 200.9 and 114
        // gives 197.5, so the cube gets side 114.
        for (int i = 0; i < truncated(m); i += 2) {
            const CTChartBox trial(F);
            const ChartPoint d = trial.vertex(7) - trial.vertex(0);
            if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < m)
                break;
            F = {m - i, m - i, m - i, 1};
        }
    }

    // Kept because setRotation() rebuilds the axis and floor boxes from it without fitting again.
    m_size = F;
    // Only the capacity of the old vectors is wanted; their contents are overwritten below. values
    // must not point into the recycled model, since assign() would then read from the vector it is
    // replacing.
    if (recycled && recycled != this) {
        m_values.swap(recycled->m_values);
        m_boxes.swap(recycled->m_boxes);
        m_order.swap(recycled->m_order);
    }
    // Without values the chart is built from zeros, so m_values has m_boxCount entries either way.
    if (values && m_boxCount > 0)
        m_values.assign(values, values + m_boxCount);
    else
        m_values.assign(size_t(m_boxCount), 0.0);
    // Must come before computeAxes(), which adds the values up.
    holdRangeFinite();
    m_floorBox = CTChartBox(ChartPoint {F.x, 0, F.z, 1});
    m_axisBox = CTChartBox(F);
    m_boxes.assign(size_t(m_boxCount), CTChartBox());
    computeAxes();
    placeBoxes();
    m_order.resize(size_t(m_boxCount));
    for (int k = 0; k < m_boxCount; ++k)
        m_order[size_t(k)] = k;

    // Taken from the unrotated box. Turning about the centre leaves the centre where it is, so
    // this one offset serves for any angle. The 7 is about half of the 15 that
    // CTChartObject::drawingBox() takes off the block.
    const ChartPoint c = m_axisBox.centre();
    m_offset = {W / 2 - c.x + 7, H / 2 - c.y + 7, 0, 0};
}

// Changes the stored values in place, so values() may return scaled numbers. Two values of 1e308
// add up to more than a double holds; divided by 2 to the 64th they are about 5.4e288 each and
// keep their ratio.
void CTChartModel::holdRangeFinite()
{
    // A value that is no finite number takes no place.
    for (double &v : m_values) {
        if (!std::isfinite(v))
            v = 0;
    }
    // Values near the largest double add up past it: the boxes would be placed by an infinite
    // range, and none would be drawn. A common power of two makes the same picture of smaller
    // numbers; every sum of a model stays below the sum of all the values' sizes.
    long double total = 0;
    for (double v : m_values)
        total += std::fabs(static_cast<long double>(v));
    // If long double is no wider than double, the total can become infinite, and the test still
    // holds.
    if (total > static_cast<long double>(std::numeric_limits<double>::max()) / 4) {
        for (double &v : m_values)
            v = std::ldexp(v, -64);
    }
}

// The largest upward reach, never below 0. For the rows (3, -1) and (2, 4), subtypes 2 and 5 take
// the larger row sum of positives, 6; subtypes 3 and 6 the larger column sum, 5; the others the
// largest single value, 4.
double CTChartModel::positiveExtent() const
{
    double extent = 0;
    if (m_subtype == 2 || m_subtype == 5) {
        for (int r = 0; r < m_rows; ++r) {
            double sum = 0;
            for (int c = 0; c < m_columns; ++c)
                sum += std::max(value(r, c), 0.0);
            extent = std::max(extent, sum);
        }
    } else if (m_subtype == 3 || m_subtype == 6) {
        for (int c = 0; c < m_columns; ++c) {
            double sum = 0;
            for (int r = 0; r < m_rows; ++r)
                sum += std::max(value(r, c), 0.0);
            extent = std::max(extent, sum);
        }
    } else {
        for (double v : m_values)
            extent = std::max(extent, v);
    }
    return extent;
}

// The counterpart for values below 0, returned as a size: for the rows (3, -1) and (2, 4) it is 1,
// not -1.
double CTChartModel::negativeExtent() const
{
    double extent = 0;
    if (m_subtype == 2 || m_subtype == 5) {
        for (int r = 0; r < m_rows; ++r) {
            double sum = 0;
            for (int c = 0; c < m_columns; ++c)
                sum += std::max(-value(r, c), 0.0);
            extent = std::max(extent, sum);
        }
    } else if (m_subtype == 3 || m_subtype == 6) {
        for (int c = 0; c < m_columns; ++c) {
            double sum = 0;
            for (int r = 0; r < m_rows; ++r)
                sum += std::max(-value(r, c), 0.0);
            extent = std::max(extent, sum);
        }
    } else {
        for (double v : m_values)
            extent = std::max(extent, -v);
    }
    return extent;
}

// Reads the axes off corners 1, 2 and 4 of the axis box, so that box must be unrotated when this
// runs.
void CTChartModel::computeAxes()
{
    m_origin = m_axisBox.vertex(0);
    m_xAxis = m_axisBox.vertex(1) - m_origin;
    m_yAxis = m_axisBox.vertex(2) - m_origin;
    m_zAxis = m_axisBox.vertex(4) - m_origin;
    // Also keeps the divisions below from meeting a row or column count of 0.
    if (!isKnownSubtype() || m_boxCount == 0)
        return;
    // With an x axis of 120, 3 rows and 2 columns, a category is 40 wide. Side by side, a bar gets
    // 20; stacked, it gets the whole 40. Subtype 7 uses the category width and divides the z axis
    // by the columns instead.
    m_categoryStep = m_xAxis / m_rows;
    if (m_subtype == 1 || m_subtype == 4)
        m_barStep = m_categoryStep / m_columns;
    else if (m_subtype != 7)
        m_barStep = m_xAxis / m_rows;
    if (m_subtype == 7)
        m_depthStep = m_zAxis / m_columns;
    double range = positiveExtent() + negativeExtent();
    if (range == 0)
        range = tinyRange;
    // A vector for one unit of value: a height of 160 over a range of 8 gives 20 per unit.
    m_valueUnit = m_yAxis / range;
}

// Builds boxes from..to-1 at the origin with the current m_valueUnit, overwriting their position,
// so moves have to follow. In a corner number, bit 1 adds the width, bit 2 the value's height and
// bit 4 the depth. The floor box is rebuilt at the origin on each call as well.
void CTChartModel::shapeBoxes(int from, int to)
{
    m_floorBox = CTChartBox();
    for (int i = 0; i < 8; ++i) {
        ChartPoint p = m_origin;
        if (i & 1)
            p = p + m_xAxis;
        if (i & 4)
            p = p + m_zAxis;
        m_floorBox.vertex(i) = {p.x, p.y, p.z, 1};
    }
    const bool behind = m_subtype == 7;
    const ChartPoint e1 = behind ? m_categoryStep : m_barStep;
    const ChartPoint e3 = behind ? m_depthStep : m_zAxis;
    for (int k = std::max(from, 0); k < std::min(to, m_boxCount); ++k) {
        const ChartPoint e2 = m_valueUnit * m_values[size_t(k)];
        CTChartBox &box = m_boxes[size_t(k)];
        for (int i = 0; i < 8; ++i) {
            ChartPoint p = m_origin;
            if (i & 1)
                p = p + e1;
            if (i & 2)
                p = p + e2;
            if (i & 4)
                p = p + e3;
            box.vertex(i) = {p.x, p.y, p.z, 1};
        }
    }
}

void CTChartModel::placeBoxes()
{
    // An unknown subtype has no steps to place by, so the boxes keep their default shape.
    if (!isKnownSubtype() || m_boxCount == 0) {
        for (int k = 0; k < m_boxCount; ++k) {
            if (m_values[size_t(k)] == 0)
                moveBox(m_boxes[size_t(k)], farAway);
        }
        return;
    }
    if (m_subtype == 3 || m_subtype == 6) {
        placeStacks(true);
    } else if (m_subtype == 2 || m_subtype == 5) {
        placeStacks(false);
    } else {
        // Zero level, relative to the axis box's corner 0.
        const ChartPoint L = m_yAxis - m_valueUnit * negativeExtent();
        // With height 160, positive extent 6 and negative extent 2, a unit is 20 and the zero
        // level L is 160 - 40 = 120. A value of 4 is moved to 120 - 80 = 40 and spans 40 to 120; a
        // value of -2 is moved to 160 and reaches back to 120. The foot thus lands on L for either
        // sign.
        shapeBoxes(0, m_boxCount);
        moveBox(m_floorBox, L);
        const ChartPoint &step = m_subtype == 7 ? m_depthStep : m_barStep;
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c < m_columns; ++c) {
                const double v = value(r, c);
                moveBox(m_boxes[size_t(r * m_columns + c)],
                        m_categoryStep * r + step * c + L - m_valueUnit * v);
            }
        }
    }
    // Done after placing, since a box of no height would otherwise remain as a flat plate at its
    // place.
    for (int k = 0; k < m_boxCount; ++k) {
        if (m_values[size_t(k)] == 0)
            moveBox(m_boxes[size_t(k)], farAway);
    }
}

// Each row one stack in its slot: values of 0 or more piled upward in column order, negative
// ones hung downward. toFullHeight scales every row so its positive values fill the axis box.
void CTChartModel::placeStacks(bool toFullHeight)
{
    // Full-height stacks stand on the bottom of the axis box, the others on the zero level.
    ChartPoint start = m_yAxis;
    if (!toFullHeight) {
        start = m_yAxis - m_valueUnit * negativeExtent();
        shapeBoxes(0, m_boxCount);
        moveBox(m_floorBox, start);
    }
    for (int r = 0; r < m_rows; ++r) {
        if (toFullHeight) {
            double sum = 0;
            for (int c = 0; c < m_columns; ++c)
                sum += std::max(value(r, c), 0.0);
            if (sum == 0)
                sum = tinyRange;
            // The unit changes from row to row, so only this row's boxes are shaped with it. A row
            // (1, 3) at height 160 gets 40 per unit and boxes of 40 and 120. Afterwards
            // m_valueUnit holds the last row's unit.
            m_valueUnit = m_yAxis / sum;
            shapeBoxes(r * m_columns, (r + 1) * m_columns);
        }
        // The position moves before the box does, because a box hangs from its value end back to
        // its foot. With start 160 and 40 per unit, the row (3, -1, 1) gives 40 to 160, then 200
        // back to 160, then 0 to 40 on top of the first.
        StackPosition up(start), down(start);
        for (int c = 0; c < m_columns; ++c) {
            const double v = value(r, c);
            CTChartBox &box = m_boxes[size_t(r * m_columns + c)];
            moveBox(box, m_categoryStep * r);
            StackPosition &position = v < 0 ? down : up;
            position.moveBy(-(m_valueUnit * v));
            moveBox(box, position.point());
        }
    }
    // Waits until after the loop, because shapeBoxes() puts the floor back at the origin for each
    // row.
    if (toFullHeight)
        moveBox(m_floorBox, m_yAxis);
}

// Starts from fresh boxes, so the angles are absolute and do not add up over calls. widthFactor
// and depthFactor are left as they were although the new boxes are unscaled; the caller has to
// reset them.
void CTChartModel::setRotation(double x, double y, double z)
{
    m_axisBox = CTChartBox(m_size);
    m_floorBox = CTChartBox(ChartPoint {m_size.x, 0, m_size.z, 1});
    m_boxes.assign(size_t(m_boxCount), CTChartBox());
    computeAxes();
    placeBoxes();

    // Each box takes its three turns at once, while its corners are at hand.
    const ChartPoint c = m_axisBox.centre();
    // Turns do not commute: another order gives another picture for the same three angles.
    const ChartMatrix turns[3] = {turnY(y), turnZ(z), turnX(x)};
    const auto turn = [&](CTChartBox &box) {
        box.origin = c;
        for (const ChartMatrix &m : turns)
            box.transform(m);
    };
    turn(m_axisBox);
    turn(m_floorBox);
    for (CTChartBox &box : m_boxes)
        turn(box);
}

void CTChartModel::translate(const ChartPoint &v)
{
    m_axisBox.translate(v);
    m_floorBox.translate(v);
    for (CTChartBox &box : m_boxes)
        box.translate(v);
}

void CTChartModel::setWidth(double percent)
{
    // A factor of 0 could never be undone.
    if (!(percent > 0) || !std::isfinite(percent))
        return;
    // The net scale is percent / widthFactor, so the factor must match what the boxes really
    // carry. From 100 to 50 it is 0.5; from 50 to 80 it is 1.6, which makes 0.8 of the full width.
    const double undo = 1 / widthFactor;
    for (CTChartBox &box : m_boxes) {
        box.scale(undo, 1, 1);
        box.scale(percent, 1, 1);
    }
    widthFactor = percent;
}

void CTChartModel::setDepth(double percent)
{
    if (!(percent > 0) || !std::isfinite(percent))
        return;
    // Works as in setWidth(), along z.
    const double undo = 1 / depthFactor;
    for (CTChartBox &box : m_boxes) {
        box.scale(1, 1, undo);
        box.scale(1, 1, percent);
    }
    depthFactor = percent;
}

// Shown corners 0 and 5, and 1 and 4 (the value end), move toward each other by a; 2 and 7, and
// 3 and 6 (the foot), by b. a = 0.5 shrinks the end to a point.
void CTChartModel::taper(int k, double a, double b)
{
    CTChartBox &box = m_boxes[size_t(k)];
    const auto pull = [&box](int i, int j, double f) {
        // Both corners are copied first, since the second result needs the old first corner. For
        // corners at 0 and 10, f = 0.25 gives 2.5 and 7.5, 0.5 gives 5 and 5, and 1 swaps them.
        const ChartPoint pi = box.shownVertex(i), pj = box.shownVertex(j);
        box.shownVertex(i) = pi * (1 - f) + pj * f;
        box.shownVertex(j) = pj * (1 - f) + pi * f;
        // The blend also touches w, which must be 1 for a point.
        box.shownVertex(i).w = 1;
        box.shownVertex(j).w = 1;
    };
    pull(0, 5, a);
    pull(1, 4, a);
    pull(2, 7, b);
    pull(3, 6, b);
}

void CTChartModel::shapeForType(int code)
{
    m_axisBox.showAsIs();
    for (CTChartBox &box : m_boxes)
        box.showAsIs();
    switch (code) {
    case 8:
    case 11:
    case 14:
        for (int k = 0; k < m_boxCount; ++k)
            taper(k, 0.5, 0);
        break;
    case 9:
    case 12: {
        // Factors run from 1 at the foot, which swaps the corners and keeps full width, to 0.5, a
        // point; the width left is 1 - sum / P. With P = 8, a row (2, 4) gets 0.875 and then
        // 0.625, widths 0.75 and 0.25, and the second foot reuses 0.875 so the slopes join. Only a
        // stack that reaches P ends in a point.
        const double P = positiveExtent() > 0 ? positiveExtent() : tinyRange;
        const double N = negativeExtent() > 0 ? negativeExtent() : tinyRange;
        for (int r = 0; r < m_rows; ++r) {
            double upSum = 0, downSum = 0, upA = 1, downA = 1;
            for (int c = 0; c < m_columns; ++c) {
                const double v = value(r, c);
                const int k = r * m_columns + c;
                // A 0 adds nothing to downSum and so leaves the taper of later boxes alone.
                if (v <= 0) {
                    downSum += v;
                    const double a = 1 - 0.5 * std::fabs(downSum) / N;
                    taper(k, a, downA);
                    downA = a;
                } else {
                    upSum += v;
                    const double a = 1 - 0.5 * upSum / P;
                    taper(k, a, upA);
                    upA = a;
                }
            }
        }
        break;
    }
    case 10:
    case 13:
        // Measured against the row's own sum, so a row without negatives ends in a point: (1, 3)
        // gives 0.875 and then 0.5.
        for (int r = 0; r < m_rows; ++r) {
            double S = 0;
            for (int c = 0; c < m_columns; ++c)
                S += std::max(value(r, c), 0.0);
            if (S == 0)
                S = tinyRange;
            double running = 0, previous = 1;
            for (int c = 0; c < m_columns; ++c) {
                running += value(r, c);
                const double a = 1 - 0.5 * running / S;
                taper(r * m_columns + c, a, previous);
                previous = a;
            }
        }
        break;
    default:
        break;
    }
}

// Depends on the present rotation, so sort again after turning the model.
void CTChartModel::depthSort(int subtype)
{
    m_order.clear();
    m_order.reserve(size_t(m_boxCount));
    if (subtype < 2 || subtype > 6) {
        // Farthest first; equal depths keep their index order, as in every flat chart.
        std::vector<double> depth(static_cast<size_t>(m_boxCount));
        for (int k = 0; k < m_boxCount; ++k) {
            m_order.push_back(k);
            depth[size_t(k)] = m_boxes[size_t(k)].faceDepth(2);
        }
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&depth](int a, int b) { return depth[size_t(a)] > depth[size_t(b)]; });
        return;
    }
    // The faces of the axis box that show tell from which side the rows and the boxes within them
    // are seen.
    m_axisBox.updateVisibility();
    const bool reverseEachRow = m_axisBox.isVisible(2);
    const bool reverseRows = m_axisBox.isVisible(4);
    for (int i = 0; i < m_rows; ++i) {
        const int r = reverseRows ? m_rows - 1 - i : i;
        const size_t rowStart = m_order.size();
        // A stack is painted from its lower end upward.
        for (int c = m_columns - 1; c >= 0; --c) {
            // Together the two loops list each box of the row once; they rely on
            // holdRangeFinite(), as a NaN would pass neither test. The row (2, -1, 3, -4) gives
            // columns 3, 1, 0, 2.
            if (value(r, c) < 0)
                m_order.push_back(r * m_columns + c);
        }
        for (int c = 0; c < m_columns; ++c) {
            if (value(r, c) >= 0)
                m_order.push_back(r * m_columns + c);
        }
        if (reverseEachRow)
            std::reverse(m_order.begin() + std::ptrdiff_t(rowStart), m_order.end());
    }
}
