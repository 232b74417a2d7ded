// libFuzzer target: WMF and EMF from memory (the libraries run in a child
// process, so this fuzzes our header handling and the SVG drawing).
#include "FuzzSupport.h"
#include "engine/codecs/MetafileCodec.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    expectResultOrImageError([&] { decodeWmf(bytes); });
    expectResultOrImageError([&] { decodeEmf(bytes); });
    expectResultOrImageError([&] { probeWmf(bytes); });
    expectResultOrImageError([&] { probeEmf(bytes); });
    return 0;
}
