#include "app/BatchOptions.h"

#include "storage/Presets.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {
// Takes TASKFILE out of the arguments, which QCommandLineParser cannot do:
// --batch sometimes has a value and sometimes not.
QStringList withoutTaskFile(const QStringList &arguments, QString &taskFile)
{
    QStringList rest;
    bool seen = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (seen || (i > 0 && a == QLatin1String("--"))) {
            rest << arguments.mid(i);
            break;
        }
        if (a.startsWith(QLatin1String("--batch="))) {
            taskFile = a.mid(8);
            seen = true;
            continue;
        }
        if (a == QLatin1String("--batch")) {
            seen = true;
            if (i + 1 < arguments.size()) {
                const QString &next = arguments[i + 1];
                if (!next.startsWith(QLatin1Char('-')) && !QFileInfo(next).isDir()) {
                    taskFile = next;
                    ++i;
                }
            }
            continue;
        }
        rest << a;
    }
    return rest;
}

}  // namespace

QStringList pathsFromList(const QByteArray &text)
{
    QStringList paths;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (!line.startsWith('{')) {
            paths << QString::fromUtf8(line);
            continue;
        }
        // A line of a JSON log: its image's source; the summary has none.
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.value(QStringLiteral("type")).toString() == QLatin1String("image"))
            paths << object.value(QStringLiteral("source")).toString();
    }
    paths.removeAll(QString());
    return paths;
}

