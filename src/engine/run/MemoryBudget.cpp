/*
 * Shares a fixed number of bytes between threads. reserve waits on a condition variable until its
 * bytes fit beside those held, and hands back a Reservation whose destruction or reassignment
 * returns them through release, which wakes the waiting threads.
 */
#include "engine/run/MemoryBudget.h"

#include "engine/ImageError.h"

#include <algorithm>
#include <unistd.h>
#include <utility>

qint64 MemoryBudget::defaultBytes()
{
    // With 16 GiB installed the quarter is 4 GiB; with 2 GiB it is 512 MiB, so the floor of 1 GiB
    // applies, as it does when sysconf fails.
    constexpr qint64 kAtLeast = qint64(1) << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kAtLeast;
    return std::max(kAtLeast, qint64(pages) * pageSize / 4);
}

MemoryBudget::MemoryBudget(qint64 totalBytes) : m_total(std::max<qint64>(totalBytes, 1)) {}

MemoryBudget::Reservation MemoryBudget::reserve(qint64 bytes, const QString &what)
{
    // A negative request would lower m_held and let others exceed the total.
    bytes = std::max<qint64>(bytes, 0);
    if (bytes > m_total) {
        // Rounded up, so one byte over 1024 MiB reads as 1025 MiB, not as 1024.
        throw ImageError(QStringLiteral("%1 needs %2 MiB of memory, more than the limit of %3 MiB")
                             .arg(what)
                             .arg((bytes + (1 << 20) - 1) >> 20)
                             .arg(m_total >> 20));
    }
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [&] { return m_held + bytes <= m_total; });
    m_held += bytes;
    return Reservation(this, bytes);
}

qint64 MemoryBudget::held() const
{
    std::lock_guard lock(m_mutex);
    return m_held;
}

void MemoryBudget::release(qint64 bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_held -= bytes;
    }
    // Waiters ask for different amounts, so all are woken to test whether theirs fits.
    m_released.notify_all();
}

MemoryBudget::Reservation::Reservation(Reservation &&other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr)), m_bytes(std::exchange(other.m_bytes, 0))
{
}

MemoryBudget::Reservation &MemoryBudget::Reservation::operator=(Reservation &&other) noexcept
{
    // Without this test a self-move would return the bytes and still own them, to return them
    // again later.
    if (this != &other) {
        if (m_budget)
            m_budget->release(m_bytes);
        m_budget = std::exchange(other.m_budget, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

MemoryBudget::Reservation::~Reservation()
{
    if (m_budget)
        m_budget->release(m_bytes);
}
