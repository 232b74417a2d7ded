#include "storage/SettingsFile.h"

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
    s.Height = ini.tryReadInteger(kForm, QStringLiteral("Height"));
    s.Width = ini.tryReadInteger(kForm, QStringLiteral("Width"));
    s.TaskWidth = ini.tryReadInteger(kForm, QStringLiteral("TaskWidth"));
    s.LogHeight = ini.readInteger(kForm, QStringLiteral("LogHeight"), d.LogHeight);
    s.Col0Width = ini.tryReadInteger(kForm, QStringLiteral("Col0Width"));
    s.Col1Width = ini.tryReadInteger(kForm, QStringLiteral("Col1Width"));
    s.Col2Width = ini.tryReadInteger(kForm, QStringLiteral("Col2Width"));
    s.Col3Width = ini.tryReadInteger(kForm, QStringLiteral("Col3Width"));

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

    s.tasks.effects.Contrast2 =
        ini.readInteger(kContrast, QStringLiteral("Value"), d.tasks.effects.Contrast2);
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

    ini.writeFlag(kForm, QStringLiteral("Maximized"), s.Maximized);
    if (!s.Maximized) {
        writeOptionalInteger(ini, kForm, QStringLiteral("Height"), s.Height);
        writeOptionalInteger(ini, kForm, QStringLiteral("Width"), s.Width);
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

AppSettings restoreDefaultSettings(const QString &path)
{
    QFile::remove(path);
    return readSettingsFile(path);
}
