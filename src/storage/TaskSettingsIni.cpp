#include "storage/TaskSettingsIni.h"

#include "storage/ClampedRead.h"
#include "support/IniFile.h"

#include <algorithm>
#include <vector>

namespace {
const QString kResize = QStringLiteral("Resize");
const QString kWatermark = QStringLiteral("Watermark");
const QString kConvert = QStringLiteral("Convert");
const QString kRename = QStringLiteral("Rename");
const QString kEffects = QStringLiteral("Effects");

// One table per record keeps reading and writing in step: the key order here
// is the order in which the keys are saved.
template <typename Record> struct Field {
    const char *key;
    enum Kind { Integer, Flag, Text, MultiLineText } kind;
    int Record::*integer = nullptr;
    bool Record::*flag = nullptr;
    QString Record::*text = nullptr;
    IntRange range{0, 0};  // integers only: what the kind's dialog lets the user enter
};

template <typename R> Field<R> integer(const char *key, int R::*member, int min, int max)
{
    return {key, Field<R>::Integer, member, nullptr, nullptr, IntRange{min, max}};
}
template <typename R> Field<R> flag(const char *key, bool R::*member)
{
    return {key, Field<R>::Flag, nullptr, member, nullptr};
}
template <typename R> Field<R> text(const char *key, QString R::*member)
{
    return {key, Field<R>::Text, nullptr, nullptr, member};
}
template <typename R> Field<R> multiLineText(const char *key, QString R::*member)
{
    return {key, Field<R>::MultiLineText, nullptr, nullptr, member};
}

const std::vector<Field<ResizeSettings>> kResizeFields = {
    integer("ResizeType", &ResizeSettings::resizeType, 0, 4),
    integer("Percent", &ResizeSettings::percent, 1, 1000),
    integer("WidthPixels", &ResizeSettings::widthPixels, 1, 9999),
    integer("HeightPixels", &ResizeSettings::heightPixels, 1, 9999),
    integer("WidthInches", &ResizeSettings::widthInches, 1, 9999),
    integer("HeightInches", &ResizeSettings::heightInches, 1, 9999),
    integer("DPI", &ResizeSettings::dpi, 1, 9999),
    integer("Filter", &ResizeSettings::filter, 0, 11),
    flag("Proportions", &ResizeSettings::keepProportions),
    flag("IsInInches", &ResizeSettings::inInches),
    integer("LongEdge", &ResizeSettings::longEdge, 1, 9999),
    flag("ShrinkOnly", &ResizeSettings::shrinkOnly),
};

const std::vector<Field<WatermarkSettings>> kWatermarkFields = {
    text("ImagePath", &WatermarkSettings::imagePath),
    integer("ImagePosition", &WatermarkSettings::imagePosition, 0, 8),
    integer("ImageOpacity", &WatermarkSettings::imageOpacity, 0, 255),
    integer("ImageX", &WatermarkSettings::imageX, 0, 9999),
    integer("ImageY", &WatermarkSettings::imageY, 0, 9999),
    multiLineText("Text", &WatermarkSettings::text),
    integer("TextPosition", &WatermarkSettings::textPosition, 0, 8),
    integer("TextX", &WatermarkSettings::textX, 0, 9999),
    integer("TextY", &WatermarkSettings::textY, 0, 9999),
    integer("TextRotate", &WatermarkSettings::textRotation, 0, 360),
    flag("AsFilename", &WatermarkSettings::textIsFileName),
};

const std::vector<Field<ConvertSettings>> kConvertFields = {
    integer("Format", &ConvertSettings::format, 0, 6),
    integer("JpegQuality", &ConvertSettings::jpegQuality, 0, 100),
    integer("JpegColorSpace", &ConvertSettings::jpegColorSpace, 0, 4),
    flag("JpegHuffman", &ConvertSettings::jpegOptimizeHuffman),
    flag("JpegProgressive", &ConvertSettings::jpegProgressive),
    integer("JpegSmooth", &ConvertSettings::jpegSmoothing, 0, 100),
    integer("JpegDTC", &ConvertSettings::jpegDctMethod, 0, 2),
    integer("PNGFilter", &ConvertSettings::pngFilter, 0, 5),
    integer("PNGCompression", &ConvertSettings::pngCompression, 0, 9),
    flag("PNGInterlaced", &ConvertSettings::pngInterlaced),
    integer("BMPCompression", &ConvertSettings::bmpCompression, 0, 1),
    flag("GIFInterlaced", &ConvertSettings::gifInterlaced),
    integer("TIFFCompression", &ConvertSettings::tiffCompression, 0, 7),
    integer("WebPQuality", &ConvertSettings::webpQuality, 0, 100),
    flag("WebPLossless", &ConvertSettings::webpLossless),
    integer("WebPEffort", &ConvertSettings::webpEffort, 0, 6),
    integer("AVIFQuality", &ConvertSettings::avifQuality, 0, 100),
    integer("AVIFSpeed", &ConvertSettings::avifSpeed, 0, 10),
    text("AVIFEncoder", &ConvertSettings::avifEncoder),
    flag("ToSRGB", &ConvertSettings::toSrgb),
    integer("TargetKB", &ConvertSettings::targetKilobytes, 0, 999999),
};

const std::vector<Field<RenameSettings>> kRenameFields = {
    text("Name", &RenameSettings::pattern),
    flag("Prefix", &RenameSettings::asPrefix),
    integer("Extension", &RenameSettings::extensionCase, 0, 2),
};

// "Saturation" stands for adjustSaturation here; reading also copies it into
// colorizeSaturation (see readTaskSections).
const std::vector<Field<EffectsSettings>> kEffectsFields = {
    integer("Rotate", &EffectsSettings::rotation, 0, 2),
    integer("Hue", &EffectsSettings::colorizeHue, 0, 359),
    integer("Saturation", &EffectsSettings::adjustSaturation, 0, 512),
    integer("Luminosity", &EffectsSettings::colorizeLuminosity, 1, 10),
    integer("Brightness", &EffectsSettings::adjustBrightness, -100, 512),
    integer("Contrast", &EffectsSettings::adjustContrast, -100, 100),
    integer("CropX1", &EffectsSettings::cropX1, 0, 9999),
    integer("CropY1", &EffectsSettings::cropY1, 0, 9999),
    integer("CropX2", &EffectsSettings::cropX2, 0, 9999),
    integer("CropY2", &EffectsSettings::cropY2, 0, 9999),
    integer("Filter", &EffectsSettings::filter, 0, 8),
    integer("RoundWidth", &EffectsSettings::cornerWidth, 0, 9999),
    integer("RoundHeight", &EffectsSettings::cornerHeight, 0, 9999),
};

template <typename R>
void readRecord(const IniFile &ini, const QString &section, const std::vector<Field<R>> &fields, R &record,
                QStringList *notes)
{
    const R defaults;
    for (const Field<R> &f : fields) {
        const QString key = QLatin1String(f.key);
        switch (f.kind) {
        case Field<R>::Integer:
            record.*f.integer = readClampedInteger(ini, section, key, defaults.*f.integer, f.range, notes);
            break;
        case Field<R>::Flag:
            record.*f.flag = ini.readFlag(section, key, defaults.*f.flag);
            break;
        case Field<R>::Text:
            record.*f.text = ini.readString(section, key, defaults.*f.text);
            break;
        case Field<R>::MultiLineText:
            record.*f.text = ini.readMultiLineString(section, key, defaults.*f.text);
            break;
        }
    }
}

template <typename R>
std::optional<TaskKeyType> keyTypeIn(const std::vector<Field<R>> &fields, const QString &key)
{
    for (const Field<R> &f : fields) {
        if (key.compare(QLatin1String(f.key), Qt::CaseInsensitive) != 0)
            continue;
        switch (f.kind) {
        case Field<R>::Integer:
            return TaskKeyType::Integer;
        case Field<R>::Flag:
            return TaskKeyType::Flag;
        case Field<R>::Text:
        case Field<R>::MultiLineText:
            return TaskKeyType::Text;
        }
    }
    return std::nullopt;
}

template <typename R>
void writeRecord(IniFile &ini, const QString &section, const std::vector<Field<R>> &fields, const R &record)
{
    for (const Field<R> &f : fields) {
        const QString key = QLatin1String(f.key);
        switch (f.kind) {
        case Field<R>::Integer:
            ini.writeInteger(section, key, record.*f.integer);
            break;
        case Field<R>::Flag:
            ini.writeFlag(section, key, record.*f.flag);
            break;
        case Field<R>::Text:
            ini.writeString(section, key, record.*f.text);
            break;
        case Field<R>::MultiLineText:
            ini.writeMultiLineString(section, key, record.*f.text);
            break;
        }
    }
}
}  // namespace

