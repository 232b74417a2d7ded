// libFuzzer target: every registered codec's load and probe over the same
// bytes (also the families without an in-memory entry point), then the
// engine's own choice by extension and content.
#include "FuzzSupport.h"
#include "engine/codecs/CodecRegistry.h"

ZEPHRANE_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzFile(data, size, "img");
    for (const auto &codec : CodecRegistry::instance().codecs()) {
        if (decodableInFuzzing(codec->probe(path)))
            expectResultOrImageError([&] { codec->load(path); });
    }
    if (decodableInFuzzing(readImageParameters(path)))
        expectResultOrImageError([&] { loadImage(path); });
    return 0;
}
