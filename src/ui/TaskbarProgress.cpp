/*
 * Broadcasts the progress of a job as a session-bus signal for one launcher entry. start() keeps
 * the maximum that setValue() divides by, so it has to come first; stop() hides the bar.
 */
#include "ui/TaskbarProgress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

TaskbarProgress::TaskbarProgress(QString desktopFileId)
    : m_appUri(QStringLiteral("application://") + desktopFileId)
{
}

void TaskbarProgress::start(int maximum)
{
    m_maximum = maximum;
    send(true, 0.0);
}

void TaskbarProgress::setValue(int value)
{
    // With start(8), setValue(2) sends 0.25. A maximum of 0 sends nothing here, which avoids a
    // division by zero.
    if (m_maximum > 0)
        send(true, double(value) / double(m_maximum));
}

void TaskbarProgress::stop()
{
    send(false, 0.0);
}

void TaskbarProgress::send(bool visible, double progress)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/com/orvendale/zephrane"),
                                                     QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress-visible"), visible);
    properties.insert(QStringLiteral("progress"), progress);
    signal << m_appUri << properties;
    bus.send(signal);
}
