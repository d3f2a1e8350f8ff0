// Reads the input as a TrueType file: its family name, then every Latin-1 character laid out,
// warped and drawn through the art text's rendering into a 200 x 100 rectangle, with and
// without a shadow. Nothing may read outside the file, divide by zero, hang or crash.
#include "arttext/arttext.h"
#include "arttext/truetype/ttftables.h"
#include "geometry/shape.h"

#include "../common/guiapp.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

void setUp()
{
    startQuietGuiApplication("fuzz_arttext");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (setUp(), true);
    Q_UNUSED(ready);
    ttfFamilyName(std::span<const uchar>(data, size));

    static const QString path
            = QDir::tempPath() + QStringLiteral("/fuzz_arttext_%1.ttf").arg(qint64(getpid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return 0;
    file.close();

    CTShape rectangle(QPoint(0, 0), QPoint(200, 100), true);
    CTArtText art;
    art.fontFile = path;
    art.active = true;
    // Every Latin-1 character, in lines as long as a render lays out.
    for (int first = 0, line = 0; first < 256; first += CTArtText::maxCharacters, ++line) {
        art.text.clear();
        for (int code = first; code < first + CTArtText::maxCharacters && code < 256; ++code)
            art.text.append(QChar(char16_t(code)));
        art.flags = line % 3 == 0 ? 0
                : line % 3 == 1   ? int(CTArtText::AdjustableShadow)
                                  : int(CTArtText::ParallelShadow);
        art.textFillKind = line % 3;
        art.renderPixmap(nullptr, &rectangle);
    }
    art.text = QStringLiteral("ArtText");
    art.renderPreview();
    QFile::remove(path);
    return 0;
}
