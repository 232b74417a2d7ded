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
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    QString path() const { return m_dir.path() + "/Orvendale/Zephrane/zephrane.ini"; }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
};
}  // namespace

TEST_F(SettingsFileTest, FirstStartGivesDefaultsAndCreatesOnlyTheFolder)
{
    EXPECT_EQ(settingsFilePath(), path());
    const AppSettings s = readSettingsFile();
    EXPECT_EQ(s, AppSettings{});
    EXPECT_TRUE(s.List && s.Log && s.CheckforUpdateonStartup && s.LoadEXIFThumbnails &&
                s.KeepImageTimestamps && s.MultipleTaskSelection);
    EXPECT_FALSE(s.FitImageinFullPreview || s.PreserveFolderStructure || s.RememberTaskSettings ||
                 s.Maximized);
    EXPECT_FALSE(s.Height || s.Width || s.TaskWidth || s.Col0Width || s.Col3Width);
    EXPECT_EQ(s.LogHeight, 130);
    EXPECT_EQ(s.tasks.resize.Percent, 50);
    EXPECT_TRUE(QFileInfo(QFileInfo(path()).path()).isDir());
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(SettingsFileTest, ReadsQuirksOfTheFile)
{
    readSettingsFile();  // creates the folder
    writeBytes(path(), "[effects]\nsaturation=40\n"
                       "[Resize]\nPercent=abc\nDPI=72\n"
                       "[Contrast]\nValue=7\n"
                       "[Form]\nWidth=900\nCol2Width=x\n");
    const AppSettings s = readSettingsFile();
    EXPECT_EQ(s.tasks.effects.Saturation, 40);
    EXPECT_EQ(s.tasks.effects.Saturation2, 40);
    EXPECT_EQ(s.tasks.resize.Percent, 50);
    EXPECT_EQ(s.tasks.resize.DPI, 72);
    EXPECT_EQ(s.tasks.effects.Contrast2, 7);
    EXPECT_EQ(s.Width, 900);
    EXPECT_FALSE(s.Height.has_value());
    EXPECT_FALSE(s.Col2Width.has_value());
}

TEST_F(SettingsFileTest, SavesInOrderAndReadsBack)
{
    AppSettings s;
    s.Height = 700;
    s.Width = 900;
    s.TaskWidth = 225;
    s.Col0Width = 1;
    s.Col1Width = 2;
    s.Col2Width = 3;
    s.Col3Width = 4;
    s.KeepImageTimestamps = false;
    s.RememberTaskSettings = true;
    s.tasks.effects.Contrast2 = 5;
    s.tasks.effects.Saturation = 30;
    s.tasks.effects.Saturation2 = 60;
    s.tasks.watermark.Text = "two\nlines";
    saveSettingsFile(s);

    const QString text = QString::fromUtf8(readBytes(path()));
    EXPECT_TRUE(text.startsWith("[Settings]\nCheckforUpdateonStartup=1\nFitImageinFullPreview=0\n"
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
    expected.tasks.effects.Saturation = 60;  // one key holds both
    EXPECT_EQ(readSettingsFile(), expected);
}

TEST_F(SettingsFileTest, PositionAndLastOutputFolderAreAddedKeys)
{
    AppSettings s;
    s.Left = -8;
    s.Top = 40;
    s.OutputFolder = "/home/u/out put";
    saveSettingsFile(s);
    const QString text = QString::fromUtf8(readBytes(path()));
    EXPECT_TRUE(text.contains("AutoOrient=1\nRelativeFolderStructure=1\nOutputFolder=/home/u/out put\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Width=") == false && text.contains("Left=-8\nTop=40\n")) << text.toStdString();
    EXPECT_EQ(readSettingsFile(), s);
}

TEST_F(SettingsFileTest, ForgetfulAndMaximizedSavesKeepOldValues)
{
    AppSettings first;
    first.Height = 700;
    first.Width = 900;
    first.RememberTaskSettings = true;
    first.tasks.resize.Percent = 75;
    saveSettingsFile(first);

    AppSettings second = first;
    second.Maximized = true;
    second.Height = 1000;
    second.Width = 1600;
    second.RememberTaskSettings = false;
    second.tasks.resize.Percent = 25;
    second.tasks.effects.Contrast2 = 3;
    saveSettingsFile(second);

    const AppSettings back = readSettingsFile();
    EXPECT_TRUE(back.Maximized);
    EXPECT_EQ(back.Height, 700);
    EXPECT_EQ(back.Width, 900);
    EXPECT_EQ(back.tasks.resize.Percent, 75);    // from the last save that remembered
    EXPECT_EQ(back.tasks.effects.Contrast2, 3);  // saved in any case
}

TEST_F(SettingsFileTest, KeepsUnknownContentAndRestoresDefaults)
{
    readSettingsFile();
    writeBytes(path(), "[Mine]\nkeep=me\n[Settings]\nKeepImageTimestamps=0\n");
    AppSettings s = readSettingsFile();
    EXPECT_FALSE(s.KeepImageTimestamps);
    saveSettingsFile(s);
    EXPECT_TRUE(IniFile(path()).hasKey("Mine", "keep"));

    s = restoreDefaultSettings();
    EXPECT_TRUE(s.KeepImageTimestamps);
    EXPECT_FALSE(QFileInfo::exists(path()));
    EXPECT_EQ(restoreDefaultSettings(), AppSettings{});  // a missing file is no error
}

TEST_F(SettingsFileTest, UnwritableFileReportsItsPath)
{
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
        writeBytes(path(), QByteArray("[Settings]\n") + c.settings);
        const AppSettings s = readSettingsFile();
        EXPECT_EQ(s.PreserveFolderStructure, c.preserve) << c.settings;
        EXPECT_EQ(s.RelativeFolderStructure, c.relative) << c.settings;
    }
}
