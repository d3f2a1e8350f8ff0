// Writes the seed corpus of the palette target: the shipped palette, an empty file and a
// palette of 40 bytes (two cells and half of a third).
// cmake --build <build> --target write_palette_seeds && <build>/fuzz/write_palette_seeds
#include "colour/palettes/defaultpalette.h"
#include "colour/palettes/palettefile.h"

#include <QFile>

static void put(const char *name, const QByteArray &bytes)
{
    QFile file(QStringLiteral(PARVANE_CORPUS_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", name);
}

int main()
{
    put("default.bxpal", PaletteFile::encode(defaultPaletteCells()));
    put("empty.bxpal", QByteArray());
    const QList<Cell> three = {{0, 255, 0, 0}, {140, 10, 20, 30}, {2, 300, 128, 200}};
    put("forty-bytes.bxpal", PaletteFile::encode(three).left(40));
    return 0;
}
