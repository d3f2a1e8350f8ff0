#ifndef PARVANE_COLORVIEWER_H
#define PARVANE_COLORVIEWER_H

#include "colour/pickers/slider.h"
#include "views/bufferedwidget.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>

#include <array>

class CTColorDialog;

// The first page of the colour dialog: a strip with a marker slider for each of the three main
// components, and a grid of 7 x 16 swatches spread around the current colour. A click on a
// swatch picks its colour; in list mode Ctrl and Shift clicks mark swatches for the palette.
class CTColorViewer : public BufferedWidget, public CTSliderOwner
{
    Q_OBJECT
public:
    static constexpr int swatchCount = 112;

    CTColorViewer(CTColorDialog *dialog, const char *name);

    // Draws the whole page and copies the slider values into the dialog's spin boxes, as each
    // paint did; runs when the page is shown or repainted whole.
    void redraw();

    // Indices of the marked swatches in marking order; an index may come more than once.
    const QList<uint> &marked() const { return m_marked; }
    void clearMarked() { m_marked.clear(); }
    QColor swatchColor(int index) const { return m_swatchColors.at(std::size_t(index)); }
    CTSlider *slider(int i) const { return m_sliders.at(std::size_t(i)); }
    // 0 none, 1 Ctrl held, 2 Shift held.
    int modifierState() const { return m_modifierState; }
    int anchor() const { return m_anchor; }

    // The base of a grid row: row values are base + 8 * column for columns 0 to 15.
    static int rowBase(int value, int max);

    void sliderChanged(CTSlider *slider) override;

public slots:
    void slotSetBlackValue();
    void slotChangeModel();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The preview from the spin values, then strips and grid from the values last read.
    void refreshPicture();
    void drawStrips(QPainter *p);
    void drawSwatchGrid(QPainter *p);
    // The swatch under a point of the grid.
    int swatchAt(QPoint pos) const;
    QPoint swatchCorner(int index) const;
    void frameSwatch(QPainter *p, int index, const QColor &color);
    void frameMarked(const QColor &color);
    void unmarkAll();

    QList<uint> m_marked;
    std::array<QColor, swatchCount> m_swatchColors;
    CTColorDialog *m_dialog;
    std::array<CTSlider *, 3> m_sliders {};
    int m_anchor = -1;
    int m_values[4] = {0, 0, 0, 0};
    int m_picked = 0;
    int m_modifierState = 0;
    QRect m_swatchGrid;
    QPoint m_hoverCorner;
    bool m_hoverShown = false;
};

#endif
