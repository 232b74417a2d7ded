/*
 * Shows the log model's lines in a read-only text document. The constructor first copies the lines
 * the model already holds, then follows its signals, and both ways go through appendLine. Links
 * are stored as anchors in the text format, and the mouse handlers find them again by position.
 */
#include "ui/LogPane.h"

#include <QMouseEvent>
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
    if (!line.link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(line.link);
        format.setFontUnderline(true);
    }
    // A blank document already has one block, so the first line fills it and only later ones open
    // a new block: three lines make three blocks with two inserts.
    if (!m_empty)
        cursor.insertBlock();
    cursor.setBlockCharFormat(format);
    cursor.insertText(line.text, format);
    m_empty = false;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void LogPane::mouseMoveEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseMoveEvent(event);
    const bool overLink = !anchorAt(event->position().toPoint()).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

void LogPane::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    const QString link = anchorAt(event->position().toPoint());
    // A drag that selects text and ends over a link does not open it.
    if (event->button() == Qt::LeftButton && !link.isEmpty() && !textCursor().hasSelection())
        emit linkActivated(link);
}

QStringList LogPane::lineTexts() const
{
    QStringList out;
    // A cleared document still has one block, which would otherwise come back as an empty line.
    if (m_empty)
        return out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}
