#pragma once

#include <QString>
#include <QtGlobal>

// Largest image the engine holds; a decoder refuses a header promising more
// before anything is allocated, and a step refuses to grow an image past it.
constexpr qint64 kMaxImagePixels = qint64(1) << 28;  // 268 megapixels
constexpr int kMaxImageSide = 1 << 16;

// Largest file a decoder reads into memory at once.
constexpr qint64 kMaxImageFileBytes = qint64(1) << 31;

// Guard used by every decoder before allocating pixels; throws ImageError
// for an empty or oversized image.
void checkImageSize(qint64 width, qint64 height, const QString &what);

// Throws ImageError when a step would create a raster larger than the engine
// accepts anywhere (the decoders' limit), or larger than the memory limit of
// the run working on this thread, so a stray setting cannot exhaust memory.
// what names the image in the message (empty: "The result").
void requireRasterSize(qint64 width, qint64 height, const QString &what = QString());

// While alive, rasters made on this thread may take at most bytes each
// (0: no limit beyond the decoders' own).
class ScopedRasterByteLimit {
public:
    explicit ScopedRasterByteLimit(qint64 bytes);
    ~ScopedRasterByteLimit();
    ScopedRasterByteLimit(const ScopedRasterByteLimit &) = delete;
    ScopedRasterByteLimit &operator=(const ScopedRasterByteLimit &) = delete;

private:
    qint64 m_previous;
};
