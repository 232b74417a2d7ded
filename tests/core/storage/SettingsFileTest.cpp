/*
 * Exercises the settings store in both directions: files written by hand are read back as
 * AppSettings, and saved AppSettings are compared with the text on disk. The fixture redirects
 * XDG_CONFIG_HOME before each test, so the store's own path lookup ends up in a temporary folder.
 * Tests that write the file by hand first call readSettingsFile(), because that call creates the
 * folder the file goes into. A save merges with the file already there, so some tests save over an
 * earlier file and look at what survived.
 */
#include "storage/SettingsFile.h"

#include "TestFiles.h"
#include "support/FileError.h"
#include "support/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Points the user's config folder at a fresh temporary folder.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable belongs to the whole process; without putting it back, later tests would
        // look in a folder that is gone with this fixture.
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    // Spelled out by hand instead of asking settingsFilePath(), so the first test compares two
    // independent answers.
    QString path() const { return m_dir.path() + "/Orvendale/Zephrane/zephrane.ini"; }

    // The test framework builds a new fixture object for each test, so each starts with an empty
    // folder.
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
};
}  // namespace

TEST_F(SettingsFileTest, FirstStartGivesDefaultsAndCreatesOnlyTheFolder)
{
    EXPECT_EQ(settingsFilePath(), path());
    const AppSettings s = readSettingsFile();
    EXPECT_EQ(s, AppSettings{});
    // The comparison above would still pass if a default changed, as both sides would change with
    // it; these lines pin the values themselves.
    EXPECT_TRUE(s.showImageList && s.showLog && s.checkForUpdateOnStartup && s.loadExifThumbnails &&
                s.keepImageTimestamps && s.multipleTaskSelection && s.fitImageInFullPreview);
    EXPECT_FALSE(s.preserveFolderStructure || s.rememberTaskSettings || s.maximized);
    // An optional tests as true whenever it holds a value, even 0, so this means that no size is
    // known, not that the sizes are zero.
    EXPECT_FALSE(s.height || s.width || s.taskPaneWidth || s.column0Width || s.column3Width);
    EXPECT_EQ(s.logPaneHeight, 130);
    EXPECT_EQ(s.tasks.resize.percent, 50);
    EXPECT_TRUE(QFileInfo(QFileInfo(path()).path()).isDir());
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(SettingsFileTest, ReadsQuirksOfTheFile)
{
    readSettingsFile();  // creates the folder
    // Lower-case names have to match, and a bad number harms its own field alone: Percent=abc
    // gives the default 50 while DPI=72 beside it is read. A size has no default number, so
    // Col2Width=x leaves it unset.
    writeBytes(path(), "[effects]\nsaturation=40\n"
                       "[Resize]\nPercent=abc\nDPI=72\n"
                       "[Contrast]\nValue=7\n"
                       "[Form]\nWidth=900\nCol2Width=x\n");
    const AppSettings s = readSettingsFile();
    // One Saturation key feeds both fields, hence 40 twice.
    EXPECT_EQ(s.tasks.effects.colorizeSaturation, 40);
    EXPECT_EQ(s.tasks.effects.adjustSaturation, 40);
    EXPECT_EQ(s.tasks.resize.percent, 50);
    EXPECT_EQ(s.tasks.resize.dpi, 72);
    EXPECT_EQ(s.tasks.effects.contrastAmount, 7);
    EXPECT_EQ(s.width, 900);
    EXPECT_FALSE(s.height.has_value());
    EXPECT_FALSE(s.column2Width.has_value());
}

TEST_F(SettingsFileTest, SavesInOrderAndReadsBack)
{
    AppSettings s;
    s.height = 700;
    s.width = 900;
    s.taskPaneWidth = 225;
    // The four column widths differ so that a mixed-up key shows in the text.
    s.column0Width = 1;
    s.column1Width = 2;
    s.column2Width = 3;
    s.column3Width = 4;
    s.keepImageTimestamps = false;
    s.rememberTaskSettings = true;
    s.tasks.effects.contrastAmount = 5;
    // Both saturations go under one key and the save stores adjustSaturation, so 60 is written and
    // this 30 is lost.
    s.tasks.effects.colorizeSaturation = 30;
    s.tasks.effects.adjustSaturation = 60;
    // The line break has to be escaped to fit on one line; the comparison of the whole struct at
    // the end shows that it comes back.
    s.tasks.watermark.text = "two\nlines";
    saveSettingsFile(s);

    const QString text = QString::fromUtf8(readBytes(path()));
    EXPECT_TRUE(text.startsWith("[Settings]\nCheckforUpdateonStartup=1\nFitImageinFullPreview=1\n"
                                "LoadEXIFThumbnails=1\nKeepImageTimestamps=0\nPreserveFolderStructure=0\n"
                                "RememberTaskSettings=1\nMultipleTaskSelection=1\nAutoOrient=1\n"
                                "RelativeFolderStructure=1\n\n"
                                "[View]\nList=1\nLog=1\n\n"
                                "[Form]\nMaximized=0\nHeight=700\nWidth=900\nTaskWidth=225\nLogHeight=130\n"
                                "Col0Width=1\nCol1Width=2\nCol2Width=3\nCol3Width=4\n\n"
                                "[Contrast]\nValue=5\n\n"
                                "[Resize]\nResizeType=0\nPercent=50\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("[Effects]\nRotate=0\nHue=0\nSaturation=60\nLuminosity=1\nBrightness=0\n"
                              "Contrast=0\nCropX1=0\nCropY1=0\nCropX2=0\nCropY2=0\nFilter=0\n"
                              "RoundWidth=16\nRoundHeight=16\n"));

    AppSettings expected = s;
    expected.tasks.effects.colorizeSaturation = 60;  // one key holds both
    EXPECT_EQ(readSettingsFile(), expected);
}

TEST_F(SettingsFileTest, PositionAndLastOutputFolderAreAddedKeys)
{
    AppSettings s;
    // A negative position is valid, so the sign has to survive the round trip.
    s.left = -8;
    s.top = 40;
    s.outputFolder = "/home/u/out put";
    saveSettingsFile(s);
    const QString text = QString::fromUtf8(readBytes(path()));
    EXPECT_TRUE(text.contains("AutoOrient=1\nRelativeFolderStructure=1\nOutputFolder=/home/u/out put\n"))
        << text.toStdString();
    // The search text would also match TaskWidth=, Col0Width= and RoundWidth=. It is absent
    // because no width is set and, with rememberTaskSettings off, the [Effects] section is not
    // written.
    EXPECT_TRUE(text.contains("Width=") == false && text.contains("Left=-8\nTop=40\n")) << text.toStdString();
    EXPECT_EQ(readSettingsFile(), s);
}

// The language is a key of its own, written once chosen; a file without it,
// or with an empty value, follows the system.
TEST_F(SettingsFileTest, LanguageIsWrittenOnceChosen)
{
    AppSettings s;
    saveSettingsFile(s);
    EXPECT_FALSE(QString::fromUtf8(readBytes(path())).contains("Language"))
        << readBytes(path()).toStdString();
    EXPECT_EQ(readLanguageSetting(path()), QString());

    s.language = "de";
    saveSettingsFile(s);
    EXPECT_TRUE(QString::fromUtf8(readBytes(path()))
                    .contains("AutoOrient=1\nRelativeFolderStructure=1\nLanguage=de\n"))
        << readBytes(path()).toStdString();
    EXPECT_EQ(readLanguageSetting(path()), "de");
    EXPECT_EQ(readSettingsFile(), s);

    // The file now holds Language=de. As a save merges, leaving the key out would keep "de", so
    // the empty value has to be written over it.
    s.language.clear();  // back to the system's
    saveSettingsFile(s);
    EXPECT_TRUE(QString::fromUtf8(readBytes(path())).contains("Language=\n"));
    EXPECT_EQ(readSettingsFile(), s);
}

TEST_F(SettingsFileTest, ForgetfulAndMaximizedSavesKeepOldValues)
{
    AppSettings first;
    first.height = 700;
    first.width = 900;
    first.rememberTaskSettings = true;
    first.tasks.resize.percent = 75;
    saveSettingsFile(first);

    AppSettings second = first;
    // While maximized, the save leaves Height and Width alone: 1000 and 1600 are dropped and the
    // file still holds 700 and 900 for the restored window.
    second.maximized = true;
    second.height = 1000;
    second.width = 1600;
    // With this off the save skips the resize settings but does not delete them, so 25 is lost and
    // 75 stays. Reading ignores the flag and still returns the 75.
    second.rememberTaskSettings = false;
    second.tasks.resize.percent = 25;
    second.tasks.effects.contrastAmount = 3;
    saveSettingsFile(second);

    const AppSettings back = readSettingsFile();
    EXPECT_TRUE(back.maximized);
    EXPECT_EQ(back.height, 700);
    EXPECT_EQ(back.width, 900);
    EXPECT_EQ(back.tasks.resize.percent, 75);         // from the last save that remembered
    EXPECT_EQ(back.tasks.effects.contrastAmount, 3);  // saved in any case
}

TEST_F(SettingsFileTest, KeepsUnknownContentAndRestoresDefaults)
{
    readSettingsFile();
    writeBytes(path(), "[Mine]\nkeep=me\n[Settings]\nKeepImageTimestamps=0\n");
    AppSettings s = readSettingsFile();
    EXPECT_FALSE(s.keepImageTimestamps);
    saveSettingsFile(s);
    // A new IniFile looks at what reached the disk, not at anything held in memory.
    EXPECT_TRUE(IniFile(path()).hasKey("Mine", "keep"));

    // Restoring deletes the whole file, so the [Mine] section goes with it.
    s = restoreDefaultSettings();
    EXPECT_TRUE(s.keepImageTimestamps);
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_EQ(restoreDefaultSettings(), AppSettings{});  // a missing file is no error
}

TEST_F(SettingsFileTest, UnwritableFileReportsItsPath)
{
    // A folder under that name stops the write even for root, whom file permissions would not.
    QDir().mkpath(path());  // a folder where the file should be
    try {
        saveSettingsFile(AppSettings{});
        FAIL() << "saved";
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(), "Unable to write to " + path());
    }
}

TEST_F(SettingsFileTest, FilesThatPreservedWholeFolderPathsKeepDoingSo)
{
    // Without a RelativeFolderStructure key the value follows from the other one:
    // PreserveFolderStructure=1 gives false, 0 or no key gives true. A key that is present wins,
    // as the last two rows show.
    const struct {
        const char *settings;
        bool preserve, relative;
    } cases[] = {
        {"", false, true},  // new users get the relative form when they turn it on
        {"PreserveFolderStructure=0\n", false, true},
        {"PreserveFolderStructure=1\n", true, false},  // written before the relative form existed
        {"PreserveFolderStructure=1\nRelativeFolderStructure=1\n", true, true},
        {"PreserveFolderStructure=0\nRelativeFolderStructure=0\n", false, false},
    };
    readSettingsFile();  // creates the folder
    for (const auto &c : cases) {
        // Replaces the whole file, so no key of the previous case leaks into this one.
        writeBytes(path(), QByteArray("[Settings]\n") + c.settings);
        const AppSettings s = readSettingsFile();
        EXPECT_EQ(s.preserveFolderStructure, c.preserve) << c.settings;
        EXPECT_EQ(s.relativeFolderStructure, c.relative) << c.settings;
    }
}
