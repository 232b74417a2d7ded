/*
 * Looks kinds up in the step table by position or keyword and translates the table's English texts
 * on each call.
 */
#include "model/TaskCatalogue.h"

#include <QCoreApplication>

const TaskKindInfo &taskKindInfo(TaskKind kind)
{
    // No bounds check: entry n must describe the kind with value n, so the enum and the step table
    // have to keep the same order.
    return taskCatalogue()[static_cast<size_t>(kind)];
}

std::optional<TaskKind> taskKindFromKeyword(const QString &keyword)
{
    for (const auto &info : taskCatalogue()) {
        if (keyword == QLatin1String(info.keyword))
            return info.kind;
    }
    return std::nullopt;
}

std::optional<TaskKind> editableTaskKind(const QString &keyword)
{
    const auto kind = taskKindFromKeyword(keyword);
    return kind && taskKindInfo(*kind).editable() ? kind : std::nullopt;
}

QString taskKeyword(TaskKind kind)
{
    return QString::fromLatin1(taskKindInfo(kind).keyword);
}

QString taskText(const char *text)
{
    return text ? QCoreApplication::translate("TaskCatalogue", text) : QString();
}
