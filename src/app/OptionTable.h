#pragma once

#include <QString>
#include <QStringList>

#include <span>

// The one declaration of the command line: --help, the manual page and the
// shell completions are all written from this table, and the batch mode's
// parser is built from it, so none of them can name an option the others lack.

enum class OptionId {
    Help,
    Version,
    Batch,
    Resize,
    Convert,
    Quality,
    Grayscale,
    Strip,
    Task,
    Set,
    Contrast,
    Output,
    Overwrite,
    KeepTimestamps,
    NoKeepTimestamps,
    PreserveFolders,
    AutoOrient,
    NoAutoOrient,
    Jobs,
    MemoryLimit,
    Shard,
    ShardCount,
    DryRun,
    LogFormat,
    Quiet,
    FromFile,
    Preset,
};

enum class OptionGroup { Program, Tasks, Run };

// What a value of the option is, so a shell can offer it.
enum class OptionValues {
    None,          // a switch
    Free,          // a number, a size or a text: nothing to offer
    Choices,       // one of OptionEntry::choices
    Formats,       // an output format of the convert task
    TaskKeywords,  // a keyword of the task catalogue
    TaskFile,      // a task file (*.ztf)
    File,          // any file
    Folder,
};

struct OptionEntry {
    OptionId id;
    const char *name;       // long name, without "--"
    char shortName;         // 0: none
    const char *valueName;  // shown after the name; "" for Choices and Formats (the words are shown)
    OptionValues values;
    const char *choices;  // "no|all" for OptionValues::Choices
    // The value is optional: given as --name=VALUE only (--batch also takes
    // it as the next argument).
    bool optionalValue;
    OptionGroup group;
    const char *help;  // untranslated; optionHelp() translates
};

std::span<const OptionEntry> optionTable();
const OptionEntry &optionEntry(OptionId id);

// The words an option's value may be (choices, formats, task keywords); empty otherwise.
QStringList optionValueWords(const OptionEntry &option);
// "--convert jpeg|png|...", "--preserve-folders[=relative|absolute]", "--quiet, -q".
QString optionSynopsis(const OptionEntry &option);
// The option's description, translated, with its value words where they are keywords.
QString optionHelp(const OptionEntry &option);
QString optionGroupTitle(OptionGroup group);

// The free texts around the options, translated.
struct UsageTexts {
    QString desktopSynopsis, desktopDescription;
    QString batchSynopsis, batchDescription;
    QString exitStatus;
    QStringList examples;  // command lines; a line ending in '\' goes on
};
UsageTexts usageTexts();
