#ifndef PARVANE_CHARTMODEL_H
#define PARVANE_CHARTMODEL_H

#include <array>
#include <vector>

// The data of a chart laid out in a box: rows x columns values, the subtype, the rotation
// about the three axes (radians) and the place of the box's centre. The geometry of bars and
// surfaces comes with the chart drawing; here the box stands for all its vertices.
class CTChartModel
{
public:
    // box: width, height, depth and the homogeneous 1.
    CTChartModel(int rows, int columns, const double *values, int subtype,
                 const std::array<double, 4> &box);

    void setRotation(double x, double y, double z);
    // Subtracts the vector from every vertex.
    void translate(const std::array<double, 4> &vector);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    int subtype() const { return m_subtype; }
    const std::vector<double> &values() const { return m_values; }
    const std::array<double, 4> &box() const { return m_box; }
    const std::array<double, 3> &rotation() const { return m_rotation; }
    const std::array<double, 4> &centre() const { return m_centre; }

private:
    int m_rows;
    int m_columns;
    int m_subtype;
    std::vector<double> m_values;
    std::array<double, 4> m_box;
    std::array<double, 3> m_rotation {0, 0, 0};
    std::array<double, 4> m_centre;
};

#endif
