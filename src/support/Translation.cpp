/*
 * Finds the program's folder and, in it, the .lng file that replaces texts and the HTML manual.
 * Lookups go through programFolder(), so an override moves both files together; with no .lng file
 * a lookup ends at the default text it was given.
 */
#include "support/Translation.h"

#include "support/IniFile.h"
#include "support/Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace {
QString &folderOverride()
{
    // One shared string, created on first use and empty until setProgramFolderOverride() fills it.
    static QString folder;
    return folder;
}
}  // namespace

QString programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolderOverride(const QString &folder)
{
    folderOverride() = folder;
}

QString translationFilePath()
{
    const QDir dir(programFolder());
    QStringList names =
        dir.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    if (names.isEmpty())
        return QString();
    // Compares the encoded bytes rather than alphabetically: "B.lng" (0x42) comes before "a.lng"
    // (0x61). The listing itself can therefore stay unsorted.
    const auto first = std::min_element(names.cbegin(), names.cend(), [](const QString &a, const QString &b) {
        return QFile::encodeName(a) < QFile::encodeName(b);
    });
    return dir.filePath(*first);
}

QString translateText(const QString &section, const QString &key, const QString &defaultText)
{
    const QString path = translationFilePath();
    if (path.isEmpty())
        return defaultText;
    return IniFile(path).readString(section, key, defaultText);
}

QString helpFilePath()
{
    return programFolder() + QStringLiteral("/Zephrane.html");
}

void openHelpFile(Prompts &prompts, QObject *owner, const QString &section)
{
    const QString path = helpFilePath();
    if (QFileInfo(path).isFile()) {
        // At the section when one is named: "file:///.../Zephrane.html#resize".
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        if (!section.isEmpty())
            url.setFragment(section);
        // Without a section the plain path is passed; a "#" part needs the URL form. The viewer
        // gets the same target when the desktop fails.
        const QString target = section.isEmpty() ? path : url.toString();
        // Without a desktop to open it, the program shows the manual itself.
        if (!prompts.shellOpen(owner, target))
            prompts.showManual(owner, target);
        return;
    }
    prompts.messageBox(owner, QCoreApplication::translate("Zephrane", "Warning"),
                       translated(Texts::HelpFileNotFound), Prompts::Icon::Warning, Prompts::Button::Ok);
}
