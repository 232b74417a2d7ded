#pragma once

#include "engine/run/ProcessingRun.h"
#include "ui/MainParts.h"

#include <QObject>

#include <functional>

class IntakeCommands;
class QWidget;

// File > "Process images" and "Process selected images": the start checks,
// the log header and the processing window. It answers its own actions.
class ProcessCommand : public QObject {
    Q_OBJECT
public:
    // pickTasks: "Add tasks", as the window offers it.
    ProcessCommand(MainParts parts, IntakeCommands &intake, ProcessingRun::Pipeline pipeline,
                   std::function<void()> pickTasks, QWidget *owner);

    // Where the output folder dialog starts; the settings file keeps it.
    const QString &lastOutputFolder() const { return m_lastOutputFolder; }
    void setLastOutputFolder(const QString &folder) { m_lastOutputFolder = folder; }

public slots:
    void processImages();
    // The same for the selected images only.
    void processSelectedImages();

private:
    // The start checks and the run over the given rows of the image list.
    void processRows(const QList<int> &rows);

    MainParts m_parts;
    IntakeCommands &m_intake;
    ProcessingRun::Pipeline m_pipeline;
    std::function<void()> m_pickTasks;
    QWidget *m_owner;
    QString m_lastOutputFolder;
};
