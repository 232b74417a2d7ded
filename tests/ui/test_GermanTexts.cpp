// Every text the windows show, with the German translation installed, is
// German: no source text left as it stands in English, and no English word
// that the German catalogue never uses. Fails on a text that misses tr(), or
// whose translation is missing from translations/zephrane_de.ts. With
// ZEPHRANE_SCREENSHOT_DIR set it also saves a picture of each window, for a
// look at the German layout (nothing cut off).
#include "engine/run/StandardPipeline.h"
#include "model/LogModel.h"
#include "model/TaskCaptions.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "runlog/RunLog.h"
#include "support/Language.h"
#include "support/ScriptedPrompts.h"
#include "support/Translation.h"
#include "ui/AboutDialog.h"
#include "ui/ImageIntakeDialog.h"
#include "ui/ImagePropertiesWindow.h"
#include "ui/MainWindow.h"
#include "ui/PreviewDialog.h"
#include "ui/PreviewSource.h"
#include "ui/ProcessingDialog.h"
#include "ui/TaskCommands.h"
#include "ui/TaskDialog.h"
#include "ui/TaskPickerDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
// What the catalogue tells apart: its English sources (whose German differs)
// and the words only the English side uses.
struct Catalogue {
    QSet<QString> untranslatedForms;  // English texts that must not be shown
    QSet<QString> englishOnlyWords;   // lower case
};

QStringList words(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-zÄÖÜäöüß]{3,}"));
    QStringList out;
    for (auto it = word.globalMatch(text); it.hasNext();)
        out << it.next().captured().toLower();
    return out;
}

QString plain(QString text)
{
    // Mnemonics and the "..." of commands that open a window are no words.
    text.remove(QRegularExpression(QStringLiteral("&(?=\\S)")));
    return text.trimmed();
}

Catalogue readCatalogue()
{
    Catalogue c;
    QFile file(QStringLiteral(ZEPHRANE_SOURCE_DIR "/translations/zephrane_de.ts"));
    if (!file.open(QIODevice::ReadOnly))
        return c;
    QSet<QString> englishWords, germanWords;
    QString source;
    for (QXmlStreamReader xml(&file); !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
            continue;
        }
        if (xml.name() != QLatin1String("translation"))
            continue;
        const QString german = xml.readElementText();
        if (plain(source) != plain(german))
            c.untranslatedForms.insert(plain(source));
        for (const QString &w : words(source))
            englishWords.insert(w);
        // What a command line holds stays English in every language: value
        // names, option names, environment variables, keywords typed as values.
        static const QRegularExpression typed(
            QStringLiteral("\\b(FILE|PATH|DIR|NAME|Section\\.Key=Value|PERCENT|WIDTHxHEIGHT|long:PIXELS)\\b"
                           "|--[A-Za-z][A-Za-z-]*|\\b[A-Z][A-Z0-9]*(_[A-Z0-9]+)+\\b|„[a-z]+“"));
        for (const QString &w : words(QString(german).remove(typed)))
            germanWords.insert(w);
    }
    // Words German shares with English, whatever the catalogue happens to hold.
    for (const char *shared : {"bytes", "byte"})
        germanWords.insert(QString::fromLatin1(shared));
    c.englishOnlyWords = englishWords - germanWords;
    return c;
}

const Catalogue &catalogue()
{
    static const Catalogue c = readCatalogue();
    return c;
}

// The reason a shown text is English, or empty when it is not.
QString englishIn(const QString &shown)
{
    QString text = plain(shown);
    // Tokens ({date}) and file masks are the same in every language.
    text.remove(QRegularExpression(QStringLiteral("\\{\\w+\\}|\\*\\.\\w+")));
    if (catalogue().untranslatedForms.contains(text))
        return QStringLiteral("an untranslated source text");
    for (const QString &w : words(text))
        if (catalogue().englishOnlyWords.contains(w))
            return QStringLiteral("the English word \"%1\"").arg(w);
    return QString();
}

