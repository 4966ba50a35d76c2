/*
 * Shares a batch of numbered items between the calling thread and waiting workers. Run publishes
 * the batch under the lock, wakes the workers and then takes items itself. All of them draw
 * indexes from one atomic counter, so no item is done twice. Run returns only when no worker is
 * inside, because the callable belongs to its caller.
 */
#include "platform/gdi/GlyphWorkers.h"

#include <system_error>

namespace nuv::gdi {

GlyphWorkers::GlyphWorkers(size_t workers) {
    for (size_t k = 1; k <= workers; ++k) {
        try {
            m_threads.emplace_back([this, k] { Loop(k); });
        } catch (const std::system_error&) {
            break;  // the caller renders the rest
        }
    }
}

GlyphWorkers::~GlyphWorkers() {
    {
        std::lock_guard guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void GlyphWorkers::Take(size_t k, const std::function<void(size_t, size_t)>& each, size_t count) {
    // With count 3 the claims 0, 1 and 2 are worked and any later one ends its thread's loop.
    for (size_t i; (i = m_next.fetch_add(1)) < count;) each(k, i);
}

void GlyphWorkers::Run(size_t count, const std::function<void(size_t, size_t)>& each) {
    {
        std::lock_guard guard(m_lock);
        m_each = &each;
        m_count = count;
        m_next = 0;
        ++m_run;
    }
    m_wake.notify_all();
    Take(0, each, count);
    // A worker that wakes only now finds no run; one still rendering its last item is waited for.
    std::unique_lock lock(m_lock);
    // Cleared under the lock, so a late worker cannot pick up a callable that is about to go away.
    m_each = nullptr;
    m_left.wait(lock, [this] { return m_inside == 0; });
}

void GlyphWorkers::Loop(size_t k) {
    uint64_t seen = 0;
    std::unique_lock lock(m_lock);
    for (;;) {
        // `seen` keeps a worker from entering again a run it has already finished.
        m_wake.wait(lock, [&] { return m_stop || (m_each && m_run != seen); });
        if (m_stop) return;
        seen = m_run;
        const std::function<void(size_t, size_t)>& each = *m_each;
        const size_t count = m_count;
        // Counted before unlocking, so Run cannot return while this worker still uses `each`.
        ++m_inside;
        lock.unlock();
        Take(k, each, count);
        lock.lock();
        if (--m_inside == 0) m_left.notify_all();
    }
}

}  // namespace nuv::gdi
