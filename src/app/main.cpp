/*
 * Reads the arguments first and lets the mode decide which application object is made, if any, as
 * only one may exist at a time. Help, version and file generation print and return from the
 * switch, batch mode runs in runBatchMode(), and only the desktop mode goes on to QApplication and
 * the main window.
 */
#include "app/BatchMode.h"
#include "app/CommandLine.h"
#include "app/OptionDocuments.h"
#include "support/Language.h"
#include "ui/IntakeCommands.h"
#include "ui/MainWindow.h"
#include "ui/SessionEnd.h"
#include "ui/UiResources.h"

#include <QApplication>
#include <QIcon>
#include <QNetworkProxyFactory>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Copied before an application object exists, because QApplication removes the options it
    // knows from argv.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine cl = parseCommandLine(arguments);

    switch (cl.mode) {
    case CommandLine::Mode::Help: {
        // The help is printed in the user's language.
        QCoreApplication core(argc, argv);
        installProgramLanguage();
        std::fputs(qPrintable(usageText()), stdout);
        return 0;
    }
    case CommandLine::Mode::Version:
        std::printf("%s\n", qPrintable(versionText()));
        return 0;
    case CommandLine::Mode::Generate: {
        // Tried before main() installs a language; only the error for an unknown kind needs one.
        if (const std::optional<QString> file = generatedFile(cl.generatedKind)) {
            std::fputs(qPrintable(*file), stdout);
            return 0;
        }
        QCoreApplication core(argc, argv);
        installProgramLanguage();
        std::fprintf(stderr, "zephrane: %s\n",
                     qPrintable(QCoreApplication::translate("CommandLine", "--generate-file takes %1")
                                    .arg(generatedFileKinds().join(QStringLiteral(", ")))));
        return 2;
    }
    case CommandLine::Mode::Batch:
        return runBatchMode(argc, argv);
    case CommandLine::Mode::Desktop:
        break;
    }

    QApplication app(argc, argv);
    // The names are set before the window is built, since a default QSettings takes its location
    // from them.
    QApplication::setApplicationName(QStringLiteral("Zephrane"));
    QApplication::setOrganizationName(QStringLiteral("Orvendale"));
    QApplication::setDesktopFileName(QStringLiteral("zephrane"));
    installProgramLanguage();
    ensureUiResources();
    // The update check goes through the desktop's proxy settings.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/zephrane.svg")));
    MainWindow window;
    window.intakeCommands()->setPendingPaths(cl.paths);
    // The lambda holds the window by reference, so it must not run after the window is gone.
    saveOnSessionEnd(&window, [&window] { window.saveSettingsSilently(); });
    window.show();
    return app.exec();
}
