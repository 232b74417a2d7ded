// libFuzzer target: HEIF containers (HEIC, AVIF) from memory.
#include "FuzzSupport.h"
#include "engine/codecs/HeifDecoding.h"

// Runs the full decode and then the probe on each input, accepting a normal return or an
// ImageError from either.
ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QString family = heifFamilyOf(bytes);
    // Bytes without a recognised family are still decoded, under the general name.
    const QString format = family.isEmpty() ? QStringLiteral("HEIF") : family;
    expectResultOrImageError([&] { decodeHeif(bytes, format); });
    expectResultOrImageError([&] { probeHeif(bytes, format); });
    return 0;
}
