#ifndef PARVANE_BACKBUFFER_H
#define PARVANE_BACKBUFFER_H

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <memory>

class QPaintEvent;

// A painter on a back buffer. Ending it (or destroying it) schedules a repaint of the widget
// the buffer belongs to, so drawing outside a paint event reaches the screen.
class BufferPainter : public QPainter
{
public:
    // With updateWidget false the painter schedules nothing: for refreshing the picture from
    // inside the widget's own paintEvent, where a new update would paint again and again.
    BufferPainter(QImage *image, QWidget *widget, bool updateWidget = true);
    ~BufferPainter();

    BufferPainter(const BufferPainter &) = delete;
    BufferPainter &operator=(const BufferPainter &) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_updateWidget;
};

// The persistent picture of a widget that is drawn on outside paint events: rubber bands,
// handles, the caret, a ruler's position line. All drawing goes into the image; the widget's
// paintEvent only copies it to the screen. Painters on it draw in widget pixels. By default one
// image pixel is one widget pixel (device pixel ratio 1), for widgets whose code reads the
// picture back by widget pixels; a buffer at the screen's resolution holds one image pixel per
// pixel of the screen, so that what it shows is as sharp on a scaled screen as elsewhere. Either
// way XOR drawing stays exact and drawing twice erases.
class BackBuffer
{
public:
    enum class Resolution { Widget, Screen };

    // widget may be null for a buffer that is only read back (tests, print previews).
    explicit BackBuffer(QWidget *widget = nullptr, QSize size = QSize(),
                        Resolution resolution = Resolution::Widget);

    // Keeps the picture where old and new size overlap; new area takes the fill colour. A
    // buffer at the screen's resolution takes the screen's present ratio here too.
    void resize(QSize size, const QColor &fill);
    // In widget pixels.
    QSize size() const { return m_size; }
    // Image pixels per widget pixel.
    qreal ratio() const { return m_image.devicePixelRatio(); }
    // Whether the widget now lies on a screen of another ratio than the picture's.
    bool ratioOutdated() const { return wantedRatio() != ratio(); }

    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }

    // A painter on the picture in its own pixels, antialiasing off.
    std::unique_ptr<BufferPainter> painter();
    // The same with the window (logical units) mapped onto the viewport (picture pixels), the
    // mapping the views hand to tools and blocks. Null when the viewport or window is empty.
    std::unique_ptr<BufferPainter> painter(const QRect &window, const QRect &viewport);
    // The same as a plain QPainter, for callers that own it as one (QPainter's destructor is not
    // virtual); the viewport's area is scheduled for a repaint at once.
    std::unique_ptr<QPainter> plainPainter(const QRect &window, const QRect &viewport);
    // A painter that schedules no repaint, for the widget's paintEvent.
    std::unique_ptr<BufferPainter> paintEventPainter();

    // Copies the exposed part of the picture onto the widget; for its paintEvent only.
    void paint(QPaintEvent *event) const;

private:
    qreal wantedRatio() const;

    QPointer<QWidget> m_widget;
    Resolution m_resolution;
    QSize m_size;
    QImage m_image;
};

#endif
