// The first start on a small screen at a large scale factor: the window, at
// its default size, lies wholly on the screen, title bar and menus included.
#include "support/ScriptedPrompts.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class TestFirstStart : public QObject {
    Q_OBJECT
private slots:
    void defaultSizeFitsTheScreen()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());  // no stored geometry
        ScriptedPrompts prompts;
        MainWindow w(prompts, defaultMainWindowServices());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect area = w.screen()->availableGeometry();
        // 872 x 653 logical pixels do not fit 800 x 600 at 1.5 (533 x 400).
        QVERIFY(w.initialSize().height() > area.height());
        QVERIFY2(area.contains(w.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                                  .arg(w.frameGeometry().x())
                                                                  .arg(w.frameGeometry().y())
                                                                  .arg(w.frameGeometry().width())
                                                                  .arg(w.frameGeometry().height())
                                                                  .arg(area.width())
                                                                  .arg(area.height())));
        QVERIFY(w.menuBar()->isVisible());
    }
};

int main(int argc, char **argv)
{
    // Before the application: Qt reads the factor once.
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestFirstStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_FirstStart.moc"
