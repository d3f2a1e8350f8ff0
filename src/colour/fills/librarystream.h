#ifndef PARVANE_LIBRARYSTREAM_H
#define PARVANE_LIBRARYSTREAM_H

#include <QColor>
#include <QDataStream>
#include <QStringList>

// The data streams of the pattern and gradient libraries: stream version 3, big-endian, with
// colours as one word 0xFF, red, green, blue.
namespace LibraryStream {

// Sets the version and byte order the library files are written with.
void prepare(QDataStream &stream);

// An invalid colour is written as black.
void writeColor(QDataStream &stream, const QColor &color);
// The first byte of the word is ignored.
QColor readColor(QDataStream &stream);

// The user libraries in a per-user folder: the base names (up to the first dot) of all its
// entries, sorted by name ignoring case, leaving out the file of the shared library's name.
// Empty when the folder does not exist.
QStringList userLibraryNames(const QString &folder, const QString &sharedFileName);
// A name that could not name a file of its own in the folder.
bool unfitLibraryName(const QString &name);

} // namespace LibraryStream

#endif
