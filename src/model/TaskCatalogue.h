#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>

// A task kind is its entry's place in the step table, which is the order of
// the task picker and the task menu. The names are those the code refers to;
// a kind that no code names needs none.
enum class TaskKind : quint8 {
    Resize,
    Watermark,
    Convert,
    Rename,
    RemoveInfo,
    RemoveExif,
    RemoveGps,
    FlipVertical,
    FlipHorizontal,
    Rotate,
    Colorize,
    Adjustment,
    Crop,
    Filter,
    Round,
    Shadow,
    Grayscale,
    Sepia,
    Contrast,
};

enum class TaskGroup { General, Effects };

// How a kind gets into the task list.
enum class TaskAdder {
    AtOnce,  // added with its fixed caption
    ResizeDialog,
    WatermarkDialog,
    ConvertDialog,
    RenameDialog,
    EffectsDialog,  // the effects dialog, showing the one tab of `effectsTab`
};

// The texts of an entry (pickerEntry, menuItem, fixedCaption, effectsTab) are
// English; taskText() gives them in the program's language (empty for none).
struct TaskKindInfo {
    TaskKind kind;
    const char *keyword;      // identity of the kind in rows, task files and the pipeline
    const char *pickerEntry;  // caption in the task picker
    TaskGroup group;
    const char *menuItem;  // caption in the task menu
    TaskAdder adder;
    const char *fixedCaption;  // row caption for kinds added at once, else nullptr
    const char *effectsTab;    // tab of the effects dialog, else nullptr
    const char *pickerIcon;    // icon name (without size suffix)

    // A double-click on a row of this kind opens its dialog again.
    bool editable() const { return adder != TaskAdder::AtOnce; }
};

// How many kinds a TaskKindSet can hold; the step table stays within it.
constexpr int MaxTaskKinds = 64;

// Every kind in picker order: the step table's entries (engine/StepTable.cpp).
std::span<const TaskKindInfo> taskCatalogue();
const TaskKindInfo &taskKindInfo(TaskKind kind);
// Exact, case-sensitive match; unknown keywords give nothing.
std::optional<TaskKind> taskKindFromKeyword(const QString &keyword);
QString taskKeyword(TaskKind kind);
QString taskText(const char *text);
// The kind whose dialog a row of this keyword opens on double-click; nothing
// for kinds added at once and for keywords the catalogue does not know.
std::optional<TaskKind> editableTaskKind(const QString &keyword);
