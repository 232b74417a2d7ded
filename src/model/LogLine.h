#pragma once

#include <QString>

// The colours of log lines.
enum class LogColor { Black, Green, Red, Blue };

struct LogLine {
    LogLine(QString text = {}, LogColor color = LogColor::Black, QString link = {})
        : text(std::move(text)), color(color), link(std::move(link))
    {
    }
    QString text;
    LogColor color;
    QString link;  // a URL the line opens when clicked; empty for most lines
    bool operator==(const LogLine &) const = default;
};
