#ifndef PARVANE_DIALOGS_CHARTFILL_H
#define PARVANE_DIALOGS_CHARTFILL_H

#include "charts/chartfill.h"
#include "document/fills/gradientfieldedit.h"
#include "document/fills/patternedit.h"

#include <QColor>
#include <QDialog>
#include <QPen>

#include <vector>

class QButtonGroup;
class QComboBox;
class QListWidget;
class QPushButton;

// "Chart Formatting": the fill and outline pen of each series. The series chosen in the list
// (one or more) take the pattern, gradient, pen style or pen colour the user sets. The caller
// sizes the series with allocate(), fills them in and takes them back after OK.
class CTChartFill : public QDialog
{
    Q_OBJECT
public:
    CTChartFill(QWidget *parent, const char *name);

    void allocate(int seriesCount);
    int fillKind(int series) const { return fills.at(size_t(series)).kind(); }

    QListWidget *seriesList = nullptr;
    std::vector<ChartFill> fills;
    std::vector<QPen> seriesPens;
    // The pen colour of the series last shown; the colour dialog starts from it.
    QColor currentColor;
    // What the pattern and gradient editors start from: the fill last shown or edited.
    CTPatternEdit lastPattern;
    bool lastPatternValid = false;
    CTGradientFieldEdit lastGradient;
    bool lastGradientValid = false;

    QButtonGroup *fillGroup() const { return m_fillGroup; }
    QComboBox *penBox() const { return m_penBox; }
    QPushButton *penColorButton() const { return m_penColor; }

public slots:
    void slotPen(int index);
    void slotPenColor();
    void slotBg1(int id);
    void help();
    void slotselect(int series);

private:
    std::vector<int> selectedSeries() const;
    void editPattern();
    void editGradient();
    // Checks the button of the fill kind of the series shown: the current series when it is
    // selected, else the first selected one.
    void showFillKind();

    QButtonGroup *m_fillGroup = nullptr;
    QComboBox *m_penBox = nullptr;
    QPushButton *m_penColor = nullptr;
};

#endif
