/*
 * Sends task lists and task settings through export and import and checks the file's text, the
 * rows and the settings. Export writes Count and numbered entries under [Tasks], followed by the
 * settings sections; import goes by Count, appends the entries to the list it is given and then
 * fills in the settings. Both merge with what they find: export leaves older keys in the file,
 * import leaves earlier rows in the list. Count therefore decides which entries matter, and its
 * odd values have a table of their own.
 */
#include "storage/TaskFile.h"

#include "TestFiles.h"
#include "model/TaskListModel.h"
#include "model/TaskSettings.h"
#include "support/FileError.h"
#include "support/IniFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Keeps the order of taskRows(), so one comparison checks both the content and the order of a
// list.
QStringList keywords(const TaskListModel &m)
{
    QStringList out;
    for (const TaskRow &r : m.taskRows())
        out << r.keyword;
    return out;
}
}  // namespace

TEST(TaskFile, ExportWritesRowsInDisplayOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ztf");
    TaskListModel tasks;
    // Added against the display order, which goes by caption: "Effects: Grayscale" comes before
    // "Remove EXIF" and so becomes entry 1.
    tasks.addTaskRow("removeexif", "Remove EXIF");
    tasks.addTaskRow("grayscale", "Effects: Grayscale");
    // An unticked row is exported like the other one, and its tick is not recorded in the [Tasks]
    // section.
    tasks.setChecked(0, false);
    exportTaskFile(path, tasks, TaskSettings{});
    const QString text = QString::fromUtf8(readBytes(path));
    EXPECT_TRUE(text.startsWith("[Tasks]\nCount=2\n1=grayscale\nType1=Effects: Grayscale\n2=removeexif\n"
                                "Type2=Remove EXIF\n\n[Resize]\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("[Contrast]"));
}

TEST(TaskFile, ExportOverALongerFileKeepsOldEntries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ztf");
    TaskListModel five;
    // Captions equal keywords here, so the rows sort by keyword.
    for (const char *k : {"sepia", "shadow", "grayscale", "removeexif", "removeinfo"})
        five.addTaskRow(k, k);
    exportTaskFile(path, five, TaskSettings{});

    TaskListModel three;
    for (const char *k : {"fliphorizontal", "flipvertical", "resize"})
        three.addTaskRow(k, k);
    exportTaskFile(path, three, TaskSettings{});

    const IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Tasks", "Count", 0), 3);
    EXPECT_EQ(ini.readString("Tasks", "1", ""), "fliphorizontal");
    EXPECT_EQ(ini.readString("Tasks", "4", ""),
              "sepia");  // sorted: grayscale removeexif removeinfo sepia shadow
    EXPECT_EQ(ini.readString("Tasks", "5", ""), "shadow");

    // Import stops at Count=3, so the leftover entries 4 and 5 do not come back as tasks.
    TaskListModel imported;
    TaskSettings settings;
    importTaskFile(path, imported, settings);
    EXPECT_EQ(keywords(imported), (QStringList{"fliphorizontal", "flipvertical", "resize"}));
}

TEST(TaskFile, ImportAppendsCheckedRowsAndKeepsUnknownKeywords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ztf");
    // Entry 3 has a caption but an empty keyword and is skipped. Entry 4 has a keyword without a
    // TaskKind and still becomes a row. One row present plus three usable entries makes 4.
    writeBytes(path, "[Tasks]\nCount=4\n1=resize\nType1=Resize (25%)\n2=sepia\nType2=Effects: Sepia\n"
                     "3=\nType3=ignored\n4=magic\nType4=Magic Thing\n");
    TaskListModel tasks;
    tasks.addTaskRow("sepia", "Effects: Sepia");
    tasks.setChecked(0, false);
    TaskSettings settings;
    importTaskFile(path, tasks, settings);

    ASSERT_EQ(tasks.count(), 4);
    // The sepia row already there and the imported one both stay; duplicates are not merged.
    EXPECT_EQ(tasks.taskRow(0).caption, "Effects: Sepia");
    EXPECT_EQ(tasks.taskRow(1).caption, "Effects: Sepia");
    EXPECT_EQ(tasks.taskRow(2), (TaskRow{"Magic Thing", true, "magic"}));
    EXPECT_EQ(tasks.taskRow(3), (TaskRow{"Resize (25%)", true, "resize"}));
    // The three imported rows are ticked, while the earlier row stays unticked.
    EXPECT_EQ(tasks.countCheckedTasks(), 3);
    // Three ticked rows give two kinds, as "magic" has none.
    EXPECT_EQ(tasks.tickedKinds(), (TaskKindSet{TaskKind::Sepia, TaskKind::Resize}));
}

TEST(TaskFile, ImportSetsEveryFieldButContrastAndFont)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ztf");
    TaskListModel exported;
    exported.addTaskRow("resize", "Resize (25%)");
    TaskSettings saved;
    saved.resize.percent = 25;
    saved.effects.colorizeSaturation = 30;
    saved.effects.adjustSaturation = 60;
    saved.watermark.text = "line 1\nline 2";
    // Blanks at the ends of a plain value are trimmed on reading, so the export has to store this
    // text in a form that protects them.
    saved.rename.pattern = "  Holiday ";
    exportTaskFile(path, exported, saved);
    // A key the file lacks takes its default on import.
    IniFile ini(path);
    // A number that cannot be read counts as a lacking key, so the import sets 90 instead of
    // leaving the 10 given below.
    ini.writeString("Convert", "JpegQuality", "not a number");
    ini.save();

    TaskListModel tasks;
    TaskSettings settings;
    // These starting values differ from the defaults, which shows whether the import replaced a
    // field (10 becomes 90) or left it alone (8 and red).
    settings.convert.jpegQuality = 10;
    settings.effects.contrastAmount = 8;
    settings.watermarkFont.color = Qt::red;
    importTaskFile(path, tasks, settings);

    EXPECT_EQ(settings.resize, saved.resize);
    EXPECT_EQ(settings.watermark, saved.watermark);
    EXPECT_EQ(settings.rename, saved.rename);
    EXPECT_EQ(settings.convert.jpegQuality, 90);
    // The 30 is gone: export stored 60 under the shared key, and import hands it to both fields.
    EXPECT_EQ(settings.effects.colorizeSaturation, 60);
    EXPECT_EQ(settings.effects.adjustSaturation, 60);
    EXPECT_EQ(settings.effects.contrastAmount, 8);
    EXPECT_EQ(settings.watermarkFont.color, QColor(Qt::red));
}

TEST(TaskFile, WebpAndAvifKeysLiveInTheConvertSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ztf");
    TaskListModel exported;
    exported.addTaskRow("convert", "Convert (WebP)");
    TaskSettings saved;
    saved.convert.format = 5;
    // None of these five values equals its default as checked at the end (80, false, 4, 60, 6), so
    // a dropped key cannot go unnoticed.
    saved.convert.webpQuality = 55;
    saved.convert.webpLossless = true;
    saved.convert.webpEffort = 6;
    saved.convert.avifQuality = 42;
    saved.convert.avifSpeed = 3;
    exportTaskFile(path, exported, saved);
    const IniFile ini(path);
    EXPECT_EQ(ini.readString("Convert", "WebPQuality", ""), "55");
    EXPECT_EQ(ini.readString("Convert", "WebPLossless", ""), "1");
    EXPECT_EQ(ini.readString("Convert", "WebPEffort", ""), "6");
    EXPECT_EQ(ini.readString("Convert", "AVIFQuality", ""), "42");
    EXPECT_EQ(ini.readString("Convert", "AVIFSpeed", ""), "3");

    TaskListModel tasks;
    TaskSettings settings;
    importTaskFile(path, tasks, settings);
    EXPECT_EQ(settings.convert, saved.convert);

    // A task file from before these formats keeps its meaning and gets the
    // defaults.
    writeBytes(path, "[Tasks]\nCount=1\n1=convert\nType1=Convert (TIFF)\n[Convert]\nFormat=4\n");
    // settings still holds 55, true, 6, 42 and 3 from the import above; the missing keys have to
    // reset them, not leave them.
    importTaskFile(path, tasks, settings);
    EXPECT_EQ(settings.convert.format, 4);
    EXPECT_EQ(settings.convert.webpQuality, 80);
    EXPECT_FALSE(settings.convert.webpLossless);
    EXPECT_EQ(settings.convert.webpEffort, 4);
    EXPECT_EQ(settings.convert.avifQuality, 60);
    EXPECT_EQ(settings.convert.avifSpeed, 6);
}

TEST(TaskFile, CountQuirks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ztf");
    // The settings are read if Count is at least 1 and the list holds a row once the entries are
    // in. A missing or unreadable Count acts as 1, so a file without [Tasks] tries entry 1, finds
    // nothing, and goes on to the settings only if the list had a row before.
    const struct {
        const char *name;
        // The binary case starts with a zero byte, so its length has to be given; a C string would
        // end there.
        QByteArray content;
        bool listHadRow;
        // Includes the row the list had before. For the huge Count, entry 2000000000 must be found
        // too, which trying each number in turn would make very slow.
        int rowsAfter;
        bool settingsReset;
    } cases[] = {
        {"missing Count reads entry 1", "[Tasks]\n1=sepia\n2=shadow\n", false, 1, true},
        {"unreadable Count reads entry 1", "[Tasks]\nCount=x\n1=sepia\n2=shadow\n", false, 1, true},
        {"zero Count adds nothing, reads nothing", "[Tasks]\nCount=0\n1=sepia\n", true, 1, false},
        {"negative Count", "[Tasks]\nCount=-3\n1=sepia\n", true, 1, false},
        {"no Tasks section, empty list", "[Resize]\nPercent=10\n", false, 0, false},
        {"no Tasks section, list with a row", "[Resize]\nPercent=10\n", true, 1, true},
        {"huge Count", "[Tasks]\nCount=2147483647\n1=sepia\n2000000000=shadow\n", false, 2, true},
        {"binary garbage", QByteArray("\x00\xFF\x13[\x80=\x01", 8), true, 1, true},
    };
    for (const auto &c : cases) {
        writeBytes(path, c.content);
        TaskListModel tasks;
        if (c.listHadRow)
            tasks.addTaskRow("grayscale", "Effects: Grayscale");
        TaskSettings settings;
        settings.resize.percent = 77;
        importTaskFile(path, tasks, settings);
        EXPECT_EQ(tasks.count(), c.rowsAfter) << c.name;
        // 77 means untouched, 10 is the Percent of the file itself and 50 is the default.
        const int expectedPercent = !c.settingsReset ? 77 : (c.content.contains("Percent=10") ? 10 : 50);
        EXPECT_EQ(settings.resize.percent, expectedPercent) << c.name;
    }
    TaskListModel tasks;
    tasks.addTaskRow("grayscale", "Effects: Grayscale");
    TaskSettings settings;
    settings.resize.percent = 77;
    // Without a file Count acts as 1 again, and the row in the list lets the settings be read, so
    // 77 turns into 50.
    importTaskFile(dir.filePath("absent.ztf"), tasks, settings);
    EXPECT_EQ(settings.resize.percent, 50);  // like an empty file: defaults
}

TEST(TaskFile, FailedExportReportsPath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("taken.ztf");
    // The name is taken by a folder, which no file can replace.
    QDir().mkdir(path);
    TaskListModel tasks;
    tasks.addTaskRow("sepia", "Effects: Sepia");
    try {
        exportTaskFile(path, tasks, TaskSettings{});
        FAIL() << "exported";
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(), "Unable to write to " + path);
    }
}
