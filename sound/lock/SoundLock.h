// The sound code's re-entrant locks, each with its rank in the one lock order: a buffer's lock,
// then a decoder's, then the stream list's. Every thread keeps the locks it holds so that taking
// a lock of a lower rank while holding a higher one is noticed.
#pragma once

#include <cstdint>

#include "engine/time/CriticalSection.h"

class CSoundLock : public CCriticalSection {
public:
    enum Rank : uint32_t { kBuffer = 1, kDecoder = 2, kStreamList = 3 };
    // Called when the order is broken: the rank taken and the highest rank already held.
    using Observer = void (*)(uint32_t taken, uint32_t held);

    explicit CSoundLock(Rank rank) : m_rank(rank) {}

    void Enter();
    void Leave();
    uint32_t GetRank() const { return m_rank; }

    // Tests install an observer that fails them; none is set in the game.
    static void SetObserver(Observer observer);

private:
    Rank m_rank;
};

// Holds a sound lock for a scope.
class CSoundLockGuard {
public:
    explicit CSoundLockGuard(CSoundLock& lock) : m_lock(lock) { m_lock.Enter(); }
    ~CSoundLockGuard() { m_lock.Leave(); }
    CSoundLockGuard(const CSoundLockGuard&) = delete;
    CSoundLockGuard& operator=(const CSoundLockGuard&) = delete;

private:
    CSoundLock& m_lock;
};
