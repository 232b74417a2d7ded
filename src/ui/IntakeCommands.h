#pragma once

#include "ui/MainParts.h"

#include <QObject>
#include <QStringList>

class QWidget;

// Every way images come into the list: Images > "Add images", "Add folder"
// and "Paste", drops on either view, the command line and project files all
// run the intake window over their paths. It answers its own actions and the
// pane's drops.
class IntakeCommands : public QObject {
    Q_OBJECT
public:
    IntakeCommands(MainParts parts, QWidget *owner);

    // Paths waiting for intake; the command line fills them.
    const QStringList &pendingPaths() const { return m_pendingPaths; }
    void setPendingPaths(const QStringList &paths) { m_pendingPaths = paths; }
    // The intake window over these paths.
    void runIntakeOn(const QStringList &paths);

public slots:
    // The intake window over the pending paths.
    void runIntake();
    void addImages();
    void addFolder();
    void pasteImages();
    void takeDroppedPaths(const QStringList &paths);

private:
    MainParts m_parts;
    QWidget *m_owner;
    QStringList m_pendingPaths;
};
