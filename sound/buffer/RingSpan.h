// The part of a streaming ring one refill writes: from the ring write position up to the play
// cursor, wrapping at the ring's end; equal positions refill the whole ring.
#pragma once

#include <cstdint>

struct RingSpan {
    uint32_t offset;    // where the refill starts (a write position at the ring's end becomes 0)
    uint32_t bytes;     // how much it writes
    uint32_t first;     // of which up to the ring's end
    uint32_t second;    // and from the ring's start
    uint32_t newWrite;  // the write position afterwards
};

inline RingSpan ComputeRingSpan(uint32_t write, uint32_t play, uint32_t ringSize) {
    RingSpan span{};
    if (write == ringSize) write = 0;
    span.offset = write;
    span.bytes = play > write ? play - write : ringSize - write + play;
    span.newWrite = write + span.bytes;
    if (span.newWrite > ringSize) span.newWrite -= ringSize;
    span.first = span.bytes < ringSize - write ? span.bytes : ringSize - write;
    span.second = span.bytes - span.first;
    return span;
}
