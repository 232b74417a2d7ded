#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

// Header facts of Windows metafiles, read without any library. Sizes are in
// pixels at 96 dpi, the resolution metafiles are rendered at.
constexpr double kMetafileDpi = 96.0;

// A WMF starts with the placeable ("Aldus") header or the standard header.
bool isPlaceableWmf(const QByteArray &head);
bool looksLikeWmf(const QByteArray &head);
// An EMF starts with its header record (type 1) carrying " EMF" at offset 40.
bool looksLikeEmf(const QByteArray &head);

// Sizes travel to and from the decoder helper in front of the data:
// "width height\n", then the data. takeSize removes the line and throws
// ImageError ("WHAT: the converter gave no size") when it is missing.
QByteArray withSize(QSize size, const QByteArray &data);
QSize takeSize(QByteArray &bytes, const QString &what);

// The placeable header's bounding box in its units per inch; nothing when
// the file has no placeable header or the header is unusable.
std::optional<QSize> placeableWmfSize(const QByteArray &head);
// The header's frame (0.01 mm units); when the frame is empty, the bounds
// scaled from the reference device's resolution. Nothing when neither helps.
std::optional<QSize> emfSize(const QByteArray &head);
