// libFuzzer target: TIFF pixels and probe, through the codec's own entry
// points, the reader that hands out rows, and the row writer those rows go
// to with the input's own compression and metadata.
#include "FuzzSupport.h"
#include "engine/codecs/TiffCodec.h"
#include "engine/codecs/TiffRowReader.h"
#include "engine/codecs/TiffRowWriter.h"

ZEPHRANE_FUZZ_INIT

namespace {
class WriteRows : public TiffRowTarget {
public:
    explicit WriteRows(const ImageParams &params) : m_params(params) {}
    void start(int width, int height, bool hasAlpha, PixelLayout layout) override
    {
        const bool grey = layout == PixelLayout::Grey || layout == PixelLayout::OneBit;
        m_encoder = std::make_unique<TiffRowEncoder>(width, height, layout, hasAlpha, grey, grey, m_params);
    }
    // A coloured row after a grey promise stops the writer (the run then
    // writes the picture again in colour).
    void row(const uint8_t *rgba) override { m_refused = m_refused || !m_encoder->writeRow(rgba); }
    void finish()
    {
        if (m_encoder && !m_refused)
            m_encoder->finish();
    }

private:
    const ImageParams &m_params;
    std::unique_ptr<TiffRowEncoder> m_encoder;
    bool m_refused = false;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzCodecFile(makeTiffCodec, data, size, "tif");
    const QByteArray bytes = fuzzBytes(data, size);
    const QString path = fuzzFile(data, size, "tif");
    expectResultOrImageError([&] {
        const std::optional<TiffRowPlan> plan = probeTiffRows(path, bytes);
        if (!plan || !decodableInFuzzing(plan->params))
            return;
        WriteRows rows(plan->params);
        decodeTiffRows(path, bytes, rows);
        rows.finish();
    });
    return 0;
}
