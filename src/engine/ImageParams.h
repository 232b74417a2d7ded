#pragma once

#include "engine/Metadata.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// Encoder settings for the writable formats. The processing run sets
// them from the convert settings for every image; values a codec does not
// understand leave its own default.
struct EncoderOptions {
    int jpegQuality = 90;    // 0..100
    int jpegColorSpace = 2;  // 0 RGB, 1 grey, 2 YCbCr, 3 CMYK, 4 YCCK
    int jpegDctMethod = 0;   // 0 slow integer, 1 fast integer, 2 float
    bool jpegOptimizeHuffman = true;
    int jpegSmoothing = 0;  // 0..100
    bool jpegProgressive = false;
    int pngFilter = 0;       // 0 none, 1 sub, 2 Paeth, 3 up, 4 average, 5 all
    int pngCompression = 9;  // zlib level 0..9
    bool pngInterlaced = false;
    bool bmpRle = false;
    bool gifInterlaced = false;
    int tiffCompression = 1;            // the TIFF Compression tag value (1 none, 2, 3, 4, 5, 7, 32773)
    bool tiffG3TwoDimensional = false;  // with tag value 3: 2-D coding
    int webpQuality = 80;               // 0..100
    bool webpLossless = false;
    int webpEffort = 4;                           // 0..6, the encoder's method
    int avifQuality = 60;                         // 0..100
    int avifSpeed = 6;                            // 0..10
    QString avifEncoder = QStringLiteral("aom");  // libavif's name; one it lacks leaves it the choice
    // Cores an encoder may use (AVIF): more than one only where a run has
    // fewer images left than cores.
    int encoderThreads = 1;
    bool operator==(const EncoderOptions &) const = default;
};

// How a JPEG file codes its picture, as its header says before the first
// scan: what writing its DCT coefficients again depends on.
struct JpegFrame {
    int colorSpace = 0;       // libjpeg's J_COLOR_SPACE of the stored components
    bool adobe = false;       // an Adobe marker: CMYK stored inverted, as the encoder writes it
    bool arithmetic = false;  // arithmetic rather than Huffman coding
    int precision = 8;        // bits a sample
    struct Component {
        int h = 1, v = 1;                 // sampling factors
        std::array<quint16, 64> quant{};  // its quantisation table, natural order
        bool operator==(const Component &) const = default;
    };
    std::vector<Component> components;
    bool operator==(const JpegFrame &) const = default;
};

// The file format a codec recognised, by its family name ("JPEG", "PNG",
// "TIFF", "GIF", "BMP", "PCX", "TGA", "ICO", "CUR", "PNM", "WBMP", "JP2",
// "J2K", "DICOM", "RAW", "WMF", "EMF", ...).
struct ImageParams {
    QString format;
    int width = 0;  // as stored in the file
    int height = 0;
    int bitsPerPixel = 24;
    double dpiX = 0;  // 0: the file gives none
    double dpiY = 0;
    int pageCount = 1;
    int exifOrientation = 1;  // 1..8 as EXIF defines it; 1 when absent
    Metadata metadata;
    EncoderOptions encoder;
    // JPEG only, and only when every component's table is known from the header.
    std::optional<JpegFrame> jpegFrame;
    QString readerNote;  // what the reader did that the log should say; usually empty
};
