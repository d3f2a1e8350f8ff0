// Feeds bytes to the gradient library reader: it must keep the whole fields it found and stop
// at the end of the data, never crash, hang or allocate beyond what the bytes hold. What it
// keeps must come back unchanged through the writer.
#include "colour/fills/gradientlibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GradientLibrary::Fields fields;
    GradientLibrary::decode(
            QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)),
            &fields);
    GradientLibrary::Fields again;
    GradientLibrary::decode(GradientLibrary::encode(fields), &again);
    if (again.size() != fields.size())
        std::abort();
    for (size_t i = 0; i < fields.size(); ++i)
        if (*again[i] != *fields[i])
            std::abort();
    return 0;
}
