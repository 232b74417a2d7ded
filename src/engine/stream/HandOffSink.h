#pragma once

#include "engine/stream/RowSink.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Passes rows on to the next sink on a thread of its own, so that decoding
// and encoding one image use two cores. Rows wait in a small ring; the next
// sink sees exactly the rows, in order, that it would see without it, and
// is never called from two threads at once. The next sink must not throw.
class HandOffSink : public RowSink {
public:
    explicit HandOffSink(RowSink &next, int ringRows = 32);
    ~HandOffSink() override;
    HandOffSink(const HandOffSink &) = delete;
    HandOffSink &operator=(const HandOffSink &) = delete;

    void start(const RowFormat &format) override;
    void row(uint8_t *rgba) override;
    void finish() override;

private:
    void drain();
    void stop();

    RowSink &m_next;
    int m_ringRows;
    size_t m_rowBytes = 0;
    std::vector<uint8_t> m_ring;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    long m_written = 0;  // rows put in the ring
    long m_taken = 0;    // rows handed on
    bool m_closed = false;
    std::thread m_thread;
};
