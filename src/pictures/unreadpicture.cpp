#include "pictures/unreadpicture.h"

#include "pictures/picturesize.h"
#include "pictures/pixmap.h"
#include "pictures/readers/picturereaders.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>

namespace UnreadPicture {

QString reason(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("it holds no data");
    PictureReaders::install();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Whole and valid, only beyond what the program decodes.
    if (const auto size = PictureSize::refusedSize(&buffer))
        return PictureSize::tooLargeReason(*size);
    buffer.seek(0);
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
