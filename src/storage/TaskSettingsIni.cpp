/*
 * Moves the five groups of task settings between an IniFile and a TaskSettings, driven by one
 * parameter table per group. Reading and writing walk the same tables, so a field added to a table
 * is handled in both directions under one key. Nothing here touches the disk: writing changes the
 * IniFile in memory, and saving it is left to the caller. The effects group needs extra steps
 * around its table pass, for contrast and saturation.
 */
#include "storage/TaskSettingsIni.h"

#include "model/TaskParameters.h"
#include "storage/ClampedRead.h"
#include "support/IniFile.h"

#include <algorithm>
#include <span>

namespace {
const QString kResize = QLatin1String(kResizeSection);
const QString kWatermark = QLatin1String(kWatermarkSection);
const QString kConvert = QLatin1String(kConvertSection);
const QString kRename = QLatin1String(kRenameSection);
const QString kEffects = QLatin1String(kEffectsSection);

template <typename R>
void readRecord(const IniFile &ini, const QString &section, std::span<const Parameter<R>> fields, R &record,
                QStringList *notes)
{
    // Defaults come from a fresh R and not from record, so a key missing from the file resets a
    // field that was changed earlier instead of leaving its old value.
    const R defaults;
    for (const Parameter<R> &f : fields) {
        const QString key = QLatin1String(f.key);
        switch (f.type) {
        case ParameterType::Integer:
            setIntegerOf(
                record, f,
                f.outside == OutOfRange::Clamp
                    ? readClampedInteger(ini, section, key, integerOf(defaults, f), f.range, notes)
                    : readKeptInteger(ini, section, key, integerOf(defaults, f), f.range, f.meaning, notes));
            break;
        case ParameterType::Flag:
            record.*f.flag = ini.readFlag(section, key, defaults.*f.flag);
            break;
        case ParameterType::Text:
            record.*f.text = ini.readString(section, key, defaults.*f.text);
            break;
        case ParameterType::MultiLineText:
            record.*f.text = ini.readMultiLineString(section, key, defaults.*f.text);
            break;
        }
    }
}

template <typename R>
void writeRecord(IniFile &ini, const QString &section, std::span<const Parameter<R>> fields, const R &record)
{
    for (const Parameter<R> &f : fields) {
        const QString key = QLatin1String(f.key);
        switch (f.type) {
        case ParameterType::Integer:
            ini.writeInteger(section, key, integerOf(record, f));
            break;
        case ParameterType::Flag:
            ini.writeFlag(section, key, record.*f.flag);
            break;
        case ParameterType::Text:
            ini.writeString(section, key, record.*f.text);
            break;
        // Must pair with the multi-line read in readRecord(): writeString() alone would turn line
        // breaks into blanks.
        case ParameterType::MultiLineText:
            ini.writeMultiLineString(section, key, record.*f.text);
            break;
        }
    }
}
}  // namespace

void readTaskSections(const IniFile &ini, TaskSettings &settings, QStringList *clampNotes)
{
    readRecord(ini, kResize, resizeParameters(), settings.resize, clampNotes);
    readRecord(ini, kWatermark, watermarkParameters(), settings.watermark, clampNotes);
    readRecord(ini, kConvert, convertParameters(), settings.convert, clampNotes);
    readRecord(ini, kRename, renameParameters(), settings.rename, clampNotes);
    // Held across the effects pass and put back at the end, so the caller's contrast amount
    // survives whatever that pass sets.
    const int contrast2 = settings.effects.contrastAmount;
    // Has to run before the saturation step, which uses the adjustSaturation just read: with a
    // maximum of 99, a value of 120 gives a colorizeSaturation of 99 and a value of 40 gives 40.
    readRecord(ini, kEffects, effectsParameters(), settings.effects, clampNotes);
    // The one stored saturation serves both; the colorize one has a smaller range.
    settings.effects.colorizeSaturation =
        std::min(settings.effects.adjustSaturation, colorizeSaturationRange().max);
    settings.effects.contrastAmount = contrast2;
}

void writeTaskSections(IniFile &ini, const TaskSettings &settings)
{
    writeRecord(ini, kResize, resizeParameters(), settings.resize);
    writeRecord(ini, kWatermark, watermarkParameters(), settings.watermark);
    writeRecord(ini, kConvert, convertParameters(), settings.convert);
    writeRecord(ini, kRename, renameParameters(), settings.rename);
    writeRecord(ini, kEffects, effectsParameters(), settings.effects);
}
