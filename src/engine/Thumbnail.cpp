#include "engine/Thumbnail.h"

#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/MetadataIO.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/JpegCodec.h"

#include <QFile>

namespace {

constexpr int kExifThumbnailLimit = 200;

QImage fitted(const QImage &image, QSize box)
{
    if (image.isNull())
        return {};
    if (image.width() <= box.width() && image.height() <= box.height())
        return image;
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The largest reduction that still gives at least the box's size.
int scaleFor(int width, int height, QSize box)
{
    int denominator = 1;
    for (int d : {2, 4, 8}) {
        if (width / d >= box.width() && height / d >= box.height())
            denominator = d;
    }
    return denominator;
}

QImage jpegThumbnail(const QByteArray &data, QSize box, bool useExifThumbnail)
{
    const ImageParams params = probeJpeg(data);
    const int orientation = params.exifOrientation;
    if (useExifThumbnail && box.width() <= kExifThumbnailLimit && box.height() <= kExifThumbnailLimit) {
        const QByteArray embedded = exifThumbnail(params.metadata.exif);
        if (!embedded.isEmpty()) {
            try {
                const QImage small = decodeJpeg(embedded).raster.toQImage();
                if (!small.isNull())
                    return fitted(applyExifOrientation(small, orientation), box);
            } catch (const ImageError &) {
                // a damaged embedded preview: decode the image itself
            }
        }
    }
    // Orientations 5..8 swap the sides: compare against the turned box.
    const QSize stored = orientation >= 5 ? box.transposed() : box;
    const int denominator = scaleFor(params.width, params.height, stored);
    return fitted(applyExifOrientation(decodeJpeg(data, denominator).raster.toQImage(), orientation), box);
}

}  // namespace

QImage makeThumbnail(const QString &path, QSize box, bool useExifThumbnail)
{
    if (box.isEmpty())
        return {};
    try {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        if (looksLikeJpeg(f.peek(4))) {
            f.close();
            return jpegThumbnail(readWholeFile(path), box, useExifThumbnail);
        }
        f.close();
        const LoadedImage loaded = loadImage(path);
        return fitted(applyExifOrientation(loaded.raster.toQImage(), loaded.params.exifOrientation), box);
    } catch (...) {
        return {};
    }
}
