// libFuzzer target: BMP pixels and probe, through the codec's own entry points.
#include "FuzzSupport.h"
#include "engine/codecs/BmpCodec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzCodecFile(makeBmpCodec, data, size, "bmp");
    return 0;
}
