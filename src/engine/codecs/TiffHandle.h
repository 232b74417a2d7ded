#pragma once

#include "engine/ImageParams.h"
#include "engine/Raster.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <tiffio.h>

// An open libtiff handle with its own error collector (global handlers never
// print), over a file, over bytes in memory, or writing into memory. Every
// handle has the same allocation limit.
class TiffFile {
public:
    TiffFile(const QString &path, const char *mode);
    // Reads data, which must outlive the handle; name stands for the file
    // in libtiff's messages.
    TiffFile(const QByteArray &data, const QString &name);
    // Writes into memory; takeBytes() after close() gives the file.
    TiffFile();
    ~TiffFile();
    TiffFile(const TiffFile &) = delete;
    TiffFile &operator=(const TiffFile &) = delete;

    void close();
    TIFF *get() const { return m_tif; }
    const QString &error() const;
    const QString &lastError() const;
    int errorCount() const;
    // What a handle writing into memory has written; once.
    QByteArray takeBytes();

    struct State;

private:
    void open(const char *name, const char *mode, bool client);

    std::unique_ptr<State> d;
    TIFF *m_tif = nullptr;
};

// The parameters and metadata of the current directory; path is where the
// EXIF block is read from.
ImageParams readTiffParams(TIFF *tif, const QString &path);
// The layout a raster loaded from the current directory has.
PixelLayout tiffLayout(TIFF *tif);

// Refuses, before any pixel memory is taken, a picture that a file of
// fileBytes cannot hold under its compression: stored data expands at most
// 128 times (PackBits), 1032 (Deflate), 4096 (LZW); JPEG spends a bit on each
// block of 64 pixels at the least, a fax row a bit. Other compressions pass.
// Throws ImageError.
void requireEnoughTiffData(TIFF *tif, qint64 fileBytes);
// True when the current directory has an alpha channel.
bool tiffHasAlpha(TIFF *tif);
// libtiff versions differ in how they count the IPTC tag's values.
bool iptcCountedInLongs(TIFF *tif);
