/*
 * Reads TIFF samples without libtiff's RGBA conversion and turns them into 8-bit RGBA itself. The
 * tags are first gathered into one layout record, which decides whether this reader is used and
 * steers each later step. Scanlines or tiles are collected into complete rows, one buffer per
 * plane, and a shared row converter then scales samples to 0..1 or takes Lab values through XYZ to
 * sRGB. Strip and tile input thus differ only in how rows are gathered.
 */
#include "engine/codecs/TiffCodecSamples.h"

#include "engine/ImageError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The initial values stand for tags the file leaves out, and describe a one-bit grey image with a
// single sample.
struct Layout {
    uint16_t bits = 1;
    uint16_t samples = 1;
    uint16_t format = SAMPLEFORMAT_UINT;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t extra = 0;  // samples after the colour ones
    bool alpha = false;
    int colours = 1;  // 1 grey, 3 RGB or Lab
};

Layout layoutOf(TIFF *tif)
{
    Layout l;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    // Without a photometric tag the sample count decides: three or more are taken as RGB, fewer as
    // grey with 0 as black.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    l.colours = l.photometric == PHOTOMETRIC_RGB || l.photometric == PHOTOMETRIC_CIELAB ? 3 : 1;
    uint16_t count = 0;
    uint16_t *types = nullptr;
    // Only the first extra sample is looked at, because convertRow takes alpha from the sample
    // right after the colours.
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &types) && types && count > 0)
        l.alpha = types[0] == EXTRASAMPLE_ASSOCALPHA || types[0] == EXTRASAMPLE_UNASSALPHA;
    l.extra = l.samples > l.colours ? uint16_t(l.samples - l.colours) : 0;
    l.alpha = l.alpha && l.extra > 0;
    return l;
}

// The later code relies on these limits: convertRow reads as many samples as there are colours
// without checking, and raw has branches just for the depths let through here. Signed integers
// pass only as 8-bit Lab.
bool supported(const Layout &l)
{
    const bool photometric = l.photometric == PHOTOMETRIC_MINISBLACK ||
                             l.photometric == PHOTOMETRIC_MINISWHITE || l.photometric == PHOTOMETRIC_RGB ||
                             l.photometric == PHOTOMETRIC_CIELAB;
    const bool bits = l.format == SAMPLEFORMAT_IEEEFP ? (l.bits == 32 || l.bits == 64)
                      : l.format == SAMPLEFORMAT_UINT ? (l.bits >= 1 && l.bits <= 32)
                      : l.format == SAMPLEFORMAT_INT  ? (l.photometric == PHOTOMETRIC_CIELAB && l.bits == 8)
                                                      : false;
    return photometric && bits && l.samples >= l.colours && l.samples <= 16;
}

// Sample i of a row of packed samples, as a number in 0..1 (colour and
// alpha) or, for Lab, as it is stored.
class SampleRow {
public:
    // Holds a reference and a pointer, not copies, so the layout and the row buffer must outlive
    // it.
    SampleRow(const Layout &l, const uint8_t *data) : m_l(l), m_data(data) {}

    double raw(size_t i) const
    {
        switch (m_l.bits) {
        case 8:
            return m_data[i];
        case 16: {
            uint16_t v;
            // Copying the bytes out avoids reading a uint8_t buffer through a pointer of another
            // type.
            std::memcpy(&v, m_data + i * 2, 2);
            return v;
        }
        case 32:
            if (m_l.format == SAMPLEFORMAT_IEEEFP) {
                float f;
                std::memcpy(&f, m_data + i * 4, 4);
                return f;
            } else {
                uint32_t v;
                std::memcpy(&v, m_data + i * 4, 4);
                return v;
            }
        case 64: {
            double d;
            std::memcpy(&d, m_data + i * 8, 8);
            return d;
        }
        default: {
            // Odd depths are packed most significant bit first.
            uint64_t v = 0;
            const size_t first = i * m_l.bits;
            // Collects the sample bit by bit across byte borders. With 12-bit samples and bytes AB
            // CD EF (hex), sample 1 starts at bit 12, takes the D of the second byte and then EF,
            // and gives DEF.
            for (size_t bit = first; bit < first + m_l.bits; ++bit)
                v = (v << 1) | ((m_data[bit >> 3] >> (7 - (bit & 7))) & 1);
            return double(v);
        }
        }
    }
    // Floats are clamped to 0..1, integers scaled by their largest value.
    double unit(size_t i) const
    {
        const double v = raw(i);
        if (m_l.format == SAMPLEFORMAT_IEEEFP)
            return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
        // The divisor is 2^bits - 1, so a 12-bit 4095 becomes exactly 1.
        return v / (std::ldexp(1.0, m_l.bits) - 1.0);
    }

private:
    const Layout &m_l;
    const uint8_t *m_data;
};

