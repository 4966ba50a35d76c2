/*
 * Runs the frame limiter on a headless clock and compares the frame lengths with a grid of 16.16
 * fixed-point periods. Each Wait ends a frame at the next grid point, so single lengths vary by a
 * millisecond while the sum does not drift. A late frame is either made up by shorter ones or
 * starts the grid again, with the border at 250 ms.
 */
#include <vector>

#include "engine/display/FrameLimiter.h"
#include "platform/Time.h"
#include "tests/support/Headless.h"

namespace {

using nuv::headless::Advance;
using nuv::headless::SetTime;

class FrameLimiterTest : public HeadlessTest {
protected:
    // The frame lengths the limiter gives when each frame's own work takes `work` ms.
    std::vector<DWORD> Frames(int count, DWORD work = 0) {
        std::vector<DWORD> lengths;
        DWORD last = timeGetTime();
        for (int i = 0; i < count; ++i) {
            Advance(work);
            limiter.Wait();
            lengths.push_back(timeGetTime() - last);
            last = timeGetTime();
        }
        return lengths;
    }
    CFrameLimiter limiter;
};

// What the 16.16 period gives, frame after frame: the carried fraction decides each length.
std::vector<DWORD> Expected(uint32_t fps, int count) {
    const uint32_t period = 65536000u / fps;
    std::vector<DWORD> lengths;
    uint32_t acc = 0;
    for (int i = 0; i < count; ++i) {
        // Only the fraction is carried. At 30 the period is 33 * 65536 + 21845; three frames bring
        // the fraction to 65535, and the fourth overflows it and lasts 34.
        acc = (acc & 0xFFFF) + period;
        lengths.push_back(acc >> 16);
    }
    return lengths;
}

TEST_F(FrameLimiterTest, ThirtyFramesASecondKeepTheFractionalGrid) {
    limiter.SetFps(30);
    EXPECT_EQ(limiter.GetPeriod(), 2184533u);
    std::vector<DWORD> first = Frames(10);
    EXPECT_EQ(first, (std::vector<DWORD>{33, 33, 33, 34, 33, 33, 34, 33, 33, 34}));
    std::vector<DWORD> more = Frames(3000, 5);
    std::vector<DWORD> expected = Expected(30, 3010);
    // Continues after the first ten frames, and 5 ms of work must not change any length.
    EXPECT_EQ(more, std::vector<DWORD>(expected.begin() + 10, expected.end()));
}

TEST_F(FrameLimiterTest, TheInitialRateIsSixty) {
    EXPECT_EQ(limiter.GetFps(), 60u);
    EXPECT_EQ(limiter.GetPeriod(), 1092266u);
}

TEST_F(FrameLimiterTest, ZeroFramesASecondNeverSleeps) {
    limiter.SetFps(0);
    EXPECT_EQ(Frames(5), (std::vector<DWORD>{0, 0, 0, 0, 0}));
}

TEST_F(FrameLimiterTest, AFrameLessThan250msLateIsMadeUpByTheNextFrames) {
    limiter.SetFps(30);
    Advance(33 + 249);
    // The seven frames without sleep cover 233 ms, and 249 - 233 = 16.
    limiter.Wait();  // ends 249 ms behind the grid
    // Seven frames without sleep (33, 33, 34, 33, 33, 34, 33) leave it 16 ms behind.
    EXPECT_EQ(Frames(8), (std::vector<DWORD>{0, 0, 0, 0, 0, 0, 0, 33 - 16}));
}

TEST_F(FrameLimiterTest, AFrame250msOrMoreLateStartsTheGridAnew) {
    for (DWORD late : {250u, 300u}) {
        SCOPED_TRACE(late);
        limiter.SetFps(30);
        Advance(33 + late);
        limiter.Wait();
        EXPECT_EQ(Frames(2), (std::vector<DWORD>{33, 33}));
    }
}

TEST_F(FrameLimiterTest, TheGridSurvivesTheClocksWrap) {
    // The wrap falls within the second frame, where unsigned differences still come out right.
    SetTime(0xFFFFFFFFu - 50);
    limiter.SetFps(30);
    EXPECT_EQ(Frames(6), (std::vector<DWORD>{33, 33, 33, 34, 33, 33}));
    EXPECT_LT(timeGetTime(), 1000u);  // it did wrap
}

}  // namespace
