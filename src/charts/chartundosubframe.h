#ifndef PARVANE_CHARTUNDOSUBFRAME_H
#define PARVANE_CHARTUNDOSUBFRAME_H

#include "charts/chartfill.h"
#include "charts/chartformat.h"
#include "document/undo/undosubframe.h"

#include <QPen>
#include <QPointer>

#include <vector>

class CTChartObject;

// The state of the changed part of a chart, before or after a change. Which members count is
// told by the change code:
// 0 "Chart Angle": the three angles (radians); 1 "Chart Width" and 2 "Chart Depth": percent;
// 3 "Chart Data": the counts, the values and every series' fill and pen; 4 "Chart Properties":
// the format; 5 "Chart Style": type, subtype and the angles; 6 "Chart Formatting": the series'
// fills and pens.
struct ChartUndoValues
{
    double xAngle = 0;
    double yAngle = 0;
    double zAngle = 0;
    double percent = 100;
    int rowCount = 0;
    int columnCount = 0;
    std::vector<double> values;
    std::vector<ChartFill> fills;
    std::vector<QPen> pens;
    ChartFormat format;
    int type = 1;
    int subtype = 1;
};

// One change of a chart, undone by putting the "before" state back and redone with the
// "after" state.
class CTChartUndoSubFrame : public CTUndoSubFrame
{
public:
    enum Code { Angle = 0, Width, Depth, Data, Properties, Style, Formatting };

    CTChartUndoSubFrame(CTChartObject *chart, bool newFrame, const char *name, int undoCode,
                        ChartUndoValues undoValues, int redoCode, ChartUndoValues redoValues);
    ~CTChartUndoSubFrame() override;

    void undo() override;
    void redo() override;

    // The frame name of a change code.
    static const char *frameName(int code);
    // Records the change as an undoable action of its own.
    static void record(CTChartObject *chart, int code, ChartUndoValues before,
                       ChartUndoValues after);

private:
    void apply(int code, const ChartUndoValues &values);

    QPointer<CTChartObject> m_chart;
    int m_undoCode;
    ChartUndoValues m_undoValues;
    int m_redoCode;
    ChartUndoValues m_redoValues;
};

#endif
