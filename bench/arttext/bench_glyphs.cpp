// Glyph outline speed: every glyph of DejaVuSans.ttf by index through our reader (point
// decoding, flattening and the warp, no painting, no regions), beside FreeType loading the same
// glyphs unscaled and unhinted. The runs alternate; the medians are printed, and ours should
// stay within twice FreeType's time. Run by hand; not a test.
#include "../common/benchdocument.h"
#include "arttext/truetype/ttfglyphreader.h"
#include "arttext/truetype/ttftables.h"
#include "freetypeglyphs.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 15;
const char *const fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

int glyphCount(std::span<const uchar> bytes)
{
    readTableDirectory(readShort(bytes, 4).value_or(0), bytes);
    const TTFTables tables = tableSet();
    const auto format = readUShort(tables.head.in(bytes), 50);
    const std::size_t entry = format && *format == 0 ? 2 : 4;
    return int(tables.loca.length / entry) - 1;
}

struct Setup
{
    std::function<void()> run;
    void step() { run(); }
};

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
    FreeTypeGlyphs freetype(fontPath);
    if (freetype.glyphCount() != count)
        qFatal("FreeType counts %ld glyphs, we %d", freetype.glyphCount(), count);

    TTFGlyphReader reader;
    reader.makeRegion = false;
    reader.warp.warpXU = 0.1f;
    reader.warp.warpYV = 0.1f;
    qint64 points = 0;
    Setup ours {[&] {
        for (int i = 0; i < count; ++i) {
            reader.loadGlyphByIndex(quint16(i), true, bytes);
            points += qint64(reader.glyphPoints.size());
        }
    }};
    Setup reference {[&] { freetype.loadAll(); }};
    const auto [theirs, mine] = alternatingMedians(reference, ours, &Setup::step, Runs);
    std::printf("%d glyphs, %lld polygon points per run\n", count, (long long)(points / Runs));
    std::printf("               FreeType  ours\n");
    return compareTimes("outlines", theirs, mine, 2.0) ? 0 : 1;
}
