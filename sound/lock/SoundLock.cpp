#include "sound/lock/SoundLock.h"

#include <atomic>

namespace {
struct Held {
    const CSoundLock* lock;
    uint32_t rank;
};
// Deep enough for every path of the sound code (buffer, decoder, list and re-entries).
constexpr int kMaxHeld = 16;
thread_local Held t_held[kMaxHeld];
thread_local int t_count = 0;
std::atomic<CSoundLock::Observer> g_observer{nullptr};
}  // namespace

void CSoundLock::SetObserver(Observer observer) { g_observer.store(observer); }

void CSoundLock::Enter() {
    bool reentry = false;
    uint32_t highest = 0;
    for (int i = 0; i < t_count; ++i) {
        if (t_held[i].lock == this) reentry = true;
        if (t_held[i].rank > highest) highest = t_held[i].rank;
    }
    if (!reentry && highest > m_rank) {
        if (Observer observer = g_observer.load()) observer(m_rank, highest);
    }
    CCriticalSection::Enter();
    if (t_count < kMaxHeld) t_held[t_count] = {this, m_rank};
    ++t_count;
}

void CSoundLock::Leave() {
    // Locks are left in reverse order of entry; the newest entry of this lock is dropped.
    for (int i = (t_count < kMaxHeld ? t_count : kMaxHeld) - 1; i >= 0; --i) {
        if (t_held[i].lock == this) {
            for (int j = i; j + 1 < t_count && j + 1 < kMaxHeld; ++j) t_held[j] = t_held[j + 1];
            break;
        }
    }
    if (t_count > 0) --t_count;
    CCriticalSection::Leave();
}
