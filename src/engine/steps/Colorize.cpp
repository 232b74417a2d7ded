#include "engine/steps/Colorize.h"

#include "engine/base/PixelMath.h"
#include "engine/base/PixelWords.h"

#include <algorithm>
#include <array>

namespace {
using Rgb = std::array<uint8_t, 3>;

Rgb hsvColour(int h, int s, int v)
{
    std::array<int, 3> c;
    if (s == 0) {
        c = {v, v, v};
    } else {
        const int f = h % 60;
        const int p = v - s * v / 99;
        const int q = v - s * v * f / 5940;
        const int t = v - s * v * (60 - f) / 5940;
        switch (h / 60) {
        case 0:
            c = {v, t, p};
            break;
        case 1:
            c = {q, v, p};
            break;
        case 2:
            c = {p, v, t};
            break;
        case 3:
            c = {p, q, v};
            break;
        case 4:
            c = {t, p, v};
            break;
        default:
            c = {v, p, q};
            break;
        }
    }
    Rgb out;
    for (size_t i = 0; i < 3; ++i)
        out[i] = clamp255(roundHalfEven(c[i] / 99.0 * 255));
    return out;
}
}  // namespace

void colorizeStep(Raster &image, int hue, int saturation, int luminosity)
{
    image.promoteToRgb();
    colorizeRowMap(hue, saturation, luminosity)(pixelWords(image), pixelCount(image));
}

PixelRowMap colorizeRowMap(int hue, int saturation, int luminosity)
{
    // One turn added or taken off brings the dialog's range and its
    // neighbours into 0..359; values further out (only from hand-edited files)
    // are reduced fully so the sector is always one of the six.
    int h = hue % 360;
    if (h < 0)
        h += 360;
    const int s = std::clamp(saturation, 0, 99);

    // The colour depends only on the luminance L (0..99): one table entry each.
    std::array<uint32_t, 100> table;
    for (int l = 0; l < 100; ++l) {
        const qint64 v = std::clamp<qint64>(qint64(luminosity) * l, 0, 99);
        const Rgb c = hsvColour(h, s, int(v));
        table[size_t(l)] = rgbWord(c[0], c[1], c[2]);
    }
    return [table](uint32_t *px, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const uint32_t v = px[i];
            const uint32_t l = (21 * (v & 0xff) + 71 * ((v >> 8) & 0xff) + 8 * ((v >> 16) & 0xff)) >> 8;
            px[i] = (v & kAlphaMask) | table[l];
        }
    };
}
