/*
 * Describes the stored values of each settings section as a table of key, type, range and struct
 * member, and answers questions about ranges, defaults and meanings from it. Small builders fill
 * the rows, rangeIn() finds a row by its member pointer, and describe() turns a table into plain
 * descriptions for callers that work with text. An effect value without a struct member is found
 * by its key instead. The tables are built once at program start and are constant afterwards, so
 * the lookups share no changing state.
 */
#include "model/TaskParameters.h"

#include "model/OutputFormat.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
// The builders fill the row by position. Of the three member pointers, for integer, flag and text,
// only the one matching the type is set.
template <typename R> Parameter<R> integer(const char *key, int R::*member, int min, int max)
{
    return {key, ParameterType::Integer, member, nullptr, nullptr, IntRange{min, max}};
}
// An integer whose values outside the range keep a meaning of their own.
template <typename R>
Parameter<R> integer(const char *key, int R::*member, int min, int max, const char *meaning)
{
    // OutOfRange::Keep goes together with a meaning: the text tells the reader what a value
    // outside the range does.
    return {key,     ParameterType::Integer, member,           nullptr,
            nullptr, IntRange{min, max},     OutOfRange::Keep, meaning};
}
template <typename R> Parameter<R> flag(const char *key, bool R::*member)
{
    return {key, ParameterType::Flag, nullptr, member, nullptr};
}
template <typename R> Parameter<R> text(const char *key, QString R::*member)
{
    return {key, ParameterType::Text, nullptr, nullptr, member};
}
template <typename R> Parameter<R> multiLineText(const char *key, QString R::*member)
{
    return {key, ParameterType::MultiLineText, nullptr, nullptr, member};
}

// An effect's value kept by key, with the label of its field.
Parameter<EffectsSettings> effectValueParameter(const char *key, const char *task, const char *label, int min,
                                                int max, int defaultValue)
{
    // All three member pointers are null, since the value has no field in EffectsSettings. The
    // rule and the empty meaning must be written out because task, label and default come after
    // them by position. The task must equal the kind's keyword, or effectParametersOf() will not
    // find the row.
    return {key,
            ParameterType::Integer,
            nullptr,
            nullptr,
            nullptr,
            IntRange{min, max},
            OutOfRange::Clamp,
            nullptr,
            task,
            label,
            defaultValue};
}

IntRange formatRange()
{
    // Takes the lowest and highest stored number, now 0 and 6, so a new row in the format table
    // widens the range by itself. The result is dereferenced unchecked, so that table must not be
    // empty.
    const auto [low, high] = std::minmax_element(
        outputFormats().begin(), outputFormats().end(),
        [](const OutputFormatInfo &a, const OutputFormatInfo &b) { return a.iniValue < b.iniValue; });
    return {low->iniValue, high->iniValue};
}

// Only marks the text for translation; parameterText() looks it up when it is needed. Shared by
// the convert options whose outside values mean the same.
const char kKeepsSource[] = QT_TRANSLATE_NOOP("TaskParameters", "another value keeps the source's setting");

// Rows with a meaning accept more than their range shows. Percent is declared as 1 to 1000, yet
// -50 is kept as it stands, and its meaning explains that it counts as 50.
const std::vector<Parameter<ResizeSettings>> kResize = {
    integer("ResizeType", &ResizeSettings::resizeType, 0, 4,
            QT_TRANSLATE_NOOP("TaskParameters", "another value resizes nothing")),
    integer("Percent", &ResizeSettings::percent, 1, 1000,
            QT_TRANSLATE_NOOP("TaskParameters",
                              "0 keeps the size, a negative percentage counts as its absolute value")),
    integer("WidthPixels", &ResizeSettings::widthPixels, 1, 9999,
            QT_TRANSLATE_NOOP("TaskParameters",
                              "0 keeps the width, a negative width counts as its absolute value")),
    integer("HeightPixels", &ResizeSettings::heightPixels, 1, 9999,
            QT_TRANSLATE_NOOP("TaskParameters",
                              "0 keeps the height, a negative height counts as its absolute value")),
    integer("WidthInches", &ResizeSettings::widthInches, 1, 9999,
            QT_TRANSLATE_NOOP("TaskParameters",
                              "0 keeps the width, a negative width counts as its absolute value")),
    integer("HeightInches", &ResizeSettings::heightInches, 1, 9999,
            QT_TRANSLATE_NOOP("TaskParameters",
                              "0 keeps the height, a negative height counts as its absolute value")),
    integer("DPI", &ResizeSettings::dpi, 1, 9999),
    integer("Filter", &ResizeSettings::filter, 0, 11),
    flag("Proportions", &ResizeSettings::keepProportions),
    flag("IsInInches", &ResizeSettings::inInches),
    integer("LongEdge", &ResizeSettings::longEdge, 1, 9999,
            QT_TRANSLATE_NOOP("TaskParameters", "0 or less resizes nothing")),
    flag("ShrinkOnly", &ResizeSettings::shrinkOnly),
};

