/*
 * Writes and reads lists of file paths, one path to a line. Saving has one fixed form, while
 * reading accepts several encodings and line ends. Failures in either direction arrive as a
 * FileError that names the file.
 */
#include "storage/ProjectFile.h"

#include "TestFiles.h"
#include "support/FileError.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ProjectFile, SavesFullPathsWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.zpj");
    saveProjectFile(path, {"/b/z.jpg", QString::fromUtf8("/ä/y.png"), "/a/x.tif"});
    // The paths keep the order given, are stored as UTF-8 without a byte order mark, and the last
    // one ends with a line break too.
    EXPECT_EQ(readBytes(path), "/b/z.jpg\r\n/\xC3\xA4/y.png\r\n/a/x.tif\r\n");
    EXPECT_EQ(readProjectFile(path), (QStringList{"/b/z.jpg", QString::fromUtf8("/ä/y.png"), "/a/x.tif"}));

    // Saving an empty list leaves a file of zero bytes in place of the old content.
    saveProjectFile(path, {});
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_TRUE(readProjectFile(path).isEmpty());
}

TEST(ProjectFile, ReadsByteOrderMarksAndAnyLineEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.zpj");
    const QString a = QString::fromUtf8("/Fotos/Größe.jpg");
    // A line break ends an entry, so a lone break is one empty path and a final break adds none.
    // Bytes that are not valid UTF-8, such as F6 DF, are read as Latin-1. The UTF-16 arrays are
    // given explicit lengths because they contain zero bytes, where a plain C string would end.
    const struct {
        const char *name;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        {"UTF-8 BOM", "\xEF\xBB\xBF" + a.toUtf8() + "\r\n/b\r\n", {a, "/b"}},
        {"UTF-16LE BOM",
         QByteArray("\xFF\xFE", 2) +
             QByteArray(reinterpret_cast<const char *>(QString(a + "\n/b").utf16()), (a.size() + 3) * 2),
         {a, "/b"}},
        {"UTF-16BE BOM", QByteArray("\xFE\xFF\x00/\x00x\x00\r\x00y", 10), {"/x", "y"}},
        {"plain UTF-8", a.toUtf8() + "\n", {a}},
        {"Latin-1",
         "/Gr\xF6\xDF"
         "e.jpg\r",
         {QString::fromUtf8("/Größe.jpg")}},
        {"mixed breaks and empty lines", "a\r\n\r\nb\rc\nd", {"a", "", "b", "c", "d"}},
        {"one break only", "\r\n", {""}},
    };
    for (const auto &c : cases) {
        writeBytes(path, c.bytes);
        EXPECT_EQ(readProjectFile(path), c.expected) << c.name;
    }
}

TEST(ProjectFile, ErrorsNameTheFile)
{
    QTemporaryDir dir;
    // A folder already stands at this path, so creating a file there fails whatever the user's
    // permissions.
    const QString folder = dir.filePath("folder.zpj");
    QDir().mkdir(folder);
    try {
        saveProjectFile(folder, {"/x"});
        FAIL() << "saved";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().startsWith("Cannot create file \"" + folder + "\". ")) << e.what();
    }
    try {
        readProjectFile(dir.filePath("missing.zpj"));
        FAIL() << "read";
    } catch (const FileError &e) {
        EXPECT_TRUE(e.message().startsWith("Cannot open file \"" + dir.filePath("missing.zpj") + "\". "))
            << e.what();
    }
    // Reading a folder has to throw as well, not pass for an empty project.
    EXPECT_THROW(readProjectFile(folder), FileError);
}
