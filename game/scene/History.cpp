#include "game/scene/History.h"

#include <cstring>

CHistory::CHistory() { std::memset(m_ring, 0, sizeof m_ring); }

void CHistory::Advance() {
    m_writeIndex = (m_writeIndex + 1) % kRingSize;
    if (m_ringCount < kRingSize) m_ringCount++;
}

void CHistory::Clear() {
    std::memset(m_ring, 0, sizeof m_ring);
    m_writeIndex = 0;
    m_ringCount = 0;
}
