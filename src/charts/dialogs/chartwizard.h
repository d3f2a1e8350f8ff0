#ifndef PARVANE_CHARTWIZARD_H
#define PARVANE_CHARTWIZARD_H

#include <QWizard>

class CTChartFont;
class CTChartGrid;
class CTChartStyle;
struct ChartWizardResult;

// The "Diagram Wizard ": a new chart's type and subtype, data and formatting, page by page.
// It changes no chart; the caller reads the pages back after Finish.
class CTChartWizard : public QWizard
{
    Q_OBJECT
public:
    enum PageId { StylePage, DataPage, FormattingPage };

    CTChartWizard(QWidget *parent, const char *name);

    // What the pages hold, the data grid's open edit committed.
    void readResult(ChartWizardResult &result);

    // Leaving the data page forward checks the data of the 100 % stacked subtypes; Finish
    // does not.
    bool validateCurrentPage() override;
    void done(int result) override;
    // Back and Next keep their texts; the counts follow the pages.
    void showPage(int id);

    CTChartStyle *stylePage = nullptr;
    CTChartGrid *dataPage = nullptr;
    CTChartFont *formattingPage = nullptr;
    int chartType = 1;
    int chartSubtype = 1;
    int gridRows = 0;
    int gridColumns = 0;

public slots:
    void help();
    void slotFinish();

private:
    bool m_finishing = false;
};

#endif
