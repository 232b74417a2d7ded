// libFuzzer target: WBMP from memory.
#include "FuzzSupport.h"
#include "engine/codecs/WbmpCodec.h"

// Runs the WBMP decoder and then the probe on one byte array, each in its own wrapped call.
ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    expectResultOrImageError([&] { decodeWbmp(bytes); });
    expectResultOrImageError([&] { probeWbmp(bytes); });
    return 0;
}
