/*
 * Sets up a modal wizard dialog whose 3 x 6 text grid already holds sample numbers.
 */
#include "charts/chartwizard.h"

#include "app/dialogexec.h"

CTChartWizard::CTChartWizard(QWidget *parent, const char *name) : QDialog(parent), m_grid(3, 6)
{
    // The sample data the data page starts with.
    for (int c = 0; c < 6; ++c) {
        m_grid.setCellText(0, c, QString::asprintf("%f", double(c + 1)));
        // Falls by 2 per column: column 0 gives 12 and column 5 gives 12 - 10 = 2.
        m_grid.setCellText(1, c, QString::asprintf("%f", double(12 - 2 * c)));
    }
    const char *const third[] = {"5", "10", "15", "20", "15", "10"};
    for (int c = 0; c < 6; ++c)
        m_grid.setCellText(2, c, QLatin1String(third[c]));
    setObjectName(QLatin1String(name));
    setWindowTitle(QStringLiteral("Diagram Wizard "));
    setModal(true);
    addOkCancelButtons(this);
}
