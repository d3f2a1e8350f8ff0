/*
 * Tests that the preview window scales a picture down to fit, centres it and names the scale in
 * its caption, first as bare matrix arithmetic and then on live windows. Pictures are written to a
 * temporary folder shared by the tests and loaded back by path. Most window checks compare the
 * kept image and its numbers; one reads the pixels back from the screen. Resizing, painting and
 * closing are awaited through the event loop, so a retrying check comes before the plain ones that
 * depend on it.
 */
#include "pictures/library/fitmatrix.h"
#include "pictures/library/previewviewer.h"

#include "pictures/metafile/metafilewriter.h"

#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

class tst_PreviewViewer : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs a slot ending in _data first, then the slot of the same name once for each row
    // it added.
    void fitMatrixCentres_data();
    void fitMatrixCentres();
    void firstPictureSizesTheWindow_data();
    void firstPictureSizesTheWindow();
    void resizingRefits();
    void vectorPictureIsRedrawn();
    void emptyPictureKeepsTheCaption();
    void closingClearsTheOwnersPointer();
    void shownWindowDrawsItsPicture();
    void escapeCloses();

private:
    QString raster(int w, int h);
    QTemporaryDir m_dir;
};

QString tst_PreviewViewer::raster(int w, int h)
{
    // The name comes from the size alone, so asking for the same size again rewrites the same file
    // with the same red picture.
    const QString path = m_dir.filePath(QStringLiteral("%1x%2.png").arg(w).arg(h));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path, "PNG");
    return path;
}

void tst_PreviewViewer::fitMatrixCentres_data()
{
    // The six numbers go to fitMatrix by position: content width and height, box width and height,
    // margin, extra margin.
    QTest::addColumn<QList<double>>("arguments");
    QTest::addColumn<QTransform>("expected");
    // The tighter side sets the scale: 400/800 = 0.5 against 400/400 = 1. The content becomes 200
    // high, leaving (400 - 200) / 2 = 100 above it.
    QTest::newRow("wide content") << QList<double> {800, 400, 400, 400, 0, 0}
                                  << QTransform(0.5, 0, 0, 0.5, 0, 100);
    QTest::newRow("tall box") << QList<double> {800, 400, 300, 600, 0, 0}
                              << QTransform(0.375, 0, 0, 0.375, 0, 225);
    QTest::newRow("tall content") << QList<double> {100, 200, 200, 200, 0, 0}
                                  << QTransform(1, 0, 0, 1, 50, 0);
    // Icon thumbnails: a margin of 1 in a 63 x 63 box.
    QTest::newRow("margin") << QList<double> {122, 61, 63, 63, 1, 0}
                            << QTransform(0.5, 0, 0, 0.5, 1, 16.25);
    // The margin is taken off both sides and the extra one once: 68 - 2 * 4 - 4 = 56. Both offsets
    // are then 4 + 4 = 8, which leaves 4 at the far edges.
    QTest::newRow("extra margin") << QList<double> {60, 60, 68, 68, 4, 4}
                                  << QTransform(56.0 / 60, 0, 0, 56.0 / 60, 4 + 4 + 0, 8);
}

void tst_PreviewViewer::fitMatrixCentres()
{
    QFETCH(QList<double>, arguments);
    QFETCH(QTransform, expected);
    const auto &a = arguments;
    QCOMPARE(fitMatrix(a[0], a[1], a[2], a[3], a[4], a[5]), expected);
}

void tst_PreviewViewer::firstPictureSizesTheWindow_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("scaled");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("caption");
    QTest::newRow("fits") << QSize(200, 100) << QSize(200, 100) << QSize(200, 100) << 0
                          << QStringLiteral("Image percentage - 100%");
    // Here the window stays at 400 x 400 and the picture is halved, where the smaller one above
    // shrinks the window to its own size.
    QTest::newRow("too wide") << QSize(800, 400) << QSize(400, 400) << QSize(400, 200) << 100
                              << QStringLiteral("Image percentage - 50%");
}

void tst_PreviewViewer::firstPictureSizesTheWindow()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, window);
    QFETCH(QSize, scaled);
    QFETCH(int, dy);
    QFETCH(QString, caption);
    auto *viewer = new CTPreviewViewer;
    QCOMPARE(viewer->geometry(), QRect(300, 300, 400, 400));
    viewer->setPicture(raster(picture.width(), picture.height()), true);
    QCOMPARE(viewer->size(), window);
    QCOMPARE(viewer->scaledSize(), scaled);
    QCOMPARE(viewer->windowTitle(), caption);
    QCOMPARE(int(viewer->fitMatrix().dy()), dy);
    QCOMPARE(viewer->shown().size(), window);
    // Row dy is the picture's first row, so a picture drawn lower than the matrix says fails here.
    QCOMPARE(viewer->shown().pixel(window.width() / 2, dy), qRgb(255, 0, 0));
    delete viewer;
}

