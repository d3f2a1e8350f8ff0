/*
 * Lets the user edit block contents through modal dialogs. Each method builds its dialog on the
 * stack over the shared parent widget, loads any starting values, and blocks in execDialog().
 * Results are copied out only after acceptance, so a cancelled dialog leaves the caller's
 * arguments as they were. The calendar wizard differs: it is given the address of the calendar's
 * own settings.
 */
#include "app/blockeditors.h"

#include "app/dialogexec.h"
#include "arttext/artdlg.h"
#include "arttext/arttext.h"
#include "calendar/calwizard.h"
#include "calendar/mastercalendar.h"
#include "charts/chartobject.h"
#include "charts/chartwizardresult.h"
#include "charts/dialogs/chartfill.h"
#include "charts/dialogs/chartfont.h"
#include "charts/dialogs/chartgrid.h"
#include "charts/dialogs/chartstyle.h"
#include "charts/dialogs/chartwizard.h"
#include "colour/fills/gradientdlg.h"
#include "colour/fills/patterndlg.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"

#include <QDialog>
#include <QListWidget>

#include <algorithm>
#include <utility>

BlockEditors::BlockEditors(QWidget *parent) : m_parent(parent) { }

std::unique_ptr<CTPatternEdit> BlockEditors::editPattern(const CTPatternEdit *start)
{
    CTPatternDlg dialog(m_parent, true, nullptr, true);
    // A null start keeps the pattern the dialog was constructed with.
    if (start)
        dialog.pattern = *start;
    if (!execDialog(&dialog))
        return nullptr;
    // The dialog dies on return, so the caller gets its own copy; nullptr means cancelled.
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
    if (execDialog(&wizard) != QDialog::Accepted)
        return false;
    wizard.readResult(*result);
    return true;
}

bool BlockEditors::newChart(CTObjectBlock *block, std::unique_ptr<CTChartObject> &chart)
{
    ChartWizardResult wizard;
    if (!runChartWizard(&wizard))
        return false;
    // Reached only with a filled wizard result; on cancel the caller's chart pointer is not
    // touched.
    chart = CTChartObject::fromWizard(block, wizard);
    return true;
}

bool BlockEditors::editChartFormat(ChartFormat &format)
{
    CTChartFont dialog(m_parent, "Chart Properties", true);
    dialog.format = format;
    // Must follow the assignment: it takes no argument, so the format has to be in the dialog
    // already.
    dialog.updateControls();
    if (execDialog(&dialog) != QDialog::Accepted)
        return false;
    format = dialog.format;
    return true;
}

bool BlockEditors::editChartData(ChartDataTexts &grid)
{
    CTChartGrid dialog(m_parent, "Chart Data ", true, grid.numRows(), grid.numCols());
    dialog.showTexts(grid);
    // The flag has the opposite sense: a grid that takes no negatives makes the dialog refuse
    // them.
    dialog.refusesNegatives = !grid.takesNegatives();
    if (execDialog(&dialog) != QDialog::Accepted)
        return false;
    dialog.readTexts(grid);
    return true;
}

bool BlockEditors::editChartStyle(int &type, int &subtype, bool negativeValues)
{
    CTChartStyle dialog(m_parent, "Chart Style ", true);
    // type and subtype are outputs only; the dialog is not told their current values.
    dialog.refusesFullStacks = negativeValues;
    if (execDialog(&dialog) != QDialog::Accepted)
        return false;
    type = dialog.type();
    subtype = dialog.subtype();
    return true;
}

bool BlockEditors::editChartFills(std::vector<ChartFill> &fills, std::vector<QPen> &pens)
{
    CTChartFill dialog(m_parent, "Chart Formatting");
    // The smaller size keeps both copies below within their source: 3 fills and 2 pens give count
    // 2 and rows "1" and "2".
    const int count = int(std::min(fills.size(), pens.size()));
    for (int i = 0; i < count; ++i)
        dialog.seriesList->addItem(QString::asprintf("%d", i + 1));
    // Has to come before the copies, because copy_n overwrites existing elements and never grows
    // the target.
    dialog.allocate(count);
    std::copy_n(fills.begin(), count, dialog.fills.begin());
    std::copy_n(pens.begin(), count, dialog.seriesPens.begin());
    // With no series there is no row 0 to select.
    if (count > 0) {
        dialog.seriesList->setCurrentRow(0);
        dialog.slotselect(0);
    }
    if (execDialog(&dialog) != QDialog::Accepted)
        return false;
    fills = std::move(dialog.fills);
    pens = std::move(dialog.seriesPens);
    return true;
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
    // Built only after acceptance and filled before it is handed over, so result never holds a
    // half-set object.
    auto art = std::make_unique<CTArtText>(block);
    dialog.applyTo(art.get());
    result = std::move(art);
    return true;
}
