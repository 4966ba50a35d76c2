/*
 * Table tests for two static helpers, which need no application object: the search for a switch in
 * the command line, and the percentile of frame times.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/app/GameApp.h"

namespace {

TEST(GameApp, TheDibSwitchIsFoundAnywhereButOnlyInCapitals) {
    struct Row {
        const char* line;
        uint32_t dib;
    } rows[] = {{"", 0},           {nullptr, 0},          {"/USEDIB", 1},      {"-USEDIB", 1},   {"x /USEDIB y", 1},
                {"abc/USEDIBdef", 1}, {"/usedib", 0},     {"/USESYSTEM", 0},   {"USEDIB", 0}};
    for (const Row& r : rows) EXPECT_EQ(CGameApp::WantsDib(r.line), r.dib) << (r.line ? r.line : "(null)");
}

}  // namespace

TEST(FrameStats, PercentilesTakeTheNearestRank) {
    struct Row {
        std::vector<int64_t> us;
        int p;
        int64_t expected;
    };
    const Row rows[] = {
        {{}, 50, 0},
        {{7}, 50, 7},
        {{5, 1, 4, 2, 3}, 50, 3},
        {{5, 1, 4, 2, 3}, 100, 5},
        {{5, 1, 4, 2, 3}, 0, 1},
        {{10, 20, 30, 40}, 50, 20},
        {{10, 20, 30, 40}, 90, 40},
    };
    // The rank is p percent of the count, rounded up and at least 1, in sorted order. For four
    // values at 90, 3.6 becomes 4, which gives 40.
    for (const Row& r : rows) EXPECT_EQ(CFrameStats::Percentile(r.us, r.p), r.expected) << r.p;
}
