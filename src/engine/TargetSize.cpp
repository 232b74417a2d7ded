/*
 * Encodes a picture for output and, when a target size is set, searches for the highest quality it
 * can find that fits. encodeOutput() decides whether to search; qualityEncoderFor() turns format,
 * picture and parameters into a function of quality alone, which encodeWithinSize() calls by
 * bisection. A result that is still too large is returned with a note.
 */
#include "engine/TargetSize.h"

#include <QCoreApplication>

#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/codecs/CodecRegistry.h"

#include <algorithm>

namespace {
// The quality setting the search turns for a written format: JPEG, WebP
// (lossy only: a lossless file has no quality to trade) and AVIF.
int *searchedQuality(const QString &extension, EncoderOptions &options)
{
    const Codec *codec = CodecRegistry::instance().byExtension(extension);
    if (!codec || !codec->canWrite())
        return nullptr;
    const QString name = codec->name();
    if (name == QLatin1String("JPEG"))
        return &options.jpegQuality;
    // Lossless WebP falls through to the null at the end, like a format without a searched
    // quality.
    if (name == QLatin1String("WebP") && !options.webpLossless)
        return &options.webpQuality;
    if (name == QLatin1String("AVIF"))
        return &options.avifQuality;
    return nullptr;
}
}  // namespace

SizedEncoding encodeWithinSize(qint64 maxBytes, int highestQuality, const QualityEncoder &encode)
{
    const int high = std::clamp(highestQuality, 1, 100);
    SizedEncoding top{encode(high), high, false};
    top.fits = top.bytes.size() <= maxBytes;
    if (top.fits || high == 1)
        return top;
    SizedEncoding best{encode(1), 1, false};
    best.fits = best.bytes.size() <= maxBytes;
    if (!best.fits)
        return best;
    // Quality `low` fits, `tooHigh` does not.
    int low = 1, tooHigh = high;
    // Two encodes are already spent, on `high` and on 1. From 1 and 90 the next try is 45; if it
    // fits, 67 follows, otherwise 23. Neighbouring bounds or the encode limit end the search, and
    // `best` always holds the encoding at `low`.
    for (int encodes = 2; encodes < kTargetSizeEncodes && tooHigh - low > 1; ++encodes) {
        const int mid = low + (tooHigh - low) / 2;
        QByteArray bytes = encode(mid);
        if (bytes.size() <= maxBytes) {
            low = mid;
            best = {std::move(bytes), mid, true};
        } else {
            tooHigh = mid;
        }
    }
    return best;
}

std::optional<QualityEncoder> qualityEncoderFor(const QString &extension, const Raster &raster,
                                                const ImageParams &params)
{
    ImageParams probe = params;
    if (!searchedQuality(extension, probe.encoder))
        return std::nullopt;
    // The picture is captured by reference and must outlive the function; the parameters are its
    // own copy, changed at each call. The pointer cannot be null, as the probe above had the same
    // extension and options.
    return [extension, &raster, p = ImageParams(params)](int quality) mutable {
        *searchedQuality(extension, p.encoder) = quality;
        std::optional<QByteArray> bytes = encodeImage(extension, raster, p);
        if (!bytes)
            throw ImageError(QStringLiteral("No encoder for %1").arg(extension));
        return std::move(*bytes);
    };
}

int encoderQualityFor(const QString &extension, const EncoderOptions &options)
{
    EncoderOptions copy = options;
    const int *quality = searchedQuality(extension, copy);
    return quality ? *quality : 100;
}

OutputEncoding encodeOutput(const QString &extension, const Raster &raster, const ImageParams &params,
                            int targetKilobytes)
{
    const auto sized = targetKilobytes > 0 ? qualityEncoderFor(extension, raster, params) : std::nullopt;
    if (!sized)
        return {encodeImage(extension, raster, params), {}};
    // A kilobyte is 1000 bytes here, multiplied in 64 bits. The configured quality is the ceiling
    // of the search.
    const SizedEncoding result = encodeWithinSize(qint64(targetKilobytes) * 1000,
                                                  encoderQualityFor(extension, params.encoder), *sized);
    OutputEncoding encoded{result.bytes, {}};
    // The size shown is rounded up: 100,001 bytes against a target of 100 KB reads as 101 KB, not
    // 100.
    if (!result.fits)
        encoded.detail = QCoreApplication::translate("ProcessingRun", "Larger than %1 KB even at the lowest quality (%2 KB)")
                             .arg(targetKilobytes)
                             .arg((result.bytes.size() + 999) / 1000);
    return encoded;
}
