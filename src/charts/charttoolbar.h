#ifndef PARVANE_CHARTTOOLBAR_H
#define PARVANE_CHARTTOOLBAR_H

#include "charts/charttoolbarhost.h"

#include <QPointer>

class CTDockBar;
class CTDockToolButton;
class QSpinBox;
class QWidget;

// The chart tool bar on the main window's Object Bar: width and depth in per cent, the three
// rotation angles in degrees, and the buttons of the chart's dialogs.
class CTChartToolBar : public ChartToolBarHost
{
public:
    // Item ids on the Object Bar.
    enum Id {
        WidthLabel = 15003,
        DepthLabel = 15005,
        XLabel = 15007,
        YLabel = 15009,
        ZLabel = 15011,
        WidthField = 16020,
        DepthField = 16030,
        XField = 16040,
        YField = 16050,
        ZField = 16060,
        DataButton = 16070,
        PropertiesButton = 16080,
        StyleButton = 16110,
        FormattingButton = 16120,
    };

    bool objectBarEmpty() const override;
    void build(CTChartObject *chart) override;
    void clear() override;
    int value(Box box) const override;
    void setValue(Box box, int value) override;
    void setEnabled(Box box, bool enabled) override;

    QSpinBox *field(Box box) const;

private:
    CTDockBar *objectBar() const;
    QSpinBox *addField(CTDockBar *bar, int id, int width, int maximum, const char *suffix);
    CTDockToolButton *addButton(CTDockBar *bar, CTChartObject *chart, int id, const char *tip,
                                const char *slot);

    QPointer<QSpinBox> m_fields[5];
};

#endif
