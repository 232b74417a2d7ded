#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The parameters of every task kind that has any. One set exists for the whole
// program; a task row only names a kind, and the kind's values live here.
// Field names equal the keys of the settings and task files.

struct TResize {
    int ResizeType = 0;  // 1 percentage, 2 pixels, 3 inches/centimetres, 4 long edge; 0 never chosen
    int Percent = 50;
    int WidthPixels = 1280;
    int HeightPixels = 1024;
    int WidthInches = 6;
    int HeightInches = 4;
    int DPI = 300;
    int Filter = 7;  // index into the resize dialog's filter list (Lanczos3)
    bool Proportions = true;
    bool IsInInches = true;
    int LongEdge = 1600;      // pixels of the longer side (ResizeType 4)
    bool ShrinkOnly = false;  // a resize that would enlarge leaves the image as it is
    bool operator==(const TResize &) const = default;
};

struct TWatermark {
    QString ImagePath;
    int ImagePosition = 8;  // 0 Top Left .. 8 Bottom Right
    int ImageOpacity = 255;
    int ImageX = 0;
    int ImageY = 0;
    QString Text;  // may hold line breaks
    int TextPosition = 8;
    int TextX = 0;
    int TextY = 0;
    int TextRotate = 0;
    bool AsFilename = false;
    bool operator==(const TWatermark &) const = default;
};

struct TConvert {
    int Format = 0;  // 0 JPEG, 1 PNG, 2 BMP, 3 GIF, 4 TIFF, 5 WebP, 6 AVIF
    int JpegQuality = 90;
    int JpegColorSpace = 2;  // 0 RGB, 1 GrayScale, 2 YCbCr, 3 CMYK, 4 YCbCrK
    bool JpegHuffman = true;
    bool JpegProgressive = false;
    int JpegSmooth = 0;
    int JpegDTC = 0;    // 0 Slow, 1 Fast, 2 Float
    int PNGFilter = 0;  // 0 None, 1 SUB, 2 PAETH, 3 UP, 4 AVG, 5 All
    int PNGCompression = 9;
    bool PNGInterlaced = false;
    int BMPCompression = 0;  // 0 Uncompressed, 1 RLE
    bool GIFInterlaced = false;
    int TIFFCompression = 0;  // 0 none .. 7 RLE (PackBits)
    int WebPQuality = 80;     // 0..100
    bool WebPLossless = false;
    int WebPEffort = 4;    // 0..6
    int AVIFQuality = 60;  // 0..100
    int AVIFSpeed = 6;     // 0 slowest .. 10 fastest
    // The AV1 encoder by libavif's name: aom (the default: rav1e and SVT-AV1
    // give larger files at equal quality), rav1e or svt.
    QString AVIFEncoder = QStringLiteral("aom");
    bool ToSRGB = false;  // convert sources with another ICC profile to sRGB
    int TargetKB = 0;     // 0 off, else the largest file (JPEG) in kilobytes
    bool operator==(const TConvert &) const = default;
};

struct TRename {
    QString Name = QStringLiteral("Image_");
    bool Prefix = false;
    int Extension = 0;  // 0 unchanged, 1 lower case, 2 upper case
    bool operator==(const TRename &) const = default;
};

struct TEffects {
    int Hue = 0;
    int Saturation = 0;  // colorize
    int Luminosity = 1;
    int Brightness = 0;
    int Contrast = 0;
    int Saturation2 = 0;  // adjustment
    int CropX1 = 0;
    int CropY1 = 0;
    int CropX2 = 0;
    int CropY2 = 0;
    int Filter = 0;  // 0 None .. 8 LowPass2
    int Rotate = 0;  // 0 by 90, 1 by 180, 2 by 270 degrees clockwise
    int RoundWidth = 16;
    int RoundHeight = 16;
    int Contrast2 = 0;  // the contrast task's value, stored apart from the rest
    bool operator==(const TEffects &) const = default;
};

// The watermark font: face, pixel size, style and colour. Kept apart from the
// records because neither the settings file nor a task file stores it.
struct WatermarkFont {
    QFont font = defaultFont();
    QColor color = Qt::white;

    static QFont defaultFont()
    {
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(19);
        return f;
    }
    bool operator==(const WatermarkFont &o) const { return font == o.font && color == o.color; }
};

struct TaskSettings {
    TResize resize;
    TWatermark watermark;
    TConvert convert;
    TRename rename;
    TEffects effects;
    WatermarkFont watermarkFont;
    bool operator==(const TaskSettings &) const = default;
};
