// libFuzzer target: TIFF pixels and probe, through the codec's own entry
// points and the reader that hands out rows.
#include "FuzzSupport.h"
#include "engine/codecs/TiffCodec.h"
#include "engine/codecs/TiffRowReader.h"

ZEPHRANE_FUZZ_INIT

namespace {
class DropRows : public TiffRowTarget {
public:
    void start(int, int, bool, PixelLayout) override {}
    void row(const uint8_t *) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzCodecFile(makeTiffCodec, data, size, "tif");
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = fuzzFile(data, size, "tif");
    expectResultOrImageError([&] {
        if (probeTiffRows(path, bytes)) {
            DropRows rows;
            decodeTiffRows(path, bytes, rows);
        }
    });
    return 0;
}
