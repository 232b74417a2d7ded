/*
 * Tries the desktop first and, if that fails, shows a warning box and returns false.
 */
#include "ui/DesktopOpen.h"

#include "support/Prompts.h"
#include "support/Translation.h"

#include <QDir>
#include <QUrl>

bool openWithDesktop(Prompts &prompts, QObject *owner, const QString &pathOrUrl)
{
    if (prompts.shellOpen(owner, pathOrUrl))
        return true;
    const QUrl url(pathOrUrl);
    // QUrl counts only the file: scheme as local, so a plain path is shown as passed.
    const QString shown = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : pathOrUrl;
    prompts.messageBox(owner, QStringLiteral("Zephrane"), translated(Texts::NoProgramToOpen).arg(shown),
                       Prompts::Icon::Warning, Prompts::Button::Ok);
    return false;
}
