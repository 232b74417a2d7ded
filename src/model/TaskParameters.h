#pragma once

#include "model/TaskSettings.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

// Every parameter of the task sections, declared once: its key in the
// settings and task files, its type, the range its dialog offers, its default
// (the record's own initial value) and what a stored value outside that range
// means. The INI reader, --set, the dialogs' fields and the manual's key
// table read it.

// What a dialog lets the user enter.
struct IntRange {
    int min;
    int max;
    bool contains(qint64 v) const { return v >= min && v <= max; }
};

// What a stored integer outside its range means.
enum class OutOfRange {
    Clamp,  // the nearest end of the range is used: the value has no meaning beyond it
    Keep,   // the value is used as it is: the step gives it the meaning the table states
};

enum class ParameterType { Integer, Flag, Text, MultiLineText };

template <typename Record> struct Parameter {
    const char *key;
    ParameterType type;
    int Record::*integer = nullptr;  // null for an effect's value kept by key
    bool Record::*flag = nullptr;
    QString Record::*text = nullptr;
    IntRange range{0, 0};  // integers only
    OutOfRange outside = OutOfRange::Clamp;
    const char *meaning = nullptr;  // Keep only: what a value outside the range does
    // An effect's value kept by key (EffectsSettings::stepValues): the
    // keyword of its task kind, the label of its field in the effects
    // dialog's tab, and its default.
    const char *task = nullptr;
    const char *label = nullptr;
    int defaultValue = 0;
};

// An integer parameter's value in a record: its field, or the value kept by key.
template <typename Record> int integerOf(const Record &record, const Parameter<Record> &p)
{
    if (p.integer)
        return record.*p.integer;
    if constexpr (requires { record.stepValues; })
        return record.stepValues.value(QLatin1String(p.key), p.defaultValue);
    return p.defaultValue;
}
template <typename Record> void setIntegerOf(Record &record, const Parameter<Record> &p, int value)
{
    if (p.integer)
        record.*p.integer = value;
    else if constexpr (requires { record.stepValues; }) {
        // Only what differs from the default is kept, so equal settings compare equal.
        if (value == p.defaultValue)
            record.stepValues.remove(QLatin1String(p.key));
        else
            record.stepValues.insert(QLatin1String(p.key), value);
    }
}

// The sections of the settings and task files that hold them.
inline constexpr char kResizeSection[] = "Resize";
inline constexpr char kWatermarkSection[] = "Watermark";
inline constexpr char kConvertSection[] = "Convert";
inline constexpr char kRenameSection[] = "Rename";
inline constexpr char kEffectsSection[] = "Effects";

// The parameters of each section in the order the files store them.
std::span<const Parameter<ResizeSettings>> resizeParameters();
std::span<const Parameter<WatermarkSettings>> watermarkParameters();
std::span<const Parameter<ConvertSettings>> convertParameters();
std::span<const Parameter<RenameSettings>> renameParameters();
// "Saturation" stands for adjustSaturation; reading copies it into
// colorizeSaturation as well.
std::span<const Parameter<EffectsSettings>> effectsParameters();

// The range of one integer field, for the dialog that edits it.
IntRange parameterRange(int ResizeSettings::*field);
IntRange parameterRange(int WatermarkSettings::*field);
IntRange parameterRange(int ConvertSettings::*field);
IntRange parameterRange(int RenameSettings::*field);
IntRange parameterRange(int EffectsSettings::*field);

// The value of the effect parameter of that key kept by key: what is
// stored, else its default. The key must be one the table declares.
int effectValue(const EffectsSettings &effects, const char *key);
// The parameters of the effect of that keyword that are kept by key, in
// table order: the fields of a tab that the effects dialog builds itself.
std::vector<const Parameter<EffectsSettings> *> effectParametersOf(const char *keyword);
// A parameter's label or meaning in the program's language.
QString parameterText(const char *text);

// The colorize saturation: no key of its own, the stored "Saturation"
// (adjustSaturation) serves it, cut to this range.
IntRange colorizeSaturationRange();

// The contrast task's value: kept in the settings file's section of its own,
// never in a task file.
IntRange contrastAmountRange();

// One parameter without its record, for --set and the manual.
struct ParameterDescription {
    QString section;
    QString key;
    ParameterType type;
    IntRange range;
    OutOfRange outside;
    QString meaning;
    QString defaultValue;  // as the files store it
};
// Every parameter, section by section ([Resize], [Watermark], [Convert],
// [Rename], [Effects]), in file order.
std::vector<ParameterDescription> taskParameters();
// The parameter of that section and key, compared without regard to case.
std::optional<ParameterDescription> taskParameter(const QString &section, const QString &key);
