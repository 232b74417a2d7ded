#include "storage/TaskFile.h"

#include "model/TaskListModel.h"
#include "storage/TaskSettingsIni.h"
#include "support/IniFile.h"

#include <algorithm>
#include <vector>

namespace {
const QString kTasks = QStringLiteral("Tasks");

QString captionKey(int number)
{
    return QStringLiteral("Type") + QString::number(number);
}

// Entry numbers 1..count whose keyword key exists in [Tasks], ascending.
// Walking the keys present rather than every number up to Count gives the
// same rows, and a huge Count in a hand-edited file cannot stall the import.
std::vector<int> entryNumbers(const IniFile &ini, int count)
{
    std::vector<int> numbers;
    for (const QString &key : ini.keys(kTasks)) {
        bool ok = false;
        const int n = key.toInt(&ok, 10);
        // Only the canonical spelling matches the lookup of "1", "2", ...
        if (ok && n >= 1 && n <= count && key == QString::number(n))
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}
}  // namespace

void exportTaskFile(const QString &path, const TaskListModel &tasks, const TaskSettings &settings)
{
    IniFile ini(path);
    ini.writeInteger(kTasks, QStringLiteral("Count"), tasks.count());
    for (int i = 0; i < tasks.count(); ++i) {
        const TaskRow &row = tasks.taskRow(i);
        ini.writeString(kTasks, QString::number(i + 1), row.keyword);
        ini.writeString(kTasks, captionKey(i + 1), row.caption);
    }
    writeTaskSections(ini, settings);
    ini.save();
}

void importTaskFile(const QString &path, TaskListModel &tasks, TaskSettings &settings,
                    QStringList *clampNotes)
{
    importTaskFile(IniFile(path), tasks, settings, clampNotes);
}

void importTaskFile(const IniFile &ini, TaskListModel &tasks, TaskSettings &settings, QStringList *clampNotes)
{
    const int count = ini.readInteger(kTasks, QStringLiteral("Count"), 1);
    if (count < 1)
        return;
    for (const int n : entryNumbers(ini, count)) {
        const QString keyword = ini.readString(kTasks, QString::number(n), QString());
        if (keyword.isEmpty())
            continue;
        tasks.appendRowWithoutDelete(keyword, ini.readString(kTasks, captionKey(n), QString()));
    }
    if (tasks.count() > 0)
        readTaskSections(ini, settings, clampNotes);
}
