/*
 * Draws the marker of a colour strip and reports its moves to the page that owns the strip. A
 * QSlider from 0 to 255 does the mouse and key work, while a proxy style fixes the handle's size
 * and paintEvent draws a triangle in the rectangle handleRect gets from that style. Moves reach
 * the owner by two paths, value changes and drags, and the owner kind decides whether the first is
 * used.
 */
#include "colour/pickers/slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace {

// The Windows look with a marker whose centre runs from the strip's first column at the minimum
// to its last column at the maximum: a 9-pixel handle on a slider 8 pixels longer than the strip.
class MarkerStyle : public QProxyStyle
{
public:
    MarkerStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) { }

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        switch (metric) {
        // With a strip of 256 pixels the slider is 264 long, which leaves the 9-pixel handle 255
        // pixels to travel, one per step of the value. Its centre, 4 pixels in, starts on the
        // strip's first column.
        case PM_SliderLength:
            return CTSlider::handleLength;
        case PM_SliderThickness:
        case PM_SliderControlThickness:
            return CTSlider::thickness;
        case PM_SliderTickmarkOffset:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

} // namespace

CTSlider::CTSlider(const QRect &strip, QWidget *owner, const char *name,
                   Qt::Orientation orientation, int ownerKind)
    : QSlider(orientation, owner), m_strip(strip), m_owner(owner), m_ownerKind(ownerKind)
{
    setObjectName(QLatin1String(name));
    // Owned by the slider, so that it outlives the widget's own teardown.
    auto *style = new MarkerStyle;
    style->setParent(this);
    setStyle(style);
    setRange(0, 255);
    setTracking(true);
    // The old vertical slider had its minimum at the top.
    setInvertedAppearance(orientation == Qt::Vertical);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, owner->palette().color(owner->backgroundRole()));
    setPalette(pal);
    setAutoFillBackground(true);
    const int w = strip.width();
    const int h = strip.height();
    if (orientation == Qt::Horizontal) {
        setTickPosition(TicksAbove);
        setGeometry(strip.left() - 4, strip.bottom() + 1 - thickness, w + 8, thickness);
    } else {
        setTickPosition(TicksRight);
        setGeometry(strip.right() + 1 - thickness, strip.top() - 4, thickness, h + 8);
    }
}

QRect CTSlider::handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void CTSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    // A CubeBrightness owner is not told of value changes, so a value set from code does not come
    // back to it; mouseMoveEvent is its one source.
    if (change != SliderValueChange || m_ownerKind == CubeBrightness)
        return;
    if (auto *owner = dynamic_cast<CTSliderOwner *>(m_owner))
        owner->sliderChanged(this);
}

void CTSlider::mouseMoveEvent(QMouseEvent *event)
{
    // The base call moves the value first, so the owner reads the new one. Owners of other kinds
    // can hear of one move twice, here and through sliderChange.
    QSlider::mouseMoveEvent(event);
    if (!isSliderDown())
        return;
    if (auto *owner = dynamic_cast<CTSliderOwner *>(m_owner))
        owner->sliderChanged(this);
}

void CTSlider::paintEvent(QPaintEvent *)
{
    const QRect r = handleRect();
    QPainter p(this);
    const QColor background = palette().color(QPalette::Window);
    p.setPen(background);
    p.setBrush(background);
    p.fillRect(r, background);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    QPolygon triangle;
    if (orientation() == Qt::Horizontal)
        triangle << r.bottomLeft() << r.bottomRight() << QPoint(r.left() + r.width() / 2, r.top());
    else
        triangle << r.topRight() << r.bottomRight() << QPoint(r.left(), r.top() + r.height() / 2);
    p.drawPolygon(triangle);
}
