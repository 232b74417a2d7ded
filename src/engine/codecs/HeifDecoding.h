#pragma once

#include "engine/ImageIO.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// The primary image of a HEIF container (HEIC and kin) through libheif, turned
// upright by the container's own rotation and mirroring as every HEIF reader
// must. Its EXIF orientation, which the format says to ignore, is reset so
// that no later reader turns the picture a second time. EXIF, XMP and the
// ICC profile come as metadata. Throw ImageError.
LoadedImage decodeHeif(const QByteArray &data, const QString &format);
ImageParams probeHeif(const QByteArray &data, const QString &format);

// The smallest thumbnail item of the primary image (HEIC or AVIF, as libheif
// reads both) that is at least atLeastFor(the primary's size) in both sides,
// upright; an empty picture when there is none. Reads the file's boxes and
// that item, not the whole file. Throws ImageError when the file cannot be
// read.
struct HeifThumbnail {
    QImage picture;
    QSize primary;  // upright, as the container's rotation turns it
};
HeifThumbnail heifThumbnail(const QString &path, const std::function<QSize(QSize primary)> &atLeastFor);

// The family a file's ftyp box names: "HEIF", "AVIF" or empty.
QString heifFamilyOf(const QByteArray &head);
