// libFuzzer target: camera raw through LibRaw, through a file.
#include "FuzzSupport.h"
#include "engine/codecs/RawCodec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzFile(data, size, "nef");
    expectResultOrImageError([&] { loadRaw(path); });
    probeRaw(path);
    return 0;
}
