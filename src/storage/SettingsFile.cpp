/*
 * Moves the program's settings between an INI file and the plain AppSettings structure. Reading
 * starts from a default-constructed AppSettings, which supplies the fallbacks, and saving changes
 * the loaded file in memory and stores it once at the end. The flags go through one table used in
 * both directions, while sizes, strings and the task sections are handled one by one, so a new key
 * of those kinds needs a line in both functions. The language and the memory limit also have
 * readers of their own that need no AppSettings.
 */
#include "storage/SettingsFile.h"

#include "storage/ClampedRead.h"
#include "storage/TaskSettingsIni.h"
#include "support/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString kView = QStringLiteral("View");
const QString kForm = QStringLiteral("Form");
const QString kSettings = QStringLiteral("Settings");
const QString kContrast = QStringLiteral("Contrast");
// A key within [Settings], unlike the section names above; the full reader, the writer and
// readLanguageSetting must agree on it.
const QString kLanguage = QStringLiteral("Language");

// The settings that are flags, in the order a new file holds them.
struct FlagKey {
    // A reference, not a copy: it must be bound to a string that lives as long as the table, such
    // as the constants above.
    const QString &section;
    const char *key;
    // Names the member without an object, so the same row can read from the defaults and write to
    // the settings.
    bool AppSettings::*flag;
};
// One row is enough for a flag to be both read and saved; its default comes from the member's
// initializer in AppSettings. The key text is what existing files hold, so changing it would lose
// the stored choice.
const FlagKey kFlags[] = {
    {kSettings, "CheckforUpdateonStartup", &AppSettings::checkForUpdateOnStartup},
    {kView, "List", &AppSettings::showImageList},
    {kView, "Log", &AppSettings::showLog},
    {kSettings, "FitImageinFullPreview", &AppSettings::fitImageInFullPreview},
    {kSettings, "LoadEXIFThumbnails", &AppSettings::loadExifThumbnails},
    {kSettings, "KeepImageTimestamps", &AppSettings::keepImageTimestamps},
    {kSettings, "PreserveFolderStructure", &AppSettings::preserveFolderStructure},
    {kSettings, "RememberTaskSettings", &AppSettings::rememberTaskSettings},
    {kSettings, "MultipleTaskSelection", &AppSettings::multipleTaskSelection},
    {kSettings, "AutoOrient", &AppSettings::autoOrient},
    {kSettings, "RelativeFolderStructure", &AppSettings::relativeFolderStructure},
};

// Window and column sizes have no range of their own; a size past this is
// no size a screen can show, and a negative one none at all.
constexpr IntRange kPixelRange{0, 32767};

// Tells "not stored" from a stored size: a missing or unreadable key stays empty so that the
// window can work out its own value. A stored 40000 becomes 32767 and -5 becomes 0; the default of
// 0 passed on below is not reached.
std::optional<int> readOptionalSize(const IniFile &ini, const QString &key)
{
    if (!ini.tryReadInteger(kForm, key))
        return std::nullopt;
    return readClampedInteger(ini, kForm, key, 0, kPixelRange, nullptr);
}

// An empty value writes nothing, so a value already in the file stays there.
void writeOptionalInteger(IniFile &ini, const QString &section, const QString &key, std::optional<int> value)
{
    if (value)
        ini.writeInteger(section, key, *value);
}
}  // namespace

QString settingsFilePath()
{
    // The generic location does not depend on the application or organisation name set in Qt, so
    // the path is the same however early it is asked for.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Orvendale/Zephrane/zephrane.ini");
}

