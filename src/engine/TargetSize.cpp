#include "engine/TargetSize.h"

#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/codecs/Codec.h"

#include <algorithm>

namespace {
bool isJpeg(const QString &extension)
{
    const Codec *codec = CodecRegistry::instance().byExtension(extension);
    return codec && codec->canWrite() && codec->name() == QLatin1String("JPEG");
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
    if (isJpeg(extension)) {
        return [extension, &raster, p = ImageParams(params)](int quality) mutable {
            p.encoder.jpegQuality = quality;
            std::optional<QByteArray> bytes = encodeImage(extension, raster, p);
            if (!bytes)
                throw ImageError(QStringLiteral("No encoder for %1").arg(extension));
            return std::move(*bytes);
        };
    }
    return std::nullopt;
}

int encoderQualityFor(const QString &extension, const EncoderOptions &options)
{
    return isJpeg(extension) ? options.jpegQuality : 100;
}
