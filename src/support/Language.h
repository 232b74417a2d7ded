#pragma once

#include <QString>
#include <QStringList>

#include <array>

// A language the program's texts come in. English is the language of the
// sources and needs no translation file.
struct ProgramLanguage {
    const char *code;  // ISO 639-1, as stored in the settings file
    const char *name;  // in the language itself, so anyone can find theirs
};

inline constexpr std::array<ProgramLanguage, 2> kProgramLanguages{{
    {"en", "English"},
    {"de", "Deutsch"},
}};

// The language to speak: `choice` when it names one of kProgramLanguages,
// else the first of the user's languages (QLocale::uiLanguages(): LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG) that the program has; English when none.
QString resolveLanguage(const QString &choice, const QStringList &uiLanguages);

// Installs the program's and Qt's own translations of `code` into the
// running application (English installs none). The program's catalogue is
// taken from "translations/" in the program's folder when present there,
// else from the copy built into the program. Returns false when `code` has
// no catalogue.
bool installTranslations(const QString &code);

// Resolves the choice stored in the settings file against the system's
// languages and installs it; both the window and the batch mode call it
// once, after creating their application object. Returns the code used.
QString installProgramLanguage();
