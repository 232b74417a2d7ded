#pragma once

#include "engine/ImageParams.h"
#include "engine/Raster.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Encodes an image at a given quality (1..100) into memory.
using QualityEncoder = std::function<QByteArray(int quality)>;

struct SizedEncoding {
    QByteArray bytes;
    int quality = 0;
    bool fits = false;  // false: even the lowest quality is larger than asked
};

// The most encodes one search makes.
constexpr int kTargetSizeEncodes = 8;

// Bisection on quality for the highest quality up to highestQuality whose
// file is at most maxBytes, with at most kTargetSizeEncodes encodes. When
// even quality 1 is larger, that smallest file is the result.
SizedEncoding encodeWithinSize(qint64 maxBytes, int highestQuality, const QualityEncoder &encode);

// The quality encoder of a lossy output format (by extension), or nothing
// for formats without a quality setting. Output formats with a quality plug
// in here.
std::optional<QualityEncoder> qualityEncoderFor(const QString &extension, const Raster &raster,
                                                const ImageParams &params);
// The quality the encoder options set for that format.
int encoderQualityFor(const QString &extension, const EncoderOptions &options);

// An image's output file in memory, as a run writes it.
struct OutputEncoding {
    std::optional<QByteArray> bytes;  // nothing: the encoder writes only to files
    QString detail;                   // set when even the lowest quality is larger than asked
};

// Encodes within targetKilobytes when it is above 0 and the format has a
// quality, else at the quality the options set. Throws ImageError.
OutputEncoding encodeOutput(const QString &extension, const Raster &raster, const ImageParams &params,
                            int targetKilobytes);
