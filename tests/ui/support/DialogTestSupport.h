#pragma once

#include "ui/NumericField.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <functional>

class TaskListModel;

// Finds a named child or fails the test (returns nullptr then).
template <class T> T *child(const QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qWarning("no child named %s", qPrintable(name));
    return found;
}

inline NumericField *field(const QObject *parent, const QString &fieldName)
{
    return child<NumericField>(parent, fieldName);
}

// Types into a numeric field's box (replacing its text) and moves the focus
// out of it, as a Tab press would.
void typeAndLeave(NumericField *field, const QString &text);

// Clicks the named push button of a window.
void clickButton(const QWidget *window, const QString &name);

// Runs `action` on the next modal window that appears (for code that calls
// exec()); the action must close it.
void onNextModal(std::function<void(QWidget *)> action);

// How many rows of a keyword there are, and the caption of the first.
int rowsOf(const TaskListModel &tasks, const QString &keyword);
QString captionOf(const TaskListModel &tasks, const QString &keyword);
