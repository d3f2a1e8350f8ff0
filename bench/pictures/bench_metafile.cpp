// Metafile decoding and playback speed: a generated placeable metafile of lines, polylines,
// rectangles and ellipses, with pens and brushes created, selected and deleted, decoded and
// played at its natural size at 72 dpi. The median of several runs is printed beside that of
// wmf2gd (Debian's libwmf-bin) converting the same file, when it is installed, and the
// 10,000- and 100,000-record times are compared for linearity. Run by hand; not a test.

#include "pictures/metafile/metafilewriter.h"
#include "pictures/metafile/vectorimage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Runs = 5;

// About `records` records on a 10 x 7.5 inch page at 1440 units per inch.
QByteArray generate(int records)
{
    MetafileWriter w({0, 0, 14400, 10800, 1440}, 4);
    int written = 0;
    for (int i = 0; written < records; ++i) {
        const qint16 x = qint16(i * 37 % 14000);
        const qint16 y = qint16(i * 53 % 10400);
        const int c = i * 29 % 256;
        w.pen(qint16(i % 5), 1, c, 255 - c, (c * 7) % 256).select(0);
        w.brush(qint16(i % 3 == 0 ? 2 : 0), 255 - c, c, 128, qint16(i % 6)).select(1);
        w.moveTo(x, y).lineTo(qint16(x + 300), qint16(y + 200));
        w.record(0x0325,
                 {4, x, y, qint16(x + 100), qint16(y + 300), qint16(x + 250), qint16(y + 50),
                  qint16(x + 400), qint16(y + 350)});
        w.rectangle(x, y, qint16(x + 350), qint16(y + 250));
        w.record(0x0418, {qint16(y + 300), qint16(x + 400), y, x});
        w.record(0x01F0, {0}).record(0x01F0, {1});
        written += 10;
    }
    return w.eof().completeBytes();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double decodeAndPlay(const QString &path)
{
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        const auto start = Clock::now();
        CTMetafileAction picture;
        if (!picture.load(path))
            qFatal("the generated metafile does not decode");
        QImage image(picture.naturalSize(72), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        picture.play(&painter, QRect(), 72);
        painter.end();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(times);
}

// -1 when the reference converter is not installed.
double reference(const QString &converter, const QString &path, const QString &output)
{
    const QString program = QStandardPaths::findExecutable(converter);
    if (program.isEmpty())
        return -1;
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        const auto start = Clock::now();
        QProcess process;
        process.start(program, {QStringLiteral("-o"), output, path});
        process.waitForFinished(-1);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    double ours[2] = {};
    int k = 0;
    for (int records : {10000, 100000}) {
        const QString path = dir.filePath(QStringLiteral("bench_%1.wmf").arg(records));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(generate(records)) < 0)
            qFatal("cannot write the metafile");
        file.close();
        ours[k] = decodeAndPlay(path);
        const double gd = reference(QStringLiteral("wmf2gd"), path, dir.filePath("out.png"));
        std::printf("%6d records: decode and play %8.1f ms", records, ours[k]);
        if (gd >= 0)
            std::printf(", wmf2gd %8.1f ms, ratio %.2f", gd, ours[k] / gd);
        std::printf("\n");
        ++k;
    }
    std::printf("100,000 / 10,000 records: %.2f (linear: at most 11)\n", ours[1] / ours[0]);
    return 0;
}
