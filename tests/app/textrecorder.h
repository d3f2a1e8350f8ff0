/*
 * Lets a test paint with an ordinary QPainter and then read back which texts were drawn and where.
 * QPainter asks the device for its engine, the engine keeps the painter's latest transform, and
 * each text item goes into the device's list with its rectangle mapped through that transform. The
 * list grows over successive paintings until the caller empties it.
 */
#ifndef PARVANE_TESTS_TEXTRECORDER_H
#define PARVANE_TESTS_TEXTRECORDER_H

#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QString>
#include <QTransform>

// A device that keeps the text drawn on it, each piece with the rectangle its ink covers on
// the device.
class TextRecorder : public QPaintDevice
{
public:
    struct Piece
    {
        QString text;
        QRectF rect;
    };

    TextRecorder() : m_engine(this) { }
    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<Piece> pieces;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        // 72 dots an inch make one point equal one device unit, so a 12 point font has an em of 12
        // units.
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1000;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder *device) : QPaintEngine(AllFeatures), m_device(device) { }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        // Everything but text is left undrawn; the defaults of these call one another.
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawPath(const QPainterPath &) override { }
        void drawLines(const QLineF *, int) override { }
        void drawRects(const QRectF *, int) override { }
        void drawEllipse(const QRectF &) override { }
        void drawPoints(const QPointF *, int) override { }
        void drawImage(const QRectF &, const QImage &, const QRectF &,
                       Qt::ImageConversionFlags) override
        { }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            // The metrics are relative to the baseline origin, so they are moved to p before
            // mapping: ink (1, -8, 30, 10) at p (10, 20) becomes (11, 12, 30, 10), and under a
            // scale of 2 it is kept as (22, 24, 60, 20).
            const QRectF ink = QFontMetricsF(item.font()).boundingRect(item.text().trimmed());
            m_device->pieces.append(
                    {item.text().trimmed(), m_transform.mapRect(ink.translated(p))});
        }
        Type type() const override { return User; }

    private:
        TextRecorder *m_device;
        QTransform m_transform;
    };
    // Mutable because paintEngine() is const yet must hand out a pointer through which the painter
    // changes the engine.
    mutable Engine m_engine;
};

#endif
