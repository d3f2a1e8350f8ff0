#ifndef PARVANE_CHARTSTYLE_H
#define PARVANE_CHARTSTYLE_H

#include <QDialog>

class QListWidget;

// "Chart Style ": the chart type ("Bar" or "Pyramid") and one of its seven subtypes. Also the
// first page of the chart wizard, without buttons.
class CTChartStyle : public QDialog
{
    Q_OBJECT
public:
    CTChartStyle(QWidget *parent, const char *name, bool asDialog);

    // 1 "Bar", 2 "Pyramid".
    int type() const;
    // 1 to 7.
    int subtype() const;

    QListWidget *typeList = nullptr;
    QListWidget *subtypeView = nullptr;
    // Set for a chart with negative values: OK then refuses the 100 % stacked subtypes, which
    // cannot draw them, as the wizard and "Chart Data " do.
    bool refusesFullStacks = false;

public slots:
    void accept() override;
    void ic_selected(int index);
    void help();
};

#endif
