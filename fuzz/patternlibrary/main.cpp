// Feeds bytes to the pattern library reader as the Pattern Editor loads a file: it must stop at
// the end of the data without allocating for a count the data does not hold. What it kept must
// write back to the same patterns and draw into a library cell.
#include "colour/fills/patternlibrary.h"

#include "../common/guiapp.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (startQuietGuiApplication("fuzz_patternlibrary"), true);
    Q_UNUSED(ready);
    PatternLibrary library;
    library.read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));

    PatternLibrary again;
    if (!again.read(library.write()) || again.patterns != library.patterns
        || again.maxTop != library.maxTop || again.scrollTop != library.scrollTop)
        abort();

    QImage cell(40, 40, QImage::Format_RGB32);
    QPainter painter(&cell);
    const qsizetype shown = qMin<qsizetype>(library.patterns.size(), 24);
    for (qsizetype i = 0; i < shown; ++i) {
        painter.save();
        library.patterns.at(i).drawPattern(&painter, cell.rect(), true);
        painter.restore();
    }
    return 0;
}
