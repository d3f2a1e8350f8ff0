/*
 * Stands in for the editors and wizards that blocks open, so tests can decide their outcome
 * without dialogs. Each override first notes its name in opened and then asks the matching
 * std::function, if the test has set one. With no function set, the pattern, gradient, chart,
 * calendar and art text editors accept, while the four chart dialogs cancel. The test must keep
 * the object alive for as long as its blocks may open editors.
 */
#ifndef PARVANE_TESTS_TESTEDITORS_H
#define PARVANE_TESTS_TESTEDITORS_H

#include "arttext/arttext.h"
#include "charts/chartdatatexts.h"
#include "charts/chartobject.h"
#include "charts/chartwizardresult.h"
#include "document/editorhost.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"

#include <QStringList>

#include <functional>
#include <optional>

// An editor host answering as the test says, current while it exists. Every editor accepts
// what it was started on until the test installs an answer; the editors opened are kept in order.
class TestEditors : public EditorHost
{
public:
    TestEditors() { setCurrent(this); }

    // Every editor answers "cancelled".
    void cancelAll()
    {
        // The plain nullptr becomes an empty unique_ptr inside std::function, and that is how a
        // cancelled editor answers.
        pattern = [](const CTPatternEdit *) { return nullptr; };
        gradient = [](const CTGradientFieldEdit *) { return nullptr; };
        chart = [] { return std::nullopt; };
        calendar = [](CTMaster_Calendar *) { return false; };
        artText = [](CTObjectBlock *) { return nullptr; };
    }

    std::unique_ptr<CTPatternEdit> editPattern(const CTPatternEdit *start) override
    {
        // Noted before the answer is asked for, so a cancelled editor is listed too.
        opened << QStringLiteral("pattern");
        if (pattern)
            return pattern(start);
        // The caller gets a copy of its own and the start pattern stays untouched; a null start
        // gives a default pattern.
        return start ? std::make_unique<CTPatternEdit>(*start) : std::make_unique<CTPatternEdit>();
    }
    std::unique_ptr<CTGradientFieldEdit> editGradient(const CTGradientFieldEdit *start) override
    {
        opened << QStringLiteral("gradient");
        if (gradient)
            return gradient(start);
        return start ? std::make_unique<CTGradientFieldEdit>(*start)
                     : std::make_unique<CTGradientFieldEdit>();
    }
    bool newChart(CTObjectBlock *block, std::unique_ptr<CTChartObject> &made) override
    {
        opened << QStringLiteral("chart");
        // Three cases: no function accepts with a default result, a function returning a result
        // accepts with that one, and nullopt cancels and leaves made as it was.
        const std::optional<ChartWizardResult> answer = chart ? chart() : ChartWizardResult();
        if (answer)
            made = CTChartObject::fromWizard(block, *answer);
        return answer.has_value();
    }
    // The chart dialogs cancel until the test installs an answer.
    bool editChartFormat(ChartFormat &format) override
    {
        opened << QStringLiteral("chart properties");
        // An empty function means "cancelled" here: the left side is false, so nothing is called
        // and the format stays as it was.
        return chartFormat && chartFormat(format);
    }
    bool editChartData(ChartDataTexts &grid) override
    {
        opened << QStringLiteral("chart data");
        return chartData && chartData(grid);
    }
    bool editChartStyle(int &type, int &subtype, bool) override
    {
        opened << QStringLiteral("chart style");
        return chartStyle && chartStyle(type, subtype);
    }
    bool editChartFills(std::vector<ChartFill> &fills, std::vector<QPen> &pens) override
    {
        opened << QStringLiteral("chart formatting");
        return chartFills && chartFills(fills, pens);
    }
    bool runCalendarWizard(CTMaster_Calendar *held) override
    {
        opened << QStringLiteral("calendar");
        // Accepting by default leaves the calendar exactly as it was handed in.
        return calendar ? calendar(held) : true;
    }
    bool newArtText(CTObjectBlock *block, std::unique_ptr<CTArtText> &art) override
    {
        opened << QStringLiteral("art text");
        // art is overwritten in either case; a null from the test's answer clears it and reports
        // "cancelled".
        art = artText ? artText(block) : std::make_unique<CTArtText>(block);
        return art != nullptr;
    }

    // The answers a test may install. Assigning {} removes one again and brings back the default
    // behaviour described above.
    std::function<std::unique_ptr<CTPatternEdit>(const CTPatternEdit *)> pattern;
    std::function<std::unique_ptr<CTGradientFieldEdit>(const CTGradientFieldEdit *)> gradient;
    std::function<std::optional<ChartWizardResult>()> chart;
    std::function<bool(ChartFormat &)> chartFormat;
    std::function<bool(ChartDataTexts &)> chartData;
    std::function<bool(int &, int &)> chartStyle;
    std::function<bool(std::vector<ChartFill> &, std::vector<QPen> &)> chartFills;
    std::function<bool(CTMaster_Calendar *)> calendar;
    std::function<std::unique_ptr<CTArtText>(CTObjectBlock *)> artText;
    QStringList opened;
};

#endif
