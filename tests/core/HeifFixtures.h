#pragma once

// HEIC files written in code through libheif's HEVC encoder (x265), as a
// phone writes them: the primary image and a thumbnail item beside it. The
// thumbnail is made from a picture of its own, so a test can tell which of
// the two a reader showed.

#include "engine/Raster.h"

#include <QString>

#include <libheif/heif.h>

// An 8-bit RGB picture of the raster for libheif; nullptr when it cannot.
inline heif_image *heifPictureOf(const Raster &r)
{
    heif_image *image = nullptr;
    if (heif_image_create(r.width, r.height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code !=
        heif_error_Ok)
        return nullptr;
    heif_image_add_plane(image, heif_channel_interleaved, r.width, r.height, 8);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            for (int c = 0; c < 3; ++c)
                plane[size_t(y) * size_t(stride) + size_t(x) * 3 + size_t(c)] = r.at(x, y)[c];
    return image;
}

// Writes path; with a thumbnail picture, a thumbnail item of it scaled to fit
// thumbnailSide (the picture must be larger than that). False when this
// libheif cannot encode HEVC.
inline bool writeHeic(const QString &path, const Raster &primary, const Raster *thumbnail = nullptr,
                      int thumbnailSide = 320, int quality = 80)
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    bool ok =
        heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok;
    heif_image_handle *handle = nullptr;
    if (ok) {
        heif_encoder_set_lossy_quality(encoder, quality);
        heif_image *image = heifPictureOf(primary);
        ok = image &&
             heif_context_encode_image(context, image, encoder, nullptr, &handle).code == heif_error_Ok;
        heif_image_release(image);
    }
    if (ok && thumbnail) {
        heif_image *small = heifPictureOf(*thumbnail);
        heif_image_handle *thumb = nullptr;
        ok = small &&
             heif_context_encode_thumbnail(context, small, handle, encoder, nullptr, thumbnailSide, &thumb)
                     .code == heif_error_Ok;
        heif_image_release(small);
        if (thumb)
            heif_image_handle_release(thumb);
    }
    if (handle)
        heif_image_handle_release(handle);
    ok = ok && heif_context_write_to_file(context, path.toLocal8Bit().constData()).code == heif_error_Ok;
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return ok;
}
