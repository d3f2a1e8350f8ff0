#ifndef PARVANE_SLIDER_H
#define PARVANE_SLIDER_H

#include <QRect>
#include <QSlider>

class CTSlider;

// What a picker page does when the marker slider beside one of its strips moves.
class CTSliderOwner
{
public:
    virtual ~CTSliderOwner() = default;
    virtual void sliderChanged(CTSlider *slider) = 0;
};

// The marker slider beside a colour strip: a small black triangle on the owner's background
// that points at the strip. It tells its owning page when the value changes or the marker is
// dragged, as its owner kind asks.
class CTSlider : public QSlider
{
    Q_OBJECT
public:
    enum OwnerKind { ColorViewerStrip = 0, CubeBrightness = 1, FieldStrip = 2 };

    // A child of owner, covering the last rows (horizontal) or columns (vertical) of the strip
    // and reaching 4 pixels beyond its ends. owner must implement CTSliderOwner.
    CTSlider(const QRect &strip, QWidget *owner, const char *name, Qt::Orientation orientation,
             int ownerKind);

    // The marker's rectangle for the current value, in the slider's own coordinates.
    QRect handleRect() const;

    static constexpr int thickness = 10;
    static constexpr int handleLength = 9;

protected:
    void sliderChange(SliderChange change) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_strip;
    QWidget *m_owner;
    int m_ownerKind;
};

#endif
