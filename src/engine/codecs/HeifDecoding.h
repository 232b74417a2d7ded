#pragma once

#include "engine/ImageIO.h"

#include <QByteArray>
#include <QString>

// The primary image of a HEIF container (HEIC and kin) through libheif, turned
// upright by the container's own rotation and mirroring as every HEIF reader
// must. Its EXIF orientation, which the format says to ignore, is reset so
// that no later reader turns the picture a second time. EXIF, XMP and the
// ICC profile come as metadata. Throw ImageError.
LoadedImage decodeHeif(const QByteArray &data, const QString &format);
ImageParams probeHeif(const QByteArray &data, const QString &format);

// The family a file's ftyp box names: "HEIF", "AVIF" or empty.
QString heifFamilyOf(const QByteArray &head);
