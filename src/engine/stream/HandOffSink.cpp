/*
 * Copies incoming rows into a ring that a second thread empties into the next sink. Two running
 * counts under one mutex tell both sides which slots are full. Calls run start, row for each row,
 * then finish.
 */
#include "engine/stream/HandOffSink.h"

#include <cstring>

HandOffSink::HandOffSink(RowSink &next, int ringRows) : m_next(next), m_ringRows(ringRows) {}

HandOffSink::~HandOffSink()
{
    stop();  // a source that failed midway leaves the thread waiting
}

void HandOffSink::start(const RowFormat &format)
{
    m_next.start(format);
    m_rowBytes = size_t(format.width) * 4;
    m_ring.resize(m_rowBytes * size_t(m_ringRows));
    m_thread = std::thread([this] { drain(); });
}

void HandOffSink::row(uint8_t *rgba)
{
    std::unique_lock lock(m_mutex);
    // With 32 slots, row 32 waits until row 0 is taken, then reuses slot 0.
    m_changed.wait(lock, [this] { return m_written - m_taken < m_ringRows; });
    const size_t slot = size_t(m_written % m_ringRows);
    lock.unlock();
    // Copying needs no lock: the reader leaves this slot alone until m_written rises.
    std::memcpy(m_ring.data() + slot * m_rowBytes, rgba, m_rowBytes);
    lock.lock();
    ++m_written;
    m_changed.notify_all();
}

void HandOffSink::finish()
{
    // Joining first drains the ring, so the next sink's finish follows its last row.
    stop();
    m_next.finish();
}

void HandOffSink::drain()
{
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_taken < m_written || m_closed; });
        if (m_taken == m_written)
            return;  // closed, and every row handed on
        const size_t slot = size_t(m_taken % m_ringRows);
        lock.unlock();
        m_next.row(m_ring.data() + slot * m_rowBytes);
        lock.lock();
        // Counted only after the sink returns, so the writer cannot overwrite a row still being
        // read.
        ++m_taken;
        m_changed.notify_all();
    }
}

void HandOffSink::stop()
{
    // Nothing to join before start or after an earlier stop, so the destructor may follow finish.
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
    m_thread.join();
}
