#pragma once

#include "engine/Raster.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

using Pixel = std::array<int, 4>;

// A raster from rows of pixels given left to right, top to bottom.
inline Raster rasterOf(int w, int h, std::initializer_list<Pixel> pixels, bool alpha = false)
{
    Raster r(w, h, alpha);
    size_t i = 0;
    for (const Pixel &p : pixels) {
        for (size_t c = 0; c < 4; ++c)
            r.pixels[i * 4 + c] = uint8_t(p[c]);
        ++i;
    }
    return r;
}

inline Raster solidRaster(int w, int h, Pixel p, bool alpha = false)
{
    Raster r(w, h, alpha);
    r.fill(uint8_t(p[0]), uint8_t(p[1]), uint8_t(p[2]), uint8_t(p[3]));
    return r;
}

// Every pixel different: red holds its index y * w + x, green 255 - index.
inline Raster indexedRaster(int w, int h)
{
    Raster r(w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t *p = r.at(x, y);
            p[0] = uint8_t(y * w + x);
            p[1] = uint8_t(255 - (y * w + x));
            p[2] = uint8_t(x * 16 + y);
        }
    return r;
}

inline Pixel pixelAt(const Raster &r, int x, int y)
{
    const uint8_t *p = r.at(x, y);
    return {p[0], p[1], p[2], p[3]};
}

inline std::vector<int> redChannel(const Raster &r)
{
    std::vector<int> v;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            v.push_back(r.at(x, y)[0]);
    return v;
}

inline std::vector<int> alphaChannel(const Raster &r)
{
    std::vector<int> v;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            v.push_back(r.at(x, y)[3]);
    return v;
}

// Peak signal-to-noise ratio over the colour channels, in dB; 99 for the
// same pixels, 0 for pictures of different sizes.
inline double psnr(const Raster &a, const Raster &b)
{
    if (a.width != b.width || a.height != b.height)
        return 0;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            const double d = double(a.pixels[i + c]) - double(b.pixels[i + c]);
            sum += d * d;
        }
    }
    const double mse = sum / (double(a.width) * a.height * 3);
    return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
}
