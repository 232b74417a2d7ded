#include "TestFiles.h"
#include "TestPrinters.h"
#include "model/TaskListModel.h"
#include "storage/SettingsFile.h"
#include "storage/TaskFile.h"
#include "storage/TaskSettingsIni.h"
#include "support/IniFile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {
struct Key {
    const char *section;
    const char *key;
    int min;
    int max;
    std::function<int(const TaskSettings &)> field;
};

#define FIELD(record, name) [](const TaskSettings &s) { return s.record.name; }

const std::vector<Key> kKeys = {
    {"Resize", "ResizeType", 0, 4, FIELD(resize, ResizeType)},
    {"Resize", "LongEdge", 1, 9999, FIELD(resize, LongEdge)},
    {"Resize", "Percent", 1, 1000, FIELD(resize, Percent)},
    {"Resize", "WidthPixels", 1, 9999, FIELD(resize, WidthPixels)},
    {"Resize", "HeightPixels", 1, 9999, FIELD(resize, HeightPixels)},
    {"Resize", "WidthInches", 1, 9999, FIELD(resize, WidthInches)},
    {"Resize", "HeightInches", 1, 9999, FIELD(resize, HeightInches)},
    {"Resize", "DPI", 1, 9999, FIELD(resize, DPI)},
    {"Resize", "Filter", 0, 11, FIELD(resize, Filter)},
    {"Watermark", "ImagePosition", 0, 8, FIELD(watermark, ImagePosition)},
    {"Watermark", "ImageOpacity", 0, 255, FIELD(watermark, ImageOpacity)},
    {"Watermark", "ImageX", 0, 9999, FIELD(watermark, ImageX)},
    {"Watermark", "ImageY", 0, 9999, FIELD(watermark, ImageY)},
    {"Watermark", "TextPosition", 0, 8, FIELD(watermark, TextPosition)},
    {"Watermark", "TextX", 0, 9999, FIELD(watermark, TextX)},
    {"Watermark", "TextY", 0, 9999, FIELD(watermark, TextY)},
    {"Watermark", "TextRotate", 0, 360, FIELD(watermark, TextRotate)},
    {"Convert", "Format", 0, 6, FIELD(convert, Format)},
    {"Convert", "JpegQuality", 0, 100, FIELD(convert, JpegQuality)},
    {"Convert", "JpegColorSpace", 0, 4, FIELD(convert, JpegColorSpace)},
    {"Convert", "JpegSmooth", 0, 100, FIELD(convert, JpegSmooth)},
    {"Convert", "JpegDTC", 0, 2, FIELD(convert, JpegDTC)},
    {"Convert", "PNGFilter", 0, 5, FIELD(convert, PNGFilter)},
    {"Convert", "PNGCompression", 0, 9, FIELD(convert, PNGCompression)},
    {"Convert", "BMPCompression", 0, 1, FIELD(convert, BMPCompression)},
    {"Convert", "TIFFCompression", 0, 7, FIELD(convert, TIFFCompression)},
    {"Convert", "WebPQuality", 0, 100, FIELD(convert, WebPQuality)},
    {"Convert", "WebPEffort", 0, 6, FIELD(convert, WebPEffort)},
    {"Convert", "AVIFQuality", 0, 100, FIELD(convert, AVIFQuality)},
    {"Convert", "AVIFSpeed", 0, 10, FIELD(convert, AVIFSpeed)},
    {"Convert", "TargetKB", 0, 999999, FIELD(convert, TargetKB)},
    {"Rename", "Extension", 0, 2, FIELD(rename, Extension)},
    {"Effects", "Rotate", 0, 2, FIELD(effects, Rotate)},
    {"Effects", "Hue", 0, 359, FIELD(effects, Hue)},
    {"Effects", "Saturation", 0, 512, FIELD(effects, Saturation2)},
    {"Effects", "Luminosity", 1, 10, FIELD(effects, Luminosity)},
    {"Effects", "Brightness", -100, 512, FIELD(effects, Brightness)},
    {"Effects", "Contrast", -100, 100, FIELD(effects, Contrast)},
    {"Effects", "CropX1", 0, 9999, FIELD(effects, CropX1)},
    {"Effects", "CropY1", 0, 9999, FIELD(effects, CropY1)},
    {"Effects", "CropX2", 0, 9999, FIELD(effects, CropX2)},
    {"Effects", "CropY2", 0, 9999, FIELD(effects, CropY2)},
    {"Effects", "Filter", 0, 8, FIELD(effects, Filter)},
    {"Effects", "RoundWidth", 0, 9999, FIELD(effects, RoundWidth)},
    {"Effects", "RoundHeight", 0, 9999, FIELD(effects, RoundHeight)},
};

