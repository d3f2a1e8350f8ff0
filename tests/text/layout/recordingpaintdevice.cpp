/*
 * Records what a QPainter draws as plain lists that a test can inspect, without rendering
 * anything. The painter reports state changes to the engine, which keeps the latest pen, brush and
 * transform. Each recorded shape or text is mapped through that transform and stored in the device
 * in whole device pixels.
 */
#include "recordingpaintdevice.h"

#include <QTextItem>

namespace {

class RecordingEngine : public QPaintEngine
{
public:
    // With all features claimed, the painter leaves transforms to the engine, so the draw calls
    // below must map coordinates themselves.
    explicit RecordingEngine(RecordingPaintDevice *device)
        : QPaintEngine(QPaintEngine::AllFeatures), m_device(device)
    { }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &state) override
    {
        // Only the parts flagged dirty are taken; the rest keep their earlier values.
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyFont)
            m_font = state.font();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }
    // Pixmaps leave no record.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // The position is mapped before rounding. The size is -1 for a font set in points rather
        // than pixels.
        m_device->texts.append({item.text(), m_transform.map(p).toPoint(), item.font().pixelSize(),
                                m_pen.color()});
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_device->lines.append({m_transform.map(lines[i]), m_pen.style(), m_pen.color()});
    }
    void drawLines(const QLineF *lines, int count) override
    {
        // Rounding comes after mapping, so fractions survive a scale: 1.5 scaled by 2 gives 3.
        for (int i = 0; i < count; ++i)
            m_device->lines.append(
                    {m_transform.map(lines[i]).toLine(), m_pen.style(), m_pen.color()});
    }
    void drawRects(const QRect *rects, int count) override
    {
        // Under a rotation mapRect() gives the bounding rectangle. Just the brush colour is kept,
        // so an outline's pen is not recorded.
        for (int i = 0; i < count; ++i)
            m_device->rects.append({m_transform.mapRect(rects[i]), m_brush.color()});
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_device->rects.append({m_transform.mapRect(rects[i]).toRect(), m_brush.color()});
    }
    // The fill mode is dropped, and so are pen and brush.
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode) override
    {
        m_device->polygons.append(m_transform.map(QPolygon(QList<QPoint>(points, points + count))));
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        QPolygon polygon;
        for (int i = 0; i < count; ++i)
            polygon << m_transform.map(points[i]).toPoint();
        m_device->polygons.append(polygon);
    }

private:
    RecordingPaintDevice *m_device;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
};

} // namespace

RecordingPaintDevice::RecordingPaintDevice() : m_engine(std::make_unique<RecordingEngine>(this)) { }

RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine *RecordingPaintDevice::paintEngine() const { return m_engine.get(); }

// At 72 dots per inch a point equals a pixel, and 2000 pixels come to about 705 mm, close to the
// 700 reported.
int RecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        return 2000;
    case PdmWidthMM:
    case PdmHeightMM:
        return 700;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 72;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return 0xffffff;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

// Joins the items in drawing order and drops blanks, so the result doesn't depend on how the text
// was split into items.
QString RecordingPaintDevice::visibleText() const
{
    QString all;
    for (const Text &t : texts)
        all += t.text;
    return all.remove(u' ');
}

// Matches a whole item exactly, blanks included, and returns the first one drawn, or null. The
// pointer refers into texts, so further drawing may invalidate it.
const RecordingPaintDevice::Text *RecordingPaintDevice::findText(const QString &text) const
{
    for (const Text &t : texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}
