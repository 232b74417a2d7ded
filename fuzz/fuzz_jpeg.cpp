// libFuzzer target: JPEG pixels and probe, through the codec's own entry
// points, and the same bytes written again from their DCT coefficients.
#include "FuzzSupport.h"
#include "engine/codecs/JpegCodec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzCodecFile(makeJpegCodec, data, size, "jpg");
    const QByteArray bytes = fuzzBytes(data, size);
    // A middling quality: coarser tables than most sources have, finer than some.
    probeThenDecode([&] { return probeJpeg(bytes); },
                    [&] { requantizeJpeg(bytes, [](ImageParams &p) { p.encoder.jpegQuality = 80; }); });
    return 0;
}
