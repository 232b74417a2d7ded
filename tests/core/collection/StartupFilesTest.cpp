#include "collection/StartupFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(StartupFiles, SortsPathsByWhatStartUpDoesWithThem)
{
    QTemporaryDir dir;
    const QString folderNamedLikeProject = dir.filePath("Trip.zpj");
    ASSERT_TRUE(QDir().mkpath(folderNamedLikeProject));

    const StartupFiles files = classifyStartupPaths({
        "/p/a.jpg",
        "/p/album.zpj",
        "/p/web.ztf",
        "/p/Photos",
        "/p/OLD.ZPJ",
        "/p/Print.Ztf",
        folderNamedLikeProject,
        "/p/notes.zpj.txt",
        "/p/noextension",
        "/p/missing.zpj",
    });
    EXPECT_EQ(files.imagePaths, (QStringList{"/p/a.jpg", "/p/Photos", folderNamedLikeProject,
                                             "/p/notes.zpj.txt", "/p/noextension"}));
    EXPECT_EQ(files.projectFiles, (QStringList{"/p/album.zpj", "/p/OLD.ZPJ", "/p/missing.zpj"}));
    EXPECT_EQ(files.taskFiles, (QStringList{"/p/web.ztf", "/p/Print.Ztf"}));
}

TEST(StartupFiles, NoPathsGiveEmptyLists)
{
    const StartupFiles files = classifyStartupPaths({});
    EXPECT_TRUE(files.imagePaths.isEmpty());
    EXPECT_TRUE(files.projectFiles.isEmpty());
    EXPECT_TRUE(files.taskFiles.isEmpty());
}
