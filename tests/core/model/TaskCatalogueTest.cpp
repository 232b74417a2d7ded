/*
 * Checks the table of task kinds against its two lookups, by keyword and by kind. Walking the
 * whole table proves that each keyword leads back to its own kind, and literal pairs then fix
 * which keyword a kind has.
 */
#include "model/TaskCatalogue.h"

#include <gtest/gtest.h>

TEST(TaskCatalogue, KeywordsAreUniqueAndRoundTrip)
{
    for (const auto &info : taskCatalogue()) {
        const auto kind = taskKindFromKeyword(QString::fromLatin1(info.keyword));
        // Stops the test before an empty optional would be dereferenced.
        ASSERT_TRUE(kind.has_value()) << info.keyword;
        EXPECT_EQ(*kind, info.kind);
    }
    // A named kind is the table's entry of that name.
    using K = TaskKind;
    // The round trip above would still pass if two kinds had swapped their keywords; these literal
    // pairs would not.
    const std::pair<TaskKind, const char *> named[] = {
        {K::Resize, "resize"},
        {K::Watermark, "watermark"},
        {K::Convert, "convert"},
        {K::Rename, "rename"},
        {K::RemoveInfo, "removeinfo"},
        {K::RemoveExif, "removeexif"},
        {K::RemoveGps, "removegps"},
        {K::FlipVertical, "flipvertical"},
        {K::FlipHorizontal, "fliphorizontal"},
        {K::Rotate, "rotate"},
        {K::Colorize, "colorize"},
        {K::Adjustment, "adjustment"},
        {K::Crop, "crop"},
        {K::Filter, "filter"},
        {K::Round, "round"},
        {K::Shadow, "shadow"},
        {K::Grayscale, "grayscale"},
        {K::Sepia, "sepia"},
        {K::Contrast, "contrast"},
    };
    for (const auto &[kind, keyword] : named)
        EXPECT_STREQ(taskKindInfo(kind).keyword, keyword);
    // The lookup is case-sensitive, and an empty keyword matches no kind.
    EXPECT_FALSE(taskKindFromKeyword(QStringLiteral("Resize")).has_value());
    EXPECT_FALSE(taskKindFromKeyword(QStringLiteral("")).has_value());
}

TEST(TaskCatalogue, GroupsAndEditability)
{
    int general = 0;
    for (const auto &info : taskCatalogue()) {
        if (info.group == TaskGroup::General)
            ++general;
        // A task is editable exactly when it has no fixed caption.
        EXPECT_EQ(info.editable(), info.fixedCaption == nullptr) << info.keyword;
    }
    EXPECT_EQ(general, 7);
    EXPECT_STREQ(taskKindInfo(TaskKind::Shadow).fixedCaption, "Effects: Shadow");
    EXPECT_STREQ(taskKindInfo(TaskKind::Crop).effectsTab, "Crop");
}
