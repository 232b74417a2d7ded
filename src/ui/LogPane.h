#pragma once

#include "model/LogModel.h"

#include <QPlainTextEdit>

// The log pane: read-only, one coloured line per log line, scrolled to the
// end after every line. It follows the log model, so lines appended while it
// is hidden are there when it shows again.
class LogPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LogPane(LogModel &log, QWidget *parent = nullptr);

    // The pane's lines as plain text, for tests.
    QStringList lineTexts() const;

signals:
    // A line with a link was clicked.
    void linkActivated(const QString &url);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void appendLine(const LogLine &line);

    bool m_empty = true;
};
