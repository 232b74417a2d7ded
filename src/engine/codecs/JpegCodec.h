#pragma once

#include "engine/codecs/Codec.h"

#include <functional>
#include <memory>
#include <optional>

// Sniffing priority (higher is asked first; ties keep the registry's order).
constexpr int kJpegCodecPriority = 0;
std::unique_ptr<Codec> makeJpegCodec();

// True when the data start with a JPEG start-of-image marker.
bool looksLikeJpeg(const QByteArray &head);

// Decodes JPEG data; scaleDenominator 1, 2, 4 or 8 gives a reduced decode
// (for thumbnails). Throws ImageError.
LoadedImage decodeJpeg(const QByteArray &data, int scaleDenominator = 1);

// Header and metadata only, no pixel decoding. Throws ImageError.
ImageParams probeJpeg(const QByteArray &data);

// Encodes with params.encoder and writes params.metadata as markers. Alpha is
// dropped: JPEG holds colour values only. Throws ImageError, also when the
// file would grow past maxBytes.
QByteArray encodeJpeg(const Raster &raster, const ImageParams &params, qint64 maxBytes = kMaxImageFileBytes);

// The frame encodeJpeg writes with these options: its colour space, and each
// component's sampling and quantisation table. Throws ImageError.
JpegFrame encodedJpegFrame(const EncoderOptions &options);

// Whether the coefficients of a JPEG with this frame can be written again as
// the file encodeJpeg would write with these options: 8-bit samples coded
// with Huffman tables, the same colour space, components and sampling, and
// no option that works on pixels (smoothing, another DCT).
bool canRequantizeJpeg(const JpegFrame &source, const EncoderOptions &options);

// Writes JPEG data again from its DCT coefficients, each scaled to the
// quantisation table encodeJpeg would use for its component: no pixels, no
// colour conversion, no DCT. `header` turns the source's parameters into
// those written (metadata, density, encoder options), as a run's steps do.
// Nothing when the source turns out not to fit canRequantizeJpeg. Throws
// ImageError as decodeJpeg does for a damaged source, and when the file
// would grow past maxBytes.
std::optional<QByteArray> requantizeJpeg(const QByteArray &data,
                                         const std::function<void(ImageParams &)> &header,
                                         qint64 maxBytes = kMaxImageFileBytes);

// Encodes a picture handed over row by row, top to bottom, without the
// whole image in hand; encodeJpeg is this over a raster's rows. Throws
// ImageError.
class JpegRowEncoder {
public:
    JpegRowEncoder(int width, int height, const ImageParams &params, qint64 maxBytes = kMaxImageFileBytes);
    ~JpegRowEncoder();
    JpegRowEncoder(const JpegRowEncoder &) = delete;
    JpegRowEncoder &operator=(const JpegRowEncoder &) = delete;
    // The next row: width RGBA pixels (alpha ignored).
    void writeRow(const uint8_t *rgba);
    // After the last row: the file's bytes.
    QByteArray finish();

    struct State;

private:
    std::unique_ptr<State> d;
};

// Receives a JPEG's rows as the decoder makes them, so a caller can use them
// (resample them, say) without the whole image ever being held.
class JpegRowTarget {
public:
    virtual ~JpegRowTarget() = default;
    // From the header: the scale to decode at, in eighths of the stored size
    // (8 is full size); 0 decodes nothing.
    virtual int chooseScale(const ImageParams &params) = 0;
    // The decoded size, before the first row.
    virtual void start(int width, int height) = 0;
    // Each row in turn, top to bottom: width RGBA pixels.
    virtual void row(const uint8_t *rgba) = 0;
};

// Decodes JPEG data into target; returns the header's parameters and
// metadata. Throws ImageError.
ImageParams decodeJpegRows(const QByteArray &data, JpegRowTarget &target);
// The same, reading the file a block at a time.
ImageParams decodeJpegFileRows(const QString &path, JpegRowTarget &target);
