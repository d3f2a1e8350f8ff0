#ifndef PARVANE_CHARTMODEL_H
#define PARVANE_CHARTMODEL_H

#include "charts/chartbox.h"

#include <vector>

// A chart's data as boxes in three dimensions: the axis box framing the plot, a flat floor box
// at the level of the value 0 and one value box per value (row x columns + column). The model
// fits the axis box into the drawing box, places the value boxes for the subtype (side by side,
// stacked, stacked to 100 % or one behind the other), turns everything about the axis box's
// centre, rescales the value boxes for the width and depth factors, tapers them for pyramids,
// and sorts them into painting order.
class CTChartModel
{
public:
    // box: the drawing box (W, H, 0, 1).
    // A model built anew may take over the storage of the one it replaces (recycled), which is
    // left empty: a chart rebuilt on every change would otherwise fault in fresh memory for its
    // boxes each time, which costs more than building them.
    CTChartModel(int rows, int columns, const double *values, int subtype, const ChartPoint &box,
                 CTChartModel *recycled = nullptr);

    double positiveExtent() const;
    double negativeExtent() const;
    void computeAxes();
    void shapeBoxes(int from, int to);
    void placeBoxes();
    // Rebuilds the boxes unrotated, then turns them by y about Y, z about Z and x about X.
    void setRotation(double x, double y, double z);
    // Subtracts v from every box.
    void translate(const ChartPoint &v);
    // Rescale the value boxes by percent / the factor in force; the axis and floor keep theirs.
    void setWidth(double percent);
    void setDepth(double percent);
    // code = (type - 1) x 7 + subtype; codes 8 to 14 taper the boxes into pyramids.
    void shapeForType(int code);
    void depthSort(int subtype);

    // Factors (per cent) in force on the value boxes.
    double widthFactor = 100;
    double depthFactor = 100;

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    int boxCount() const { return m_boxCount; }
    int subtype() const { return m_subtype; }
    const std::vector<int> &order() const { return m_order; }
    const std::vector<double> &values() const { return m_values; }
    const CTChartBox &axisBox() const { return m_axisBox; }
    CTChartBox &axisBox() { return m_axisBox; }
    const CTChartBox &floorBox() const { return m_floorBox; }
    const CTChartBox &box(int k) const { return m_boxes[size_t(k)]; }
    CTChartBox &box(int k) { return m_boxes[size_t(k)]; }
    // The move that centres the axis box in the chart picture.
    const ChartPoint &offset() const { return m_offset; }
    // The fitted size of the axis box.
    const ChartPoint &size() const { return m_size; }
    const ChartPoint &valueUnit() const { return m_valueUnit; }

private:
    // Values that are no finite number, or whose sums go past the largest double, are held
    // to what can be drawn.
    void holdRangeFinite();
    bool isKnownSubtype() const { return m_subtype >= 1 && m_subtype <= 7; }
    double value(int row, int column) const
    {
        return m_values[size_t(row) * size_t(m_columns) + size_t(column)];
    }
    void moveBox(CTChartBox &box, const ChartPoint &by) { box.translate(-by); }
    void placeStacks(bool toFullHeight);
    void taper(int k, double a, double b);

    std::vector<int> m_order;
    int m_rows;
    int m_columns;
    int m_boxCount;
    std::vector<double> m_values;
    int m_subtype;
    CTChartBox m_axisBox;
    CTChartBox m_floorBox;
    std::vector<CTChartBox> m_boxes;
    ChartPoint m_offset;
    ChartPoint m_categoryStep {0, 0, 0, 0};
    ChartPoint m_barStep {0, 0, 0, 0};
    ChartPoint m_depthStep {0, 0, 0, 0};
    ChartPoint m_valueUnit {0, 0, 0, 0};
    ChartPoint m_xAxis {0, 0, 0, 0};
    ChartPoint m_yAxis {0, 0, 0, 0};
    ChartPoint m_zAxis {0, 0, 0, 0};
    ChartPoint m_origin;
    ChartPoint m_size;
};

#endif
