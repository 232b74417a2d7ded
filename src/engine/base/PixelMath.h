#pragma once

#include <QtGlobal>

#include <cmath>
#include <cstdint>

// The integer conventions the steps share: "div" is C++ integer division
// (toward zero), "trunc" is std::trunc, these two complete the set.

// Nearest integer, halves to the even neighbour (independent of the FPU mode).
inline double roundHalfEven(double v)
{
    const double lower = std::floor(v);
    const double frac = v - lower;
    if (frac > 0.5)
        return lower + 1;
    if (frac < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

inline uint8_t clamp255(int v)
{
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}
inline uint8_t clamp255(double v)
{
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}
