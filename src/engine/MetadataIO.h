#pragma once

#include "engine/Metadata.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Metadata work done through Exiv2. Every function catches Exiv2's exceptions:
// damaged metadata never stops an image from loading or saving.

// EXIF, IPTC, XMP, comment and ICC profile of any file Exiv2 understands
// (PNG, TIFF, GIF, JPEG, ...). Empty on failure.
Metadata readMetadataFromFile(const QString &path);

// The EXIF orientation (1..8) stored in an EXIF block; 1 when absent or invalid.
int exifOrientation(const QByteArray &exif);

// One EXIF field as text (Exiv2 key such as "Exif.Image.Model" or
// "Exif.GPSInfo.GPSLatitude"); empty when absent.
QString exifValue(const QByteArray &exif, const char *key);

// The EXIF block without its GPS directory (and the pointer to it). Empty
// when the block cannot be parsed: a location that cannot be removed must
// not be kept.
QByteArray exifWithoutGps(const QByteArray &exif);

// The XMP packet without GPS coordinates and location names (city, state,
// country, sublocation, shown/created locations). Empty when the packet
// cannot be parsed.
QByteArray xmpWithoutLocation(const QByteArray &xmp);

// The EXIF block with the orientation tag set to 1 (normal); unchanged when
// it holds no orientation or cannot be parsed.
QByteArray exifWithNormalOrientation(const QByteArray &exif);

// The embedded thumbnail (JPEG data) of an EXIF block; empty when there is none.
QByteArray exifThumbnail(const QByteArray &exif);

// The EXIF block with orientation set to normal, the pixel size updated and the
// thumbnail rebuilt from the given picture (upright). Unchanged on failure.
QByteArray exifAfterRotation(const QByteArray &exif, const QImage &upright);

// The TIFF file with the EXIF block written into it (keeping its other
// metadata); unchanged on failure. Thumbnail tags are left out: in a TIFF
// they would form a second page.
QByteArray tiffWithExif(const QByteArray &tiff, const QByteArray &exif);

// Turns an image upright according to an EXIF orientation value.
QImage applyExifOrientation(const QImage &image, int orientation);
