#include "colour/fills/librarystream.h"

namespace LibraryStream {

void prepare(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_2_1);
    stream.setByteOrder(QDataStream::BigEndian);
}

void writeColor(QDataStream &stream, const QColor &color)
{
    const quint32 rgb = color.isValid() ? (color.rgb() & 0xffffffu) : 0u;
    stream << quint32(0xff000000u | rgb);
}

QColor readColor(QDataStream &stream)
{
    quint32 word = 0;
    stream >> word;
    return QColor(int((word >> 16) & 0xff), int((word >> 8) & 0xff), int(word & 0xff));
}

} // namespace LibraryStream
