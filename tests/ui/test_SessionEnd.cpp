#include "storage/SettingsFile.h"
#include "support/ScriptedPrompts.h"
#include "ui/MainWindowServices.h"
#include "ui/SessionEnd.h"
#include "ui/unit_Main.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class SessionEndTest : public QObject {
    Q_OBJECT
private slots:
    // SIGTERM (as sent at shutdown) stores the settings before the program quits.
    void terminationSignalSavesTheSettings()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        ScriptedPrompts prompts;
        Tfrm_Main window(prompts, defaultMainWindowServices());
        window.CheckforUpdateonStartup1->setChecked(false);  // no network in a test
        window.show();
        window.KeepImageTimestamps1->setChecked(false);
        QVERIFY(!QFile::exists(settingsFilePath()));
        saveOnSessionEnd(&window, [&window] { window.saveSettingsSilently(); });
        std::raise(SIGTERM);
        QTRY_VERIFY(QFile::exists(settingsFilePath()));
        QVERIFY(!readSettingsFile().KeepImageTimestamps);
        QVERIFY(prompts.requests().isEmpty());  // nobody is asked anything
    }
};

QTEST_MAIN(SessionEndTest)
#include "test_SessionEnd.moc"