std::optional<QString> parseBatchOptions(const QStringList &arguments, BatchOptions &o)
{
    const QStringList args = withoutTaskFile(arguments, o.taskFile);

    const auto valued = [](const char *name, const char *valueName) {
        return QCommandLineOption(QLatin1String(name), QString(), QLatin1String(valueName));
    };
    const QCommandLineOption output = valued("output", "DIR");
    const QCommandLineOption contrast = valued("contrast", "N");
    const QCommandLineOption keep(QStringLiteral("keep-timestamps"));
    const QCommandLineOption noKeep(QStringLiteral("no-keep-timestamps"));
    const QCommandLineOption preserve(QStringLiteral("preserve-folders"));
    const QCommandLineOption orient(QStringLiteral("auto-orient"));
    const QCommandLineOption noOrient(QStringLiteral("no-auto-orient"));
    const QCommandLineOption overwrite = valued("overwrite", "no|all");
    const QCommandLineOption quiet(QStringList{QStringLiteral("quiet"), QStringLiteral("q")});
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    const QCommandLineOption logFormat = valued("log-format", "text|json");
    const QCommandLineOption jobs = valued("jobs", "N");
    const QCommandLineOption memoryLimit = valued("memory-limit", "MIB");
    const QCommandLineOption shard = valued("shard", "K/N");
    const QCommandLineOption fromFile = valued("from-file", "FILE");
    const QCommandLineOption preset = valued("preset", "NAME");
    const QCommandLineOption task = valued("task", "KEYWORD");
    const QCommandLineOption set = valued("set", "Section.Key=Value");
    const QCommandLineOption resize = valued("resize", "SIZE");
    const QCommandLineOption convert = valued("convert", "FORMAT");
    const QCommandLineOption quality = valued("quality", "N");
    const QCommandLineOption grayscale(QStringLiteral("grayscale"));
    const QCommandLineOption strip(QStringLiteral("strip"));
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});

    QCommandLineParser parser;
    parser.addOptions({output, contrast, keep,      noKeep,    preserve,    orient,   noOrient, overwrite,
                       quiet,  dryRun,   logFormat, jobs,      memoryLimit, shard,    task,     set,
                       resize, convert,  quality,   grayscale, strip,       fromFile, preset,   help});
    parser.addPositionalArgument(QStringLiteral("paths"), QString(), QStringLiteral("PATH..."));
    if (!parser.parse(args))
        return parser.errorText();
    if (parser.isSet(help)) {
        o.help = true;
        return std::nullopt;
    }

    if (parser.isSet(preset)) {
        if (!o.taskFile.isEmpty())
            return QStringLiteral("--preset and a task file exclude each other");
        if (const QString problem = presetNameProblem(parser.value(preset)); !problem.isEmpty())
            return QStringLiteral("--preset: %1").arg(problem);
        o.taskFile = presetPath(parser.value(preset));
        if (!QFileInfo(o.taskFile).isFile())
            return QStringLiteral("no preset named '%1' in %2").arg(parser.value(preset), presetsFolder());
    }

    // The tasks and settings in the order given, so that a later one wins.
    QHash<QString, int> seen;
    for (const QString &name : parser.optionNames()) {
        const int n = seen[name]++;
        const auto nth = [&](const QCommandLineOption &option) { return parser.values(option).value(n); };
        std::optional<QString> error;
        if (name == task.names().first())
            error = o.tasks.addTask(nth(task));
        else if (name == set.names().first())
            error = o.tasks.set(nth(set));
        else if (name == resize.names().first())
            error = o.tasks.resize(nth(resize));
        else if (name == convert.names().first())
            error = o.tasks.convert(nth(convert));
        else if (name == quality.names().first())
            error = o.tasks.quality(nth(quality));
        else if (name == grayscale.names().first())
            o.tasks.addFixedTask(QStringLiteral("grayscale"));
        else if (name == strip.names().first())
            o.tasks.addFixedTask(QStringLiteral("removeinfo"));
        if (error)
            return error;
    }

    if (!parser.isSet(output) || parser.value(output).isEmpty())
        return QStringLiteral("--output DIR is required");
    o.outputFolder = parser.value(output);
    if (parser.isSet(keep) && parser.isSet(noKeep))
        return QStringLiteral("--keep-timestamps and --no-keep-timestamps exclude each other");
    o.keepTimestamps = !parser.isSet(noKeep);
    o.preserveFolders = parser.isSet(preserve);
    if (parser.isSet(orient) && parser.isSet(noOrient))
        return QStringLiteral("--auto-orient and --no-auto-orient exclude each other");
    o.autoOrient = !parser.isSet(noOrient);
    if (parser.isSet(overwrite)) {
        const QString mode = parser.value(overwrite);
        if (mode != QLatin1String("no") && mode != QLatin1String("all"))
            return QStringLiteral("--overwrite takes 'no' or 'all', not '%1'").arg(mode);
        o.overwrite = mode == QLatin1String("all") ? OverwriteAnswer::YesToAll : OverwriteAnswer::No;
    }
    if (parser.isSet(contrast)) {
        o.contrast = wholeNumber(parser.value(contrast), 0, 10);
        if (!o.contrast)
            return QStringLiteral("--contrast takes a whole number from 0 to 10, not '%1'")
                .arg(parser.value(contrast));
    }
    o.quiet = parser.isSet(quiet);
    o.dryRun = parser.isSet(dryRun);
    if (parser.isSet(logFormat)) {
        const QString format = parser.value(logFormat);
        if (format != QLatin1String("text") && format != QLatin1String("json"))
            return QStringLiteral("--log-format takes 'text' or 'json', not '%1'").arg(format);
        o.json = format == QLatin1String("json");
    }
    if (parser.isSet(jobs)) {
        const auto n = wholeNumber(parser.value(jobs), 1, 256);
        if (!n)
            return QStringLiteral("--jobs takes a whole number from 1 to 256, not '%1'")
                .arg(parser.value(jobs));
        o.jobs = *n;
    }
    if (parser.isSet(memoryLimit)) {
        const auto n = wholeNumber(parser.value(memoryLimit), 64, 1 << 30);
        if (!n)
            return QStringLiteral("--memory-limit takes a whole number of MiB from 64 to %1, not '%2'")
                .arg(1 << 30)
                .arg(parser.value(memoryLimit));
        o.memoryLimitMiB = *n;
    }
    if (parser.isSet(shard)) {
        o.shard = parseShard(parser.value(shard));
        if (!o.shard)
            return QStringLiteral("--shard takes K/N with 0 <= K < N, not '%1'").arg(parser.value(shard));
    }
    o.paths = parser.positionalArguments();
    if (parser.isSet(fromFile)) {
        const QString list = parser.value(fromFile);
        QFile file;
        const bool opened = list == QLatin1String("-")
                                ? file.open(stdin, QIODevice::ReadOnly)
                                : (file.setFileName(list), file.open(QIODevice::ReadOnly));
        if (!opened)
            return QStringLiteral("cannot read the list of paths '%1'").arg(list);
        o.paths << pathsFromList(file.readAll());
    }
    if (o.paths.isEmpty())
        return QStringLiteral("no image files or folders given");
    return std::nullopt;
}

