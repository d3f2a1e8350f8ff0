#include "charts/chartwizard.h"

#include "app/dialogexec.h"

CTChartWizard::CTChartWizard(QWidget *parent, const char *name) : QDialog(parent), m_grid(1, 1)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(QStringLiteral("Diagram Wizard "));
    setModal(true);
    addOkCancelButtons(this);
}
