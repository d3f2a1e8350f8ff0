#ifndef PARVANE_CHARTFONT_H
#define PARVANE_CHARTFONT_H

#include "charts/chartformat.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QSpinBox;

// "Chart Properties": the value axis, tick marks, grid pen and label font of a chart. As a
// dialog it edits a format the caller copies in; as the wizard's "Formatting" page it starts
// with the default format.
class CTChartFont : public QDialog
{
    Q_OBJECT
public:
    CTChartFont(QWidget *parent, const char *name, bool asDialog);

    // Shows `format` in the controls.
    void updateControls();

    ChartFormat format;

    // The button groups in their order on the form: major ticks, minor ticks, tick labels, axis
    // location, values position.
    QButtonGroup *buttonGroup(int i) const { return m_groups[i]; }
    QSpinBox *majorSpinBox() const { return m_major; }
    QSpinBox *minorSpinBox() const { return m_minor; }
    QComboBox *penBox() const { return m_penBox; }
    QPushButton *penColorButton() const { return m_penColor; }
    QPushButton *fontButton() const { return m_font; }

public slots:
    void slotMax(int value);
    void slotMid(int value);
    void slotPen(int index);
    void slotBg1(int id);
    void slotBg2(int id);
    void slotBg3(int id);
    void slotBg4(int id);
    void slotBg5(int id);
    void slotPenColor();
    void slotFont();
    void help();

private:
    QButtonGroup *m_groups[5] = {};
    QSpinBox *m_major = nullptr;
    QSpinBox *m_minor = nullptr;
    QComboBox *m_penBox = nullptr;
    QPushButton *m_penColor = nullptr;
    QPushButton *m_font = nullptr;
};

#endif