uint8_t to8(double unit)
{
    return uint8_t(std::lround(unit * 255.0));
}

double srgbEncode(double linear)
{
    linear = std::clamp(linear, 0.0, 1.0);
    // The sRGB curve is a straight line near black and a power curve above it: linear 0.5 encodes
    // to about 0.735, stored as 188.
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// One row of one plane (or all planes when contiguous) into RGBA.
void convertRow(const Layout &l, const std::vector<std::vector<uint8_t>> &planes, uint8_t *out, int width)
{
    // With a single sample both planar settings store the same bytes, so it is treated as
    // contiguous. readTiffSamples makes the same choice, and the two must match or planes would be
    // indexed wrongly.
    const bool contig = l.planar == PLANARCONFIG_CONTIG || l.samples == 1;
    auto sample = [&](int x, int s) -> std::pair<const SampleRow, size_t> {
        // Contiguous samples are interleaved: with 4 samples per pixel, sample 3 of pixel 2 is at
        // index 11. Separate planes are indexed by x alone.
        if (contig)
            return {SampleRow(l, planes[0].data()), size_t(x) * l.samples + size_t(s)};
        return {SampleRow(l, planes[size_t(s)].data()), size_t(x)};
    };
    auto unitOf = [&](int x, int s) {
        const auto [row, i] = sample(x, s);
        return row.unit(i);
    };
    auto rawOf = [&](int x, int s) {
        const auto [row, i] = sample(x, s);
        return row.raw(i);
    };
    for (int x = 0; x < width; ++x, out += 4) {
        if (l.photometric == PHOTOMETRIC_CIELAB) {
            double L, a, b;
            if (l.format == SAMPLEFORMAT_IEEEFP) {
                L = rawOf(x, 0);
                a = rawOf(x, 1);
                b = rawOf(x, 2);
            } else if (l.bits == 16) {
                L = rawOf(x, 0) * 100.0 / 65535.0;
                // The a and b values are signed with 8 fraction bits, but raw returns them
                // unsigned. Going through int16_t restores the sign: 65280 becomes -256, and so
                // -1.0.
                a = int16_t(uint16_t(rawOf(x, 1))) / 256.0;
                b = int16_t(uint16_t(rawOf(x, 2))) / 256.0;
            } else {
                L = rawOf(x, 0) * 100.0 / 255.0;
                // Eight-bit a and b are signed whole numbers, so a raw 254 means -2.
                a = int8_t(uint8_t(rawOf(x, 1)));
                b = int8_t(uint8_t(rawOf(x, 2)));
            }
            labToSrgb(L, a, b, out);
        } else if (l.colours == 3) {
            out[0] = to8(unitOf(x, 0));
            out[1] = to8(unitOf(x, 1));
            out[2] = to8(unitOf(x, 2));
        } else {
            double v = unitOf(x, 0);
            // Here 0 means white, so the value is turned round before scaling to 8 bits; alpha is
            // not affected.
            if (l.photometric == PHOTOMETRIC_MINISWHITE)
                v = 1.0 - v;
            out[0] = out[1] = out[2] = to8(v);
        }
        out[3] = l.alpha ? to8(unitOf(x, l.colours)) : 255;
    }
}

}  // namespace

void labToSrgb(double L, double a, double b, uint8_t out[3])
{
    // L*a*b* to XYZ relative to the D50 white.
    const double fy = (L + 16.0) / 116.0;
    const double fx = fy + a / 500.0;
    const double fz = fy - b / 200.0;
    // Inverse of the Lab curve: a cube above 6/29 and a straight line below, which meet at that
    // point.
    auto finv = [](double t) {
        return t > 6.0 / 29.0 ? t * t * t : 3.0 * (6.0 / 29.0) * (6.0 / 29.0) * (t - 4.0 / 29.0);
    };
    const double X = 0.9642 * finv(fx);
    const double Y = 1.0 * finv(fy);
    const double Z = 0.8249 * finv(fz);
    // XYZ (D50) to linear sRGB, Bradford-adapted to sRGB's D65 white.
    const double r = 3.1338561 * X - 1.6168667 * Y - 0.4906146 * Z;
    const double g = -0.9787684 * X + 1.9161415 * Y + 0.0334540 * Z;
    const double bl = 0.0719453 * X - 0.2289914 * Y + 1.4052427 * Z;
    // Lab covers colours sRGB cannot show; srgbEncode clamps these to 0..1 before to8 sees them. L
    // = 100 with a = b = 0 comes out as 255, 255, 255.
    out[0] = to8(srgbEncode(r));
    out[1] = to8(srgbEncode(g));
    out[2] = to8(srgbEncode(bl));
}

