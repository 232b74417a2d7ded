#pragma once

// A photo-like picture, the same pixels for the same arguments on every
// machine: a smooth sky-to-ground gradient, hard-edged shapes, several
// octaves of value noise and mild per-pixel sensor noise, so that it
// compresses about like a real photo. Shared by the benchmark programs.

#include "engine/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace benchphoto {
inline uint32_t mix(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

inline uint32_t hash3(uint32_t a, uint32_t b, uint32_t c)
{
    return mix(a * 0x9e3779b1U ^ mix(b * 0x85ebca77U ^ mix(c + 0x27d4eb2fU)));
}

// Lattice value noise in [-1, 1], smoothly interpolated.
class ValueNoise {
public:
    ValueNoise(uint32_t seed, int cell) : m_seed(seed), m_cell(cell) {}

    // Values along one row, interpolated between lattice rows.
    void row(int y, int width, float amplitude, std::vector<float> &out) const
    {
        const int cy = y / m_cell;
        const float ty = smooth(float(y % m_cell) / float(m_cell));
        const int cells = width / m_cell + 2;
        m_top.resize(size_t(cells));
        m_bottom.resize(size_t(cells));
        for (int i = 0; i < cells; ++i) {
            m_top[size_t(i)] = lattice(i, cy);
            m_bottom[size_t(i)] = lattice(i, cy + 1);
        }
        for (int x = 0; x < width; ++x) {
            const int cx = x / m_cell;
            const float tx = smooth(float(x % m_cell) / float(m_cell));
            const float a = m_top[size_t(cx)] + (m_top[size_t(cx) + 1] - m_top[size_t(cx)]) * tx;
            const float b = m_bottom[size_t(cx)] + (m_bottom[size_t(cx) + 1] - m_bottom[size_t(cx)]) * tx;
            out[size_t(x)] += amplitude * (a + (b - a) * ty);
        }
    }

private:
    static float smooth(float t) { return t * t * (3.0f - 2.0f * t); }
    float lattice(int x, int y) const
    {
        return float(hash3(m_seed, uint32_t(x), uint32_t(y)) & 0xffff) / 32767.5f - 1.0f;
    }

    uint32_t m_seed;
    int m_cell;
    mutable std::vector<float> m_top, m_bottom;
};

struct Shape {
    bool circle;
    float x0, y0, x1, y1;  // bounding box; a circle fills the inscribed ellipse
    float r, g, b;
};

inline Raster makePhoto(int w, int h, uint32_t seed)
{
    const auto unit = [&](uint32_t n) { return float(hash3(seed, 0xabcdefU, n) & 0xffffff) / 16777215.0f; };
    // Sky colour at the top, ground colour at the bottom, horizon somewhere in between.
    const float sky[3] = {90 + 80 * unit(1), 130 + 70 * unit(2), 190 + 60 * unit(3)};
    const float ground[3] = {60 + 90 * unit(4), 70 + 70 * unit(5), 30 + 50 * unit(6)};
    const float horizon = 0.35f + 0.3f * unit(7);

    std::vector<Shape> shapes;
    for (uint32_t i = 0; i < 14; ++i) {
        const float cx = unit(100 + i * 8) * w, cy = unit(101 + i * 8) * h;
        const float rx = (0.03f + 0.15f * unit(102 + i * 8)) * w, ry = (0.03f + 0.2f * unit(103 + i * 8)) * h;
        shapes.push_back({unit(104 + i * 8) < 0.5f, cx - rx, cy - ry, cx + rx, cy + ry,
                          255 * unit(105 + i * 8), 255 * unit(106 + i * 8), 255 * unit(107 + i * 8)});
    }

    // Texture: octaves from coarse (about a fifth of the picture) to fine (3 pixels).
    std::vector<ValueNoise> luma, chroma;
    std::vector<float> lumaAmp;
    float amp = 30.0f;
    for (int cell = std::max(w, h) / 5, o = 0; cell >= 3; cell = cell * 10 / 19, ++o) {
        luma.emplace_back(seed * 131U + uint32_t(o), cell);
        lumaAmp.push_back(amp);
        amp *= 0.88f;
    }
    for (int o = 0; o < 2; ++o)
        chroma.emplace_back(seed * 977U + 50U + uint32_t(o), std::max(w, h) / (6 << o));

    Raster r(w, h);
    std::vector<float> texture(static_cast<size_t>(w)), tint(static_cast<size_t>(w));
    uint32_t state = mix(seed + 1);
    const auto sensor = [&state]() {
        // About a normal distribution with sigma 4.5 from four uniform draws.
        int sum = 0;
        for (int k = 0; k < 4; ++k) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            sum += int(state & 0xff);
        }
        return float(sum - 510) * (4.5f / 147.8f);
    };
    for (int y = 0; y < h; ++y) {
        std::fill(texture.begin(), texture.end(), 0.0f);
        std::fill(tint.begin(), tint.end(), 0.0f);
        for (size_t o = 0; o < luma.size(); ++o)
            luma[o].row(y, w, lumaAmp[o], texture);
        for (size_t o = 0; o < chroma.size(); ++o)
            chroma[o].row(y, w, 18.0f / float(o + 1), tint);
        const float v = float(y) / float(h);
        const float t = std::clamp((v - horizon) * 12.0f + 0.5f, 0.0f, 1.0f);
        // Fine detail shows mostly on the ground, as on a landscape photo.
        const float detail = 0.5f + 0.5f * t;
        float base[3];
        for (int c = 0; c < 3; ++c)
            base[c] = sky[c] * (1 - t) + ground[c] * t - 40.0f * v * (1 - t);
        uint8_t *p = r.row(y);
        for (int x = 0; x < w; ++x, p += 4) {
            float col[3] = {base[0], base[1], base[2]};
            for (const Shape &s : shapes) {
                if (y < s.y0 || y >= s.y1 || x < s.x0 || x >= s.x1)
                    continue;
                if (s.circle) {
                    const float dx = (x - (s.x0 + s.x1) / 2) / ((s.x1 - s.x0) / 2);
                    const float dy = (y - (s.y0 + s.y1) / 2) / ((s.y1 - s.y0) / 2);
                    if (dx * dx + dy * dy > 1)
                        continue;
                }
                col[0] = s.r;
                col[1] = s.g;
                col[2] = s.b;
            }
            const float tex = texture[size_t(x)] * detail;
            const float tn = tint[size_t(x)];
            p[0] = uint8_t(std::clamp(col[0] + tex + tn + sensor(), 0.0f, 255.0f));
            p[1] = uint8_t(std::clamp(col[1] + tex + sensor(), 0.0f, 255.0f));
            p[2] = uint8_t(std::clamp(col[2] + tex - tn + sensor(), 0.0f, 255.0f));
        }
    }
    return r;
}

}  // namespace benchphoto
