// libFuzzer target: GIF pixels and probe, through the codec's own entry points.
#include "FuzzSupport.h"
#include "engine/codecs/GifCodec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzCodecFile(makeGifCodec, data, size, "gif");
    return 0;
}
