#include "app/BatchMode.h"

#include "app/CommandLine.h"
#include "collection/ImageIntake.h"
#include "engine/run/ProcessingRun.h"
#include "engine/run/StandardPipeline.h"
#include "model/TaskListModel.h"
#include "storage/TaskFile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

#include <cstdio>
#include <unistd.h>

namespace {
int usageError(const QString &message)
{
    std::fprintf(stderr, "zephrane: %s\nTry 'zephrane --help' for more information.\n", qPrintable(message));
    return 2;
}

// The log on standard output; a progress bar on standard error when it is a terminal.
class TerminalHost : public RunHost {
public:
    explicit TerminalHost(OverwriteAnswer answer) : m_answer(answer), m_bar(::isatty(STDERR_FILENO) == 1) {}

    void runStarted(int) override {}
    void setSourceLabel(const QString &) override {}
    void setOutputLabel(const QString &) override {}
    void setProgress(int position, int maximum, const QString &countText, const QString &percentText) override
    {
        if (!m_bar || maximum <= 0)
            return;
        constexpr int width = 30;
        const int filled = position * width / maximum;
        std::fprintf(stderr, "\r[%s%s] %4s  %s", QByteArray(filled, '#').constData(),
                     QByteArray(width - filled, ' ').constData(), qPrintable(percentText),
                     qPrintable(countText));
        if (position == maximum)
            std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    void addLogLine(const QString &text, LogColor) override
    {
        if (m_bar)
            std::fputs("\r\033[K", stderr);
        std::printf("%s\n", qPrintable(text));
        std::fflush(stdout);
    }
    OverwriteAnswer askOverwrite(const QString &) override { return m_answer; }

private:
    OverwriteAnswer m_answer;
    bool m_bar;
};
}  // namespace

int runBatchMode(int argc, char *argv[])
{
    // Only the log and real errors belong on the terminal, not Qt's notes.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "zephrane: %s\n", qPrintable(message));
    });
    // No window is ever shown: work on the offscreen platform unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption batch(QStringLiteral("batch"), QString(), QStringLiteral("TASKFILE"));
    const QCommandLineOption output(QStringLiteral("output"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption contrast(QStringLiteral("contrast"), QString(), QStringLiteral("N"));
    const QCommandLineOption keep(QStringLiteral("keep-timestamps"));
    const QCommandLineOption noKeep(QStringLiteral("no-keep-timestamps"));
    const QCommandLineOption preserve(QStringLiteral("preserve-folders"));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"), QString(), QStringLiteral("no|all"),
                                       QStringLiteral("no"));
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    parser.addOptions({batch, output, contrast, keep, noKeep, preserve, overwrite, help});
    parser.addPositionalArgument(QStringLiteral("paths"), QString(), QStringLiteral("PATH..."));
    if (!parser.parse(app.arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(usageText()), stdout);
        return 0;
    }

    const QString taskFile = parser.value(batch);
    if (!parser.isSet(output) || parser.value(output).isEmpty())
        return usageError(QStringLiteral("--output DIR is required"));
    if (parser.isSet(keep) && parser.isSet(noKeep))
        return usageError(QStringLiteral("--keep-timestamps and --no-keep-timestamps exclude each other"));
    const QString overwriteMode = parser.value(overwrite);
    if (overwriteMode != QLatin1String("no") && overwriteMode != QLatin1String("all"))
        return usageError(QStringLiteral("--overwrite takes 'no' or 'all', not '%1'").arg(overwriteMode));
    int contrastValue = 0;
    if (parser.isSet(contrast)) {
        bool ok = false;
        contrastValue = parser.value(contrast).toInt(&ok);
        if (!ok || contrastValue < 0 || contrastValue > 10)
            return usageError(QStringLiteral("--contrast takes a whole number from 0 to 10"));
    }
    if (parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("no image files or folders given"));

    // The task file: all its rows ticked, its sections as the task settings.
    const QFileInfo taskInfo(taskFile);
    if (!taskInfo.isFile() || !taskInfo.isReadable())
        return usageError(QStringLiteral("cannot read the task file '%1'").arg(taskFile));
    TaskListModel tasks;
    TaskSettings settings;
    importTaskFile(taskFile, tasks, settings);
    if (tasks.count() == 0)
        return usageError(QStringLiteral("the task file '%1' holds no tasks").arg(taskFile));
    settings.effects.Contrast2 = contrastValue;

    // The output folder is created when missing.
    const QString outputFolder = QDir(parser.value(output)).absolutePath();
    if (!QDir().mkpath(outputFolder))
        return usageError(QStringLiteral("cannot create the output folder '%1'").arg(outputFolder));

    ImageListModel images;  // sorted by name, ascending
    ImageIntake intake(images);
    intake.search(parser.positionalArguments());
    intake.add();
    if (images.count() == 0)
        return usageError(QStringLiteral("no images found in the given paths"));

    for (int row = 0; row < tasks.count(); ++row)
        tasks.setChecked(row, true);
    RunJob job = makeRunJob(images.rows(), tasks, settings,
                            {outputFolder, !parser.isSet(noKeep), parser.isSet(preserve),
                             QGuiApplication::palette().color(QPalette::Button)});

    TerminalHost host(overwriteMode == QLatin1String("all") ? OverwriteAnswer::YesToAll
                                                            : OverwriteAnswer::No);
    for (const LogLine &line : runHeaderLines(job))
        host.addLogLine(line.text, line.color);
    ProcessingRun run(std::move(job), host, standardPipeline());
    run.execute();
    return run.errorCount() == 0 ? 0 : 1;
}
