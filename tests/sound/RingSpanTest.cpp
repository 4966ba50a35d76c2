/*
 * Checks ComputeRingSpan, which works out the part of a sound ring to refill from the write
 * position up to the play cursor, split in two where it passes the ring's end.
 */
#include <gtest/gtest.h>

#include "sound/buffer/RingSpan.h"

namespace {

struct RingCase {
    const char* name;
    uint32_t write, play, size;
    uint32_t offset, bytes, first, second, newWrite;
};

TEST(RingSpanTest, RefillReachesThePlayCursor) {
    // With write at 170000 and play at 2400, 6400 bytes reach the end and 2400 follow from 0.
    // Equal positions mean the whole ring, and a span ending at the ring's end leaves newWrite at
    // size, which the next call treats as 0.
    const RingCase cases[] = {
        {"play ahead", 1000, 5000, 176400, 1000, 4000, 4000, 0, 5000},
        {"play behind wraps", 170000, 2400, 176400, 170000, 8800, 6400, 2400, 2400},
        {"equal refills the whole ring", 88200, 88200, 176400, 88200, 176400, 88200, 88200, 88200},
        {"equal at 0", 0, 0, 176400, 0, 176400, 176400, 0, 176400},
        {"write at the end starts over", 176400, 4000, 176400, 0, 4000, 4000, 0, 4000},
        {"write at the end, play at 0", 176400, 0, 176400, 0, 176400, 176400, 0, 176400},
        {"play just behind write", 4004, 4000, 176400, 4004, 176396, 172396, 4000, 4000},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        RingSpan s = ComputeRingSpan(c.write, c.play, c.size);
        EXPECT_EQ(s.offset, c.offset);
        EXPECT_EQ(s.bytes, c.bytes);
        EXPECT_EQ(s.first, c.first);
        EXPECT_EQ(s.second, c.second);
        EXPECT_EQ(s.newWrite, c.newWrite);
    }
}

}  // namespace