bool ensureSettingsFolder(const QString &path)
{
    // mkpath also succeeds when the folder is already there.
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

AppSettings readSettingsFile(const QString &path)
{
    ensureSettingsFolder(path);
    const IniFile ini(path);
    AppSettings s;
    // Holds the untouched defaults, so that no default is repeated as a number or text below.
    const AppSettings d;

    // Must run before the rule that follows, which needs preserveFolderStructure as read. A file
    // that preserves folders but lacks the relative key gets false; a file with neither key gets
    // true.
    for (const FlagKey &f : kFlags)
        s.*f.flag = ini.readFlag(f.section, QLatin1String(f.key), d.*f.flag);
    // A file from before relative folders keeps its absolute ones.
    if (!ini.hasKey(kSettings, QStringLiteral("RelativeFolderStructure")))
        s.relativeFolderStructure = d.relativeFolderStructure && !s.preserveFolderStructure;

    s.maximized = ini.readFlag(kForm, QStringLiteral("Maximized"), d.maximized);
    s.height = readOptionalSize(ini, QStringLiteral("Height"));
    s.width = readOptionalSize(ini, QStringLiteral("Width"));
    // Positions are not clamped like sizes: a window on a screen to the left of or above the main
    // one has negative coordinates.
    s.left = ini.tryReadInteger(kForm, QStringLiteral("Left"));
    s.top = ini.tryReadInteger(kForm, QStringLiteral("Top"));
    s.taskPaneWidth = readOptionalSize(ini, QStringLiteral("TaskWidth"));
    s.logPaneHeight =
        readClampedInteger(ini, kForm, QStringLiteral("LogHeight"), d.logPaneHeight, kPixelRange, nullptr);
    s.column0Width = readOptionalSize(ini, QStringLiteral("Col0Width"));
    s.column1Width = readOptionalSize(ini, QStringLiteral("Col1Width"));
    s.column2Width = readOptionalSize(ini, QStringLiteral("Col2Width"));
    s.column3Width = readOptionalSize(ini, QStringLiteral("Col3Width"));

    s.outputFolder = ini.readString(kSettings, QStringLiteral("OutputFolder"), d.outputFolder);
    s.language = ini.readString(kSettings, kLanguage, d.language);

    // Contrast has a section of its own and is read here, apart from the other task settings.
    s.tasks.effects.contrastAmount =
        readClampedInteger(ini, kContrast, QStringLiteral("Value"), d.tasks.effects.contrastAmount,
                           contrastAmountRange(), nullptr);
    readTaskSections(ini, s.tasks);
    return s;
}

void saveSettingsFile(const AppSettings &s, const QString &path)
{
    ensureSettingsFolder(path);
    // Loaded before anything is changed, so that keys not written below survive the save and
    // hasKey can see what was stored.
    IniFile ini(path);

    for (const FlagKey &f : kFlags)
        ini.writeFlag(f.section, QLatin1String(f.key), s.*f.flag);
    // An empty folder is not written; the one stored earlier remains.
    if (!s.outputFolder.isEmpty())
        ini.writeString(kSettings, QStringLiteral("OutputFolder"), s.outputFolder);
    // Written only once chosen, so a file of an older version stays as it was.
    if (!s.language.isEmpty() || ini.hasKey(kSettings, kLanguage))
        ini.writeString(kSettings, kLanguage, s.language);

    ini.writeFlag(kForm, QStringLiteral("Maximized"), s.maximized);
    // Left and Top are held back along with the size, so the file keeps the last geometry of the
    // window when it was not maximized.
    if (!s.maximized) {
        writeOptionalInteger(ini, kForm, QStringLiteral("Height"), s.height);
        writeOptionalInteger(ini, kForm, QStringLiteral("Width"), s.width);
        writeOptionalInteger(ini, kForm, QStringLiteral("Left"), s.left);
        writeOptionalInteger(ini, kForm, QStringLiteral("Top"), s.top);
    }

    // Written at every save, whether or not rememberTaskSettings is on.
    ini.writeInteger(kContrast, QStringLiteral("Value"), s.tasks.effects.contrastAmount);

    writeOptionalInteger(ini, kForm, QStringLiteral("TaskWidth"), s.taskPaneWidth);
    ini.writeInteger(kForm, QStringLiteral("LogHeight"), s.logPaneHeight);
    writeOptionalInteger(ini, kForm, QStringLiteral("Col0Width"), s.column0Width);
    writeOptionalInteger(ini, kForm, QStringLiteral("Col1Width"), s.column1Width);
    writeOptionalInteger(ini, kForm, QStringLiteral("Col2Width"), s.column2Width);
    writeOptionalInteger(ini, kForm, QStringLiteral("Col3Width"), s.column3Width);

    // With the option off, the sections from an earlier save remain, and the next start reads
    // those rather than the defaults.
    if (s.rememberTaskSettings)
        writeTaskSections(ini, s.tasks);

    // The one step that stores the changes; everything before it only alters the INI data in
    // memory.
    ini.save();
}

QString readLanguageSetting(const QString &path)
{
    // Empty when no language is stored. Unlike readSettingsFile, this does not create the folder.
    return IniFile(path).readString(kSettings, kLanguage, QString());
}

qint64 readMemoryLimitSetting(const QString &path)
{
    const IniFile ini(path);
    // Negative values become 0 and so mean the default, as 63 does; 512 gives 536870912 bytes. The
    // upper bound of 2^30 MiB makes 2^50 bytes, which fits qint64 but not int, hence the widening
    // before the shift.
    const int mib =
        readClampedInteger(ini, kSettings, QStringLiteral("MemoryLimit"), 0, IntRange{0, 1 << 30}, nullptr);
    // Below 64 MiB no photo would fit: such a value means the default.
    return mib < 64 ? 0 : qint64(mib) << 20;
}

AppSettings restoreDefaultSettings(const QString &path)
{
    // This also removes keys that no menu sets, such as MemoryLimit. The reading that follows does
    // not create the file again; it comes back with the next save.
    QFile::remove(path);
    return readSettingsFile(path);
}
