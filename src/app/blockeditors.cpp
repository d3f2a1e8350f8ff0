#include "app/blockeditors.h"

#include "app/dialogexec.h"
#include "arttext/artdlg.h"
#include "arttext/arttext.h"
#include "calendar/calwizard.h"
#include "calendar/mastercalendar.h"
#include "charts/chartobject.h"
#include "charts/chartwizard.h"
#include "charts/chartwizardresult.h"
#include "colour/fills/gradientdlg.h"
#include "colour/fills/patterndlg.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"

#include <QDialog>

#include <utility>

BlockEditors::BlockEditors(QWidget *parent) : m_parent(parent) { }

std::unique_ptr<CTPatternEdit> BlockEditors::editPattern(const CTPatternEdit *start)
{
    CTPatternDlg dialog(m_parent, true, nullptr, true);
    if (start)
        dialog.pattern = *start;
    if (!execDialog(&dialog))
        return nullptr;
    return std::make_unique<CTPatternEdit>(dialog.pattern);
}

std::unique_ptr<CTGradientFieldEdit> BlockEditors::editGradient(const CTGradientFieldEdit *start)
{
    CTGradientDlg dialog(m_parent, true, start, nullptr, true);
    if (!execDialog(&dialog))
        return nullptr;
    return std::make_unique<CTGradientFieldEdit>(dialog.field);
}

bool BlockEditors::runChartWizard(ChartWizardResult *result)
{
    CTChartWizard wizard(m_parent, "Diagram Wizard ");
    wizard.resize(500, 400);
    if (!execDialog(&wizard))
        return false;
    wizard.grid().editorOk();
    *result = ChartWizardResult {wizard.type, wizard.subtype, wizard.format, wizard.grid()};
    return true;
}

bool BlockEditors::newChart(CTObjectBlock *block, std::unique_ptr<CTChartObject> &chart)
{
    ChartWizardResult wizard;
    if (!runChartWizard(&wizard))
        return false;
    chart = CTChartObject::fromWizard(block, wizard);
    return true;
}

bool BlockEditors::runChartDialog(const char *caption)
{
    QDialog dialog(m_parent);
    dialog.setWindowTitle(QLatin1String(caption));
    dialog.setModal(true);
    addOkCancelButtons(&dialog);
    return execDialog(&dialog) == QDialog::Accepted;
}

bool BlockEditors::editChartFormat(ChartFormat &) { return runChartDialog("Chart Properties"); }

bool BlockEditors::editChartData(ChartDataTexts &) { return runChartDialog("Chart Data "); }

bool BlockEditors::editChartStyle(int &, int &) { return runChartDialog("Chart Style "); }

bool BlockEditors::editChartFills(std::vector<ChartFill> &, std::vector<QPen> &)
{
    return runChartDialog("Chart Formatting");
}

bool BlockEditors::runCalendarWizard(CTMaster_Calendar *calendar)
{
    CTCal_Wizard wizard(&calendar->settings, m_parent);
    return execDialog(&wizard) == QDialog::Accepted;
}

bool BlockEditors::newArtText(CTObjectBlock *block, std::unique_ptr<CTArtText> &result)
{
    CTArtDlg dialog(m_parent, nullptr);
    dialog.setDefaults();
    if (execDialog(&dialog) != QDialog::Accepted)
        return false;
    auto art = std::make_unique<CTArtText>(block);
    dialog.applyTo(art.get());
    result = std::move(art);
    return true;
}
