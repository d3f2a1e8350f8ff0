/*
 * Records one chart change as a pair of value sets, each with a code telling which part of the
 * chart it covers. undo() and redo() both go through apply(), which copies that part's values into
 * the chart, brings the model up to date where the case calls for it, and then deactivates and
 * repaints the chart.
 */
#include "charts/chartundosubframe.h"

#include "charts/chartmodel.h"
#include "charts/chartobject.h"

#include <cmath>

CTChartUndoSubFrame::CTChartUndoSubFrame(CTChartObject *chart, bool newFrame, const char *name,
                                         int undoCode, ChartUndoValues undoValues, int redoCode,
                                         ChartUndoValues redoValues)
    : CTUndoSubFrame(newFrame, name),
      m_chart(chart),
      m_undoCode(undoCode),
      m_undoValues(std::move(undoValues)),
      m_redoCode(redoCode),
      m_redoValues(std::move(redoValues))
{ }

CTChartUndoSubFrame::~CTChartUndoSubFrame() = default;

const char *CTChartUndoSubFrame::frameName(int code)
{
    static const char *const names[]
            = {"Chart Angle",      "Chart Width", "Chart Depth",     "Chart Data",
               "Chart Properties", "Chart Style", "Chart Formatting"};
    // The code is the index into the table, so the names must stay in the order of the codes.
    return code >= Angle && code <= Formatting ? names[code] : "Chart";
}

void CTChartUndoSubFrame::record(CTChartObject *chart, int code, ChartUndoValues before,
                                 ChartUndoValues after)
{
    new CTChartUndoSubFrame(chart, true, frameName(code), code, std::move(before), code,
                            std::move(after));
}

void CTChartUndoSubFrame::undo() { apply(m_undoCode, m_undoValues); }

void CTChartUndoSubFrame::redo() { apply(m_redoCode, m_redoValues); }

void CTChartUndoSubFrame::apply(int code, const ChartUndoValues &v)
{
    CTChartObject *chart = m_chart;
    if (!chart)
        return;
    switch (code) {
    case Angle:
        chart->xAngle = v.xAngle;
        chart->yAngle = v.yAngle;
        chart->zAngle = v.zAngle;
        // The turn comes before the factors, which applyFactors() takes from the chart's own width
        // and depth.
        chart->rotateModel(v.xAngle, v.yAngle, v.zAngle);
        chart->applyFactors();
        break;
    case Width:
        if (chart->model)
            chart->model->setWidth(v.percent);
        // The model gets the exact percentage, the chart the nearest whole one: 66.6 is kept as
        // 67.
        chart->width = int(std::lround(v.percent));
        break;
    case Depth:
        if (chart->model)
            chart->model->setDepth(v.percent);
        chart->depth = int(std::lround(v.percent));
        break;
    case Data:
        chart->rowCount = v.rowCount;
        chart->columnCount = v.columnCount;
        chart->values = v.values;
        // Exactly the fills the chart holds now are replaced, whatever their number.
        chart->previousRowCount = int(chart->fills.size());
        chart->fills = v.fills;
        chart->seriesPens = v.pens;
        // Rebuilt last, once counts, values, fills and pens all belong to the same state.
        chart->rebuildModel();
        break;
    case Properties:
        chart->format = v.format;
        break;
    case Style:
        chart->type = v.type;
        chart->subtype = v.subtype;
        chart->xAngle = v.xAngle;
        chart->yAngle = v.yAngle;
        chart->zAngle = v.zAngle;
        // The angles are set before this call because the rebuilt model is turned to them.
        chart->rebuildModel();
        break;
    case Formatting:
        chart->rowCount = int(v.fills.size());
        chart->fills = v.fills;
        chart->seriesPens = v.pens;
        break;
    default:
        break;
    }
    // Reached from every case, including a code that matches none.
    chart->slotDeactivate();
    chart->repaintBlock();
}
