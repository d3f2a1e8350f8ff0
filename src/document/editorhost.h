#ifndef PARVANE_EDITORHOST_H
#define PARVANE_EDITORHOST_H

#include "charts/chartformat.h"
#include "charts/gridcontrol.h"

#include <memory>
#include <optional>

class CTArtText;
class CTGradientFieldEdit;
class CTMaster_Calendar;
class CTObjectBlock;
class CTPatternEdit;

// What the chart wizard hands back: the chart's data as the grid's texts, its type and format.
struct ChartWizardResult
{
    int type = 1;
    int subtype = 1;
    CTChartFormat format;
    CTGridControl grid {1, 1};
};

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
    virtual std::optional<ChartWizardResult> runChartWizard();
    // The calendar wizard on the calendar's settings, which it changes; false when cancelled.
    virtual bool runCalendarWizard(CTMaster_Calendar *calendar);
    // A new art text for the block, as the art text dialog set it up.
    virtual std::unique_ptr<CTArtText> newArtText(CTObjectBlock *block);

    // Never null: without a program the host that cancels everything.
    static EditorHost *current();
    static void setCurrent(EditorHost *host);
};

#endif
