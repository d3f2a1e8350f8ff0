// Decodes the input as a placeable metafile and plays whatever was decoded into a small
// picture: neither may read outside the input, allocate without bound or crash.
#include "pictures/metafile/vectorimage.h"

#include "../common/guiapp.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

void setUp()
{
    startQuietGuiApplication("fuzz_metafile");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (setUp(), true);
    Q_UNUSED(ready);
    static const QString path
            = QDir::tempPath() + QStringLiteral("/fuzz_metafile_%1.wmf").arg(qint64(getpid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return 0;
    file.close();

    CTMetafileAction picture;
    picture.load(path);
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.play(&painter, QRect(0, 0, 48, 32), 72);
    picture.play(&painter, QRect(), 72);
    return 0;
}
