/*
 * Raises a real SIGTERM in the test process and waits for the save callback to write the settings
 * file.
 */
#include "storage/SettingsFile.h"
#include "support/ScriptedPrompts.h"
#include "ui/MainActions.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowServices.h"
#include "ui/SessionEnd.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestSessionEnd : public QObject {
    Q_OBJECT
private slots:
    // SIGTERM (as sent at shutdown) stores the settings before the program quits.
    void terminationSignalSavesTheSettings()
    {
        QTemporaryDir config;
        // Set before the window is built, so that settings are read from and written to the
        // temporary directory, not the user's own.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        ScriptedPrompts prompts;
        MainWindow window(prompts, defaultMainWindowServices());
        window.action(MainAction::CheckForUpdateOnStartup)->setChecked(false);  // no network in a test
        window.show();
        window.action(MainAction::KeepImageTimestamps)->setChecked(false);
        // Proves that the file found later was written after the signal.
        QVERIFY(!QFile::exists(settingsFilePath()));
        saveOnSessionEnd(&window, [&window] { window.saveSettingsSilently(); });
        std::raise(SIGTERM);
        // Keeps the event loop running while it waits, so the save need not happen inside raise().
        QTRY_VERIFY(QFile::exists(settingsFilePath()));
        QVERIFY(!readSettingsFile().keepImageTimestamps);
        QVERIFY(prompts.requests().isEmpty());  // nobody is asked anything
    }
};

QTEST_MAIN(TestSessionEnd)
#include "test_SessionEnd.moc"
