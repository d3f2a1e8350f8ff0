/*
 * Checks the picture kept behind a widget and the painters it hands out. Mapping and resizing are
 * tested on a buffer without a widget, by reading pixels from its image. Fonts, resolution and
 * repainting are tested through a small widget whose paint event counts itself and then lets the
 * buffer paint.
 */
#include "views/backbuffer.h"

#include <QTest>

namespace {

// A widget whose paint events are counted and whose screen reports a fixed resolution.
class Surface : public QWidget
{
    int m_dpi; // before the buffer, which reads it

public:
    explicit Surface(int dpi = 96) : m_dpi(dpi) { }
    // Built after the QWidget base, so a metric the buffer asks for during construction already
    // reaches the override below.
    BackBuffer buffer {this, QSize(100, 80)};
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        buffer.paint(event);
    }
    int metric(PaintDeviceMetric m) const override
    {
        if (m == PdmDpiX || m == PdmDpiY)
            return m_dpi;
        return QWidget::metric(m);
    }
};

} // namespace

class tst_BackBuffer : public QObject
{
    Q_OBJECT
private slots:
    void painterMapsWindowOntoViewport();
    void emptyMappingGivesNoPainter_data();
    void emptyMappingGivesNoPainter();
    void painterStartsLikeAWidgetPainter();
    void finishedPainterRepaintsWidget();
    void resizeKeepsPicture();
};

void tst_BackBuffer::painterMapsWindowOntoViewport()
{
    BackBuffer buffer(nullptr, QSize(300, 200));
    buffer.image().fill(Qt::white);
    {
        // 100 x 50 document units shown at 200 % from (20, 10) on.
        auto p = buffer.painter(QRect(0, 0, 100, 50), QRect(20, 10, 200, 100));
        QVERIFY(p);
        // Two pixels to the unit: the square covers x 20 to 39 and y 10 to 29, so columns 19 and
        // 40 are the first white ones beside it.
        p->fillRect(QRect(0, 0, 10, 10), Qt::red);
    }
    const QImage &image = buffer.image();
    QCOMPARE(image.pixel(20, 10), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(39, 29), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(40, 29), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(19, 10), qRgb(255, 255, 255));
}

void tst_BackBuffer::emptyMappingGivesNoPainter_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("viewport");
    QTest::newRow("empty viewport") << QRect(0, 0, 10, 10) << QRect(5, 5, 0, 10);
    QTest::newRow("window of no width") << QRect(0, 0, 0, 10) << QRect(5, 5, 10, 10);
}

void tst_BackBuffer::emptyMappingGivesNoPainter()
{
    QFETCH(QRect, window);
    QFETCH(QRect, viewport);
    BackBuffer buffer(nullptr, QSize(50, 50));
    QVERIFY(!buffer.painter(window, viewport));
    QVERIFY(!BackBuffer().painter());
}

// Code written for painters on widgets relies on the widget's font and colours and a pen one
// pixel wide; points on the picture must be as large as on the widget.
void tst_BackBuffer::painterStartsLikeAWidgetPainter()
{
    Surface surface(120);
    QFont font(QStringLiteral("helvetica"));
    font.setPointSize(17);
    surface.setFont(font);
    QPalette palette = surface.palette();
    palette.setColor(QPalette::WindowText, Qt::darkGreen);
    surface.setPalette(palette);

    auto p = surface.buffer.painter();
    QCOMPARE(p->font().pointSize(), 17);
    QCOMPARE(p->pen().color(), QColor(Qt::darkGreen));
    // Width 0 is Qt's cosmetic pen: one pixel at any scale, where width 1 would grow to 2 pixels
    // at 200 %.
    QCOMPARE(p->pen().widthF(), 0.0);
    QCOMPARE(p->pen().capStyle(), Qt::FlatCap);
    QVERIFY(!p->testRenderHint(QPainter::Antialiasing));
    // Points turn into pixels through the image's resolution: 17 points are about 28 pixels at 120
    // dpi, but only about 23 at 96.
    QCOMPARE(surface.buffer.image().logicalDpiX(), 120);
    QCOMPARE(surface.buffer.image().logicalDpiY(), 120);
}

void tst_BackBuffer::finishedPainterRepaintsWidget()
{
    Surface surface;
    surface.resize(100, 80);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    QTRY_VERIFY(surface.paints > 0);
    const int before = surface.paints;
    // The painter is a temporary that dies at the end of the statement; that end has to bring the
    // repaint.
    surface.buffer.painter()->drawLine(0, 0, 50, 50);
    QTRY_VERIFY(surface.paints > before);

    // Refreshing the picture from paintEvent must not ask for yet another paint.
    const int settled = surface.paints;
    surface.buffer.paintEventPainter()->drawLine(0, 0, 50, 50);
    // A repaint asked for with update() would wait in the event queue; running the queue lets it
    // show up in the count.
    QCoreApplication::processEvents();
    QCOMPARE(surface.paints, settled);
}

void tst_BackBuffer::resizeKeepsPicture()
{
    BackBuffer buffer(nullptr, QSize(20, 20));
    buffer.image().fill(Qt::blue);
    // Wider but lower: columns 0 to 19 keep the blue, 20 to 29 are new and yellow, and rows from
    // 10 on are cut off.
    buffer.resize(QSize(30, 10), Qt::yellow);
    QCOMPARE(buffer.size(), QSize(30, 10));
    QCOMPARE(buffer.image().format(), QImage::Format_RGB32);
    QCOMPARE(buffer.image().pixel(19, 9), qRgb(0, 0, 255));
    QCOMPARE(buffer.image().pixel(20, 9), qRgb(255, 255, 0));
}

QTEST_MAIN(tst_BackBuffer)
#include "tst_backbuffer.moc"
