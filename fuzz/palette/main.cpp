// Feeds bytes to the palette file reader: every byte becomes part of a cell, and writing the
// cells back gives the same bytes, padded to whole records.
#include "colour/palettes/palettefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes
            = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<Cell> cells = PaletteFile::decode(bytes);
    if (cells.size() != (bytes.size() + PaletteFile::recordSize - 1) / PaletteFile::recordSize)
        std::abort();
    for (const Cell &cell : cells)
        (void)cellColor(cell);
    if (PaletteFile::encode(cells).left(bytes.size()) != bytes)
        std::abort();
    return 0;
}
