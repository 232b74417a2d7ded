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

// Window and column sizes have no range of their own; a size past this is
// no size a screen can show, and a negative one none at all.
constexpr IntRange kPixelRange{0, 32767};

std::optional<int> readOptionalSize(const IniFile &ini, const QString &key)
{
    if (!ini.tryReadInteger(kForm, key))
        return std::nullopt;
    return readClampedInteger(ini, kForm, key, 0, kPixelRange, nullptr);
}

void writeOptionalInteger(IniFile &ini, const QString &section, const QString &key, std::optional<int> value)
{
    if (value)
        ini.writeInteger(section, key, *value);
}
}  // namespace

QString settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Orvendale/Zephrane/zephrane.ini");
}

bool ensureSettingsFolder(const QString &path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

AppSettings readSettingsFile(const QString &path)
{
    ensureSettingsFolder(path);
    const IniFile ini(path);
    AppSettings s;
    const AppSettings d;

    s.List = ini.readFlag(kView, QStringLiteral("List"), d.List);
    s.Log = ini.readFlag(kView, QStringLiteral("Log"), d.Log);

    s.Maximized = ini.readFlag(kForm, QStringLiteral("Maximized"), d.Maximized);
    s.Height = readOptionalSize(ini, QStringLiteral("Height"));
    s.Width = readOptionalSize(ini, QStringLiteral("Width"));
    s.Left = ini.tryReadInteger(kForm, QStringLiteral("Left"));
    s.Top = ini.tryReadInteger(kForm, QStringLiteral("Top"));
    s.TaskWidth = readOptionalSize(ini, QStringLiteral("TaskWidth"));
    s.LogHeight =
        readClampedInteger(ini, kForm, QStringLiteral("LogHeight"), d.LogHeight, kPixelRange, nullptr);
    s.Col0Width = readOptionalSize(ini, QStringLiteral("Col0Width"));
    s.Col1Width = readOptionalSize(ini, QStringLiteral("Col1Width"));
    s.Col2Width = readOptionalSize(ini, QStringLiteral("Col2Width"));
    s.Col3Width = readOptionalSize(ini, QStringLiteral("Col3Width"));

    s.CheckforUpdateonStartup =
        ini.readFlag(kSettings, QStringLiteral("CheckforUpdateonStartup"), d.CheckforUpdateonStartup);
    s.FitImageinFullPreview =
        ini.readFlag(kSettings, QStringLiteral("FitImageinFullPreview"), d.FitImageinFullPreview);
    s.LoadEXIFThumbnails =
        ini.readFlag(kSettings, QStringLiteral("LoadEXIFThumbnails"), d.LoadEXIFThumbnails);
    s.KeepImageTimestamps =
        ini.readFlag(kSettings, QStringLiteral("KeepImageTimestamps"), d.KeepImageTimestamps);
    s.PreserveFolderStructure =
        ini.readFlag(kSettings, QStringLiteral("PreserveFolderStructure"), d.PreserveFolderStructure);
    s.RememberTaskSettings =
        ini.readFlag(kSettings, QStringLiteral("RememberTaskSettings"), d.RememberTaskSettings);
    s.MultipleTaskSelection =
        ini.readFlag(kSettings, QStringLiteral("MultipleTaskSelection"), d.MultipleTaskSelection);
    s.AutoOrient = ini.readFlag(kSettings, QStringLiteral("AutoOrient"), d.AutoOrient);
    s.RelativeFolderStructure = ini.readFlag(kSettings, QStringLiteral("RelativeFolderStructure"),
                                             d.RelativeFolderStructure && !s.PreserveFolderStructure);
    s.OutputFolder = ini.readString(kSettings, QStringLiteral("OutputFolder"), d.OutputFolder);

    s.tasks.effects.Contrast2 = readClampedInteger(ini, kContrast, QStringLiteral("Value"),
                                                   d.tasks.effects.Contrast2, IntRange{0, 10}, nullptr);
    readTaskSections(ini, s.tasks);
    return s;
}

void saveSettingsFile(const AppSettings &s, const QString &path)
{
    ensureSettingsFolder(path);
    IniFile ini(path);

    ini.writeFlag(kSettings, QStringLiteral("CheckforUpdateonStartup"), s.CheckforUpdateonStartup);
    ini.writeFlag(kView, QStringLiteral("List"), s.List);
    ini.writeFlag(kView, QStringLiteral("Log"), s.Log);
    ini.writeFlag(kSettings, QStringLiteral("FitImageinFullPreview"), s.FitImageinFullPreview);
    ini.writeFlag(kSettings, QStringLiteral("LoadEXIFThumbnails"), s.LoadEXIFThumbnails);
    ini.writeFlag(kSettings, QStringLiteral("KeepImageTimestamps"), s.KeepImageTimestamps);
    ini.writeFlag(kSettings, QStringLiteral("PreserveFolderStructure"), s.PreserveFolderStructure);
    ini.writeFlag(kSettings, QStringLiteral("RememberTaskSettings"), s.RememberTaskSettings);
    ini.writeFlag(kSettings, QStringLiteral("MultipleTaskSelection"), s.MultipleTaskSelection);
    ini.writeFlag(kSettings, QStringLiteral("AutoOrient"), s.AutoOrient);
    ini.writeFlag(kSettings, QStringLiteral("RelativeFolderStructure"), s.RelativeFolderStructure);
    if (!s.OutputFolder.isEmpty())
        ini.writeString(kSettings, QStringLiteral("OutputFolder"), s.OutputFolder);

    ini.writeFlag(kForm, QStringLiteral("Maximized"), s.Maximized);
    if (!s.Maximized) {
        writeOptionalInteger(ini, kForm, QStringLiteral("Height"), s.Height);
        writeOptionalInteger(ini, kForm, QStringLiteral("Width"), s.Width);
        writeOptionalInteger(ini, kForm, QStringLiteral("Left"), s.Left);
        writeOptionalInteger(ini, kForm, QStringLiteral("Top"), s.Top);
    }

    ini.writeInteger(kContrast, QStringLiteral("Value"), s.tasks.effects.Contrast2);

    writeOptionalInteger(ini, kForm, QStringLiteral("TaskWidth"), s.TaskWidth);
    ini.writeInteger(kForm, QStringLiteral("LogHeight"), s.LogHeight);
    writeOptionalInteger(ini, kForm, QStringLiteral("Col0Width"), s.Col0Width);
    writeOptionalInteger(ini, kForm, QStringLiteral("Col1Width"), s.Col1Width);
    writeOptionalInteger(ini, kForm, QStringLiteral("Col2Width"), s.Col2Width);
    writeOptionalInteger(ini, kForm, QStringLiteral("Col3Width"), s.Col3Width);

    if (s.RememberTaskSettings)
        writeTaskSections(ini, s.tasks);

    ini.save();
}

qint64 readMemoryLimitSetting(const QString &path)
{
    const IniFile ini(path);
    const int mib =
        readClampedInteger(ini, kSettings, QStringLiteral("MemoryLimit"), 0, IntRange{0, 1 << 30}, nullptr);
    // Below 64 MiB no photo would fit: such a value means the default.
    return mib < 64 ? 0 : qint64(mib) << 20;
}

AppSettings restoreDefaultSettings(const QString &path)
{
    QFile::remove(path);
    return readSettingsFile(path);
}
