#ifndef PARVANE_PNGREADER_H
#define PARVANE_PNGREADER_H

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes PNG files with libpng: the toolkit's own reader draws some valid files wrongly (16-bit
// colour with a transparent colour key). Pixels keep their stored values: no gamma or colour
// profile is applied, as the toolkit's reader applies none.
namespace PngReader {

bool hasSignature(const QByteArray &head);
// The size the header states, from the file's first 24 bytes; invalid when they state none.
QSize statedSize(const QByteArray &head);

// Null for a damaged or cut-short file, or one whose picture would pass the decoding limit.
QImage read(const QByteArray &bytes);

} // namespace PngReader

#endif
