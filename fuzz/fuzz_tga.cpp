// libFuzzer target: TGA from memory.
#include "FuzzSupport.h"
#include "engine/codecs/TgaCodec.h"

// Decodes and then probes the same bytes in two separately wrapped calls, neither using the
// other's result.
ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    expectResultOrImageError([&] { decodeTga(bytes); });
    expectResultOrImageError([&] { probeTga(bytes); });
    return 0;
}
