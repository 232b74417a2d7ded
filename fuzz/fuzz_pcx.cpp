// libFuzzer target: PCX and DCX from memory.
#include "FuzzSupport.h"
#include "engine/codecs/PcxCodec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    expectResultOrImageError([&] { decodePcxOrDcx(bytes); });
    expectResultOrImageError([&] { probePcxOrDcx(bytes); });
    return 0;
}
