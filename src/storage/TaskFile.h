#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class IniFile;
class TaskListModel;
struct TaskSettings;

// Task files (.ztf): the task list's rows in display order in [Tasks]
// (Count, "1"=keyword, "Type1"=caption, ...) and the five task sections.
// The check marks, the contrast amount and the watermark font are not stored.

// Updates the file in place: keys this export does not store (entries above
// a smaller Count of an earlier export) stay. The caller refuses an empty
// list before asking for the file. Throws FileError ("Unable to write to
// <path>"); the file on disk is then unchanged.
void exportTaskFile(const QString &path, const TaskListModel &tasks, const TaskSettings &settings);

// Appends the file's rows, checked, without deleting rows of the same
// keyword; unknown keywords are kept, empty ones skipped. A missing or
// unreadable Count counts as 1, a Count of 0 or less adds nothing. When Count
// is at least 1 and the list then has a row, every task setting takes the
// file's value or its default, except the contrast amount and the watermark font. An
// unreadable file behaves like an empty one. Integers outside their range are
// clamped or kept as the parameter table says; clampNotes, when given,
// receives a line for each.
void importTaskFile(const QString &path, TaskListModel &tasks, TaskSettings &settings,
                    QStringList *clampNotes = nullptr);
// The same from a task file already in memory.
void importTaskFile(const IniFile &ini, TaskListModel &tasks, TaskSettings &settings,
                    QStringList *clampNotes = nullptr);

// The dialogs' filter and default extension.
inline QString taskFileFilter()
{
    return QCoreApplication::translate("TaskFile", "Zephrane Tasks (*.ztf)");
}
inline QString taskFileExtension()
{
    return QStringLiteral("ztf");
}
