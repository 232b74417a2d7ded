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
    {"Resize", "ResizeType", 0, 4, FIELD(resize, resizeType)},
    {"Resize", "LongEdge", 1, 9999, FIELD(resize, longEdge)},
    {"Resize", "Percent", 1, 1000, FIELD(resize, percent)},
    {"Resize", "WidthPixels", 1, 9999, FIELD(resize, widthPixels)},
    {"Resize", "HeightPixels", 1, 9999, FIELD(resize, heightPixels)},
    {"Resize", "WidthInches", 1, 9999, FIELD(resize, widthInches)},
    {"Resize", "HeightInches", 1, 9999, FIELD(resize, heightInches)},
    {"Resize", "DPI", 1, 9999, FIELD(resize, dpi)},
    {"Resize", "Filter", 0, 11, FIELD(resize, filter)},
    {"Watermark", "ImagePosition", 0, 8, FIELD(watermark, imagePosition)},
    {"Watermark", "ImageOpacity", 0, 255, FIELD(watermark, imageOpacity)},
    {"Watermark", "ImageX", 0, 9999, FIELD(watermark, imageX)},
    {"Watermark", "ImageY", 0, 9999, FIELD(watermark, imageY)},
    {"Watermark", "TextPosition", 0, 8, FIELD(watermark, textPosition)},
    {"Watermark", "TextX", 0, 9999, FIELD(watermark, textX)},
    {"Watermark", "TextY", 0, 9999, FIELD(watermark, textY)},
    {"Watermark", "TextRotate", 0, 360, FIELD(watermark, textRotation)},
    {"Convert", "Format", 0, 6, FIELD(convert, format)},
    {"Convert", "JpegQuality", 0, 100, FIELD(convert, jpegQuality)},
    {"Convert", "JpegColorSpace", 0, 4, FIELD(convert, jpegColorSpace)},
    {"Convert", "JpegSmooth", 0, 100, FIELD(convert, jpegSmoothing)},
    {"Convert", "JpegDTC", 0, 2, FIELD(convert, jpegDctMethod)},
    {"Convert", "PNGFilter", 0, 5, FIELD(convert, pngFilter)},
    {"Convert", "PNGCompression", 0, 9, FIELD(convert, pngCompression)},
    {"Convert", "BMPCompression", 0, 1, FIELD(convert, bmpCompression)},
    {"Convert", "TIFFCompression", 0, 7, FIELD(convert, tiffCompression)},
    {"Convert", "WebPQuality", 0, 100, FIELD(convert, webpQuality)},
    {"Convert", "WebPEffort", 0, 6, FIELD(convert, webpEffort)},
    {"Convert", "AVIFQuality", 0, 100, FIELD(convert, avifQuality)},
    {"Convert", "AVIFSpeed", 0, 10, FIELD(convert, avifSpeed)},
    {"Convert", "TargetKB", 0, 999999, FIELD(convert, targetKilobytes)},
    {"Rename", "Extension", 0, 2, FIELD(rename, extensionCase)},
    {"Effects", "Rotate", 0, 2, FIELD(effects, rotation)},
    {"Effects", "Hue", 0, 359, FIELD(effects, colorizeHue)},
    {"Effects", "Saturation", 0, 512, FIELD(effects, adjustSaturation)},
    {"Effects", "Luminosity", 1, 10, FIELD(effects, colorizeLuminosity)},
    {"Effects", "Brightness", -100, 512, FIELD(effects, adjustBrightness)},
    {"Effects", "Contrast", -100, 100, FIELD(effects, adjustContrast)},
    {"Effects", "CropX1", 0, 9999, FIELD(effects, cropX1)},
    {"Effects", "CropY1", 0, 9999, FIELD(effects, cropY1)},
    {"Effects", "CropX2", 0, 9999, FIELD(effects, cropX2)},
    {"Effects", "CropY2", 0, 9999, FIELD(effects, cropY2)},
    {"Effects", "Filter", 0, 8, FIELD(effects, filter)},
    {"Effects", "RoundWidth", 0, 9999, FIELD(effects, cornerWidth)},
    {"Effects", "RoundHeight", 0, 9999, FIELD(effects, cornerHeight)},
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
    EXPECT_EQ(s.effects.adjustSaturation, 300);
    EXPECT_EQ(s.effects.colorizeSaturation, 99);

    const QString path = dir.filePath("zephrane.ini");
    writeBytes(path, "[Contrast]\nValue=-2147483648\n[Form]\nLogHeight=2147483647\nWidth=-5\n"
                     "[Settings]\nMemoryLimit=-1\n");
    const AppSettings a = readSettingsFile(path);
    EXPECT_EQ(a.tasks.effects.contrastAmount, 0);
    EXPECT_EQ(a.logPaneHeight, 32767);
    EXPECT_EQ(a.width, std::optional<int>(0));
    EXPECT_EQ(readMemoryLimitSetting(path), 0);
    writeBytes(path, "[Contrast]\nValue=11\n[Settings]\nMemoryLimit=2048\n");
    EXPECT_EQ(readSettingsFile(path).tasks.effects.contrastAmount, 10);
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
    EXPECT_EQ(settings.effects.colorizeHue, 7);
}
