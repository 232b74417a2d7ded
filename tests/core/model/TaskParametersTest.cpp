/*
 * Builds an HTML table from taskParameters() and compares it with the text between two marker
 * comments in the manual. A changed range, default or meaning therefore fails until the manual
 * holds the same table, and the failure message prints the table to put there.
 */
#include "model/TaskParameters.h"

#include "TestPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
// Escapes the text before it goes between the tags, so the manual has to hold the escaped form of
// characters such as < and & too.
QString cell(const QString &text)
{
    return QStringLiteral("<td>%1</td>").arg(text.toHtmlEscaped());
}

// The manual's table of task file keys, as the parameter table states them.
QString keyTableHtml()
{
    QString html = QStringLiteral("<table>\n  <tr><th>Section</th><th>Key</th><th>Values</th><th>Default</th>"
                                  "<th>A value outside them</th></tr>\n");
    for (const ParameterDescription &p : taskParameters()) {
        // Flags and texts never set the outside text, so their last cell comes out empty.
        QString values, outside;
        switch (p.type) {
        case ParameterType::Integer:
            values = QStringLiteral("%1 to %2").arg(p.range.min).arg(p.range.max);
            outside =
                p.outside == OutOfRange::Keep ? p.meaning : QStringLiteral("the nearest of the two is used");
            break;
        case ParameterType::Flag:
            values = QStringLiteral("1 or 0");
            break;
        case ParameterType::Text:
        case ParameterType::MultiLineText:
            values = QStringLiteral("text");
            break;
        }
        html += QStringLiteral("  <tr>") + cell(p.section) + cell(p.key) + cell(values) +
                cell(p.defaultValue) + cell(outside) + QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}
}  // namespace

// The manual lists every key with its range, default and what a value
// outside the range does, exactly as the program reads them.
TEST(TaskParameters, ManualListsEveryKeyAsTheProgramReadsIt)
{
    QFile manual(QStringLiteral(ZEPHRANE_SOURCE_DIR "/docs/Zephrane.html"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(manual.readAll());
    // The begin marker includes its line break, so the compared text starts directly at the table
    // tag.
    const QString begin = QStringLiteral("<!-- task keys -->\n"),
                  end = QStringLiteral("<!-- end of task keys -->");
    const qsizetype from = text.indexOf(begin), to = text.indexOf(end);
    // A missing marker gives -1, and markers in the wrong order would make the length below
    // negative.
    ASSERT_TRUE(from >= 0 && to > from);
    EXPECT_EQ(text.mid(from + begin.size(), to - from - begin.size()), keyTableHtml())
        << "the table the manual should hold:\n"
        << keyTableHtml().toStdString();
}