void tst_PreviewViewer::resizingRefits()
{
    // A viewer on the stack must not be closed by the test, since closing deletes it.
    CTPreviewViewer viewer;
    viewer.setPicture(raster(800, 400), true);
    viewer.show();
    viewer.resize(300, 600);
    // Waits until the resize has reached the viewer; the plain checks below rely on that.
    QTRY_COMPARE(viewer.scaledSize(), QSize(300, 150));
    QCOMPARE(int(viewer.fitMatrix().dy()), 225);
    // 300 / 800 is 37.5%, and the caption drops the fraction.
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Image percentage - 37%"));
    // The picture fills rows 225 to 374 (225 + 150 - 1), so row 224 must still be background.
    QCOMPARE(viewer.shown().pixel(150, 224) == qRgb(255, 0, 0), false);
    QCOMPARE(viewer.shown().pixel(150, 225), qRgb(255, 0, 0));
    QCOMPARE(viewer.shown().pixel(150, 374), qRgb(255, 0, 0));
}

void tst_PreviewViewer::vectorPictureIsRedrawn()
{
    // One inch by half an inch with a one-unit line across the middle.
    const QString path = m_dir.filePath(QStringLiteral("line.wmf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(MetafileWriter({0, 0, 144, 72, 144}, 1)
                       .pen(0, 1, 0, 0, 0)
                       .select(0)
                       .moveTo(0, 36)
                       .lineTo(144, 36)
                       .eof()
                       .bytes());
    // Closing flushes the records to disk before the viewer reads the file.
    file.close();
    CTPreviewViewer viewer;
    viewer.setPicture(path, false);
    // 144 units to the inch come out as 72 pixels, so the first drawing has half a pixel to a
    // unit.
    QCOMPARE(viewer.size(), QSize(72, 36));
    viewer.show();
    viewer.resize(288, 288);
    QTRY_COMPARE(viewer.scaledSize(), QSize(288, 144));
    // Drawn anew at two pixels a unit, the one-unit pen is two pixels wide, where the picture
    // scaled up from its first size would be four.
    int black = 0;
    // Counts pure black down one column; a pixel blended to grey would not count.
    for (int y = 0; y < viewer.shown().height(); ++y)
        black += viewer.shown().pixel(100, y) == qRgb(0, 0, 0) ? 1 : 0;
    QCOMPARE(black, 2);
}

void tst_PreviewViewer::emptyPictureKeepsTheCaption()
{
    CTPreviewViewer viewer;
    viewer.setPicture(raster(200, 100), true);
    // A null image empties the scaled size but leaves the last caption standing.
    viewer.setPixmap(QImage());
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Image percentage - 100%"));
    QVERIFY(viewer.scaledSize().isEmpty());
    viewer.setPicture(m_dir.filePath(QStringLiteral("missing.wmf")), false);
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Image percentage - 100%"));
}

void tst_PreviewViewer::closingClearsTheOwnersPointer()
{
    QWidget owner;
    QPointer<CTPreviewViewer> viewer = new CTPreviewViewer;
    viewer->setOwner(&owner);
    viewer->show();
    viewer->close(); // deletes itself
    // QPointer turns null once the viewer is destroyed. The retry runs the event loop, so a
    // deletion put off until then is seen too.
    QTRY_VERIFY(viewer.isNull());
}

// What the window puts on screen once shown, not only what it keeps to show.
void tst_PreviewViewer::shownWindowDrawsItsPicture()
{
    CTPreviewViewer viewer;
    viewer.setPicture(raster(200, 100), true);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    auto onScreen = [&viewer](QPoint at) {
        // Grabs the window afresh on each call, so the retrying checks see later repaints.
        return viewer.screen()->grabWindow(viewer.winId()).toImage().pixel(at);
    };
    QTRY_COMPARE(onScreen(QPoint(100, 50)), qRgb(255, 0, 0));
    // A second picture replaces the first on screen, as in its caption.
    const QString green = m_dir.filePath(QStringLiteral("green.png"));
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(green));
    viewer.setPicture(green, true);
    // The 100 x 100 picture, centred in a window still 200 wide, covers columns 50 to 149, so this
    // point lies inside it.
    QTRY_COMPARE(onScreen(QPoint(100, 50)), qRgb(0, 255, 0));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("Image percentage - 100%"));
}

void tst_PreviewViewer::escapeCloses()
{
    // Made with new because Escape ends in the viewer deleting itself; the test must not delete it
    // again.
    QPointer<CTPreviewViewer> viewer = new CTPreviewViewer;
    viewer->setPicture(raster(200, 100), true);
    viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer.data()));
    QTest::keyClick(viewer.data(), Qt::Key_Escape);
    QTRY_VERIFY(viewer.isNull());
}

// The test class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(tst_PreviewViewer)
#include "tst_previewviewer.moc"