// Every text a person can read in `root` and what it owns: titles, labels,
// buttons, list entries, tabs, headers, menus, actions and tooltips.
QStringList visibleTexts(QWidget *root)
{
    QStringList texts;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    QSet<QAction *> actions;
    for (QWidget *w : widgets) {
        if (w->isWindow() || qobject_cast<QMenu *>(w))
            texts << w->windowTitle();
        texts << w->toolTip();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        if (auto *group = qobject_cast<QGroupBox *>(w))
            texts << group->title();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            texts << edit->placeholderText();
        if (auto *menu = qobject_cast<QMenu *>(w))
            texts << menu->title();
        if (auto *combo = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model()) {
            const QAbstractItemModel *m = view->model();
            for (int c = 0; c < m->columnCount(); ++c)
                texts << m->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < m->rowCount(); ++r)
                texts << m->data(m->index(r, 0)).toString();
        }
        for (QAction *a : w->actions())
            actions.insert(a);
    }
    for (QAction *a : root->findChildren<QAction *>())
        actions.insert(a);
    for (QAction *a : std::as_const(actions)) {
        texts << a->text() << a->iconText() << a->toolTip() << a->statusTip();
        if (a->menu())
            texts << a->menu()->title();
    }
    texts.removeAll(QString());
    return texts;
}

void saveShot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZEPHRANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    window->show();
    QTest::qWait(200);
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(QStringLiteral("de-%1.png").arg(name)));
}

#define VERIFY_GERMAN(root)                                                                                  \
    do {                                                                                                     \
        const QStringList texts_ = visibleTexts(root);                                                       \
        QVERIFY(!texts_.isEmpty());                                                                          \
        for (const QString &t_ : texts_)                                                                     \
            QVERIFY2(englishIn(t_).isEmpty(),                                                                \
                     qPrintable(QStringLiteral("\"%1\" holds %2").arg(t_, englishIn(t_))));                  \
    } while (false)

void writePicture(const QString &path)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    QVERIFY(image.save(path));
}

struct OneImage : PreviewSource {
    QString path;
    QString currentImagePath() const override { return path; }
    bool stepSelection(int) override { return false; }
};
}  // namespace