QString batchUsageText()
{
    return QStringLiteral(
        "  zephrane --batch [TASKFILE] --output DIR [options] PATH...\n"
        "      Run tasks over the images without a window: the rows and settings of\n"
        "      TASKFILE (a task file as Tasks > Export writes it), the tasks given on\n"
        "      the command line, or both (the command line wins). TASKFILE, when\n"
        "      given, comes right after --batch.\n"
        "\n"
        "  Tasks on the command line:\n"
        "    --resize 50% | 1280x1024 | long:1600\n"
        "                         resize by percentage, to pixels (proportions kept\n"
        "                         unless Resize.Proportions=0) or by the long edge\n"
        "    --convert jpeg|png|bmp|gif|tiff|webp|avif\n"
        "                         write in this format\n"
        "    --quality N          JPEG, WebP and AVIF quality, 1 to 100\n"
        "    --grayscale          turn the images grey\n"
        "    --strip              remove all metadata\n"
        "    --task KEYWORD       add a task by its task file keyword (resize,\n"
        "                         watermark, convert, rename, removeinfo, sepia, ...)\n"
        "    --set Section.Key=Value\n"
        "                         set any key a task file holds, e.g.\n"
        "                         --set Rename.Name=Web_ --set Convert.PNGCompression=6\n"
        "    --contrast N         the contrast task's value, 0 to 10\n"
        "\n"
        "    --preset NAME        the tasks of a preset saved in the window (instead\n"
        "                         of TASKFILE)\n"
        "\n"
        "  Output and run:\n"
        "    --output DIR         where the images go (created when missing)\n"
        "    --overwrite no|all   existing outputs are kept (no, the default) or replaced\n"
        "    --keep-timestamps | --no-keep-timestamps\n"
        "    --preserve-folders   keep the sources' folders below DIR\n"
        "    --auto-orient | --no-auto-orient\n"
        "                         turn images upright by their EXIF orientation (default) or not\n"
        "    --jobs N             worker threads (default: one per core); at most N+1\n"
        "                         images are in memory, the log keeps the list order\n"
        "    --memory-limit MIB   memory for decoded images at once (default: a quarter\n"
        "                         of the physical memory, at least 1024 MiB)\n"
        "    --shard K/N          process only share K (0 to N-1) of N: run N of these,\n"
        "                         on as many machines, to cover the list once\n"
        "    --dry-run            print what would be written (path, size, existing\n"
        "                         file); reads headers only, writes nothing\n"
        "    --log-format text|json\n"
        "                         json: one object per image and a summary, per line\n"
        "    --quiet, -q          only errors and the summary\n"
        "    --from-file FILE     the paths, one a line, from FILE (- for standard\n"
        "                         input), besides any given; lines of a JSON log give\n"
        "                         their images, so a log's failures can be run again\n"
        "\n"
        "  Exit status: 0 all done, 1 some images failed, 2 bad usage.\n"
        "\n"
        "  Examples:\n"
        "    zephrane --batch --resize long:1600 --convert webp --quality 80 --strip \\\n"
        "             --output web/ photos/\n"
        "    zephrane --batch tasks.ztf --set Resize.Percent=25 --output small/ photos/\n"
        "    zephrane --batch --resize 1280x1024 --dry-run --output out/ photos/\n"
        "    zephrane --batch tasks.ztf --shard $SLURM_ARRAY_TASK_ID/$SLURM_ARRAY_TASK_COUNT \\\n"
        "             --output /shared/out/ /shared/photos/\n");
}
