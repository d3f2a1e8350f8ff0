#ifndef PARVANE_CHARTGRID_H
#define PARVANE_CHARTGRID_H

#include <QDialog>

class CTGridControl;
class ChartDataTexts;

// "Chart Data ": the values of a chart in a grid, one row per series, with buttons that add and
// remove rows and columns. Also the wizard's "Data" page, then with sample values and without
// OK, Cancel and Help.
class CTChartGrid : public QDialog
{
    Q_OBJECT
public:
    CTChartGrid(QWidget *parent, const char *name, bool asDialog, int rows, int cols);

    // The grid's texts into texts, after committing an open cell edit; and the other way.
    void readTexts(ChartDataTexts &texts);
    void showTexts(const ChartDataTexts &texts);

    CTGridControl *grid = nullptr;
    // Set for a chart that cannot draw negative values: OK then refuses them as the wizard does.
    bool refusesNegatives = false;

public slots:
    void accept() override;
    void addonecol();
    void addonerow();
    void delonecol();
    void delonerow();
    // True when no cell holds a negative number; an empty cell or one that is no number is 0.
    bool matotrit();
    void help();
};

#endif
