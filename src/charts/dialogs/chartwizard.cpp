#include "charts/dialogs/chartwizard.h"

#include "charts/chartwizardresult.h"
#include "charts/dialogs/chartdialogs.h"
#include "charts/dialogs/chartfont.h"
#include "charts/dialogs/chartgrid.h"
#include "charts/dialogs/chartstyle.h"
#include "charts/grid/gridcontrol.h"

#include <QAbstractButton>
#include <QVBoxLayout>
#include <QWizardPage>

namespace {

QWizardPage *chartWizardPage(QWidget *content, const char *title)
{
    auto *page = new QWizardPage;
    page->setTitle(QLatin1String(title));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // A dialog made as a page is an ordinary child widget.
    content->setWindowFlags(Qt::Widget);
    layout->addWidget(content);
    return page;
}

} // namespace

CTChartWizard::CTChartWizard(QWidget *parent, const char *name) : QWizard(parent)
{
    setObjectName(QLatin1String(name));
    setModal(true);
    setWindowTitle(QStringLiteral("Diagram Wizard "));
    setWizardStyle(QWizard::ClassicStyle);
    // The wizard draws the page titles some points larger than its font. The program's font is
    // given in pixels, with no points to add to, and the titles would come out a few pixels
    // high: the wizard gets the same font in points.
    if (QFont f = font(); f.pointSizeF() <= 0 && f.pixelSize() > 0) {
        f.setPointSizeF(f.pixelSize() * 72.0 / logicalDpiY());
        setFont(f);
    }
    // Finish stays in view and is enabled once the last page has been shown.
    setOptions(QWizard::HaveHelpButton | QWizard::HaveFinishButtonOnEarlyPages);

    stylePage = new CTChartStyle(this, "Style", false);
    dataPage = new CTChartGrid(this, "Data", false, 3, 6);
    formattingPage = new CTChartFont(this, "Formatting", false);
    setPage(StylePage, chartWizardPage(stylePage, "Style"));
    setPage(DataPage, chartWizardPage(dataPage, "Data"));
    setPage(FormattingPage, chartWizardPage(formattingPage, "Formatting"));
    setStartId(StylePage);

    setButtonText(QWizard::BackButton, QStringLiteral("Back"));
    setButtonText(QWizard::NextButton, QStringLiteral("Next"));
    connect(this, &QWizard::currentIdChanged, this, &CTChartWizard::showPage);
    connect(this, &QWizard::helpRequested, this, &CTChartWizard::help);
    connect(button(QWizard::FinishButton), &QAbstractButton::clicked, this,
            &CTChartWizard::slotFinish);
    setFixedSize(430, 410);
}

void CTChartWizard::showPage(int id)
{
    setButtonText(QWizard::BackButton, QStringLiteral("Back"));
    setButtonText(QWizard::NextButton, QStringLiteral("Next"));
    chartSubtype = stylePage->subtype();
    chartType = stylePage->type();
    if (id != FormattingPage)
        return;
    gridRows = dataPage->grid->numRows();
    gridColumns = dataPage->grid->numCols();
    // Once the formatting has been seen, the wizard can finish from any page.
    for (int pageId : pageIds())
        page(pageId)->setFinalPage(true);
    button(QWizard::FinishButton)->setEnabled(true);
    button(QWizard::FinishButton)->setFocus();
}

bool CTChartWizard::validateCurrentPage()
{
    if (m_finishing || currentId() != DataPage || (chartSubtype != 3 && chartSubtype != 6)
        || dataPage->matotrit())
        return QWizard::validateCurrentPage();
    ChartDialogs::warnNegativeValues(this);
    return false;
}

void CTChartWizard::done(int result)
{
    m_finishing = result == QDialog::Accepted;
    QWizard::done(result);
    m_finishing = false;
}

void CTChartWizard::readResult(ChartWizardResult &result)
{
    dataPage->readTexts(result.grid);
    result.type = chartType;
    result.subtype = chartSubtype;
    result.format = formattingPage->format;
}

void CTChartWizard::help() { ChartDialogs::showHelp(); }

void CTChartWizard::slotFinish() { }