// An unsupported layout also answers false and so goes to libtiff's RGBA reader, which may still
// handle it or give its own reason for refusing.
bool needsSampleReader(TIFF *tif)
{
    const Layout l = layoutOf(tif);
    if (!supported(l))
        return false;
    if (l.photometric == PHOTOMETRIC_CIELAB || l.format == SAMPLEFORMAT_IEEEFP)
        return true;
    // Depths the RGBA reader handles itself.
    return l.bits != 1 && l.bits != 2 && l.bits != 4 && l.bits != 8 && l.bits != 16;
}

void readTiffSamples(TIFF *tif, Raster &r)
{
    const Layout l = layoutOf(tif);
    if (!supported(l))
        throw ImageError(QStringLiteral("TIFF: unsupported sample layout"));
    const bool contig = l.planar == PLANARCONFIG_CONTIG || l.samples == 1;
    const int planeCount = contig ? 1 : l.samples;
    const size_t samplesPerRow = size_t(r.width) * (contig ? l.samples : 1);
    // Rows are padded to whole bytes: 5 grey pixels of 12 bits are 60 bits and take 8 bytes.
    const size_t rowBytes = (samplesPerRow * l.bits + 7) / 8;
    std::vector<std::vector<uint8_t>> planes(static_cast<size_t>(planeCount), std::vector<uint8_t>(rowBytes));
    r.hasAlpha = l.alpha;

    if (!TIFFIsTiled(tif)) {
        // TIFFReadScanline writes a full scanline without knowing the buffer size, so a longer one
        // must be refused before the first read.
        if (size_t(TIFFScanlineSize64(tif)) > rowBytes)
            throw ImageError(QStringLiteral("TIFF: unexpected row size"));
        for (int y = 0; y < r.height; ++y) {
            for (int p = 0; p < planeCount; ++p) {
                if (TIFFReadScanline(tif, planes[size_t(p)].data(), uint32_t(y), uint16_t(p)) < 0)
                    throw ImageError(QStringLiteral("TIFF: cannot read row %1").arg(y));
            }
            convertRow(l, planes, r.row(y), r.width);
        }
        return;
    }

    // Tiles: one row of tiles at a time, copied into whole rows.
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &th);
    const tmsize_t tileBytes = TIFFTileSize(tif);
    const size_t tileRowBytes = (size_t(tw) * (contig ? l.samples : 1) * l.bits + 7) / 8;
    constexpr tmsize_t kMaxTileBytes = tmsize_t(1) << 28;
    // Tile sides must be multiples of 16 by the format. The size checks cap the buffer at 256 MiB
    // and keep the row copies below inside it; whole-byte samples are required because tiles are
    // joined at byte offsets.
    if (tw == 0 || th == 0 || tw % 16 || th % 16 || tileBytes <= 0 || tileBytes > kMaxTileBytes ||
        size_t(tileBytes) < tileRowBytes * th || (l.bits % 8) != 0)
        throw ImageError(QStringLiteral("TIFF: unsupported tile layout"));
    const size_t pixelBytes = size_t(l.bits / 8) * (contig ? l.samples : 1);
    std::vector<uint8_t> tile(static_cast<size_t>(tileBytes));
    // Indexed by row within the band, then by plane. The buffers are reused for each band, and an
    // image lower than one tile gets just the rows it needs.
    std::vector<std::vector<std::vector<uint8_t>>> band(std::min<size_t>(th, size_t(r.height)), planes);
    for (uint32_t y0 = 0; y0 < uint32_t(r.height); y0 += th) {
        const uint32_t rows = std::min(th, uint32_t(r.height) - y0);
        for (uint32_t x0 = 0; x0 < uint32_t(r.width); x0 += tw) {
            // Tiles at the right and bottom edges are stored in full, but only the part inside the
            // image is copied: for width 100 and 64-pixel tiles, the second gives 36 columns.
            const uint32_t cols = std::min(tw, uint32_t(r.width) - x0);
            for (int p = 0; p < planeCount; ++p) {
                if (TIFFReadTile(tif, tile.data(), x0, y0, 0, uint16_t(p)) < 0)
                    throw ImageError(QStringLiteral("TIFF: cannot read a tile"));
                for (uint32_t ty = 0; ty < rows; ++ty)
                    std::memcpy(band[ty][size_t(p)].data() + x0 * pixelBytes, tile.data() + ty * tileRowBytes,
                                cols * pixelBytes);
            }
        }
        // Conversion waits until the whole band is filled, because a row is complete only after
        // its last tile.
        for (uint32_t ty = 0; ty < rows; ++ty)
            convertRow(l, band[ty], r.row(int(y0 + ty)), r.width);
    }
}
