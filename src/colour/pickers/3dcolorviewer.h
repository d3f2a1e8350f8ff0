#ifndef PARVANE_3DCOLORVIEWER_H
#define PARVANE_3DCOLORVIEWER_H

#include "colour/pickers/slider.h"
#include "views/bufferedwidget.h"

#include <QPoint>
#include <QRect>

class CTColorDialog;

// The second page of the colour dialog: the colour space as a cube seen obliquely with its
// black corner in the middle, the colour as three handles on the red, green and blue axes with
// the box they span, and a brightness strip. Handles are dragged along their axes, a face is
// picked by a click, the strip's marker darkens or lightens the colour.
class CT3DColorViewer : public BufferedWidget, public CTSliderOwner
{
    Q_OBJECT
public:
    CT3DColorViewer(CTColorDialog *dialog, const char *name);

    // Draws the strip, the cube and the marks of the three handles, as each paint did.
    void redraw();

    CTSlider *brightnessSlider() const { return m_slider; }
    QPoint redPoint() const { return m_redPoint; }
    QPoint greenPoint() const { return m_greenPoint; }
    QPoint bluePoint() const { return m_bluePoint; }
    // The red, green and blue axis values; 255 minus the colour's own in CMY and CMYK.
    int axisRed() const { return m_r; }
    int axisGreen() const { return m_g; }
    int axisBlue() const { return m_b; }

    // Where a handle stands for an axis value.
    static QPoint redPointFor(int r);
    static QPoint greenPointFor(int g);
    static QPoint bluePointFor(int b);

    // Draws or, drawn again, removes the marks of the handle at point p.
    void toggleMarks(QPoint p);

    void sliderChanged(CTSlider *slider) override;

public slots:
    void RedColorChanged(int v);
    void GreenColorChanged(int v);
    void BlueColorChanged(int v);
    void setBlackPart(int k);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void drawCube(QPainter *p);
    void drawBrightnessStrip();
    void moveHandles();
    void computeHitSquares();
    void brightnessChange();
    // Colour and spin boxes from axis values, in HSB and CMYK.
    void pushToDialog(int r, int g, int b);
    // Axis values to the dialog: pushed in HSB and CMYK, into the spin boxes otherwise.
    void setAxisValues(int r, int g, int b);
    // A handle dragged to axis value v: the value goes to the dialog.
    void axisChanged(int *axis, int v);
    // A spin box of the axis changed to v; the handles follow.
    void axisFromSpin(int *axis, int v);
    void chooseDraggedHandle(QPoint p);
    bool cmyModel() const;
    int blackPart255() const;

    CTColorDialog *m_dialog;
    CTSlider *m_slider = nullptr;
    QPoint m_bluePoint;
    QPoint m_redPoint;
    QPoint m_greenPoint;
    QPoint m_lastPointer;
    QRect m_blueHit;
    QRect m_redHit;
    QRect m_greenHit;
    int m_r = 0;
    int m_g = 0;
    int m_b = 0;
    bool m_dragRed = false;
    bool m_dragGreen = false;
    bool m_dragBlue = false;
    float m_ratioR = 1;
    float m_ratioG = 1;
    float m_ratioB = 1;
    bool m_stripRefresh = true;
    bool m_colorReload = true;
};

#endif
