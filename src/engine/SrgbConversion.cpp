/*
 * Finds out whether an embedded ICC profile needs conversion to sRGB and, if so, rewrites the
 * pixels in place. needsSrgbConversion() is the gate in front of convertToSrgb(), and
 * srgbProfile() supplies the bytes that then replace the old profile. Profile handles close
 * themselves through the Profile pointer.
 */
#include "engine/SrgbConversion.h"

#include <lcms2.h>
#include <memory>

namespace {
struct ProfileCloser {
    void operator()(void *p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

Profile openProfile(const QByteArray &icc)
{
    if (icc.isEmpty())
        return nullptr;
    return Profile(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
}

bool isSrgb(cmsHPROFILE profile)
{
    char description[256] = {};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", description, sizeof description);
    // A match by name: a description such as "sRGB IEC61966-2.1" counts as sRGB, whatever the
    // profile's curves are.
    return QByteArray(description).toLower().contains("srgb");
}
}  // namespace

const QByteArray &srgbProfile()
{
    static const QByteArray bytes = [] {
        const Profile srgb(cmsCreate_sRGBProfile());
        cmsUInt32Number size = 0;
        // Saving takes two calls: with no buffer the first gives the needed size, the second fills
        // a buffer of that size.
        if (!srgb || !cmsSaveProfileToMem(srgb.get(), nullptr, &size))
            return QByteArray();
        QByteArray data(qsizetype(size), '\0');
        if (!cmsSaveProfileToMem(srgb.get(), data.data(), &size))
            return QByteArray();
        return data;
    }();
    return bytes;
}

bool needsSrgbConversion(const QByteArray &icc)
{
    const Profile profile = openProfile(icc);
    return profile && cmsGetColorSpace(profile.get()) == cmsSigRgbData && !isSrgb(profile.get());
}

bool convertToSrgb(Raster &image, Metadata &metadata)
{
    if (image.isEmpty() || !needsSrgbConversion(metadata.icc))
        return false;
    const Profile source = openProfile(metadata.icc);
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!source || !srgb)
        return false;
    // Both sides use four bytes a pixel, so each row can be its own output.
    cmsHTRANSFORM transform = cmsCreateTransform(source.get(), TYPE_RGBA_8, srgb.get(), TYPE_RGBA_8,
                                                 INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
    if (!transform)
        return false;
    // Row by row: the pixel count of a whole image may exceed lcms's 32-bit count.
    for (int y = 0; y < image.height; ++y)
        cmsDoTransform(transform, image.row(y), image.row(y), cmsUInt32Number(image.width));
    cmsDeleteTransform(transform);
    image.promoteToRgb();
    metadata.icc = srgbProfile();
    return true;
}
