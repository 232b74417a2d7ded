#pragma once

// Phone-photo fixtures built in code: EXIF blocks with the fields a camera
// writes, wide-gamut ICC profiles (Display P3, Adobe RGB) made with Little
// CMS, and JPEG files carrying them.

#include "engine/ImageIO.h"
#include "engine/Raster.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop
#include <lcms2.h>
#include <random>

// An EXIF block (TIFF structure) with string, short or rational fields, given
// as Exiv2 key and value text ("1/250", "28/10", "6").
inline QByteArray makeExif(const QList<QPair<const char *, const char *>> &fields)
{
    Exiv2::ExifData data;
    for (const auto &[key, value] : fields)
        data[key] = std::string(value);  // read in the tag's own type
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, data);
    return QByteArray(reinterpret_cast<const char *>(blob.data()), qsizetype(blob.size()));
}

// Whether an EXIF block holds any key starting with prefix ("Exif.GPSInfo.").
inline bool exifHasKeyStartingWith(const QByteArray &exif, const std::string &prefix)
{
    if (exif.isEmpty())
        return false;
    Exiv2::ExifData data;
    Exiv2::ExifParser::decode(data, reinterpret_cast<const Exiv2::byte *>(exif.constData()),
                              uint32_t(exif.size()));
    for (const auto &d : data) {
        if (d.key().rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

enum class WideGamut { DisplayP3, AdobeRgb };

// A matrix/TRC RGB profile with the primaries and transfer curve of the
// gamut (D65 white): Display P3 with the sRGB curve, Adobe RGB with gamma 2.2.
inline QByteArray makeWideGamutProfile(WideGamut gamut)
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE p3 = {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    const cmsCIExyYTRIPLE adobe = {{0.640, 0.330, 1.0}, {0.210, 0.710, 1.0}, {0.150, 0.060, 1.0}};
    const cmsFloat64Number srgbCurve[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve *curve = gamut == WideGamut::DisplayP3 ? cmsBuildParametricToneCurve(nullptr, 4, srgbCurve)
                                                        : cmsBuildGamma(nullptr, 2.19921875);
    cmsToneCurve *curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, gamut == WideGamut::DisplayP3 ? &p3 : &adobe, curves);
    cmsMLU *description = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(description, "en", "US",
                   gamut == WideGamut::DisplayP3 ? "Display P3" : "Adobe RGB (1998)");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
    cmsMLUfree(description);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    cmsFreeToneCurve(curve);
    return bytes;
}

// The profile's English description, empty when there is none.
inline QString profileDescription(const QByteArray &icc)
{
    cmsHPROFILE profile = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    if (!profile)
        return {};
    char text[256] = {};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    cmsCloseProfile(profile);
    return QString::fromLatin1(text);
}

// A flat colour with some noise, so JPEG sizes depend on quality.
inline Raster noisyRaster(int w, int h, int r, int g, int b, int noise, unsigned seed = 7)
{
    Raster image(w, h);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> jitter(-noise, noise);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t *p = image.at(x, y);
            p[0] = uint8_t(std::clamp(r + jitter(random), 0, 255));
            p[1] = uint8_t(std::clamp(g + jitter(random), 0, 255));
            p[2] = uint8_t(std::clamp(b + jitter(random), 0, 255));
            p[3] = 255;
        }
    }
    return image;
}

// A picture with edges and gradients, so every step changes something and
// a row out of place shows.
inline Raster texturedRaster(int w, int h)
{
    Raster image = noisyRaster(w, h, 120, 90, 60, 40, 11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t *p = image.at(x, y);
            p[0] = uint8_t((p[0] + x * 255 / w) / 2);
            p[2] = uint8_t((p[2] + ((x / 9 + y / 7) % 2) * 255) / 2);
        }
    return image;
}

inline void writeJpeg(const QString &path, const Raster &image, const Metadata &metadata, int quality = 92)
{
    ImageParams params;
    params.format = QStringLiteral("JPEG");
    params.width = image.width;
    params.height = image.height;
    params.metadata = metadata;
    params.encoder.jpegQuality = quality;
    saveImage(path, image, params);
}
