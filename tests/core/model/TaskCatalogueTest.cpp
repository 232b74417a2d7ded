#include "model/TaskCatalogue.h"

#include <gtest/gtest.h>

TEST(TaskCatalogue, KeywordsAreUniqueAndRoundTrip)
{
    for (const auto &info : taskCatalogue()) {
        const auto kind = taskKindFromKeyword(QString::fromLatin1(info.keyword));
        ASSERT_TRUE(kind.has_value()) << info.keyword;
        EXPECT_EQ(*kind, info.kind);
    }
    EXPECT_FALSE(taskKindFromKeyword(QStringLiteral("Resize")).has_value());
    EXPECT_FALSE(taskKindFromKeyword(QStringLiteral("")).has_value());
}

TEST(TaskCatalogue, GroupsAndEditability)
{
    int general = 0;
    for (const auto &info : taskCatalogue()) {
        if (info.group == TaskGroup::General)
            ++general;
        EXPECT_EQ(info.editable(), info.fixedCaption == nullptr) << info.keyword;
    }
    EXPECT_EQ(general, 7);
    EXPECT_STREQ(taskKindInfo(TaskKind::Shadow).fixedCaption, "Effects: Shadow");
    EXPECT_STREQ(taskKindInfo(TaskKind::Crop).effectsTab, "Crop");
}
