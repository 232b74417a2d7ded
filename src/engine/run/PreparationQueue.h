#pragma once

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Runs work for the images of a run ahead of their turn on worker threads,
// in list order, while the run handles its images one after another. At
// most `window` images are in hand at once: the one the run works on and
// those prepared or being prepared after it. The work must have no side
// effects; what was prepared but never taken is discarded.
template <class Result> class PreparationQueue {
public:
    using Work = std::function<Result(int index)>;

    // readsAfter[i], when not -1, is an earlier image the run must have
    // finished with before image i may be started (its source is that
    // image's output).
    PreparationQueue(int count, int workers, int window, Work work, std::vector<int> readsAfter = {})
        : m_count(count), m_window(std::max(window, 1)), m_work(std::move(work)),
          m_slots(size_t(std::max(count, 0))), m_readsAfter(std::move(readsAfter))
    {
        m_readsAfter.resize(m_slots.size(), -1);
        for (int i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { workLoop(); });
    }
    ~PreparationQueue() { stop(); }
    PreparationQueue(const PreparationQueue &) = delete;
    PreparationQueue &operator=(const PreparationQueue &) = delete;

    // Blocks until the image at index (the run's next) is prepared and hands
    // it over; the run calls this in list order.
    Result take(int index)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_slots[size_t(index)].ready; });
        Slot &slot = m_slots[size_t(index)];
        return std::move(slot.result);
    }
    // The run has finished with the image at index: its place in the window
    // goes to the next image.
    void release(int index)
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = index + 1;
        }
        m_changed.notify_all();
    }
    // No further image is started; waits for the ones in progress.
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        for (std::thread &t : m_threads)
            if (t.joinable())
                t.join();
    }

private:
    struct Slot {
        bool ready = false;
        Result result{};
    };

    void workLoop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [&] {
                return m_stopping || m_next >= m_count ||
                       (m_next < m_released + m_window && m_readsAfter[size_t(m_next)] < m_released);
            });
            if (m_stopping || m_next >= m_count)
                return;
            const int index = m_next++;
            lock.unlock();
            Result result = m_work(index);
            lock.lock();
            m_slots[size_t(index)].result = std::move(result);
            m_slots[size_t(index)].ready = true;
            m_changed.notify_all();
        }
    }

    const int m_count;
    const int m_window;
    Work m_work;
    std::vector<Slot> m_slots;
    std::vector<int> m_readsAfter;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_next = 0;      // the next image a worker starts
    int m_released = 0;  // images the run has finished with
    bool m_stopping = false;
};
