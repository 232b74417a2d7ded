#pragma once

#include <QString>
#include <QtGlobal>

#include <condition_variable>
#include <mutex>

// The memory a run's workers may hold for decoded images at once. A worker
// reserves an image's decoded size before decoding it; an image that does not
// fit beside the others waits until they are done (at worst it runs alone),
// so two workers never hold two huge images together. An image that alone
// needs more than the whole budget is refused.
class MemoryBudget {
public:
    // A quarter of the physical memory, at least 1 GiB.
    static qint64 defaultBytes();
    // A run's budget: its limit, or the default when it sets none (0).
    static qint64 bytesFor(qint64 limit) { return limit > 0 ? limit : defaultBytes(); }

    explicit MemoryBudget(qint64 totalBytes);
    qint64 total() const { return m_total; }

    // Holds its bytes of the budget until destroyed.
    class Reservation {
    public:
        Reservation() = default;
        Reservation(Reservation &&other) noexcept;
        Reservation &operator=(Reservation &&other) noexcept;
        ~Reservation();

    private:
        friend class MemoryBudget;
        Reservation(MemoryBudget *budget, qint64 bytes) : m_budget(budget), m_bytes(bytes) {}
        MemoryBudget *m_budget = nullptr;
        qint64 m_bytes = 0;
    };

    // Blocks until bytes fit; throws ImageError naming what (e.g. "The image
    // (16000 x 16000 pixels)") when they exceed the whole budget.
    Reservation reserve(qint64 bytes, const QString &what);
    qint64 held() const;

private:
    void release(qint64 bytes);

    const qint64 m_total;
    qint64 m_held = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
};
