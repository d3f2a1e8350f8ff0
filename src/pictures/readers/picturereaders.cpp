#include "pictures/readers/picturereaders.h"

#include "pictures/readers/bmpreader.h"
#include "pictures/readers/pngreader.h"

#include <QIODevice>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QVariant>
#include <QtPlugin>

extern const QStaticPlugin qt_static_plugin_PictureReaderPlugin();

namespace {

constexpr qint64 signatureSize = 8;
constexpr qint64 sizeFieldsEnd = 26; // enough of either header to hold the picture's size

QByteArray formatOf(const QByteArray &head)
{
    if (PngReader::hasSignature(head))
        return QByteArrayLiteral("png");
    if (BmpReader::hasSignature(head))
        return QByteArrayLiteral("bmp");
    return {};
}

// Reads by the content, whatever format name the file's suffix or the caller gave.
class PictureHandler : public QImageIOHandler
{
public:
    bool canRead() const override
    {
        const QByteArray format = device() ? formatOf(device()->peek(signatureSize)) : QByteArray();
        if (format.isEmpty())
            return false;
        setFormat(format);
        return true;
    }

    // The size, so that a picture too large to decode is named before it is read.
    bool supportsOption(ImageOption option) const override { return option == Size; }

    QVariant option(ImageOption option) const override
    {
        if (option != Size || !canRead())
            return {};
        const QByteArray head = device()->peek(sizeFieldsEnd);
        const QSize size
                = format() == "png" ? PngReader::statedSize(head) : BmpReader::statedSize(head);
        return size.isValid() ? QVariant(size) : QVariant();
    }

    bool read(QImage *image) override
    {
        if (!canRead())
            return false;
        const QByteArray bytes = device()->readAll();
        const QImage decoded = format() == "png" ? PngReader::read(bytes) : BmpReader::read(bytes);
        if (decoded.isNull())
            return false;
        *image = decoded;
        return true;
    }
};

} // namespace

class PictureReaderPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "picturereaders.json")
public:
    // Reading only: pictures are written by the toolkit's writers.
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override
    {
        if (!device)
            return format == "png" || format == "bmp" ? CanRead : Capabilities();
        if (!device->isOpen() || !device->isReadable())
            return {};
        return formatOf(device->peek(signatureSize)).isEmpty() ? Capabilities() : CanRead;
    }

    QImageIOHandler *create(QIODevice *device, const QByteArray &format) const override
    {
        auto *handler = new PictureHandler; // the toolkit's reader owns it
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

namespace PictureReaders {

void install()
{
    static const bool installed
            = (qRegisterStaticPluginFunction(qt_static_plugin_PictureReaderPlugin()), true);
    Q_UNUSED(installed);
}

} // namespace PictureReaders

#include "picturereaders.moc"
