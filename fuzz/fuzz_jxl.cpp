// libFuzzer target: JPEG XL from memory.
#include "FuzzSupport.h"
#include "engine/codecs/JxlCodec.h"

// Gives the same byte array to the JPEG XL probe and decoder through the shared probe-then-decode
// helper.
ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    probeThenDecode([&] { return probeJxl(bytes); }, [&] { decodeJxl(bytes); });
    return 0;
}
