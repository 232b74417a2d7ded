#pragma once

#include "engine/Raster.h"
#include "engine/resample/ResampleRows.h"
#include "engine/resample/ResampleWeights.h"
#include "engine/resample/Resampler.h"

#include <cstdint>
#include <optional>
#include <vector>

// Resamples an image that arrives one row at a time, top to bottom, with the
// geometry resample() uses. A target row is made as soon as the source rows
// it needs have arrived; besides the target image only a ring of rows
// filtered along x is kept. Opaque images run in fixed point; images with
// alpha in float, colour weighted by alpha.
class RowResampler {
public:
    // kernel: from resampleKernel(filter); alpha: the source rows carry
    // meaningful alpha. All sizes at least 1.
    RowResampler(int srcW, int srcH, int dstW, int dstH, const ResampleKernel &kernel, bool alpha);
    // The next source row: srcW RGBA pixels (4 bytes each).
    void pushRow(const uint8_t *rgba);
    // After all srcH rows were pushed: the finished image (8-bit RGB layout,
    // hasAlpha = alpha). Rows never pushed repeat the last one pushed (a
    // truncated source); with none pushed at all the image is black
    // (transparent with alpha).
    Raster take();

private:
    void filterRow(const uint8_t *rgba, size_t slot);
    void finishRow(int y);
    void copySlot(size_t from, size_t to);

    int srcW_, srcH_, dstW_, dstH_;
    bool alpha_;
    std::vector<AxisTaps> yTaps_;
    std::vector<int> lastNeeded_;  // per target row, the last source row it reads
    size_t ringRows_ = 1;
    int pushed_ = 0;
    int finished_ = 0;
    Raster dst_;

    // Opaque rows: fixed point.
    std::optional<HorizontalFilter> xFilter_;
    std::vector<std::vector<int16_t>> yWeights_;
    int yBits_ = 0;
    std::vector<int16_t> fixedRing_;
    std::vector<const int16_t *> rowPointers_;

    // Rows with alpha: premultiplied float, four floats a pixel.
    std::vector<AxisTaps> xTaps_;
    std::vector<float> floatRing_;
    std::vector<float> srcRow_;
    std::vector<float> acc_;
};