IniFile iniWith(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath("f.ini");
    writeBytes(path, text);
    return IniFile(path);
}
}  // namespace

// Every integer of the task sections, as the settings file and task files
// hold them, is brought into its range on reading, with a note naming it;
// text takes the default without a note.
TEST(ClampOnRead, EveryTaskKeyIsClampedToItsRange)
{
    QTemporaryDir dir;
    const TaskSettings defaults;
    for (const Key &k : kKeys) {
        const struct {
            QByteArray stored;
            int expected;
            bool noted;
        } values[] = {
            {QByteArray::number(k.min - 1), k.min, true}, {QByteArray::number(k.max + 1), k.max, true},
            {QByteArray::number(INT_MIN), k.min, true},   {QByteArray::number(INT_MAX), k.max, true},
            {QByteArray::number(k.min), k.min, false},    {QByteArray::number(k.max), k.max, false},
            {"text", k.field(defaults), false},
        };
        for (const auto &v : values) {
            const IniFile ini =
                iniWith(dir, QByteArray("[") + k.section + "]\n" + k.key + "=" + v.stored + "\n");
            TaskSettings s;
            QStringList notes;
            readTaskSections(ini, s, &notes);
            EXPECT_EQ(k.field(s), v.expected) << k.section << "/" << k.key << "=" << v.stored.constData();
            ASSERT_EQ(notes.size(), v.noted ? 1 : 0) << k.key << "=" << v.stored.constData();
            if (v.noted) {
                EXPECT_EQ(notes[0], QStringLiteral("[%1] %2=%3 is outside %4 to %5: %6 is used")
                                        .arg(k.section, k.key, QString::fromLatin1(v.stored))
                                        .arg(k.min)
                                        .arg(k.max)
                                        .arg(v.expected));
            }
        }
    }
}

TEST(ClampOnRead, SharedSaturationAndSettingsFileKeys)
{
    QTemporaryDir dir;
    // The one stored saturation serves the colorize step too, whose range ends at 99.
    TaskSettings s;
    readTaskSections(iniWith(dir, "[Effects]\nSaturation=300\n"), s);
    EXPECT_EQ(s.effects.Saturation2, 300);
    EXPECT_EQ(s.effects.Saturation, 99);

    const QString path = dir.filePath("zephrane.ini");
    writeBytes(path, "[Contrast]\nValue=-2147483648\n[Form]\nLogHeight=2147483647\nWidth=-5\n"
                     "[Settings]\nMemoryLimit=-1\n");
    const AppSettings a = readSettingsFile(path);
    EXPECT_EQ(a.tasks.effects.Contrast2, 0);
    EXPECT_EQ(a.LogHeight, 32767);
    EXPECT_EQ(a.Width, std::optional<int>(0));
    EXPECT_EQ(readMemoryLimitSetting(path), 0);
    writeBytes(path, "[Contrast]\nValue=11\n[Settings]\nMemoryLimit=2048\n");
    EXPECT_EQ(readSettingsFile(path).tasks.effects.Contrast2, 10);
    EXPECT_EQ(readMemoryLimitSetting(path), qint64(2048) << 20);
}

// Every lookup used to scan the whole file: 50,000 entries took minutes.
TEST(ClampOnRead, ImportOfFiftyThousandEntriesIsQuick)
{
    QTemporaryDir dir;
    QByteArray text = "[Tasks]\nCount=50000\n";
    for (int i = 1; i <= 50000; ++i)
        text += QByteArray::number(i) + "=sepia\nType" + QByteArray::number(i) + "=Effects: Sepia\n";
    text += "[Effects]\nHue=7\n";
    const QString path = dir.filePath("big.ztf");
    writeBytes(path, text);
    TaskListModel tasks;
    TaskSettings settings;
    QElapsedTimer timer;
    timer.start();
    importTaskFile(path, tasks, settings);
    // A generous bound: the point is that the work grows with the file, not its square.
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(tasks.count(), 50000);
    EXPECT_EQ(settings.effects.Hue, 7);
}
