// Metafile decoding and playback speed: a generated placeable metafile of lines, polylines,
// rectangles and ellipses, with pens and brushes created, selected and deleted, decoded and
// played at its natural size at 72 dpi onto one canvas of that size (only the decoding and
// playing are timed, in processor time of the bench's thread, so that time the machine gives to
// other programs does not count). The 10,000-record file is played ten times for each play of
// the 100,000-record file, so that both samples hold as many records and take about as long, and
// the samples alternate; each pair gives a growth, the large play's time over a tenth of the
// small ones'. Printed for each size: the first (cold) play and the median of the plays; the
// median growth must stay within 11. Then the 100,000-record file decoded and played by a
// process of its own from start to exit, beside wmf2gd (Debian's libwmf-bin, when installed)
// converting it with its progress output discarded: the median of ours must not exceed wmf2gd's.
// Usage: bench_metafile [runs]   (default 7); a run with "--play <file>" plays one file and exits

#include "pictures/metafile/metafilewriter.h"
#include "pictures/metafile/vectorimage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr double linearBound = 11;
constexpr double referenceBound = 1.0;

// The generated page: 10 x 7.5 inches at 1440 units per inch, played at 72 dpi.
constexpr MetafileBounds page {0, 0, 14400, 10800, 1440};
constexpr unsigned int dpi = 72;

// About `records` records on the page.
QByteArray generate(int records)
{
    MetafileWriter w(page, 4);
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

QSize pageSize()
{
    return QSize(page.right * dpi / page.unitsPerInch, page.bottom * dpi / page.unitsPerInch);
}

bool play(const QString &path)
{
    CTMetafileAction picture;
    if (!picture.load(path))
        return false;
    QImage image(picture.naturalSize(dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.play(&painter, QRect(), dpi);
    return true;
}

// Processor time of the calling thread, in milliseconds.
double threadMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Milliseconds of decoding the file and playing it onto the canvas, which is cleared first;
// -1 when the file does not decode to a picture of the canvas's size. Clearing the canvas and
// freeing the picture are left out of the time.
double timedPlay(const QString &path, QImage &canvas)
{
    canvas.fill(Qt::white);
    CTMetafileAction picture;
    QPainter painter(&canvas);
    const double start = threadMilliseconds();
    if (!picture.load(path) || picture.naturalSize(dpi) != canvas.size()
        || !picture.play(&painter, QRect(), dpi))
        return -1;
    return threadMilliseconds() - start;
}

// Milliseconds of a process from its start to its exit, its output discarded; -1 when it did
// not run or failed.
double timedProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--play") == 0)
        return play(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    const int runs = argc > 1 ? std::max(QByteArray(argv[1]).toInt(), 5) : 7;

    QTemporaryDir dir;
    const int records[2] = {10000, 100000};
    QString paths[2];
    for (int k = 0; k < 2; ++k) {
        paths[k] = dir.filePath(QStringLiteral("bench_%1.wmf").arg(records[k]));
        QFile file(paths[k]);
        if (!file.open(QIODevice::WriteOnly) || file.write(generate(records[k])) < 0) {
            std::fprintf(stderr, "cannot write the metafile\n");
            return 1;
        }
    }

    // plays[k] holds every play of file k; a sample is the sum of `repeats` plays in a row.
    // The first rounds fault in the memory of the large picture's records (the allocator maps
    // fresh pages for it, then grows its heap to hold it again): they give the cold plays and
    // no growth.
    constexpr int repeats[2] = {10, 1};
    constexpr int warmRounds = 2;
    QImage canvas(pageSize(), QImage::Format_RGB32);
    std::vector<double> plays[2];
    std::vector<double> growths;
    for (int i = 0; i < warmRounds + runs; ++i) {
        double sample[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            for (int r = 0; r < repeats[k]; ++r) {
                const double time = timedPlay(paths[k], canvas);
                if (time < 0) {
                    std::fprintf(stderr, "the generated metafile does not decode\n");
                    return 1;
                }
                plays[k].push_back(time);
                sample[k] += time;
            }
        }
        if (i >= warmRounds)
            growths.push_back(sample[1] / (sample[0] / repeats[0]));
    }
    for (int k = 0; k < 2; ++k) {
        const std::vector<double> warm(plays[k].begin() + warmRounds * repeats[k], plays[k].end());
        std::printf("%6d records: decode and play, first %8.1f ms, median of %zu %8.1f ms\n",
                    records[k], plays[k].front(), warm.size(), median(warm));
    }
    const double growth = median(growths);
    bool ok = growth <= linearBound;
    std::printf("100,000 / 10,000 records: %.2f, median of %d (at most %.0f)  %s\n", growth, runs,
                linearBound, ok ? "ok" : "TOO SLOW");

    const QString converter = QStandardPaths::findExecutable(QStringLiteral("wmf2gd"));
    if (converter.isEmpty()) {
        std::printf("wmf2gd is not installed (it comes with libwmf-bin): no comparison\n");
        return ok ? 0 : 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    const QString output = dir.filePath(QStringLiteral("out.png"));
    std::vector<double> ours, theirs;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(timedProcess(self, {QStringLiteral("--play"), paths[1]}));
        theirs.push_back(timedProcess(converter, {QStringLiteral("-o"), output, paths[1]}));
    }
    if (*std::min_element(ours.begin(), ours.end()) < 0
        || *std::min_element(theirs.begin(), theirs.end()) < 0) {
        std::fprintf(stderr, "a process failed on the 100,000-record file\n");
        return 1;
    }
    const double ratio = median(ours) / median(theirs);
    const bool close = ratio <= referenceBound;
    std::printf("100,000 records as a whole process: ours %8.1f ms, wmf2gd %8.1f ms, ratio %.2f "
                "(at most %.1f)  %s\n",
                median(ours), median(theirs), ratio, referenceBound, close ? "ok" : "TOO SLOW");
    return ok && close ? 0 : 1;
}
