// The child-process guard around libraries that may abort or loop.
#include "engine/codecs/IsolatedCall.h"

#include "engine/ImageError.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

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
                     "X", 1),
                 ImageError);
}

}  // namespace
