#ifndef PARVANE_CHARTTOOLBARHOST_H
#define PARVANE_CHARTTOOLBARHOST_H

class CTChartObject;

// The chart tool bar on the main window's Object Bar as charts see it. The program implements
// it over its tool bar widgets and makes it current; without it (a model used alone) there is
// no tool bar: the Object Bar counts as empty and every box shows 0.
class ChartToolBarHost
{
public:
    // The five spin boxes of the tool bar.
    enum Box { WidthBox, DepthBox, XBox, YBox, ZBox };

    virtual ~ChartToolBarHost();

    // True when the Object Bar holds no widgets.
    virtual bool objectBarEmpty() const;
    // Empties the Object Bar and fills it with the chart's tool bar, whose boxes and buttons
    // call the chart's slots.
    virtual void build(CTChartObject *chart);
    // Empties the Object Bar, deleting its widgets, when it holds a chart tool bar.
    virtual void clear();
    virtual int value(Box box) const;
    // Shows the value without the box's change signal.
    virtual void setValue(Box box, int value);
    virtual void setEnabled(Box box, bool enabled);

    // Never null: without a program the host without a tool bar.
    static ChartToolBarHost *current();
    static void setCurrent(ChartToolBarHost *host);
};

#endif
