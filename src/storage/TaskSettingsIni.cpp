#include "storage/TaskSettingsIni.h"

#include "support/IniFile.h"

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
};

template <typename R> Field<R> integer(const char *key, int R::*member)
{
    return {key, Field<R>::Integer, member, nullptr, nullptr};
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
    integer("ResizeType", &TResize::ResizeType),
    integer("Percent", &TResize::Percent),
    integer("WidthPixels", &TResize::WidthPixels),
    integer("HeightPixels", &TResize::HeightPixels),
    integer("WidthInches", &TResize::WidthInches),
    integer("HeightInches", &TResize::HeightInches),
    integer("DPI", &TResize::DPI),
    integer("Filter", &TResize::Filter),
    flag("Proportions", &TResize::Proportions),
    flag("IsInInches", &TResize::IsInInches),
};

const std::vector<Field<TWatermark>> kWatermarkFields = {
    text("ImagePath", &TWatermark::ImagePath),
    integer("ImagePosition", &TWatermark::ImagePosition),
    integer("ImageOpacity", &TWatermark::ImageOpacity),
    integer("ImageX", &TWatermark::ImageX),
    integer("ImageY", &TWatermark::ImageY),
    multiLineText("Text", &TWatermark::Text),
    integer("TextPosition", &TWatermark::TextPosition),
    integer("TextX", &TWatermark::TextX),
    integer("TextY", &TWatermark::TextY),
    integer("TextRotate", &TWatermark::TextRotate),
    flag("AsFilename", &TWatermark::AsFilename),
};

const std::vector<Field<TConvert>> kConvertFields = {
    integer("Format", &TConvert::Format),
    integer("JpegQuality", &TConvert::JpegQuality),
    integer("JpegColorSpace", &TConvert::JpegColorSpace),
    flag("JpegHuffman", &TConvert::JpegHuffman),
    flag("JpegProgressive", &TConvert::JpegProgressive),
    integer("JpegSmooth", &TConvert::JpegSmooth),
    integer("JpegDTC", &TConvert::JpegDTC),
    integer("PNGFilter", &TConvert::PNGFilter),
    integer("PNGCompression", &TConvert::PNGCompression),
    flag("PNGInterlaced", &TConvert::PNGInterlaced),
    integer("BMPCompression", &TConvert::BMPCompression),
    flag("GIFInterlaced", &TConvert::GIFInterlaced),
    integer("TIFFCompression", &TConvert::TIFFCompression),
};

const std::vector<Field<TRename>> kRenameFields = {
    text("Name", &TRename::Name),
    flag("Prefix", &TRename::Prefix),
    integer("Extension", &TRename::Extension),
};

// "Saturation" stands for Saturation2 here; reading also copies it into
// Saturation (see readTaskSections).
const std::vector<Field<TEffects>> kEffectsFields = {
    integer("Rotate", &TEffects::Rotate),           integer("Hue", &TEffects::Hue),
    integer("Saturation", &TEffects::Saturation2),  integer("Luminosity", &TEffects::Luminosity),
    integer("Brightness", &TEffects::Brightness),   integer("Contrast", &TEffects::Contrast),
    integer("CropX1", &TEffects::CropX1),           integer("CropY1", &TEffects::CropY1),
    integer("CropX2", &TEffects::CropX2),           integer("CropY2", &TEffects::CropY2),
    integer("Filter", &TEffects::Filter),           integer("RoundWidth", &TEffects::RoundWidth),
    integer("RoundHeight", &TEffects::RoundHeight),
};

template <typename R>
void readRecord(const IniFile &ini, const QString &section, const std::vector<Field<R>> &fields, R &record)
{
    const R defaults;
    for (const Field<R> &f : fields) {
        const QString key = QLatin1String(f.key);
        switch (f.kind) {
        case Field<R>::Integer:
            record.*f.integer = ini.readInteger(section, key, defaults.*f.integer);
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

void readTaskSections(const IniFile &ini, TaskSettings &settings)
{
    readRecord(ini, kResize, kResizeFields, settings.resize);
    readRecord(ini, kWatermark, kWatermarkFields, settings.watermark);
    readRecord(ini, kConvert, kConvertFields, settings.convert);
    readRecord(ini, kRename, kRenameFields, settings.rename);
    const int contrast2 = settings.effects.Contrast2;
    readRecord(ini, kEffects, kEffectsFields, settings.effects);
    settings.effects.Saturation = settings.effects.Saturation2;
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
