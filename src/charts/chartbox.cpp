#include "charts/chartbox.h"

#include <cmath>

namespace {

// Moves each corner to the weighted point between its partner and itself. The weights are
// single precision, as the stored charts were drawn with them.
void stretch(std::array<ChartPoint, 8> &v, const int (&corners)[4], const int (&partners)[4],
             double factor)
{
    const float f = float(factor);
    const float rest = 1.0f - f;
    for (int i = 0; i < 4; ++i) {
        ChartPoint &c = v[size_t(corners[i])];
        const ChartPoint &p = v[size_t(partners[i])];
        c.x = double(rest) * p.x + double(f) * c.x;
        c.y = double(rest) * p.y + double(f) * c.y;
        c.z = double(rest) * p.z + double(f) * c.z;
    }
}

ChartPoint cross(const ChartPoint &a, const ChartPoint &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}

double dot(const ChartPoint &a, const ChartPoint &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// True when the product of the coordinate differences truncates to 0: the pair spans no volume
// worth a plane.
bool flatPair(const ChartPoint &a, const ChartPoint &b)
{
    const double product = (a.x - b.x) * (a.y - b.y) * (a.z - b.z);
    return std::fabs(product) < 1.0 || !std::isfinite(product);
}

} // namespace

CTChartBox::CTChartBox(const ChartPoint &size) : origin {0, 0, 0, 1}
{
    for (int i = 0; i < 8; ++i) {
        m_vertices[size_t(i)]
                = {(i & 1) ? size.x : 0, (i & 2) ? size.y : 0, (i & 4) ? size.z : 0, 1};
        m_shown[size_t(i)] = {0, 0, 0, 1};
    }
}

ChartPoint CTChartBox::centre() const
{
    const ChartPoint &a = m_vertices[0];
    const ChartPoint &b = m_vertices[7];
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2, 1};
}

void CTChartBox::translate(const ChartPoint &v)
{
    for (ChartPoint &c : m_vertices) {
        c.x -= v.x;
        c.y -= v.y;
        c.z -= v.z;
    }
}

void CTChartBox::transform(const ChartMatrix &m)
{
    for (size_t i = 0; i < 8; ++i) {
        const ChartPoint d = m_vertices[i] - origin;
        const double w = 0; // a difference of points
        // The working corner, turned about the origin.
        const ChartPoint base {d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0] + w * m[3][0],
                               d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1] + w * m[3][1],
                               d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2] + w * m[3][2], 1};
        m_vertices[i] = {base.x + origin.x, base.y + origin.y, base.z + origin.z, 1};
    }
}

void CTChartBox::scale(double fx, double fy, double fz)
{
    // A factor of 1 leaves every corner where it is: its partner weighs 0.
    if (fy != 1)
        stretch(m_vertices, {0, 1, 4, 5}, {2, 3, 6, 7}, fy);
    if (fx != 1)
        stretch(m_vertices, {1, 3, 7, 5}, {0, 2, 6, 4}, fx);
    if (fz != 1)
        stretch(m_vertices, {4, 6, 7, 5}, {0, 2, 3, 1}, fz);
}

void CTChartBox::updateVisibility()
{
    const ChartPoint c = centre();
    for (int f = 0; f < 6; ++f) {
        const ChartPoint &c0 = shownFaceVertex(f, 0);
        const ChartPoint &c2 = shownFaceVertex(f, 2);
        const ChartPoint &c3 = shownFaceVertex(f, 3);
        ChartPoint n {0, 0, 0, 0};
        if (!(flatPair(c0, c2) && flatPair(c0, c3) && flatPair(c3, c2))) {
            n = cross(c2 - c0, c3 - c0);
            const double length = std::sqrt(dot(n, n));
            if (length > 0)
                n = n / length;
            // Made to point into the box: a face is seen when it points away from the viewer.
            if (dot(c - c0, n) < 0)
                n = -n;
        }
        m_visible[size_t(f)] = n.z >= 0;
    }
}

double CTChartBox::faceDepth(int face) const
{
    double sum = 0;
    for (int k = 0; k < 4; ++k)
        sum += shownFaceVertex(face, k).z;
    return sum;
}
