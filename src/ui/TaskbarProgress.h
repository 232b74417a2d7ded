#pragma once

#include <QString>

// Progress on the program's launcher entry, where the desktop offers one
// (the launcher-entry D-Bus signal that docks and task bars listen to).
// Best effort: nothing happens on a desktop without it.
class TaskbarProgress {
public:
    explicit TaskbarProgress(QString desktopFileId = QStringLiteral("zephrane.desktop"));
    void start(int maximum);
    void setValue(int value);
    void stop();

private:
    void send(bool visible, double progress);
    QString m_appUri;
    int m_maximum = 0;
};
