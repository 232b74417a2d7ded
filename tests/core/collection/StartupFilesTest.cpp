/*
 * Checks how paths given at start-up are divided into images, project files and task files, and
 * how that division becomes one list to load. classifyStartupPaths makes the three lists;
 * startupIntakePaths then takes the image paths and appends the lines read from each project file,
 * reporting unreadable ones through the error list.
 */
#include "collection/StartupFiles.h"

#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(StartupFiles, SortsPathsByWhatStartUpDoesWithThem)
{
    QTemporaryDir dir;
    // A real folder with a project's suffix has to land among the images, so the suffix alone does
    // not decide. A path with that suffix that does not exist still counts as a project.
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

TEST(StartupFiles, IntakeGetsImagePathsThenProjectLines)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.zpj");
    const QString second = dir.filePath("second.zpj");
    writeBytes(first, "/a/1.jpg\r\n/a/Folder\r\n");
    // Carriage returns in the first file and the byte order mark here must not end up in the
    // paths.
    writeBytes(second, "\xEF\xBB\xBF/b/2.png\n");
    const QString missing = dir.filePath("missing.zpj");

    StartupFiles files;
    files.imagePaths = QStringList{"/x.jpg", "/y"};
    // The missing project sits in the middle to show that reading goes on after a failure.
    files.projectFiles = QStringList{first, missing, second};
    files.taskFiles = QStringList{"/t.ztf"};
    QStringList errors;
    EXPECT_EQ(startupIntakePaths(files, errors),
              (QStringList{"/x.jpg", "/y", "/a/1.jpg", "/a/Folder", "/b/2.png"}));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Cannot open file \"%1\"").arg(missing)))
        << qPrintable(errors[0]);
}
