#pragma once

#include "engine/Metadata.h"
#include "engine/Raster.h"

#include <QByteArray>

// An sRGB ICC profile (Little CMS's built-in one), as embedded in outputs.
const QByteArray &srgbProfile();

// True when the profile is an RGB profile other than sRGB: what conversion
// to sRGB changes. Damaged profiles give false (nothing to convert from).
bool needsSrgbConversion(const QByteArray &icc);

// Converts the pixels from the embedded profile to sRGB (perceptual intent)
// and replaces the profile by sRGB's. Leaves image and metadata as they are
// when there is no profile, it is sRGB already, not RGB, or unreadable.
// Returns true when it converted.
bool convertToSrgb(Raster &image, Metadata &metadata);
