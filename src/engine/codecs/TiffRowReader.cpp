#include "engine/codecs/TiffRowReader.h"

#include "engine/ImageError.h"
#include "engine/PixelAllocator.h"
#include "engine/base/ImageLimits.h"
#include "engine/codecs/TiffCodecSamples.h"
#include "engine/codecs/TiffHandle.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

bool streamable(TIFF *tif)
{
    if (needsSampleReader(tif))
        return false;
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message))
        return false;
    uint16_t planar = PLANARCONFIG_CONTIG, orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    return planar == PLANARCONFIG_CONTIG && orientation == ORIENTATION_TOPLEFT;
}

// Rows read at once: whole strips or rows of tiles, so that every read
// covers what the whole image's read covers in the same steps; at least 64
// rows where strips are short, to keep the calls few.
int bandRows(TIFF *tif, int height)
{
    uint32_t rows = 0;
    if (TIFFIsTiled(tif))
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &rows);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
    rows = std::clamp<uint32_t>(rows, 1, uint32_t(height));
    return int(std::min<uint64_t>(uint64_t(rows) * std::max<uint32_t>(1, 64 / rows), uint32_t(height)));
}

int clampedSize(TIFF *tif, ttag_t tag)
{
    uint32_t v = 0;
    TIFFGetField(tif, tag, &v);
    return int(std::min<uint32_t>(v, INT_MAX));
}

class RgbaReader {
public:
    // Reports a failure as the whole image's read does, through the handle.
    explicit RgbaReader(TIFF *tif)
    {
        char message[1024] = {};
        m_begun = TIFFRGBAImageBegin(&m_img, tif, 1, message) != 0;
        if (!m_begun)
            TIFFErrorExtR(tif, TIFFFileName(tif), "%s", message);
        m_img.req_orientation = ORIENTATION_TOPLEFT;
    }
    ~RgbaReader()
    {
        if (m_begun)
            TIFFRGBAImageEnd(&m_img);
    }
    RgbaReader(const RgbaReader &) = delete;
    RgbaReader &operator=(const RgbaReader &) = delete;
    bool read(int top, int width, int rows, uint32_t *band)
    {
        if (!m_begun)
            return false;
        m_img.row_offset = top;
        return TIFFRGBAImageGet(&m_img, band, uint32_t(width), uint32_t(rows)) != 0;
    }

private:
    TIFFRGBAImage m_img{};
    bool m_begun = false;
};

}  // namespace

std::optional<TiffRowPlan> probeTiffRows(const QString &path, const QByteArray &file)
{
    TiffFile handle(file, path);
    TIFF *tif = handle.get();
    if (!streamable(tif))
        return std::nullopt;
    TiffRowPlan plan;
    plan.params = readTiffParams(tif, path);
    checkImageSize(plan.params.width, plan.params.height, QStringLiteral("TIFF"));
    const qint64 band = qint64(plan.params.width) * bandRows(tif, plan.params.height) * 4;
    // libtiff's own buffer holds a strip, or a tile.
    const qint64 chunk = TIFFIsTiled(tif) ? qint64(TIFFTileSize64(tif)) : qint64(TIFFStripSize64(tif));
    plan.bufferBytes = band + chunk;
    return plan;
}

void decodeTiffRows(const QString &path, const QByteArray &file, TiffRowTarget &target)
{
    TiffFile handle(file, path);
    TIFF *tif = handle.get();
    const int width = clampedSize(tif, TIFFTAG_IMAGEWIDTH);
    const int height = clampedSize(tif, TIFFTAG_IMAGELENGTH);
    if (width == 0 || height == 0)
        throw ImageError(QStringLiteral("TIFF: invalid image size"));
    checkImageSize(width, height, QStringLiteral("TIFF"));
    requireEnoughTiffData(tif, file.size());
    if (!streamable(tif))
        throw ImageError(QStringLiteral("TIFF: unsupported layout for reading by rows"));
    // Taken before the reader starts: it may change the sample format
    // (LogLuv to 8 bits).
    const bool alpha = tiffHasAlpha(tif);
    const PixelLayout layout = tiffLayout(tif);
    const int step = bandRows(tif, height);
    const int errorsBefore = handle.errorCount();
    RgbaReader reader(tif);
    // Pixel memory, not filled first: the reader writes every pixel of the
    // rows it reads.
    std::vector<uint32_t, PixelAllocator<uint32_t>> band(size_t(width) * size_t(step));
    target.start(width, height, alpha, layout);
    // A strip or tile that cannot be read stops the read, and one that is
    // damaged (a fault reported, the read going on) fails it at the end:
    // the whole image's read does both, and names the last fault.
    bool failed = false;
    for (int top = 0; top < height && !failed; top += step) {
        const int rows = std::min(step, height - top);
        failed = !reader.read(top, width, rows, band.data());
        if (failed || handle.errorCount() > errorsBefore)
            continue;
        auto *bytes = reinterpret_cast<uint8_t *>(band.data());
        for (int y = 0; y < rows; ++y) {
            uint8_t *row = bytes + size_t(y) * size_t(width) * 4;
            if (!alpha) {
                for (size_t i = 3; i < size_t(width) * 4; i += 4)
                    row[i] = 255;
            }
            target.row(row);
        }
    }
    if (failed || handle.errorCount() > errorsBefore)
        throw ImageError(handle.errorCount() > errorsBefore
                             ? handle.lastError()
                             : QStringLiteral("TIFF: cannot decode the image"));
}