void readTaskSections(const IniFile &ini, TaskSettings &settings, QStringList *clampNotes)
{
    readRecord(ini, kResize, kResizeFields, settings.resize, clampNotes);
    readRecord(ini, kWatermark, kWatermarkFields, settings.watermark, clampNotes);
    readRecord(ini, kConvert, kConvertFields, settings.convert, clampNotes);
    readRecord(ini, kRename, kRenameFields, settings.rename, clampNotes);
    const int contrast2 = settings.effects.contrastAmount;
    readRecord(ini, kEffects, kEffectsFields, settings.effects, clampNotes);
    // The one stored saturation serves both; the colorize one only goes to 99.
    settings.effects.colorizeSaturation = std::min(settings.effects.adjustSaturation, 99);
    settings.effects.contrastAmount = contrast2;
}

void writeTaskSections(IniFile &ini, const TaskSettings &settings)
{
    writeRecord(ini, kResize, kResizeFields, settings.resize);
    writeRecord(ini, kWatermark, kWatermarkFields, settings.watermark);
    writeRecord(ini, kConvert, kConvertFields, settings.convert);
    writeRecord(ini, kRename, kRenameFields, settings.rename);
    writeRecord(ini, kEffects, kEffectsFields, settings.effects);
}

std::optional<TaskKeyType> taskKeyType(const QString &section, const QString &key)
{
    const auto is = [&](const QString &name) { return section.compare(name, Qt::CaseInsensitive) == 0; };
    if (is(kResize))
        return keyTypeIn(kResizeFields, key);
    if (is(kWatermark))
        return keyTypeIn(kWatermarkFields, key);
    if (is(kConvert))
        return keyTypeIn(kConvertFields, key);
    if (is(kRename))
        return keyTypeIn(kRenameFields, key);
    if (is(kEffects))
        return keyTypeIn(kEffectsFields, key);
    return std::nullopt;
}
