// libFuzzer target: HEIF containers (HEIC through libheif, AVIF through
// libavif) from memory.
#include "FuzzSupport.h"
#include "engine/codecs/AvifCodec.h"
#include "engine/codecs/HeifDecoding.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    probeThenDecode([&] { return probeHeif(bytes, QStringLiteral("HEIF")); },
                    [&] { decodeHeif(bytes, QStringLiteral("HEIF")); });
    probeThenDecode([&] { return probeAvif(bytes); }, [&] { decodeAvif(bytes); });
    return 0;
}
