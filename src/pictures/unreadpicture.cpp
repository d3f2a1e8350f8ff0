#include "pictures/unreadpicture.h"

#include "pictures/pixmap.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>

namespace UnreadPicture {

QString reason(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("it holds no data");
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The content names the format, whatever a file name or alias says.
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (format.isEmpty())
        return QStringLiteral("it is in no picture format the program reads");
    return QStringLiteral("its %1 data is damaged").arg(QString::fromLatin1(format.toUpper()));
}

QString reason(const CTPixmap &picture)
{
    if (picture.isVector())
        return QStringLiteral("its metafile data is damaged");
    return reason(picture.storedBytes());
}

QString reason(const QMimeData *data)
{
    if (data) {
        for (const QString &format : data->formats()) {
            if (format.startsWith(QLatin1String("image/")))
                return reason(data->data(format));
        }
    }
    return QStringLiteral("it is in no picture format the program reads");
}

} // namespace UnreadPicture
