/*
 * Turns log text into stored lines and announces each by signal only after it is in the list, so a
 * listener that reads lines() finds it there. Plain lines have their control characters escaped
 * first; link lines carry a URL beside the text.
 */
#include "model/LogModel.h"

#include <algorithm>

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

QString escapeControlCharacters(const QString &text)
{
    const auto isControl = [](char16_t c) {
        return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029;
    };
    // Text without control characters, the common case, comes back unchanged and no new string is
    // built.
    if (std::none_of(text.cbegin(), text.cend(), [&](QChar c) { return isControl(c.unicode()); }))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (!isControl(c))
            out += qc;
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else if (c < 0x100)
            out += QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
    }
    return out;
}

void LogModel::addLogLine(const QString &text, LogColor color)
{
    m_lines.append(LogLine{escapeControlCharacters(text), color});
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
