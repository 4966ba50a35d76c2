// The backlog: a ring of the last 100 message pages. The script object writes the ring; the
// screen that shows it joins this class later.
#pragma once

#include <cstdint>

#include "game/scene/HistoryEntry.h"

class CHistory {
public:
    static constexpr int32_t kRingSize = 100;

    CHistory();

    // The entry at the write position: the next page goes there.
    HistoryEntry& GetWriteEntry() { return m_ring[m_writeIndex]; }
    // Moves the write position on (99 wraps to 0); the ring holds at most 100 pages.
    void Advance();
    // A new game: every entry zeroed, write position and count 0.
    void Clear();

    const HistoryEntry& GetEntry(int32_t ringIndex) const { return m_ring[ringIndex]; }
    int32_t GetWriteIndex() const { return m_writeIndex; }
    int32_t GetRingCount() const { return m_ringCount; }

private:
    HistoryEntry m_ring[kRingSize];
    int32_t m_writeIndex = 0;
    int32_t m_ringCount = 0;
};
