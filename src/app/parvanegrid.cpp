// The main window's grid and guide line commands: View > Grid, Tools > Grid and Tools >
// Guidelines.
#include "app/parvane.h"

#include "app/messagebox.h"
#include "document/document.h"
#include "tools/guides/gridoptdlg.h"
#include "document/gridsettings.h"
#include "tools/guides/guidelinesopt.h"
#include "document/guides.h"
#include "views/documentview.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr int viewGridId = 12040;

} // namespace

void CTParvane::showGridChecked(bool on)
{
    for (QAction *action : m_viewMenu->actions())
        if (action->data().toInt() == viewGridId)
            action->setChecked(on);
}

void CTParvane::slotViewGrid()
{
    if (!m_document)
        return;
    CTGridSettings *grid = m_document->gridSettings();
    grid->display = !grid->display;
    showGridChecked(grid->display);
    if (m_view)
        m_view->slotRepaintViewport();
}

void CTParvane::slotGridOptions()
{
    if (!m_document)
        return;
    CTGridOptDlg dialog(nullptr, nullptr);
    dialog.setGridSettings(*m_document->gridSettings());
    dialog.slotUseMarg();
    dialog.slotDisplay();
    if (MessageBox::exec(&dialog) != QDialog::Accepted)
        return;
    CTGridSettings *grid = m_document->gridSettings();
    grid->setValues(dialog.gridSettings());
    showGridChecked(grid->display);
    if (m_view)
        m_view->slotRepaintViewport();
}

void CTParvane::slotGuideLines()
{
    if (!m_document)
        return;
    CTGuides *guides = m_document->guides();
    CTGuideLinesOpt dialog(nullptr, nullptr);
    dialog.setOptions(guides->snap(), guides->snappingDistance(), guides->defaultColor());
    dialog.slotClickedCheckBox();
    if (MessageBox::exec(&dialog) != QDialog::Accepted)
        return;
    guides->setSnap(dialog.isSnap());
    guides->setSnappingDistance(dialog.snappingDistance());
    guides->setDefaultColor(dialog.color());
}
