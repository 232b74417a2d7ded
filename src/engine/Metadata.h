#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// What a source file carries besides its pixels, kept as the raw blocks the
// codecs read and write. Exiv2 parses and rewrites them where needed.
struct Metadata {
    QByteArray exif;  // EXIF as a TIFF structure ("II*\0"/"MM\0*"), thumbnail and GPS included
    QByteArray iptc;  // IPTC-IIM records
    QByteArray xmp;   // XMP packet
    QByteArray icc;   // embedded ICC colour profile
    QString comment;  // JPEG COM, GIF comment
    QList<QPair<QString, QString>> textFields;  // PNG tEXt/iTXt, TIFF text tags, annotations
    QList<QPair<int, QByteArray>> jpegMarkers;  // other APPn markers (marker code, payload)
    QList<QPair<QString, QString>> dicomTags;   // DICOM tags as "gggg,eeee" -> value

    bool hasExif() const { return !exif.isEmpty(); }
    // Removes EXIF with its thumbnail and GPS; IPTC, XMP, comments and ICC stay.
    void clearExif() { exif.clear(); }
    // Removes every block.
    void clearAll() { *this = Metadata(); }
    bool operator==(const Metadata &) const = default;
};
