#include "pictures/picturesize.h"
#include "pictures/readers/picturereaders.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_PictureSize : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusedSize_data();
    void refusedSize();
    void pageSizedPictureLoads();
};

void tst_PictureSize::initTestCase()
{
    PictureSize::raiseDecodingLimit();
    PictureReaders::install();
}

void tst_PictureSize::refusedSize_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("refused"); // invalid: not refused

    // A PNG header that claims 20,000 x 20,000 pixels: 1.6 GB decoded.
    const QByteArray huge = fileBytes(QStringLiteral(HUGE_HEADER_PNG));
    QVERIFY(!huge.isEmpty());
    QTest::newRow("over the limit") << huge << QSize(20000, 20000);
    // A BMP header stating the same, stored top down, with no pixels.
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[14] = 40;
    qToLittleEndian<qint32>(20000, bmp.data() + 18);
    qToLittleEndian<qint32>(-20000, bmp.data() + 22);
    bmp[26] = 1;
    bmp[28] = 32;
    QTest::newRow("BMP over the limit") << bmp << QSize(20000, 20000);
    QTest::newRow("no picture") << QByteArray("not a picture") << QSize();
}

// The size a picture states is refused in a file and on the clipboard alike, with a message
// that names it.
void tst_PictureSize::refusedSize()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, refused);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    QMimeData clipboard;
    clipboard.setData(QStringLiteral("text/plain"), "words");
    clipboard.setData(QStringLiteral("image/png"), bytes);
    const std::optional<QSize> none;
    const std::optional<QSize> expected = refused.isValid() ? std::optional(refused) : none;
    QCOMPARE(PictureSize::refusedSize(path), expected);
    QCOMPARE(PictureSize::refusedSize(&clipboard), expected);
    if (refused.isValid()) {
        QVERIFY(QImage(path).isNull());
        QVERIFY(PictureSize::tooLargeMessage(refused).contains(QStringLiteral("20000 x 20000")));
    }
}

// 6,000 x 6,000 pixels are 144 MB decoded, beyond the toolkit's own limit.
void tst_PictureSize::pageSizedPictureLoads()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.png"));
    {
        QImage large(6000, 6000, QImage::Format_RGB32);
        large.fill(Qt::darkCyan);
        QImageWriter writer(path, "PNG");
        writer.setCompression(1);
        QVERIFY(writer.write(large));
    }
    QVERIFY(!PictureSize::refusedSize(path));
    const QImage loaded(path);
    QCOMPARE(loaded.size(), QSize(6000, 6000));
}

QTEST_MAIN(tst_PictureSize)
#include "tst_picturesize.moc"
