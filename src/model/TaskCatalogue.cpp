#include "model/TaskCatalogue.h"

#include <QCoreApplication>

namespace {
using G = TaskGroup;
using A = TaskAdder;
using K = TaskKind;

// clang-format off
constexpr std::array<TaskKindInfo, TaskKindCount> kCatalogue{{
    {K::Resize,         "resize",         QT_TRANSLATE_NOOP("TaskCatalogue", "Resize"),          G::General, QT_TRANSLATE_NOOP("TaskCatalogue", "Resize..."),       A::ResizeDialog,    nullptr,                    nullptr,      "image-scale"},
    {K::Watermark,      "watermark",      QT_TRANSLATE_NOOP("TaskCatalogue", "Watermark"),       G::General, QT_TRANSLATE_NOOP("TaskCatalogue", "Watermark..."),    A::WatermarkDialog, nullptr,                    nullptr,      "watermark"},
    {K::Convert,        "convert",        QT_TRANSLATE_NOOP("TaskCatalogue", "Convert"),         G::General, QT_TRANSLATE_NOOP("TaskCatalogue", "Convert..."),      A::ConvertDialog,   nullptr,                    nullptr,      "tool-color-replacer"},
    {K::Rename,         "rename",         QT_TRANSLATE_NOOP("TaskCatalogue", "Rename"),          G::General, QT_TRANSLATE_NOOP("TaskCatalogue", "Rename..."),       A::RenameDialog,    nullptr,                    nullptr,      "replace"},
    {K::RemoveInfo,     "removeinfo",     QT_TRANSLATE_NOOP("TaskCatalogue", "Remove Info"),     G::General, QT_TRANSLATE_NOOP("TaskCatalogue", "Remove info"),     A::AtOnce,          QT_TRANSLATE_NOOP("TaskCatalogue", "Remove Info"),              nullptr,      "button-info-cancel"},
    {K::RemoveExif,     "removeexif",     QT_TRANSLATE_NOOP("TaskCatalogue", "Remove EXIF"),     G::General, QT_TRANSLATE_NOOP("TaskCatalogue", "Remove EXIF"),     A::AtOnce,          QT_TRANSLATE_NOOP("TaskCatalogue", "Remove EXIF"),              nullptr,      "list-cancel"},
    {K::RemoveGps,      "removegps",      QT_TRANSLATE_NOOP("TaskCatalogue", "Remove location"), G::General, QT_TRANSLATE_NOOP("TaskCatalogue", "Remove location"), A::AtOnce,          QT_TRANSLATE_NOOP("TaskCatalogue", "Remove location"),               nullptr,      "mark-location"},
    {K::FlipVertical,   "flipvertical",   QT_TRANSLATE_NOOP("TaskCatalogue", "Flip Vertical"),   G::Effects, QT_TRANSLATE_NOOP("TaskCatalogue", "Flip vertical"),   A::AtOnce,          QT_TRANSLATE_NOOP("TaskCatalogue", "Effects: Flip Vertical"),   nullptr,      "image-flip-vertical"},
    {K::FlipHorizontal, "fliphorizontal", QT_TRANSLATE_NOOP("TaskCatalogue", "Flip Horizontal"), G::Effects, QT_TRANSLATE_NOOP("TaskCatalogue", "Flip horizontal"), A::AtOnce,          QT_TRANSLATE_NOOP("TaskCatalogue", "Effects: Flip Horizontal"), nullptr,      "image-flip-horizontal"},
    {K::Rotate,         "rotate",         QT_TRANSLATE_NOOP("TaskCatalogue", "Rotate"),          G::Effects, QT_TRANSLATE_NOOP("TaskCatalogue", "Rotate"),          A::EffectsDialog,   nullptr,                    QT_TRANSLATE_NOOP("TaskCatalogue", "Rotate"),     "image-rotate-right"},
    {K::Colorize,       "colorize",       QT_TRANSLATE_NOOP("TaskCatalogue", "Colorize"),        G::Effects, QT_TRANSLATE_NOOP("TaskCatalogue", "Colorize"),        A::EffectsDialog,   nullptr,                    QT_TRANSLATE_NOOP("TaskCatalogue", "Colorize"),   "picture-colors"},
    {K::Adjustment,     "adjustment",     QT_TRANSLATE_NOOP("TaskCatalogue", "Adjustment"),      G::Effects, QT_TRANSLATE_NOOP("TaskCatalogue", "Adjustment"),      A::EffectsDialog,   nullptr,                    QT_TRANSLATE_NOOP("TaskCatalogue", "Adjustment"), "image-brightness"},
    {K::Crop,           "crop",           QT_TRANSLATE_NOOP("TaskCatalogue", "Crop"),            G::Effects, QT_TRANSLATE_NOOP("TaskCatalogue", "Crop"),            A::EffectsDialog,   nullptr,                    QT_TRANSLATE_NOOP("TaskCatalogue", "Crop"),       "image-crop"},
    {K::Filter,         "filter",         QT_TRANSLATE_NOOP("TaskCatalogue", "Filter"),          G::Effects, QT_TRANSLATE_NOOP("TaskCatalogue", "Filter"),          A::EffectsDialog,   nullptr,                    QT_TRANSLATE_NOOP("TaskCatalogue", "Filter"),     "filter"},
    {K::Round,          "round",          QT_TRANSLATE_NOOP("TaskCatalogue", "Round"),           G::Effects, QT_TRANSLATE_NOOP("TaskCatalogue", "Round"),           A::EffectsDialog,   nullptr,                    QT_TRANSLATE_NOOP("TaskCatalogue", "Round"),      "tool-draw-rounded-rectangle"},
    {K::Shadow,         "shadow",         QT_TRANSLATE_NOOP("TaskCatalogue", "Shadow"),          G::Effects, QT_TRANSLATE_NOOP("TaskCatalogue", "Shadow"),          A::AtOnce,          QT_TRANSLATE_NOOP("TaskCatalogue", "Effects: Shadow"),          nullptr,      "shadow-effects"},
    {K::Grayscale,      "grayscale",      QT_TRANSLATE_NOOP("TaskCatalogue", "Grayscale"),       G::Effects, QT_TRANSLATE_NOOP("TaskCatalogue", "Grayscale"),       A::AtOnce,          QT_TRANSLATE_NOOP("TaskCatalogue", "Effects: Grayscale"),       nullptr,      "image-bw"},
    {K::Sepia,          "sepia",          QT_TRANSLATE_NOOP("TaskCatalogue", "Sepia"),           G::Effects, QT_TRANSLATE_NOOP("TaskCatalogue", "Sepia"),           A::AtOnce,          QT_TRANSLATE_NOOP("TaskCatalogue", "Effects: Sepia"),           nullptr,      "image-sepia"},
    {K::Contrast,       "contrast",       QT_TRANSLATE_NOOP("TaskCatalogue", "Contrast"),        G::Effects, QT_TRANSLATE_NOOP("TaskCatalogue", "Contrast"),        A::EffectsDialog,   nullptr,                    QT_TRANSLATE_NOOP("TaskCatalogue", "Contrast"),   "image-contrast"},
}};
// clang-format on

// Each kind has its row at its own place (taskKindInfo() indexes by kind): a
// kind counted but given no row would otherwise read as a second Resize.
constexpr bool rowsFollowTheKinds()
{
    for (size_t i = 0; i < kCatalogue.size(); ++i) {
        if (size_t(kCatalogue[i].kind) != i || !kCatalogue[i].keyword)
            return false;
    }
    return true;
}
static_assert(rowsFollowTheKinds());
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

QString taskText(const char *text)
{
    return text ? QCoreApplication::translate("TaskCatalogue", text) : QString();
}
