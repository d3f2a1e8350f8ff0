// Feeds bytes to the settings file reader: it must end with the values or the defaults, never
// crash, hang or allocate without bound.
#include "app/settings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Settings settings;
    settings.decode(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
