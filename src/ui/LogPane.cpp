#include "ui/LogPane.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

LogPane::LogPane(LogModel &log, QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setUndoRedoEnabled(false);
    for (const LogLine &line : log.lines())
        appendLine(line);
    connect(&log, &LogModel::lineAdded, this, &LogPane::appendLine);
    connect(&log, &LogModel::cleared, this, [this] {
        clear();
        m_empty = true;
    });
}

void LogPane::appendLine(const LogLine &line)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(logColorValue(line.color));
    if (!m_empty)
        cursor.insertBlock();
    cursor.setBlockCharFormat(format);
    cursor.insertText(line.text, format);
    m_empty = false;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

QStringList LogPane::lineTexts() const
{
    QStringList out;
    if (m_empty)
        return out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}
