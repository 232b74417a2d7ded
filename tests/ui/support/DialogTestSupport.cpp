/*
 * Helpers that work a dialog by sending events straight to its widgets and read the resulting task
 * rows.
 */
#include "DialogTestSupport.h"

#include "model/TaskListModel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

void typeAndLeave(NumericField *field, const QString &text)
{
    field->edit()->setText(text);
    // Sent directly, so the field reacts even if its window is not shown or active.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field->edit(), &out);
}

void clickButton(const QWidget *window, const QString &name)
{
    auto *button = window->findChild<QPushButton *>(name);
    // A failed check leaves only this function; the calling test runs on.
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

void onNextModal(std::function<void(QWidget *)> action)
{
    auto timer = std::make_shared<QTimer>();
    timer->setInterval(5);
    // The handler shares ownership of the timer, which keeps it alive after this function returns.
    QObject::connect(timer.get(), &QTimer::timeout, [timer, action] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped first, as the action may run an event loop in which the timer would fire
            // again.
            timer->stop();
            action(modal);
        }
    });
    timer->start();
}

int rowsOf(const TaskListModel &tasks, const QString &keyword)
{
    int n = 0;
    for (const TaskRow &row : tasks.taskRows())
        n += row.keyword == keyword ? 1 : 0;
    return n;
}

QString captionOf(const TaskListModel &tasks, const QString &keyword)
{
    const int row = tasks.rowOfKeyword(keyword);
    return row < 0 ? QString() : tasks.taskRow(row).caption;
}
