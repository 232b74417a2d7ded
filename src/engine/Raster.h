#pragma once

#include "engine/PixelAllocator.h"

#include <QImage>

#include <cstdint>
#include <vector>

// The pixel layout an image was stored in. Pixels are always held as 8-bit
// RGBA; the layout tells steps and encoders what the source really was.
enum class PixelLayout {
    Rgb,      // 8 bits per channel colour
    OneBit,   // black and white, one bit per pixel
    Palette,  // indexed colour
    Grey,     // 8-bit grey
    Deep16,   // 16 bits per channel (grey or colour)
};

// An image as plain data: width x height pixels, RGBA interleaved, 8 bits per
// channel, rows top to bottom. When hasAlpha is false every alpha byte is 255.
struct Raster {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    PixelLayout layout = PixelLayout::Rgb;
    std::vector<uint8_t, PixelAllocator<uint8_t>> pixels;  // width * height * 4 bytes

    Raster() = default;
    Raster(int w, int h, bool alpha = false);

    bool isEmpty() const { return width <= 0 || height <= 0; }
    size_t stride() const { return size_t(width) * 4; }
    uint8_t *row(int y) { return pixels.data() + size_t(y) * stride(); }
    const uint8_t *row(int y) const { return pixels.data() + size_t(y) * stride(); }
    uint8_t *at(int x, int y) { return row(y) + size_t(x) * 4; }
    const uint8_t *at(int x, int y) const { return row(y) + size_t(x) * 4; }

    void fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    // A colour step's entry: from here on the pixels are plain 8-bit RGB.
    void promoteToRgb() { layout = PixelLayout::Rgb; }
    bool operator==(const Raster &) const = default;

    // A QImage that shares this raster's memory (for QPainter); valid while
    // the raster is neither resized nor destroyed.
    QImage wrapAsQImage();
    // Deep copies between the two representations.
    QImage toQImage() const;
    static Raster fromQImage(const QImage &image);
};
