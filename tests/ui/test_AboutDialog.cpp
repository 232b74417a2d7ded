/*
 * Shows the about window and sends it clicks and keys, with scripted prompts in place of the
 * desktop. A click on the link must become a shell request and leave the window open. Keys and a
 * click elsewhere must close it without such a request.
 */
#include "support/ScriptedPrompts.h"
#include "ui/AboutDialog.h"

#include <QLabel>
#include <QtTest>

class TestAboutDialog : public QObject {
    Q_OBJECT
private slots:
    void showsNameVersionAndLink()
    {
        ScriptedPrompts prompts;
        AboutDialog about(prompts, QUrl("https://www.example.org/"), nullptr);
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        QCOMPARE(about.versionLabel()->text(), QStringLiteral("Version 8.0"));
        QCOMPARE(about.linkLabel()->text(), QStringLiteral("www.example.org"));
        QVERIFY(about.nameLabel()->font().bold());
        about.show();
        // No shell answer is queued, so the request is answered with false; the window has to stay
        // open all the same.
        QTest::mouseClick(about.linkLabel(), Qt::LeftButton);
        QCOMPARE(prompts.count(ScriptedPrompts::Kind::ShellOpen), 1);
        QCOMPARE(prompts.requests().first().text, QStringLiteral("https://www.example.org/"));
        QVERIFY(about.isVisible());
    }

    void closesOnTypedKeysAndClicks_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("letter") << int(Qt::Key_A);
    }
    void closesOnTypedKeysAndClicks()
    {
        QFETCH(int, key);
        ScriptedPrompts prompts;
        AboutDialog about(prompts, QUrl("https://www.example.org/"), nullptr);
        about.show();
        QTest::keyClick(&about, Qt::Key(key));
        QVERIFY(about.isHidden());

        // The key has already hidden the first window, so the click needs one of its own.
        AboutDialog clicked(prompts, QUrl("https://www.example.org/"), nullptr);
        clicked.show();
        QTest::mouseClick(clicked.versionLabel(), Qt::LeftButton);
        QVERIFY(clicked.isHidden());
        // Both windows used these prompts, so zero covers the key and the click.
        QCOMPARE(prompts.count(ScriptedPrompts::Kind::ShellOpen), 0);
    }
};

QTEST_MAIN(TestAboutDialog)
#include "test_AboutDialog.moc"
