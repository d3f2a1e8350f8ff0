/*
 * Lets a test paint through an ordinary QPainter and then compare what was drawn as values instead
 * of reading pixels. Texts, lines, rectangles and polygons go to separate lists, so the order of
 * drawing is kept within one kind but not between kinds.
 */
#ifndef PARVANE_TESTS_RECORDINGPAINTDEVICE_H
#define PARVANE_TESTS_RECORDINGPAINTDEVICE_H

#include <QColor>
#include <QFont>
#include <QLine>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <memory>

// A paint device that keeps what was drawn on it, in order, in whole units.
class RecordingPaintDevice : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPoint at;
        int pixelSize = 0;
        QColor color;
    };
    struct Line
    {
        QLine line;
        Qt::PenStyle style = Qt::SolidLine;
        QColor color;
    };
    struct Rect
    {
        QRect rect;
        QColor color;
    };

    RecordingPaintDevice();
    ~RecordingPaintDevice() override;
    QPaintEngine *paintEngine() const override;

    QList<Text> texts;
    QList<Line> lines;
    QList<Rect> rects;
    QList<QPolygon> polygons;

    // The drawn texts without blanks, joined.
    QString visibleText() const;
    const Text *findText(const QString &text) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    // Owned here: paintEngine() hands out a plain pointer that must not outlive the device.
    std::unique_ptr<QPaintEngine> m_engine;
};

#endif
