/*
 * Decodes sample pictures and compares them pixel by pixel with a PAM file that holds the expected
 * result. Qt Test runs initTestCase first, then each test slot once per row filled in by the slot
 * of the same name ending in _data. The picture rows go through CTPixmap from a file and through
 * QImage from bytes in memory, and both routes must agree with the same PAM. Other rows check that
 * certain files are refused by both routes, and that the format is found from the content when the
 * suffix is wrong or absent.
 */
#include "document/itemlist.h"
#include "pictures/picturesize.h"
#include "pictures/pixmap.h"
#include "pictures/readers/picturereaders.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString picturePath(const QString &name) { return QStringLiteral(PICTURE_DATA "/") + name; }

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file. For a PAM,
    // expectedPixels then finds no header end and returns a null image.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pixels a picture must show, as the script beside the pictures wrote them: a PAM file of
// RGBA at 8 or 16 bits.
QImage expectedPixels(const QString &path)
{
    const QByteArray bytes = fileBytes(path);
    const QByteArray end = QByteArrayLiteral("ENDHDR\n");
    // This is the offset of the marker, so the pixels begin end.size(), or 7, bytes later.
    const qsizetype data = bytes.indexOf(end);
    if (data < 0)
        return {};
    int width = 0;
    int height = 0;
    int maxval = 0;
    for (const QByteArray &line : bytes.left(data).split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        // Skips lines such as the leading P7. Two-word lines with other keys fall through the
        // chain below and are ignored.
        if (words.size() != 2)
            continue;
        if (words[0] == "WIDTH")
            width = words[1].toInt();
        else if (words[0] == "HEIGHT")
            height = words[1].toInt();
        else if (words[0] == "MAXVAL")
            maxval = words[1].toInt();
    }
    const int sampleSize = maxval > 255 ? 2 : 1;
    const auto *pixels = reinterpret_cast<const uchar *>(bytes.constData() + data + end.size());
    // The loop below reads without further checks, so the data must have exactly the stated size:
    // 3 x 2 pixels at 16 bits need 3 * 2 * 4 * 2 = 48 bytes. The cast keeps the product from
    // overflowing an int.
    if (width <= 0 || height <= 0
        || bytes.size() - data - end.size() != qsizetype(width) * height * 4 * sampleSize)
        return {};
    // This format holds four 16-bit values a pixel in the order red, green, blue, alpha, as the
    // PAM does, and is not premultiplied, so colour under transparent pixels is kept.
    QImage image(width, height, QImage::Format_RGBA64);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint16 *>(image.scanLine(y));
        for (int i = 0; i < width * 4; ++i) {
            const uchar *sample = pixels + (qsizetype(y) * width * 4 + i) * sampleSize;
            // 16-bit samples are stored high byte first: 0x12 0x34 gives 0x1234. Multiplying an
            // 8-bit sample by 257 repeats its byte, so 0x80 becomes 0x8080 and 255 becomes 65535.
            line[i] = sampleSize == 2 ? quint16(sample[0] << 8 | sample[1])
                                      : quint16(sample[0] * 257);
        }
    }
    return image;
}

// The first pixel where the two differ, or an empty string.
QString firstDifference(const QImage &shown, const QImage &expected)
{
    // Equal sizes let the loop read both images at the same coordinates. A picture that failed to
    // decode is reported here as 0 x 0.
    if (shown.size() != expected.size())
        return QStringLiteral("size %1 x %2, expected %3 x %4")
                .arg(shown.width())
                .arg(shown.height())
                .arg(expected.width())
                .arg(expected.height());
    // Only the shown picture is converted; the expected one must already be RGBA64, as
    // expectedPixels returns it.
    const QImage rgba = shown.convertToFormat(QImage::Format_RGBA64);
    for (int y = 0; y < rgba.height(); ++y) {
        for (int x = 0; x < rgba.width(); ++x) {
            const QRgba64 a = reinterpret_cast<const QRgba64 *>(rgba.constScanLine(y))[x];
            const QRgba64 b = reinterpret_cast<const QRgba64 *>(expected.constScanLine(y))[x];
            // There is no tolerance, and the colour of a fully transparent pixel counts too.
            if (a != b)
                return QStringLiteral("(%1, %2) is %3 %4 %5 %6, expected %7 %8 %9 %10")
                        .arg(x)
                        .arg(y)
                        .arg(a.red())
                        .arg(a.green())
                        .arg(a.blue())
                        .arg(a.alpha())
                        .arg(b.red())
                        .arg(b.green())
                        .arg(b.blue())
                        .arg(b.alpha());
        }
    }
    return {};
}

} // namespace

class tst_PictureReaders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pictureIsShownAsStored_data();
    void pictureIsShownAsStored();
    void unreadableKindIsRefused_data();
    void unreadableKindIsRefused();
    void formatIsNamedByContent_data();
    void formatIsNamedByContent();

private:
    // A member and not a local of initTestCase, because setCurrent is given its address and the
    // later slots run after that one returns.
    CTItemList m_items;
};

void tst_PictureReaders::initTestCase()
{
    PictureSize::raiseDecodingLimit();
    PictureReaders::install();
    CTItemList::setCurrent(&m_items);
}

