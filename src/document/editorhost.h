#ifndef PARVANE_EDITORHOST_H
#define PARVANE_EDITORHOST_H

#include <memory>
#include <vector>

class ChartFill;
class CTArtText;
class CTChartObject;
class ChartDataTexts;
class CTGradientFieldEdit;
class CTMaster_Calendar;
class CTObjectBlock;
class CTPatternEdit;
class QPen;
struct ChartFormat;

// The dialogs a block opens to edit what it holds. The program implements it over its dialogs
// and makes it current; every call answers the edited value, or nothing when the user cancelled.
// Without a host every call is cancelled, so a model used without a window never blocks. The
// block records its undo as usual from the answer.
class EditorHost
{
public:
    virtual ~EditorHost();

    // The pattern editor started on the block's pattern (null: the editor's default).
    virtual std::unique_ptr<CTPatternEdit> editPattern(const CTPatternEdit *start);
    // The gradient editor started on the block's gradient (null: the editor's default).
    virtual std::unique_ptr<CTGradientFieldEdit> editGradient(const CTGradientFieldEdit *start);
    // A new chart for the block, as the chart wizard set it up; false when cancelled.
    virtual bool newChart(CTObjectBlock *block, std::unique_ptr<CTChartObject> &chart);
    // The chart properties dialog on the format, which it changes; false when cancelled.
    virtual bool editChartFormat(ChartFormat &format);
    // The chart data dialog on the grid of value texts, which it changes; false when cancelled.
    virtual bool editChartData(ChartDataTexts &grid);
    // The chart style dialog on the type and subtype, which it changes; false when cancelled.
    // With negative values the dialog refuses the 100 % stacked subtypes.
    virtual bool editChartStyle(int &type, int &subtype, bool negativeValues);
    // The chart formatting dialog on the series' fills and pens (one each per series), which it
    // changes; false when cancelled.
    virtual bool editChartFills(std::vector<ChartFill> &fills, std::vector<QPen> &pens);
    // The calendar wizard on the calendar's settings, which it changes; false when cancelled.
    // When it accepts, the settings hold one new use of each picture they name, for the
    // calendar; a cancelled wizard leaves them and every picture use as they were.
    virtual bool runCalendarWizard(CTMaster_Calendar *calendar);
    // A new art text for the block, as the art text dialog set it up; false when cancelled.
    virtual bool newArtText(CTObjectBlock *block, std::unique_ptr<CTArtText> &art);

    // Never null: without a program the host that cancels everything.
    static EditorHost *current();
    static void setCurrent(EditorHost *host);
};

#endif
