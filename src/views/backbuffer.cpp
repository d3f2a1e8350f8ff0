#include "views/backbuffer.h"

#include "document/rounding.h"

#include <QPaintEvent>

#include <cmath>

namespace {

// Point sizes on the picture must come out as on the widget: give it the widget's DPI.
void matchResolution(QImage &image, const QWidget *widget)
{
    if (!widget)
        return;
    constexpr double inchesPerMetre = 100.0 / 2.54;
    image.setDotsPerMeterX(roundHalfAwayFromZero(widget->logicalDpiX() * inchesPerMetre));
    image.setDotsPerMeterY(roundHalfAwayFromZero(widget->logicalDpiY() * inchesPerMetre));
}

// A painter on a widget started with the widget's font and colours, a one-pixel pen with flat
// ends; drawing code relies on that.
void startLikeWidgetPainter(QPainter *painter, const QWidget *widget)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    QColor foreground = Qt::black;
    if (widget) {
        painter->setFont(widget->font());
        foreground = widget->palette().color(widget->foregroundRole());
        painter->setBackground(widget->palette().brush(widget->backgroundRole()));
    }
    painter->setPen(QPen(foreground, 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

// Whole image pixels covering a widget area at the ratio.
QSize imagePixels(QSize size, qreal ratio)
{
    return QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
}

bool mappable(const QRect &window, const QRect &viewport)
{
    // An empty window would make the mapping divide by zero.
    return !viewport.isEmpty() && window.width() != 0 && window.height() != 0;
}

} // namespace

BufferPainter::BufferPainter(QImage *image, QWidget *widget, bool updateWidget)
    : QPainter(image), m_widget(widget), m_updateWidget(updateWidget)
{
    startLikeWidgetPainter(this, widget);
}

BufferPainter::~BufferPainter()
{
    if (isActive())
        end();
    if (m_widget && m_updateWidget)
        m_widget->update();
}

BackBuffer::BackBuffer(QWidget *widget, QSize size, Resolution resolution)
    : m_widget(widget),
      m_resolution(resolution),
      m_size(size.isValid() ? size : QSize(0, 0)),
      m_image(imagePixels(m_size, wantedRatio()), QImage::Format_RGB32)
{
    m_image.setDevicePixelRatio(wantedRatio());
    matchResolution(m_image, widget);
}

qreal BackBuffer::wantedRatio() const
{
    return m_resolution == Resolution::Screen && m_widget ? m_widget->devicePixelRatioF() : 1.0;
}

void BackBuffer::resize(QSize size, const QColor &fill)
{
    size = size.expandedTo(QSize(0, 0));
    const qreal ratio = wantedRatio();
    if (size == m_size && ratio == this->ratio())
        return;
    QImage resized(imagePixels(size, ratio), QImage::Format_RGB32);
    resized.setDevicePixelRatio(ratio);
    matchResolution(resized, m_widget);
    resized.fill(fill);
    if (!m_image.isNull() && !resized.isNull()) {
        QPainter p(&resized);
        p.drawImage(0, 0, m_image);
    }
    m_image = std::move(resized);
    m_size = size;
}

std::unique_ptr<BufferPainter> BackBuffer::painter()
{
    if (m_image.isNull())
        return nullptr;
    return std::make_unique<BufferPainter>(&m_image, m_widget);
}

std::unique_ptr<BufferPainter> BackBuffer::paintEventPainter()
{
    if (m_image.isNull())
        return nullptr;
    return std::make_unique<BufferPainter>(&m_image, m_widget, false);
}

std::unique_ptr<BufferPainter> BackBuffer::painter(const QRect &window, const QRect &viewport)
{
    if (!mappable(window, viewport))
        return nullptr;
    auto p = painter();
    if (!p)
        return nullptr;
    p->setWindow(window);
    p->setViewport(viewport);
    return p;
}

std::unique_ptr<QPainter> BackBuffer::plainPainter(const QRect &window, const QRect &viewport)
{
    if (m_image.isNull() || !mappable(window, viewport))
        return nullptr;
    auto p = std::make_unique<QPainter>(&m_image);
    startLikeWidgetPainter(p.get(), m_widget);
    p->setWindow(window);
    p->setViewport(viewport);
    // Shown from the event loop, once the caller has drawn.
    if (m_widget)
        m_widget->update(viewport);
    return p;
}

void BackBuffer::paint(QPaintEvent *event) const
{
    if (!m_widget || m_image.isNull())
        return;
    QPainter p(m_widget);
    const QRect exposed = event->rect() & QRect(QPoint(0, 0), m_size);
    if (ratio() == 1.0) {
        p.drawImage(exposed.topLeft(), m_image, exposed);
        return;
    }
    // The whole picture at the widget's origin, pixel onto screen pixel; the clip keeps the copy
    // to the exposed part.
    p.setClipRect(exposed);
    p.drawImage(QPoint(0, 0), m_image);
}
