#pragma once

#include <QString>

class Prompts;
class QObject;

// Opens a file, folder or URL with the desktop; when it cannot, says so in a
// message over `owner` instead of leaving the reason on the terminal.
bool openWithDesktop(Prompts &prompts, QObject *owner, const QString &pathOrUrl);
