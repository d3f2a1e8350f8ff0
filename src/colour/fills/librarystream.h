#ifndef PARVANE_LIBRARYSTREAM_H
#define PARVANE_LIBRARYSTREAM_H

#include <QColor>
#include <QDataStream>

// The data streams of the pattern and gradient libraries: stream version 3, big-endian, with
// colours as one word 0xFF, red, green, blue.
namespace LibraryStream {

// Sets the version and byte order the library files are written with.
void prepare(QDataStream &stream);

// An invalid colour is written as black.
void writeColor(QDataStream &stream, const QColor &color);
// The first byte of the word is ignored.
QColor readColor(QDataStream &stream);

} // namespace LibraryStream

#endif
