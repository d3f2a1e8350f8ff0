#ifndef PARVANE_PALETTEFILE_H
#define PARVANE_PALETTEFILE_H

#include "colour/colormodel.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Palette files: one 16-byte record per cell (model, value1, value2, value3 as little-endian
// 32-bit integers), without header or count. The palette editor, the palette bars and the
// build step that writes the shipped palette share these.
namespace PaletteFile {

constexpr int recordSize = 16;
constexpr const char *extension = "bxpal";

// The cells of the bytes. A short last record is laid over a fresh cell {5, 0, 0, 0} byte by
// byte, so whatever the file lacks keeps the fresh cell's bytes.
QList<Cell> decode(const QByteArray &bytes);
QByteArray encode(const QList<Cell> &cells);

// False when the file cannot be opened; the cells are then untouched.
bool read(const QString &path, QList<Cell> *cells);
// Replaces the file's contents; false when any of it could not be written, the old contents
// then staying as they were.
bool write(const QString &path, const QList<Cell> &cells);

} // namespace PaletteFile

#endif
