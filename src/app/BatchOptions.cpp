/*
 * Turns the argument list into BatchOptions, stopping at the first problem with its message. Two
 * passes first lift out the forms QCommandLineParser cannot express, and the rest is parsed
 * against options built from the shared table. Task options are then replayed in command-line
 * order, and the single options are checked and stored one by one. Paths come last, positional
 * ones before those from a list. On an error the options may be partly filled, so callers must not
 * use them.
 */
#include "app/BatchOptions.h"

#include "app/OptionTable.h"
#include "storage/Presets.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <map>

namespace {
// Takes TASKFILE out of the arguments, which QCommandLineParser cannot do:
// --batch sometimes has a value and sometimes not.
QStringList withoutTaskFile(const QStringList &arguments, QString &taskFile)
{
    QStringList rest;
    bool seen = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // Once --batch has been handled, or at --, the rest is copied untouched, so a second
        // --batch reaches the parser, which does not know it. Index 0 is the program's name and is
        // not taken for --.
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
                // With --batch photos --output out, photos stays in the list as a path if it is a
                // folder; otherwise it becomes the task file, even if no such file exists.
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

// Takes --preserve-folders=FORM out of the arguments: QCommandLineParser
// has no options whose value is optional.
QStringList withoutOptionalValues(const QStringList &arguments, std::optional<QString> &folderForm)
{
    const QString prefix =
        QStringLiteral("--%1=").arg(QLatin1String(optionEntry(OptionId::PreserveFolders).name));
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (i > 0 && a == QLatin1String("--")) {
            rest << arguments.mid(i);
            break;
        }
        // The bare option has no = and passes through to the parser as a flag. If the = form is
        // repeated, the last value wins.
        if (a.startsWith(prefix)) {
            folderForm = a.mid(prefix.size());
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
        // Trimming removes the \r of Windows line ends, but also spaces at either end of a path.
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // A leading { marks JSON, so a plain path starting with { is not taken as a path;
        // unparsable JSON gives an empty object and adds nothing.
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
    const QStringList args = withoutOptionalValues(withoutTaskFile(arguments, o.taskFile), o.folderForm);

    // Every option of the table but those of the program as a whole.
    std::map<OptionId, QCommandLineOption> options;
    QCommandLineParser parser;
    for (const OptionEntry &entry : optionTable()) {
        if (entry.id == OptionId::Batch || entry.id == OptionId::Version)
            continue;
        QStringList names{QLatin1String(entry.name)};
        if (entry.shortName)
            names << QString(QLatin1Char(entry.shortName));
        // An optional-value option is declared as a flag: its = form is already gone, and
        // declaring a value would make the parser take the next argument, perhaps a path.
        const bool valued = entry.values != OptionValues::None && !entry.optionalValue;
        QCommandLineOption option(names, QString(), valued ? QStringLiteral("VALUE") : QString());
        parser.addOption(option);
        options.emplace(entry.id, option);
    }
    parser.addPositionalArgument(QStringLiteral("paths"), QString(), QStringLiteral("PATH..."));
    if (!parser.parse(args))
        return parser.errorText();
    // at() throws for an id left out of the map, so these helpers must not be asked for Batch or
    // Version.
    const auto isSet = [&](OptionId id) { return parser.isSet(options.at(id)); };
    const auto value = [&](OptionId id) { return parser.value(options.at(id)); };
    // Answered before the required options are checked, so help works without --output or paths.
    if (isSet(OptionId::Help)) {
        o.help = true;
        return std::nullopt;
    }

    if (isSet(OptionId::Preset)) {
        const QString name = value(OptionId::Preset);
        if (!o.taskFile.isEmpty())
            return QStringLiteral("--preset and a task file exclude each other");
        if (const QString problem = presetNameProblem(name); !problem.isEmpty())
            return QStringLiteral("--preset: %1").arg(problem);
        // From here a preset is an ordinary task file, which is why one given with --batch had to
        // be ruled out first.
        o.taskFile = presetPath(name);
        if (!QFileInfo(o.taskFile).isFile())
            return QStringLiteral("no preset named '%1' in %2").arg(name, presetsFolder());
    }

    // The tasks and settings in the order given, so that a later one wins.
    QHash<QString, int> seen;
    // optionNames() repeats a name for each use, while values() lists one option's values
    // together, so a counter per name pairs them. For Task A, Set B, Task C the counts are 0, 0,
    // 1, and the last reads values index 1, which is C.
    for (const QString &name : parser.optionNames()) {
        const int n = seen[name]++;
        const auto nth = [&](OptionId id) { return parser.values(options.at(id)).value(n); };
        const auto is = [&](OptionId id) { return name == QLatin1String(optionEntry(id).name); };
        std::optional<QString> error;
        if (is(OptionId::Task))
            error = o.tasks.addTask(nth(OptionId::Task));
        else if (is(OptionId::Set))
            error = o.tasks.set(nth(OptionId::Set));
        else if (is(OptionId::Resize))
            error = o.tasks.resize(nth(OptionId::Resize));
        else if (is(OptionId::Convert))
            error = o.tasks.convert(nth(OptionId::Convert));
        else if (is(OptionId::Quality))
            error = o.tasks.quality(nth(OptionId::Quality));
        else if (is(OptionId::Grayscale))
            o.tasks.addFixedTask(QStringLiteral("grayscale"));
        else if (is(OptionId::Strip))
            o.tasks.addFixedTask(QStringLiteral("removeinfo"));
        if (error)
            return error;
    }

    if (!isSet(OptionId::Output) || value(OptionId::Output).isEmpty())
        return QStringLiteral("--output DIR is required");
    o.outputFolder = value(OptionId::Output);
    if (isSet(OptionId::KeepTimestamps) && isSet(OptionId::NoKeepTimestamps))
        return QStringLiteral("--keep-timestamps and --no-keep-timestamps exclude each other");
    // On by default; the positive option changes nothing and only matters for the conflict check.
    o.keepTimestamps = !isSet(OptionId::NoKeepTimestamps);
    o.preserveFolders = isSet(OptionId::PreserveFolders) || o.folderForm;
    if (o.folderForm && !optionValueWords(optionEntry(OptionId::PreserveFolders)).contains(*o.folderForm))
        return QStringLiteral("--preserve-folders takes 'relative' or 'absolute', not '%1'")
            .arg(*o.folderForm);
    // An empty optional compares unequal, so the bare option gives preserveFolders true and
    // relativeFolders false.
    o.relativeFolders = o.folderForm == QLatin1String("relative");
    if (isSet(OptionId::AutoOrient) && isSet(OptionId::NoAutoOrient))
        return QStringLiteral("--auto-orient and --no-auto-orient exclude each other");
    o.autoOrient = !isSet(OptionId::NoAutoOrient);
    if (isSet(OptionId::Overwrite)) {
        const QString mode = value(OptionId::Overwrite);
        if (mode != QLatin1String("no") && mode != QLatin1String("all"))
            return QStringLiteral("--overwrite takes 'no' or 'all', not '%1'").arg(mode);
        o.overwrite = mode == QLatin1String("all") ? OverwriteAnswer::YesToAll : OverwriteAnswer::No;
    }
    if (isSet(OptionId::Contrast)) {
        o.contrast = wholeNumber(value(OptionId::Contrast), 0, 10);
        if (!o.contrast)
            return QStringLiteral("--contrast takes a whole number from 0 to 10, not '%1'")
                .arg(value(OptionId::Contrast));
    }
    o.quiet = isSet(OptionId::Quiet);
    o.dryRun = isSet(OptionId::DryRun);
    if (isSet(OptionId::LogFormat)) {
        const QString format = value(OptionId::LogFormat);
        if (format != QLatin1String("text") && format != QLatin1String("json"))
            return QStringLiteral("--log-format takes 'text' or 'json', not '%1'").arg(format);
        o.json = format == QLatin1String("json");
    }
    if (isSet(OptionId::Jobs)) {
        const auto n = wholeNumber(value(OptionId::Jobs), 1, 256);
        if (!n)
            return QStringLiteral("--jobs takes a whole number from 1 to 256, not '%1'")
                .arg(value(OptionId::Jobs));
        // Since 0 is refused above, a stored 0 still means that no count was given.
        o.jobs = *n;
    }
    if (isSet(OptionId::MemoryLimit)) {
        // The upper bound, 1073741824, fits an int; runBatchMode widens it to 64 bits before
        // shifting by 20, giving 2^50 bytes.
        const auto n = wholeNumber(value(OptionId::MemoryLimit), 64, 1 << 30);
        if (!n)
            return QStringLiteral("--memory-limit takes a whole number of MiB from 64 to %1, not '%2'")
                .arg(1 << 30)
                .arg(value(OptionId::MemoryLimit));
        o.memoryLimitMiB = *n;
    }
    if (isSet(OptionId::ShardCount)) {
        o.shardCount = wholeNumber(value(OptionId::ShardCount), 1, kMaxShards);
        if (!o.shardCount)
            return QStringLiteral("--shard-count takes a whole number from 1 to %1, not '%2'")
                .arg(kMaxShards)
                .arg(value(OptionId::ShardCount));
    }
    if (isSet(OptionId::Shard)) {
        const QString shard = value(OptionId::Shard);
        // With auto, o.shard stays empty here and runBatchMode fills it from the environment.
        o.shardAuto = shard == QLatin1String("auto");
        if (!o.shardAuto) {
            o.shard = parseShard(shard);
            if (!o.shard)
                return QStringLiteral("--shard takes K/N with 0 <= K < N, or auto, not '%1'").arg(shard);
        }
    }
    // Checked after --shard is read, because K/N already carries its own count and only auto can
    // use a separate one.
    if (o.shardCount && !o.shardAuto)
        return QStringLiteral("--shard-count goes with --shard auto");
    o.paths = parser.positionalArguments();
    if (isSet(OptionId::FromFile)) {
        const QString list = value(OptionId::FromFile);
        QFile file;
        const bool opened = list == QLatin1String("-")
                                ? file.open(stdin, QIODevice::ReadOnly)
                                : (file.setFileName(list), file.open(QIODevice::ReadOnly));
        if (!opened)
            return QStringLiteral("cannot read the list of paths '%1'").arg(list);
        o.paths << pathsFromList(file.readAll());
    }
    // Tested after the list is added, so a list alone is enough and an empty list with no
    // positional paths is refused.
    if (o.paths.isEmpty())
        return QStringLiteral("no image files or folders given");
    return std::nullopt;
}
