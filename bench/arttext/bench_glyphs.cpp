// Glyph outline speed: every glyph of DejaVuSans.ttf by index through our reader (point
// decoding, flattening and the warp, no painting, no regions), beside FreeType loading the same
// glyphs (bench_freetype). Prints both medians; ours should stay within twice FreeType's time.
// Run by hand; not a test.
#include "../common/benchdocument.h"
#include "arttext/truetype/ttfglyphreader.h"
#include "arttext/truetype/ttftables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 9;
const char *const fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

int glyphCount(std::span<const uchar> bytes)
{
    readTableDirectory(*readShort(bytes, 4), bytes);
    const TTFTables tables = tableSet();
    const auto format = readUShort(tables.head.in(bytes), 50);
    const std::size_t entry = format && *format == 0 ? 2 : 4;
    return int(tables.loca.length / entry) - 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QFile file(QString::fromLatin1(fontPath));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", fontPath);
    const QByteArray data = file.readAll();
    const std::span<const uchar> bytes(reinterpret_cast<const uchar *>(data.constData()),
                                       std::size_t(data.size()));
    const int count = glyphCount(bytes);

    TTFGlyphReader reader;
    reader.makeRegion = false;
    reader.warp.warpXU = 0.1f;
    reader.warp.warpYV = 0.1f;
    std::vector<qint64> times;
    qint64 points = 0;
    QElapsedTimer timer;
    for (int run = 0; run < Runs; ++run) {
        timer.start();
        for (int i = 0; i < count; ++i) {
            reader.loadGlyphByIndex(quint16(i), true, bytes);
            for (const QPolygon &p : std::as_const(reader.glyphPolygons))
                points += p.size();
        }
        times.push_back(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    const double ours = double(times[times.size() / 2]) / 1e6;
    std::printf("%d glyphs, %lld polygon points per run\n", count, points / Runs);

    QProcess freetype;
    freetype.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_freetype"),
                   {QLatin1String(fontPath), QString::number(Runs)});
    if (!freetype.waitForFinished(-1) || freetype.exitCode() != 0) {
        std::printf("outlines      %9.3f ms (bench_freetype did not run)\n", ours);
        return 1;
    }
    const QList<QByteArray> fields = freetype.readAllStandardOutput().trimmed().split(' ');
    const double reference = fields.size() == 2 ? fields.at(1).toDouble() : 0;
    std::printf("               FreeType  ours\n");
    return compareTimes("outlines", reference, ours, 2.0) ? 0 : 1;
}
