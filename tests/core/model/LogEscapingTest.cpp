/*
 * Feeds raw strings to escapeControlCharacters and to LogModel::addLogLine and expects the same
 * escaped text from both.
 */
#include "TestPrinters.h"
#include "model/LogModel.h"

#include <gtest/gtest.h>

// Whatever a name holds, a log line stays one line and says what is there.
TEST(LogEscaping, ControlCharactersAreShownEscaped)
{
    const struct {
        QString raw;
        QString shown;
    } cases[] = {
        {"plain name.jpg", "plain name.jpg"},
        {"evil\nDone. No errors.\nx.jpg", "evil\\nDone. No errors.\\nx.jpg"},
        {"cr\rtab\t", "cr\\rtab\\t"},
        {QString("bell\x07") + QChar(0x7f), "bell\\x07\\x7f"},
        {QString("next") + QChar(0x85) + "line" + QChar(0x2028), "next\\x85line\\u2028"},
        {"Grüße – ünïcödé", "Grüße – ünïcödé"},
    };
    LogModel log;
    for (const auto &c : cases) {
        EXPECT_EQ(escapeControlCharacters(c.raw), c.shown);
        log.addLogLine(c.raw, LogColor::Black);
        EXPECT_EQ(log.lines().last().text, c.shown);
    }
}
