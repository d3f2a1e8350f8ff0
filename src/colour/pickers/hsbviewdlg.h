#ifndef PARVANE_HSBVIEWDLG_H
#define PARVANE_HSBVIEWDLG_H

#include "colour/pickers/slider.h"
#include "views/bufferedwidget.h"

#include <QMetaObject>
#include <QPoint>
#include <QRect>

#include <array>

class CTColorDialog;
class QButtonGroup;
class QImage;
class QRadioButton;

// The third page of the colour dialog: one component of the model, chosen with three radio
// buttons, is set on a vertical strip; the other two span a 256 x 256 field in which a click
// picks both and leaves a cross.
class CTHSBviewDlg : public BufferedWidget, public CTSliderOwner
{
    Q_OBJECT
public:
    CTHSBviewDlg(CTColorDialog *dialog, const char *name);

    // Draws strip and field anew, as each paint did.
    void redraw();
    // The component on the strip: 0, 1 or 2.
    int component() const { return m_component; }
    // Checks radio button c and puts component c on the strip, as a click on it does.
    void switchComponent(int c);
    CTSlider *slider() const { return m_slider; }
    QRadioButton *radioButton(int i) const { return m_radios.at(std::size_t(i)); }
    bool crossShown() const { return m_crossShown; }

    void sliderChanged(CTSlider *slider) override;

public slots:
    void slotChangeSpin(int id);
    void slotChangeSlider(int c);
    void slotSetBlackColor();
    void slotSetSpinValue(int v);
    void slotSetSliderValue(int v);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void couplingOn();
    void couplingOff();
    void drawStrip();
    // The field as the strip component and the spin values make it.
    QImage renderField(bool hsb) const;
    void stripRefresh();
    void removeCross();
    void drawCross(QPoint at);
    void pickInField(QPoint p);
    int blackPart255() const;

    int m_component = 1;
    QButtonGroup *m_group = nullptr;
    CTColorDialog *m_dialog;
    std::array<QRadioButton *, 3> m_radios {};
    QPoint m_cross;
    QRect m_field;
    CTSlider *m_slider = nullptr;
    bool m_crossShown = false;
    bool m_coupled = false;
    QMetaObject::Connection m_spinToSlider;
    QMetaObject::Connection m_sliderToSpin;
};

#endif
