/*
 * Checks the size a picture reports against the decoding limit and words the refusal. The path and
 * MIME overloads each open a device and pass it to the device overload, which does the arithmetic.
 * An empty result means only that nothing was refused, as unreadable input gives it too.
 */
#include "pictures/picturesize.h"

#include "pictures/readers/picturereaders.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeData>

namespace PictureSize {

void raiseDecodingLimit() { QImageReader::setAllocationLimit(decodedLimitMB); }

std::optional<QSize> refusedSize(QIODevice *device)
{
    PictureReaders::install();
    QImageReader reader(device);
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    // Decoded at 32 bits, as most formats are.
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    // The 64-bit product matters: 30,000 x 30,000 pixels take 3,600,000,000 bytes, more than a
    // 32-bit int holds.
    if (bytes <= qint64(decodedLimitMB) * 1024 * 1024)
        return std::nullopt;
    return size;
}

std::optional<QSize> refusedSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return refusedSize(&file);
}

std::optional<QSize> refusedSize(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    // One picture may be offered in several image formats; the first one over the limit decides.
    for (const QString &format : data->formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        QByteArray bytes = data->data(format);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        if (const auto size = refusedSize(&buffer))
            return size;
    }
    return std::nullopt;
}

QString tooLargeMessage(QSize size)
{
    return QStringLiteral("The picture is too large: %1 x %2 pixels. Pictures of up to 10,000 x "
                          "10,000 pixels can be used.")
            .arg(size.width())
            .arg(size.height());
}

QString tooLargeReason(QSize size)
{
    // A clause without capital or full stop, to be set inside a longer sentence.
    return QStringLiteral("it is too large, %1 x %2 pixels, where pictures of up to 10,000 x "
                          "10,000 pixels can be used")
            .arg(size.width())
            .arg(size.height());
}

} // namespace PictureSize