// Ranges include both ends, so a position of 0 to 8 allows nine values and an opacity of 0 to 255
// allows 256.
const std::vector<Parameter<WatermarkSettings>> kWatermark = {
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

// Keys are identities: taskParameter() finds a row by the spelling used here, "JpegDTC" included,
// so a renamed key is no longer found under its old name. formatRange() runs while this table is
// being built, which works because the format table is constexpr and needs no start-up code of its
// own.
const std::vector<Parameter<ConvertSettings>> kConvert = {
    integer("Format", &ConvertSettings::format, formatRange().min, formatRange().max,
            QT_TRANSLATE_NOOP("TaskParameters", "another value keeps the source's format")),
    integer("JpegQuality", &ConvertSettings::jpegQuality, 0, 100),
    integer("JpegColorSpace", &ConvertSettings::jpegColorSpace, 0, 4, kKeepsSource),
    flag("JpegHuffman", &ConvertSettings::jpegOptimizeHuffman),
    flag("JpegProgressive", &ConvertSettings::jpegProgressive),
    integer("JpegSmooth", &ConvertSettings::jpegSmoothing, 0, 100),
    integer("JpegDTC", &ConvertSettings::jpegDctMethod, 0, 2, kKeepsSource),
    integer("PNGFilter", &ConvertSettings::pngFilter, 0, 5, kKeepsSource),
    integer("PNGCompression", &ConvertSettings::pngCompression, 0, 9),
    flag("PNGInterlaced", &ConvertSettings::pngInterlaced),
    integer("BMPCompression", &ConvertSettings::bmpCompression, 0, 1, kKeepsSource),
    flag("GIFInterlaced", &ConvertSettings::gifInterlaced),
    integer("TIFFCompression", &ConvertSettings::tiffCompression, 0, 7, kKeepsSource),
    integer("WebPQuality", &ConvertSettings::webpQuality, 0, 100),
    flag("WebPLossless", &ConvertSettings::webpLossless),
    integer("WebPEffort", &ConvertSettings::webpEffort, 0, 6),
    integer("AVIFQuality", &ConvertSettings::avifQuality, 0, 100),
    integer("AVIFSpeed", &ConvertSettings::avifSpeed, 0, 10),
    text("AVIFEncoder", &ConvertSettings::avifEncoder),
    flag("ToSRGB", &ConvertSettings::toSrgb),
    integer("TargetKB", &ConvertSettings::targetKilobytes, 0, 999999),
    flag("JpegRequantize", &ConvertSettings::jpegRequantize),
};

// Extension values outside 0 to 2 are kept and leave the extension alone, so they must not be
// forced into the range.
const std::vector<Parameter<RenameSettings>> kRename = {
    text("Name", &RenameSettings::pattern),
    flag("Prefix", &RenameSettings::asPrefix),
    integer("Extension", &RenameSettings::extensionCase, 0, 2,
            QT_TRANSLATE_NOOP("TaskParameters", "another value leaves the extension as it is")),
};

// Hue and Luminosity fill colorize fields, while Saturation, Brightness and Contrast fill
// adjustment fields. colorizeSaturation and contrastAmount have no row, so their limits come from
// the two range functions further down and not from parameterRange().
const std::vector<Parameter<EffectsSettings>> kEffects = {
    integer("Rotate", &EffectsSettings::rotation, 0, 2,
            QT_TRANSLATE_NOOP("TaskParameters", "another value leaves the image as it is")),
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
    integer(
        "RoundWidth", &EffectsSettings::cornerWidth, 0, 9999,
        QT_TRANSLATE_NOOP(
            "TaskParameters",
            "0 or less leaves the corners; a wider rounding follows its curve, cut at the image's edges")),
    integer(
        "RoundHeight", &EffectsSettings::cornerHeight, 0, 9999,
        QT_TRANSLATE_NOOP(
            "TaskParameters",
            "0 or less leaves the corners; a taller rounding follows its curve, cut at the image's edges")),
    effectValueParameter("PosterizeLevels", "posterize", QT_TRANSLATE_NOOP("TaskParameters", "Levels:"), 2,
                         255, 4),
};

// Compares member pointers, so &ResizeSettings::percent gives 1 to 1000. Rows for flags, texts and
// values kept by key hold a null pointer here and do not match a real field.
template <typename R> IntRange rangeIn(const std::vector<Parameter<R>> &table, int R::*field)
{
    for (const Parameter<R> &p : table) {
        if (p.integer == field)
            return p.range;
    }
    // The field must have a row in the table; asking for one without is undefined behaviour, not
    // an empty range.
    Q_UNREACHABLE();
}

template <typename R>
void describe(const char *section, const std::vector<Parameter<R>> &table,
              std::vector<ParameterDescription> &out)
{
    // A default-constructed settings object supplies the defaults, so the descriptions follow the
    // struct and need no second list.
    const R defaults;
    for (const Parameter<R> &p : table) {
        // The meaning is copied in English, untranslated, and is empty when the row has none. The
        // default starts empty and is filled in below according to the type.
        ParameterDescription d{QLatin1String(section),
                               QLatin1String(p.key),
                               p.type,
                               p.range,
                               p.outside,
                               p.meaning ? QLatin1String(p.meaning) : QString(),
                               QString()};
        switch (p.type) {
        case ParameterType::Integer:
            d.defaultValue = QString::number(integerOf(defaults, p));
            break;
        case ParameterType::Flag:
            // Flags are written as "1" or "0", so each default is text whatever its type.
            d.defaultValue = defaults.*p.flag ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case ParameterType::Text:
        case ParameterType::MultiLineText:
            d.defaultValue = defaults.*p.text;
            break;
        }
        out.push_back(d);
    }
}
}  // namespace

