// libFuzzer target: JPEG 2000 (JP2 boxes and raw codestreams) from memory.
#include "FuzzSupport.h"
#include "engine/codecs/Jpeg2000Codec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    std::optional<ImageParams> header;
    expectResultOrImageError([&] { header = probeJpeg2000(bytes); });
    // A few KB may ask for a picture of 64x65344 pixels whose missing tiles
    // are blank: valid, and seconds of filling under the sanitizers.
    if (decodableInFuzzing(header))
        expectResultOrImageError([&] { decodeJpeg2000(bytes); });
    return 0;
}