// Each row needs a PAM file beside the picture with the same name up to the first dot.
void tst_PictureReaders::pictureIsShownAsStored_data()
{
    QTest::addColumn<QString>("name");
    // 16-bit colour with a transparent colour key; the same key at 8 bits, in grey and in a
    // palette, and 16-bit colour without key, which were right before.
    for (const char *name : {"rgb16-trns.png", "rgb8-trns.png", "grey16-trns.png", "pal8-trns.png",
                             "rgb16.png", "rgba16.png", "grey2.png", "rgb8-interlaced.png"})
        QTest::newRow(name) << QString::fromLatin1(name);
    // Colour masks of every width and place, the common ones among them.
    for (const char *name :
         {"rgb16-231.bmp", "rgb16-3103.bmp", "rgb32-111110.bmp", "rgb32-7187.bmp",
          "rgba16-1924.bmp", "rgba16-5551.bmp", "rgba16-4444.bmp", "rgba32-1010102.bmp",
          "rgba32-alphabitfields.bmp", "rgb16-565.bmp", "rgb16-555.bmp", "rgb32-888.bmp"})
        QTest::newRow(name) << QString::fromLatin1(name);
    // Colour tables: OS/2 headers (a short one among them), stored top down.
    for (const char *name : {"pal1.bmp", "pal4.bmp", "pal8.bmp", "pal8-topdown.bmp", "pal8-os2.bmp",
                             "pal8-os2-short.bmp"})
        QTest::newRow(name) << QString::fromLatin1(name);
    // Run lengths that skip pixels, and damaged files: what the data does not give shows the
    // table's first colour, or black.
    for (const char *name :
         {"pal8-rle-skip.bmp", "pal4-rle-skip.bmp", "pal8-rle-overrun.bmp", "pal4-rle-overrun.bmp",
          "pal8-rle-cut.bmp", "pal8-cut.bmp", "pal4-cut.bmp", "rgb24-cut.bmp", "pal4-badindex.bmp"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// As a picture inserted from a file shows it, and as a picture pasted from another program is
// decoded from the clipboard's bytes.
void tst_PictureReaders::pictureIsShownAsStored()
{
    QFETCH(QString, name);
    const QString path = picturePath(name);
    // pal8-rle-cut.bmp is compared with pal8-rle-cut.pam. Pictures that differ only in suffix
    // would share one PAM.
    const QImage expected
            = expectedPixels(picturePath(name.section(u'.', 0, 0) + QStringLiteral(".pam")));
    // Stops at a missing or malformed PAM, which would otherwise look like a size difference.
    QVERIFY(!expected.isNull());

    CTPixmap picture;
    picture.load(path, true);
    // Passes only if the zeros yield the picture at its own pixel size.
    const QString inserted = firstDifference(*picture.scaledPixmap(0, 0, true), expected);
    QVERIFY2(inserted.isEmpty(), qPrintable(inserted));
    // The file's bytes must be kept unchanged, even when the picture is damaged.
    QCOMPARE(picture.storedBytes(), fileBytes(path));

    // No format is passed, so the reader has to be found from the bytes alone.
    const QString pasted = firstDifference(QImage::fromData(fileBytes(path)), expected);
    QVERIFY2(pasted.isEmpty(), qPrintable(pasted));
}

void tst_PictureReaders::unreadableKindIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("JPEG inside a BMP") << QStringLiteral("refused-jpeg.bmp");
    QTest::newRow("64 bits a pixel") << QStringLiteral("refused-64bit.bmp");
    QTest::newRow("two planes") << QStringLiteral("refused-planes.bmp");
    // Missing pixel data in a BMP is tolerated by the rows of pictureIsShownAsStored, but a cut
    // header is not.
    QTest::newRow("header cut short") << QStringLiteral("refused-header.bmp");
    QTest::newRow("PNG cut short") << QStringLiteral("refused-cut.png");
}

void tst_PictureReaders::unreadableKindIsRefused()
{
    QFETCH(QString, name);
    CTPixmap picture;
    picture.load(picturePath(name), true);
    QVERIFY(!picture.isDecoded());
    QVERIFY(QImage::fromData(fileBytes(picturePath(name))).isNull());
}

void tst_PictureReaders::formatIsNamedByContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("BMP") << "rgb16-231.bmp"
                         << "picture.bmp" << QByteArray("bmp");
    QTest::newRow("PNG") << "rgb16-trns.png"
                         << "picture.png" << QByteArray("png");
    QTest::newRow("BMP named .png") << "pal8.bmp"
                                    << "picture.png" << QByteArray("bmp");
    QTest::newRow("no suffix") << "rgb8-trns.png"
                               << "Timage3_PNG" << QByteArray("png");
}

// The format name makes the alias of a picture inserted from a file.
void tst_PictureReaders::formatIsNamedByContent()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    // QFile::copy does not overwrite, so each row copies into a fresh temporary directory.
    QVERIFY(QFile::copy(picturePath(name), path));
    QCOMPARE(QImageReader::imageFormat(path), format);
    // Naming the format may need only the first bytes; loading shows that the whole picture
    // decodes under this file name.
    QVERIFY(!QImage(path).isNull());
}

// Defines main, which creates the application object before the test object runs. The moc output
// is included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_PictureReaders)
#include "tst_picturereaders.moc"
