#pragma once

#include "engine/ImageParams.h"

// removeexif: EXIF with its thumbnail and GPS goes; IPTC, XMP, comments and
// the ICC profile stay.
void removeExifStep(ImageParams &params);
// removeinfo: every metadata block goes, the ICC profile included.
void removeInfoStep(ImageParams &params);
// removegps: the EXIF GPS directory and the XMP location fields go; the rest
// stays.
void removeGpsStep(ImageParams &params);
