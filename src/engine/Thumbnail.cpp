#include "engine/Thumbnail.h"

#include "engine/ImageError.h"
#include "engine/ImageIO.h"
#include "engine/MetadataIO.h"
#include "engine/base/FileBytes.h"
#include "engine/codecs/CodecRegistry.h"
#include "engine/codecs/HeifDecoding.h"
#include "engine/codecs/JpegCodec.h"
#include "engine/codecs/JxlCodec.h"
#include "engine/codecs/RawCodec.h"
#include "engine/codecs/WebpCodec.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <exiv2/exiv2.hpp>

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

// The size a picture of the given size takes in the box (never enlarged).
QSize sizeInBox(QSize size, QSize box)
{
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Whether an embedded picture can stand for the image in the box: as large
// as the image shows there, and of its shape (a preview with bars, or cut to
// another shape, cannot). Both sizes as stored, or both upright.
bool serves(QSize embedded, QSize image, QSize box)
{
    const QSize need = sizeInBox(image, box);
    if (embedded.width() < need.width() || embedded.height() < need.height())
        return false;
    const double a = double(embedded.width()) * image.height();
    const double b = double(image.width()) * embedded.height();
    return std::abs(a - b) <= 0.03 * std::max(a, b);
}

// The box in the stored orientation: orientations 5..8 swap the sides.
QSize storedBox(QSize box, int orientation)
{
    return orientation >= 5 && orientation <= 8 ? box.transposed() : box;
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

QImage jpegThumbnail(const QByteArray &data, QSize box, bool useEmbedded)
{
    const ImageParams params = probeJpeg(data);
    const int orientation = params.exifOrientation;
    const QSize stored = storedBox(box, orientation);
    if (useEmbedded && box.width() <= kExifThumbnailLimit && box.height() <= kExifThumbnailLimit) {
        const QByteArray embedded = exifThumbnail(params.metadata.exif);
        if (!embedded.isEmpty()) {
            try {
                const QImage small = decodeJpeg(embedded).raster.toQImage();
                if (!small.isNull() && serves(small.size(), QSize(params.width, params.height), stored))
                    return fitted(applyExifOrientation(small, orientation), box);
            } catch (const ImageError &) {
                // a damaged embedded preview: decode the image itself
            }
        }
    }
    // The reduction must leave at least the size the image shows in the box.
    const QSize need = sizeInBox(QSize(params.width, params.height), stored);
    const int denominator = scaleFor(params.width, params.height, need);
    return fitted(applyExifOrientation(decodeJpeg(data, denominator).raster.toQImage(), orientation), box);
}

// The smallest EXIF preview (TIFF and the raw formats Exiv2 reads) that
// serves, upright by the file's EXIF orientation.
QImage exifPreview(const QString &path, QSize box)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (!image.get())
            return {};
        image->readMetadata();
        int orientation = 1;
        const Exiv2::ExifData &exif = image->exifData();
        const auto tag = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (tag != exif.end() && tag->count() > 0)
            orientation = int(tag->toLong());
        const QSize size(int(image->pixelWidth()), int(image->pixelHeight()));
        if (size.isEmpty())
            return {};
        Exiv2::PreviewManager previews(*image);
        // Listed from the smallest to the largest.
        for (const Exiv2::PreviewProperties &p : previews.getPreviewProperties()) {
            if (!serves(QSize(int(p.width_), int(p.height_)), size, storedBox(box, orientation)))
                continue;
            const Exiv2::PreviewImage preview = previews.getPreviewImage(p);
            const QImage picture = QImage::fromData(preview.pData(), int(preview.size()));
            if (!picture.isNull())
                return applyExifOrientation(picture, orientation);
        }
    } catch (...) {
        // no readable preview: the image itself is decoded
    }
    return {};
}

// A picture that stands for the image in the box, from what the file holds
// or a reduced decode; empty where only a full decode gives one.
QImage quickPicture(const QString &path, const QByteArray &head, QSize box, bool useEmbedded)
{
    const QString heifFamily = heifFamilyOf(head);
    if (!heifFamily.isEmpty()) {
        if (!useEmbedded)
            return {};
        // Upright sizes both: the container's rotation applies to the items.
        const HeifThumbnail thumb = heifThumbnail(path, [&](QSize primary) { return sizeInBox(primary, box); });
        return thumb.picture.isNull() || !serves(thumb.picture.size(), thumb.primary, box) ? QImage()
                                                                                           : thumb.picture;
    }
    if (looksLikeWebp(head)) {
        const QByteArray data = readWholeFile(path);
        const int orientation = probeWebp(data).exifOrientation;
        const LoadedImage loaded = decodeWebp(data, storedBox(box, orientation));
        return applyExifOrientation(loaded.raster.toQImage(), orientation);
    }
    if (looksLikeJxl(head)) {
        const QByteArray data = readWholeFile(path);
        const ImageParams params = probeJxl(data);
        return decodeJxlThumbnail(data, sizeInBox(QSize(params.width, params.height), box));
    }
    if (!useEmbedded)
        return {};
    const Codec *codec = CodecRegistry::instance().byExtension(QFileInfo(path).suffix());
    if (codec && codec->name() == QLatin1String("RAW")) {
        const QImage preview = rawEmbeddedPreview(path);
        const auto params = readImageParameters(path);
        if (!preview.isNull() && params && serves(preview.size(), QSize(params->width, params->height), box))
            return preview;
        return exifPreview(path, box);
    }
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return exifPreview(path, box);
    return {};
}

}  // namespace

QImage makeThumbnail(const QString &path, QSize box, bool useExifThumbnail)
{
    if (box.isEmpty())
        return {};
    try {
        const QByteArray head = readFileHead(path, 64);
        if (looksLikeJpeg(head))
            return jpegThumbnail(readWholeFile(path), box, useExifThumbnail);
        try {
            const QImage quick = quickPicture(path, head, box, useExifThumbnail);
            if (!quick.isNull())
                return fitted(quick, box);
        } catch (...) {
            // the whole image may still decode
        }
        const LoadedImage loaded = loadImage(path);
        return fitted(applyExifOrientation(loaded.raster.toQImage(), loaded.params.exifOrientation), box);
    } catch (...) {
        return {};
    }
}
