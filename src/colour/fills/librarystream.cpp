/*
 * Holds the stream settings, colour words and folder listing that the library formats share.
 * prepare has to run before the first value passes, because the version and byte order decide how
 * strings and numbers are laid out.
 */
#include "colour/fills/librarystream.h"

#include <QDir>
#include <QFileInfo>

namespace LibraryStream {

void prepare(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_2_1);
    stream.setByteOrder(QDataStream::BigEndian);
}

void writeColor(QDataStream &stream, const QColor &color)
{
    // The mask clears the top byte before 0xff goes in: pure red is written as 0xffff0000.
    const quint32 rgb = color.isValid() ? (color.rgb() & 0xffffffu) : 0u;
    stream << quint32(0xff000000u | rgb);
}

QColor readColor(QDataStream &stream)
{
    quint32 word = 0;
    stream >> word;
    // A failed read leaves the word at 0 and gives black, so only the stream's status tells it
    // from a real colour.
    return QColor(int((word >> 16) & 0xff), int((word >> 8) & 0xff), int(word & 0xff));
}

QStringList userLibraryNames(const QString &folder, const QString &sharedFileName)
{
    QStringList names;
    if (!QFileInfo(folder).isDir())
        return names;
    const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() != sharedFileName)
            names << entry.baseName();
    }
    return names;
}

bool unfitLibraryName(const QString &name)
{
    return name.contains(QLatin1Char('/')) || name == QLatin1String(".")
            || name == QLatin1String("..");
}

} // namespace LibraryStream
