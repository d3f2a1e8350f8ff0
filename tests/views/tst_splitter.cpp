/*
 * Checks what a CTSplitter handle paints, in both orientations, by rendering it onto magenta and
 * listing the lines whose colour changed. The data function supplies one orientation per run of
 * the test. Each run first measures the band with drawing on, then expects no changed lines once
 * it is off.
 */
#include "views/splitter.h"

#include <QStyle>
#include <QStyleFactory>
#include <QTest>

namespace {

// What one handle draws of its own, on a magenta ground.
QImage handlePicture(QSplitterHandle *handle)
{
    QImage image(handle->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    // Empty flags leave out DrawWindowBackground, so pixels the handle does not paint stay
    // magenta.
    handle->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The columns (or rows, across a vertical splitter's handle) where anything was drawn.
QList<int> drawnLines(const QImage &image, Qt::Orientation orientation)
{
    QList<int> drawn;
    const bool columns = orientation == Qt::Horizontal;
    const int count = columns ? image.width() : image.height();
    const int across = columns ? image.height() : image.width();
    // One differing pixel is enough to record a line. Indexes come out ascending and without
    // repeats, so the caller can read the band's edges from first() and last().
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < across; ++j) {
            const QRgb pixel = columns ? image.pixel(i, j) : image.pixel(j, i);
            if (pixel != QColor(Qt::magenta).rgb()) {
                drawn << i;
                break;
            }
        }
    }
    return drawn;
}

} // namespace

class tst_Splitter : public QObject
{
    Q_OBJECT
private slots:
    void handleDrawing_data();
    void handleDrawing();
};

void tst_Splitter::handleDrawing_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::newRow("side by side") << Qt::Horizontal;
    QTest::newRow("stacked") << Qt::Vertical;
}

void tst_Splitter::handleDrawing()
{
    QFETCH(Qt::Orientation, orientation);
    // Declared before the splitter so that the style outlives it; the splitter is handed only the
    // raw pointer.
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    CTSplitter splitter(nullptr, orientation, windows.get(), true, "splitter");
    QCOMPARE(splitter.objectName(), QStringLiteral("splitter"));
    splitter.setHandleWidth(12);
    QWidget left(&splitter);
    QWidget right(&splitter);
    splitter.resize(200, 200);
    splitter.show();
    QSplitterHandle *handle = splitter.handle(1);

    // Under the Windows style only a 4-pixel band across the middle of the handle.
    const QList<int> drawn = drawnLines(handlePicture(handle), orientation);
    QVERIFY(!drawn.isEmpty());
    QVERIFY2(drawn.first() >= 4 && drawn.last() <= 7, qPrintable(QString::number(drawn.first())));

    splitter.setDrawHandle(false);
    QVERIFY(!splitter.drawHandle());
    QVERIFY(drawnLines(handlePicture(handle), orientation).isEmpty());
}

QTEST_MAIN(tst_Splitter)
#include "tst_splitter.moc"
