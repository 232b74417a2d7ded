// libFuzzer target: JPEG 2000 (JP2 boxes and raw codestreams) from memory.
#include "FuzzSupport.h"
#include "engine/codecs/Jpeg2000Codec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    expectResultOrImageError([&] { decodeJpeg2000(bytes); });
    expectResultOrImageError([&] { probeJpeg2000(bytes); });
    return 0;
}
