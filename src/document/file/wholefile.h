#ifndef PARVANE_WHOLEFILE_H
#define PARVANE_WHOLEFILE_H

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

class QSaveFile;

// Writing a file whole or not at all: into a temporary file beside it, every write checked,
// renamed over the old file only once complete. A failure keeps the old file and gives the
// system's reason (a full disk, a folder that may not be written).
namespace WholeFile {

// Unbuffered: each write reaches the system at once, so a refusal is seen with its reason. A
// buffered one is refused only when closing, which the save file does not count as a failure.
constexpr QIODevice::OpenMode openMode = QIODevice::WriteOnly | QIODevice::Unbuffered;

// Opens file with openMode; false with the reason in why.
bool open(QSaveFile &file, QString *why = nullptr);

// Writes until all is written or the system refuses. A write the disk cuts short reports no
// error; only the next one is refused, with the reason in the file's error string.
bool writeAll(QSaveFile &file, QByteArrayView bytes);

// Commits a file all of whose writes succeeded, else drops the temporary; false with the reason.
bool finish(QSaveFile &file, bool written, QString *why = nullptr);

// The whole job for bytes already in memory.
bool write(const QString &path, QByteArrayView bytes, QString *why = nullptr);

} // namespace WholeFile

#endif