class TestGermanTexts : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // As LANG=de_DE.UTF-8 sets it: sizes and dates are Qt's, in German.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // No .lng file may stand in for the catalogue.
        setProgramFolderOverride(dir.path());
        QVERIFY(installTranslations(QStringLiteral("de")));
        QVERIFY(catalogue().englishOnlyWords.contains(QStringLiteral("output")));
    }

    // The check itself: it knows English when it sees it.
    void recognisesEnglish()
    {
        QVERIFY(!englishIn(QStringLiteral("Output format:")).isEmpty());
        QVERIFY(!englishIn(QStringLiteral("File \"a.jpg\" ist bereits vorhanden")).isEmpty());
        QVERIFY(englishIn(QStringLiteral("Ausgabeformat:")).isEmpty());
        QVERIFY(englishIn(QStringLiteral("{date} *.jpg JPEG")).isEmpty());
        QCOMPARE(translated(Texts::Positions[0]), QStringLiteral("Oben links"));
    }

    // The run keeps its reasons English (the JSON log needs them so); the
    // windows show them translated, as the image list's row tooltip does.
    void runReasonsAreGerman()
    {
        for (const char *reason : {kOutputExistsReason, kNoEncoderReason}) {
            const QString shown = runReasonText(QLatin1String(reason));
            QVERIFY2(englishIn(shown).isEmpty(), qPrintable(shown));
        }
        // A reason the catalogue does not know (a decoder's message) stays as it is.
        QCOMPARE(runReasonText(QStringLiteral("bad Huffman table")), QStringLiteral("bad Huffman table"));
    }

    void mainWindowAndItsMenus()
    {
        ScriptedPrompts prompts;
        MainWindow window(prompts, defaultMainWindowServices());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VERIFY_GERMAN(&window);
        QCOMPARE(window.windowTitle(), QStringLiteral("Zephrane"));
        saveShot(&window, QStringLiteral("main"));
    }

    void everyTaskDialogAndThePicker()
    {
        TaskSettings settings;
        TaskListModel tasks;
        ScriptedPrompts prompts;
        int dialogs = 0;
        for (const TaskKindInfo &info : taskCatalogue()) {
            auto dialog = createTaskDialog(info.kind, settings, tasks, prompts, nullptr);
            if (!dialog)
                continue;
            ++dialogs;
            dialog->show();
            VERIFY_GERMAN(dialog.get());
            for (int i = 0; i < dialog->pages()->count(); ++i) {
                if (!dialog->pages()->isTabVisible(i))
                    continue;
                dialog->pages()->setCurrentIndex(i);
                saveShot(dialog.get(), QString::fromLatin1(info.keyword) + QString::number(i));
            }
            dialog->reject();
        }
        QVERIFY(dialogs >= 5);
        TaskPickerDialog picker(settings, tasks, prompts, false, nullptr);
        VERIFY_GERMAN(&picker);
        saveShot(&picker, QStringLiteral("picker"));
    }

    // Task rows as the list shows them, the effects' included.
    void taskCaptionsAndNames()
    {
        TaskSettings settings;
        settings.watermark.text = QStringLiteral("(c)");
        settings.resize.shrinkOnly = true;
        settings.rename.pattern = QStringLiteral("Foto_");  // the user's text, shown as it is
        QStringList captions{resizeCaption(settings.resize), *watermarkCaption(settings.watermark),
                             convertCaption(0), renameCaption(settings.rename)};
        for (const TaskKindInfo &info : taskCatalogue()) {
            captions << taskText(info.pickerEntry) << taskText(info.menuItem) << taskText(info.fixedCaption)
                     << effectsCaption(info.kind, settings.effects);
        }
        captions << resizeFilterNames() << effectsFilterNames() << rotateChoiceNames();
        for (const QString &caption : std::as_const(captions))
            QVERIFY2(englishIn(caption).isEmpty(), qPrintable(caption));
    }

    // The processing window, the log of a run with an image written and one
    // skipped, and the overwrite question.
    void processingWindowAndLog()
    {
        const QString src = dir.filePath(QStringLiteral("src/"));
        QDir().mkpath(src);
        writePicture(src + QStringLiteral("a.png"));
        // A format the program reads but cannot write: skipped with a reason.
        writePicture(src + QStringLiteral("b.ppm"));
        RunJob job;
        job.images = {{QStringLiteral("a.png"), src}, {QStringLiteral("b.ppm"), src}};
        job.ticked = {TaskKind::Grayscale};
        job.tickedCaptions = {QStringLiteral("Effekte: Graustufen")};
        job.checkedTaskCount = 1;
        job.keepTimestamps = true;
        job.outputFolder = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(job.outputFolder);
        writePicture(job.outputFolder + QStringLiteral("/a.png"));
        LogModel log;
        for (const LogLine &line : runHeaderLines(job))
            log.addLogLine(line.text, line.color);
        ScriptedPrompts prompts;
        prompts.answerButton(Prompts::Button::Yes);
        ProcessingDialog window(job, standardPipeline(), log, prompts, nullptr);
        window.show();
        VERIFY_GERMAN(&window);
        saveShot(&window, QStringLiteral("processing"));
        QTRY_VERIFY_WITH_TIMEOUT(window.isHidden(), 20000);
        QCOMPARE(prompts.count(ScriptedPrompts::Kind::MessageBox), 1);
        for (const auto &request : prompts.requests()) {
            QVERIFY2(englishIn(request.title).isEmpty(), qPrintable(request.title));
            QVERIFY2(englishIn(request.text).isEmpty(), qPrintable(request.text));
        }
        QVERIFY(log.lines().size() > 8);
        for (const LogLine &line : log.lines())
            QVERIFY2(englishIn(line.text).isEmpty(), qPrintable(line.text));
    }

    void smallerWindows()
    {
        const QString picture = dir.filePath(QStringLiteral("p.png"));
        writePicture(picture);
        ScriptedPrompts prompts;
        AboutDialog about(prompts, QUrl(QStringLiteral("https://www.orvendale.com/")), nullptr);
        VERIFY_GERMAN(&about);
        saveShot(&about, QStringLiteral("about"));
        ImagePropertiesWindow properties(picture, nullptr);
        VERIFY_GERMAN(&properties);
        saveShot(&properties, QStringLiteral("properties"));
        ImageListModel list;
        ImageIntakeDialog intake(list, {dir.path()}, nullptr);
        VERIFY_GERMAN(&intake);
        OneImage source;
        source.path = picture;
        PreviewDialog preview(source, TaskSettings{}, {}, true, Qt::white, nullptr);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        VERIFY_GERMAN(&preview);
        saveShot(&preview, QStringLiteral("preview"));
    }
};

QTEST_MAIN(TestGermanTexts)
#include "test_GermanTexts.moc"
