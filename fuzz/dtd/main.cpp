// Feeds bytes to the DTD model as a DTD file.
#include "document/xml/dtd.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One path per process, so that fuzzers running side by side do not overwrite each other's
    // input.
    static const QString path
            = QDir::tempPath() + QStringLiteral("/fuzz_dtd_%1.dtd").arg(qint64(getpid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    // Flushes the buffered bytes to disk; load() is given only the path and could otherwise miss
    // them.
    file.close();

    CTDtd dtd(true);
    dtd.load(path);
    // Goes back through the lookup by name, so that names taken from the input drive the search
    // too.
    for (const auto &element : dtd.elements())
        CTDtd::findChild(dtd.findElement(element->name), QStringLiteral("#PCDATA"));
    for (const auto &atlist : dtd.atlists())
        CTDtd::findAttr(dtd.findAtlist(atlist->elementName), QStringLiteral("ID"));
    return 0;
}
