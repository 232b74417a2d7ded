#include "TestFiles.h"
#include "TestPrinters.h"
#include "model/TaskListModel.h"
#include "model/TaskParameters.h"
#include "storage/SettingsFile.h"
#include "storage/TaskFile.h"
#include "storage/TaskSettingsIni.h"
#include "support/IniFile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <climits>
#include <gtest/gtest.h>

namespace {
IniFile iniWith(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath("f.ini");
    writeBytes(path, text);
    return IniFile(path);
}
}  // namespace

// Every integer of the task sections, as the settings file and task files
// hold them, is read within its range unchanged and without a note. Outside
// it, a value is either brought into the range or, where its step gives it a
// meaning, used as it is; a note names it either way. Text takes the default
// without a note.
TEST(ClampOnRead, EveryTaskKeyOutsideItsRangeIsClampedOrKeptAndNoted)
{
    QTemporaryDir dir;
    int kept = 0;
    for (const ParameterDescription &k : taskParameters()) {
        if (k.type != ParameterType::Integer)
            continue;
        const bool keeps = k.outside == OutOfRange::Keep;
        kept += keeps;
        const struct {
            qint64 stored;
            qint64 clamped;
        } values[] = {
            {qint64(k.range.min) - 1, k.range.min},
            {qint64(k.range.max) + 1, k.range.max},
            {INT_MIN, k.range.min},
            {INT_MAX, k.range.max},
            {k.range.min, k.range.min},
            {k.range.max, k.range.max},
        };
        for (const auto &v : values) {
            if (v.stored < INT_MIN || v.stored > INT_MAX)
                continue;
            const QByteArray text = "[" + k.section.toLatin1() + "]\n" + k.key.toLatin1() + "=" +
                                    QByteArray::number(v.stored) + "\n";
            TaskSettings s;
            QStringList notes;
            readTaskSections(iniWith(dir, text), s, &notes);
            IniFile written;
            writeTaskSections(written, s);
            const qint64 used = keeps ? v.stored : v.clamped;
            EXPECT_EQ(written.tryReadInteger(k.section, k.key), std::optional<int>(int(used)))
                << text.constData();
            if (k.range.contains(v.stored)) {
                EXPECT_TRUE(notes.isEmpty()) << text.constData();
                continue;
            }
            const QString head = QStringLiteral("[%1] %2=%3 is outside %4 to %5: ")
                                     .arg(k.section, k.key)
                                     .arg(v.stored)
                                     .arg(k.range.min)
                                     .arg(k.range.max);
            EXPECT_EQ(notes, QStringList{head + (keeps ? QStringLiteral("used as it is (%1)").arg(k.meaning)
                                                       : QStringLiteral("%1 is used").arg(used))})
                << text.constData();
        }
        const IniFile unreadable =
            iniWith(dir, "[" + k.section.toLatin1() + "]\n" + k.key.toLatin1() + "=text\n");
        TaskSettings s;
        QStringList notes;
        readTaskSections(unreadable, s, &notes);
        IniFile written;
        writeTaskSections(written, s);
        EXPECT_EQ(written.tryReadInteger(k.section, k.key), k.defaultValue.toInt()) << k.key.toStdString();
        EXPECT_TRUE(notes.isEmpty());
    }
    EXPECT_GT(kept, 0);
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
