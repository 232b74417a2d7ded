// libFuzzer target: ICO and CUR from memory.
#include "FuzzSupport.h"
#include "engine/codecs/IcoCodec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    expectResultOrImageError([&] { decodeIco(bytes); });
    expectResultOrImageError([&] { probeIco(bytes); });
    return 0;
}
