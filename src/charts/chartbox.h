#ifndef PARVANE_CHARTBOX_H
#define PARVANE_CHARTBOX_H

#include <array>

// A point or vector of the chart's space: x to the right, y downward, z away from the viewer;
// w is 1 for points.
struct ChartPoint
{
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 1;

    friend ChartPoint operator+(const ChartPoint &a, const ChartPoint &b)
    {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w};
    }
    friend ChartPoint operator-(const ChartPoint &a, const ChartPoint &b)
    {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w};
    }
    friend ChartPoint operator*(const ChartPoint &a, double f)
    {
        return {a.x * f, a.y * f, a.z * f, a.w};
    }
    friend ChartPoint operator/(const ChartPoint &a, double f)
    {
        return {a.x / f, a.y / f, a.z / f, a.w};
    }
    ChartPoint operator-() const { return {-x, -y, -z, w}; }
};

// Rows of a 4 x 4 matrix applied to row vectors.
using ChartMatrix = std::array<std::array<double, 4>, 4>;

// One box of the chart model: eight corners, corner i having the x extent when bit 0 of i is
// set, the y extent with bit 1 and the z extent with bit 2. Its shown corners are the ones
// painted (reshaped for pyramids); its visible flags tell which faces face the viewer.
class CTChartBox
{
public:
    CTChartBox() : CTChartBox(ChartPoint {0, 0, 0, 1}) { }
    explicit CTChartBox(const ChartPoint &size);

    // The corner numbers of each face, in outline order.
    static constexpr int faceCorners[6][4]
            = {{0, 1, 3, 2}, {1, 5, 7, 3}, {2, 3, 7, 6}, {4, 5, 7, 6}, {0, 4, 6, 2}, {0, 1, 5, 4}};

    // The midpoint of corners 0 and 7.
    ChartPoint centre() const;
    // Subtracts v from every corner: moving a box by p means passing -p.
    void translate(const ChartPoint &v);
    // Turns the corners about origin.
    void transform(const ChartMatrix &m);
    // Stretches the box along its own edges by the factors, y first, then x, then z, keeping
    // the y-extent, the x = 0 and the z = 0 sides.
    void scale(double fx, double fy, double fz);
    void showAsIs() { m_shown = m_vertices; }
    void updateVisibility();
    // The sum of the shown z of the face's corners.
    double faceDepth(int face) const;

    const ChartPoint &vertex(int i) const { return m_vertices[size_t(i)]; }
    ChartPoint &vertex(int i) { return m_vertices[size_t(i)]; }
    const ChartPoint &shownVertex(int i) const { return m_shown[size_t(i)]; }
    ChartPoint &shownVertex(int i) { return m_shown[size_t(i)]; }
    const ChartPoint &faceVertex(int face, int corner) const
    {
        return vertex(faceCorners[face][corner]);
    }
    const ChartPoint &shownFaceVertex(int face, int corner) const
    {
        return shownVertex(faceCorners[face][corner]);
    }
    bool isVisible(int face) const { return m_visible[size_t(face)]; }

    ChartPoint origin;

private:
    std::array<ChartPoint, 8> m_vertices;
    std::array<ChartPoint, 8> m_shown;
    std::array<bool, 6> m_visible {};
};

#endif
