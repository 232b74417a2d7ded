// libFuzzer target: the portable anymaps from memory.
#include "FuzzSupport.h"
#include "engine/codecs/PnmCodec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    expectResultOrImageError([&] { decodePnm(bytes); });
    expectResultOrImageError([&] { probePnm(bytes); });
    return 0;
}
