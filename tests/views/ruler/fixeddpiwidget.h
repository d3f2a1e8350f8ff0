#ifndef PARVANE_TESTS_FIXEDDPIWIDGET_H
#define PARVANE_TESTS_FIXEDDPIWIDGET_H

#include <QWidget>

// A viewport whose screen reports a fixed resolution, so that scales come out in whole pixels
// (100 dpi: 4 pixels to the millimetre) whatever screen the test runs on.
class FixedDpiWidget : public QWidget
{
public:
    explicit FixedDpiWidget(int dpi, QWidget *parent = nullptr) : QWidget(parent), m_dpi(dpi) { }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        if (m == PdmDpiX || m == PdmDpiY)
            return m_dpi;
        return QWidget::metric(m);
    }

private:
    int m_dpi;
};

#endif
