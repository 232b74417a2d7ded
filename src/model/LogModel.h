#pragma once

#include "model/LogLine.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

// black (0,0,0), green (0,128,0), red (255,0,0), blue (0,0,255)
QColor logColorValue(LogColor color);

// A log line is one line: control characters (from file names, or reasons
// that quote them) are shown escaped, "\n" for a line feed, so a name can
// never start a line of its own. Every log, window or terminal, shows its
// text through this.
QString escapeControlCharacters(const QString &text);

// The log's lines: they only grow while the program runs, until cleared by
// File > New. Never saved. A pane follows the signals. Lives on the UI
// thread; a worker hands its lines over with queued calls.
class LogModel : public QObject {
    Q_OBJECT
public:
    explicit LogModel(QObject *parent = nullptr) : QObject(parent) {}

    // Appends one line; an empty text appends an empty line.
    void addLogLine(const QString &text, LogColor color);
    // A blue line that opens `url` when clicked.
    void addLink(const QString &text, const QString &url);
    void clear();

    const QList<LogLine> &lines() const { return m_lines; }

signals:
    void lineAdded(const LogLine &line);
    void cleared();

private:
    QList<LogLine> m_lines;
};
