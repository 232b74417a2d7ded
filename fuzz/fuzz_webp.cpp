// libFuzzer target: WebP from memory.
#include "FuzzSupport.h"
#include "engine/codecs/WebpCodec.h"

// Hands one byte array to the WebP probe and decoder, paired by the shared probe-then-decode
// helper.
ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    probeThenDecode([&] { return probeWebp(bytes); }, [&] { decodeWebp(bytes); });
    return 0;
}
