#ifndef PARVANE_GRADIENTLIBRARY_H
#define PARVANE_GRADIENTLIBRARY_H

#include "document/fills/gradientfieldedit.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A gradient library file (.bxgdt): the named fields the Gradient Editor offers as presets, as a
// data stream of version 3, big-endian: a count, then per field its columns, rows and name and
// its cells column by column, each a 48-byte record of rectangle, values and two colour words.
namespace GradientLibrary {

using Fields = std::vector<std::unique_ptr<CTGradientFieldEdit>>;

// Appends the fields the bytes hold and returns how many. Reading stops at the end of the data
// (a record cut short is dropped), and at a field the editor could not have made: columns or
// rows outside 1..4, a cell outside the field square or a per-cent value outside 0..100. The
// fields before it are kept. A negative count is an empty library.
int decode(const QByteArray &bytes, Fields *fields);
QByteArray encode(const Fields &fields);

// Appends the fields of the file; false when it cannot be opened.
bool read(const QString &path, Fields *fields);
// Replaces the file's content; false, with the reason in *why, when it cannot be written whole.
bool write(const QString &path, const Fields &fields, QString *why = nullptr);

// The shared library "default".
QString sharedFile();
// The per-user folder, "<home>/Brevoxa/gradients"; it is never created here.
QString userFolder();
// The file of a user library in that folder.
QString userFile(const QString &library);
// The user libraries: the base names (up to the first dot) of the folder's entries, sorted by
// name ignoring case, without "default.bxgdt". Empty when the folder does not exist.
QStringList userLibraries();

} // namespace GradientLibrary

#endif
