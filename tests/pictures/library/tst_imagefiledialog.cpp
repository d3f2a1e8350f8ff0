/*
 * Checks the picture chooser in two ways: its preview pane is driven directly with URLs, and the
 * whole dialog is built once to see how it is put together. The preview tests write real files
 * into one temporary directory that all the test functions share, pass their paths to previewUrl
 * and read the pixmap back from the label. They fix the label at 200 by 200 before the first URL,
 * since the expected sizes follow from it.
 */
#include "pictures/library/imagefiledialog.h"

#include "pictures/metafile/metafilewriter.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class tst_ImageFileDialog : public QObject
{
    Q_OBJECT
private slots:
    void previewFitsTheLabel_data();
    void previewFitsTheLabel();
    void otherFilesClearThePreview();
    void dialogHoldsThePreview();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
};

// Returns the full path so that a call can be nested in the URL given to the preview. A short
// write counts as a failure, and qFatal ends the whole run because QVERIFY cannot be used in a
// function that returns a value.
QString tst_ImageFileDialog::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void tst_ImageFileDialog::previewFitsTheLabel_data()
{
    QTest::addColumn<QString>("kind");
    // A metafile's size is written below as 20 units a pixel in a qint16, so neither side of such
    // a row may exceed 1638.
    QTest::addColumn<QSize>("size"); // raster pixels, or the metafile's natural size
    QTest::addColumn<QSize>("shown");
    // The width is halved to fit 200 and the height follows, 100 to 50. The next row shows that a
    // picture that already fits is not enlarged.
    QTest::newRow("raster, too wide") << "png" << QSize(400, 100) << QSize(200, 50);
    QTest::newRow("raster, small") << "png" << QSize(100, 100) << QSize(100, 100);
    QTest::newRow("metafile, small") << "wmf" << QSize(144, 72) << QSize(144, 72);
    QTest::newRow("metafile, large") << "wmf" << QSize(400, 400) << QSize(200, 200);
}

void tst_ImageFileDialog::previewFitsTheLabel()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(QSize, shown);
    QString path;
    if (kind == QLatin1String("png")) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        path = m_dir.filePath(QStringLiteral("picture.png"));
        QVERIFY(image.save(path, "PNG"));
    } else {
        // 1440 units per inch: 20 units a pixel at 72 dpi.
        path = write(
                QStringLiteral("picture.wmf"),
                MetafileWriter({0, 0, qint16(size.width() * 20), qint16(size.height() * 20), 1440})
                        .eof()
                        .bytes());
    }
    CTImageFileDialog::Preview preview;
    preview.label()->resize(200, 200);
    preview.previewUrl(QUrl::fromLocalFile(path));
    QCOMPARE(preview.label()->pixmap().size(), shown);
}

void tst_ImageFileDialog::otherFilesClearThePreview()
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString picture = m_dir.filePath(QStringLiteral("small.png"));
    QVERIFY(image.save(picture, "PNG"));
    CTImageFileDialog::Preview preview;
    preview.label()->resize(200, 200);
    preview.previewUrl(QUrl::fromLocalFile(picture));
    // Proves there is a picture to lose; otherwise the later checks for a null pixmap could pass
    // without anything having been cleared.
    QVERIFY(!preview.label()->pixmap().isNull());
    // A remote address changes nothing.
    preview.previewUrl(QUrl(QStringLiteral("http://example.org/a.png")));
    QVERIFY(!preview.label()->pixmap().isNull());
    preview.previewUrl(QUrl::fromLocalFile(write(QStringLiteral("notes.txt"), "plain text\n")));
    QVERIFY(preview.label()->pixmap().isNull());
    // A metafile that does not decode clears it too.
    preview.previewUrl(QUrl::fromLocalFile(picture));
    // The good picture was loaded again just before, so a blank label here is the work of this
    // file and not left from the text file.
    preview.previewUrl(QUrl::fromLocalFile(write(
            QStringLiteral("broken.wmf"), MetafileWriter({0, 0, 100, 100, 10}).eof().bytes())));
    QVERIFY(preview.label()->pixmap().isNull());
}

void tst_ImageFileDialog::dialogHoldsThePreview()
{
    CTImageFileDialog dialog(m_dir.path(), QStringLiteral("All types (*.png)"));
    // The preview can only be placed inside the toolkit's own dialog, as a native one takes no
    // extra widgets.
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog.viewMode(), QFileDialog::List);
    QVERIFY(dialog.preview());
    QVERIFY(dialog.isAncestorOf(dialog.preview()));
    QCOMPARE(dialog.sizeIncrement(), QSize(8, 6));
}

QTEST_MAIN(tst_ImageFileDialog)
#include "tst_imagefiledialog.moc"
