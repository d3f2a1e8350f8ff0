#ifndef PARVANE_BLOCKEDITORS_H
#define PARVANE_BLOCKEDITORS_H

#include "document/editorhost.h"

class QWidget;
struct ChartWizardResult;

// The program's dialogs behind the editors a block opens: the pattern and gradient editors, the
// chart and calendar wizards and the art text properties. Each runs modally through
// execDialog() over the given parent; the main window makes one current.
class BlockEditors : public EditorHost
{
public:
    explicit BlockEditors(QWidget *parent);

    std::unique_ptr<CTPatternEdit> editPattern(const CTPatternEdit *start) override;
    std::unique_ptr<CTGradientFieldEdit> editGradient(const CTGradientFieldEdit *start) override;
    bool newChart(CTObjectBlock *block, std::unique_ptr<CTChartObject> &chart) override;
    bool editChartFormat(ChartFormat &format) override;
    bool editChartData(ChartDataTexts &grid) override;
    bool editChartStyle(int &type, int &subtype, bool negativeValues) override;
    bool editChartFills(std::vector<ChartFill> &fills, std::vector<QPen> &pens) override;
    bool runCalendarWizard(CTMaster_Calendar *calendar) override;
    bool newArtText(CTObjectBlock *block, std::unique_ptr<CTArtText> &result) override;

    // The chart wizard alone; fills the result and answers true when the user finished it.
    bool runChartWizard(ChartWizardResult *result);

private:
    QWidget *m_parent;
};

#endif
