#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Everything written from the option table: --help and the files the build
// installs beside the program (`zephrane --generate-file KIND`).

QString usageText();  // --help, translated
QString manPage();    // zephrane.1 (roff)
QString bashCompletion();
QString zshCompletion();
// The MIME types of every extension the file list takes, as the shared MIME
// database of this machine names them: for the desktop entry and AppStream.
QStringList readMimeTypes();

// The KINDs --generate-file takes: "man", "bash", "zsh", "mime-types".
QStringList generatedFileKinds();
// The file of that kind; nothing for an unknown kind.
std::optional<QString> generatedFile(const QString &kind);
