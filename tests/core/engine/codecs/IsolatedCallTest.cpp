// The helper-process guard around libraries that may abort or loop.
#include "engine/codecs/IsolatedCall.h"

#include "engine/ImageError.h"

#include <gtest/gtest.h>

namespace {

const QString kHelper = QStringLiteral(ZEPHRANE_ISOLATED_TEST_HELPER);

QByteArray run(const char *job, const QByteArray &input, IsolationLimits limits = {},
               const QString &helper = kHelper)
{
    return runIsolated({job, input}, QStringLiteral("X"), limits, helper);
}

QString errorOf(const char *job, const QByteArray &input, IsolationLimits limits = {},
                const QString &helper = kHelper)
{
    try {
        run(job, input, limits, helper);
    } catch (const ImageError &e) {
        return e.message();
    }
    return {};
}

TEST(IsolatedCall, ResultErrorCrashAndTimeout)
{
    const QByteArray large(3 << 20, 'z');  // more than a pipe holds, both ways
    EXPECT_EQ(run("echo", large), large);
    EXPECT_EQ(run("echo", {}), QByteArray());
    EXPECT_EQ(errorOf("fail", "X: bad header"), "X: bad header");
    EXPECT_EQ(errorOf("abort", {}), "X: the file is damaged (the decoder stopped)");
    // The limit is CPU time: a child that works without end is ended by it,
    // one that waits without working by the wall-clock limit...
    EXPECT_EQ(errorOf("spin", {}, {1, 0}), "X: the file is damaged (the decoder did not finish)");
    EXPECT_EQ(errorOf("hang", {}, {1, 0, 1}), "X: the file is damaged (the decoder did not finish)");
    // ...and a busy machine that keeps a good file waiting makes it no damaged one.
    EXPECT_EQ(run("nap", "ok", {1, 0}), QByteArray("ok"));
    EXPECT_EQ(errorOf("no-such-job", {}), "X: the file is damaged (the decoder stopped)");
    EXPECT_EQ(errorOf("echo", {}, {}, QStringLiteral("/nonexistent/helper")), "X: cannot start the decoder");
}

// A child that asks for more than its allowance fails at once instead of
// growing.
TEST(IsolatedCall, MemoryAllowanceStopsAGrowingChild)
{
    const IsolationLimits limits{10, qint64(64) << 20};
    EXPECT_EQ(errorOf("grow", "1024", limits), "X: the file needs more memory than a decoder may use");
    EXPECT_EQ(run("grow", "1", limits), QByteArray("aaaa"));
    const QByteArray input(qint64(16) << 20, '1');
    EXPECT_EQ(run("echo", input, limits).size(), input.size());
}

// Programs of the build tree (these tests among them) find the helper.
TEST(IsolatedCall, DecoderHelperIsFound)
{
    EXPECT_TRUE(decoderHelperPath().endsWith(QLatin1String("/zephrane-decoder")));
}

}  // namespace
