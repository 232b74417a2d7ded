/*
 * Keeps the command line's options in a constant table and turns its rows into text for the user.
 * Callers walk optionTable() or fetch a row by id, then hand the row to the formatting functions.
 * optionSynopsis() and optionHelp() both take value words from optionValueWords(), which asks
 * convertOptionNames() and taskCatalogue() for formats and task keywords, so no copy of those
 * lists is kept here. Nothing is cached: texts are translated on each call, and a translator has
 * to be installed before they are asked for.
 */
#include "app/OptionTable.h"

#include "app/CommandLineTasks.h"
#include "model/TaskCatalogue.h"

#include <QCoreApplication>

namespace {
// The QT_TRANSLATE_NOOP marks repeat this context as a literal, because lupdate reads the source
// text. The two have to stay equal: under another name translate() would find no entry and give
// back the English text.
constexpr const char *kContext = "CommandLine";

// The table is built at compile time, before a translator can exist, so it holds source texts that
// are looked up here at run time. A text without a translation comes back unchanged.
QString translatedText(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

using G = OptionGroup;
using V = OptionValues;

// Rows are found by id, not by position, so their order may differ from the enum's: Preset follows
// Contrast here but comes last there. A new OptionId needs a row, since optionEntry() counts on
// finding one. Shard fills both valueName and choices: its synopsis shows K/N|auto, while
// optionValueWords() gives only "auto", the one fixed word.
constexpr OptionEntry kOptions[] = {
    {OptionId::Help, "help", 'h', "", V::None, "", false, G::Program,
     QT_TRANSLATE_NOOP("CommandLine", "show this help")},
    {OptionId::Version, "version", 0, "", V::None, "", false, G::Program,
     QT_TRANSLATE_NOOP("CommandLine", "show the version")},
    {OptionId::Batch, "batch", 0, "TASKFILE", V::TaskFile, "", true, G::Program,
     QT_TRANSLATE_NOOP("CommandLine",
                       "run without a window; TASKFILE, a task file as Tasks > Export writes it, comes right "
                       "after --batch")},
    {OptionId::Resize, "resize", 0, "50% | 1280x1024 | long:1600", V::Free, "", false, G::Tasks,
     QT_TRANSLATE_NOOP("CommandLine",
                       "resize by percentage, to pixels (proportions kept unless Resize.Proportions=0) or by "
                       "the long edge")},
    {OptionId::Convert, "convert", 0, "", V::Formats, "", false, G::Tasks,
     QT_TRANSLATE_NOOP("CommandLine", "write in this format")},
    {OptionId::Quality, "quality", 0, "N", V::Free, "", false, G::Tasks,
     QT_TRANSLATE_NOOP("CommandLine", "JPEG, WebP and AVIF quality, 1 to 100")},
    {OptionId::Grayscale, "grayscale", 0, "", V::None, "", false, G::Tasks,
     QT_TRANSLATE_NOOP("CommandLine", "turn the images grey")},
    {OptionId::Strip, "strip", 0, "", V::None, "", false, G::Tasks,
     QT_TRANSLATE_NOOP("CommandLine", "remove all metadata")},
    {OptionId::Task, "task", 0, "KEYWORD", V::TaskKeywords, "", false, G::Tasks,
     QT_TRANSLATE_NOOP("CommandLine", "add a task by its task file keyword:")},
    {OptionId::Set, "set", 0, "Section.Key=Value", V::Free, "", false, G::Tasks,
     QT_TRANSLATE_NOOP("CommandLine",
                       "set any key a task file holds, read and limited as an imported task file's, e.g. "
                       "--set Rename.Name=Web_ --set Convert.PNGCompression=6")},
    {OptionId::Contrast, "contrast", 0, "N", V::Free, "", false, G::Tasks,
     QT_TRANSLATE_NOOP("CommandLine", "the contrast task's value, 0 to 10")},
    {OptionId::Preset, "preset", 0, "NAME", V::Free, "", false, G::Tasks,
     QT_TRANSLATE_NOOP("CommandLine", "the tasks of a preset saved in the window (instead of TASKFILE)")},
    {OptionId::Output, "output", 0, "DIR", V::Folder, "", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine", "where the images go (created when missing); required")},
    {OptionId::Overwrite, "overwrite", 0, "", V::Choices, "no|all", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine", "existing outputs are kept (no, the default) or replaced (all)")},
    {OptionId::KeepTimestamps, "keep-timestamps", 0, "", V::None, "", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine", "give each output its source's modification time (the default)")},
    {OptionId::NoKeepTimestamps, "no-keep-timestamps", 0, "", V::None, "", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine", "outputs get the time they are written")},
    {OptionId::PreserveFolders, "preserve-folders", 0, "", V::Choices, "relative|absolute", true, G::Run,
     QT_TRANSLATE_NOOP("CommandLine",
                       "keep the sources' folders below DIR: relative recreates the tree below each PATH "
                       "given (photos/a/x.jpg goes to DIR/a/), absolute (the default) the sources' whole "
                       "folder paths")},
    {OptionId::AutoOrient, "auto-orient", 0, "", V::None, "", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine", "turn images upright by their EXIF orientation (the default)")},
    {OptionId::NoAutoOrient, "no-auto-orient", 0, "", V::None, "", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine", "leave the EXIF orientation as it is")},
    {OptionId::Jobs, "jobs", 0, "N", V::Free, "", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine",
                       "worker threads (default: one per core); at most N+1 images are in memory, the log "
                       "keeps the list order")},
    {OptionId::MemoryLimit, "memory-limit", 0, "MIB", V::Free, "", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine",
                       "memory for decoded images at once (default: a quarter of the physical memory, at "
                       "least 1024 MiB)")},
    {OptionId::Shard, "shard", 0, "K/N|auto", V::Choices, "auto", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine",
                       "process only share K (0 to N-1) of N: run N of these, on as many machines, to cover "
                       "the list once. auto takes the share from a Slurm job array (SLURM_ARRAY_TASK_ID "
                       "with SLURM_ARRAY_TASK_COUNT, or SLURM_ARRAY_TASK_MIN and _MAX), a Kubernetes indexed "
                       "Job (JOB_COMPLETION_INDEX) or GNU parallel (PARALLEL_SEQ, counted from 1); the last "
                       "two need --shard-count")},
    {OptionId::ShardCount, "shard-count", 0, "N", V::Free, "", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine",
                       "the number of shares for --shard auto (a Kubernetes Job's completions, the number of "
                       "GNU parallel jobs)")},
    {OptionId::DryRun, "dry-run", 0, "", V::None, "", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine",
                       "print what would be written (path, size, existing file); reads headers only, writes "
                       "nothing")},
    {OptionId::LogFormat, "log-format", 0, "", V::Choices, "text|json", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine", "json: one object per image and a summary, per line")},
    {OptionId::Quiet, "quiet", 'q', "", V::None, "", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine", "only errors and the summary")},
    {OptionId::FromFile, "from-file", 0, "FILE", V::File, "", false, G::Run,
     QT_TRANSLATE_NOOP("CommandLine",
                       "the paths, one a line, from FILE (- for standard input), besides any given; lines "
                       "of a JSON log give their images, so a log's failures can be run again")},
};
}  // namespace

// The span points into the constant table, which lives as long as the program.
std::span<const OptionEntry> optionTable()
{
    return kOptions;
}

const OptionEntry &optionEntry(OptionId id)
{
    for (const OptionEntry &o : kOptions)
        if (o.id == id)
            return o;
    // Each enumerator has a row, so the loop has returned by now. In a release build this is a
    // promise to the compiler and not a check: an id without a row would be undefined behaviour,
    // with no error message.
    Q_UNREACHABLE();
}

// Gives the closed set of words for the three kinds that have one, in the order of their source:
// LogFormat's "text|json" becomes "text" and "json".
QStringList optionValueWords(const OptionEntry &option)
{
    switch (option.values) {
    case OptionValues::Choices:
        return QString::fromLatin1(option.choices).split(QLatin1Char('|'));
    case OptionValues::Formats:
        return convertOptionNames();
    case OptionValues::TaskKeywords: {
        QStringList words;
        for (const TaskKindInfo &info : taskCatalogue())
            words << QLatin1String(info.keyword);
        return words;
    }
    // The other kinds have no fixed words. optionSynopsis() relies on the empty list to print a
    // switch without a value.
    default:
        return {};
    }
}

// Joins the long name, the value and the short name. A required value follows a space (--output
// DIR), an optional one stands in brackets with its equals sign, and --batch gets " [TASKFILE]"
// because its value may also be the next argument.
QString optionSynopsis(const OptionEntry &option)
{
    QString text = QStringLiteral("--") + QLatin1String(option.name);
    QString value = QLatin1String(option.valueName);
    // Without a valueName the words themselves are shown: Overwrite becomes "--overwrite no|all".
    // Task has the name KEYWORD, which keeps its keyword list out of the synopsis; optionHelp()
    // adds it to the description instead.
    if (value.isEmpty())
        value = optionValueWords(option).join(QLatin1Char('|'));
    if (!value.isEmpty()) {
        if (option.optionalValue)
            text += option.values == OptionValues::TaskFile ? QStringLiteral(" [%1]").arg(value)
                                                            : QStringLiteral("[=%1]").arg(value);
        else
            text += QLatin1Char(' ') + value;
    }
    // The table writes "no short name" as 0, which would otherwise put a null character into the
    // text.
    if (option.shortName)
        text += QStringLiteral(", -") + QLatin1Char(option.shortName);
    return text;
}

// Task's help ends in a colon that the keywords continue, so a translation has to keep that
// ending. The keywords are added after translation, being words the user types as they are.
QString optionHelp(const OptionEntry &option)
{
    QString text = translatedText(option.help);
    if (option.values == OptionValues::TaskKeywords)
        text += QLatin1Char(' ') + optionValueWords(option).join(QStringLiteral(", "));
    return text;
}

// These titles stand outside the table, so they are marked and translated in one expression. The
// switch has no default, which lets a compiler warn about a group without a title; such a group
// would get an empty one.
QString optionGroupTitle(OptionGroup group)
{
    switch (group) {
    case OptionGroup::Program:
        return translatedText(QT_TRANSLATE_NOOP("CommandLine", "Program"));
    case OptionGroup::Tasks:
        return translatedText(QT_TRANSLATE_NOOP("CommandLine", "Tasks on the command line"));
    case OptionGroup::Run:
        return translatedText(QT_TRANSLATE_NOOP("CommandLine", "Output and run"));
    }
    return {};
}

// Synopses and examples are commands to type and stay untranslated; the descriptions and the exit
// status are translated.
UsageTexts usageTexts()
{
    UsageTexts t;
    t.desktopSynopsis = QStringLiteral("zephrane [PATH...]");
    t.desktopDescription = translatedText(
        QT_TRANSLATE_NOOP("CommandLine", "Start the desktop program and add the given images and folders."));
    t.batchSynopsis = QStringLiteral("zephrane --batch [TASKFILE] --output DIR [options] PATH...");
    t.batchDescription = translatedText(QT_TRANSLATE_NOOP(
        "CommandLine", "Run tasks over the images without a window: the rows and settings of TASKFILE (a "
                       "task file as Tasks > Export writes it), the tasks given on the command line, or "
                       "both (the command line wins). PATHs are image files and folders, searched with "
                       "their subfolders."));
    t.exitStatus = translatedText(
        QT_TRANSLATE_NOOP("CommandLine", "Exit status: 0 all done, 1 some images failed, 2 bad usage."));
    // A long command takes two neighbouring entries: the first ends in a backslash, the second
    // starts with nine spaces, the width of "zephrane ", to line up the options.
    t.examples = QStringList{
        QStringLiteral("zephrane --batch --resize long:1600 --convert webp --quality 80 --strip \\"),
        QStringLiteral("         --output web/ photos/"),
        QStringLiteral("zephrane --batch tasks.ztf --set Resize.Percent=25 --output small/ photos/"),
        QStringLiteral("zephrane --batch --resize 1280x1024 --dry-run --output out/ photos/"),
        QStringLiteral("zephrane --batch tasks.ztf --shard auto --preserve-folders=relative \\"),
        QStringLiteral("         --output /shared/out/ /shared/photos/"),
    };
    return t;
}
