#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>

// The parameters of every task kind that has any. One set exists for the whole
// program; a task row only names a kind, and the kind's values live here.
// storage/TaskSettingsIni maps each field to its key in the settings and
// task files (the keys keep the files' own spelling).

struct ResizeSettings {
    int resizeType = 0;  // 1 percentage, 2 pixels, 3 inches/centimetres, 4 long edge; 0 never chosen
    int percent = 50;
    int widthPixels = 1280;
    int heightPixels = 1024;
    int widthInches = 6;
    int heightInches = 4;
    int dpi = 300;
    int filter = 7;  // index into the resize dialog's filter list (Lanczos3)
    bool keepProportions = true;
    bool inInches = true;
    int longEdge = 1600;      // pixels of the longer side (resize type 4)
    bool shrinkOnly = false;  // a resize that would enlarge leaves the image as it is
    bool operator==(const ResizeSettings &) const = default;
};

struct WatermarkSettings {
    QString imagePath;
    int imagePosition = 8;  // 0 Top Left .. 8 Bottom Right
    int imageOpacity = 255;
    int imageX = 0;
    int imageY = 0;
    QString text;  // may hold line breaks
    int textPosition = 8;
    int textX = 0;
    int textY = 0;
    int textRotation = 0;
    bool textIsFileName = false;
    bool operator==(const WatermarkSettings &) const = default;
};

struct ConvertSettings {
    int format = 0;  // 0 JPEG, 1 PNG, 2 BMP, 3 GIF, 4 TIFF, 5 WebP, 6 AVIF
    int jpegQuality = 90;
    int jpegColorSpace = 2;  // 0 RGB, 1 GrayScale, 2 YCbCr, 3 CMYK, 4 YCbCrK
    bool jpegOptimizeHuffman = true;
    bool jpegProgressive = false;
    int jpegSmoothing = 0;
    int jpegDctMethod = 0;  // 0 Slow, 1 Fast, 2 Float
    int pngFilter = 0;      // 0 None, 1 SUB, 2 PAETH, 3 UP, 4 AVG, 5 All
    int pngCompression = 9;
    bool pngInterlaced = false;
    int bmpCompression = 0;  // 0 Uncompressed, 1 RLE
    bool gifInterlaced = false;
    int tiffCompression = 0;  // 0 none .. 7 RLE (PackBits)
    int webpQuality = 80;     // 0..100
    bool webpLossless = false;
    int webpEffort = 4;    // 0..6
    int avifQuality = 60;  // 0..100
    int avifSpeed = 6;     // 0 slowest .. 10 fastest
    // The AV1 encoder by libavif's name: aom (the default: rav1e writes larger
    // files at equal SSIM, SVT-AV1 needs three times the memory), rav1e or svt.
    QString avifEncoder = QStringLiteral("aom");
    bool toSrgb = false;      // convert sources with another ICC profile to sRGB
    int targetKilobytes = 0;  // 0 off, else the largest file (JPEG) in kilobytes
    // A JPEG written as JPEG with no step that changes pixels: its DCT
    // coefficients are scaled to the new tables rather than decoded.
    bool jpegRequantize = true;
    bool operator==(const ConvertSettings &) const = default;
};

struct RenameSettings {
    QString pattern = QStringLiteral("Image_");
    bool asPrefix = false;
    int extensionCase = 0;  // 0 unchanged, 1 lower case, 2 upper case
    bool operator==(const RenameSettings &) const = default;
};

struct EffectsSettings {
    int colorizeHue = 0;
    int colorizeSaturation = 0;  // colorize
    int colorizeLuminosity = 1;
    int adjustBrightness = 0;
    int adjustContrast = 0;
    int adjustSaturation = 0;  // adjustment
    int cropX1 = 0;
    int cropY1 = 0;
    int cropX2 = 0;
    int cropY2 = 0;
    int filter = 0;    // 0 None .. 8 LowPass2
    int rotation = 0;  // 0 by 90, 1 by 180, 2 by 270 degrees clockwise
    int cornerWidth = 16;
    int cornerHeight = 16;
    int contrastAmount = 0;  // the contrast task's value, stored apart from the rest
    // The values of effect parameters that the parameter table declares
    // without a field of their own, by key; an absent key has the table's
    // default (see effectValue()).
    QMap<QString, int> stepValues;
    bool operator==(const EffectsSettings &) const = default;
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
    ResizeSettings resize;
    WatermarkSettings watermark;
    ConvertSettings convert;
    RenameSettings rename;
    EffectsSettings effects;
    WatermarkFont watermarkFont;
    bool operator==(const TaskSettings &) const = default;
};
