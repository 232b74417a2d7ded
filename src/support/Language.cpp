#include "support/Language.h"

#include "storage/SettingsFile.h"
#include "support/Translation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
bool isProgramLanguage(const QString &code)
{
    for (const ProgramLanguage &l : kProgramLanguages)
        if (code == QLatin1String(l.code))
            return true;
    return false;
}

QString catalogueFile(const QString &code)
{
    const QString name = QStringLiteral("zephrane_%1.qm").arg(code);
    const QString beside = programFolder() + QStringLiteral("/translations/") + name;
    if (QFileInfo(beside).isFile())
        return beside;
    return QStringLiteral(":/i18n/") + name;
}
}  // namespace

QString resolveLanguage(const QString &choice, const QStringList &uiLanguages)
{
    if (isProgramLanguage(choice))
        return choice;
    // "de-AT" and "de_CH" are German; the first language the program has
    // wins, so a user who prefers English over German gets English.
    for (const QString &tag : uiLanguages) {
        const QString code = tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (isProgramLanguage(code))
            return code;
    }
    return QStringLiteral("en");
}

bool installTranslations(const QString &code)
{
    if (code == QLatin1String("en") || !isProgramLanguage(code))
        return code == QLatin1String("en");
    // Owned by the application, which outlives every text it translates.
    auto *program = new QTranslator(QCoreApplication::instance());
    if (!program->load(catalogueFile(code))) {
        delete program;
        return false;
    }
    QCoreApplication::installTranslator(program);
    // Qt's own texts: the standard buttons of message boxes, the file dialog.
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return true;
}

QString installProgramLanguage()
{
    const QString code = resolveLanguage(readLanguageSetting(), QLocale::system().uiLanguages());
    installTranslations(code);
    return code;
}
