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

const std::vector<Field<TResize>> kResizeFields = {
    integer("ResizeType", &TResize::ResizeType, 0, 4),
    integer("Percent", &TResize::Percent, 1, 1000),
    integer("WidthPixels", &TResize::WidthPixels, 1, 9999),
    integer("HeightPixels", &TResize::HeightPixels, 1, 9999),
    integer("WidthInches", &TResize::WidthInches, 1, 9999),
    integer("HeightInches", &TResize::HeightInches, 1, 9999),
    integer("DPI", &TResize::DPI, 1, 9999),
    integer("Filter", &TResize::Filter, 0, 11),
    flag("Proportions", &TResize::Proportions),
    flag("IsInInches", &TResize::IsInInches),
    integer("LongEdge", &TResize::LongEdge, 1, 9999),
    flag("ShrinkOnly", &TResize::ShrinkOnly),
};

const std::vector<Field<TWatermark>> kWatermarkFields = {
    text("ImagePath", &TWatermark::ImagePath),
    integer("ImagePosition", &TWatermark::ImagePosition, 0, 8),
    integer("ImageOpacity", &TWatermark::ImageOpacity, 0, 255),
    integer("ImageX", &TWatermark::ImageX, 0, 9999),
    integer("ImageY", &TWatermark::ImageY, 0, 9999),
    multiLineText("Text", &TWatermark::Text),
    integer("TextPosition", &TWatermark::TextPosition, 0, 8),
    integer("TextX", &TWatermark::TextX, 0, 9999),
    integer("TextY", &TWatermark::TextY, 0, 9999),
    integer("TextRotate", &TWatermark::TextRotate, 0, 360),
    flag("AsFilename", &TWatermark::AsFilename),
};

const std::vector<Field<TConvert>> kConvertFields = {
    integer("Format", &TConvert::Format, 0, 6),
    integer("JpegQuality", &TConvert::JpegQuality, 0, 100),
    integer("JpegColorSpace", &TConvert::JpegColorSpace, 0, 4),
    flag("JpegHuffman", &TConvert::JpegHuffman),
    flag("JpegProgressive", &TConvert::JpegProgressive),
    integer("JpegSmooth", &TConvert::JpegSmooth, 0, 100),
    integer("JpegDTC", &TConvert::JpegDTC, 0, 2),
    integer("PNGFilter", &TConvert::PNGFilter, 0, 5),
    integer("PNGCompression", &TConvert::PNGCompression, 0, 9),
    flag("PNGInterlaced", &TConvert::PNGInterlaced),
    integer("BMPCompression", &TConvert::BMPCompression, 0, 1),
    flag("GIFInterlaced", &TConvert::GIFInterlaced),
    integer("TIFFCompression", &TConvert::TIFFCompression, 0, 7),
    integer("WebPQuality", &TConvert::WebPQuality, 0, 100),
    flag("WebPLossless", &TConvert::WebPLossless),
    integer("WebPEffort", &TConvert::WebPEffort, 0, 6),
    integer("AVIFQuality", &TConvert::AVIFQuality, 0, 100),
    integer("AVIFSpeed", &TConvert::AVIFSpeed, 0, 10),
    text("AVIFEncoder", &TConvert::AVIFEncoder),
    flag("ToSRGB", &TConvert::ToSRGB),
    integer("TargetKB", &TConvert::TargetKB, 0, 999999),
};

const std::vector<Field<TRename>> kRenameFields = {
    text("Name", &TRename::Name),
    flag("Prefix", &TRename::Prefix),
    integer("Extension", &TRename::Extension, 0, 2),
};

// "Saturation" stands for Saturation2 here; reading also copies it into
// Saturation (see readTaskSections).
const std::vector<Field<TEffects>> kEffectsFields = {
    integer("Rotate", &TEffects::Rotate, 0, 2),
    integer("Hue", &TEffects::Hue, 0, 359),
    integer("Saturation", &TEffects::Saturation2, 0, 512),
    integer("Luminosity", &TEffects::Luminosity, 1, 10),
    integer("Brightness", &TEffects::Brightness, -100, 512),
    integer("Contrast", &TEffects::Contrast, -100, 100),
    integer("CropX1", &TEffects::CropX1, 0, 9999),
    integer("CropY1", &TEffects::CropY1, 0, 9999),
    integer("CropX2", &TEffects::CropX2, 0, 9999),
    integer("CropY2", &TEffects::CropY2, 0, 9999),
    integer("Filter", &TEffects::Filter, 0, 8),
    integer("RoundWidth", &TEffects::RoundWidth, 0, 9999),
    integer("RoundHeight", &TEffects::RoundHeight, 0, 9999),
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
    const int contrast2 = settings.effects.Contrast2;
    readRecord(ini, kEffects, kEffectsFields, settings.effects, clampNotes);
    // The one stored saturation serves both; the colorize one only goes to 99.
    settings.effects.Saturation = std::min(settings.effects.Saturation2, 99);
    settings.effects.Contrast2 = contrast2;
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
