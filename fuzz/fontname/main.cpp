// Feeds bytes to the font family-name reader: it must return a name or nothing, never read
// outside the bytes or crash.
#include "arttext/truetype/ttftables.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ttfFamilyName(std::span<const uchar>(data, size));
    return 0;
}
