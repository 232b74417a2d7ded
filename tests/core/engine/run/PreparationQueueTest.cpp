#include "engine/run/PreparationQueue.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

// The run takes images in order, slowly; workers may run ahead only within
// the window and never before an image they must read after.
TEST(PreparationQueue, HandsOverInOrderWithinTheWindowAndAfterEarlierWrites)
{
    constexpr int kCount = 12, kWindow = 3;
    std::atomic<int> released{0}, mostInHand{0}, readTooEarly{0};
    std::vector<int> readsAfter(kCount, -1);
    readsAfter[7] = 6;  // image 7 reads what image 6 writes
    readsAfter[9] = 4;
    PreparationQueue<int> queue(
        kCount, 2, kWindow,
        [&](int index) {
            const int inHand = index + 1 - released.load();
            mostInHand.store(std::max(mostInHand.load(), inHand));
            if (readsAfter[size_t(index)] >= released.load())
                ++readTooEarly;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return index * 10;
        },
        readsAfter);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(queue.take(i), i * 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        released.store(i + 1);
        queue.release(i);
    }
    EXPECT_LE(mostInHand.load(), kWindow);
    EXPECT_EQ(readTooEarly.load(), 0);
}

TEST(PreparationQueue, StopLeavesUntakenImagesUnstarted)
{
    std::atomic<int> started{0};
    {
        PreparationQueue<int> queue(100, 2, 3, [&](int index) {
            ++started;
            return index;
        });
        EXPECT_EQ(queue.take(0), 0);
        queue.stop();
    }
    EXPECT_LE(started.load(), 3);
}
