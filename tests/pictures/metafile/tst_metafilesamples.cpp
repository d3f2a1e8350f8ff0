// Metafiles made by other programs, played at 96 dpi beside an independent reader's drawing of
// each (at its own size): clip art must come close to it in colour, cell by cell, and pictures
// of text must carry about as much ink. The files are not part of the repository; the test is
// skipped where they are not found (PARVANE_METAFILE_SAMPLES names their folder).
#include "pictures/metafile/vectorimage.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

constexpr int Cell = 16;

QString samplesFolder()
{
    const QByteArray folder = qgetenv("PARVANE_METAFILE_SAMPLES");
    return folder.isEmpty() ? QStringLiteral(PARVANE_METAFILE_SAMPLES) : QString::fromLocal8Bit(folder);
}

// The picture played at 96 dpi over white, scaled to the size given.
QImage played(const QString &path, QSize size)
{
    CTMetafileAction picture;
    if (!picture.load(path))
        return {};
    const QSize natural = picture.naturalSize(96);
    if (natural.isEmpty())
        return {};
    QImage image(natural, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (!picture.play(&painter, QRect(), 96))
        return {};
    painter.end();
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage reference(const QString &path)
{
    const QImage drawn(path);
    if (drawn.isNull())
        return {};
    QImage image(drawn.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, drawn);
    return image;
}

// The mean, over cells of 16 pixels square, of the difference of the cells' mean colours
// (averaged over red, green and blue), from 0 to 255.
double cellDifference(const QImage &a, const QImage &b)
{
    double total = 0;
    int cells = 0;
    for (int top = 0; top < a.height(); top += Cell) {
        for (int left = 0; left < a.width(); left += Cell) {
            double sums[2][3] = {};
            int pixels = 0;
            for (int y = top; y < std::min(top + Cell, a.height()); ++y) {
                for (int x = left; x < std::min(left + Cell, a.width()); ++x) {
                    const QRgb pa = a.pixel(x, y);
                    const QRgb pb = b.pixel(x, y);
                    sums[0][0] += qRed(pa);
                    sums[0][1] += qGreen(pa);
                    sums[0][2] += qBlue(pa);
                    sums[1][0] += qRed(pb);
                    sums[1][1] += qGreen(pb);
                    sums[1][2] += qBlue(pb);
                    ++pixels;
                }
            }
            double difference = 0;
            for (int c = 0; c < 3; ++c)
                difference += std::abs(sums[0][c] - sums[1][c]) / pixels;
            total += difference / 3;
            ++cells;
        }
    }
    return cells ? total / cells : 0;
}

// How dark the picture is over white, summed over its pixels.
double ink(const QImage &image)
{
    double total = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            total += (765 - qRed(p) - qGreen(p) - qBlue(p)) / 765.0;
        }
    }
    return total;
}

} // namespace

class tst_MetafileSamples : public QObject
{
    Q_OBJECT
private slots:
    void clipArt_data();
    void clipArt();
    void text_data();
    void text();
};

void tst_MetafileSamples::clipArt_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"clock", "wizard", "crown"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_MetafileSamples::clipArt()
{
    QFETCH(QString, name);
    const QDir folder(samplesFolder());
    const QImage expected = reference(folder.filePath(QStringLiteral("reference/%1.png").arg(name)));
    if (expected.isNull())
        QSKIP("the sample metafiles are not here");
    const QImage image = played(folder.filePath(name + QStringLiteral(".wmf")), expected.size());
    QVERIFY(!image.isNull());
    const double difference = cellDifference(image, expected);
    qInfo("%s: mean colour difference %.1f", qPrintable(name), difference);
    QVERIFY2(difference <= 25, qPrintable(QString::number(difference)));
}

void tst_MetafileSamples::text_data()
{
    QTest::addColumn<QString>("name");
    const QDir folder(samplesFolder());
    QStringList names {QStringLiteral("symbol-font-tables")};
    for (const QString &file : folder.entryList({QStringLiteral("equation*.wmf")}, QDir::Files))
        names << QFileInfo(file).completeBaseName();
    for (const QString &name : std::as_const(names))
        QTest::newRow(qPrintable(name)) << name;
}

void tst_MetafileSamples::text()
{
    QFETCH(QString, name);
    const QDir folder(samplesFolder());
    const QImage expected = reference(folder.filePath(QStringLiteral("reference/%1.png").arg(name)));
    if (expected.isNull())
        QSKIP("the sample metafiles are not here");
    const QImage image = played(folder.filePath(name + QStringLiteral(".wmf")), expected.size());
    QVERIFY(!image.isNull());
    const double ratio = ink(image) / std::max(1e-9, ink(expected));
    qInfo("%s: ink %.2f of the reference's", qPrintable(name), ratio);
    QVERIFY2(ratio >= 0.5, qPrintable(QString::number(ratio)));
}

QTEST_MAIN(tst_MetafileSamples)
#include "tst_metafilesamples.moc"
