/*
 * Checks the 256 by 256 byte lookup tables that blending uses, first at hand-worked points and
 * then over every index. The suite builds them once through CDIB, and its tests only read them.
 * The last test takes the other route: it spoils two entries and expects constructing the
 * application object to put them back.
 */
#include <gtest/gtest.h>

#include "engine/image/BlendTables.h"
#include "engine/image/DIB.h"

namespace {

class BlendTablesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { CDIB::InitBlendTables(); }
    // The first argument picks a row of 256 bytes. At(200, 128) holds 200 * 128 / 255 = 100,
    // rounded down from 100.39.
    static int At(int c, int a) { return (c << 8) | a; }
};

TEST_F(BlendTablesTest, DefiningValues) {
    struct Row {
        const uint8_t* table;
        int index;
        int expected;
    } rows[] = {
        {BlendMulTable, At(200, 128), 100},
        {BlendInvTable, At(200, 128), 100},
        {BlendMulTable, At(255, 77), 77},
        {BlendInvTable, At(1, 128), 1},
        {BlendMulTable, At(0, 255), 0},
        {BlendInvTable, At(255, 255), 0},
        {BlendInvTable, At(255, 0), 255},
        {BilinearWeightTable, At(128, 200), 100},
    };
    for (const Row& r : rows) EXPECT_EQ(r.table[r.index], r.expected) << "index " << r.index;
}

TEST_F(BlendTablesTest, EveryEntryFollowsItsRule) {
    for (int c = 0; c < 256; ++c)
        for (int a = 0; a < 256; ++a) {
            ASSERT_EQ(BlendMulTable[At(c, a)], c * a / 255) << c << "," << a;
            // The inverse table stores what rounding left over, so the two parts add up to c
            // exactly.
            ASSERT_EQ(BlendMulTable[At(c, a)] + BlendInvTable[At(c, a)], c) << c << "," << a;
            ASSERT_EQ(BilinearWeightTable[At(a, c)], BlendMulTable[At(c, a)]) << c << "," << a;
        }
    // Row 255 is the identity that the lighten operations add the level with.
    for (int a = 0; a < 256; ++a) EXPECT_EQ(BlendMulTable[At(255, a)], a);
}

}  // namespace

#include "engine/app/NUVApp.h"
#include "engine/image/Mmx.h"
#include "tests/support/Headless.h"

namespace {

class AppBlendTablesTest : public HeadlessTest {};

TEST_F(AppBlendTablesTest, TheApplicationBuildsTheTablesAndRunsTheProcessorTest) {
    BlendMulTable[(255 << 8) | 77] = 0;
    BlendInvTable[(200 << 8) | 128] = 0;
    SetMmxDisabledForTest(1);
    {
        CNUVApp app;
        EXPECT_EQ(BlendMulTable[(255 << 8) | 77], 77);
        EXPECT_EQ(BlendInvTable[(200 << 8) | 128], 100);
        EXPECT_EQ(IsMmxAvailable(), 0);
    }
    SetMmxDisabledForTest(0);
    // Runs the test again with the override off, so later tests don't inherit its result.
    TestProcessorForMmx();
}

}  // namespace
