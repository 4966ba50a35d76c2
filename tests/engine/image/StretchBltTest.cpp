/*
 * Checks stretched copies between 24-bit images, through CDIB::StretchBlt and the GDI-style
 * ::StretchBlt. Sources get known grey values pixel by pixel, and the results are read back
 * through the row table, so pixel choice and clipping are compared exactly.
 */
#include <cstdint>

#include "engine/image/DIB.h"
#include "platform/Gdi.h"
#include "tests/support/Headless.h"

namespace {

class StretchBltTest : public HeadlessTest {
protected:
    static void Put(CDIB& d, int x, int y, uint8_t v) {
        uint8_t* p = d.GetRowTable()[y] + x * 3;
        p[0] = p[1] = p[2] = v;
    }
    static uint8_t Get(CDIB& d, int x, int y) { return d.GetRowTable()[y][x * 3]; }
};

TEST_F(StretchBltTest, NearestPixelsRepeatAndShrinkExactly) {
    CDIB source, wide, narrow;
    source.Create(4, 2, 1, 24);
    wide.Create(8, 4, 1, 24);
    narrow.Create(2, 1, 1, 24);
    ASSERT_TRUE(source.GetBits() && wide.GetBits() && narrow.GetBits());
    for (int x = 0; x < 4; ++x) {
        Put(source, x, 0, static_cast<uint8_t>(10 + x));
        Put(source, x, 1, static_cast<uint8_t>(20 + x));
    }
    EXPECT_NE(wide.StretchBlt(0, 0, 8, 4, &source, 0, 0, 4, 2), 0);
    // Doubling takes (5, 3) from source (2, 1), so 20 + 5 / 2 = 22 is expected there.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(Get(wide, x, y), (y < 2 ? 10 : 20) + x / 2) << x << "," << y;
    EXPECT_NE(narrow.StretchBlt(0, 0, 2, 1, &source, 0, 0, 4, 2), 0);
    EXPECT_EQ(Get(narrow, 0, 0), 10);
    EXPECT_EQ(Get(narrow, 1, 0), 12);
}

TEST_F(StretchBltTest, OffImagePixelsAreSkippedAndBadArgumentsRefused) {
    CDIB source, target;
    source.Create(2, 2, 1, 24);
    target.Create(2, 2, 1, 24);
    ASSERT_TRUE(source.GetBits() && target.GetBits());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) Put(source, x, y, 200);
    // Shifted by (-1, -1), source pixel (1, 1) lands on (0, 0) and the other three fall outside,
    // so (1, 1) of the target keeps its 0.
    EXPECT_NE(target.StretchBlt(-1, -1, 2, 2, &source, 0, 0, 2, 2), 0);
    EXPECT_EQ(Get(target, 0, 0), 200);
    EXPECT_EQ(Get(target, 1, 1), 0);
    EXPECT_EQ(target.StretchBlt(0, 0, 0, 2, &source, 0, 0, 2, 2), 0);
    EXPECT_EQ(::StretchBlt(target.GetDC(), 0, 0, 2, 2, source.GetDC(), 0, 0, 2, 2, SRCAND), FALSE);
}

}  // namespace
