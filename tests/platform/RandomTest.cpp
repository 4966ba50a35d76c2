/*
 * Pins the generator to a fixed sequence and shows that the same seed starts it over again.
 */
#include <gtest/gtest.h>

#include "platform/Random.h"

namespace {

TEST(Random, TheClassicSequenceFromSeedOne) {
    nuv::SRand(1);
    // x1 = 1 * 214013 + 2531011 = 2745024 -> 41; x2 -> 18467; x3 -> 6334.
    EXPECT_EQ(nuv::Rand(), 41);
    EXPECT_EQ(nuv::Rand(), 18467);
    EXPECT_EQ(nuv::Rand(), 6334);
    nuv::SRand(1);
    EXPECT_EQ(nuv::Rand(), 41);
}

}  // namespace
