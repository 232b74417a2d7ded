// libFuzzer target: TIFF pixels and probe, through the codec's own entry points.
#include "FuzzSupport.h"
#include "engine/codecs/TiffCodec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzCodecFile(makeTiffCodec, data, size, "tif");
    return 0;
}
