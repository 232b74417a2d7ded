#include "engine/ResizingLoad.h"

#include "engine/Upright.h"
#include "engine/base/ImageLimits.h"
#include "engine/base/PixelMath.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/resample/RowResampler.h"
#include "engine/steps/Resize.h"
#include "engine/stream/HandOffSink.h"

#include <QFile>

namespace {
qint64 eighthsOf(qint64 size, int eighths)
{
    return (size * eighths + 7) / 8;  // the decoder's rounding
}

// The resampler as the end of a row stream, for a hand-off to a thread.
class ResamplerSink : public RowSink {
public:
    explicit ResamplerSink(std::optional<RowResampler> &resampler) : m_resampler(resampler) {}
    void start(const RowFormat &) override {}
    void row(uint8_t *rgba) override { m_resampler->pushRow(rgba); }
    void finish() override {}

private:
    std::optional<RowResampler> &m_resampler;
};

class ResizingTarget : public JpegRowTarget {
public:
    ResizingTarget(const ResizeSettings &settings, const ResampleKernel &kernel, bool reducedDecode,
                   bool upright, bool resampleAside)
        : m_settings(settings), m_kernel(kernel), m_reducedDecode(reducedDecode), m_upright(upright),
          m_resampleAside(resampleAside)
    {
    }

    int chooseScale(const ImageParams &params) override
    {
        const QSize stored(params.width, params.height);
        // The resize is meant for the upright picture; the rows come stored.
        const int orientation = m_upright ? params.exifOrientation : 1;
        const QSize shown = uprightSize(stored, orientation);
        const std::optional<QSize> size = resizeResult(m_settings, shown, shown);
        if (!size)
            return 0;
        m_size = uprightSize(*size, orientation);
        requireRasterSize(m_size.width(), m_size.height());
        return m_reducedDecode ? reducedDecodeEighths(stored, m_size) : 8;
    }
    void start(int width, int height) override
    {
        m_resampler.emplace(width, height, m_size.width(), m_size.height(), m_kernel, false);
        if (m_resampleAside) {
            m_aside.emplace(m_sink);
            m_aside->start(RowFormat{width, height});
        }
    }
    void row(const uint8_t *rgba) override
    {
        if (m_aside)
            m_aside->row(const_cast<uint8_t *>(rgba));  // copied, never changed
        else
            m_resampler->pushRow(rgba);
    }

    bool started() const { return m_resampler.has_value(); }
    Raster take()
    {
        if (m_aside)
            m_aside->finish();  // every row resampled
        return m_resampler->take();
    }

private:
    const ResizeSettings &m_settings;
    const ResampleKernel &m_kernel;
    const bool m_reducedDecode;
    const bool m_upright;
    const bool m_resampleAside;
    QSize m_size;
    std::optional<RowResampler> m_resampler;
    ResamplerSink m_sink{m_resampler};
    // Declared last: its thread ends before the resampler goes, also when
    // the decoder throws midway.
    std::optional<HandOffSink> m_aside;
};
}  // namespace

int reducedDecodeEighths(QSize stored, QSize target)
{
    // Only the halvings: libjpeg-turbo has fast reduced transforms for those,
    // while 3/8, 5/8, 6/8 or 7/8 decode more slowly than full size.
    for (int eighths : {1, 2, 4}) {
        if (eighthsOf(stored.width(), eighths) >= 2 * qint64(target.width()) &&
            eighthsOf(stored.height(), eighths) >= 2 * qint64(target.height()))
            return eighths;
    }
    return 8;
}

bool reducedJpegDecodeEnabled()
{
    static const bool enabled = qgetenv("ZEPHRANE_JPEG_FULL_DECODE") != "1";
    return enabled;
}

std::optional<LoadedImage> loadResizedJpeg(const QString &path, const ResizeSettings &settings,
                                           bool reducedDecode, bool upright, bool resampleAside)
{
    // Filters that pick single pixels gain nothing from streaming.
    const ResampleKernel *kernel = resampleKernel(settings.filter);
    if (!kernel)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !looksLikeJpeg(file.peek(3)))
        return std::nullopt;
    file.close();

    ResizingTarget target(settings, *kernel, reducedDecode, upright, resampleAside);
    ImageParams params = decodeJpegFileRows(path, target);
    if (!target.started())
        return std::nullopt;
    return LoadedImage{target.take(), std::move(params)};
}
