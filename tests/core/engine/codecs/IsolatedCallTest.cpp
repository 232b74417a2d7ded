// The child-process guard around libraries that may abort or loop.
#include "engine/codecs/IsolatedCall.h"

#include "engine/ImageError.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(IsolatedCall, ResultErrorCrashAndTimeout)
{
    EXPECT_EQ(runIsolated([] { return QByteArray("done"); }, "X"), QByteArray("done"));
    try {
        runIsolated([]() -> QByteArray { throw ImageError("X: bad header"); }, "X");
        FAIL();
    } catch (const ImageError &e) {
        EXPECT_EQ(e.message(), "X: bad header");
    }
    EXPECT_THROW(runIsolated([]() -> QByteArray { std::abort(); }, "X"), ImageError);
    EXPECT_THROW(runIsolated(
                     []() -> QByteArray {
                         for (;;)
                             ::pause();
                     },
                     "X", {1, 0}),
                 ImageError);
}

}  // namespace

// A child that asks for more than its allowance fails at once instead of
// growing.
TEST(IsolatedCall, MemoryAllowanceStopsAGrowingChild)
{
    const auto grow = []() -> QByteArray {
        std::vector<char> block(size_t(1) << 30, 1);
        return QByteArray(1, block[size_t(1) << 29]);
    };
    EXPECT_THROW(runIsolated(grow, "X", {10, qint64(64) << 20}), ImageError);
    EXPECT_EQ(runIsolated([] { return QByteArray(std::vector<char>(1 << 20, 'a').data(), 4); }, "X",
                          {10, qint64(64) << 20}),
              QByteArray("aaaa"));
}
