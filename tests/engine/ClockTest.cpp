/*
 * Steps the headless clock across the 32-bit wrap to test unsigned subtraction, then varies the
 * reported timer period to see which clock source is chosen.
 */
#include "engine/time/Clock.h"
#include "platform/Time.h"
#include "tests/support/Headless.h"

namespace {

class ClockTest : public HeadlessTest {};

TEST_F(ClockTest, DifferencesAcrossTheWrapAreRight) {
    // Six milliseconds are left before the wrap, so sleeping ten ends at 4.
    nuv::headless::SetTime(0xFFFFFFFFu - 5);
    uint32_t start = GetTime();
    Sleep(10);
    EXPECT_LT(GetTime(), start);
    EXPECT_EQ(GetTime() - start, 10u);
}

TEST_F(ClockTest, TheTimerPeriodDecidesTheClockSource) {
    // The rows at 9 and 10 pin the limit.
    struct Row {
        UINT minPeriod;
        uint32_t highResolution;
    } rows[] = {{1, 1}, {9, 1}, {10, 0}, {16, 0}};
    for (const Row& r : rows) {
        nuv::headless::SetTimerMinPeriod(r.minPeriod);
        CTimerResolution resolution;
        EXPECT_EQ(IsHighResolutionTimer(), r.highResolution) << r.minPeriod;
        EXPECT_EQ(GetTimerCaps().wPeriodMin, 1u);  // the period in use
    }
    nuv::headless::SetTimerMinPeriod(1);
    CTimerResolution restore;
}

}  // namespace
