// libFuzzer target: JPEG pixels and probe, through the codec's own entry points.
#include "FuzzSupport.h"
#include "engine/codecs/JpegCodec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzCodecFile(makeJpegCodec, data, size, "jpg");
    return 0;
}
