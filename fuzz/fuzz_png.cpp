// libFuzzer target: PNG pixels and probe, through the codec's own entry points.
#include "FuzzSupport.h"
#include "engine/codecs/PngCodec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzCodecFile(makePngCodec, data, size, "png");
    return 0;
}
