#include "model/TaskCatalogue.h"

namespace {
using G = TaskGroup;
using A = TaskAdder;
using K = TaskKind;

// clang-format off
constexpr std::array<TaskKindInfo, TaskKindCount> kCatalogue{{
    {K::Resize,         "resize",         "Resize",          G::General, "Resize...",       A::ResizeDialog,    nullptr,                    nullptr,      "image-scale"},
    {K::Watermark,      "watermark",      "Watermark",       G::General, "Watermark...",    A::WatermarkDialog, nullptr,                    nullptr,      "watermark"},
    {K::Convert,        "convert",        "Convert",         G::General, "Convert...",      A::ConvertDialog,   nullptr,                    nullptr,      "tool-color-replacer"},
    {K::Rename,         "rename",         "Rename",          G::General, "Rename...",       A::RenameDialog,    nullptr,                    nullptr,      "replace"},
    {K::RemoveInfo,     "removeinfo",     "Remove Info",     G::General, "Remove info",     A::AtOnce,          "Remove Info",              nullptr,      "button-info-cancel"},
    {K::RemoveExif,     "removeexif",     "Remove EXIF",     G::General, "Remove EXIF",     A::AtOnce,          "Remove EXIF",              nullptr,      "list-cancel"},
    {K::RemoveGps,      "removegps",      "Remove location", G::General, "Remove location", A::AtOnce,          "Remove location",          nullptr,      "mark-location"},
    {K::FlipVertical,   "flipvertical",   "Flip Vertical",   G::Effects, "Flip vertical",   A::AtOnce,          "Effects: Flip Vertical",   nullptr,      "image-flip-vertical"},
    {K::FlipHorizontal, "fliphorizontal", "Flip Horizontal", G::Effects, "Flip horizontal", A::AtOnce,          "Effects: Flip Horizontal", nullptr,      "image-flip-horizontal"},
    {K::Rotate,         "rotate",         "Rotate",          G::Effects, "Rotate",          A::EffectsDialog,   nullptr,                    "Rotate",     "image-rotate-right"},
    {K::Colorize,       "colorize",       "Colorize",        G::Effects, "Colorize",        A::EffectsDialog,   nullptr,                    "Colorize",   "picture-colors"},
    {K::Adjustment,     "adjustment",     "Adjustment",      G::Effects, "Adjustment",      A::EffectsDialog,   nullptr,                    "Adjustment", "image-brightness"},
    {K::Crop,           "crop",           "Crop",            G::Effects, "Crop",            A::EffectsDialog,   nullptr,                    "Crop",       "image-crop"},
    {K::Filter,         "filter",         "Filter",          G::Effects, "Filter",          A::EffectsDialog,   nullptr,                    "Filter",     "filter"},
    {K::Round,          "round",          "Round",           G::Effects, "Round",           A::EffectsDialog,   nullptr,                    "Round",      "tool-draw-rounded-rectangle"},
    {K::Shadow,         "shadow",         "Shadow",          G::Effects, "Shadow",          A::AtOnce,          "Effects: Shadow",          nullptr,      "shadow-effects"},
    {K::Grayscale,      "grayscale",      "Grayscale",       G::Effects, "Grayscale",       A::AtOnce,          "Effects: Grayscale",       nullptr,      "image-bw"},
    {K::Sepia,          "sepia",          "Sepia",           G::Effects, "Sepia",           A::AtOnce,          "Effects: Sepia",           nullptr,      "image-sepia"},
    {K::Contrast,       "contrast",       "Contrast",        G::Effects, "Contrast",        A::EffectsDialog,   nullptr,                    "Contrast",   "image-contrast"},
}};
// clang-format on
}  // namespace

const std::array<TaskKindInfo, TaskKindCount> &taskCatalogue()
{
    return kCatalogue;
}

const TaskKindInfo &taskKindInfo(TaskKind kind)
{
    return kCatalogue[static_cast<size_t>(kind)];
}

std::optional<TaskKind> taskKindFromKeyword(const QString &keyword)
{
    for (const auto &info : kCatalogue) {
        if (keyword == QLatin1String(info.keyword))
            return info.kind;
    }
    return std::nullopt;
}

std::optional<TaskKind> editableTaskKind(const QString &keyword)
{
    const auto kind = taskKindFromKeyword(keyword);
    return kind && taskKindInfo(*kind).editable() ? kind : std::nullopt;
}

QString taskKeyword(TaskKind kind)
{
    return QString::fromLatin1(taskKindInfo(kind).keyword);
}
