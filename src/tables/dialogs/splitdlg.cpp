/*
 * Asks into how many rows and columns to split cells. Both counts pass through the same pair of
 * helpers, which hold them between 1 and one shared limit when they are shown and again when they
 * are read.
 */
#include "tables/dialogs/splitdlg.h"

#include "app/helplauncher.h"
#include "tables/dialogs/dialogbuttons.h"
#include "text/dialogs/formwidgets.h"

#include <algorithm>

namespace {

// Bounds the fields as well as both helpers, so a changed limit applies to typing, showing and
// reading alike.
constexpr int splitMaxCount = 100;

void showSplitCount(CTSpinBox *box, int value)
{
    // A count of 0 is shown as 1, and 250 as 100.
    FormWidgets::showValue(box, std::clamp(value, 1, splitMaxCount));
}

// An emptied field would ask for a split into nothing: the least split is one.
int splitCount(const CTSpinBox *box)
{
    return std::clamp(FormWidgets::textValue(box), 1, splitMaxCount);
}

} // namespace

CTSplitDlg::CTSplitDlg(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Split Cells"));
    setFixedSize(200, 160);

    m_rows = FormWidgets::numberBox(this, 1, splitMaxCount, QRect(130, 20, 60, 20));
    FormWidgets::label(this, QStringLiteral("Number of Rows:"), QRect(10, 20, 120, 20), m_rows);
    m_columns = FormWidgets::numberBox(this, 1, splitMaxCount, QRect(130, 55, 60, 20));
    FormWidgets::label(this, QStringLiteral("Number of Columns:"), QRect(10, 55, 120, 20),
                       m_columns);
    // The three buttons start at x 5, 70 and 135; the last ends at 195, just inside the fixed
    // width of 200.
    addTableDialogButtons(this, QRect(5, 120, 60, 25), 65, SLOT(slotHelp()));
}

CTSplitDlg::~CTSplitDlg() = default;

void CTSplitDlg::setRows(int rows) { showSplitCount(m_rows, rows); }

void CTSplitDlg::setColumns(int columns) { showSplitCount(m_columns, columns); }

int CTSplitDlg::rows() const { return splitCount(m_rows); }

int CTSplitDlg::columns() const { return splitCount(m_columns); }

void CTSplitDlg::slotHelp() { showHelpPage(tableHelpPage); }
