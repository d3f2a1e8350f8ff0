#include "charts/chartmodel.h"

#include <algorithm>

CTChartModel::CTChartModel(int rows, int columns, const double *values, int subtype,
                           const std::array<double, 4> &box)
    : m_rows(std::max(rows, 0)),
      m_columns(std::max(columns, 0)),
      m_subtype(subtype),
      m_box(box),
      m_centre {box[0] / 2, box[1] / 2, box[2] / 2, 1}
{
    if (values)
        m_values.assign(values, values + size_t(m_rows) * size_t(m_columns));
}

void CTChartModel::setRotation(double x, double y, double z) { m_rotation = {x, y, z}; }

void CTChartModel::translate(const std::array<double, 4> &vector)
{
    for (int i = 0; i < 3; ++i)
        m_centre[size_t(i)] -= vector[size_t(i)];
}
