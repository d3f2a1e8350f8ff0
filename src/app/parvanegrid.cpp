// The main window's grid and guide line commands: View > Grid, Tools > Grid and Tools >
// Guidelines.
#include "app/parvane.h"

#include "app/messagebox.h"
#include "document/document.h"
#include "document/gridsettings.h"
#include "document/guides.h"
#include "tools/guides/gridoptdlg.h"
#include "tools/guides/guidelinesopt.h"
#include "views/documentview.h"

namespace {

// updateViewMenu() checks the same item by the bare number 12040, so the two must change together.
constexpr int viewGridId = 12040;

} // namespace

void CTParvane::slotViewGrid()
{
    if (!m_document)
        return;
    CTGridSettings *grid = m_document->gridSettings();
    // The flag lives in the document's grid settings; the menu's check mark and the repainted view
    // follow from it.
    grid->display = !grid->display;
    setViewChecked(viewGridId, grid->display);
    if (m_view)
        m_view->slotRepaintViewport();
}

void CTParvane::slotGridOptions()
{
    if (!m_document)
        return;
    CTGridOptDlg dialog(nullptr, nullptr);
    dialog.setGridSettings(*m_document->gridSettings());
    // Both slots are called by hand once the settings are loaded, so that they run on the
    // document's values, not on the dialog's initial ones.
    dialog.slotUseMarg();
    dialog.slotDisplay();
    if (MessageBox::exec(&dialog) != QDialog::Accepted)
        return;
    CTGridSettings *grid = m_document->gridSettings();
    grid->setValues(dialog.gridSettings());
    // The dialog's values include the display flag, so the check mark is set again here.
    setViewChecked(viewGridId, grid->display);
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
    // Reached only on acceptance: a cancelled dialog leaves all three guide settings as they were.
    guides->setSnap(dialog.isSnap());
    guides->setSnappingDistance(dialog.snappingDistance());
    guides->setDefaultColor(dialog.color());
}
