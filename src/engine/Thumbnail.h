#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A thumbnail for the thumbnail grid, at most box in size, turned upright by
// the EXIF orientation. With useExifThumbnail and a box of at most 200x200 the
// preview embedded in the EXIF data is used when there is one; otherwise the
// image is decoded at reduced size where the format allows (JPEG) and scaled.
// An empty image on any failure. Safe to call from any thread.
QImage makeThumbnail(const QString &path, QSize box, bool useExifThumbnail);
