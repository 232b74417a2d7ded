#pragma once

#include "model/TaskSettings.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class IniFile;
class TaskListModel;

// Tasks and task settings given on the command line (--task, --set and the
// short forms), written over the task file in the order given, so that the
// settings go through the same reading and clamping as a task file import.
class CommandLineTasks {
public:
    // Each returns the error for the argument, naming it, or nothing.
    std::optional<QString> addTask(const QString &keyword);
    std::optional<QString> set(const QString &assignment);  // Section.Key=Value
    std::optional<QString> resize(const QString &value);    // 50%, 1280x1024, long:1600
    std::optional<QString> convert(const QString &value);   // jpeg, png, bmp, gif, tiff, webp, avif
    std::optional<QString> quality(const QString &value);   // 1..100
    void addFixedTask(const QString &keyword) { appendKeyword(keyword); }

    bool isEmpty() const { return m_keywords.isEmpty() && m_values.empty(); }
    bool hasTasks() const { return !m_keywords.isEmpty(); }

    // The rows and settings of the task file (empty when path is empty) with
    // the command line's over them: the file's rows first, then the command
    // line's rows whose keyword the file does not have.
    // Values outside their ranges are clamped, each adding a line to clampNotes.
    void build(const QString &taskFilePath, TaskListModel &tasks, TaskSettings &settings,
               QStringList *clampNotes = nullptr) const;

private:
    void appendKeyword(const QString &keyword);
    void setValue(const QString &section, const QString &key, const QString &value);

    QStringList m_keywords;
    std::vector<std::pair<QString, QString>> m_sectionKeys;  // in the order given
    std::vector<QString> m_values;
};

// The caption a row of this keyword gets when added from the command line.
QString commandLineTaskCaption(const QString &keyword, const TaskSettings &settings);

// The names --convert takes, one per format, in the convert task's order.
QStringList convertOptionNames();

// A decimal whole number from minimum to maximum, as the command line takes it.
std::optional<int> wholeNumber(const QString &text, int minimum, int maximum);
