#include "app/BatchMode.h"

#include "app/BatchHost.h"
#include "app/BatchImages.h"
#include "app/BatchOptions.h"
#include "app/CommandLine.h"
#include "app/DryRun.h"
#include "app/OptionDocuments.h"
#include "collection/ImageIntake.h"
#include "collection/RunJobFromLists.h"
#include "engine/run/OutputFolderCheck.h"
#include "engine/run/ProcessingRun.h"
#include "engine/run/StandardPipeline.h"
#include "model/TaskCatalogue.h"
#include "model/TaskListModel.h"
#include "runlog/RunLog.h"
#include "storage/TaskFile.h"
#include "support/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

int usageError(const QString &message)
{
    std::fprintf(
        stderr, "zephrane: %s\n%s\n", qPrintable(message),
        qPrintable(QCoreApplication::translate("BatchMode", "Try 'zephrane --help' for more information.")));
    return 2;
}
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
    installProgramLanguage();

    BatchOptions options;
    if (const std::optional<QString> error = parseBatchOptions(app.arguments(), options))
        return usageError(*error);
    if (options.help) {
        std::fputs(qPrintable(usageText()), stdout);
        return 0;
    }

    // --shard auto: the share from the scheduler's environment, said on
    // stderr so that a job's log shows which one it took.
    if (options.shardAuto) {
        QString note;
        options.shard = shardFromEnvironment([](const char *name) { return qEnvironmentVariable(name); },
                                             options.shardCount, note);
        if (!options.shard)
            return usageError(note);
        if (!options.quiet)
            std::fprintf(stderr, "zephrane: %s\n", qPrintable(note));
    }

    // The task file (all its rows ticked, its sections as the task settings)
    // and the command line's tasks over it.
    const QString taskFile = options.taskFile;
    if (taskFile.isEmpty() && !options.tasks.hasTasks())
        return usageError(QCoreApplication::translate(
            "BatchMode", "no tasks: give a TASKFILE or tasks on the command line"));
    const QFileInfo taskInfo(taskFile);
    if (!taskFile.isEmpty() && (!taskInfo.isFile() || !taskInfo.isReadable()))
        return usageError(
            QCoreApplication::translate("BatchMode", "cannot read the task file '%1'").arg(taskFile));
    TaskListModel tasks;
    TaskSettings settings;
    QStringList clampNotes;
    options.tasks.build(taskFile, tasks, settings, &clampNotes);
    if (tasks.count() == 0)
        return usageError(
            QCoreApplication::translate("BatchMode", "the task file '%1' holds no tasks").arg(taskFile));
    settings.effects.contrastAmount = options.contrast.value_or(0);

    // A dry run creates nothing; a run creates the output folder when missing
    // and finds out now whether it takes files.
    const QString outputFolder = QDir(options.outputFolder).absolutePath();
    if (!options.dryRun) {
        if (const QString problem = outputFolderProblem(outputFolder); !problem.isEmpty())
            return usageError(problem);
    }

    ImageListModel images;  // sorted by name, ascending
    ImageIntake intake(images);
    intake.search(options.paths);
    intake.add();
    if (images.count() == 0)
        return usageError(QCoreApplication::translate("BatchMode", "no images found in the given paths"));

    // Every row of the task file and the command line takes part.
    for (int row = 0; row < tasks.count(); ++row)
        tasks.setChecked(row, true);
    RunJob job = makeRunJob(images.rows(), tasks, settings,
                            {outputFolder, options.keepTimestamps, options.preserveFolders,
                             options.autoOrient, QGuiApplication::palette().color(QPalette::Button),
                             qint64(options.memoryLimitMiB) << 20, options.relativeFolders});
    if (options.shard) {
        job.wholeList = std::move(job.images);
        job.images = batchImages(images.rows(), options.paths, options.shard);
    }
    job.workers = options.jobs > 0 ? options.jobs : std::max(1, int(std::thread::hardware_concurrency()));

    if (options.dryRun)
        return runDryRun(job, {options.overwrite, options.json, options.quiet});

    BatchHost host({options.json, options.quiet, ::isatty(STDERR_FILENO) == 1, options.overwrite});
    for (const LogLine &line : runHeaderLines(job))
        host.addLogLine(line.text, line.color);
    // Values of the task file outside their ranges, and what was used instead.
    for (const QString &note : std::as_const(clampNotes))
        host.addLogLine(QStringLiteral("  ") + note, LogColor::Black);
    ProcessingRun run(std::move(job), host, standardPipeline());
    run.execute();
    host.finish();
    return run.errorCount() == 0 ? 0 : 1;
}