// This span and the four after it view the static vectors without copying and stay valid for the
// run. Start-up code in another source file must not rely on them, as the vectors may not be built
// yet.
std::span<const Parameter<ResizeSettings>> resizeParameters()
{
    return kResize;
}
std::span<const Parameter<WatermarkSettings>> watermarkParameters()
{
    return kWatermark;
}
std::span<const Parameter<ConvertSettings>> convertParameters()
{
    return kConvert;
}
std::span<const Parameter<RenameSettings>> renameParameters()
{
    return kRename;
}
std::span<const Parameter<EffectsSettings>> effectsParameters()
{
    return kEffects;
}

// The class of the member pointer picks the overload and with it the table, so a caller names only
// the field.
IntRange parameterRange(int ResizeSettings::*field)
{
    return rangeIn(kResize, field);
}
IntRange parameterRange(int WatermarkSettings::*field)
{
    return rangeIn(kWatermark, field);
}
IntRange parameterRange(int ConvertSettings::*field)
{
    return rangeIn(kConvert, field);
}
IntRange parameterRange(int RenameSettings::*field)
{
    return rangeIn(kRename, field);
}
IntRange parameterRange(int EffectsSettings::*field)
{
    return rangeIn(kEffects, field);
}

// Finds the row by exact, case-sensitive key and reads its value from the given settings. It works
// for rows with a member, such as "Rotate", as well as for those kept by key.
int effectValue(const EffectsSettings &effects, const char *key)
{
    for (const auto &p : kEffects) {
        if (qstrcmp(p.key, key) == 0)
            return integerOf(effects, p);
    }
    // An unknown key is a programming error and ends the program; qFatal() does not return, so no
    // value is needed here.
    qFatal("No effect parameter %s in the parameter table", key);
}

// The pointers lead into kEffects, in table order, and stay valid for the run. The list is empty
// when no row names the keyword.
std::vector<const Parameter<EffectsSettings> *> effectParametersOf(const char *keyword)
{
    std::vector<const Parameter<EffectsSettings> *> found;
    for (const auto &p : kEffects) {
        // The null test comes first because qstrcmp() treats two null strings as equal, so a null
        // keyword would otherwise match rows that belong to no task.
        if (p.task && qstrcmp(p.task, keyword) == 0)
            found.push_back(&p);
    }
    return found;
}

QString parameterText(const char *text)
{
    return text ? QCoreApplication::translate("TaskParameters", text) : QString();
}

// A fixed range, 0 to 99 with both ends, because kEffects has no row to read it from.
IntRange colorizeSaturationRange()
{
    return {0, 99};
}

IntRange contrastAmountRange()
{
    return {0, 10};
}

std::vector<ParameterDescription> taskParameters()
{
    // Built anew on each call, section by section in this order, with the rows inside a section in
    // table order. Callers own the result.
    std::vector<ParameterDescription> all;
    describe(kResizeSection, kResize, all);
    describe(kWatermarkSection, kWatermark, all);
    describe(kConvertSection, kConvert, all);
    describe(kRenameSection, kRename, all);
    describe(kEffectsSection, kEffects, all);
    return all;
}

// Both names are needed: "Filter" exists in the resize table and in the effects table, with the
// ranges 0 to 11 and 0 to 8.
std::optional<ParameterDescription> taskParameter(const QString &section, const QString &key)
{
    // Case does not matter here, unlike in effectValue(): "percent" finds "Percent". The match is
    // returned as a copy because the list lives only as long as the loop.
    for (const ParameterDescription &p : taskParameters()) {
        if (p.section.compare(section, Qt::CaseInsensitive) == 0 &&
            p.key.compare(key, Qt::CaseInsensitive) == 0)
            return p;
    }
    return std::nullopt;
}
