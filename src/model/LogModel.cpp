#include "model/LogModel.h"

QColor logColorValue(LogColor color)
{
    switch (color) {
    case LogColor::Green:
        return QColor(0, 128, 0);
    case LogColor::Red:
        return QColor(255, 0, 0);
    case LogColor::Blue:
        return QColor(0, 0, 255);
    case LogColor::Black:
        break;
    }
    return QColor(0, 0, 0);
}

void LogModel::AddLogLine(const QString &text, LogColor color)
{
    m_lines.append(LogLine{text, color});
    emit lineAdded(m_lines.last());
}

void LogModel::addLink(const QString &text, const QString &url)
{
    m_lines.append(LogLine{text, LogColor::Blue, url});
    emit lineAdded(m_lines.last());
}

void LogModel::clear()
{
    m_lines.clear();
    emit cleared();
}
