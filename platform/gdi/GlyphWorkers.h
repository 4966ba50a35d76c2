// A few threads kept waiting to render glyphs beside the calling thread: a page of new
// characters is made on all of them at once, and no thread is started for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace nuv::gdi {

class GlyphWorkers {
public:
    // Up to `workers` threads; fewer when the system gives fewer.
    explicit GlyphWorkers(size_t workers);
    ~GlyphWorkers();
    GlyphWorkers(const GlyphWorkers&) = delete;
    GlyphWorkers& operator=(const GlyphWorkers&) = delete;

    size_t Workers() const { return m_threads.size(); }
    // Calls each(k, i) once for every i below `count`, on this thread (k 0) and the workers
    // (k 1 to Workers()), whichever is free; returns when every call has returned. One caller
    // at a time.
    void Run(size_t count, const std::function<void(size_t, size_t)>& each);

private:
    void Loop(size_t k);
    void Take(size_t k, const std::function<void(size_t, size_t)>& each, size_t count);

    std::mutex m_lock;
    std::condition_variable m_wake, m_left;
    std::vector<std::thread> m_threads;
    const std::function<void(size_t, size_t)>* m_each = nullptr;  // null between runs
    size_t m_count = 0;
    std::atomic<size_t> m_next{0};
    uint64_t m_run = 0;
    size_t m_inside = 0;  // workers within the current run
    bool m_stop = false;
};

}  // namespace nuv::gdi
