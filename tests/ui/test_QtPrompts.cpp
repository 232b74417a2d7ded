// The Qt prompts: the boxes answer as the program expects when a person
// presses keys in them.
#include "ui/QtPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
// Runs `act` on the modal window once it is up.
void whenModal(std::function<void(QWidget *)> act)
{
    // A modal call blocks in its own event loop, so the timer has to be started before that call
    // and fires inside it. Until a modal window is up, each tick does nothing and the next one
    // looks again 10 ms later.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            // Stopped before the action runs, because the action may process events and another
            // tick would then run it twice. deleteLater is used since the timer is still emitting
            // its signal here.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}
}  // namespace

class TestQtPrompts : public QObject {
    Q_OBJECT
private slots:
    void escapeGivesCancel()
    {
        QtPrompts prompts;
        using B = Prompts::Button;
        // Has to stand before messageBox, which does not return until the box is closed.
        whenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        const B pressed = prompts.messageBox(nullptr, "Warning", "Replace?", Prompts::Icon::Question,
                                             B::Yes | B::No | B::Cancel | B::YesToAll);
        QCOMPARE(pressed, B::Cancel);
    }

    void pressedButtonIsReturned()
    {
        QtPrompts prompts;
        using B = Prompts::Button;
        whenModal([](QWidget *w) {
            // The cast also checks that the prompt is a QMessageBox, whose title, icon and buttons
            // can then be compared with what was asked for.
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QString("Warning"));
            QCOMPARE(box->icon(), QMessageBox::Warning);
            box->button(QMessageBox::YesToAll)->click();
        });
        QCOMPARE(prompts.messageBox(nullptr, "Warning", "Replace?", Prompts::Icon::Warning,
                                    B::Yes | B::No | B::Cancel | B::YesToAll),
                 B::YesToAll);
    }

    void enterPressesTheDefaultButton()
    {
        QtPrompts prompts;
        using B = Prompts::Button;
        whenModal([](QWidget *w) {
            // The box must offer the button for No to all, although Enter is expected to press
            // plain No, the default given as the last argument.
            QVERIFY(qobject_cast<QMessageBox *>(w)->button(QMessageBox::NoToAll));
            QTest::keyClick(w, Qt::Key_Return);
        });
        QCOMPARE(prompts.messageBox(nullptr, "Warning", "Replace?", Prompts::Icon::Warning,
                                    B::Yes | B::YesToAll | B::No | B::NoToAll | B::Cancel, B::No),
                 B::No);
    }

    // A folder typed into the dialog that does not exist yet is made and chosen.
    void typedMissingFolderIsCreated()
    {
        QTemporaryDir dir;
        // Two levels are missing, so the parent folder has to be made as well.
        const QString typed = dir.filePath("web/2024");
        QtPrompts prompts;
        whenModal([typed](QWidget *w) {
            // This is the object name of the line edit in Qt's own file dialog; a native dialog of
            // the platform would have no such child.
            auto *edit = w->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(typed);
            // Called by name because accept is protected in QFileDialog, and queued so that the
            // dialog closes from its own event loop after this function has returned.
            QMetaObject::invokeMethod(w, "accept", Qt::QueuedConnection);
        });
        QCOMPARE(prompts.chooseFolder(nullptr, "Output", dir.path()), typed);
        QVERIFY(QFileInfo(typed).isDir());
    }

    // The help window: the palette's colours instead of the web page's, and
    // no picture wider than the window.
    void manualReadsInTheHelpWindow()
    {
        QTemporaryDir dir;
        // With a limit of 600 this picture is shown at half size, 1200 x 600 becoming 600 x 300.
        // The one 200 pixels wide fits, so its tag must stay as it was written.
        QImage(1200, 600, QImage::Format_RGB32).save(dir.filePath("wide.png"));
        QImage(200, 100, QImage::Format_RGB32).save(dir.filePath("small.png"));
        QPalette palette;
        palette.setColor(QPalette::Text, QColor("#101010"));
        palette.setColor(QPalette::Base, QColor("#fafafa"));
        const QString html = manualForViewer(
            "<html><head><style>header { color: #fff; "
            "}</style></head><body><header><h1>Zephrane</h1></header>"
            "<img src=\"wide.png\" alt=\"w\"><img src=\"small.png\" width=\"200\"></body></html>",
            dir.path(), palette, 600);
        QVERIFY(!html.contains("#fff;"));
        QVERIFY(html.contains("color: #101010; background: #fafafa;"));
        QVERIFY2(html.contains("<img width=\"600\" height=\"300\" src=\"wide.png\""), qPrintable(html));
        QVERIFY(html.contains("<img src=\"small.png\" width=\"200\">"));
    }

    // The help window draws the manual's pictures, figures as the manual has them, no wider than itself.
    void helpWindowShowsTheManualsPictures()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("images");
        // At a width of 760 the picture is about 253 pixels high, so the point at 100, 100 checked
        // below lies inside it and the point at 770, 100 lies to its right.
        QImage picture(1200, 400, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        picture.save(dir.filePath("images/main.png"));
        QFile page(dir.filePath("Manual.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head></head><body><h2 id=\"main\">Main</h2><figure><img src=\"images/main.png\">"
                   "<figcaption>The window</figcaption></figure></body></html>");
        page.close();
        QtPrompts prompts;
        // Returns while the help window stays open, unlike the dialogs in the other tests, so no
        // whenModal is needed.
        prompts.showManual(nullptr, page.fileName());
        QTextBrowser *browser = nullptr;
        // showManual hands nothing back, so the browser is looked up by object name among the open
        // top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *b = w->findChild<QTextBrowser *>("manualBrowser"))
                browser = b;
        }
        QVERIFY(browser);
        // The window has to be on screen and laid out before its pixels are worth reading.
        QVERIFY(QTest::qWaitForWindowExposed(browser->window()));
        const QImage shown = browser->viewport()->grab().toImage();
        // Below the heading and within 760 pixels: the picture, not an empty box.
        QCOMPARE(shown.pixelColor(100, 100), QColor(Qt::darkGreen));
        QCOMPARE(shown.pixelColor(770, 100), QColor(Qt::white));
        // The window outlives the call that opened it, so it is closed here and cannot be found by
        // a later test.
        browser->window()->close();
    }

    void fontDialogReturnsFontAndColour()
    {
        QtPrompts prompts;
        QFont font("Tahoma");
        font.setPixelSize(19);
        // Accepts without touching anything, so the choice must carry the colour that was passed
        // in.
        whenModal([](QWidget *w) { qobject_cast<QDialog *>(w)->accept(); });
        const auto choice = prompts.chooseFont(nullptr, font, Qt::white);
        QVERIFY(choice.has_value());
        QCOMPARE(choice->color, QColor(Qt::white));

        // Rejecting the dialog has to give an empty optional, not the font and colour it started
        // with.
        whenModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
        QVERIFY(!prompts.chooseFont(nullptr, font, Qt::white).has_value());
    }
};

QTEST_MAIN(TestQtPrompts)
#include "test_QtPrompts.moc"
